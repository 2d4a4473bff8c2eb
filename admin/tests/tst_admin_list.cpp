// zavuve-admin list, run as a user would: the list of the query form's filters written to a
// file, and the refusals that leave nothing under the target's name.
#include "admin/tests/AdminProcess.h"
#include "data/ChequeStore.h"
#include "testing/ExportReader.h"
#include "testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Each test function gets a fresh database from init holding five cheques, runs the list command
// as a separate process, and then checks its exit code, what it printed and the files it left;
// cleanup resets db_, so no cheque passes from one test function to the next.
class TestAdminList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Stores a cheque with a fixed type, bank, account, operator and amount of 100.5, varying only
    // the date, number, payee and purpose; a failed insert is recorded as a test failure.
    void store(const QDate &date, const QString &number, const QString &payee, const QString &purpose)
    {
        // The fields are positional, so their order must follow ChequeRecord's declaration.
        ChequeRecord cheque{0,
                            date,
                            number,
                            QStringLiteral("建行转账支票"),
                            QStringLiteral("建设银行"),
                            QStringLiteral("31001"),
                            QStringLiteral("admin"),
                            QStringLiteral("100.5"),
                            payee,
                            QString(),
                            purpose,
                            QString(),
                            QString(),
                            QString()};
        QVERIFY(ChequeStore(db_->data).Insert(cheque) > 0);
    }
    // The name is appended straight to folder(), so this relies on folder() ending with a
    // separator.
    QString file(const QString &name) const { return db_->folder() + name; }

private Q_SLOTS:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        // The five dates are chosen around the December range that the tests pass: 001 (30
        // November) and 005 (1 January) lie one day outside it, and 002 and 004 lie on its first
        // and last days.
        store(QDate(2026, 11, 30), QStringLiteral("001"), QStringLiteral("甲公司"), QStringLiteral("货款"));
        store(QDate(2026, 12, 1), QStringLiteral("002"), QStringLiteral("甲公司"), QStringLiteral("运费"));
        store(QDate(2026, 12, 15), QStringLiteral("003"), QStringLiteral("乙公司"), QStringLiteral("货款"));
        store(QDate(2026, 12, 31), QStringLiteral("004"), QStringLiteral("甲公司"), QStringLiteral("货款"));
        store(QDate(2027, 1, 1), QStringLiteral("005"), QStringLiteral("甲公司"), QStringLiteral("货款"));
    }
    void cleanup() { db_.reset(); }

    void filters_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("numbers");
        // With no filter the whole range is listed, newest first: 004, 003, 002. The range's own
        // edge days are included and the cheques one day outside are left out.
        QTest::newRow("a month") << QStringList{} << QStringList{"004", "003", "002"};
        // "甲" matches the payee 甲公司 by part of its name. 001 and 005 also match but fall outside
        // the range, so only 004 and 002 remain.
        QTest::newRow("payee") << QStringList{"--payee", "甲"} << QStringList{"004", "002"};
        // Filters combine: 002's purpose is 运费, so only 004 matches both.
        QTest::newRow("payee and purpose") << QStringList{"--payee", "甲", "--purpose", "货"} << QStringList{"004"};
        // "03" matches the number 003 by part of it.
        QTest::newRow("number") << QStringList{"--number", "03"} << QStringList{"003"};
        // "-5" must be taken as the value of --number, not as an option; no number contains it, so
        // the command succeeds with an empty list.
        QTest::newRow("a value starting with -") << QStringList{"--number", "-5"} << QStringList{};
    }

    void filters()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, numbers);
        // Every row is checked in both formats, each written to its own file name.
        for (const QString format : {"csv", "xlsx"}) {
            const QString target = file(u"list." + format);
            const Run run = admin(QStringList{"list", "--db", db_->path(), "--from", "2026-12-01", "--to", "2026-12-31",
                                              u"--" + format, target}
                                  + filters);
            QVERIFY2(run.code == 0, qPrintable(run.err));
            // Only checks that the count appears somewhere in the output; for example, "2" for the
            // payee row.
            QVERIFY(run.out.contains(QString::number(numbers.size())));
            QStringList listed;
            if (format == u"csv") {
                QFile csv(target);
                QVERIFY(csv.open(QIODevice::ReadOnly));
                const QList<QStringList> records = ParseCsv(QString::fromUtf8(csv.readAll().mid(3)));
                // The first record is the header row; the cheque number is the second column.
                for (const QStringList &record : records.mid(1))
                    listed << record.at(1);
            } else {
                // The rows are read from the first worksheet's XML inside the xlsx archive.
                const QMap<QString, SheetCell> cells = SheetCells(Unzipped(target, "xl/worksheets/sheet1.xml"));
                // Data starts on sheet row 2 below the header, with one row per expected cheque
                // and the number in column B.
                for (int row = 2; row < numbers.size() + 2; ++row)
                    listed << cells.value(u'B' + QString::number(row)).value;
                // The total row follows the last cheque. For the payee row, with two cheques, that
                // is cell A4.
                QCOMPARE(cells.value(u'A' + QString::number(numbers.size() + 2)).value, QStringLiteral("合计"));
            }
            // The list comparison also checks the order, not just membership.
            QCOMPARE(listed, numbers);
        }
    }

    void printedListAsPdf()
    {
        const QString target = file(QStringLiteral("list.pdf"));
        // The payee "甲" over December selects 002 and 004.
        const Run run = admin({"list", "--db", db_->path(), "--from", "2026-12-01", "--to", "2026-12-31", "--payee",
                               "甲", "--pdf", target});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QProcess pdftotext;
        // "-layout" keeps the columns in reading order, and "-" sends the text to standard output.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), target, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // The list of the filters, newest first, with its date range and total.
        QVERIFY2(text.indexOf(QStringLiteral("004")) >= 0
                     && text.indexOf(QStringLiteral("004")) < text.indexOf(QStringLiteral("002")),
                 qPrintable(text));
        // 003 has another payee, and 005 is dated after the range.
        QVERIFY(!text.contains(QStringLiteral("003")) && !text.contains(QStringLiteral("005")));
        // The total is 2 × 100.5 = 201.00.
        QVERIFY(text.contains(QStringLiteral("2026-12-01")) && text.contains(QStringLiteral("201.00")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        // Code 2 marks argument errors (a missing or conflicting target, missing dates, a
        // malformed date, an unknown option); code 1 marks failures found while running (a
        // reversed range, an unwritable path, a file that is not a database).
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QStringList range{"--from", "2026-12-01", "--to", "2026-12-31"};
        QTest::newRow("no target") << range << 2 << "--csv、--xlsx";
        QTest::newRow("two targets") << range + QStringList{"--csv", "a.csv", "--xlsx", "a.xlsx"} << 2
                                     << "--csv、--xlsx";
        QTest::newRow("no dates") << QStringList{"--csv", "a.csv"} << 2 << "缺少 --from";
        QTest::newRow("bad date") << QStringList{"--from", "2026-13-01", "--to", "2026-12-31", "--csv", "a.csv"} << 2
                                  << "不是 YYYY-MM-DD";
        QTest::newRow("unknown option") << range + QStringList{"--csv", "a.csv", "--sort"} << 2 << "未知的选项“sort”";
        QTest::newRow("dates reversed") << QStringList{"--from", "2026-12-31", "--to", "2026-12-01", "--csv", "a.csv"}
                                        << 1 << "晚于";
        QTest::newRow("unwritable target")
            << range + QStringList{"--xlsx", "no/such/folder/a.xlsx"} << 1 << "无法写入文件";
        // --db is given here, so refusals does not add the test database; missing.db is resolved
        // relative to the database folder.
        QTest::newRow("not a database") << range + QStringList{"--csv", "a.csv", "--db", "missing.db"} << 1
                                        << "不是本系统的数据库";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        if (!args.contains("--db"))
            args << "--db" << db_->path();
        // Snapshot of the folder, so a refusal that creates any file, such as a.csv or missing.db,
        // shows up at the final comparison.
        const QStringList before = QDir(db_->folder()).entryList(QDir::Files);
        // Relative names land in the database's folder, whose files are compared.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(db_->folder());
        const Run run = admin(QStringList{"list"} + args);
        // The working directory is restored at once, so later tests resolve paths as before.
        QDir::setCurrent(cwd);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refusal prints nothing to standard output; only the error stream carries the message.
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QDir(db_->folder()).entryList(QDir::Files), before);
    }
};

QTEST_GUILESS_MAIN(TestAdminList)
#include "tst_admin_list.moc"
