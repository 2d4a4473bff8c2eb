#pragma once
// The start-up sequence: one copy only, the data module, the login, then the main window.
class QApplication;
class Dialogs;
class FormRegistry;

// Maps the font names the forms use to the faces installed here.
void InstallFontSubstitutions();

// Runs the program and returns its exit code. lockFolder is where the single-instance
// lock lives (the temporary folder when empty).
int RunProgram(QApplication &app, Dialogs &dialogs, const FormRegistry &registry);
