#pragma once
// The key counters of a register file (SQLite's sqlite_sequence), carried from the working
// file onto the file that a restore puts in its place, so that a restored older file never
// hands out again a key given out before: an open entry form may still hold one, and its
// next save must not land on another cheque.
#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace KeyCounters {
// The counters of the open database, by table.
QHash<QString, qint64> Read(const QSqlDatabase &db);
// Raises the counter of every table of the register in the file at path to at least its
// value in counters. Returns an error text, empty on success.
QString Raise(const QString &path, const QHash<QString, qint64> &counters);
}
