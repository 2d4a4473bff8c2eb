// The cheque store on a real database file: what is stored comes back as it was, the key
// of a new cheque is that cheque's own, deletions and clean-ups take only their rows, and
// the indexed searches list exactly the rows of the plain "like" statement.
#include "core/AppEnvironment.h"
#include "core/ChequeTypes.h"
#include "data/ChequeLog.h"
#include "data/ChequeStore.h"
#include "data/Schema.h"
#include "data/SideConnection.h"
#include "testing/TestDatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <thread>

namespace {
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

// The list of the day the sample cheques are issued.
ChequeFilter sampleDay()
{
    ChequeFilter filter;
    filter.begin = filter.end = QDate(2026, 12, 13);
    return filter;
}

QStringList fieldsOf(const ChequeRecord &c)
{
    return {QString::number(c.id),
            c.date.toString(Qt::ISODate),
            c.number,
            c.type,
            c.bankName,
            c.account,
            c.drawer,
            c.amount,
            c.payee,
            c.remark,
            c.purpose,
            c.password,
            c.lineCode,
            c.stubPayee};
}

// Texts that a trigram index alone gets wrong: one and two characters, LIKE's own signs,
// quotes, case, Chinese, characters beyond 16 bits, blanks, empty and null.
const QStringList TrickyTexts = {u"华东建材有限公司"_qs,
                                 u"华东"_qs,
                                 u"东"_qs,
                                 u"货款 goods"_qs,
                                 u"ab"_qs,
                                 u"AB"_qs,
                                 u"aBc"_qs,
                                 u"xABCDx公司"_qs,
                                 u"100%"_qs,
                                 u"10%off"_qs,
                                 u"a_b"_qs,
                                 u"a_b_c"_qs,
                                 u"a\\b"_qs,
                                 u"c:\\x\\"_qs,
                                 u"it's"_qs,
                                 u"\"quoted\""_qs,
                                 u"O'Brien & \"Co\""_qs,
                                 u"  spaced  "_qs,
                                 u"Ünïcode ü"_qs,
                                 u"ÜNÏ"_qs,
                                 u"𠀀𠀁x"_qs,
                                 u"%"_qs,
                                 u"_"_qs,
                                 u"\\"_qs,
                                 u"'"_qs,
                                 u"10503320"_qs,
                                 u"5032"_qs,
                                 QString(),
                                 u""_qs};

// What the filters look for: each sign alone and in company, case, blanks around.
const QStringList SearchTexts = {u"华东"_qs, u"东"_qs,  u"华东建材"_qs, u"货款"_qs, u"a"_qs,     u"A"_qs,
                                 u"ab"_qs,   u"AB"_qs,  u"abc"_qs,      u"BCD"_qs,  u"%"_qs,     u"_"_qs,
                                 u"\\"_qs,   u"'"_qs,   u"\""_qs,       u"0%"_qs,   u"a_b"_qs,   u"_b"_qs,
                                 u"10%o"_qs, u"t's"_qs, u"\"Co\""_qs,   u" "_qs,    u"  ab "_qs, u"ü"_qs,
                                 u"Ü"_qs,    u"ünï"_qs, u"𠀀"_qs,       u"𠀀𠀁"_qs, u"𠀁x"_qs,   u"032"_qs,
                                 u"0"_qs,    u"zz"_qs,  u"公司"_qs,     u"c:\\"_qs};

// Stores one row per tricky text, the texts turned round between the three columns.
void storeTrickyRows(QSqlDatabase db, int from = 0)
{
    QSqlQuery insert(db);
    QVERIFY(insert.prepare(
        QStringLiteral("insert into BCheckList (CPRQ, ZPLX, JE, ZPHM, SKR, YT) values (?, ?, 1, ?, ?, ?)")));
    const int n = int(TrickyTexts.size());
    for (int i = 0; i < n; ++i) {
        insert.addBindValue(QDate(2026, 12, 13));
        insert.addBindValue(ChequeTypes::Transfer().type);
        for (int column = 0; column < 3; ++column)
            insert.addBindValue(TrickyTexts.at((from + i + column * 7) % n));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
}

QList<qint64> ids(std::unique_ptr<QSqlQuery> rows)
{
    QList<qint64> result;
    for (bool ok = rows->isValid(); ok; ok = rows->next())
        result << rows->value(0).toLongLong();
    return result;
}

// Every search text in each filter, and all three together, through the index and plainly.
void compareWithPlainStatement(TDataConnect &data)
{
    ChequeStore store(data);
    const SearchPlan everyIndex{true, true, true};
    int found = 0;
    for (const QString &text : SearchTexts) {
        for (int which = 0; which < 4; ++which) {
            ChequeFilter filter;
            filter.begin = QDate(2026, 1, 1);
            filter.end = QDate(2026, 12, 31);
            filter.textFilters = true;
            (which == 0 ? filter.number : which == 1 ? filter.payee : filter.purpose) = text;
            if (which == 3)
                filter.number = filter.payee = text;
            const SqlStatement plain = ChequeStore::ListStatement(filter, {});
            const SqlStatement indexed = ChequeStore::ListStatement(filter, everyIndex);
            const QList<qint64> expected = ids(data.OpenQuery(plain.sql, plain.values));
            QCOMPARE(ids(data.OpenQuery(indexed.sql, indexed.values)), expected);
            QCOMPARE(ids(store.List(filter)), expected);
            QCOMPARE(store.Totals(filter, everyIndex).rows, qint64(expected.size()));
            found += expected.size();
        }
    }
    QVERIFY(found > 100); // the texts do find rows
    // FTS5's own check of its index against the table.
    QVERIFY(data.ExecCommand(QStringLiteral("insert into ChequeSearch (ChequeSearch) values ('integrity-check')")));
}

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
        const qint64 second = store.Insert(sample(type, QStringLiteral("99999999.99"), QStringLiteral("2")));
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QVERIFY(store.Exists(first));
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
        QCOMPARE(store.Load(second)->number, QStringLiteral("2")); // the other row is untouched

        // Nothing under a key that no row has.
        QVERIFY(!store.Load(second + 1));
        QVERIFY(store.TypeOf(second + 1).isEmpty());
        cheque.id = second + 1;
        QVERIFY(store.Update(cheque));
        QVERIFY(!store.Load(second + 1));
    }

    void theKeyOfAnInsertIsTheNewRows()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        const qint64 kept =
            store.Insert(sample(ChequeTypes::Transfer().type, QStringLiteral("5"), QStringLiteral("1")));
        const qint64 newest = store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("6"), QStringLiteral("2")));
        QVERIFY(store.Delete(newest, u"admin"_qs));
        // Keys are never reused: a key held elsewhere (the query form's list, an open
        // entry form) never comes to mean another cheque.
        const qint64 next = store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("7"), QStringLiteral("3")));
        QVERIFY(next > newest);
        QCOMPARE(store.Load(next)->number, QStringLiteral("3"));

        // A refused insert (the amount may not be null) gives no key, never another row's.
        QCOMPARE(store.Insert(sample(ChequeTypes::Cash().type, QString())), 0);
        db.data.CloseDB();
        QCOMPARE(store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("8"))), 0);
        QVERIFY(!store.Update(sample(ChequeTypes::Cash().type, QStringLiteral("8"))));
        QVERIFY(!store.Delete(kept, u"admin"_qs));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.Load(kept));
        QVERIFY(db.data.Reconnect());
        QCOMPARE(numbers(db.data), (QStringList{"1", "3"}));
    }

    void deletionsTakeOnlyTheirRows_data()
    {
        QTest::addColumn<int>("what"); // 0: one row, 1: unfinished transfer cheques, 2: every unfinished cheque
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one cheque") << 0 << QStringList{"c0", "c5", "t0", "x0"};
        QTest::newRow("unfinished transfer cheques") << 1 << QStringList{"c0", "c5", "t5", "x0"};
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

        QVERIFY(what == 0   ? store.Delete(paid, u"admin"_qs)
                : what == 1 ? store.RemoveUnfinished(transfer)
                            : store.RemoveUnfinished());
        QCOMPARE(numbers(db.data), left);
    }

    // A void cheque stays with its reason, operator and time; prints count up as print,
    // then reprint; a deletion leaves the cheque's number, amount, payee and type in the log.
    void voidAndDeletionLeaveATrace()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        ChequeLog log(db.data);
        const QString transfer = ChequeTypes::Transfer().type;
        const qint64 printed = store.Insert(sample(transfer, u"1234.5"_qs, u"101"_qs));
        const qint64 plain = store.Insert(sample(transfer, u"8"_qs, u"102"_qs));
        SetNow(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        QVERIFY(log.RecordPrint(printed, u"甲"_qs, u"LQ-630K"_qs));
        QVERIFY(log.RecordExport(printed, ChequeLogKind::ExportPdf, u"甲"_qs, u"/tmp/a.pdf"_qs));
        QVERIFY(log.RecordPrint(printed, u"乙"_qs, u"LQ-630K"_qs));
        QVERIFY(log.RecordPrint(printed + 100, u"乙"_qs, u"LQ-630K"_qs)); // no cheque, nothing logged

        ChequeFilter filter = sampleDay();
        auto statuses = [&] {
            QStringList shown;
            for (auto row = store.List(filter); row->isValid(); row->next())
                shown << QStringList{row->value(u"支票号码"_qs).toString(), row->value(u"状态"_qs).toString(),
                                     row->value(u"作废原因"_qs).toString(), row->value(u"作废人"_qs).toString(),
                                     ChequeLog::TimeText(row->value(u"作废时间"_qs))}
                             .join(u'|');
            return shown;
        };
        QCOMPARE(statuses(), (QStringList{u"102|未打印|||"_qs, u"101|已打印 2 次|||"_qs}));
        QCOMPARE(log.State(printed).prints, 2);

        QVERIFY(!store.Void(printed, u"\u202E错写额金"_qs, u"乙"_qs)); // a reason shown reordered
        QVERIFY(store.Void(printed, u"金额写错"_qs, u"乙"_qs));
        QVERIFY(!store.Void(printed, u"again"_qs, u"丙"_qs)); // void once only
        QVERIFY(!store.Void(printed + 100, u"x"_qs, u"丙"_qs));
        QCOMPARE(statuses(), (QStringList{u"102|未打印|||"_qs, u"101|已作废|金额写错|乙|2026-12-13 09:05:07"_qs}));
        QVERIFY(log.State(printed).isVoid && !log.State(plain).isVoid);

        QVERIFY(store.Delete(printed, u"丙"_qs));
        SetNow({});
        QVERIFY(!log.State(printed).exists);
        QStringList kept;
        for (const ChequeLogEntry &e : log.Entries(printed))
            kept << QStringList{e.kind, e.operatorName, e.time, e.target, e.number, e.amount, e.payee, e.type}.join(
                u'|');
        const QString cheque = u"|101|1234.5|"_qs + sample(transfer, {}).payee + u'|' + transfer;
        QCOMPARE(kept, (QStringList{u"打印|甲|2026-12-13 09:05:07|LQ-630K"_qs + cheque,
                                    u"导出PDF|甲|2026-12-13 09:05:07|/tmp/a.pdf"_qs + cheque,
                                    u"重打|乙|2026-12-13 09:05:07|LQ-630K"_qs + cheque,
                                    u"作废|乙|2026-12-13 09:05:07|金额写错"_qs + cheque,
                                    u"删除|丙|2026-12-13 09:05:07|"_qs + cheque}));
        QVERIFY(log.Entries(printed + 100).isEmpty());

        // The whole register's log keeps the deleted cheque's rows, by day, number and kind.
        const QDate day(2026, 12, 13);
        auto count = [&](const ChequeLogFilter &filter) { return log.Entries(filter).size(); };
        QCOMPARE(count({day, day, {}, {}}), 5);
        QCOMPARE(count({day.addDays(-3), day, u"101"_qs, ChequeLogKind::Deletion}), 1);
        QCOMPARE(count({day, day, u"102"_qs, {}}), 0);
        QCOMPARE(count({day.addDays(1), day.addDays(1), {}, {}}), 0);
        QCOMPARE(count({day.addDays(-1), day.addDays(-1), {}, {}}), 0);
    }

    // Every change of a stored cheque is logged with what it was and what it became; once
    // printed, the cheque is the paper's record: no write changes it, whoever calls.
    void changesAreLoggedAndPrintedChequesKept()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        ChequeLog log(db.data);
        const QString transfer = ChequeTypes::Transfer().type;
        ChequeRecord cheque = sample(transfer, u"3200.50"_qs, u"00000110"_qs);
        cheque.id = store.Insert(cheque);
        SetNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        const ChequeRecord loaded = *store.Load(cheque.id);

        ChequeRecord changed = loaded;
        changed.drawer = u"李四"_qs;
        QVERIFY(store.Update(changed)); // only who wrote it: nothing on the paper changed
        QVERIFY(log.Entries(cheque.id).isEmpty());
        const ChequeRecord rewritten = *store.Load(cheque.id);
        changed.amount = u"500"_qs;
        changed.payee = u"广州南方印务"_qs;
        QCOMPARE(store.UpdateLoaded(changed, rewritten), EditOutcome::Written);
        const QList<ChequeLogEntry> entries = log.Entries(cheque.id);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(QStringList({entries[0].kind, entries[0].operatorName, entries[0].time, entries[0].target}),
                 QStringList({ChequeLogKind::Change, u"李四"_qs, u"2026-12-13 10:00:00"_qs,
                              u"金额：3200.5 → 500；收款人："_qs + loaded.payee + u" → 广州南方印务"_qs}));

        QVERIFY(log.RecordPrint(cheque.id, u"李四"_qs, u"LQ-630K"_qs));
        const ChequeRecord printed = *store.Load(cheque.id);
        ChequeRecord again = printed;
        again.drawer = u"王五"_qs;
        again.amount = u"500.00"_qs;                              // the same amount
        QCOMPARE(store.Store(again, {}, &printed).id, cheque.id); // to be printed again
        again.number = u"00000111"_qs;
        QVERIFY(!store.Update(again));
        QCOMPARE(store.UpdateLoaded(again, printed), EditOutcome::Unchangeable);
        const StoreResult refused = store.Store(again, {}, &printed);
        QCOMPARE(refused.id, 0);
        QCOMPARE(refused.edit, EditOutcome::Unchangeable);
        QCOMPARE(fieldsOf(*store.Load(cheque.id)), fieldsOf(printed));
        QCOMPARE(log.Entries(cheque.id).size(), 2);
        SetNow({});
    }

    // The count and sum leave the void cheques out, exact to the fen where doubles would blur.
    void totalsLeaveOutVoidChequesToTheFen()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        const QString transfer = ChequeTypes::Transfer().type;
        const QStringList amounts{u"0.1"_qs,         u"0.2"_qs,         u"0.29"_qs, u"12345678.91"_qs,
                                  u"99999999.99"_qs, u"99999999.99"_qs, u"0.07"_qs};
        QList<qint64> ids;
        for (const QString &amount : amounts)
            ids << store.Insert(sample(transfer, amount));
        store.Insert(sample(transfer, u"0"_qs)); // unfinished: not listed
        QVERIFY(store.Void(ids.at(4), u"x"_qs, u"甲"_qs));
        const ChequeFilter filter = sampleDay();
        const ListTotals totals = store.Totals(filter, store.Plan(filter));
        QCOMPARE(totals.rows, qint64(7));
        QCOMPARE(totals.voided, qint64(1));
        QCOMPARE(totals.fen, qint64(10 + 20 + 29 + 1234567891 + 9999999999 + 7));
    }

    void sortedPagesListEveryRowOnce_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::newRow("amount up") << 6 << false;
        QTest::newRow("amount down") << 6 << true;
        QTest::newRow("payee up") << 7 << false;
        QTest::newRow("status down") << 12 << true;
        QTest::newRow("newest first") << -1 << false;
    }
    // Pages counted from either end put together give the whole list in its order: ties
    // (many equal amounts and payees) broken by the key, so no row shows twice or never.
    void sortedPagesListEveryRowOnce()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        TestDatabase db;
        ChequeStore store(db.data);
        QList<qint64> ids;
        for (int i = 0; i < 23; ++i) {
            ChequeRecord c = sample(ChequeTypes::Transfer().type, QString::number(1 + i % 4 * 10), QString::number(i));
            c.payee = i % 3 ? u"乙"_qs : QString();
            ids << store.Insert(c);
        }
        QVERIFY(ChequeLog(db.data).RecordPrint(ids.at(5), u"甲"_qs, {}));
        QVERIFY(store.Void(ids.at(9), u"x"_qs, u"甲"_qs));
        ChequeFilter filter = sampleDay();
        filter.order = {column, descending};
        const SearchPlan plan = store.Plan(filter);

        auto keysOf = [](std::unique_ptr<QSqlQuery> rows) {
            QList<qint64> keys;
            for (bool ok = rows->isValid(); ok; ok = rows->next())
                keys << rows->value(0).toLongLong();
            return keys;
        };
        const QList<qint64> whole = keysOf(store.List(filter));
        QCOMPARE(whole.size(), ids.size());
        QList<qint64> paged;
        for (qint64 first = 0; first < 14; first += 7) // from the start
            paged += keysOf(store.ListPage(filter, plan, {{}, false, first, 7}));
        QList<qint64> fromEnd = keysOf(store.ListPage(filter, plan, {{}, true, 0, 9})); // the rest, from the end
        std::reverse(fromEnd.begin(), fromEnd.end());
        QCOMPARE(paged + fromEnd, whole);

        // The whole list in the expected order, the key breaking ties the same way.
        QList<qint64> expected = ids;
        auto key = [&](qint64 id) -> QVariant {
            const qsizetype i = ids.indexOf(id);
            switch (column) {
            case 6:
                return 1 + i % 4 * 10;
            case 7:
                return i % 3 ? u"乙"_qs : u""_qs;
            case 12:
                return i == 9 ? -1 : i == 5 ? 1 : 0;
            default:
                return id;
            }
        };
        std::sort(expected.begin(), expected.end(), [&](qint64 a, qint64 b) {
            const int order = QVariant::compare(key(a), key(b)) == QPartialOrdering::Less      ? -1
                              : QVariant::compare(key(a), key(b)) == QPartialOrdering::Greater ? 1
                                                                                               : 0;
            const bool less = order != 0 ? order < 0 : a < b;
            return column < 0 ? a > b : descending ? !less && a != b : less;
        });
        QCOMPARE(whole, expected);
    }

    void printRowHasTheLineCodeOfItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("lineCode");
        QTest::newRow("transfer") << ChequeTypes::Transfer().type << true;
        QTest::newRow("cash") << ChequeTypes::Cash().type << false;
        QTest::newRow("a type the registry does not know") << QStringLiteral("其他支票") << true;
    }
    void printRowHasTheLineCodeOfItsType()
    {
        QFETCH(QString, type);
        QFETCH(bool, lineCode);
        TestDatabase db;
        ChequeStore store(db.data);
        const qint64 id = store.Insert(sample(ChequeTypes::Transfer().type, QStringLiteral("1234.5")));
        const auto row = store.PrintRow(id, type);
        QVERIFY(row->isValid());
        const QSqlRecord record = row->record();
        QCOMPARE(record.fieldName(0), QStringLiteral("出票日期"));
        QCOMPARE(record.value(QStringLiteral("金额")).toDouble(), 1234.5);
        QCOMPARE(record.fieldName(record.count() - 1), lineCode ? QStringLiteral("行号") : QStringLiteral("密码"));
        QVERIFY(!store.PrintRow(id + 1, type)->isValid());
    }

    // Two cashiers on one register: inserts at the same moment each get a key of their own,
    // and an edit never silently overwrites what the other saved or deleted since loading.
    void twoCashiersAtOnce()
    {
        TestDatabase db;
        const auto insertMany = [](QList<qint64> *keys) {
            TDataConnect data;
            if (!data.ConnectDB())
                return;
            ChequeStore store(data);
            for (int i = 0; i < 40; ++i)
                *keys << store.Insert(sample(ChequeTypes::Transfer().type, QStringLiteral("1"), QString::number(i)));
        };
        QList<qint64> first, second;
        std::thread one(insertMany, &first), other(insertMany, &second);
        one.join();
        other.join();
        QCOMPARE(first.size() + second.size(), 80);
        QSet<qint64> keys(first.begin(), first.end());
        keys.unite(QSet<qint64>(second.begin(), second.end()));
        QVERIFY(!keys.contains(0));
        QCOMPARE(keys.size(), 80);

        TDataConnect secondCashier;
        QVERIFY(secondCashier.ConnectDB());
        ChequeStore mine(db.data), theirs(secondCashier);
        ChequeRecord written = sample(ChequeTypes::Cash().type, QStringLiteral("1234.50"));
        written.remark = QString(); // null, read back as empty
        written.id = mine.Insert(written);
        const ChequeRecord loaded = *mine.Load(written.id);
        QCOMPARE(theirs.Load(written.id)->number, written.number);

        using Outcome = EditOutcome;
        ChequeRecord myEdit = loaded, theirEdit = loaded;
        myEdit.payee = QStringLiteral("甲公司");
        theirEdit.amount = QStringLiteral("99");
        // What one wrote is what one loaded: saving twice is no conflict with oneself.
        QCOMPARE(theirs.UpdateLoaded(theirEdit, written), Outcome::Written);
        QCOMPARE(theirs.UpdateLoaded(theirEdit, theirEdit), Outcome::Written);
        QCOMPARE(mine.UpdateLoaded(myEdit, loaded), Outcome::ChangedElsewhere);
        QCOMPARE(mine.Load(written.id)->amount, QStringLiteral("99"));
        QCOMPARE(mine.Load(written.id)->payee, loaded.payee);
        QVERIFY(theirs.Delete(written.id, u"乙"_qs));
        QCOMPARE(mine.UpdateLoaded(myEdit, loaded), Outcome::DeletedElsewhere);
        QVERIFY(!mine.Exists(written.id));
    }

    // Two cashiers printing the same cheques at once: each cheque is printed once and
    // reprinted once, never printed twice.
    void printsAtOnceCountOnce()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        QList<qint64> cheques;
        for (int i = 0; i < 30; ++i)
            cheques << store.Insert(sample(ChequeTypes::Transfer().type, u"5"_qs, QString::number(i)));
        const auto printAll = [&cheques](const QString &cashier, bool *allLogged) {
            TDataConnect data;
            *allLogged = data.ConnectDB();
            for (const qint64 id : cheques)
                *allLogged = *allLogged && ChequeLog(data).RecordPrint(id, cashier, u"LQ-630K"_qs);
        };
        bool first = false, second = false;
        std::thread one(printAll, u"甲"_qs, &first), other(printAll, u"乙"_qs, &second);
        one.join();
        other.join();
        QVERIFY(first && second);
        for (const qint64 id : cheques) {
            QStringList kinds;
            for (const ChequeLogEntry &entry : ChequeLog(db.data).Entries(id))
                kinds << entry.kind;
            kinds.sort();
            QCOMPARE(kinds, (QStringList{ChequeLogKind::Print, ChequeLogKind::Reprint}));
        }
    }

    // A connection that the server drops fails the statement with a clear reason; the next
    // statement connects again.
    void droppedConnectionSaysSoAndRecovers()
    {
        if (!TestDatabase::OnServer())
            QSKIP("a file has no connection to lose");
        TestDatabase db;
        ChequeStore store(db.data);
        const qint64 pid = db.data.OpenQuery(QStringLiteral("select pg_backend_pid()"))->value(0).toLongLong();
        TDataConnect admin;
        QVERIFY(admin.ConnectDB());
        QVERIFY(admin.OpenQuery(QStringLiteral("select pg_terminate_backend(?)"), {pid})->value(0).toBool());

        QCOMPARE(store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("5"))), 0);
        QVERIFY2(db.data.LastError().startsWith(u"无法连接到数据库服务器："), qPrintable(db.data.LastError()));
        const qint64 id = store.Insert(sample(ChequeTypes::Cash().type, QStringLiteral("5")));
        QVERIFY2(id > 0, qPrintable(db.data.LastError()));
        QCOMPARE(numbers(admin), QStringList{u"10503320"_qs});
    }

    // Another cashier's session that holds the program's lock or a row and does not let go
    // costs a wait of a few seconds, then a word that the register is busy; it frees nothing.
    void heldLockGivesUpWithAWord_data()
    {
        QTest::addColumn<QString>("held"); // %1: the program's lock, %2: the cheque's key
        QTest::newRow("the program's lock") << QStringLiteral("select pg_advisory_xact_lock(%1) where %2 > 0");
        QTest::newRow("the cheque's row")
            << QStringLiteral("select ID from BCheckList where ID = %2 and %1 > 0 for update");
    }
    void heldLockGivesUpWithAWord()
    {
        QFETCH(QString, held);
        if (!TestDatabase::OnServer())
            QSKIP("a file has SQLite's busy wait");
        TestDatabase db;
        ChequeStore store(db.data);
        ChequeRecord cheque = sample(ChequeTypes::Cash().type, QStringLiteral("5"));
        cheque.id = store.Insert(cheque);
        QVERIFY(cheque.id > 0);

        TDataConnect other;
        QVERIFY(other.ConnectDB());
        QVERIFY(other.database().transaction());
        QVERIFY(other.OpenQuery(held.arg(Schema::ApplicationId).arg(cheque.id))->isValid());
        ChequeRecord edited = cheque;
        edited.payee = QStringLiteral("甲公司");
        QCOMPARE(store.Store(edited, {}, &cheque).id, 0);
        QCOMPARE(db.data.LastError(), QStringLiteral("登记簿正被其他出纳使用，请稍后再试。"));
        QVERIFY(other.database().rollback());
        QCOMPARE(store.Store(edited, {}, &cheque).id, cheque.id);
    }

    // The search index stays in step with the table: after the rows are written, after
    // updates, deletions and inserts, and after an upgrade of a file made without it.
    void indexedSearchesListThePlainRows_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::addColumn<bool>("edited");
        QTest::newRow("new register") << false << false;
        QTest::newRow("new register, edited") << false << true;
        QTest::newRow("upgraded register") << true << false;
        QTest::newRow("upgraded register, edited") << true << true;
    }
    void indexedSearchesListThePlainRows()
    {
        QFETCH(bool, upgraded);
        QFETCH(bool, edited);
        SKIP_ON_SERVER("the search index is the file's; a server runs the plain statement");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DaruZuzor.mdb"));
        TDataConnect data;
        if (upgraded) {
            SideConnection file(path);
            QCOMPARE(Schema::CreateVersion(file.db(), 1), QString());
            storeTrickyRows(file.db());
        } else {
            QCOMPARE(Schema::CreateDatabaseFile(path, QStringLiteral("pw")), QString());
        }
        QVERIFY(data.ConnectFile(path));
        if (!upgraded)
            storeTrickyRows(data.database());
        if (edited) {
            QVERIFY(data.ExecCommand(QStringLiteral("update BCheckList set SKR = YT, YT = ZPHM where ID % 3 = 0")));
            QVERIFY(data.ExecCommand(QStringLiteral("update BCheckList set ZPHM = 'ab%_' || ZPHM where ID % 4 = 1")));
            QVERIFY(data.ExecCommand(QStringLiteral("delete from BCheckList where ID % 5 = 2")));
            storeTrickyRows(data.database(), 3);
        }
        compareWithPlainStatement(data);
    }
};

QTEST_GUILESS_MAIN(tst_ChequeStore)
#include "tst_chequestore.moc"
