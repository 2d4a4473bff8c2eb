/*
 * Copies a register from its SQLite file into an empty server database. CopyRegisterToServer first
 * checks that the file carries this version's marks and every table and column, and that the
 * server holds none of the register's tables. Then, inside one server transaction run by
 * inTransaction, it creates the tables, copies each keyed table with copyTable, and compares what
 * figures reads on both sides.
 */
#include "data/RegisterCopy.h"

#include "data/ChequeStore.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {
// Copies the rows of one table, the columns both sides have. Returns an error text.
QString copyTable(QSqlDatabase file, QSqlDatabase server, const QString &table)
{
    // The server is asked for the lowered name, since it stores unquoted names in lower case; the
    // file keeps the name as written.
    const QSqlRecord target = server.record(table.toLower());
    const QSqlRecord source = file.record(table);
    QStringList columns;
    // Columns are taken in the server's order, and only those the file also has, so one list
    // serves both the select and the insert by position.
    for (int i = 0; i < target.count(); ++i) {
        if (source.contains(target.fieldName(i)))
            columns << target.fieldName(i);
    }
    QSqlQuery rows(file);
    rows.setForwardOnly(true);
    if (!rows.exec(u"select " + columns.join(u", ") + u" from " + table + u" order by ID"))
        return rows.lastError().text();
    QSqlQuery insert(server);
    // Prepared once and reused for every row. With three columns the values part reads (?, ?, ?),
    // bound by position in the select's order.
    if (!insert.prepare(u"insert into " + table + u" (" + columns.join(u", ") + u") values ("
                        + QStringList(columns.size(), QStringLiteral("?")).join(u", ") + u')'))
        return insert.lastError().text();
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, rows.value(i));
        if (!insert.exec())
            return table + u": " + insert.lastError().text();
    }
    if (rows.lastError().isValid())
        return rows.lastError().text();
    // New rows on the server get keys after the copied ones.
    QSqlQuery sequence(server);
    // With is_called false, the next key drawn is the value set itself. A table whose highest ID
    // is 42 gets 43 next; an empty one gets 1.
    if (!sequence.exec(u"select setval(pg_get_serial_sequence('" + table.toLower()
                       + u"', 'id'), coalesce(max(ID), 0) + 1,"
                         u" false) from "
                       + table))
        return sequence.lastError().text();
    return {};
}

// The figures compared after the copy: every table's rows, the cheques' keys and amounts.
QStringList figures(QSqlDatabase db, const QStringList &tables)
{
    QStringList result;
    QSqlQuery query(db);
    for (const QString &table : tables) {
        result << table + u": "
                      + (query.exec(u"select count(*) from " + table) && query.next() ? query.value(0).toString()
                                                                                      : u"?"_qs);
    }
    const bool summed = query.exec(ChequeStore::SumsStatement()) && query.next();
    // Amounts are never below zero: the fen are shown as yuan with two decimals.
    const qint64 fen = query.value(1).toLongLong();
    result << u"BCheckList ID sum: " + (summed ? query.value(0).toString() : u"?"_qs);
    // The fen total is split into yuan and two-digit fen: 12345 shows as 123.45, and 5 as 0.05.
    result << u"BCheckList JE sum: "
                  + (summed ? QStringLiteral("%1.%2").arg(fen / 100).arg(fen % 100, 2, 10, QLatin1Char('0')) : u"?"_qs);
    return result;
}

template<typename Work> QString inTransaction(QSqlDatabase db, Work work)
{
    // The work returns an error text. An empty one commits; any other rolls back and is passed on
    // unchanged. A refused commit reports the database's own error.
    if (!db.transaction())
        return db.lastError().text();
    const QString error = work();
    if (!error.isEmpty()) {
        db.rollback();
        return error;
    }
    return db.commit() ? QString() : db.lastError().text();
}
}

RegisterCopyResult CopyRegisterToServer(QSqlDatabase file, QSqlDatabase server)
{
    if (!Schema::IsOurs(file) || Schema::FileVersion(file) != Schema::Version)
        return {QStringLiteral("the file is not a register of this version; open it with the program once first"), {}};
    // Every table and column of the version is copied: none may be missing from the file.
    if (const QString missing = Schema::MissingTableOrColumn(file); !missing.isEmpty())
        return {missing, {}};
    const QStringList existing = server.tables();
    // Names are compared without case, since the server reports them lowered. Any single existing
    // table stops the copy before anything is written.
    for (const QString &table : Schema::Tables(server)) {
        if (existing.contains(table, Qt::CaseInsensitive))
            return {QStringLiteral("the server database already holds the table %1; it is left as it is")
                        .arg(table.toLower()),
                    {}};
    }
    // The marks are written by the schema itself.
    const QStringList tables = Schema::KeyedTables(server.driverName());
    QStringList copied;
    const QString error = inTransaction(server, [&] {
        if (const QString created = Schema::CreateTables(server); !created.isEmpty())
            return created;
        for (const QString &table : tables) {
            if (const QString failed = copyTable(file, server, table); !failed.isEmpty())
                return failed;
        }
        // The server's figures are read inside the still-open transaction, so they see the copied
        // rows. The two lists must then match item for item.
        copied = figures(server, tables);
        const QStringList expected = figures(file, tables);
        return copied == expected
                   ? QString()
                   : u"the copy differs from the file: " + copied.join(u", ") + u" against " + expected.join(u", ");
    });
    // A summary is given only when everything committed; on an error it stays empty.
    return {error, error.isEmpty() ? copied.join(u'\n') : QString()};
}
