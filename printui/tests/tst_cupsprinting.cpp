// The real print path: a cheque printed through the program's printer seam to a CUPS
// queue with the cups-pdf backend, on a cupsd started for the run with its own
// configuration and spool in a temporary folder. The ink on the printed page lies where
// the PDF export puts it, and a calibration moves it by exactly its offset.
//
// Needs root (cups-pdf writes as root), cupsd and the cups-pdf backend (packages cups and
// printer-driver-cups-pdf); skipped otherwise. cups-pdf reads its settings only from
// /etc/cups, so the queue's own settings file is written there for the run and removed.
#include "printing/PrinterSettings.h"
#include "printing/TestPage.h"
#include "printui/ChequePrintPipeline.h"
#include "report/Render.h"
#include "testing/ChequeFixture.h"
#include "testing/RecordingDialogs.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <unistd.h>

namespace {
const QString Transfer = QStringLiteral("建行转账支票");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
constexpr double Dpi = 300;

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The box of everything drawn dark on the first page of a PDF (within regionMm, when given),
// in millimetres from its top left corner.
QRectF inkOf(const QString &pdf, const QRectF &regionMm = QRectF())
{
    const QString base = pdf + QStringLiteral("-ink");
    QProcess pdftoppm; // its warnings about the printed fonts are no concern here
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    pdftoppm.waitForFinished();
    const QImage image = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    const double perMm = Dpi / 25.4;
    const QRect region = regionMm.isNull()
                             ? image.rect()
                             : QRectF(regionMm.topLeft() * perMm, regionMm.size() * perMm).toRect() & image.rect();
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = region.left(); x <= region.right(); ++x)
            if (line[x] < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    }
    const double mm = 25.4 / Dpi;
    return right < 0 ? QRectF() : QRectF(QPointF(left * mm, top * mm), QPointF((right + 1) * mm, (bottom + 1) * mm));
}

QString describe(const QRectF &r)
{
    return QStringLiteral("%1,%2 - %3,%4 mm").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

bool near(const QRectF &a, const QRectF &b, double toleranceMm)
{
    return qAbs(a.left() - b.left()) <= toleranceMm && qAbs(a.top() - b.top()) <= toleranceMm
           && qAbs(a.right() - b.right()) <= toleranceMm && qAbs(a.bottom() - b.bottom()) <= toleranceMm;
}
}

class TestCupsPrinting : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString queue_;
    QString cupsPdfConf_;
    QProcess cupsd_;

    QString path(const QString &name) const { return dir_.filePath(name); }

    // Waits for the next PDF that cups-pdf writes and moves it to name.
    QString takePrinted(const QString &name)
    {
        for (int i = 0; i < 600; ++i) {
            QDirIterator it(path(QStringLiteral("out")), {QStringLiteral("*.pdf")}, QDir::Files);
            if (it.hasNext()) {
                const QString printed = it.next();
                QTest::qWait(300); // written whole
                QFile::rename(printed, path(name));
                return path(name);
            }
            QTest::qWait(100);
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("the cups-pdf backend runs only for root");
        if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty()
            || !QFile::exists(CupsPdfBackend) || !QFile::exists(CupsPdfPpd)
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("cupsd, cups-pdf or pdftoppm is not installed");
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *sub : {"spool", "tmp", "cache", "state", "log", "ppd", "out", "cups-pdf-spool"})
            QVERIFY(QDir(dir_.path()).mkpath(QLatin1String(sub)));
        QFile::setPermissions(path(QStringLiteral("tmp")), QFile::Permissions(0x7777));
        const QString socket = path(QStringLiteral("cups.sock"));
        QVERIFY(writeFile(path(QStringLiteral("cupsd.conf")),
                          QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                              .arg(socket)));
        QVERIFY(writeFile(path(QStringLiteral("cups-files.conf")),
                          QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                              .arg(dir_.path())));
        // The queue's own cups-pdf settings: its output into the temporary folder.
        queue_ = QStringLiteral("zavuve%1").arg(getpid());
        cupsPdfConf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue_);
        QVERIFY(writeFile(cupsPdfConf_, QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/cups-pdf-spool\n"
                                                       "Log %1/log\nUserUMask 0000\nGrp root\n")
                                            .arg(dir_.path())));
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
        QVERIFY(cupsd_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                                   {QStringLiteral("-p"), queue_, QStringLiteral("-E"), QStringLiteral("-v"),
                                    QStringLiteral("cups-pdf:/") + queue_, QStringLiteral("-P"), CupsPdfPpd}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(PrinterSettings::InstalledPrinters().contains(queue_), 10000);
    }
    void cleanupTestCase()
    {
        if (!cupsPdfConf_.isEmpty())
            QFile::remove(cupsPdfConf_);
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            cupsd_.waitForFinished(10000);
        }
    }

    void printedWhereExportedAndMovedByCalibration()
    {
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        Session session;
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session); // the program's own printer seam
        PrinterSettings::SetPrinterForChequeType(Transfer, queue_);
        const qint64 id = fixture.Store(StoredCheque());

        pipeline.Run(ChequeAction::Print, id, Transfer, nullptr);
        QCOMPARE(dialogs.texts(), QStringList());
        const QString plain = takePrinted(QStringLiteral("printed.pdf"));
        QVERIFY2(!plain.isEmpty(), "cups-pdf wrote nothing");
        QString error;
        QVERIFY2(ExportPdf(pipeline.report().Prepared(), path(QStringLiteral("export.pdf")), RenderTarget::Paper,
                           &error),
                 qPrintable(error));

        const PrinterCalibration calibration{2.0, -1.5};
        QVERIFY(PrinterSettings::SetCalibration(queue_, calibration).isEmpty());
        dialogs.answers << true; // the second print is a reprint, which asks first
        pipeline.Run(ChequeAction::Print, id, Transfer, nullptr);
        QCOMPARE(dialogs.texts(), QStringList{u"该支票已打印 1 次，确定要再次打印吗？"_qs});
        const QString placed = takePrinted(QStringLiteral("calibrated.pdf"));
        QVERIFY2(!placed.isEmpty(), "cups-pdf wrote nothing");

        const QRectF exported = inkOf(path(QStringLiteral("export.pdf")));
        const QRectF printed = inkOf(plain);
        const QRectF moved = inkOf(placed);
        QVERIFY(!exported.isEmpty());
        qInfo().noquote() << "ink exported" << describe(exported) << "printed" << describe(printed) << "calibrated"
                          << describe(moved);
        QVERIFY2(near(printed, exported, 0.25),
                 qPrintable(QStringLiteral("printed %1, exported %2").arg(describe(printed), describe(exported))));
        const QRectF expected = printed.translated(calibration.offsetXMm, calibration.offsetYMm);
        QVERIFY2(near(moved, expected, 0.25),
                 qPrintable(QStringLiteral("calibrated %1, expected %2").arg(describe(moved), describe(expected))));
    }

    // The test page as 打印校准 prints it: where its export puts it, moved by the calibration.
    void testPagePrinted()
    {
        const PrinterCalibration calibration{-1, 2.5};
        QVERIFY(TestPage::Print(queue_, QTransform()).isEmpty());
        const QString plain = takePrinted(QStringLiteral("testpage.pdf"));
        QVERIFY(TestPage::Print(queue_, calibration.Placement()).isEmpty());
        const QString placed = takePrinted(QStringLiteral("testpage-calibrated.pdf"));
        QVERIFY(!plain.isEmpty() && !placed.isEmpty());
        QVERIFY(TestPage::ExportPdf(path(QStringLiteral("testpage-export.pdf")), QTransform()).isEmpty());
        // The rulers run to the paper's edges, so compare crosshair A: the ink in a box around it
        // (the cheque's outline is drawn too light to count).
        const QRectF aroundA(TestPage::CrosshairA - QPointF(8, 9), QSizeF(16, 18));
        const QRectF exported = inkOf(path(QStringLiteral("testpage-export.pdf")), aroundA);
        const QRectF printed = inkOf(plain, aroundA);
        QVERIFY(!exported.isEmpty());
        QVERIFY2(near(printed, exported, 0.25),
                 qPrintable(QStringLiteral("printed %1, exported %2").arg(describe(printed), describe(exported))));
        const QRectF moved = inkOf(placed, aroundA);
        const QRectF expected = printed.translated(calibration.offsetXMm, calibration.offsetYMm);
        QVERIFY2(near(moved, expected, 0.25),
                 qPrintable(QStringLiteral("calibrated %1, expected %2").arg(describe(moved), describe(expected))));
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cupsprinting.moc"
