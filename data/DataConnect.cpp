/*
 * Keeps one named Qt SQL connection per TDataConnect and opens it on either a SQLite file or a
 * PostgreSQL server, as the configuration says. ConnectDB builds a connection string and keeps it
 * in connString_ so that Reconnect can reopen the same kind of register. It then hands over to
 * openFile or openServer, and both pass the fresh connection through acceptRegister before
 * recording where it lies. Every failure goes through fail, which turns the engine's error into
 * lastError_ text and returns false. OpenQuery and ExecCommand first let recoverConnection reopen
 * a server connection marked lost, then run bound statements through prepareAndRun.
 */
#include "data/DataConnect.h"

#include "core/AppEnvironment.h"
#include "core/OutputFile.h"
#include "core/SysConfig.h"
#include "data/Schema.h"
#include "data/ServerConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

TDataConnect::TDataConnect(QObject *parent)
    : QObject(parent)
    , connectionName_(u"DataConnect-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TDataConnect::~TDataConnect()
{
    CloseDB();
    // Closes first, then drops the named slot from Qt's registry, so the UUID name does not stay
    // registered after the object is gone.
    QSqlDatabase::removeDatabase(connectionName_);
}

QString TDataConnect::DatabasePath()
{
    if (DBName.trimmed().isEmpty())
        DBName = QStringLiteral("DaruZuzor.mdb");
    const QString check = ReadSysConfig(QStringLiteral("CHKAccessDBPath"));
    QString folder = ReadSysConfig(QStringLiteral("AccessDBPath"));
    // A CHKAccessDBPath of -1 makes the configured folder be ignored, so the file is looked for in
    // DataFolder() instead.
    if (check.trimmed() == u"-1")
        folder.clear();
    if (folder.trimmed().isEmpty())
        return DataFolder() + DBName;
    // The separator is always added, as the configured folder is written by hand.
    return folder + u'/' + DBName;
}

QString TDataConnect::GetConnString()
{
    // The server string carries no password; openServer reads its settings again from the
    // configuration, not from this text.
    if (ConfiguredForServer()) {
        const ServerSettings server = ServerSettings::FromConfig();
        return u"Driver=QPSQL;Host=" + server.host + u";Port=" + server.port + u";Database=" + server.databaseName
               + u";User=" + server.user + u";SSLMode=" + server.sslMode;
    }
    const QString path = DatabasePath();
    // An empty result is how ConnectDB learns that the file is missing or is not a regular file.
    if (!QFileInfo(path.trimmed()).isFile())
        return {};
    return u"Driver=QSQLITE;Database Password=" + ReadSysConfig(QStringLiteral("DBPassword")) + u";Data Source=" + path
           + u";Persist Security Info=False";
}

// Returns everything after the first '=' of the first part whose key matches case-insensitively,
// spaces around the key ignored. For example, key "data source" in "Driver=QSQLITE;Data
// Source=C:/a.db" gives "C:/a.db". A part with no '=' or starting with '=' is skipped, and no
// match gives an empty string.
QString ConnStringValue(const QString &connString, const QString &key)
{
    for (const QString &part : connString.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return {};
}

bool TDataConnect::ConnectDB()
{
    // The server branch closes before building its string. The file branch checks its string
    // before closing, so a missing file leaves an already open connection untouched.
    if (ConfiguredForServer()) {
        CloseDB();
        connString_ = GetConnString();
        return openServer();
    }
    const QString connString = GetConnString();
    if (connString.isEmpty())
        return failNotAFile(DatabasePath());
    CloseDB();
    connString_ = connString;
    return openFile(ConnStringValue(connString, QStringLiteral("Data Source")));
}

bool TDataConnect::ConnectFile(const QString &path)
{
    CloseDB();
    connString_ = u"Driver=QSQLITE;Data Source=" + path;
    return openFile(path);
}

bool TDataConnect::ConnectBeside(const QString &connectionName)
{
    CloseDB();
    // Copies the settings of the named connection under this object's name; none of the
    // acceptRegister checks run on the clone.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(connectionName, connectionName_);
    if (!db.isValid())
        return fail(QStringLiteral("数据库未连接"), {});
    if (!db.open())
        return fail(db.lastError(), db.databaseName());
    // Which field is set decides what OnServer() and Location() report for the clone.
    if (db.driverName() == u"QPSQL")
        connectedServer_ = db.userName() + u'@' + db.hostName() + u'/' + db.databaseName();
    else
        connectedFile_ = db.databaseName();
    lastError_.clear();
    return true;
}

void TDataConnect::StopWhen(const std::atomic_bool *stop)
{
    // Does nothing unless the connection is an open SQLite one. SQLite calls the handler about
    // every 1000 virtual-machine instructions, and a non-zero return interrupts the running
    // statement. The flag must therefore stay alive as long as the connection uses it.
    if (sqlite3 *db = SqliteHandleOf(database()))
        sqlite3_progress_handler(
            db, 1000, [](void *flag) { return static_cast<const std::atomic_bool *>(flag)->load() ? 1 : 0; },
            const_cast<std::atomic_bool *>(stop));
}

sqlite3 *SqliteHandleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver exposes its handle as a QVariant; the type-name check keeps a handle of another
    // driver from being read as a sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool TDataConnect::Reconnect()
{
    if (connString_.isEmpty())
        return fail(QStringLiteral("数据库未连接"), {});
    CloseDB();
    // The driver recorded in connString_ picks the reopen path, not the current configuration, so
    // a register opened by ConnectFile is reopened as a file.
    if (ConnStringValue(connString_, QStringLiteral("Driver")) == u"QPSQL")
        return openServer();
    return openFile(ConnStringValue(connString_, QStringLiteral("Data Source")));
}

bool TDataConnect::openFile(const QString &path)
{
    // SQLite would create a missing file; the program only ever opens an existing one.
    if (!NotAFileReason(path).isEmpty())
        return failNotAFile(path);
    // A slot still registered under another driver is removed, so that addDatabase below can
    // register QSQLITE under the same name.
    if (QSqlDatabase::contains(connectionName_) && database().driverName() != u"QSQLITE")
        QSqlDatabase::removeDatabase(connectionName_);
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path);
    // Lets SQLite wait up to 3000 ms on a locked file before it reports busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open())
        return fail(db.lastError(), path);
    // SQLite reads the file only now: a lock or a file that is no database shows here.
    QSqlError readError;
    {
        // The probe lives in its own scope so that it is destroyed before db.close() on the
        // failure path.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("pragma schema_version")))
            readError = probe.lastError();
    }
    if (readError.isValid()) {
        db.close();
        return fail(readError, path);
    }
    // On refusal acceptRegister has already closed the connection and set lastError_, and
    // connectedFile_ stays empty.
    if (!acceptRegister(db, path))
        return false;
    connectedFile_ = path;
    lastError_.clear();
    return true;
}

bool TDataConnect::openServer()
{
    const ServerSettings server = ServerSettings::FromConfig();
    if (QSqlDatabase::contains(connectionName_) && database().driverName() != u"QPSQL")
        QSqlDatabase::removeDatabase(connectionName_);
    QSqlDatabase db = OpenServer(connectionName_, server);
    // Success is judged only by whether the returned connection is open; its lastError gives the
    // cause.
    if (!db.isOpen())
        return fail(ServerFailure(db.lastError()), server.Description());
    if (!acceptRegister(db, server.Description()))
        return false;
    connectedServer_ = server.Description();
    lastError_.clear();
    return true;
}

bool TDataConnect::acceptRegister(QSqlDatabase db, const QString &where)
{
    // An older register is upgraded (a file after a safety copy beside it); a newer one is refused.
    const bool onServer = db.driverName() == u"QPSQL";
    // Upgrade runs only when the stored version is lower, and any non-empty text it returns counts
    // as failure. A file passes its own path, and a server passes an empty one.
    if (!Schema::IsOurs(db)
        || (Schema::FileVersion(db) < Schema::Version
            && !Schema::Upgrade(db, onServer ? QString() : where).isEmpty())) {
        db.close();
        return fail(QStringLiteral("不是本系统可以打开的数据库"), where);
    }
    return true;
}

bool TDataConnect::failNotAFile(const QString &path)
{
    const QString reason = NotAFileReason(path);
    // An existing path gets NotAFileReason's text after the file prefix; an absent one gets the
    // not-found message.
    return fail(QFileInfo::exists(path) ? u"数据库文件" + reason : QStringLiteral("找不到数据库文件"), path);
}

bool TDataConnect::fail(const QString &cause, const QString &path)
{
    // The path follows the cause in full-width parentheses with native separators, and an empty
    // path leaves the cause alone.
    lastError_ = path.isEmpty() ? cause : cause + u"（" + QDir::toNativeSeparators(path) + u"）";
    return false;
}

bool TDataConnect::fail(const QSqlError &error, const QString &path)
{
    // The current connection's driver, not the error, picks the branch, and on a server the path
    // argument is replaced by connectedServer_.
    if (database().driverName() == u"QPSQL") {
        // A connection the server dropped stays dead; the next statement opens a new one.
        // The statement that failed is not run again: it may have gone through.
        connectionLost_ = ConnectionLost(error);
        if (error.nativeErrorCode() == u"55P03") // lock_not_available: the wait for a lock ran out
            return fail(QStringLiteral("登记簿正被其他出纳使用，请稍后再试。"), QString());
        return fail(ServerFailure(error), connectedServer_);
    }
    // SQLite's primary result codes; other engines give their own codes.
    const int code = database().driverName() == u"QSQLITE" ? error.nativeErrorCode().toInt() & 0xff : -1;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return fail(QStringLiteral("数据库正被其他程序使用（已锁定），请稍后再试"), path);
    case 8: // SQLITE_READONLY
        return fail(QStringLiteral("数据库文件是只读的"), path);
    case 13: // SQLITE_FULL
        return fail(QStringLiteral("磁盘已满"), path);
    case 26: // SQLITE_NOTADB
        return fail(QStringLiteral("不是本系统可以打开的数据库"), path);
    default:
        // Prefers the engine's own text and falls back to Qt's combined text when the engine gives
        // none.
        return fail(u"数据库错误：" + (error.databaseText().isEmpty() ? error.text() : error.databaseText()), path);
    }
}

bool TDataConnect::recoverConnection()
{
    if (!connectionLost_)
        return true;
    // Reconnect clears the flag through CloseDB, and this line sets it again when reopening fails,
    // so every later statement tries once more first.
    connectionLost_ = !Reconnect();
    return !connectionLost_;
}

QString TDataConnect::WithLastError(const QString &message) const
{
    return lastError_.isEmpty() ? message : message + u'\n' + lastError_;
}

void TDataConnect::CloseDB()
{
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::database(connectionName_, false).close();
    connectedFile_.clear();
    connectedServer_.clear();
    connectionLost_ = false;
}

bool TDataConnect::IsConnected() const
{
    // Needs both a recorded location and an open Qt connection; a connection the server dropped
    // can still have a location.
    return !Location().isEmpty() && database().isOpen();
}

QString TDataConnect::ConnectedFile() const
{
    return connectedFile_;
}

QSqlDatabase TDataConnect::database() const
{
    return QSqlDatabase::database(connectionName_, false);
}

namespace {
// Values bind by position, in list order, to the ? placeholders.
bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // PostgreSQL prepares only queries and row changes; a statement without values (DDL,
    // "lock table") runs as it stands.
    if (values.isEmpty() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}
}

std::unique_ptr<QSqlQuery> TDataConnect::OpenQuery(const QString &sql, const QVariantList &values)
{
    // A lost server connection that cannot be reopened throws with the lastError_ text that the
    // failed Reconnect left.
    if (!recoverConnection())
        throw DatabaseError(lastError_);
    if (!IsConnected()) {
        fail(QStringLiteral("数据库未连接"), {});
        throw DatabaseError(QStringLiteral("数据库未连接"));
    }
    auto query = std::make_unique<QSqlQuery>(database());
    if (!prepareAndRun(*query, sql, values)) {
        fail(query->lastError(), connectedFile_);
        throw DatabaseError(query->lastError().text());
    }
    // Leaves the query on its first row, so callers test isValid() for an empty result and step on
    // with next().
    query->first();
    lastError_.clear();
    return query;
}

bool TDataConnect::ExecCommand(const QString &sql, const QVariantList &values, QVariant *newId, int *rowsAffected)
{
    if (!recoverConnection())
        return false;
    if (!IsConnected())
        return fail(QStringLiteral("数据库未连接"), {});
    QSqlQuery command(database());
    // Only PostgreSQL gets " returning ID" appended, so sql must then be a single insert into a
    // table with an ID column; SQLite uses lastInsertId instead.
    const bool returning = newId && database().driverName() == u"QPSQL";
    if (!prepareAndRun(command, returning ? sql + u" returning ID" : sql, values))
        return fail(command.lastError(), connectedFile_);
    // On a server the key is the first row of the RETURNING result, and an invalid QVariant when
    // no row came back.
    if (newId)
        *newId = !returning ? command.lastInsertId() : command.next() ? command.value(0) : QVariant();
    if (rowsAffected)
        *rowsAffected = command.numRowsAffected();
    lastError_.clear();
    return true;
}
