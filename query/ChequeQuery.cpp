#include "ChequeQuery.h"

namespace {
// The result set's columns under the names the grid and the list layout show.
const QString SelectList = QStringLiteral(
    " select ID as id, CPRQ as 出票日期     ,ZPHM as 支票号码    ,ZPLX as 支票类型    ,KHYH as 开户银行"
    "    ,YHZH as 银行账号    ,JE as 金额    ,SKR as 收款人    ,BZ as 附加信息    ,YT as 用途"
    "    ,MM as 密码    ,HH as 行号 from BCheckList  ");

void addContains(SqlStatement &statement, const char *column, const QString &typed)
{
    if (typed.isEmpty())
        return;
    statement.sql += u" and " + QLatin1String(column) + u" like ? escape '\\'";
    statement.values << ContainsPattern(typed.trimmed());
}
}

QString ContainsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'%';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

SqlStatement ChequeListStatement(const ChequeFilter &filter)
{
    SqlStatement statement;
    // The amount is compared as a number: SQLite would rank a text (an empty amount)
    // above every number.
    statement.sql = SelectList + u" where cast(JE as real) > 0  and CPRQ >= ? and CPRQ <= ?";
    // Dates are bound as dates: SQLite receives the ISO text that CPRQ is stored as, so
    // both bounds compare whole days.
    statement.values << filter.begin << filter.end;
    if (filter.textFilters) {
        addContains(statement, "ZPHM", filter.number);
        addContains(statement, "SKR", filter.payee);
        addContains(statement, "YT", filter.purpose);
    }
    statement.sql += u" order by id desc";
    return statement;
}
