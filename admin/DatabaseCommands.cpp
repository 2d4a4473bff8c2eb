/*
 * Creates a new register, sets an operator's password, and copies a database file whole to the
 * configured server. Each subcommand parses its arguments through Subcommand, rejects stray
 * operands, then opens its target: the --db file, the configured file, or the server through
 * ServerSideConnection. Passwords never come as arguments. They are read as one line of standard
 * input by readPasswordLine, or generated by init. Every failure becomes one line on standard
 * error and ExitFailed or ExitWrongUsage.
 */
#include "admin/Commands.h"

#include "data/DataConnect.h"
#include "data/Operators.h"
#include "data/Passwords.h"
#include "data/RegisterCopy.h"
#include "data/Schema.h"
#include "data/ServerConnection.h"

namespace {
// Reads one line from io.in and drops a trailing '\r', so CRLF input gives the same password.
// Other spaces stay part of the password.
QString readPasswordLine(CommandIo &io)
{
    QString line = io.in.readLine();
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
}

// Creates the schema and the admin operator either in the --db or configured file, or on the
// configured server, whose database must already exist.
int InitCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("init"));
    command.AddDatabaseOption();
    const QCommandLineOption fromStdin(QStringLiteral("password-stdin"),
                                       QStringLiteral("从标准输入读入 admin 的密码，不随机生成"));
    command.AddOptions({fromStdin});
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (!command.Operands().isEmpty())
        return command.UsageError(u"多余的参数：" + command.Operands().first(), io);

    // Without --db the configured register: a file, or the (existing, empty) server database.
    const bool onServer = command.UsesServer();
    // Read in both cases but used only when onServer is true.
    const ServerSettings server = ServerSettings::FromConfig();
    const QString where = onServer ? server.Description() : command.Database();
    const bool given = command.parser.isSet(fromStdin);
    // The password, generated or read, is checked by PasswordRefusal before anything is created,
    // so a refused password leaves no new database.
    const QString password = given ? readPasswordLine(io) : Passwords::Generate();
    if (const QString refusal = Operators::PasswordRefusal(password); !refusal.isEmpty())
        return command.Failure(refusal, io);
    QString error;
    if (onServer) {
        const ServerSideConnection connection(server);
        // An unopened server connection is reported through ServerFailure with the driver's last
        // error instead of attempting the schema.
        error = connection.db().isOpen() ? Schema::CreateOnServer(connection.db(), password)
                                         : ServerFailure(connection.db().lastError());
    } else {
        error = Schema::CreateDatabaseFile(where, password);
    }
    if (!error.isEmpty())
        return command.Failure(u"不能新建数据库：" + error, io);
    io.out << "Created " << where << "\n";
    // Only a generated password is printed, once, on standard output; a password read from
    // standard input is never echoed.
    if (!given)
        io.out << "Operator \"admin\", password: " << password << "\n"
               << "This password is shown only now; change it in 基础数据 after the first login.\n";
    return ExitDone;
}

int PasswdCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("passwd"));
    command.AddDatabaseOption();
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("操作员名称"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (command.Operands().size() != 1)
        return command.UsageError(QStringLiteral("需要一个操作员名称"), io);

    TDataConnect data;
    if (!command.Connect(data, io))
        return ExitFailed;
    // The name is trimmed. The password is read only after connecting, so a failed connection
    // consumes no input.
    const QString name = command.Operands().first().trimmed();
    const QString password = readPasswordLine(io);
    Operators operators(data);
    Operators::Outcome changed;
    try {
        // Find and SetPassword may throw DatabaseError; either becomes a one-line failure with
        // ExitFailed.
        const std::optional<qlonglong> id = operators.Find(name);
        if (!id)
            return command.Failure(u"没有名为“" + name + u"”的操作员", io);
        changed = operators.SetPassword(*id, password);
    } catch (const DatabaseError &e) {
        return command.Failure(e.message(), io);
    }
    // A refusal (for example a rejected password) reports its own message. Only an outcome without
    // a refusal that still wrote nothing gets the generic 密码未能保存.
    if (changed.refusal)
        return command.Failure(changed.refusal->message, io);
    if (!changed.written)
        return command.Failure(QStringLiteral("密码未能保存"), io);
    io.out << "Password of " << name << " changed.\n";
    return ExitDone;
}

int CopyToServerCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("copy-to-server"));
    command.AddDatabaseOption();
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (!command.Operands().isEmpty())
        return command.UsageError(u"多余的参数：" + command.Operands().first(), io);
    // A server must be configured; --db chooses only the source file, which otherwise is the
    // default database path.
    if (!ConfiguredForServer())
        return command.Failure(QStringLiteral("配置文件中没有设置数据库服务器（Driver=QPSQL）"), io);

    const QString path = command.Database();
    TDataConnect file;
    if (!file.ConnectFile(path))
        return command.Failure(file.WithLastError(path + u" 不是本系统的数据库"), io);
    const ServerSettings settings = ServerSettings::FromConfig();
    const ServerSideConnection server(settings);
    if (!server.db().isOpen())
        return command.Failure(ServerFailure(server.db().lastError()), io);
    // A non-empty error is reported with the prefix that nothing was copied, and ExitFailed.
    const RegisterCopyResult copy = CopyRegisterToServer(file.database(), server.db());
    if (!copy.error.isEmpty())
        return command.Failure(u"没有复制任何数据：" + copy.error, io);
    io.out << "Copied " << path << " to " << settings.Description() << "\n" << copy.summary << "\n";
    return ExitDone;
}
