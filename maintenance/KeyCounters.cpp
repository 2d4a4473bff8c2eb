/*
 * Copies SQLite's AUTOINCREMENT counters from one database to another file. Read collects the name
 * and seq of each row of sqlite_sequence from an open connection; if that query fails, for example
 * when no table uses AUTOINCREMENT and the table does not exist, it returns an empty map. Raise
 * opens the target file through SideConnection and, for each table that is both in the schema's
 * current table list and in the map, lifts the counter to at least the map's value. It stops at
 * the first error and returns its text.
 */
#include "KeyCounters.h"

#include "Schema.h"
#include "SideConnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace KeyCounters {

QHash<QString, qint64> Read(const QSqlDatabase &db)
{
    QHash<QString, qint64> counters;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select name, seq from sqlite_sequence")))
        while (query.next())
            counters.insert(query.value(0).toString(), query.value(1).toLongLong());
    return counters;
}

QString Raise(const QString &path, const QHash<QString, qint64> &counters)
{
    // An empty map has nothing to carry, so no file is opened and success is returned.
    if (counters.isEmpty())
        return {};
    SideConnection file(path);
    QSqlDatabase db = file.db();
    if (!db.isOpen())
        return db.lastError().text();
    QSqlQuery raise(db);
    QSqlQuery add(db);
    // The "seq < :seq" condition only ever raises a counter: with 150 in the map, a restored 120
    // becomes 150, while a restored 200 stays 200.
    if (!raise.prepare(QStringLiteral("update sqlite_sequence set seq = :seq where name = :name and seq < :seq")))
        return raise.lastError().text();
    // Adds a row only for a table whose counter the target file never started; :name and :seq each
    // appear twice but are bound once by name.
    if (!add.prepare(QStringLiteral("insert into sqlite_sequence (name, seq) select :name, :seq"
                                    " where not exists (select 1 from sqlite_sequence where name = :name)")))
        return add.lastError().text();
    // Entries for tables outside the current schema are ignored.
    const QStringList tables = Schema::TablesAt(Schema::Version).keys();
    for (const QString &table : tables) {
        if (!counters.contains(table))
            continue;
        // The update runs first, then the insert; when the update found a row, the insert's "not
        // exists" guard leaves it alone.
        for (QSqlQuery *query : {&raise, &add}) {
            query->bindValue(QStringLiteral(":name"), table);
            query->bindValue(QStringLiteral(":seq"), counters.value(table));
            if (!query->exec())
                return query->lastError().text();
        }
    }
    return {};
}

}
