#pragma once
// A fresh program folder with a database of this program in it, for one test.
#include "DConnect.h"

#include <QTemporaryDir>

class TestDatabase {
public:
    // Creates <temp>/DaruZuzor.mdb with the operator "admin", points the program folder
    // at <temp> and connects `data` to it.
    explicit TestDatabase(const QString &adminPassword = QStringLiteral("admin-pass"));
    ~TestDatabase();

    QString folder() const; // with a trailing '/'
    QString path() const;   // of the database file

    QTemporaryDir dir;
    TDataConnect data;
};
