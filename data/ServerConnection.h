#pragma once
// The register on a PostgreSQL server: how the configuration reaches it and what a refused
// connection means for the cashier.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Section SYSCONFIG of the configuration: Driver=QPSQL puts the register on a server (QSQLITE,
// the default, keeps it in the file). Host, Port, DatabaseName, User and SSLMode say where and
// how; the password is libpq's own business (~/.pgpass, PGPASSFILE, a service file) unless
// DBPassword gives one.
struct ServerSettings {
    QString host;
    QString port;
    QString databaseName;
    QString user;
    QString sslMode;
    QString password;

    static ServerSettings FromConfig();
    // "user@host:port/database" for messages; never the password.
    QString Description() const;
};

// True when the configuration puts the register on a server.
bool ConfiguredForServer();

// A warning for the cashier when the configuration file holds the server's password and
// others may read it; empty otherwise.
QString PasswordFileWarning();

// How long a statement on the server waits for a lock that another session holds before it
// gives up (the data module then says that the register is busy).
constexpr int LockWaitMilliseconds = 5000;

// Opens a connection of that name on the server; check isOpen() and lastError().
QSqlDatabase OpenServer(const QString &connectionName, const ServerSettings &settings);

// Why the server refused the connection or a statement, in the cashier's words, with the
// server's own first line of text.
QString ServerFailure(const QSqlError &error);

// Whether the error says that the server cannot be reached or dropped the connection.
bool ConnectionLost(const QSqlError &error);

// A connection of its own on the configured server, closed and removed when it goes out of
// scope (for zavuve-admin's jobs beside the data module).
class ServerSideConnection {
public:
    explicit ServerSideConnection(const ServerSettings &settings);
    ~ServerSideConnection();
    ServerSideConnection(const ServerSideConnection &) = delete;
    ServerSideConnection &operator=(const ServerSideConnection &) = delete;

    QSqlDatabase db() const;

private:
    QString name_;
};
