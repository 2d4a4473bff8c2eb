#pragma once
// Where the program lives and what day it is. Both come from here alone so that
// tests can point the program at a temporary folder and fix the date.
#include <QDate>
#include <QDateTime>
#include <QString>

// The folder that holds the executable, ini/, print/ and by default the database,
// with a trailing '/'.
QString ProgramFolder();
// Points ProgramFolder() elsewhere; an empty folder returns to the executable's own.
void SetProgramFolder(const QString &folder);

// Today's date on the local clock, unless a test fixed it.
QDate Today();
// Fixes Today(); an invalid date returns to the clock.
void SetToday(const QDate &date);

// The local date and time, unless a test fixed it; follows SetToday when only the date is fixed.
QDateTime Now();
// Fixes Now() (and with it Today()); an invalid value returns to the clock.
void SetNow(const QDateTime &now);
