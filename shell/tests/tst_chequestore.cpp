// The cheque store on a real database file: what is stored comes back as it was, the key
// of a new cheque is that cheque's own, and deletions and clean-ups take only their rows.
#include "ChequeStore.h"
#include "ChequeTypes.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <QTest>

namespace {
// Every field is filled. The payee holds a quote, % and _, so storing and matching it only works
// when values are bound rather than pasted into the SQL.
ChequeRecord sample(const QString &type, const QString &amount, const QString &number = QStringLiteral("10503320"))
{
    ChequeRecord c;
    c.date = QDate(2026, 12, 13);
    c.number = number;
    c.type = type;
    c.bankName = QStringLiteral("建行朝阳支行");
    c.account = QStringLiteral("11001018800053012345");
    c.drawer = QStringLiteral("张三");
    c.amount = amount;
    c.payee = QStringLiteral("北京某某科技有限公司 'x' %_");
    c.remark = QStringLiteral("合同尾款");
    c.purpose = QStringLiteral("货款");
    c.password = QStringLiteral("1234567890123456");
    c.lineCode = QStringLiteral("105100000017");
    c.stubPayee = QStringLiteral("某某科技");
    return c;
}

// Flattens a record to strings, so QCOMPARE shows which field differs. The date is in ISO form.
QStringList fieldsOf(const ChequeRecord &c)
{
    return {QString::number(c.id), c.date.toString(Qt::ISODate), c.number, c.type, c.bankName, c.account,
            c.drawer, c.amount, c.payee, c.remark, c.purpose, c.password, c.lineCode, c.stubPayee};
}

// The stored cheque numbers in sorted order, used to see which rows remain. The loop starts at
// isValid because the query comes back already on its first row.
QStringList numbers(TDataConnect &data)
{
    QStringList result;
    auto rows = data.OpenQuery(QStringLiteral("select ZPHM from BCheckList order by ZPHM"));
    for (bool ok = rows->isValid(); ok; ok = rows->next())
        result << rows->value(0).toString();
    return result;
}
}

class tst_ChequeStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One type with a line code and one without, covering both column lists.
    void storedChequesComeBackAsTheyWere_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("transfer, with line code") << ChequeTypes::Transfer().type;
        QTest::newRow("cash, no line code") << ChequeTypes::Cash().type;
    }
    void storedChequesComeBackAsTheyWere()
    {
        QFETCH(QString, type);
        TestDatabase db;
        ChequeStore store(db.data);

        ChequeRecord cheque = sample(type, QStringLiteral("1234.5"));
        cheque.id = 77; // ignored: the insert gives the key
        const qint64 first = store.Insert(cheque);
        // An amount with eight digits before the point must come back as the same text.
        const qint64 second = store.Insert(sample(type, QStringLiteral("99999999.99"), QStringLiteral("2")));
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QVERIFY(store.Exists(first));
        // second + 1 is a key that no row has yet.
        QVERIFY(!store.Exists(second + 1));

        cheque.id = first;
        if (!ChequeTypes::Find(type)->hasLineCode)
            cheque.lineCode.clear(); // a type without one never writes it
        QCOMPARE(fieldsOf(*store.Load(first)), fieldsOf(cheque));
        QCOMPARE(store.Load(second)->amount, QStringLiteral("99999999.99"));
        QCOMPARE(store.TypeOf(first), type);

        cheque.number = QStringLiteral("10503321");
        cheque.amount = QStringLiteral("0.05");
        cheque.payee = QStringLiteral("乙公司");
        cheque.date = QDate(2027, 1, 2);
        QVERIFY(store.Update(cheque));
        QCOMPARE(fieldsOf(*store.Load(first)), fieldsOf(cheque));
        // Checks that Update's where clause touched only the first row.
        QCOMPARE(store.Load(second)->number, QStringLiteral("2")); // the other row is untouched

        // Nothing under a key that no row has.
        QVERIFY(!store.Load(second + 1));
        QVERIFY(store.TypeOf(second + 1).isEmpty());
        cheque.id = second + 1;
        // Updating a key no row has succeeds but creates no row.
        QVERIFY(store.Update(cheque));
        QVERIFY(!store.Load(second + 1));
    }

    void theKeyOfAnInsertIsTheNewRows()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        const qint64 kept = store.Insert(sample(ChequeTypes::Transfer().type, QStringLiteral("5"), QStringLiteral("1")));
        const qint64 newest = store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("6"), QStringLiteral("2")));
        QVERIFY(store.Delete(newest));
        // Keys are never reused: a key held elsewhere (the query form's list, an open
        // entry form) never comes to mean another cheque.
        const qint64 next = store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("7"), QStringLiteral("3")));
        QVERIFY(next > newest);
        QCOMPARE(store.Load(next)->number, QStringLiteral("3"));

        // A refused insert (the amount may not be null) gives no key, never another row's.
        QCOMPARE(store.Insert(sample(ChequeTypes::Cash().type, QString())), 0);
        // With the connection closed, every call fails: Insert gives 0, Update and Delete give
        // false, and Load throws DatabaseError.
        db.data.CloseDB();
        QCOMPARE(store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("8"))), 0);
        QVERIFY(!store.Update(sample(ChequeTypes::Cash().type, QStringLiteral("8"))));
        QVERIFY(!store.Delete(kept));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.Load(kept));
        QVERIFY(db.data.Reconnect());
        // Only "1" and "3" remain, so none of the refused writes landed.
        QCOMPARE(numbers(db.data), (QStringList{"1", "3"}));
    }

    void deletionsTakeOnlyTheirRows_data()
    {
        // In the row numbers, the letter is the type (t transfer, c cash, x a type the registry
        // does not know) and the digit tells a zero amount from a positive one.
        QTest::addColumn<int>("what"); // 0: one row, 1: unfinished transfer cheques, 2: every unfinished cheque
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one cheque") << 0 << QStringList{"c0", "c5", "t0", "x0"};
        // Only t0 goes: a transfer cheque with amount 0.
        QTest::newRow("unfinished transfer cheques") << 1 << QStringList{"c0", "c5", "t5", "x0"};
        // All three zero amounts go, including the unknown type's.
        QTest::newRow("every unfinished cheque") << 2 << QStringList{"c5", "t5"};
    }
    void deletionsTakeOnlyTheirRows()
    {
        QFETCH(int, what);
        QFETCH(QStringList, left);
        TestDatabase db;
        ChequeStore store(db.data);
        const QString transfer = ChequeTypes::Transfer().type, cash = ChequeTypes::Cash().type;
        store.Insert(sample(transfer, QStringLiteral("0"), QStringLiteral("t0")));
        const qint64 paid = store.Insert(sample(transfer, QStringLiteral("0.01"), QStringLiteral("t5")));
        store.Insert(sample(cash, QStringLiteral("0"), QStringLiteral("c0")));
        store.Insert(sample(cash, QStringLiteral("5"), QStringLiteral("c5")));
        store.Insert(sample(QStringLiteral("其他支票"), QStringLiteral("0"), QStringLiteral("x0")));

        QVERIFY(what == 0 ? store.Delete(paid) : what == 1 ? store.RemoveUnfinished(transfer) : store.RemoveUnfinished());
        QCOMPARE(numbers(db.data), left);
    }

    void printRowHasTheLineCodeOfItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("lineCode");
        QTest::newRow("transfer") << ChequeTypes::Transfer().type << true;
        QTest::newRow("cash") << ChequeTypes::Cash().type << false;
        // PrintedAs treats a type the registry does not know as having a line code.
        QTest::newRow("a type the registry does not know") << QStringLiteral("其他支票") << true;
    }
    void printRowHasTheLineCodeOfItsType()
    {
        QFETCH(QString, type);
        QFETCH(bool, lineCode);
        TestDatabase db;
        ChequeStore store(db.data);
        // The row is stored as a transfer cheque and printed as each type in turn, so the columns
        // follow the type asked for.
        const qint64 id = store.Insert(sample(ChequeTypes::Transfer().type, QStringLiteral("1234.5")));
        const auto row = store.PrintRow(id, type);
        QVERIFY(row->isValid());
        const QSqlRecord record = row->record();
        QCOMPARE(record.fieldName(0), QStringLiteral("出票日期"));
        QCOMPARE(record.value(QStringLiteral("金额")).toDouble(), 1234.5);
        // When 行号 is left out, 密码 ends the column list.
        QCOMPARE(record.fieldName(record.count() - 1), lineCode ? QStringLiteral("行号") : QStringLiteral("密码"));
        QVERIFY(!store.PrintRow(id + 1, type)->isValid());
    }
};

// QTEST_GUILESS_MAIN is used because the store needs no widgets.
QTEST_GUILESS_MAIN(tst_ChequeStore)
#include "tst_chequestore.moc"
