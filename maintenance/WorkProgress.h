#pragma once
// Backup and restore off the GUI thread: the file work of an operation runs on a thread of its
// own while a modal progress dialog over the window shows how far the copy got. The rest of
// the program waits for it, and the window keeps painting.
#include <QString>

class DBMaintenance;
class QWidget;

// From now on maintenance runs its file work so, with label over the progress bar.
void RunWithProgress(DBMaintenance &maintenance, QWidget *window, const QString &label);
