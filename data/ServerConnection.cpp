/*
 * Builds and interprets PostgreSQL connections for the register. Settings are read from the
 * configuration, and OpenServer applies them to a named Qt connection with a connect timeout and a
 * lock timeout. The error helpers turn a driver error into a cashier's message.
 * ServerSideConnection owns one such named connection for its lifetime and reaches it again by
 * name rather than holding the handle.
 */
#include "data/ServerConnection.h"

#include "core/AppEnvironment.h"
#include "core/SysConfig.h"

#include <QFile>
#include <QUuid>

ServerSettings ServerSettings::FromConfig()
{
    // The six reads follow the member order of ServerSettings, from host to password.
    return {ReadSysConfig(QStringLiteral("Host")),         ReadSysConfig(QStringLiteral("Port")),
            ReadSysConfig(QStringLiteral("DatabaseName")), ReadSysConfig(QStringLiteral("User")),
            ReadSysConfig(QStringLiteral("SSLMode")),      ReadSysConfig(QStringLiteral("DBPassword"))};
}

QString ServerSettings::Description() const
{
    // For user kq, no host, port 5433 and database reg, the text is kq@localhost:5433/reg.
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        where += u':' + port;
    return (user.isEmpty() ? QString() : user + u'@') + where + u'/' + databaseName;
}

bool ConfiguredForServer()
{
    return ReadSysConfig(QStringLiteral("Driver")).compare(u"QPSQL", Qt::CaseInsensitive) == 0;
}

QString PasswordFileWarning()
{
    if (ReadSysConfig(QStringLiteral("DBPassword")).isEmpty())
        return {};
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    // Warns only when a password is stored and the file is readable by group or others; an
    // owner-only file gives no warning.
    if (!(QFile::permissions(ConfigFile()) & others))
        return {};
    return u"警告：配置文件中保存着数据库密码，而其他用户可以读取这个文件（" + ConfigFile()
           + u"）。请把它改为只有本人可读，或者改用 ~/.pgpass 保存密码。";
}

QSqlDatabase OpenServer(const QString &connectionName, const ServerSettings &settings)
{
    // An existing connection of that name is reused without opening it, and every setting is
    // applied to it again.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(settings.host);
    // -1 leaves the driver's default port in place.
    db.setPort(settings.port.isEmpty() ? -1 : settings.port.toInt());
    db.setDatabaseName(settings.databaseName);
    db.setUserName(settings.user);
    // Without one, libpq looks in ~/.pgpass, PGPASSFILE or the service file.
    db.setPassword(settings.password);
    // Another cashier's transaction is over in a moment; a session left hanging with a lock
    // must not freeze this window: every wait for a lock (the program's own, a row's) gives up.
    QStringList options{QStringLiteral("connect_timeout=10"),
                        QStringLiteral("options='-c lock_timeout=%1'").arg(LockWaitMilliseconds)};
    if (!settings.sslMode.isEmpty())
        options << u"sslmode=" + settings.sslMode;
    db.setConnectOptions(options.join(u';'));
    db.open();
    return db;
}

namespace {
QString serverText(const QSqlError &error)
{
    // The server's own text is preferred; the driver's general text is used only when the server
    // gave none.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
}

bool ConnectionLost(const QSqlError &error)
{
    const QString text = serverText(error);
    return text.contains(u"connection to server") || text.contains(u"could not connect")
           || text.contains(u"could not translate host name") || text.contains(u"Connection refused")
           || text.contains(u"timeout expired") || text.contains(u"server closed the connection")
           || text.contains(u"no connection to the server") || text.contains(u"terminating connection");
}

QString ServerFailure(const QSqlError &error)
{
    const QString text = serverText(error);
    QString cause = QStringLiteral("数据库服务器错误");
    // The first matching cause wins: a refused login is tested before a missing database, and both
    // before a lost connection.
    if (text.contains(u"password authentication failed") || text.contains(u"no password supplied")
        || text.contains(u"authentication failed") || text.contains(u"no pg_hba.conf entry")
        || (text.contains(u"role \"") && text.contains(u"does not exist")))
        cause = QStringLiteral("服务器拒绝了登录（用户名或密码不对）");
    else if (text.contains(u"database \"") && text.contains(u"does not exist"))
        cause = QStringLiteral("服务器上没有这个数据库");
    else if (ConnectionLost(error))
        cause = QStringLiteral("无法连接到数据库服务器");
    // From a text such as FATAL: database "x" does not exist, only the first line is kept and its
    // severity dropped, so the message ends with database "x" does not exist.
    QString firstLine = text.trimmed().section(u'\n', 0, 0).trimmed();
    for (const QString &severity : {u"ERROR:"_qs, u"FATAL:"_qs}) {
        if (firstLine.startsWith(severity))
            firstLine = firstLine.mid(severity.size()).trimmed();
    }
    return firstLine.isEmpty() ? cause : cause + u"：" + firstLine;
}

ServerSideConnection::ServerSideConnection(const ServerSettings &settings)
    : name_(u"server-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    OpenServer(name_, settings);
}

ServerSideConnection::~ServerSideConnection()
{
    // The handle from database() is a temporary, gone before removeDatabase, which expects no live
    // handle to the connection.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase ServerSideConnection::db() const
{
    return QSqlDatabase::database(name_, false);
}
