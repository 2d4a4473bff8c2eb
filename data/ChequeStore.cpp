/*
 * Builds and runs the statements on the cheque table through the data connection, binding every
 * value to a question mark. storedColumns and storedValues list the stored columns and the
 * cheque's values in the same order, so insert and update pair them by position, with HH present
 * only when the cheque's type has a line code. An edit runs Store, Update or UpdateLoaded, then
 * writeOverAlone, then writeOver, then write: writeOver reads the stored row and its state, asks
 * ChequePolicy, writes, then logs what changed. writeOver opens no transaction of its own, so it
 * relies on Store or writeOverAlone to hold one. Void and Delete likewise pair their change with a
 * Log row inside one transaction.
 */
#include "data/ChequeStore.h"

#include "core/ChequeTypes.h"
#include "data/ChequeLog.h"
#include "data/ChequePolicy.h"
#include "data/DataConnect.h"
#include "data/WriteTransaction.h"

#include <QStringList>

#include <algorithm>

// The cheques one by one: stored, read back, voided, logged and deleted. The query form's
// list is in ChequeList.cpp.

namespace {

// The columns that a cheque stores, in the order of ChequeRecord; HH only for a type with
// the bank line code.
QStringList storedColumns(bool lineCode)
{
    // storedValues must list its values in exactly this order, because insert and update pair each
    // column with the value at the same position.
    QStringList columns{QStringLiteral("CPRQ"), QStringLiteral("ZPHM"), QStringLiteral("ZPLX"), QStringLiteral("KHYH"),
                        QStringLiteral("YHZH"), QStringLiteral("CPR"),  QStringLiteral("JE"),   QStringLiteral("SKR"),
                        QStringLiteral("BZ"),   QStringLiteral("YT"),   QStringLiteral("MM")};
    if (lineCode)
        columns << QStringLiteral("HH");
    columns << QStringLiteral("CGSKR");
    return columns;
}

// A type that ChequeTypes::Find does not know counts as having no line code, so HH is neither
// written nor compared for it.
bool hasLineCode(const ChequeRecord &cheque)
{
    const ChequeType *type = ChequeTypes::Find(cheque.type);
    return type && type->hasLineCode;
}

QVariantList storedValues(const ChequeRecord &c)
{
    QVariantList values{c.date,   c.number, c.type,   c.bankName, c.account, c.drawer,
                        c.amount, c.payee,  c.remark, c.purpose,  c.password};
    if (hasLineCode(c))
        values << c.lineCode;
    values << c.stubPayee;
    return values;
}

// The report's column names of a printed cheque, without the line code.
const QString PrintColumns = QStringLiteral(
    " select CPRQ as 出票日期     ,ZPHM as 支票号码    ,ZPLX as 支票类型    ,KHYH as 开户银行"
    "    ,YHZH as 银行账号    ,JE as 金额    ,SKR as 收款人    ,BZ as 附加信息    ,YT as 用途    ,MM as 密码");

// Besides Qt's Other_Control category, the bidirectional formatting characters are listed here by
// code point.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    const bool bidiControl =
        u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    return bidiControl || c.category() == QChar::Other_Control;
}

}

bool HasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isControl);
}

// All four texts are checked whatever the cheque's type. Only the first offender in table order is
// reported: number, account, password, then line code.
std::optional<ChequeTextRefusal> RefusedChequeText(const ChequeRecord &cheque)
{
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
        if (HasControlCharacter(c.text))
            return ChequeTextRefusal{QLatin1String(c.column),
                                     u"提示：" + QString::fromUtf8(c.field) + u"中不能有控制字符！"};
    }
    return std::nullopt;
}

QStringList ChangedFields(const ChequeRecord &was, const ChequeRecord &now)
{
    // Amounts compare in whole fen, so "3200.5" and "3200.50" both give 320050 and count as
    // unchanged.
    auto fen = [](const QString &amount) { return qRound64(amount.toDouble() * 100); };
    // The line code counts as unchanged when the new cheque's type has none, since it is not
    // stored for that type.
    const struct {
        const char *field;
        QString was;
        QString now;
        bool same;
    } fields[] = {
        {"出票日期", was.date.toString(Qt::ISODate), now.date.toString(Qt::ISODate), was.date == now.date},
        {"支票号码", was.number, now.number, was.number == now.number},
        {"开户银行", was.bankName, now.bankName, was.bankName == now.bankName},
        {"出票人账号", was.account, now.account, was.account == now.account},
        {"金额", was.amount, now.amount, fen(was.amount) == fen(now.amount)},
        {"收款人", was.payee, now.payee, was.payee == now.payee},
        {"用途", was.purpose, now.purpose, was.purpose == now.purpose},
        {"附加信息", was.remark, now.remark, was.remark == now.remark},
        {"密码", was.password, now.password, was.password == now.password},
        {"行号", was.lineCode, now.lineCode, !hasLineCode(now) || was.lineCode == now.lineCode},
        {"存根收款人", was.stubPayee, now.stubPayee, was.stubPayee == now.stubPayee},
    };
    QStringList changes;
    for (const auto &f : fields) {
        // The text shows both amounts as typed, not in fen, e.g. "金额：3200.5 → 500".
        if (!f.same)
            changes << QString::fromUtf8(f.field) + u"：" + f.was + u" → " + f.now;
    }
    return changes;
}

qint64 ChequeStore::Insert(const ChequeRecord &cheque)
{
    const QStringList columns = storedColumns(hasLineCode(cheque));
    // One mark per column, so 13 marks with the line code and 12 without.
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(u", ");
    QVariant id;
    if (!data_.ExecCommand(u"insert into BCheckList (" + columns.join(u", ") + u") values (" + marks + u")",
                           storedValues(cheque), &id))
        return 0;
    // A key that is missing or negative becomes 0, which the caller cannot tell apart from a
    // refusal.
    return qMax<qint64>(id.toLongLong(), 0);
}

bool ChequeStore::Update(const ChequeRecord &cheque)
{
    return writeOverAlone(cheque, nullptr) == EditOutcome::Written;
}

EditOutcome ChequeStore::UpdateLoaded(const ChequeRecord &cheque, const ChequeRecord &loaded)
{
    return writeOverAlone(cheque, &loaded);
}

EditOutcome ChequeStore::writeOverAlone(const ChequeRecord &cheque, const ChequeRecord *loaded)
{
    WriteTransaction transaction(data_);
    if (!transaction.IsOpen())
        return EditOutcome::Refused;
    const EditOutcome outcome = writeOver(cheque, loaded);
    // Only a Written outcome is committed. A failed commit turns it into Refused, and every other
    // outcome returns without committing.
    return outcome == EditOutcome::Written && !transaction.Commit() ? EditOutcome::Refused : outcome;
}

EditOutcome ChequeStore::writeOver(const ChequeRecord &cheque, const ChequeRecord *loaded)
{
    std::optional<ChequeRecord> stored;
    ChequeState state;
    try {
        // If no row has the key, changes stay empty and write then updates nothing. That gives
        // Written without `loaded`, or DeletedElsewhere with it.
        stored = Load(cheque.id);
        state = State(cheque.id);
    } catch (const DatabaseError &) {
        return EditOutcome::Refused;
    }
    const QStringList changes = stored ? ChangedFields(*stored, cheque) : QStringList();
    if (!ChequePolicy::ChangeRefusal(state, changes).isEmpty())
        return EditOutcome::Unchangeable;
    // A printed or void cheque stays as it is, down to who wrote it.
    if (state.prints > 0 || state.isVoid)
        return EditOutcome::Written;
    const EditOutcome outcome = write(cheque, loaded);
    // A failed log makes the whole edit Refused, so the enclosing transaction is not committed.
    // The "?" kind is bound to ChequeLogKind::Change.
    if (outcome == EditOutcome::Written && !changes.isEmpty()
        && !Log(cheque.id, QStringLiteral("?"), {ChequeLogKind::Change}, cheque.drawer, changes.join(u"；")))
        return EditOutcome::Refused;
    return outcome;
}

QList<ChequeNamesake> ChequeStore::Namesakes(const ChequeRecord &cheque)
{
    QList<ChequeNamesake> namesakes;
    if (cheque.number.isEmpty())
        return namesakes;
    // The account test passes when the new cheque's account is empty, when the stored one is
    // empty, or when they match. That is why the account is bound twice.
    const auto rows =
        data_.OpenQuery(QStringLiteral(
                            "select ID, CPRQ, SKR from BCheckList where ZPHM = ? and ZPLX = ? and ID <> ? and JE <> 0"
                            " and (? = '' or coalesce(YHZH, '') = '' or YHZH = ?) order by ID"),
                        {cheque.number, cheque.type, cheque.id, cheque.account, cheque.account});
    for (bool row = rows->isValid(); row; row = rows->next())
        namesakes.append({rows->value(0).toLongLong(), rows->value(1).toDate(), rows->value(2).toString()});
    return namesakes;
}

StoreResult ChequeStore::Store(const ChequeRecord &cheque, const QList<qint64> &accepted, const ChequeRecord *loaded)
{
    WriteTransaction transaction(data_);
    if (!transaction.IsOpen())
        return {};
    StoreResult result;
    try {
        result.namesakes = Namesakes(cheque);
    } catch (const DatabaseError &) {
        return {};
    }
    // A single namesake outside `accepted` stops the store before anything is written. For
    // example, with accepted {7} and namesakes 7 and 9, both namesakes come back with id 0.
    if (std::any_of(result.namesakes.begin(), result.namesakes.end(),
                    [&](const ChequeNamesake &n) { return !accepted.contains(n.id); }))
        return result;
    // Cleared so that a result with no namesakes means they were all accepted or there were none.
    result.namesakes.clear();
    // writeOver runs inside this transaction, so the namesake check and the write commit together.
    if (cheque.id > 0) {
        result.edit = writeOver(cheque, loaded);
        result.id = result.edit == EditOutcome::Written ? cheque.id : 0;
    } else {
        result.id = Insert(cheque);
    }
    // Nothing is committed unless a key came back.
    if (result.id > 0 && !transaction.Commit())
        result.id = 0;
    return result;
}

QString ChequeStore::LastNumber(const QString &type)
{
    // Ordered by key, so this is the row inserted last, not the highest number.
    return data_
        .OpenQuery(QStringLiteral("select ZPHM from BCheckList where ZPLX = ? and coalesce(ZPHM, '') <> '' and JE <> 0"
                                  " order by ID desc limit 1"),
                   {type})
        ->value(0)
        .toString();
}

QSet<QString> ChequeStore::NumbersUsed(const QString &type, const QString &account, const QString &first,
                                       const QString &last)
{
    QSet<QString> numbers;
    // The width test keeps out numbers that only fall in range as text. With first "00000100" and
    // last "00000200", the 7-character "0000015" sorts between them but is excluded.
    const auto rows = data_.OpenQuery(QStringLiteral("select ZPHM from BCheckList where ZPHM >= ? and ZPHM <= ?"
                                                     " and length(ZPHM) = ? and ZPLX = ? and JE <> 0"
                                                     " and (YHZH = ? or coalesce(YHZH, '') = '')"),
                                      {first, last, int(first.size()), type, account});
    for (bool row = rows->isValid(); row; row = rows->next())
        numbers.insert(rows->value(0).toString());
    return numbers;
}

EditOutcome ChequeStore::write(const ChequeRecord &cheque, const ChequeRecord *loaded)
{
    QStringList assignments;
    for (const QString &column : storedColumns(hasLineCode(cheque)))
        assignments << column + u" = ?";
    QVariantList values = storedValues(cheque);
    values << cheque.id;
    // Without `loaded` the update goes by key alone. It succeeds even when no row matches, and
    // still counts as Written.
    if (!loaded)
        return data_.ExecCommand(u"update BCheckList set " + assignments.join(u", ") + u" where ID = ?", values)
                   ? EditOutcome::Written
                   : EditOutcome::Refused;
    // Every column that the loaded cheque's type stores, as it was loaded; texts compare
    // null as empty, as a form reads them.
    QString unchanged;
    // The compared columns follow the loaded cheque's type, which may differ from the type being
    // written.
    const QStringList columns = storedColumns(hasLineCode(*loaded));
    const QVariantList was = storedValues(*loaded);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // An invalid date is stored as null, and "= ?" never matches null.
        if (columns[i] == u"CPRQ" && !loaded->date.isValid()) {
            unchanged += QStringLiteral(" and CPRQ is null");
            continue;
        }
        // Dates and amounts compare as bound. Texts compare after coalescing null to '', and a
        // null loaded text is bound as "", so a null column matches an empty field.
        const bool text = columns[i] != u"CPRQ" && columns[i] != u"JE";
        unchanged +=
            text ? QString(u" and coalesce(" + columns[i] + u", '') = ?") : QString(u" and " + columns[i] + u" = ?");
        // These values follow the id in the same order as the conditions appended to `unchanged`.
        values << (text ? QVariant(was[i].toString().isNull() ? u""_qs : was[i].toString()) : was[i]);
    }
    int changed = 0;
    if (!data_.ExecCommand(u"update BCheckList set " + assignments.join(u", ") + u" where ID = ?" + unchanged, values,
                           nullptr, &changed))
        return EditOutcome::Refused;
    // No row changed means the row now differs from `loaded` or is gone, and Exists tells which.
    if (changed > 0)
        return EditOutcome::Written;
    try {
        return Exists(cheque.id) ? EditOutcome::ChangedElsewhere : EditOutcome::DeletedElsewhere;
    } catch (const DatabaseError &) {
        return EditOutcome::Refused;
    }
}

bool ChequeStore::Numbered(const QString &type)
{
    return !LastNumber(type).isEmpty()
           || data_.OpenQuery(QStringLiteral("select ID from ChequeBook where ZPLX = ? limit 1"), {type})->isValid();
}

bool ChequeStore::Exists(qint64 id)
{
    return data_.OpenQuery(QStringLiteral("select ID from BCheckList where ID = ?"), {id})->isValid();
}

std::optional<ChequeRecord> ChequeStore::Load(qint64 id)
{
    // The columns follow ChequeRecord's member order for the aggregate below. HH is read whatever
    // the type.
    const auto row = data_.OpenQuery(QStringLiteral("select ID, CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT,"
                                                    " MM, HH, CGSKR from BCheckList where ID = ?"),
                                     {id});
    if (!row->isValid())
        return std::nullopt;
    auto text = [&row](int column) { return row->value(column).toString(); };
    return ChequeRecord{row->value(0).toLongLong(),
                        row->value(1).toDate(),
                        text(2),
                        text(3),
                        text(4),
                        text(5),
                        text(6),
                        text(7),
                        text(8),
                        text(9),
                        text(10),
                        text(11),
                        text(12),
                        text(13)};
}

QString ChequeStore::TypeOf(qint64 id)
{
    const auto row = data_.OpenQuery(QStringLiteral("select ZPLX from BCheckList where ID = ?"), {id});
    return row->isValid() ? row->value(0).toString() : QString();
}

bool ChequeStore::Delete(qint64 id, const QString &operatorName)
{
    WriteTransaction transaction(data_);
    // The log comes before the delete because Log copies the number, amount, payee and type from
    // the row. Any false stops the chain before the commit. For a missing key both statements
    // touch no row and the result is true.
    return transaction.IsOpen() && Log(id, QStringLiteral("?"), {ChequeLogKind::Deletion}, operatorName, {})
           && data_.ExecCommand(QStringLiteral("delete from BCheckList where ID = ?"), {id}) && transaction.Commit();
}

bool ChequeStore::Void(qint64 id, const QString &reason, const QString &operatorName)
{
    // The void columns and the log row together, decided under the write lock.
    WriteTransaction transaction(data_);
    try {
        // A missing row yields the default ChequeState, which MayBeVoided judges. The reason is
        // checked as well as the state.
        if (!transaction.IsOpen() || !ChequePolicy::MayBeVoided(State(id))
            || !ChequePolicy::VoidReasonRefusal(reason).isEmpty())
            return false;
    } catch (const DatabaseError &) {
        return false;
    }
    // The reason doubles as the log's target. The void columns are set before the log row, which
    // copies the cheque's fields from the same row.
    return data_.ExecCommand(QStringLiteral("update BCheckList set VoidReason = ?, VoidBy = ?, VoidTime = ?"
                                            " where ID = ?"),
                             {reason, operatorName, ChequeLog::Timestamp(), id})
           && Log(id, QStringLiteral("?"), {ChequeLogKind::Void}, operatorName, reason) && transaction.Commit();
}

bool ChequeStore::Log(qint64 id, const QString &kind, const QVariantList &kindValues, const QString &operatorName,
                      const QString &target)
{
    // `kind` is spliced in as SQL, and its kindValues fill its marks before the operator, time,
    // target and id. For a missing row the insert-select adds nothing and still succeeds.
    return data_.ExecCommand(u"insert into ChequeLog (ChequeID, Kind, Operator, LogTime, Target, ZPHM, JE, SKR, ZPLX)"
                             u" select ID, "
                                 + kind + u", ?, ?, ?, ZPHM, JE, SKR, ZPLX from BCheckList where ID = ?",
                             kindValues + QVariantList{operatorName, ChequeLog::Timestamp(), target, id});
}

ChequeState ChequeStore::State(qint64 id)
{
    const auto row = data_.OpenQuery(u"select " + ChequeLog::PrintCount(QStringLiteral("BCheckList.ID"))
                                         + u", VoidTime from BCheckList where ID = ?",
                                     {id});
    // A missing row gives the default ChequeState. A found row marks the cheque stored, with its
    // print count and whether VoidTime is set.
    if (!row->isValid())
        return {};
    return {true, row->value(0).toInt(), !row->value(1).isNull()};
}

QString ChequeStore::SumsStatement()
{
    // Amounts are rounded to whole fen before summing, and both sums read 0 on an empty table.
    return QStringLiteral("select coalesce(sum(ID), 0), coalesce(sum(cast(round(JE * 100) as bigint)), 0)"
                          " from BCheckList");
}

bool ChequeStore::RemoveUnfinished(const QString &type)
{
    // An amount of 0 marks a cheque as unfinished here, as in Namesakes, LastNumber and
    // NumbersUsed.
    return data_.ExecCommand(QStringLiteral("delete from BCheckList where JE = 0 and ZPLX = ?"), {type});
}

bool ChequeStore::RemoveUnfinished()
{
    return data_.ExecCommand(QStringLiteral("delete from BCheckList where JE = 0"));
}

std::unique_ptr<QSqlQuery> ChequeStore::PrintRow(qint64 id, const QString &type)
{
    // ChequeTypes::PrintedAs decides whether the line code column joins the print row.
    const QString lineCode = ChequeTypes::PrintedAs(type).hasLineCode ? QStringLiteral("    ,HH as 行号") : QString();
    return data_.OpenQuery(PrintColumns + lineCode + QStringLiteral(" from BCheckList where ID = ?"), {id});
}
