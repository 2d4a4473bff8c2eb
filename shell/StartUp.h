#pragma once
// The start-up sequence: one copy only, the data module, the first start of an installed
// copy, the login, then the main window.
class QApplication;
class Dialogs;
class FormRegistry;

// Qt's own texts (the buttons of message boxes, the file dialog) in Chinese, from Qt's
// translations; false when they are not installed.
bool InstallQtTranslations();
// Runs the program and returns its exit code.
int RunProgram(QApplication &app, Dialogs &dialogs, const FormRegistry &registry);
