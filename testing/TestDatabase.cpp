/*
 * Gives each test a fresh database in a temporary program folder. By default that is a database
 * file made by Schema. When ZAVUVE_TEST_PGHOST is set, it is instead a uniquely named PostgreSQL
 * database on that host, with an ini file naming it. The constructor then connects data and throws
 * std::runtime_error on any failure. The destructor closes the connection, clears the program
 * folder and drops the server database.
 */
#include "testing/TestDatabase.h"

#include "core/AppEnvironment.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace {
[[noreturn]] void failed(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}
}

bool TestDatabase::OnServer()
{
    return qEnvironmentVariableIsSet("ZAVUVE_TEST_PGHOST");
}

ServerSettings TestDatabase::Server(const QString &databaseName)
{
    return {qEnvironmentVariable("ZAVUVE_TEST_PGHOST"), {}, databaseName, QStringLiteral("zavuve"), {}, {}};
}

QString TestDatabase::RunOnServer(const QString &sql)
{
    // Runs the SQL on the postgres database, because PostgreSQL cannot create or drop the database
    // a session is connected to. It returns an error text prefixed with "test server: ", or an
    // empty text on success.
    const ServerSideConnection server(Server(QStringLiteral("postgres")));
    if (!server.db().isOpen())
        return u"test server: " + server.db().lastError().text();
    QSqlQuery query(server.db());
    return query.exec(sql) ? QString() : u"test server: " + query.lastError().text();
}

TestDatabase::TestDatabase(const QString &adminPassword)
{
    SetProgramFolder(dir.path());
    if (!OnServer()) {
        const QString error = Schema::CreateDatabaseFile(path(), adminPassword);
        if (!error.isEmpty())
            failed(error);
    } else {
        // Id128 gives 32 hex digits without braces or hyphens, so the name is a plain identifier
        // that differs on every run.
        serverDatabase_ = u"zavuve_test_" + QUuid::createUuid().toString(QUuid::Id128);
        if (const QString error = RunOnServer(u"create database " + serverDatabase_); !error.isEmpty())
            failed(error);
        const ServerSettings settings = Server(serverDatabase_);
        QDir(dir.path()).mkpath(QStringLiteral("ini"));
        QFile ini(folder() + u"ini/sysconfig.ini");
        if (!ini.open(QIODevice::WriteOnly))
            failed(ini.errorString());
        // The ini holds the QPSQL driver, host, database name and user; no password is written.
        ini.write(("[SYSCONFIG]\nDriver=QPSQL\nHost=" + settings.host + "\nDatabaseName=" + settings.databaseName
                   + "\nUser=" + settings.user + "\n")
                      .toUtf8());
        ini.close();
        const ServerSideConnection server(settings);
        const QString error = Schema::CreateOnServer(server.db(), adminPassword);
        if (!error.isEmpty())
            failed(error);
    }
    if (!data.ConnectDB())
        failed(u"cannot connect to the test database: " + data.LastError());
}

TestDatabase::~TestDatabase()
{
    // The test's own connection is closed before the folder is cleared and the database is
    // dropped.
    data.CloseDB();
    SetProgramFolder({});
    if (!serverDatabase_.isEmpty()) {
        // Connections a test left open (a second cashier) are ended with it.
        if (const QString error = RunOnServer(u"drop database " + serverDatabase_ + u" with (force)"); !error.isEmpty())
            qWarning("%s", qPrintable(error));
    }
}

QString TestDatabase::folder() const
{
    return dir.path() + u'/';
}

QString TestDatabase::path() const
{
    return folder() + u"DaruZuzor.mdb";
}
