#pragma once
// The cheque books registered per drawer account and cheque type (ChequeBook), and the
// number a new cheque is offered after a save. Every statement on the table is here;
// values are always bound.
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class TDataConnect;
struct ChequeRecord;

struct ChequeBook {
    qint64 id = 0;        // 0 before it is stored
    qint64 accountId = 0; // the DrawerAccount the book belongs to
    QString type;         // the cheque type of its cheques
    QString firstNumber;  // digits; their count, leading zeros included, is every number's width
    int count = 0;        // how many cheques the book holds

    // The number at position index (0 for the first) in the book's width.
    QString NumberAt(qint64 index) const;
    QString LastNumber() const { return NumberAt(count - 1); }
    // The position of number in the book, or -1 when the book has no such number.
    qint64 IndexOf(const QString &number) const;
    // Whether the two books, of one account and type, share a number.
    bool Overlaps(const ChequeBook &other) const;
};

// The most cheques a registered book may hold (books come with 25 or 50).
constexpr int MaxBookCount = 1000;

// Why a book cannot be registered (a message for the cashier), empty when it can: the
// first number must be digits, the count from 1 to MaxBookCount and the last number as
// wide as the first.
QString ChequeBookRefusal(const ChequeBook &book);

// The number after the given one in its own width ("00123" to "00124", "No.09" to
// "No.10", "999" to "1000"); empty when it does not end in digits.
QString IncrementedNumber(const QString &number);

struct NextNumber {
    QString number;                   // the number to offer, empty when there is none
    std::optional<ChequeBook> usedUp; // the book whose numbers ran out, when that is why
};

// The number to offer after the cheque numbered `saved` (empty: the highest number used in
// the books): the next number of its book that is not in `used`, else the first unused
// number of a later book, else none, the book being used up. A number outside every book
// is simply followed by the next one in its width. books are in the order registered.
NextNumber NextChequeNumber(const QString &saved, const QList<ChequeBook> &books, const QSet<QString> &used);

class ChequeBookStore {
public:
    explicit ChequeBookStore(TDataConnect &data)
        : data_(data)
    {
    }

    // Every book in the order registered. Throws DatabaseError.
    QList<ChequeBook> All();
    // The books of the type for the drawer account with that number, in the order
    // registered. Throws DatabaseError.
    QList<ChequeBook> ForAccount(const QString &accountNumber, const QString &type);
    // Whether the account has a book. Throws DatabaseError.
    bool AnyFor(qint64 accountId);
    // The new book's key, 0 when the database refused it.
    qint64 Insert(const ChequeBook &book);
    // false when the database refused it.
    bool Delete(qint64 id);

    // The number to offer after the cheque was saved (with saved.number empty: for a new
    // cheque of its type and account), from that account's books of the type and the
    // numbers stored; without a book, after the number of the type's cheque stored last.
    // Throws DatabaseError.
    NextNumber NextAfter(const ChequeRecord &saved);

private:
    TDataConnect &data_;
};
