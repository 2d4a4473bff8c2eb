#pragma once
// The automatic backup when the program ends, after the user has said yes to leaving.
class Dialogs;
class QWidget;
class TDataConnect;

// True when the program may end: the backup was written or is not due, or it failed and the
// user, told why, chose to leave all the same.
bool BackUpAtExit(TDataConnect &data, Dialogs &dialogs, QWidget *window);
