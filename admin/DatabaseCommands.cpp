#include "Commands.h"

#include "DConnect.h"
#include "Passwords.h"
#include "Schema.h"

namespace {
// Takes "--db PATH" out of args; the default is the database the program would open.
bool takeDatabasePath(QStringList &args, QString *path, CommandIo &io)
{
    const qsizetype at = args.indexOf(QStringLiteral("--db"));
    if (at < 0) {
        TDataConnect data;
        *path = data.DatabasePath();
        return true;
    }
    if (at + 1 >= args.size()) {
        io.err << "--db needs a file name\n";
        return false;
    }
    *path = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

QString readPasswordLine(CommandIo &io)
{
    QString line = io.in.readLine();
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
}

int InitCommand(const QStringList &arguments, CommandIo &io)
{
    QStringList args = arguments;
    QString path;
    if (!takeDatabasePath(args, &path, io))
        return 2;
    const bool fromStdin = args.removeAll(QStringLiteral("--password-stdin")) > 0;
    if (!args.isEmpty()) {
        io.err << "unknown argument: " << args.first() << "\n";
        return 2;
    }
    const QString password = fromStdin ? readPasswordLine(io) : Passwords::Generate();
    if (const QString refusal = Passwords::Refusal(password); !refusal.isEmpty()) {
        io.err << "init: " << refusal << "\n";
        return 1;
    }
    const QString error = Schema::CreateDatabaseFile(path, password);
    if (!error.isEmpty()) {
        io.err << "init: " << error << "\n";
        return 1;
    }
    io.out << "Created " << path << "\n";
    if (!fromStdin)
        io.out << "Operator \"admin\", password: " << password << "\n"
               << "This password is shown only now; change it in 基础数据 after the first login.\n";
    return 0;
}

int PasswdCommand(const QStringList &arguments, CommandIo &io)
{
    QStringList args = arguments;
    QString path;
    if (!takeDatabasePath(args, &path, io))
        return 2;
    if (args.size() != 1) {
        io.err << "passwd needs one operator name\n";
        return 2;
    }
    TDataConnect data;
    if (!data.ConnectFile(path)) {
        io.err << "passwd: " << path << " is not a database of this program\n";
        return 1;
    }
    const QString name = args.first().trimmed();
    const QString password = readPasswordLine(io);
    if (const QString refusal = Passwords::Refusal(password); !refusal.isEmpty()) {
        io.err << "passwd: " << refusal << "\n";
        return 1;
    }
    QVariant found;
    try {
        auto query = data.OpenQuery(QStringLiteral("select ID from QNUser where lower(UserName) = lower(?) order by ID"),
                                    {name});
        found = query->isValid() ? query->value(0) : QVariant();
    } catch (const DatabaseError &e) {
        io.err << "passwd: " << e.message() << "\n";
        return 1;
    }
    if (!found.isValid()) {
        io.err << "passwd: no operator named " << name << "\n";
        return 1;
    }
    if (!data.ExecCommand(QStringLiteral("update QNUser set Psw = ? where ID = ?"), {Passwords::Hash(password), found})) {
        io.err << "passwd: the password could not be stored\n";
        return 1;
    }
    io.out << "Password of " << name << " changed.\n";
    return 0;
}
