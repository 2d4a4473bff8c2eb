#pragma once
// Moves a register from its SQLite file into an empty database on a server.
#include <QSqlDatabase>
#include <QString>

struct RegisterCopyResult {
    QString error;   // empty on success
    QString summary; // rows per table, and the cheques' sum, as compared at the end
};

// Creates the tables in the server database open as server (which must hold none of a
// register's tables) and copies every row of the register open as file (at the newest
// version, with every table and column of it) into them, keys kept, the key sequences moved
// past the copied keys; then compares the counts of every table and the keys' and amounts'
// sums of the cheques. All in one transaction: on any error or difference the server
// database is left empty.
RegisterCopyResult CopyRegisterToServer(QSqlDatabase file, QSqlDatabase server);
