// zavuve-admin print, run as a user would, on a database with a transfer and a cash cheque.
#include "admin/tests/AdminProcess.h"
#include "data/ChequeLog.h"
#include "testing/TestDatabase.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {
// Darkest grey level in a rectangle given in millimetres of a 200 dpi page.
int darkest(const QImage &image, QRectF mm)
{
    // 200 dots per 25.4 mm is about 7.874 pixels per millimetre.
    const double perMm = 200 / 25.4;
    int result = 255;
    // For {86, 31, 40, 5}, x runs over pixels 677 to 991 and y over 244 to 282, with the ends
    // truncated to whole pixels.
    for (int y = int(mm.top() * perMm); y < int(mm.bottom() * perMm); ++y)
        for (int x = int(mm.left() * perMm); x < int(mm.right() * perMm); ++x)
            result = qMin(result, qGray(image.pixel(x, y)));
    // 255 means every pixel in the rectangle is white; lower values are darker.
    return result;
}
}

class TestAdminPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Inserts a cheque with fixed number, bank, account, payee and purpose, varying only the type
    // and amount, and returns the new row's id through ExecCommand's last argument.
    qint64 store(const QString &type, const QString &amount)
    {
        QVariant id;
        db_->data.ExecCommand(
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                           " values (?, '10503320', ?, '建行朝阳支行', '1100101880005301', 'admin', ?, '某某公司',"
                           " '', '货款', '1234', '105100000017')"),
            {QDate(2012, 10, 5), type, amount}, &id);
        return id.toLongLong();
    }

private Q_SLOTS:
    void init() { db_ = std::make_unique<TestDatabase>(); }
    void cleanup() { db_.reset(); }

    void rendersStoredCheques()
    {
        const QString transfer = QString::number(store(QStringLiteral("建行转账支票"), QStringLiteral("1234.50")));
        const QString cash = QString::number(store(QStringLiteral("建行现金支票"), QStringLiteral("88")));
        const QString plain = db_->folder() + QStringLiteral("plain.png");
        const QString withPicture = db_->folder() + QStringLiteral("background.png");
        const QString pdf = db_->folder() + QStringLiteral("cash.pdf");

        // The same transfer cheque is rendered once plain and once with --background, so the two
        // images differ only in the drawn form.
        Run run = admin({"print", transfer, "--db", db_->path(), "--png", plain});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        run = admin({"print", transfer, "--db", db_->path(), "--png", withPicture, "--background"});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        run = admin({"print", cash, "--db", db_->path(), "--pdf", pdf});
        QVERIFY2(run.code == 0, qPrintable(run.err));

        const QImage onPaper(plain), onScreen(withPicture);
        // 240 mm and 90.8 mm come to 1889.8 and 715.0 pixels, rounded to 1890 by 715.
        QCOMPARE(onPaper.size(), QSize(1890, 715)); // 240 x 90.8 mm at 200 dpi
        // The capital amount is printed either way; the drawn cheque (its title on the
        // stub) only with --background.
        QVERIFY(darkest(onPaper, {86, 31, 40, 5}) < 100);
        QVERIFY(darkest(onScreen, {86, 31, 40, 5}) < 100);
        // Without --background, the stub's title area stays pure white.
        QCOMPARE(darkest(onPaper, {10, 4, 40, 6}), 255);
        QVERIFY(darkest(onScreen, {10, 4, 40, 6}) < 200);

        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file begins with the PDF signature.
        QVERIFY(file.read(4) == "%PDF");
    }

    void severalChequesInOnePdf()
    {
        const QString transfer = QString::number(store(QStringLiteral("建行转账支票"), QStringLiteral("1234.50")));
        const QString cash = QString::number(store(QStringLiteral("建行现金支票"), QStringLiteral("88")));
        const QString pdf = db_->folder() + QStringLiteral("both.pdf");
        // The cash cheque is given first, so it must come out on page 1.
        Run run = admin({"print", cash, transfer, "--db", db_->path(), "--pdf", pdf});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // One "rendered" line is printed per cheque.
        QCOMPARE(run.out.count(QStringLiteral("rendered")), 2);

        // One page each, in the order given: the cash cheque's amount in capitals on the first.
        auto pageText = [&pdf](int page) {
            QProcess pdftotext;
            pdftotext.start(QStringLiteral("pdftotext"),
                            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                             pdf, QStringLiteral("-")});
            pdftotext.waitForFinished(30000);
            return QString::fromUtf8(pdftotext.readAllStandardOutput())
                .remove(QRegularExpression(QStringLiteral("\\s")));
        };
        // 88 in capitals is 捌拾捌元整, and 1234.50 is 壹仟贰佰叁拾肆元伍角.
        QVERIFY2(pageText(1).contains(QStringLiteral("捌拾捌元整")), qPrintable(pageText(1)));
        QVERIFY2(pageText(2).contains(QStringLiteral("壹仟贰佰叁拾肆元伍角")), qPrintable(pageText(2)));
        // An empty third page means the PDF has exactly two pages.
        QVERIFY(pageText(3).isEmpty());

        // An unknown id among them: nothing is written.
        const QString none = db_->folder() + QStringLiteral("none.pdf");
        run = admin({"print", cash, "999", "--db", db_->path(), "--pdf", none});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("没有编号为 999 的支票")), qPrintable(run.err));
        QVERIFY(!QFile::exists(none));
        // Two ids with --png are refused as an argument error.
        QCOMPARE(admin({"print", cash, transfer, "--db", db_->path(), "--png", none}).code, 2);

        // Each cheque written is logged with the file, under this program and the system user;
        // the refused job logged nothing.
        const QString logged =
            u"导出PDF|zavuve-admin ("_qs + QString::fromLocal8Bit(getpwuid(getuid())->pw_name) + u")|" + pdf;
        for (const QString &id : {cash, transfer}) {
            const QList<ChequeLogEntry> entries = ChequeLog(db_->data).Entries(id.toLongLong());
            // Exactly one entry each shows that the refused job with 999 logged nothing against
            // the cash cheque.
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries.first().kind + u'|' + entries.first().operatorName + u'|' + entries.first().target,
                     logged);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Code 2 is for malformed arguments, and code 1 for a cheque id that is not in the
        // database.
        QTest::newRow("no id") << QStringList{"print"} << 2;
        QTest::newRow("not a number") << QStringList{"print", "abc"} << 2;
        QTest::newRow("--png without file") << QStringList{"print", "1", "--png"} << 2;
        QTest::newRow("no such cheque") << QStringList{"print", "999", "--png", "x.png"} << 1;
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // Only the "no such cheque" row gets --db, so its code 1 comes from looking up id 999 in
        // the test database.
        if (args.size() > 2 && args.contains(QStringLiteral("x.png")))
            args << "--db" << db_->path();
        const Run run = admin(args);
        QCOMPARE(run.code, code);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAdminPrint)
#include "tst_admin_print.moc"
