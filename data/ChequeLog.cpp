#include "data/ChequeLog.h"

#include "core/AppEnvironment.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"
#include "data/WriteTransaction.h"

namespace {
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString ChequeLog::PrintCount(const QString &chequeKey)
{
    // The kinds are ChequeLogKind::Print and Reprint, written out: the statement is part
    // of the list's, whose values are bound in their own order.
    return u"(select count(*) from ChequeLog where ChequeLog.ChequeID = " + chequeKey
           + u" and ChequeLog.Kind in ('打印', '重打'))";
}

QString ChequeLog::Timestamp()
{
    return Now().toString(TimeFormat);
}

QString ChequeLog::TimeText(const QVariant &stored)
{
    return stored.typeId() == QMetaType::QDateTime ? stored.toDateTime().toString(TimeFormat) : stored.toString();
}

bool ChequeLog::RecordPrint(qint64 chequeId, const QString &operatorName, const QString &printer)
{
    // Print or reprint is decided by the insert under the write lock: on a server a
    // statement alone would not see another cashier's print that is not committed yet, and
    // two prints would both count as the first.
    WriteTransaction transaction(data_);
    const QString kind = u"case when " + PrintCount(QStringLiteral("?")) + u" > 0 then '重打' else '打印' end";
    return transaction.IsOpen() && ChequeStore(data_).Log(chequeId, kind, {chequeId}, operatorName, printer)
           && transaction.Commit();
}

bool ChequeLog::RecordExport(qint64 chequeId, const QString &kind, const QString &operatorName, const QString &file)
{
    return ChequeStore(data_).Log(chequeId, QStringLiteral("?"), {kind}, operatorName, file);
}

QList<ChequeLogEntry> ChequeLog::Entries(qint64 chequeId)
{
    return entries(QStringLiteral("ChequeID = ?"), {chequeId});
}

QList<ChequeLogEntry> ChequeLog::Entries(const ChequeLogFilter &filter)
{
    // Times are compared as stored: ISO text on SQLite, timestamps on a server.
    QString condition = QStringLiteral("LogTime >= ? and LogTime < ?");
    const QString midnight = QStringLiteral(" 00:00:00");
    QVariantList values{QString(filter.begin.toString(Qt::ISODate) + midnight),
                        QString(filter.end.addDays(1).toString(Qt::ISODate) + midnight)};
    if (!filter.number.isEmpty()) {
        condition += QStringLiteral(" and ZPHM = ?");
        values << filter.number;
    }
    if (!filter.kind.isEmpty()) {
        condition += QStringLiteral(" and Kind = ?");
        values << filter.kind;
    }
    return entries(condition, values);
}

QList<ChequeLogEntry> ChequeLog::entries(const QString &condition, const QVariantList &values)
{
    const auto rows = data_.OpenQuery(u"select Kind, Operator, LogTime, Target, ZPHM, JE, SKR, ZPLX"
                                      u" from ChequeLog where "
                                          + condition + u" order by ID",
                                      values);
    QList<ChequeLogEntry> entries;
    for (bool ok = rows->isValid(); ok; ok = rows->next()) {
        auto text = [&rows](int column) { return rows->value(column).toString(); };
        entries.append({text(0), text(1), TimeText(rows->value(2)), text(3), text(4), text(5), text(6), text(7)});
    }
    return entries;
}

ChequeState ChequeLog::State(qint64 chequeId)
{
    return ChequeStore(data_).State(chequeId);
}
