/*
 * Builds the selects that rename BCheckList's columns to the Chinese names of the report dataset,
 * and opens them for one cheque id bound as the only parameter.
 */
#include "ChequeRow.h"

#include "ChequeTypes.h"
#include "DConnect.h"

namespace ChequeRow {

namespace {
// Every piece begins with a space or a comma, so joining columns with fromWhere, with or without
// the 行号 piece, gives a complete statement.
const QString columns = QStringLiteral(
    " select CPRQ as 出票日期     ,ZPHM as 支票号码    ,ZPLX as 支票类型    ,KHYH as 开户银行"
    "    ,YHZH as 银行账号    ,JE as 金额    ,SKR as 收款人    ,BZ as 附加信息    ,YT as 用途    ,MM as 密码");
const QString fromWhere = QStringLiteral(" from BCheckList where ID = ?");
}

// 行号 is inserted between the shared columns and the where clause, so it is the last column.
QString TransferSelect() { return columns + QStringLiteral("    ,HH as 行号") + fromWhere; }
QString CashSelect() { return columns + fromWhere; }

QString SelectFor(const QString &chequeType)
{
    return ChequeTypes::PrintedAs(chequeType).hasLineCode ? TransferSelect() : CashSelect();
}

std::unique_ptr<QSqlQuery> Open(TDataConnect &data, const QString &select, qint64 id)
{
    return data.OpenQuery(select, {id});
}

QString TypeOf(TDataConnect &data, qint64 id)
{
    auto query = data.OpenQuery(QStringLiteral("select ZPLX from BCheckList where ID = ?"), {id});
    // Without a matching row the query has no current record, and the type comes back empty.
    return query->isValid() ? query->value(0).toString() : QString();
}

}
