// zavuve-admin calibrate, test-page and print --printer, run as a user would, from a
// portable copy of the program in a temporary folder (its printers.ini lies in its ini/).
// The printers it sees are never the host's: none at first (a CUPS server that is not
// there), then the queues of a CUPS server the test starts itself.
#include "admin/tests/AdminProcess.h"
#include "data/ChequeLog.h"
#include "testing/CupsServer.h"
#include "testing/PdfWords.h"
#include "testing/TestDatabase.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {
const QString Printer = QStringLiteral("财务室/票据打印机"); // not installed

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(entry.filePath(), to + u'/' + entry.fileName()))
            return false;
    return true;
}

// Every word of after lies moved by (dx, dy) mm from the same word of before.
void verifyMoved(const QList<PdfWord> &before, const QList<PdfWord> &after, double dx, double dy)
{
    QCOMPARE(after.size(), before.size());
    QVERIFY(!before.isEmpty());
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].text, before[i].text);
        QVERIFY2(qAbs(after[i].mm.left() - before[i].mm.left() - dx) < 0.01
                     && qAbs(after[i].mm.top() - before[i].mm.top() - dy) < 0.01,
                 qPrintable(after[i].text));
    }
}
}

class TestAdminCalibrate : public QObject {
    Q_OBJECT
    QTemporaryDir app_;
    QString program_;

    Run run(const QStringList &args) { return admin(args, {}, program_); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString built = QFileInfo(QStringLiteral(ZAVUVE_ADMIN)).absolutePath();
        program_ = app_.filePath(QStringLiteral("zavuve-admin"));
        QVERIFY(QFile::copy(QStringLiteral(ZAVUVE_ADMIN), program_));
        QVERIFY(copyFolder(built + QStringLiteral("/ini"), app_.filePath(QStringLiteral("ini"))));
        QVERIFY(copyFolder(built + QStringLiteral("/print"), app_.filePath(QStringLiteral("print"))));
        QFile::remove(app_.filePath(QStringLiteral("ini/printers.ini")));
        qputenv("CUPS_SERVER", app_.filePath(QStringLiteral("no-cups.sock")).toLocal8Bit());
    }

    // Set, list, change one value, reset; a printer that is not installed is kept and listed.
    void calibrateListsAndKeeps()
    {
        Run r = run({"calibrate", Printer, "--x", "1.54", "--y", "-0.3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("没有安装")));
        r = run({"calibrate", Printer, "--scale-y", "99"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run({"calibrate"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, Printer
                            + QStringLiteral(
                                "（未安装）\t横向 +1.5 毫米，纵向 -0.3 毫米，横向缩放 100.0 %，纵向缩放 99.0 %\n"));
        QVERIFY(QFileInfo::exists(app_.filePath(QStringLiteral("ini/printers.ini"))));
        r = run({"calibrate", Printer, "--reset"});
        QCOMPARE(r.code, 0);
        QVERIFY(!run({"calibrate"}).out.contains(Printer));
    }

    // A count edited by hand far beyond the records is not walked through.
    void hugeCountInTheFileIsBounded()
    {
        const QString file = app_.filePath(QStringLiteral("ini/printers.ini"));
        WriteFile(file, "[calibrations]\n1\\printer=P1\n1\\offsetXMm=1\nsize=2000000000\n");
        const Run r = run({"calibrate"});
        QFile::remove(file);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(u"P1（未安装）\t横向 +1.0 毫米"), qPrintable(r.out));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("beyond 30 mm") << QStringList{"calibrate", "P", "--x", "30.1"} << 1;
        QTest::newRow("scale below 90 %") << QStringList{"calibrate", "P", "--scale-x", "89.9"} << 1;
        QTest::newRow("not a number") << QStringList{"calibrate", "P", "--y", "abc"} << 2;
        QTest::newRow("nothing to set") << QStringList{"calibrate", "P"} << 2;
        QTest::newRow("reset and a value") << QStringList{"calibrate", "P", "--reset", "--x", "1"} << 2;
        QTest::newRow("value without printer") << QStringList{"calibrate", "--x", "1"} << 2;
        QTest::newRow("two printers") << QStringList{"calibrate", "P", "Q", "--x", "1"} << 2;
        QTest::newRow("empty printer name") << QStringList{"calibrate", " ", "--x", "1"} << 1;
        QTest::newRow("test page without printer") << QStringList{"test-page"} << 1;
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const Run r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.isEmpty());
        QVERIFY(!run({"calibrate"}).out.contains(u'P')); // nothing stored
    }

    // Rendered for a printer, a cheque and the test page move by its calibration.
    void renderedForPrinter()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        TestDatabase db;
        QVariant id;
        QVERIFY(db.data.ExecCommand(
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                           " values (?, '10503320', '建行转账支票', '建行朝阳支行', '1100101880005301', 'admin', "
                           "'1234.50', '某某公司', '', '货款', '1234', '105100000017')"),
            {QDate(2012, 10, 5)}, &id));
        QVERIFY(run({"calibrate", Printer, "--x", "-2.5", "--y", "1.2"}).code == 0);
        const QString plain = db.folder() + QStringLiteral("plain.pdf");
        const QString placed = db.folder() + QStringLiteral("placed.pdf");
        Run r = run({"print", id.toString(), "--db", db.path(), "--pdf", plain});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run({"print", id.toString(), "--db", db.path(), "--printer", Printer, "--pdf", placed});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        verifyMoved(PdfWords(plain), PdfWords(placed), -2.5, 1.2);

        r = run({"test-page", "--pdf", plain});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run({"test-page", "--printer", Printer, "--pdf", placed, "--png", db.folder() + QStringLiteral("p.png")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(db.folder() + QStringLiteral("p.png")).size() > 0);
        verifyMoved(PdfWords(plain), PdfWords(placed), -2.5, 1.2);
        QVERIFY(run({"calibrate", Printer, "--reset"}).code == 0);

        // Printing itself to a printer that is not installed says so.
        r = run({"print", id.toString(), "--db", db.path(), "--printer", Printer});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(Printer));
    }

    // With a default queue and no --printer, a cheque whose layout says "预设" prints there,
    // and the log names that queue.
    void printsOnTheDefaultQueue()
    {
        if (const QString why = CupsServer::Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        CupsServer cups;
        const QString failed = cups.Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString other = cups.AddQueue(QStringLiteral("other"));
        const QString queue = cups.AddQueue(QStringLiteral("default"), true);
        QVERIFY(!other.isEmpty() && !queue.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(run({"calibrate"}).out.contains(queue + u"（默认）"), 10000);

        TestDatabase db;
        QVariant id;
        QVERIFY(db.data.ExecCommand(
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                           " values (?, '10503321', '建行现金支票', '建行朝阳支行', '1100101880005301', 'admin', "
                           "'88', '某某公司', '', '备用金', '1234', '')"),
            {QDate(2012, 10, 5)}, &id));
        const Run r = run({"print", id.toString(), "--db", db.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("建行现金支票 %1 sent to %2\n").arg(id.toString(), queue));
        QVERIFY(!cups.TakePrinted(QStringLiteral("printed.pdf")).isEmpty());
        const QList<ChequeLogEntry> entries = ChequeLog(db.data).Entries(id.toLongLong());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().target, queue);
    }
};

QTEST_MAIN(TestAdminCalibrate)
#include "tst_admin_calibrate.moc"
