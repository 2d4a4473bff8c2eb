#pragma once
// The data module: the program's one database connection, where the database file
// lies, and the two operations through which every form talks to the database.
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <stdexcept>

struct sqlite3;

// A statement that the database refused; what() carries the engine's message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class TDataConnect : public QObject {
    Q_OBJECT
public:
    explicit TDataConnect(QObject *parent = nullptr);
    ~TDataConnect() override;

    // The database file name; GetConnString fills in "DaruZuzor.mdb" when it is blank.
    QString DBName;

    // The connection string of the configured database file, or empty text when the
    // file does not exist; for a register on a server (Driver=QPSQL) where it is reached,
    // without the password.
    QString GetConnString();
    // Full path of the database file that the configuration points at (it may not exist).
    QString DatabasePath();
    // Opens the connection; false when the file is missing, is not a database of this
    // program, is of a newer version, or the engine refuses it. A file of an older version
    // is upgraded first (see Schema::Upgrade), and refused when that fails. Shows nothing.
    // With Driver=QPSQL in the configuration it opens the register on the server, with the
    // same checks.
    bool ConnectDB();
    // Opens the connection on the database file at path, with the same checks.
    bool ConnectFile(const QString &path);
    // The name of the open connection, for ConnectBeside.
    QString ConnectionName() const { return connectionName_; }
    // Makes a statement running on this connection stop with an error once stop is set, from
    // any thread. On a file only: a server's statement runs to its end.
    void StopWhen(const std::atomic_bool *stop);
    // Opens a second connection on the register of the named one (see ConnectionName),
    // without the checks that the register passed when that one was opened: for statements
    // on a thread of their own, which makes and uses it there.
    bool ConnectBeside(const QString &connectionName);
    void CloseDB();
    bool IsConnected() const;
    // Connects again with the connection string already in use (around a file copy).
    bool Reconnect();
    // The file the open connection works on, empty when closed or on a server.
    QString ConnectedFile() const;
    // Whether the open connection works on a server rather than a file.
    bool OnServer() const { return !connectedServer_.isEmpty(); }
    // Where the open register lies, for the cashier: the file, or user@host:port/database.
    QString Location() const { return OnServer() ? connectedServer_ : connectedFile_; }

    // Runs a query with its bound values and returns it on its first row. The query
    // belongs to the caller. Throws DatabaseError with the engine's message.
    std::unique_ptr<QSqlQuery> OpenQuery(const QString &sql, const QVariantList &values = {});
    // Runs a statement with its bound values; false on any error, never throws, shows
    // nothing. When newId is given, sql is an insert into a table keyed by ID and newId
    // receives the new row's key from the insert itself (RETURNING on PostgreSQL, the
    // driver's last key on SQLite). rowsAffected, when given, receives how many rows the
    // statement changed.
    bool ExecCommand(const QString &sql, const QVariantList &values = {}, QVariant *newId = nullptr,
                     int *rowsAffected = nullptr);

    QSqlDatabase database() const;

    // Why the last connect, query or statement failed, for the cashier: the cause where it
    // is known (locked by another program, disk full, read-only, not a database of this
    // program, missing) and the file. Empty after one that went through.
    QString LastError() const { return lastError_; }
    // message, with LastError() on a second line when there is one.
    QString WithLastError(const QString &message) const;

Q_SIGNALS:
    // An operator, purpose or payee was added, changed or deleted (through BaseDataTable):
    // forms that offer these lists read them again.
    void BaseDataChanged();

private:
    bool openFile(const QString &path);
    bool openServer();
    // The version checks and upgrade of a freshly opened register; false (and closed) when refused.
    bool acceptRegister(QSqlDatabase db, const QString &where);
    // Sets LastError to why path is not found, or is no file (a folder, a device); returns false.
    bool failNotAFile(const QString &path);
    // Sets LastError from the cause and the file; returns false.
    bool fail(const QString &cause, const QString &path);
    bool fail(const QSqlError &error, const QString &path);
    // Connects again to a server that dropped the connection; false when that fails too.
    bool recoverConnection();

    const QString connectionName_;
    QString connString_;
    QString connectedFile_;
    QString connectedServer_;
    // The server dropped the connection: the next statement connects again first.
    bool connectionLost_ = false;
    QString lastError_;
};

// Splits a connection string into its "Key=Value" parts (keys as written).
QString ConnStringValue(const QString &connString, const QString &key);

// The SQLite connection under an open Qt connection on a file, for what Qt's driver does not
// offer; nullptr when db is closed or on a server.
sqlite3 *SqliteHandleOf(const QSqlDatabase &db);
