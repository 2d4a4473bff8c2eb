/*
 * Carries per-table key counters across a restore, choosing the store by driver: sqlite_sequence
 * in a file, or for the QPSQL driver the serial sequence behind each keyed table's id column. Read
 * takes the counters from the register before it is replaced; Raise then lifts each counter in the
 * new register to at least that value. The path overload opens a connection of its own, and only
 * when there are counters to carry.
 */
#include "backup/KeyCounters.h"

#include "data/Schema.h"
#include "data/SideConnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace KeyCounters {

namespace {
bool onServer(const QSqlDatabase &db)
{
    return db.driverName() == u"QPSQL";
}

// The key sequence on a server of the table named :name.
const QString ServerSequence = QStringLiteral("pg_get_serial_sequence(lower(:name), 'id')");
}

QHash<QString, qint64> Read(const QSqlDatabase &db)
{
    QHash<QString, qint64> counters;
    QSqlQuery query(db);
    if (!onServer(db)) {
        // When this query fails, as on a file with no sqlite_sequence table, the map comes back
        // empty instead of giving an error.
        if (query.exec(QStringLiteral("select name, seq from sqlite_sequence")))
            while (query.next())
                counters.insert(query.value(0).toString(), query.value(1).toLongLong());
        return counters;
    }
    // A table whose sequence was never used gives null here and so gets no entry.
    query.prepare(u"select pg_sequence_last_value(" + ServerSequence + u")");
    for (const QString &table : Schema::KeyedTables(db.driverName())) {
        query.bindValue(QStringLiteral(":name"), table);
        if (query.exec() && query.next() && !query.isNull(0))
            counters.insert(table, query.value(0).toLongLong());
    }
    return counters;
}

QString Raise(const QSqlDatabase &db, const QHash<QString, qint64> &counters)
{
    // A counter is raised where it is lower; a file's sqlite_sequence gets a row where it has none.
    const QStringList statements =
        onServer(db)
            ? QStringList{u"select setval(s, :seq) from (select " + ServerSequence
                          + u" as s) sequence where coalesce(pg_sequence_last_value(s), 0) < :seq"}
            : QStringList{QStringLiteral("update sqlite_sequence set seq = :seq where name = :name and seq < :seq"),
                          QStringLiteral("insert into sqlite_sequence (name, seq) select :name, :seq"
                                         " where not exists (select 1 from sqlite_sequence where name = :name)")};
    QSqlQuery query(db);
    for (const QString &table : Schema::KeyedTables(db.driverName())) {
        // Tables in counters that are not keyed tables of this driver are skipped.
        if (!counters.contains(table))
            continue;
        // Example: a counter of 120 against a stored 80 is set to 120, against 150 is left alone,
        // and with no row a row of 120 is inserted. The first failing statement returns at once,
        // and tables raised before it stay raised.
        for (const QString &sql : statements) {
            query.prepare(sql);
            query.bindValue(QStringLiteral(":name"), table);
            query.bindValue(QStringLiteral(":seq"), counters.value(table));
            if (!query.exec())
                return query.lastError().text();
        }
    }
    return {};
}

QString Raise(const QString &path, const QHash<QString, qint64> &counters)
{
    if (counters.isEmpty())
        return {};
    SideConnection file(path);
    return file.db().isOpen() ? Raise(file.db(), counters) : file.db().lastError().text();
}

}
