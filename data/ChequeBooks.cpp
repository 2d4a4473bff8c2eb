/*
 * Works out cheque numbers within registered books and stores those books. A book is a first
 * number plus a count; NumberAt and IndexOf convert between a position and a number of the same
 * width, and Overlaps and ChequeBookRefusal build on them. NextChequeNumber walks the books in
 * order from the saved number and skips used numbers. ChequeBookStore::NextAfter gathers those
 * used numbers from stored cheques and blank-voided leaves before calling it.
 */
#include "data/ChequeBooks.h"

#include "data/ChequeLedger.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"

#include <algorithm>

namespace {
bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

ChequeBook bookOf(const QSqlQuery &row)
{
    // Columns are read by position, so every select must keep the order ID, AccountID, ZPLX,
    // FirstNumber, NumberCount.
    return {row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toString(), row.value(3).toString(),
            row.value(4).toInt()};
}

QList<ChequeBook> booksOf(QSqlQuery &rows)
{
    QList<ChequeBook> books;
    for (bool row = rows.isValid(); row; row = rows.next())
        books << bookOf(rows);
    return books;
}
}

QString ChequeBook::NumberAt(qint64 index) const
{
    // Padded with zeros to the first number's width but never cut: "0098" at index 3 gives "0101",
    // while "999" at index 1 gives "1000", wider than the book.
    return QStringLiteral("%1").arg(firstNumber.toULongLong() + quint64(index), int(firstNumber.size()), 10,
                                    QLatin1Char('0'));
}

qint64 ChequeBook::IndexOf(const QString &number) const
{
    // The width must match exactly. With first "0100" and count 50, "0149" gives 49, "0150" is
    // past the end and "100" gives -1.
    if (number.size() != firstNumber.size() || !allDigits(number))
        return -1;
    const quint64 first = firstNumber.toULongLong();
    const quint64 value = number.toULongLong();
    return value >= first && value - first < quint64(count) ? qint64(value - first) : -1;
}

bool ChequeBook::Overlaps(const ChequeBook &other) const
{
    // Two ranges share a number only when one range's first number lies inside the other.
    return accountId == other.accountId && type == other.type
           && (IndexOf(other.NumberAt(0)) >= 0 || other.IndexOf(NumberAt(0)) >= 0);
}

QString ChequeBookRefusal(const ChequeBook &book)
{
    // Checked first because the later checks convert the number; 18 digits plus an index up to
    // MaxBookCount stay within quint64.
    if (!allDigits(book.firstNumber) || book.firstNumber.size() > 18)
        return QStringLiteral("提示：起始号码只能是数字（至多18位）！");
    if (book.count < 1 || book.count > MaxBookCount)
        return QStringLiteral("提示：张数应在1到%1之间！").arg(MaxBookCount);
    if (book.LastNumber().size() > book.firstNumber.size())
        return QStringLiteral("提示：支票号码超出了起始号码的位数！");
    return {};
}

QString IncrementedNumber(const QString &number)
{
    qsizetype start = number.size();
    // start ends on the first trailing digit; when no digits trail, it stays at the end and the
    // result is empty.
    while (start > 0 && number.at(start - 1) >= u'0' && number.at(start - 1) <= u'9')
        --start;
    if (start == number.size())
        return {};
    // Carried by hand, so that a number of any length counts up.
    QString next = number;
    qsizetype at = next.size() - 1;
    // Nines become zeros from right to left: "No.09" stops at the "0" and gives "No.10", while
    // "999" runs out of digits and gets a 1 inserted, giving "1000".
    for (; at >= start && next.at(at) == u'9'; --at)
        next[at] = u'0';
    if (at >= start)
        next[at] = QChar(next.at(at).unicode() + 1);
    else
        next.insert(start, u'1');
    return next;
}

NextNumber NextChequeNumber(const QString &saved, const QList<ChequeBook> &books, const QSet<QString> &used)
{
    qsizetype book = 0;
    qint64 index = 0;
    if (saved.isEmpty()) {
        // After the highest number used, counted from the latest book that has one.
        for (qsizetype b = books.size() - 1; b >= 0 && index == 0; --b) {
            // index stays 0 until a used number is found, which ends both loops; when nothing is
            // used, the offer starts at the first book's first number.
            for (qint64 i = books[b].count - 1; i >= 0; --i) {
                if (used.contains(books[b].NumberAt(i))) {
                    book = b;
                    index = i + 1;
                    break;
                }
            }
        }
    } else {
        const auto found =
            std::find_if(books.begin(), books.end(), [&](const ChequeBook &b) { return b.IndexOf(saved) >= 0; });
        if (found == books.end())
            return {IncrementedNumber(saved), std::nullopt};
        book = found - books.begin();
        index = found->IndexOf(saved) + 1;
    }
    if (books.isEmpty())
        return {};
    for (qsizetype b = book; b < books.size(); ++b) {
        // The search starts just after the saved position in its book, then goes through each
        // later book from its start. For book "0001" with count 3, "0001" and "0002" used and
        // nothing saved, index becomes 2 and "0003" is offered.
        for (qint64 i = b == book ? index : 0; i < books[b].count; ++i) {
            if (!used.contains(books[b].NumberAt(i)))
                return {books[b].NumberAt(i), std::nullopt};
        }
    }
    // Reports the book where the search started, not the last book searched.
    return {QString(), books[book]};
}

QList<ChequeBook> ChequeBookStore::All()
{
    const auto rows = data_.OpenQuery(
        QStringLiteral("select ID, AccountID, ZPLX, FirstNumber, NumberCount from ChequeBook order by ID"));
    return booksOf(*rows);
}

QList<ChequeBook> ChequeBookStore::ForAccount(const QString &accountNumber, const QString &type)
{
    const auto rows = data_.OpenQuery(
        QStringLiteral("select b.ID, b.AccountID, b.ZPLX, b.FirstNumber, b.NumberCount from ChequeBook b"
                       " join DrawerAccount a on a.ID = b.AccountID where a.YHZH = ? and b.ZPLX = ? order by b.ID"),
        {accountNumber, type});
    return booksOf(*rows);
}

bool ChequeBookStore::AnyFor(qint64 accountId)
{
    return data_.OpenQuery(QStringLiteral("select ID from ChequeBook where AccountID = ?"), {accountId})->isValid();
}

qint64 ChequeBookStore::Insert(const ChequeBook &book)
{
    QVariant id;
    if (!data_.ExecCommand(
            QStringLiteral("insert into ChequeBook (AccountID, ZPLX, FirstNumber, NumberCount) values (?, ?, ?, ?)"),
            {book.accountId, book.type, book.firstNumber, book.count}, &id))
        return 0;
    Q_EMIT data_.BaseDataChanged();
    return qMax<qint64>(id.toLongLong(), 0);
}

bool ChequeBookStore::Delete(qint64 id)
{
    if (!data_.ExecCommand(QStringLiteral("delete from ChequeBook where ID = ?"), {id}))
        return false;
    Q_EMIT data_.BaseDataChanged();
    return true;
}

NextNumber ChequeBookStore::NextAfter(const ChequeRecord &saved)
{
    const QList<ChequeBook> books =
        saved.account.isEmpty() ? QList<ChequeBook>() : ForAccount(saved.account, saved.type);
    QSet<QString> used;
    ChequeStore cheques(data_);
    // Only numbers inside each book's own range are collected; with no books nothing is gathered,
    // as NextChequeNumber then never looks at used.
    for (const ChequeBook &book : books)
        used.unite(cheques.NumbersUsed(saved.type, saved.account, book.NumberAt(0), book.LastNumber()));
    // A leaf voided blank is used up as well.
    if (!books.isEmpty())
        used.unite(ChequeLedger(data_).BlankVoidedNumbers(saved.type));
    // Without a book, a new cheque counts on from the type's cheque stored last, also after
    // the program was started again.
    if (books.isEmpty() && saved.number.isEmpty())
        return NextChequeNumber(cheques.LastNumber(saved.type), books, used);
    // With books and an empty saved number, the offer continues after the highest number used in
    // them.
    return NextChequeNumber(saved.number, books, used);
}
