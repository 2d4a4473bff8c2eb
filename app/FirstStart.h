#pragma once
// The first start of an installed copy, when no register was ever set up for this user:
// a dialog creates a new register in the user's data folder, or takes an existing register
// file, and writes the user's configuration so that the login finds it from then on.
// A configured register that has gone missing is never replaced: that start goes on to the
// login, which reports the failed connection.
#include <QDialog>

class Dialogs;
class QLineEdit;
class QPushButton;
class TDataConnect;

// True for an installed copy (not portable) without the user's configuration and without
// a register at the default place.
bool NeedsFirstStart(TDataConnect &data);

// Why a first operator cannot be set up from these entries, as the message to show; empty
// when it can. name is taken trimmed, the password as typed.
QString FirstOperatorRefusal(const QString &name, const QString &password, const QString &repeat);

// Writes the user's configuration (UserConfigFile) from the shipped default, owner-only;
// a registerFolder makes it point at the register in that folder. Returns an error text,
// empty on success.
QString WriteUserConfig(const QString &registerFolder = {});

class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    FirstStartDialog(TDataConnect &data, Dialogs &dialogs, QWidget *parent = nullptr);

    // Creates the register at the data module's path with the operator from the fields, and
    // the user's configuration; accepts the dialog. False (with a message) when refused.
    bool CreateRegister();
    // Takes the register file at path and points the user's configuration at its folder;
    // accepts the dialog. False (with a message) when it is no register of this program.
    bool OpenRegister(const QString &path);

    QLineEdit *edtName;
    QLineEdit *edtPassword;
    QLineEdit *edtRepeat;
    QPushButton *btnCreate;
    QPushButton *btnOpen;
    QPushButton *btnCancel;

private:
    void chooseRegister();
    bool refuse(const QString &text);

    TDataConnect &data_;
    Dialogs &dialogs_;
};
