#pragma once
// The key counters of a register, carried from the register as it was onto what a restore
// puts in its place, so that a restored older register never hands out again a key given
// out before: an open entry form may still hold one, and its next save must not land on
// another cheque. A file keeps them in sqlite_sequence, a server in the key sequences.
#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace KeyCounters {
// The counters of the register open as db, by table; a table whose key was never used has none.
QHash<QString, qint64> Read(const QSqlDatabase &db);
// Raises the counter of every keyed table of the register open as db to at least its value
// in counters. Returns an error text, empty on success.
QString Raise(const QSqlDatabase &db, const QHash<QString, qint64> &counters);
// The same in the register file at path.
QString Raise(const QString &path, const QHash<QString, qint64> &counters);
}
