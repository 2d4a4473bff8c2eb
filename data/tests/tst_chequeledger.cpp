// The register of cheque books on a real database: every leaf of a book in order with what
// became of it (printed, void, written, voided blank, unused, skipped), the cheques outside
// every book, and the blank void by number with its refusals.
#include "core/AppEnvironment.h"
#include "core/ChequeTypes.h"
#include "data/ChequeLedger.h"
#include "data/ChequeLog.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"
#include "testing/TestDatabase.h"

#include <QTest>

namespace {
// Account of the book and of most test cheques; a cheque stored on any other account falls outside
// the book and is listed last, marked 不在支票簿中.
const QString Account = QStringLiteral("11001018800053012345");
const QString Transfer = ChequeTypes::Transfer().type;

// One ledger row as "number|state|payee|amount|note".
QString line(const LedgerRow &row)
{
    // Fields are joined in the order of the expected strings, so a leaf with no cheque leaves its
    // payee and amount empty between bars, e.g. "00000105|未用|||跳号".
    return QStringList{row.number, row.StateText(), row.payee, row.amount, row.note}.join(u'|');
}
}

class tst_ChequeLedger : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t_;
    qint64 bookId_ = 0;

    // Stores a cheque dated on the fixed day, with payee 收款 plus the last three digits of its
    // number (00000101 gives 收款101), and returns the key that Insert gives.
    qint64 cheque(const QString &number, const QString &amount, const QString &account = Account,
                  const QString &type = Transfer)
    {
        ChequeRecord c;
        c.date = QDate(2026, 12, 13);
        c.number = number;
        c.type = type;
        c.account = account;
        c.amount = amount;
        c.payee = u"收款" + number.right(3);
        return ChequeStore(t_->data).Insert(c);
    }

private Q_SLOTS:
    // A book of eight leaves on the account, 00000101 to 00000108.
    void init()
    {
        // Today is fixed to the cheque date, so the blank void below is dated on this day, as the
        // check on the fourth ledger row expects.
        SetToday(QDate(2026, 12, 13));
        t_ = std::make_unique<TestDatabase>();
        DrawerAccount account{0, QStringLiteral("建行朝阳支行"), Account, {}, {Transfer}, {Transfer}};
        account.id = DrawerAccountStore(t_->data).Save(account);
        QVERIFY(account.id > 0);
        // Starting at 00000101 with 8 leaves, the book runs to 00000108, which is why its text
        // reads 00000101-00000108.
        bookId_ = ChequeBookStore(t_->data).Insert({0, account.id, Transfer, QStringLiteral("00000101"), 8});
        QVERIFY(bookId_ > 0);
    }
    void cleanup()
    {
        // The database is dropped and today unfixed, so each test starts from a fresh init.
        t_.reset();
        SetToday({});
    }

    void everyLeafInOrder()
    {
        ChequeLog log(t_->data);
        ChequeStore store(t_->data);
        const qint64 printed = cheque(QStringLiteral("00000101"), QStringLiteral("3200.5"));
        // Printing the same cheque twice makes the first row read 已打印 2 次; amounts come back with
        // two decimals, so 3200.5 shows as 3200.50.
        QVERIFY(log.RecordPrint(printed, u"甲"_qs, u"LQ-630K"_qs) && log.RecordPrint(printed, u"甲"_qs, u"LQ-630K"_qs));
        const qint64 spoiled = cheque(QStringLiteral("00000102"), QStringLiteral("80"));
        QVERIFY(log.RecordPrint(spoiled, u"甲"_qs, u"LQ-630K"_qs));
        QVERIFY(store.Void(spoiled, u"金额写错"_qs, u"甲"_qs));
        cheque(QStringLiteral("00000103"), QStringLiteral("15"));
        // An empty string means the void was accepted; the reason is given with blanks around it
        // and shows trimmed as 撕坏.
        QCOMPARE(ChequeLedger(t_->data).VoidBlank(Transfer, QStringLiteral("00000104"), u" 撕坏 "_qs, u"乙"_qs),
                 QString());
        // No cheque is written on 00000105 while 00000106 is used, so the ledger marks 00000105
        // unused with 跳号.
        QVERIFY(log.RecordPrint(cheque(QStringLiteral("00000106"), QStringLiteral("9")), u"甲"_qs, u"p"_qs));
        cheque(QStringLiteral("00000106"), QStringLiteral("7"), QString());             // a namesake without an account
        cheque(QStringLiteral("00000107"), QStringLiteral("0"));                        // never finished: not a use
        cheque(QStringLiteral("00000107"), QStringLiteral("5"), QStringLiteral("999")); // another account's
        cheque(QStringLiteral("00000102"), QStringLiteral("5"), Account, ChequeTypes::Cash().type); // no cash book

        // Expected order: book leaves by number, both cheques on 00000106 marked 重号, unused
        // leaves, then cheques outside every book; the cash cheque numbered 00000102 appears in no
        // row.
        const QList<LedgerRow> rows = ChequeLedger(t_->data).Rows();
        QStringList lines;
        for (const LedgerRow &row : rows)
            lines << line(row);
        QCOMPARE(lines, (QStringList{
                            u"00000101|已打印 2 次|收款101|3200.50|"_qs,
                            u"00000102|作废|收款102|80.00|金额写错"_qs,
                            u"00000103|已开未打印|收款103|15.00|"_qs,
                            u"00000104|空白作废|||撕坏"_qs,
                            u"00000105|未用|||跳号"_qs,
                            u"00000106|已打印 1 次|收款106|9.00|重号"_qs,
                            u"00000106|已开未打印|收款106|7.00|重号"_qs,
                            u"00000107|未用|||"_qs,
                            u"00000108|未用|||"_qs,
                            u"00000107|已开未打印|收款107|5.00|不在支票簿中"_qs,
                        }));
        QCOMPARE(rows.first().book, u"00000101-00000108"_qs);
        QCOMPARE(rows.first().account, Account);
        QCOMPARE(rows.first().date, QDate(2026, 12, 13));
        QCOMPARE(rows.at(3).date, QDate(2026, 12, 13)); // the day of the blank void
        QCOMPARE(rows.last().account, u"999"_qs);
        QVERIFY(rows.last().book.isEmpty());

        // The number offered next passes over the leaf voided blank.
        ChequeRecord saved;
        saved.type = Transfer;
        saved.account = Account;
        saved.number = QStringLiteral("00000103");
        // After 00000103, leaf 00000104 is voided blank, so 00000105 is offered.
        QCOMPARE(ChequeBookStore(t_->data).NextAfter(saved).number, u"00000105"_qs);
    }

    void blankVoidRefusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("refusal");
        // Each row gives a number and reason, with the refusal text that VoidBlank must return for
        // them.
        QTest::newRow("outside the books")
            << u"00000109"_qs << u"撕坏"_qs << u"提示：号码 00000109 不在已登记的建行转账支票支票簿中！"_qs;
        QTest::newRow("a cheque is stored")
            << u"00000101"_qs << u"撕坏"_qs << u"提示：支票 00000101 已经保存，请在支票查询中作废。"_qs;
        QTest::newRow("voided already") << u"00000102"_qs << u"撕坏"_qs << u"提示：空白支票 00000102 已经作废！"_qs;
        // A reason of a single blank counts as no reason at all.
        QTest::newRow("no reason") << u"00000103"_qs << u" "_qs << u"提示：请输入作废原因！"_qs;
        // The right-to-left override U+202E counts as a control character.
        QTest::newRow("control character")
            << u"00000103"_qs << u"撕\u202E坏"_qs << u"提示：作废原因中不能有控制字符！"_qs;
    }
    void blankVoidRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, reason);
        // The stored cheque on 00000101 gives the "a cheque is stored" refusal, and the earlier
        // blank void of 00000102 gives the "voided already" refusal.
        cheque(QStringLiteral("00000101"), QStringLiteral("10"));
        ChequeLedger ledger(t_->data);
        QCOMPARE(ledger.VoidBlank(Transfer, QStringLiteral("00000102"), u"撕坏"_qs, u"乙"_qs), QString());
        QTEST(ledger.VoidBlank(Transfer, number, reason, u"乙"_qs), "refusal");
        // After any refusal, only 00000102 is in the set, so a refused void records nothing.
        QCOMPARE(ledger.BlankVoidedNumbers(Transfer), QSet<QString>{u"00000102"_qs});
    }
};

QTEST_GUILESS_MAIN(tst_ChequeLedger)
#include "tst_chequeledger.moc"
