// The real print path: cheques printed through the program's printer seam to a CUPS queue
// with the cups-pdf backend, on a cupsd started for the run (CupsServer). The ink on the
// printed page lies where the PDF export puts it, and a calibration moves it by exactly its
// offset, whether a cheque is printed alone or many in a row. Skipped where no such server
// can run.
#include "printing/PrinterSettings.h"
#include "printing/TestPage.h"
#include "printui/ChequePrintPipeline.h"
#include "report/Render.h"
#include "testing/ChequeFixture.h"
#include "testing/CupsServer.h"
#include "testing/RecordingDialogs.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {
const QString Transfer = QStringLiteral("建行转账支票");
constexpr double Dpi = 300;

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
    QTemporaryDir config_;
    CupsServer cups_;
    QString queue_;

    QString path(const QString &name) const { return cups_.path(name); }
    QString takePrinted(const QString &name) { return cups_.TakePrinted(name); }

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString why = CupsServer::Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        const QString failed = cups_.Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // Not the default queue: a cheque goes there only because its type prints there.
        queue_ = cups_.AddQueue(QStringLiteral("zavuve"));
        QVERIFY(!queue_.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(PrinterSettings::InstalledPrinters().contains(queue_), 10000);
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

    // Printing many in a row (支票查询 → 打印 of a selection) sends each cheque to its type's
    // printer, placed by that printer's calibration, as a cheque printed alone.
    void batchPrintedOnTheTypesPrinterWithItsCalibration()
    {
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        Session session;
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session);
        PrinterSettings::SetPrinterForChequeType(Transfer, queue_);
        const PrinterCalibration calibration{-1.0, 2.5};
        QVERIFY(PrinterSettings::SetCalibration(queue_, calibration).isEmpty());
        for (const QString &amount : {u"12.50"_qs, u"3400"_qs, u"98765.43"_qs}) {
            StoredCheque cheque;
            cheque.amount = amount;
            const QuietPrint print = pipeline.PrintQuietly(fixture.Store(cheque), Transfer, nullptr);
            QCOMPARE(print.error, QString());
            QCOMPARE(print.printer, queue_);
            const QString printed = takePrinted(amount + u".pdf");
            QVERIFY2(!printed.isEmpty(), "cups-pdf wrote nothing");
            const QString exported = path(amount + u"-export.pdf");
            QString error;
            QVERIFY2(ExportPdf(pipeline.report().Prepared(), exported, RenderTarget::Paper, &error), qPrintable(error));
            const QRectF expected = inkOf(exported).translated(calibration.offsetXMm, calibration.offsetYMm);
            QVERIFY2(near(inkOf(printed), expected, 0.25),
                     qPrintable(
                         QStringLiteral("printed %1, expected %2").arg(describe(inkOf(printed)), describe(expected))));
        }
        QCOMPARE(dialogs.texts(), QStringList());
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
