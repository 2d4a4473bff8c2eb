#include "data/ChequeLog.h"

#include "core/AppEnvironment.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"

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
    // Print or reprint is decided in the insert itself, so that two prints never both count
    // as the first.
    const QString kind = u"case when " + PrintCount(QStringLiteral("?")) + u" > 0 then '重打' else '打印' end";
    return ChequeStore(data_).Log(chequeId, kind, {chequeId}, operatorName, printer);
}

bool ChequeLog::RecordExport(qint64 chequeId, const QString &kind, const QString &operatorName, const QString &file)
{
    return ChequeStore(data_).Log(chequeId, QStringLiteral("?"), {kind}, operatorName, file);
}

QList<ChequeLogEntry> ChequeLog::Entries(qint64 chequeId)
{
    const auto rows = data_.OpenQuery(QStringLiteral("select Kind, Operator, LogTime, Target, ZPHM, JE, SKR, ZPLX"
                                                     " from ChequeLog where ChequeID = ? order by ID"),
                                      {chequeId});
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
