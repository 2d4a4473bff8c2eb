/*
 * Reads and writes the cheque rows of BCheckList through the data connection, always with ?
 * placeholders and bound values. Insert and Update take their column list from storedColumns and
 * their values from storedValues. Both add HH only when the cheque's type is known and has a line
 * code, so the two lists keep the same length and order. ListStatement builds the filtered list
 * query that List runs, and PrintRow picks its columns from the type being printed.
 * RefusedChequeText screens four text fields for control and direction characters.
 */
#include "ChequeStore.h"

#include "ChequeTypes.h"
#include "DConnect.h"

#include <QStringList>

#include <algorithm>

namespace {

// The columns that a cheque stores, in the order of ChequeRecord; HH only for a type with
// the bank line code.
QStringList storedColumns(bool lineCode)
{
    // The order must match storedValues position for position, since Insert and Update pair each
    // column with a ? by index. CPR holds the drawer and CGSKR the stub payee.
    QStringList columns{QStringLiteral("CPRQ"), QStringLiteral("ZPHM"), QStringLiteral("ZPLX"),
                        QStringLiteral("KHYH"), QStringLiteral("YHZH"), QStringLiteral("CPR"),
                        QStringLiteral("JE"),   QStringLiteral("SKR"),  QStringLiteral("BZ"),
                        QStringLiteral("YT"),   QStringLiteral("MM")};
    // HH goes before CGSKR, just as lineCode goes before stubPayee in storedValues.
    if (lineCode)
        columns << QStringLiteral("HH");
    columns << QStringLiteral("CGSKR");
    return columns;
}

// A type that ChequeTypes::Find does not know counts as having no line code, so such a cheque
// never writes HH.
bool hasLineCode(const ChequeRecord &cheque)
{
    const ChequeType *type = ChequeTypes::Find(cheque.type);
    return type && type->hasLineCode;
}

// The same hasLineCode decision as storedColumns. A cash cheque gives 12 values for 12 columns,
// and a transfer cheque gives 13 for 13.
QVariantList storedValues(const ChequeRecord &c)
{
    QVariantList values{c.date,   c.number, c.type,    c.bankName, c.account,  c.drawer,
                        c.amount, c.payee,  c.remark,  c.purpose,  c.password};
    if (hasLineCode(c))
        values << c.lineCode;
    values << c.stubPayee;
    return values;
}

// The report's column names of a printed cheque, without the line code.
const QString PrintColumns = QStringLiteral(
    " select CPRQ as 出票日期     ,ZPHM as 支票号码    ,ZPLX as 支票类型    ,KHYH as 开户银行"
    "    ,YHZH as 银行账号    ,JE as 金额    ,SKR as 收款人    ,BZ as 附加信息    ,YT as 用途    ,MM as 密码");

// The list's columns under the names the grid and the list layout show.
const QString ListColumns = QStringLiteral(
    " select ID as id, CPRQ as 出票日期     ,ZPHM as 支票号码    ,ZPLX as 支票类型    ,KHYH as 开户银行"
    "    ,YHZH as 银行账号    ,JE as 金额    ,SKR as 收款人    ,BZ as 附加信息    ,YT as 用途"
    "    ,MM as 密码    ,HH as 行号 from BCheckList  ");

// "%text%" with the LIKE escape character '\' put before '\', '%' and '_'.
QString containsPattern(const QString &text)
{
    // For example, "50%_a" becomes "%50\%\_a%", so a typed % or _ matches only itself. Two extra
    // characters are reserved for the outer wildcards, and the string grows past that when there
    // are escapes.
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

// An empty field adds no condition. The emptiness test comes before trimming, so text of only
// spaces adds the pattern "%%", which matches every non-null value.
void addContains(SqlStatement &statement, const char *column, const QString &typed)
{
    if (typed.isEmpty())
        return;
    // The escape clause makes '\' the LIKE escape, so the escapes from containsPattern take
    // effect. The column name is pasted in and comes only from the literal names ListStatement
    // passes.
    statement.sql += u" and " + QLatin1String(column) + u" like ? escape '\\'";
    statement.values << containsPattern(typed.trimmed());
}

// True for the Arabic letter mark, the left-to-right and right-to-left marks, the embeddings and
// overrides U+202A to U+202E, the isolates U+2066 to U+2069, and every character of the Unicode
// control category.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    const bool bidiControl = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
        || (u >= 0x2066 && u <= 0x2069);
    return bidiControl || c.category() == QChar::Other_Control;
}

}

// Checks the number, account, password and line code in that order and returns the first field
// holding such a character, with its column and a message naming it. Returns nullopt when all four
// are clear. The line code is checked even for a type that never stores it.
std::optional<ChequeTextRefusal> RefusedChequeText(const ChequeRecord &cheque)
{
    // The entries hold references to the cheque's own strings, so nothing is copied.
    const struct {
        const char *column;
        const QString &text;
        const char *field;
    } checked[] = {
        {"ZPHM", cheque.number, "支票号码"},
        {"YHZH", cheque.account, "出票人账号"},
        {"MM", cheque.password, "密码"},
        {"HH", cheque.lineCode, "行号"},
    };
    for (const auto &c : checked) {
        if (std::any_of(c.text.begin(), c.text.end(), isControl))
            return ChequeTextRefusal{QLatin1String(c.column),
                                     u"提示：" + QString::fromUtf8(c.field) + u"中不能有控制字符！"};
    }
    return std::nullopt;
}

// Builds one ? per column, for example 13 marks for a transfer cheque. cheque.id is not among the
// columns, so the database chooses the key.
qint64 ChequeStore::Insert(const ChequeRecord &cheque)
{
    const QStringList columns = storedColumns(hasLineCode(cheque));
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(u", ");
    QVariant id;
    // A failed command returns 0, never a key.
    if (!data_.ExecCommand(u"insert into BCheckList (" + columns.join(u", ") + u") values (" + marks + u")",
                           storedValues(cheque), &id))
        return 0;
    // A missing or negative key becomes 0, so a positive result always means a new row.
    return qMax<qint64>(id.toLongLong(), 0);
}

// Binds the same values as Insert, with cheque.id last for the where clause. An id no row has
// changes nothing and still reports success. For a type without a line code, HH is not assigned
// and keeps whatever it held.
bool ChequeStore::Update(const ChequeRecord &cheque)
{
    QStringList assignments;
    for (const QString &column : storedColumns(hasLineCode(cheque)))
        assignments << column + u" = ?";
    QVariantList values = storedValues(cheque);
    values << cheque.id;
    return data_.ExecCommand(u"update BCheckList set " + assignments.join(u", ") + u" where ID = ?", values);
}

bool ChequeStore::Exists(qint64 id)
{
    // The query result is used as already positioned on its first row, so isValid is true only
    // when a row with that ID exists.
    return data_.OpenQuery(QStringLiteral("select ID from BCheckList where ID = ?"), {id})->isValid();
}

// Reads HH and CGSKR whatever the type, and maps the columns by position onto ChequeRecord: id,
// date, then twelve texts, with the amount JE read as text.
std::optional<ChequeRecord> ChequeStore::Load(qint64 id)
{
    const auto row = data_.OpenQuery(QStringLiteral("select ID, CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT,"
                                                    " MM, HH, CGSKR from BCheckList where ID = ?"),
                                     {id});
    if (!row->isValid())
        return std::nullopt;
    auto text = [&row](int column) { return row->value(column).toString(); };
    return ChequeRecord{row->value(0).toLongLong(), row->value(1).toDate(), text(2), text(3), text(4), text(5),
                        text(6), text(7), text(8), text(9), text(10), text(11), text(12), text(13)};
}

QString ChequeStore::TypeOf(qint64 id)
{
    const auto row = data_.OpenQuery(QStringLiteral("select ZPLX from BCheckList where ID = ?"), {id});
    // An id no row has gives an empty string.
    return row->isValid() ? row->value(0).toString() : QString();
}

bool ChequeStore::Delete(qint64 id)
{
    return data_.ExecCommand(QStringLiteral("delete from BCheckList where ID = ?"), {id});
}

bool ChequeStore::RemoveUnfinished(const QString &type)
{
    // A row whose amount equals 0 is taken to be a cheque never finished. Only rows of the given
    // type are removed, and an amount such as 0.01 is kept.
    return data_.ExecCommand(QStringLiteral("delete from BCheckList where JE = 0 and ZPLX = ?"), {type});
}

bool ChequeStore::RemoveUnfinished()
{
    // The same clean-up across every type, including types the registry does not know.
    return data_.ExecCommand(QStringLiteral("delete from BCheckList where JE = 0"));
}

// Lists rows with a positive amount whose date lies within begin and end, both inclusive. For
// example, number "105" with the other fields empty adds " and ZPHM like ? escape '\'" and binds
// "%105%".
SqlStatement ChequeStore::ListStatement(const ChequeFilter &filter)
{
    SqlStatement statement;
    // The amount is compared as a number: SQLite would rank a text (an empty amount)
    // above every number.
    statement.sql = ListColumns + u" where cast(JE as real) > 0  and CPRQ >= ? and CPRQ <= ?";
    // Dates are bound as dates: SQLite receives the ISO text that CPRQ is stored as, so
    // both bounds compare whole days.
    statement.values << filter.begin << filter.end;
    // The text fields count only when textFilters is set; each empty one is skipped.
    if (filter.textFilters) {
        addContains(statement, "ZPHM", filter.number);
        addContains(statement, "SKR", filter.payee);
        addContains(statement, "YT", filter.purpose);
    }
    // "id" is the alias of ID, and keys grow with each insert, so the newest cheque comes first.
    statement.sql += u" order by id desc";
    return statement;
}

// Runs exactly the statement ListStatement returns.
std::unique_ptr<QSqlQuery> ChequeStore::List(const ChequeFilter &filter)
{
    const SqlStatement statement = ListStatement(filter);
    return data_.OpenQuery(statement.sql, statement.values);
}

// The columns follow the type being printed, not the type stored in the row.
std::unique_ptr<QSqlQuery> ChequeStore::PrintRow(qint64 id, const QString &type)
{
    // ChequeTypes::PrintedAs decides whether HH is added. An unknown type gets it, so 行号 is then
    // the last column; otherwise 密码 is.
    const QString lineCode = ChequeTypes::PrintedAs(type).hasLineCode ? QStringLiteral("    ,HH as 行号") : QString();
    return data_.OpenQuery(PrintColumns + lineCode + QStringLiteral(" from BCheckList where ID = ?"), {id});
}
