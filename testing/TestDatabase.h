#pragma once
// A fresh program folder with a register of this program, for one test: an SQLite file, or,
// in the _pg run of a test (ZAVUVE_TEST_PGHOST names the socket folder of the throwaway
// server), a new database on that server, dropped again at the end.
#include "data/DataConnect.h"
#include "data/ServerConnection.h"

#include <QTemporaryDir>

class TestDatabase {
public:
    // Creates the register with the operator "admin", points the program folder at <temp>
    // (with ini/sysconfig.ini naming the server database in the _pg run) and connects
    // `data` to it.
    explicit TestDatabase(const QString &adminPassword = QStringLiteral("admin-pass"));
    ~TestDatabase();

    // Whether this run's registers are on the test server.
    static bool OnServer();
    // The test server's settings for a database of that name.
    static ServerSettings Server(const QString &databaseName);
    // Runs a statement (create or drop a database) on the test server's maintenance
    // database. Returns an error text, empty on success.
    static QString RunOnServer(const QString &sql);

    QString folder() const; // with a trailing '/'
    QString path() const;   // of the database file (absent in the _pg run)

    QTemporaryDir dir;
    TDataConnect data;

private:
    QString serverDatabase_;
};

// Skips the running test in the _pg run: for what only a file has (its path, its header).
#define SKIP_ON_SERVER(why)                                                                                            \
    do {                                                                                                               \
        if (TestDatabase::OnServer())                                                                                  \
            QSKIP(why);                                                                                                \
    } while (false)
