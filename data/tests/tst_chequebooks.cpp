// Drawer accounts, cheque books and cheque numbers on a real database file: the number
// offered after a save, the namesakes of a number and the store that looks for them
// again inside its write transaction, one default account per cheque type.
#include "core/ChequeTypes.h"
#include "data/ChequeBooks.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"
#include "testing/TestDatabase.h"

#include <thread>

#include <QSqlQuery>
#include <QTest>

namespace {
// The account the books and most cheques are on; cheques stored under other accounts test what
// does not count.
const QString Account = QStringLiteral("11001018800053012345");

// A transfer book whose leading two fields are left zero; tests that store a book set its
// accountId first.
ChequeBook book(const QString &first, int count)
{
    return {0, 0, ChequeTypes::Transfer().type, first, count};
}

ChequeRecord cheque(const QString &number, const QString &account = Account,
                    const QString &type = ChequeTypes::Transfer().type)
{
    // Every field the tests compare is fixed here: a set date, amount 10 so the row is a finished
    // cheque, and a payee built from the number so a found namesake shows which row it is.
    ChequeRecord c;
    c.date = QDate(2026, 12, 13);
    c.number = number;
    c.type = type;
    c.account = account;
    c.amount = QStringLiteral("10");
    c.payee = u"payee " + number;
    return c;
}

QSet<QString> setOf(const QString &numbers)
{
    // Turns space-separated numbers into a set; skipping empty parts makes an empty string give an
    // empty set.
    const QStringList list = numbers.split(u' ', Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

using Books = QList<ChequeBook>;
}

class tst_ChequeBooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void incrementedNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("next");
        QTest::newRow("leading zeros kept") << "00123"
                                            << "00124";
        QTest::newRow("carry inside the width") << "00199"
                                                << "00200";
        // A bare number may grow past its width: 999 becomes 1000.
        QTest::newRow("carry beyond the width") << "999"
                                                << "1000";
        QTest::newRow("text before the digits") << "No.09"
                                                << "No.10";
        // Twenty-four digits fit no built-in integer, yet the expected result still carries from
        // 99 to 00 at the end.
        QTest::newRow("longer than any integer") << "123456789012345678901299"
                                                 << "123456789012345678901300";
        // Only trailing digits are counted up; with a letter at the end there is nothing to
        // increment, so the result is empty.
        QTest::newRow("no digits at the end") << "A12b"
                                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void incrementedNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, next);
        QCOMPARE(IncrementedNumber(number), next);
    }

    // Two books of five: 00101-00105 and 00201-00205.
    void nextChequeNumber_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("usedUp"); // first number of the used-up book
        QTest::newRow("next in the book") << "00101"
                                          << "00101"
                                          << "00102"
                                          << "";
        QTest::newRow("skips numbers used") << "00102"
                                            << "00101 00102 00103 00104"
                                            << "00105"
                                            << "";
        QTest::newRow("hand-typed number in between") << "00104"
                                                      << "00101 00104"
                                                      << "00105"
                                                      << "";
        // The search runs forward from the saved number. 00102 to 00104 stay free, but the next
        // offer is the first leaf of the second book.
        QTest::newRow("earlier gap stays behind") << "00105"
                                                  << "00101 00105"
                                                  << "00201"
                                                  << "";
        QTest::newRow("across the book's end") << "00105"
                                               << "00105"
                                               << "00201"
                                               << "";
        QTest::newRow("later book partly used") << "00105"
                                                << "00105 00201 00202"
                                                << "00203"
                                                << "";
        // When no number is free after the saved one, the number is empty and usedUp names the
        // book holding the saved number, here 00201.
        QTest::newRow("last book used up") << "00205"
                                           << "00205"
                                           << ""
                                           << "00201";
        QTest::newRow("both used up") << "00105"
                                      << "00105 00201 00202 00203 00204 00205"
                                      << ""
                                      << "00101";
        // A number in no book is simply counted up, as is one whose width differs from the books'
        // five digits.
        QTest::newRow("outside every book") << "00999"
                                            << "00999"
                                            << "01000"
                                            << "";
        QTest::newRow("other width is outside") << "0102"
                                                << "0102"
                                                << "0103"
                                                << "";
        QTest::newRow("nothing saved yet, nothing used") << ""
                                                         << ""
                                                         << "00101"
                                                         << "";
        // With nothing saved, the offer follows the highest number used: 00103 gives 00104, not
        // the gap at 00102.
        QTest::newRow("nothing saved yet, after the highest") << ""
                                                              << "00101 00103"
                                                              << "00104"
                                                              << "";
        QTest::newRow("nothing saved yet, in the later book") << ""
                                                              << "00202 00101"
                                                              << "00203"
                                                              << "";
    }
    void nextChequeNumber()
    {
        QFETCH(QString, saved);
        QFETCH(QString, used);
        QFETCH(QString, next);
        QFETCH(QString, usedUp);
        // Both books hold five numbers of width five; only the saved number, the books and the
        // used set decide the result.
        const NextNumber result = NextChequeNumber(saved, {book("00101", 5), book("00201", 5)}, setOf(used));
        QCOMPARE(result.number, next);
        QCOMPARE(result.usedUp ? result.usedUp->firstNumber : QString(), usedUp);
    }

    void nextChequeNumberWithoutBooks()
    {
        // Without books, the saved number is just counted up; no saved number gives no offer and
        // no used-up book.
        QCOMPARE(NextChequeNumber(QStringLiteral("00123"), {}, {}).number, QStringLiteral("00124"));
        QCOMPARE(NextChequeNumber(QString(), {}, {}).number, QString());
        QVERIFY(!NextChequeNumber(QString(), {}, {}).usedUp);
    }

    void bookRefusal_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("refused");
        QTest::newRow("usual book") << "00000101" << 25 << false;
        // 975 plus 25 leaves ends at 999, still three digits. From 976 the last leaf would be
        // 1000, which no longer fits.
        QTest::newRow("ends at the width") << "975" << 25 << false;
        QTest::newRow("runs past the width") << "976" << 25 << true;
        QTest::newRow("letters") << "A0101" << 25 << true;
        QTest::newRow("empty") << "" << 25 << true;
        QTest::newRow("no cheques") << "0101" << 0 << true;
        // One more than MaxBookCount is refused, as are empty, lettered or zero-sized books.
        QTest::newRow("too many") << "0101" << MaxBookCount + 1 << true;
    }
    void bookRefusal()
    {
        QFETCH(QString, first);
        QFETCH(int, count);
        QFETCH(bool, refused);
        QCOMPARE(!ChequeBookRefusal(book(first, count)).isEmpty(), refused);
    }

    // A number is a namesake for the same type, on the same account or where one of them
    // has none; the cheque's own row never is.
    void namesakes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("found");
        const QString transfer = ChequeTypes::Transfer().type;
        QTest::newRow("same number and account") << "00101" << Account << transfer << 1;
        QTest::newRow("no account given") << "00101"
                                          << "" << transfer << 1;
        QTest::newRow("other account") << "00101"
                                       << "999" << transfer << 0;
        QTest::newRow("stored without account") << "00102"
                                                << "999" << transfer << 1;
        QTest::newRow("other type") << "00101" << Account << ChequeTypes::Cash().type << 0;
        QTest::newRow("other number") << "00103" << Account << transfer << 0;
        // A cheque without a number has no namesakes, even though a stored row also has none.
        QTest::newRow("no number") << "" << Account << transfer << 0;
    }
    void namesakes()
    {
        QFETCH(QString, number);
        QFETCH(QString, account);
        QFETCH(QString, type);
        QFETCH(int, found);
        TestDatabase t;
        ChequeStore store(t.data);
        // Three rows: 00101 on Account, 00102 without an account, and one on Account with no
        // number.
        QVERIFY(store.Insert(cheque(QStringLiteral("00101"))) > 0);
        QVERIFY(store.Insert(cheque(QStringLiteral("00102"), QString())) > 0);
        QVERIFY(store.Insert(cheque(QString())) > 0);
        const QList<ChequeNamesake> namesakes = store.Namesakes(cheque(number, account, type));
        QCOMPARE(namesakes.size(), found);
        if (found) {
            QCOMPARE(namesakes.first().date, QDate(2026, 12, 13));
            QCOMPARE(namesakes.first().payee, u"payee " + number);
            ChequeRecord itself = cheque(number, account, type);
            // With the found row's own id, that row is skipped and the list turns empty.
            itself.id = namesakes.first().id;
            QVERIFY(store.Namesakes(itself).isEmpty());
        }
    }

    // The namesakes are looked for again when storing: one that appeared after the
    // question (another cashier's save) stops the store; accepted ones do not.
    void storeChecksAgainInsideItsTransaction()
    {
        TestDatabase t;
        ChequeStore store(t.data);
        const ChequeRecord mine = cheque(QStringLiteral("00101"));
        QVERIFY(store.Namesakes(mine).isEmpty()); // asked: no namesake

        {
            // Meanwhile another cashier stores the number.
            TDataConnect other;
            QVERIFY(other.ConnectDB());
            // The second connection stores 00101 with an empty account, which makes it a namesake
            // of mine by the no-account rule.
            QVERIFY(other.ExecCommand(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, YHZH, JE, SKR)"
                                                     " values ('2026-12-12', '00101', ?, '', 5, 'other')"),
                                      {mine.type}));
        }
        // Store looks again inside its transaction. It returns id 0 with the late namesake and
        // writes nothing, leaving one row.
        StoreResult result = store.Store(mine, {});
        QCOMPARE(result.id, qint64(0));
        QCOMPARE(result.namesakes.size(), 1);
        QCOMPARE(result.namesakes.first().payee, QStringLiteral("other"));
        QCOMPARE(t.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->value(0).toInt(), 1);

        const qint64 otherId = result.namesakes.first().id;
        // Passing the namesake's id as accepted lets the same cheque through.
        result = store.Store(mine, {otherId});
        QVERIFY(result.id > 0);
        QVERIFY(result.namesakes.isEmpty());
        QCOMPARE(store.Load(result.id)->number, QStringLiteral("00101"));

        // Stored again, the cheque is no namesake of its own.
        ChequeRecord changed = *store.Load(result.id);
        changed.payee = QStringLiteral("changed");
        // Loaded back with its id, the cheque still sees the other cashier's row but not itself,
        // and storing it again updates the same id.
        QCOMPARE(store.Namesakes(changed).size(), 1);
        QCOMPARE(store.Store(changed, {otherId}).id, result.id);
        QCOMPARE(store.Load(result.id)->payee, QStringLiteral("changed"));
    }

    // Two cashiers saving the same number at the same moment: one stores it, the other is
    // shown the first one's cheque and stores nothing. Run a few times, as the moment varies.
    void sameNumberAtOnce()
    {
        TestDatabase t;
        for (int round = 0; round < 5; ++round) {
            // A new number each round, 00770 to 00774, so earlier rounds' rows are not namesakes.
            const ChequeRecord mine = cheque(QStringLiteral("0077%1").arg(round));
            StoreResult results[2];
            const auto save = [&mine](StoreResult *result) {
                // Each thread builds its own connection, since a Qt SQL connection may only be
                // used in the thread that made it.
                TDataConnect data;
                if (data.ConnectDB())
                    *result = ChequeStore(data).Store(mine, {});
            };
            std::thread one(save, &results[0]), other(save, &results[1]);
            one.join();
            other.join();
            // Exactly one save wins, the loser reports one namesake, and the table holds the
            // number once.
            QCOMPARE(int(results[0].id > 0) + int(results[1].id > 0), 1);
            QCOMPARE((results[0].id > 0 ? results[1] : results[0]).namesakes.size(), 1);
            QCOMPARE(t.data.OpenQuery(QStringLiteral("select count(*) from BCheckList where ZPHM = ?"), {mine.number})
                         ->value(0)
                         .toInt(),
                     1);
        }
    }

    // A store the database refuses is rolled back, and the reason stays to be shown.
    void refusedStoreKeepsItsReason()
    {
        SKIP_ON_SERVER("the refusing trigger is written for SQLite");
        TestDatabase t;
        // The trigger makes every insert fail with a known message.
        QVERIFY(t.data.ExecCommand(QStringLiteral("create trigger Refuse before insert on BCheckList"
                                                  " begin select raise(abort, 'refused by the test'); end")));
        const StoreResult result = ChequeStore(t.data).Store(cheque(QStringLiteral("00101")), {});
        QCOMPARE(result.id, qint64(0));
        QVERIFY(result.namesakes.isEmpty());
        // The message survives because, on SQLite, WriteTransaction's rollback runs as a bare
        // query rather than through ExecCommand.
        QVERIFY2(t.data.LastError().contains(u"refused by the test"_qs), qPrintable(t.data.LastError()));
        // Nothing is left open: the next store goes through.
        QVERIFY(t.data.ExecCommand(QStringLiteral("drop trigger Refuse")));
        // Storing again once the trigger is gone shows that no transaction stayed open.
        QVERIFY(ChequeStore(t.data).Store(cheque(QStringLiteral("00101")), {}).id > 0);
    }

    // The number offered after a save, from the account's books and the numbers stored.
    void nextAfterASave()
    {
        TestDatabase t;
        DrawerAccount account{0,
                              QStringLiteral("建行朝阳支行"),
                              Account,
                              QStringLiteral("105100000017"),
                              {ChequeTypes::Transfer().type},
                              {ChequeTypes::Transfer().type}};
        // The account lists transfer both as its type and as its default, so transfer cheques on
        // Account fall under its books.
        account.id = DrawerAccountStore(t.data).Save(account);
        QVERIFY(account.id > 0);
        ChequeBookStore books(t.data);
        ChequeStore store(t.data);

        // Without a book: the number saved plus one, in its width.
        QVERIFY(store.Insert(cheque(QStringLiteral("00123"))) > 0);
        // Without a book, a saved 00123 gives 00124; an empty number falls back to the stored
        // numbers and gives the same.
        QCOMPARE(books.NextAfter(cheque(QStringLiteral("00123"))).number, QStringLiteral("00124"));
        QCOMPARE(books.NextAfter(cheque(QString())).number, QStringLiteral("00124")); // a new cheque, a new day

        ChequeBook first = book(QStringLiteral("00000101"), 3);
        first.accountId = account.id;
        QVERIFY(books.Insert(first) > 0);
        // Once a book of three leaves, 00000101 to 00000103, exists, a new cheque is offered its
        // first leaf.
        QCOMPARE(books.NextAfter(cheque(QString())).number, QStringLiteral("00000101"));
        // A cheque of another account, or of the other type, leaves the book's numbers free.
        QVERIFY(store.Insert(cheque(QStringLiteral("00000102"), QStringLiteral("999"))) > 0);
        QVERIFY(store.Insert(cheque(QStringLiteral("00000102"), Account, ChequeTypes::Cash().type)) > 0);
        QVERIFY(store.Insert(cheque(QStringLiteral("00000101"))) > 0);
        // The 00000102 on the other account and the one of the cash type leave that number free,
        // so the next after 00000101 is 00000102.
        QCOMPARE(books.NextAfter(cheque(QStringLiteral("00000101"))).number, QStringLiteral("00000102"));
        // A number typed by hand further on; then one before it skips the numbers used.
        QVERIFY(store.Insert(cheque(QStringLiteral("00000103"))) > 0);
        QVERIFY(store.Insert(cheque(QStringLiteral("00000102"))) > 0);
        // With 101, 102 and 103 all used, nothing is left: the number is empty and usedUp is this
        // book, whose last leaf is 00000103.
        const NextNumber usedUp = books.NextAfter(cheque(QStringLiteral("00000102")));
        QCOMPARE(usedUp.number, QString());
        QVERIFY(usedUp.usedUp);
        QCOMPARE(usedUp.usedUp->LastNumber(), QStringLiteral("00000103"));

        ChequeBook second = book(QStringLiteral("00000201"), 25);
        second.accountId = account.id;
        second.id = books.Insert(second);
        QVERIFY(second.id > 0);
        // A second book picks up after the first, at 00000201.
        QCOMPARE(books.NextAfter(cheque(QStringLiteral("00000103"))).number, QStringLiteral("00000201"));
        QVERIFY(books.AnyFor(account.id));
        // Deleting the second book leaves only the first.
        QVERIFY(books.Delete(second.id));
        QCOMPARE(books.All().size(), 1);
    }

    // One default account per type: making an account the default takes it from another.
    // A row without an amount (what printing from an empty form left before a crash) takes
    // no number: not for the numbering, the question about namesakes, a book's used
    // leaves, nor whether the type is numbered.
    void anUnfinishedRowCountsForNothing()
    {
        TestDatabase t;
        DrawerAccount account{0, QStringLiteral("建行朝阳支行"), Account, {}, {ChequeTypes::Transfer().type}, {}};
        account.id = DrawerAccountStore(t.data).Save(account);
        ChequeBook leaves = book(QStringLiteral("00000101"), 3);
        leaves.accountId = account.id;
        ChequeBookStore books(t.data);
        QVERIFY(books.Insert(leaves) > 0);
        ChequeStore store(t.data);
        const QString cash = ChequeTypes::Cash().type;
        for (const QString &type : {ChequeTypes::Transfer().type, cash}) {
            ChequeRecord unfinished = cheque(QStringLiteral("00000101"), Account, type);
            // Amount 0 and no payee mark the row as unfinished; one is stored for each type on the
            // book's first number.
            unfinished.amount = QStringLiteral("0");
            unfinished.payee.clear();
            QVERIFY(store.Insert(unfinished) > 0);
        }

        // The unfinished rows block nothing: the first leaf is still offered, with no namesakes
        // and no used entries.
        QCOMPARE(books.NextAfter(cheque(QString())).number, QStringLiteral("00000101"));
        QVERIFY(store.Namesakes(cheque(QStringLiteral("00000101"))).isEmpty());
        QVERIFY(store.NumbersUsed(leaves.type, Account, leaves.NumberAt(0), leaves.LastNumber()).isEmpty());
        QVERIFY(store.Numbered(leaves.type)); // by its book
        // Cash has no book and only an unfinished row, so it is not numbered until a real cheque
        // with a number is stored.
        QVERIFY(!store.Numbered(cash));
        QVERIFY(store.Insert(cheque(QStringLiteral("00000007"), Account, cash)) > 0);
        QVERIFY(store.Numbered(cash)); // by a cheque stored with a number
        QVERIFY(store.RemoveUnfinished());
        // RemoveUnfinished drops both unfinished rows and leaves the cash cheque 00000007.
        QCOMPARE(t.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->value(0).toInt(), 1);
    }

    void oneDefaultAccountPerType()
    {
        TestDatabase t;
        DrawerAccountStore accounts(t.data);
        const QString transfer = ChequeTypes::Transfer().type;
        const QString cash = ChequeTypes::Cash().type;
        // No account exists yet, so no default is found.
        QVERIFY(!accounts.DefaultFor(transfer));

        DrawerAccount a{0,
                        QStringLiteral("建行朝阳支行"),
                        QStringLiteral("111"),
                        {},
                        {transfer, cash},
                        {transfer, cash}};
        a.id = accounts.Save(a);
        DrawerAccount b{0, QStringLiteral("建行西城支行"), QStringLiteral("222"), QStringLiteral("105"), {transfer},
                        {}};
        b.id = accounts.Save(b);
        QVERIFY(a.id > 0 && b.id > a.id);
        // a is the default for both types; b, saved later with no defaults, leaves the transfer
        // default with a.
        QCOMPARE(accounts.DefaultFor(transfer)->account, QStringLiteral("111"));

        b.defaultFor = {transfer};
        QCOMPARE(accounts.Save(b), b.id);
        // Saving b as the default for transfer moves that default from a to b, while a keeps cash.
        QCOMPARE(accounts.DefaultFor(transfer)->account, QStringLiteral("222"));
        QCOMPARE(accounts.DefaultFor(cash)->account, QStringLiteral("111"));
        QCOMPARE(accounts.ForType(transfer).size(), 2);
        // ForType lists the default first, so b comes before a despite its higher id.
        QCOMPARE(accounts.ForType(transfer).first().id, b.id); // the default first
        QCOMPARE(accounts.ForType(cash).size(), 1);
        QCOMPARE(accounts.All().last().bankCode, QStringLiteral("105"));

        QVERIFY(accounts.Delete(b.id));
        // Deleting b leaves transfer with no default; a is not made the default again.
        QVERIFY(!accounts.DefaultFor(transfer));
        QCOMPARE(accounts.All().size(), 1);
        // The count of 2 equals a's two types, b's one row having gone with it.
        QCOMPARE(t.data.OpenQuery(QStringLiteral("select count(*) from DrawerAccountType"))->value(0).toInt(), 2);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_ChequeBooks)
#include "tst_chequebooks.moc"
