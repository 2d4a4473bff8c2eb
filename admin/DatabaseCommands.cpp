#include "Commands.h"

#include "DConnect.h"
#include "Passwords.h"
#include "RegisterCopy.h"
#include "Schema.h"
#include "ServerConnection.h"

namespace {
QString readPasswordLine(CommandIo &io)
{
    QString line = io.in.readLine();
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
}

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
    const ServerSettings server = ServerSettings::FromConfig();
    const QString where = onServer ? server.Description() : command.Database();
    const bool given = command.parser.isSet(fromStdin);
    const QString password = given ? readPasswordLine(io) : Passwords::Generate();
    if (const QString refusal = Passwords::Refusal(password); !refusal.isEmpty())
        return command.Failure(refusal, io);
    QString error;
    if (onServer) {
        const ServerSideConnection connection(server);
        error = connection.db().isOpen() ? Schema::CreateOnServer(connection.db(), password)
                                         : ServerFailure(connection.db().lastError());
    } else {
        error = Schema::CreateDatabaseFile(where, password);
    }
    if (!error.isEmpty())
        return command.Failure(u"不能新建数据库：" + error, io);
    io.out << "Created " << where << "\n";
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
    const QString name = command.Operands().first().trimmed();
    const QString password = readPasswordLine(io);
    if (const QString refusal = Passwords::Refusal(password); !refusal.isEmpty())
        return command.Failure(refusal, io);
    QVariant found;
    try {
        auto query = data.OpenQuery(QStringLiteral("select ID from QNUser where lower(UserName) = lower(?) order by ID"),
                                    {name});
        found = query->isValid() ? query->value(0) : QVariant();
    } catch (const DatabaseError &e) {
        return command.Failure(e.message(), io);
    }
    if (!found.isValid())
        return command.Failure(u"没有名为“" + name + u"”的操作员", io);
    if (!data.ExecCommand(QStringLiteral("update QNUser set Psw = ? where ID = ?"), {Passwords::Hash(password), found}))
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
    const RegisterCopyResult copy = CopyRegisterToServer(file.database(), server.db());
    if (!copy.error.isEmpty())
        return command.Failure(u"没有复制任何数据：" + copy.error, io);
    io.out << "Copied " << path << " to " << settings.Description() << "\n" << copy.summary << "\n";
    return ExitDone;
}
