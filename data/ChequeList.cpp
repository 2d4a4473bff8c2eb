// The query form's list of ChequeStore: its statements, and the plan that decides how they
// find the rows.
#include "data/ChequeStore.h"

#include "data/ChequeLog.h"
#include "data/DataConnect.h"
#include "data/Schema.h"

#include <QStringList>

#include <algorithm>

namespace {

// The most keys that a search plan hands on (see SearchPlan::candidates).
constexpr int FewMatches = 256;

// The list's columns under the names the grid and the list layout show.
const QString ListColumns =
    QStringLiteral(" select ID as id, CPRQ as 出票日期     ,ZPHM as 支票号码    ,ZPLX as 支票类型    ,KHYH as 开户银行"
                   "    ,YHZH as 银行账号    ,JE as 金额    ,SKR as 收款人    ,BZ as 附加信息    ,YT as 用途"
                   "    ,MM as 密码    ,HH as 行号")
    + u"    ,case when VoidTime is not null then '" + ListColumn::VoidStatus + u"' else coalesce('已打印 ' || nullif("
    + ChequeLog::PrintCount(QStringLiteral("BCheckList.ID")) + u", 0) || ' 次', '未打印') end as " + ListColumn::Status
    + u"    ,VoidReason as 作废原因    ,VoidBy as 作废人    ,VoidTime as " + ListColumn::VoidTime
    + u" from BCheckList  ";

// What each column of the list sorts by; texts without nulls, which the engines would put
// at different ends. The status sorts void first, then by the number of prints.
const QStringList OrderKeys = {QStringLiteral("ID"),
                               QStringLiteral("CPRQ"),
                               QStringLiteral("coalesce(ZPHM, '')"),
                               QStringLiteral("coalesce(ZPLX, '')"),
                               QStringLiteral("coalesce(KHYH, '')"),
                               QStringLiteral("coalesce(YHZH, '')"),
                               QStringLiteral("JE"),
                               QStringLiteral("coalesce(SKR, '')"),
                               QStringLiteral("coalesce(BZ, '')"),
                               QStringLiteral("coalesce(YT, '')"),
                               QStringLiteral("coalesce(MM, '')"),
                               QStringLiteral("coalesce(HH, '')"),
                               u"case when VoidTime is not null then -1 else "
                                   + ChequeLog::PrintCount(QStringLiteral("BCheckList.ID")) + u" end",
                               QStringLiteral("coalesce(VoidReason, '')"),
                               QStringLiteral("coalesce(VoidBy, '')"),
                               QStringLiteral("coalesce(cast(VoidTime as text), '')")};

// " order by ..." of a list in its order or, with reversed, from its other end.
QString orderClause(const ListOrder &order, bool reversed)
{
    if (order.column < 0 || order.column >= OrderKeys.size())
        return reversed ? QStringLiteral(" order by id") : QStringLiteral(" order by id desc");
    const QLatin1String direction(order.descending != reversed ? " desc" : "");
    return u" order by " + OrderKeys.at(order.column) + direction + u", ID" + direction;
}

// "%text%" with the LIKE escape character '\' put before '\', '%' and '_'.
QString containsPattern(const QString &text)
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

// The keys of the rows that the search index finds for a text filter: rows whose column
// may contain the trimmed text. Empty when the filter is off or its trimmed text empty.
SqlStatement indexMatch(const char *column, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const bool trigrams = text.toUcs4().size() >= 3;
    return {QStringLiteral("select rowid from %1 where %2 match ?")
                .arg(trigrams ? u"ChequeSearch"_qs : u"ChequeGrams"_qs, QLatin1String(column)),
            // A trigram phrase matches the text anywhere, quotes doubled inside the phrase.
            {trigrams ? u'"' + QString(text).replace(u'"', u"\"\""_qs) + u'"' : Schema::GramToken(text)}};
}

// Keeps the rows whose column contains the trimmed text, as "like" decides it; with
// `indexed` the search index narrows the rows down first (the "like" still decides).
void addContains(SqlStatement &statement, const char *column, const QString &typed, bool indexed)
{
    if (typed.isEmpty())
        return;
    statement.sql += u" and " + QLatin1String(column) + u" like ? escape '\\'";
    statement.values << containsPattern(typed.trimmed());
    const SqlStatement match = indexMatch(column, typed);
    if (indexed && !match.sql.isEmpty()) {
        statement.sql += u" and ID in (" + match.sql + u')';
        statement.values << match.values;
    }
}

// The conditions of the list, after "where". With walkKeys the date index is left aside
// (SQLite's "+"), so that the rows are found in key order.
SqlStatement listConditions(const ChequeFilter &filter, const SearchPlan &plan, bool walkKeys = false)
{
    SqlStatement statement;
    // The amount is compared as a number: SQLite would rank a text (an empty amount)
    // above every number.
    statement.sql = walkKeys ? QStringLiteral(" where cast(JE as real) > 0  and +CPRQ >= ? and +CPRQ <= ?")
                             : QStringLiteral(" where cast(JE as real) > 0  and CPRQ >= ? and CPRQ <= ?");
    // Dates are bound as dates: SQLite receives the ISO text that CPRQ is stored as, so
    // both bounds compare whole days.
    statement.values << filter.begin << filter.end;
    if (filter.textFilters) {
        const bool byIndex = !plan.candidates;
        addContains(statement, "ZPHM", filter.number, byIndex && plan.number);
        addContains(statement, "SKR", filter.payee, byIndex && plan.payee);
        addContains(statement, "YT", filter.purpose, byIndex && plan.purpose);
        if (plan.candidates) {
            statement.sql +=
                u" and ID in (" + QStringList(plan.candidates->size(), QStringLiteral("?")).join(u',') + u')';
            for (const qint64 id : *plan.candidates)
                statement.values << id;
        }
    }
    return statement;
}
}

// Estimates from the register's extent, made with three index look-ups: the rows in the
// date range as if the cheques were spread evenly over the register's days, and keys
// rising with the issue dates, as the cashier writes them. They decide only how fast the
// rows are found, never which. PostgreSQL runs the plain statement (pg_trgm could index
// its text filters there).
SearchPlan ChequeStore::Plan(const ChequeFilter &filter)
{
    SearchPlan plan;
    if (data_.database().driverName() != u"QSQLITE")
        return plan;
    const auto extent =
        data_.OpenQuery(QStringLiteral("select (select min(CPRQ) from BCheckList),"
                                       " (select max(CPRQ) from BCheckList), (select max(ID) from BCheckList)"));
    const QDate first = extent->value(0).toDate();
    const QDate last = extent->value(1).toDate();
    const QDate from = qMax(filter.begin, first);
    const QDate to = qMin(filter.end, last);
    if (!first.isValid() || !last.isValid() || from > to)
        return plan;
    // A range that reaches the newest (oldest) cheque finds a page counted from that end by
    // walking the keys from there, rather than by sorting every key in the range.
    plan.walkNewest = filter.end >= last;
    plan.walkOldest = filter.begin <= first;
    if (!filter.textFilters)
        return plan;
    // The search index only narrows down; where the text is common in the range the plain
    // statement is faster. Reading a match from the index costs about three times what the
    // plain statement pays for looking at a row, so a filter uses the index when its text
    // has fewer matches than a third of the rows in the range; the matches are counted up
    // to that bound, so asking costs little either way.
    // A text with few matches in the whole register hands their keys on (see
    // SearchPlan::candidates); with several such texts, the keys that all of them found.
    const qint64 bound = extent->value(2).toLongLong() * (from.daysTo(to) + 1) / (first.daysTo(last) + 1) / 3;
    std::optional<QSet<qint64>> few;
    auto narrows = [&](const char *column, const QString &typed) {
        SqlStatement match = indexMatch(column, typed);
        if (match.sql.isEmpty())
            return false;
        const auto keys = data_.OpenQuery(match.sql + u" limit ?", match.values + QVariantList{FewMatches + 1});
        QSet<qint64> found;
        for (bool row = keys->isValid(); row; row = keys->next())
            found.insert(keys->value(0).toLongLong());
        if (found.size() <= FewMatches) {
            few = few ? few->intersect(found) : found;
            return true;
        }
        match.values << bound;
        return data_.OpenQuery(u"select count(*) from (" + match.sql + u" limit ?)", match.values)
                   ->value(0)
                   .toLongLong()
               < bound;
    };
    plan.number = narrows("ZPHM", filter.number);
    plan.payee = narrows("SKR", filter.payee);
    plan.purpose = narrows("YT", filter.purpose);
    if (few) {
        plan.candidates = QList<qint64>(few->begin(), few->end());
        std::sort(plan.candidates->begin(), plan.candidates->end());
    }
    return plan;
}

SqlStatement ChequeStore::ListStatement(const ChequeFilter &filter, const SearchPlan &plan)
{
    return PageStatement(filter, plan, {});
}

SqlStatement ChequeStore::PageStatement(const ChequeFilter &filter, const SearchPlan &plan, const ListRange &range)
{
    const bool byKey = filter.order.column < 0;
    const bool walkKeys = byKey && range.limit >= 0 && (range.oldestFirst ? plan.walkOldest : plan.walkNewest);
    SqlStatement statement = listConditions(filter, plan, walkKeys);
    if (range.after && byKey) {
        statement.sql += range.oldestFirst ? u" and ID > ?" : u" and ID < ?";
        statement.values << *range.after;
    }
    const QString order = orderClause(filter.order, range.oldestFirst);
    if (range.limit < 0) {
        statement.sql = ListColumns + statement.sql + order;
        return statement;
    }
    // The page's keys are found in the index of the filters first; only its own rows are
    // then read from the table.
    statement.sql = ListColumns + u" where ID in (select ID from BCheckList" + statement.sql + order
                    + u" limit ? offset ?)" + order;
    statement.values << range.limit << range.offset;
    return statement;
}

std::unique_ptr<QSqlQuery> ChequeStore::List(const ChequeFilter &filter)
{
    return ListPage(filter, Plan(filter), {});
}

std::unique_ptr<QSqlQuery> ChequeStore::ListPage(const ChequeFilter &filter, const SearchPlan &plan,
                                                 const ListRange &range)
{
    const SqlStatement statement = PageStatement(filter, plan, range);
    return data_.OpenQuery(statement.sql, statement.values);
}

qint64 ChequeStore::RowOf(const ChequeFilter &filter, const SearchPlan &plan, qint64 id)
{
    const SqlStatement listed = listConditions(filter, plan);
    const auto row =
        data_.OpenQuery(u"select (select count(*) from BCheckList" + listed.sql
                            + u" and ID = ?), (select count(*) from BCheckList" + listed.sql + u" and ID > ?)",
                        listed.values + QVariantList{id} + listed.values + QVariantList{id});
    return row->value(0).toLongLong() == 1 ? row->value(1).toLongLong() : -1;
}

ListTotals ChequeStore::Totals(const ChequeFilter &filter, const SearchPlan &plan)
{
    // Every row's amount in whole fen, summed as integers: exact on both engines. All the
    // rows are counted and summed as the plan finds them, and the few void ones subtracted,
    // found by their own small index (the search index would only slow that down).
    const QString sum = QStringLiteral("select count(*), sum(cast(round(JE * 100) as bigint)) from BCheckList");
    const SqlStatement listed = listConditions(filter, plan);
    const SqlStatement voids = listConditions(filter, {});
    const auto all = data_.OpenQuery(sum + listed.sql, listed.values);
    const auto voided = data_.OpenQuery(sum + voids.sql + u" and VoidTime is not null", voids.values);
    return {all->value(0).toLongLong(), voided->value(0).toLongLong(),
            all->value(1).toLongLong() - voided->value(1).toLongLong()};
}
