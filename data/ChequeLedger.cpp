/*
 * Builds the register of cheque books in memory and reads and writes what it needs. Rows() loads
 * the books, the drawer accounts by key, the stored cheques with an amount and the blank-void log
 * rows, then hands them to BuildLedger. BuildLedger gives each cheque at most one leaf and lists
 * the unplaced cheques after the books. VoidBlank checks the reason, the book, any stored cheque
 * and any earlier blank void, then inserts the log row and commits. BlankVoidedNumbers also serves
 * as VoidBlank's duplicate check.
 */
#include "data/ChequeLedger.h"

#include "data/ChequeLog.h"
#include "data/ChequePolicy.h"
#include "data/DataConnect.h"
#include "data/WriteTransaction.h"

#include <algorithm>
#include <tuple>

namespace {
const QString Skipped = QStringLiteral("跳号");
const QString SameNumber = QStringLiteral("重号");
const QString OutsideBooks = QStringLiteral("不在支票簿中");

LedgerRow chequeRow(const LedgerCheque &c)
{
    // Void wins over printing: a cheque with isVoid set and 3 prints becomes Void, while prints
    // still carries 3 for the row.
    const LeafState state = c.isVoid ? LeafState::Void : c.prints > 0 ? LeafState::Printed : LeafState::Unprinted;
    // The book stays empty here. BuildLedger overwrites account, type, book and number for rows it
    // places in a book, so only rows outside every book keep the cheque's own values.
    return {c.account, c.type, {}, c.number, state, c.prints, c.date, c.payee, c.amount, c.voidReason};
}

void addNote(LedgerRow &row, const QString &note)
{
    // The new note goes in front, joined by a full-width semicolon. A void's reason R on a doubled
    // leaf becomes "重号；R".
    row.note = row.note.isEmpty() ? note : note + u"；" + row.note;
}
}

QString LedgerRow::StateText() const
{
    switch (state) {
    case LeafState::Unused:
        return QStringLiteral("未用");
    case LeafState::Unprinted:
        return QStringLiteral("已开未打印");
    case LeafState::Printed:
        return QStringLiteral("已打印 %1 次").arg(prints);
    case LeafState::Void:
        return QStringLiteral("作废");
    case LeafState::BlankVoid:
        return QStringLiteral("空白作废");
    }
    // Reached only for a value outside the enum, giving empty text.
    return {};
}

QList<LedgerRow> BuildLedger(const QList<ChequeBook> &books, const QMap<qint64, QString> &accountNumbers,
                             const QList<LedgerCheque> &cheques, const QList<BlankVoid> &blankVoids)
{
    // Marks the cheques already given a leaf. A number that falls in two books of the same type is
    // shown only under the first book in the list.
    QList<bool> placed(cheques.size(), false);
    QSet<QString> booksTypes;
    QList<LedgerRow> ledger;
    for (const ChequeBook &book : books) {
        // Collects every book's type, so the trailing outside list keeps only cheques of a type
        // that some book has.
        booksTypes.insert(book.type);
        // A book whose accountId has no entry gets an empty account, and then matches only cheques
        // without an account.
        const QString account = accountNumbers.value(book.accountId);
        const QString range = book.NumberAt(0) + u'-' + book.LastNumber();
        // The rows of each leaf, then the leaves before the last used one marked as skipped.
        QList<QList<LedgerRow>> leaves(book.count);
        for (qsizetype i = 0; i < cheques.size(); ++i) {
            const LedgerCheque &c = cheques.at(i);
            const qint64 index = book.IndexOf(c.number);
            // A cheque with an empty account fits a book on any account. A cheque on another
            // account is left for a later book or the outside list.
            if (placed.at(i) || c.type != book.type || index < 0 || !(c.account.isEmpty() || c.account == account))
                continue;
            placed[i] = true;
            leaves[index] << chequeRow(c);
        }
        for (const BlankVoid &blank : blankVoids) {
            // Blank voids match by type and number only, not by account, and are not marked as
            // placed.
            const qint64 index = blank.type == book.type ? book.IndexOf(blank.number) : -1;
            if (index >= 0)
                leaves[index] << LedgerRow{{}, {}, {}, {}, LeafState::BlankVoid, 0, blank.date, {}, {}, blank.reason};
        }
        // lastUsed is the highest leaf with any row, or -1 when none has one, so a wholly unused
        // book gets no skip marks. With 5 leaves and rows on leaves 0 and 3, leaves 1 and 2 are
        // marked 跳号 and leaf 4 stays unused with no note.
        qint64 lastUsed = -1;
        for (qint64 i = 0; i < book.count; ++i)
            if (!leaves.at(i).isEmpty())
                lastUsed = i;
        for (qint64 i = 0; i < book.count; ++i) {
            QList<LedgerRow> &rows = leaves[i];
            if (rows.isEmpty()) {
                rows << LedgerRow();
                if (i < lastUsed)
                    rows.first().note = Skipped;
            } else if (rows.size() > 1) {
                for (LedgerRow &row : rows)
                    addNote(row, SameNumber);
            }
            for (LedgerRow &row : rows) {
                row.account = account;
                row.type = book.type;
                row.book = range;
                // The number shown is the book's NumberAt(i), not the text stored with the cheque.
                row.number = book.NumberAt(i);
                ledger << row;
            }
        }
    }
    QList<LedgerRow> outside;
    for (qsizetype i = 0; i < cheques.size(); ++i) {
        // Unplaced cheques with an empty number are dropped.
        if (placed.at(i) || !booksTypes.contains(cheques.at(i).type) || cheques.at(i).number.isEmpty())
            continue;
        outside << chequeRow(cheques.at(i));
        addNote(outside.last(), OutsideBooks);
    }
    // stable_sort keeps the query's ID order among cheques of equal type and number.
    std::stable_sort(outside.begin(), outside.end(), [](const LedgerRow &a, const LedgerRow &b) {
        return std::tie(a.type, a.number) < std::tie(b.type, b.number);
    });
    // Book leaves come first, book by book, followed by the sorted outside rows.
    return ledger + outside;
}

QList<LedgerRow> ChequeLedger::Rows()
{
    const QList<ChequeBook> books = ChequeBookStore(data_).All();
    QMap<qint64, QString> accountNumbers;
    // Maps each DrawerAccount key to its account number, the text that cheques' YHZH is compared
    // with.
    for (auto row = data_.OpenQuery(QStringLiteral("select ID, YHZH from DrawerAccount")); row->isValid(); row->next())
        accountNumbers.insert(row->value(0).toLongLong(), row->value(1).toString());
    // The cheques with an amount (a row without one was never finished) of the books' types.
    QList<LedgerCheque> cheques;
    // Ordering by ID makes the earliest stored cheque win a leaf shared by two books, and sets the
    // order among equal outside rows.
    const auto rows = data_.OpenQuery(u"select ZPHM, ZPLX, YHZH, CPRQ, SKR, JE, "
                                      + ChequeLog::PrintCount(QStringLiteral("BCheckList.ID"))
                                      + u", VoidTime, VoidReason from BCheckList"
                                        u" where JE > 0 and ZPLX in (select ZPLX from ChequeBook) order by ID");
    for (bool ok = rows->isValid(); ok; ok = rows->next()) {
        auto text = [&rows](int column) { return rows->value(column).toString(); };
        // Two decimals on both engines; an amount has at most ten digits of fen, which a
        // double holds exactly.
        const QString amount = QString::number(rows->value(5).toDouble(), 'f', 2);
        // Column 6 is the print-count subquery. A non-null VoidTime makes the cheque void.
        cheques.append({text(0), text(1), text(2), rows->value(3).toDate(), text(4), amount, rows->value(6).toInt(),
                        !rows->value(7).isNull(), text(8)});
    }
    QList<BlankVoid> blankVoids;
    const auto blanks =
        data_.OpenQuery(QStringLiteral("select ZPHM, ZPLX, Target, LogTime from ChequeLog where Kind = ? order by ID"),
                        {ChequeLogKind::BlankVoid});
    for (bool ok = blanks->isValid(); ok; ok = blanks->next())
        blankVoids.append({blanks->value(0).toString(), blanks->value(1).toString(), blanks->value(2).toString(),
                           QDate::fromString(ChequeLog::TimeText(blanks->value(3)).left(10), Qt::ISODate)});
    return BuildLedger(books, accountNumbers, cheques, blankVoids);
}

QSet<QString> ChequeLedger::BlankVoidedNumbers(const QString &type)
{
    QSet<QString> numbers;
    const auto rows = data_.OpenQuery(QStringLiteral("select ZPHM from ChequeLog where Kind = ? and ZPLX = ?"),
                                      {ChequeLogKind::BlankVoid, type});
    for (bool ok = rows->isValid(); ok; ok = rows->next())
        numbers.insert(rows->value(0).toString());
    return numbers;
}

QString ChequeLedger::VoidBlank(const QString &type, const QString &number, const QString &reason,
                                const QString &operatorName)
{
    // The reason is checked before any transaction is opened.
    if (const QString refusal = ChequePolicy::VoidReasonRefusal(reason); !refusal.isEmpty())
        return refusal;
    // The checks below run in the same write transaction as the insert.
    WriteTransaction transaction(data_);
    if (!transaction.IsOpen())
        return data_.WithLastError(QStringLiteral("提示：空白支票没有作废！"));
    try {
        const QList<ChequeBook> books = ChequeBookStore(data_).All();
        // The number must fall in some book of the type, on any account.
        if (std::none_of(books.begin(), books.end(),
                         [&](const ChequeBook &b) { return b.type == type && b.IndexOf(number) >= 0; }))
            return QStringLiteral("提示：号码 %1 不在已登记的%2支票簿中！").arg(number, type);
        // Only a saved cheque (JE > 0) blocks the blank void; an unfinished row without an amount
        // does not.
        if (data_
                .OpenQuery(QStringLiteral("select ID from BCheckList where ZPHM = ? and ZPLX = ? and JE > 0"),
                           {number, type})
                ->isValid())
            return QStringLiteral("提示：支票 %1 已经保存，请在支票查询中作废。").arg(number);
        // BlankVoidedNumbers can throw DatabaseError, which the catch below turns into its
        // message.
        if (BlankVoidedNumbers(type).contains(number))
            return QStringLiteral("提示：空白支票 %1 已经作废！").arg(number);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    // The trimmed reason is stored as Target, and the leaf is named by ZPHM and ZPLX. A failed
    // insert or commit returns the notice with the last database error.
    if (!data_.ExecCommand(QStringLiteral("insert into ChequeLog (Kind, Operator, LogTime, Target, ZPHM, ZPLX)"
                                          " values (?, ?, ?, ?, ?, ?)"),
                           {ChequeLogKind::BlankVoid, operatorName, ChequeLog::Timestamp(), reason.trimmed(), number,
                            type})
        || !transaction.Commit())
        return data_.WithLastError(QStringLiteral("提示：空白支票没有作废！"));
    return {};
}
