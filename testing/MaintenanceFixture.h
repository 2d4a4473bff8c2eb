#pragma once
// Helpers shared by the maintenance tests: cheques to put in, whole tables to compare,
// and the bytes of a file to prove it untouched.
#include "data/DataConnect.h"
#include "data/Schema.h"
#include "data/SideConnection.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace fixture {

inline bool addCheque(TDataConnect &data, const QString &number, double amount)
{
    return data.ExecCommand(QStringLiteral(
                                "insert into BCheckList (CPRQ, ZPHM, ZPLX, JE, SKR, YT) values (?, ?, ?, ?, ?, ?)"),
                            {QDate(2026, 12, 1), number, QStringLiteral("建行转账支票"), amount,
                             QString(u"收款单位" + number), QStringLiteral("货款")});
}

// count cheques numbered from first on, in one transaction so that it is quick.
inline bool addCheques(TDataConnect &data, int first, int count)
{
    QSqlDatabase db = data.database();
    bool ok = db.transaction();
    for (int i = 0; ok && i < count; ++i)
        ok = addCheque(data, QString::number(first + i), 100 + i * 0.01);
    return db.commit() && ok;
}

inline bool hasCheque(TDataConnect &data, const QString &number)
{
    auto query = data.OpenQuery(QStringLiteral("select count(*) from BCheckList where ZPHM = ?"), {number});
    return query->value(0).toInt() == 1;
}

using Rows = QList<QVariantList>;
using Dump = QMap<QString, Rows>;

inline Rows rowsOf(QSqlDatabase db, const QString &table)
{
    Rows rows;
    QSqlQuery query(db);
    query.exec(u"select * from " + table + u" order by ID");
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// Every row of the four tables, read on db.
inline Dump dumpOf(QSqlDatabase db)
{
    Dump dump;
    for (const char *table : {"BCheckList", "QNUser", "YTList", "SKRList"})
        dump[QLatin1String(table)] = rowsOf(db, QLatin1String(table));
    return dump;
}

// Every row of the four tables of the database file at path, read on a connection of its own.
inline Dump dumpOf(const QString &path)
{
    const QString name = QUuid::createUuid().toString();
    Dump dump;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            dump = dumpOf(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return dump;
}

// A register file made at an older version as the program of that version made it, holding
// cheques numbered from first on. Returns an error text, empty on success.
inline QString olderRegister(const QString &path, int version, int first, int count)
{
    SideConnection file(path);
    QSqlDatabase db = file.db();
    if (const QString error = Schema::CreateVersion(db, version); !error.isEmpty())
        return error;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, JE, SKR) values (?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        insert.addBindValue(QDate(2025, 6, 1));
        insert.addBindValue(QString::number(first + i));
        insert.addBindValue(QStringLiteral("建行转账支票"));
        insert.addBindValue(10 + i);
        insert.addBindValue(QStringLiteral("旧收款人"));
        if (!insert.exec())
            return insert.lastError().text();
    }
    return {};
}

inline QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// True when neither the group nor others may do anything with path.
inline bool ownerOnly(const QString &path)
{
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}
