#pragma once
// The start-up sequence: one copy only, the data module, the first start of an installed
// copy, the login, then the main window.
class QApplication;
class Dialogs;
class FormRegistry;
class QString;

// Qt's own texts (the buttons of message boxes, the file dialog) in Chinese, from Qt's
// translations; false when they are not installed.
bool InstallQtTranslations();
// The whole program in the Chinese locale, whatever the system's: numbers, dates, the
// calendars' month and day names, and Qt's own dialogs.
void UseChineseLocale();
// Brings a register file of this program at an older schema version up to date, on a thread
// of its own under a busy dialog: on a large register the search index takes minutes to
// build, and the program must not look frozen meanwhile. Does nothing to a missing file,
// another program's file or one up to date; an upgrade that fails leaves the file as it was,
// and the login's connection tries again and says why.
void UpgradeOlderRegister(const QString &path);
// Runs the program and returns its exit code.
int RunProgram(QApplication &app, Dialogs &dialogs, const FormRegistry &registry);
