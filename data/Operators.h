#pragma once
// The operators who may log in (the QNUser table) and their rules, in one place for the
// login, the first start, the base data and zavuve-admin. The login trims what is typed and
// refuses a single quote, so a name or a password that breaks these rules could never log in.
#include "data/BaseDataTable.h"
#include "data/Session.h"

#include <QString>
#include <optional>

class Operators {
public:
    // The field where the cashier corrects what was refused.
    enum class Field { Name, Password };
    struct Refusal {
        QString message;
        Field field = Field::Name;
    };
    // What became of a change: refused by a rule, or not written by the database (refusal
    // empty, written false: TDataConnect::WithLastError says why), or done.
    struct Outcome {
        std::optional<Refusal> refusal;
        bool written = false;
        qlonglong id = 0; // the operator's key once written
    };
    // An operator as typed in the base data.
    struct Entry {
        QString name;
        QString password; // on a change, empty keeps the stored one
        QString remark;
    };

    explicit Operators(TDataConnect &data);

    // Why name cannot be an operator's, as the message to show; empty when it can. The name
    // is taken trimmed.
    static QString NameRefusal(const QString &name);
    // Why password cannot be set, as the message to show; empty when it can. It is taken as
    // typed: an empty one is no password at all, and blanks at either end would be lost at
    // the login.
    static QString PasswordRefusal(const QString &password);

    // The operators' names, oldest first, as the login lists them. Throws DatabaseError.
    QStringList Names() { return table_.Names(); }
    // The key of the oldest operator with name, letter case aside. Throws DatabaseError.
    std::optional<qlonglong> Find(const QString &name);
    // Logs in the operator with name and password, taken trimmed as the login takes them: the
    // oldest of those with name (letter case aside) whose password matches exactly. Fills the
    // session and returns true; false for an unknown name or a wrong password. Throws
    // DatabaseError, and std::exception when a password cannot be checked.
    bool LogIn(const QString &name, const QString &password, Session &session);

    // Saves entry as the base data does, name, password and remark trimmed: a new operator
    // without an id, else the operator with key id. The name must be free, a new operator
    // needs a password. A logged-in operator who is renamed keeps his session under the new
    // name. Throws DatabaseError.
    Outcome Save(const Entry &entry, std::optional<qlonglong> id, Session &session);
    // Sets the password of the operator with key id, taken as typed.
    Outcome SetPassword(qlonglong id, const QString &password);
    // Why the operator with key id cannot be deleted: someone must be left to log in, so
    // neither the logged-in operator nor the last one goes. Throws DatabaseError.
    std::optional<Refusal> DeleteRefusal(qlonglong id, const Session &session);
    // Deletes the operator with key id unless DeleteRefusal forbids it. Throws DatabaseError.
    Outcome Delete(qlonglong id, const Session &session);

private:
    BaseDataTable table_;
};
