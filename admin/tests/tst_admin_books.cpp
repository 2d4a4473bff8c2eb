// zavuve-admin books, run as a user would: the ledger of a book with printed, void, spoiled
// and unused leaves and a gap, on standard output and read back from CSV and a workbook.
#include "admin/tests/AdminProcess.h"
#include "core/ChequeTypes.h"
#include "data/ChequeLedger.h"
#include "data/ChequeLog.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"
#include "testing/ExportReader.h"
#include "testing/TestDatabase.h"

#include <QFile>
#include <QTest>

namespace {
const QString Account = QStringLiteral("11001018800053012345");
const QString Transfer = ChequeTypes::Transfer().type;

// Number and state of each leaf, then the cheque outside the books, as the ledger lists them.
const QStringList Expected{
    u"00000101|已打印 1 次"_qs, u"00000102|未用"_qs, u"00000103|空白作废"_qs,
    u"00000104|作废"_qs,        u"00000105|未用"_qs, u"00000200|已开未打印"_qs,
};
}

class TestAdminBooks : public QObject {
    Q_OBJECT
    TestDatabase db_;

    // Stores a transfer cheque with this number on the test account, dated 2026-12-13, for 3200.5
    // to one payee, and returns its id, so the ledger has a date, payee and amount to show.
    qint64 cheque(const QString &number)
    {
        ChequeRecord c;
        c.date = QDate(2026, 12, 13);
        c.number = number;
        c.type = Transfer;
        c.account = Account;
        c.amount = QStringLiteral("3200.5");
        c.payee = QStringLiteral("华东建材");
        return ChequeStore(db_.data).Insert(c);
    }

private Q_SLOTS:
    // Builds one book of five leaves, 00000101 to 00000105. Leaf 101 is printed once, 104 is saved
    // and voided, 103 is voided blank, and 102 and 105 stay unused; 00000200 is saved outside any
    // book and never printed.
    void initTestCase()
    {
        DrawerAccount account{0, QStringLiteral("建行朝阳支行"), Account, {}, {Transfer}, {Transfer}};
        account.id = DrawerAccountStore(db_.data).Save(account);
        QVERIFY(ChequeBookStore(db_.data).Insert({0, account.id, Transfer, QStringLiteral("00000101"), 5}) > 0);
        QVERIFY(ChequeLog(db_.data).RecordPrint(cheque(QStringLiteral("00000101")), u"甲"_qs, u"p"_qs));
        QVERIFY(ChequeStore(db_.data).Void(cheque(QStringLiteral("00000104")), u"写错"_qs, u"甲"_qs));
        QCOMPARE(ChequeLedger(db_.data).VoidBlank(Transfer, QStringLiteral("00000103"), u"撕坏"_qs, u"甲"_qs),
                 QString());
        cheque(QStringLiteral("00000200"));
    }

    void listed()
    {
        // admin starts the built program as a separate process, so the ledger is read only through
        // the database file.
        const Run run = admin({"books", "--db", db_.path()});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // The first line is a header, hence one more line than the six expected leaves.
        QCOMPARE(lines.size(), Expected.size() + 1);
        QStringList leaves;
        // Tab fields 3 and 4 hold the number and the state; joining them with '|' gives the form
        // used by Expected.
        for (const QString &line : lines.mid(1))
            leaves << line.section(u'\t', 3, 4).replace(u'\t', u'|');
        QCOMPARE(leaves, Expected);
        QVERIFY(lines.at(2).endsWith(u"\t跳号"));
        QVERIFY(lines.at(6).endsWith(u"\t不在支票簿中"));
    }

    void exportedAndReadBack()
    {
        for (const QString format : {"csv", "xlsx"}) {
            const QString target = db_.folder() + u"books." + format;
            const Run run = admin({"books", "--db", db_.path(), u"--" + format, target});
            QVERIFY2(run.code == 0, qPrintable(run.err));
            QStringList leaves;
            if (format == u"csv") {
                QFile csv(target);
                QVERIFY(csv.open(QIODevice::ReadOnly));
                const QList<QStringList> records = ParseCsv(QString::fromUtf8(csv.readAll().mid(3)));
                QCOMPARE(records.first(),
                         (QStringList{u"账号"_qs, u"支票类型"_qs, u"支票簿"_qs, u"支票号码"_qs, u"状态"_qs,
                                      u"出票日期"_qs, u"收款人"_qs, u"金额"_qs, u"备注"_qs}));
                for (const QStringList &record : records.mid(1))
                    leaves << record.at(3) + u'|' + record.at(4);
                // Row 1 is leaf 00000101, with its date, payee and amount; the amount is written
                // with two decimals although it was stored as "3200.5".
                QCOMPARE(records.at(1).mid(5, 3), (QStringList{u"2026-12-13"_qs, u"华东建材"_qs, u"3200.50"_qs}));
                // Row 2 is the unused leaf 00000102: it has no date, payee or amount, and 跳号 in
                // the remark column.
                QCOMPARE(records.at(2).mid(5, 4), (QStringList{{}, {}, {}, u"跳号"_qs}));
            } else {
                const QMap<QString, SheetCell> cells = SheetCells(Unzipped(target, "xl/worksheets/sheet1.xml"));
                // Sheet rows start at 2, under the header row, and columns D and E hold the number
                // and the state, like CSV fields 3 and 4.
                for (int row = 2; row < Expected.size() + 2; ++row)
                    leaves << cells.value(u'D' + QString::number(row)).value + u'|'
                                  + cells.value(u'E' + QString::number(row)).value;
                QCOMPARE(cells.value(u"H2"_qs).value.toDouble(), 3200.5);
                // The date cell holds a value that SheetDate turns into a QDate, not text.
                QCOMPARE(SheetDate(cells.value(u"F2"_qs).value), QDate(2026, 12, 13));
                QVERIFY(!cells.contains(u"H3"_qs)); // an unused leaf has no amount
            }
            QCOMPARE(leaves, Expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestAdminBooks)
#include "tst_admin_books.moc"
