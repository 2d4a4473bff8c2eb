#pragma once
// The tables of the program, created in one place. Only `zavuve-admin init` and the
// tests create databases; the program itself opens an existing one.
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Schema {
// Marks in the SQLite header that tell our files from any other SQLite database.
constexpr int ApplicationId = 0x5A415655; // "ZAVU"
// The newest version, the one this program works with. Version 2 added the search index,
// version 3 the cheque book: drawer accounts, cheque books, void and the cheque log.
constexpr int Version = 3;

// Creates the tables of the newest version on an open, empty database, in one
// transaction. Returns an error text, empty on success.
QString Create(QSqlDatabase db);
// The same inside the caller's transaction.
QString CreateTables(QSqlDatabase db);
// The same at an older version, as an older program made its files (for tests).
QString CreateVersion(QSqlDatabase db, int version);
// True when db is a register of this program at a version it can work with (an older one
// is upgraded when opened, a newer one refused): an SQLite file marked in its header
// (application_id, user_version), or a server database marked in its table ZavuveSchema.
bool IsOurs(QSqlDatabase db);
// The register's version (user_version of a file); -1 when it cannot be read.
int FileVersion(QSqlDatabase db);
// Brings the register open as db from its version up to Version, every version's statements
// in one transaction. A file at path gets a safety copy beside it first
// ("<file>.v<old version>-<date>-<time>.bak", owner-only); a file given without a path (a copy
// whose original is kept as it is) gets none. On a server path is unused and the marks table
// is locked, so that of two programs upgrading at once the second finds it done.
// Does nothing to a register at Version. Returns an error text, empty on success; on an
// error the register is as it was.
QString Upgrade(QSqlDatabase db, const QString &path);
// The tables of a register on db's engine, as the versions create them; on a server the
// table of marks comes last.
QStringList Tables(QSqlDatabase db);
// The tables of a register with the columns of each, by table name.
using TableColumns = QMap<QString, QStringList>;
// The tables of the newest version on the engine of driver ("QSQLITE" or "QPSQL") whose rows
// get an auto-numbered key ID: all but the search index.
QStringList KeyedTables(const QString &driver);
// Empty when found holds every table of the version (1 to Version) on the engine of driver
// with every column, as that version's statements create them (names compared without
// regard to case, as a server lowers them); otherwise the first table or column missing,
// as a check reports it. Check, restore and the copy to a server go by this.
QString MissingFrom(const TableColumns &found, int version, const QString &driver);
// The same for the register open as db, at its version.
QString MissingTableOrColumn(QSqlDatabase db);
// Stores an operator with a hash of the password. Returns an error text, empty on success.
QString AddOperator(QSqlDatabase db, const QString &operatorName, const QString &password);
// Creates the tables and one operator in the empty server database open as db, in one
// transaction; refuses a database that holds any table of a register. Returns an error
// text, empty on success.
QString CreateOnServer(QSqlDatabase db, const QString &adminPassword,
                       const QString &operatorName = QStringLiteral("admin"));

// The ChequeGrams token (see Schema.cpp) that finds the rows whose column holds text, of
// one or two characters, compared as "like" compares them.
QString GramToken(const QString &text);

// Creates the database file at path with the tables and one operator (by default "admin")
// with the given password; a missing folder is made owner-only. Refuses to touch an existing
// file. Returns an error text, empty on success.
QString CreateDatabaseFile(const QString &path, const QString &adminPassword,
                           const QString &operatorName = QStringLiteral("admin"));
}
