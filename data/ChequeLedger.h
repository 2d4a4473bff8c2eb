#pragma once
// The register of cheque books (支票登记簿): every leaf of every registered book in order,
// with what became of it, so that the register can be held against the paper. A leaf is
// unused, written but never printed, printed, void, or voided blank: spoiled by hand (torn,
// misprinted elsewhere) with no cheque ever stored for it. A blank void is a ChequeLog row
// of kind ChequeLogKind::BlankVoid without a cheque, naming the leaf by number and type.
#include "data/ChequeBooks.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class TDataConnect;

enum class LeafState { Unused, Unprinted, Printed, Void, BlankVoid };

// One line of the ledger: a leaf of a book, or a cheque whose number is in no book.
struct LedgerRow {
    QString account; // the book's drawer account (YHZH); the cheque's own outside a book
    QString type;
    QString book; // "00000101-00000150"; empty for a number outside every book
    QString number;
    LeafState state = LeafState::Unused;
    int prints = 0;
    QDate date; // the cheque's issue date; the day of a blank void
    QString payee;
    QString amount; // with two decimals ("3200.50"); empty without a cheque
    QString note;   // 跳号, 重号, 不在支票簿中, or a void's reason

    // 未用, 已开未打印, 已打印 n 次, 作废, 空白作废.
    QString StateText() const;
};

// A stored cheque as the ledger reads it.
struct LedgerCheque {
    QString number;
    QString type;
    QString account;
    QDate date;
    QString payee;
    QString amount;
    int prints = 0;
    bool isVoid = false;
    QString voidReason;
};

// A leaf voided by its number without a cheque.
struct BlankVoid {
    QString number;
    QString type;
    QString reason;
    QDate date;
};

// The ledger of the books (in the order registered; accountNumbers gives each book's account
// number by its key), from the stored cheques of the books' types and the blank voids. Each
// book lists its leaves in order: a leaf with a cheque (of its type, on its account or on
// none) shows the cheque, two cheques on one leaf show both marked 重号, an unused leaf before
// a used one is marked 跳号. The cheques of those types that are in no book follow, marked
// 不在支票簿中.
QList<LedgerRow> BuildLedger(const QList<ChequeBook> &books, const QMap<qint64, QString> &accountNumbers,
                             const QList<LedgerCheque> &cheques, const QList<BlankVoid> &blankVoids);

class ChequeLedger {
public:
    explicit ChequeLedger(TDataConnect &data)
        : data_(data)
    {
    }

    // The whole ledger. Throws DatabaseError.
    QList<LedgerRow> Rows();
    // The numbers of the type's leaves voided blank. Throws DatabaseError.
    QSet<QString> BlankVoidedNumbers(const QString &type);
    // Voids the unused leaf of a registered book of the type by its number, with the reason,
    // the operator and the time (Now()), under the write lock. Returns why not (a notice for
    // the cashier), empty once done: the number is in no book, a cheque is stored with it
    // (void that one instead), it is voided already, or the reason is refused.
    QString VoidBlank(const QString &type, const QString &number, const QString &reason, const QString &operatorName);

private:
    TDataConnect &data_;
};
