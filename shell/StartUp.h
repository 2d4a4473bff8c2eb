#pragma once
// The start-up sequence: one copy only, the data module, the login, then the main window.
class QApplication;
class Dialogs;
class FormRegistry;

// Runs the program and returns its exit code.
int RunProgram(QApplication &app, Dialogs &dialogs, const FormRegistry &registry);
