/*
 * Points the program folder at a fresh temporary directory, creates the database file there with
 * an admin operator, and connects data to it. Any failure throws std::runtime_error, so a test
 * stops before using a half-made database. The destructor closes the connection and clears the
 * program folder again.
 */
#include "TestDatabase.h"

#include "AppEnvironment.h"
#include "Schema.h"

#include <stdexcept>

TestDatabase::TestDatabase(const QString &adminPassword)
{
    SetProgramFolder(dir.path());
    const QString error = Schema::CreateDatabaseFile(path(), adminPassword);
    // A non-empty text from CreateDatabaseFile is its error message.
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    if (!data.ConnectDB())
        throw std::runtime_error("cannot connect to the test database");
}

TestDatabase::~TestDatabase()
{
    data.CloseDB();
    SetProgramFolder({});
}

QString TestDatabase::folder() const
{
    return dir.path() + u'/';
}

QString TestDatabase::path() const
{
    return folder() + u"DaruZuzor.mdb";
}
