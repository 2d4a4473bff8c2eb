#pragma once
// The tables of the program, created in one place. Only `zavuve-admin init` and the
// tests create databases; the program itself opens an existing one.
#include <QSqlDatabase>
#include <QString>

namespace Schema {
// Marks in the SQLite header that tell our files from any other SQLite database.
constexpr int ApplicationId = 0x5A415655; // "ZAVU"
constexpr int Version = 1;

// Creates the tables on an open, empty database. Returns an error text, empty on success.
QString Create(QSqlDatabase db);
// True when db is an SQLite file of this program at a version it can work with.
bool IsOurs(QSqlDatabase db);

// Creates the database file at path with the tables and one operator (by default "admin")
// with the given password; a missing folder is made owner-only. Refuses to touch an existing
// file. Returns an error text, empty on success.
QString CreateDatabaseFile(const QString &path, const QString &adminPassword,
                           const QString &operatorName = QStringLiteral("admin"));
}
