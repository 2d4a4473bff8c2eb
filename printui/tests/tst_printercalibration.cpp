// Printer calibration: the computation from two readings, its limits, the user's
// settings, and calibrated cheques and test pages read back from real PDF pages.
#include "printing/PrinterCalibration.h"
#include "printing/PrinterSettings.h"
#include "printing/TestPage.h"
#include "printui/ChequePrintPipeline.h"
#include "printui/PrinterCalibrationForm.h"
#include "report/Render.h"
#include "testing/ChequeFixture.h"
#include "testing/PdfWords.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingReportUi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QtTest>

// Lets PrinterCalibration be a QTest data column and be read back with QFETCH; without it the
// addColumn<PrinterCalibration> calls below do not compile.
Q_DECLARE_METATYPE(PrinterCalibration)

namespace {
const QString Transfer = QStringLiteral("建行转账支票");
// A printer name holding a slash and non-Latin text; it is installed only where a test lists it in
// RecordingReportUi::printers, so missingPrinter sees it as gone.
const QString ChequePrinter = QStringLiteral("财务室/票据打印机");

// Every word of after lies where placement puts the same word of before.
void verifyPlaced(const QList<PdfWord> &before, const QList<PdfWord> &after, const PrinterCalibration &c)
{
    // Words are matched by position, so both extractions must yield the same words in the same
    // order.
    QCOMPARE(after.size(), before.size());
    // Keeps an empty or near-empty extraction from passing with nothing compared.
    QVERIFY(before.size() > 10);
    const QTransform placement = c.Placement();
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].text, before[i].text);
        // Only the top-left corner is checked, to 0.01 mm; with offset 1.5, -2.3 and no scale, a
        // word at 40, 20 mm must land at 41.5, 17.7 mm.
        const QPointF expected = placement.map(before[i].mm.topLeft());
        if (qAbs(after[i].mm.left() - expected.x()) > 0.01 || qAbs(after[i].mm.top() - expected.y()) > 0.01)
            QFAIL(qPrintable(QStringLiteral("%1 at %2,%3 mm, expected %4,%5")
                                 .arg(after[i].text)
                                 .arg(after[i].mm.left())
                                 .arg(after[i].mm.top())
                                 .arg(expected.x())
                                 .arg(expected.y())));
    }
}
}

// Each test function and data row starts without printers.ini, so calibrations and printer choices
// saved by one cannot leak into the next.
class TestPrinterCalibration : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    // The user's configuration in a temporary folder (the program folder of a test that
    // has no database is not a portable copy).
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); }
    // Runs before every test function and every data row, which is what lets limits() expect
    // exactly one or zero calibrated printers.
    void init() { QFile::remove(config_.filePath(QStringLiteral("zavuve/printers.ini"))); }

    // The crosshairs are printed at A (30, 30) and B (210, 75) mm with the current
    // calibration applied; the readings are where they landed on the paper.
    void readings_data()
    {
        QTest::addColumn<PrinterCalibration>("current");
        QTest::addColumn<QPointF>("readA");
        QTest::addColumn<QPointF>("readB");
        QTest::addColumn<PrinterCalibration>("expected");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<bool>("refused");
        // A default calibration, used both as the current one and as the expected result when the
        // readings are on place.
        const PrinterCalibration none;
        QTest::newRow("on place") << none << QPointF(30, 30) << QPointF(210, 75) << none << false << false;
        // Both crosshairs land 2 mm right and 1.5 mm low, so the new offset is -2, -1.5, pulling
        // the print back by the same amount.
        QTest::newRow("right and low") << none << QPointF(32, 31.5) << QPointF(212, 76.5)
                                       << PrinterCalibration{-2, -1.5} << false << false;
        // A is 2.2 mm right and B 1.8 mm right, averaging 2; their 179.6 mm span against the
        // nominal 180 mm is not taken as a stretch here.
        QTest::newRow("reading noise is averaged")
            << none << QPointF(32.2, 31.5) << QPointF(211.8, 76.5) << PrinterCalibration{-2, -1.5} << false << false;
        // The readings show a further 1 mm to the right on top of the current -1, giving -2; the Y
        // offset of 0.5 is kept because Y is read on place.
        QTest::newRow("adds to the current offset")
            << PrinterCalibration{-1, 0.5} << QPointF(31, 30) << QPointF(211, 75) << PrinterCalibration{-2, 0.5}
            << false << false;
        // The feed stretches the page by 2 % down: 30 -> 30.6, 75 -> 76.5.
        QTest::newRow("stretched feed") << none << QPointF(30, 30.6) << QPointF(210, 76.5)
                                        << PrinterCalibration{0, 0, 100, 98} << true << false;
        // Across the printer puts p at 1 + 1.01 p.
        QTest::newRow("stretched and moved")
            << none << QPointF(31.3, 30) << QPointF(213.1, 75) << PrinterCalibration{-1, 0, 99, 100} << true << false;
        // The same printer once calibrated: the confirming print is on place, nothing changes.
        QTest::newRow("calibrated printer confirmed")
            << PrinterCalibration{-1, 0, 99, 100} << QPointF(30, 30) << QPointF(210, 75)
            << PrinterCalibration{-1, 0, 99, 100} << false << false;
        // Already at 98 % down, the page is still 2 % long; 98 × 100 / 102 ≈ 96.08, expected as
        // 96.1.
        QTest::newRow("scale under the current one")
            << PrinterCalibration{0, 0, 100, 98} << QPointF(30, 30.6) << QPointF(210, 76.5)
            << PrinterCalibration{0, 0, 100, 96.1} << true << false;
        // A 40 mm offset in X is over the 30 mm limit, so the result is refused.
        QTest::newRow("offset beyond 30 mm")
            << none << QPointF(70, 30) << QPointF(250, 75) << PrinterCalibration() << false << true;
        // Swapped readings give a span of -180, -45 mm, which counts as scaled and is refused.
        QTest::newRow("readings of A and B swapped")
            << none << QPointF(210, 75) << QPointF(30, 30) << PrinterCalibration() << true << true;
    }
    void readings()
    {
        QFETCH(PrinterCalibration, current);
        QFETCH(QPointF, readA);
        QFETCH(QPointF, readB);
        QFETCH(PrinterCalibration, expected);
        QFETCH(bool, scaled);
        QFETCH(bool, refused);
        // The nominal places come from TestPage, the same constants the printed test page carries
        // (testPage checks 30, 30 and 210, 75 mm).
        const CalibrationFromReadings result =
            ComputeCalibration(current, {TestPage::CrosshairA, TestPage::CrosshairB, readA, readB});
        // A refusal is any non-empty refusal text.
        QCOMPARE(!result.refusal.isEmpty(), refused);
        QCOMPARE(result.scaled, scaled);
        // Refused rows carry a placeholder calibration, so the result is only compared when
        // accepted.
        if (!refused)
            QCOMPARE(result.calibration, expected);
    }

    // The limits are inclusive: offsets up to 30 mm either way, scales from 90 % to 110 %;
    // anything past them, and a NaN offset, is refused.
    void limits_data()
    {
        QTest::addColumn<PrinterCalibration>("calibration");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("30 mm right") << PrinterCalibration{30, 0} << true;
        QTest::newRow("30 mm up") << PrinterCalibration{0, -30} << true;
        QTest::newRow("30.1 mm right") << PrinterCalibration{30.1, 0} << false;
        QTest::newRow("31 mm up") << PrinterCalibration{0, -31} << false;
        QTest::newRow("90 % and 110 %") << PrinterCalibration{0, 0, 90, 110} << true;
        QTest::newRow("89.9 %") << PrinterCalibration{0, 0, 89.9, 100} << false;
        QTest::newRow("110.1 %") << PrinterCalibration{0, 0, 100, 110.1} << false;
        QTest::newRow("not a number") << PrinterCalibration{qQNaN(), 0} << false;
    }
    void limits()
    {
        QFETCH(PrinterCalibration, calibration);
        QFETCH(bool, allowed);
        // SetCalibration returns the refusal text, empty when the calibration is stored.
        const QString refusal = PrinterSettings::SetCalibration(ChequePrinter, calibration);
        QCOMPARE(refusal.isEmpty(), allowed);
        // A refused calibration leaves nothing in the file, so the printer is not listed.
        QCOMPARE(PrinterSettings::CalibratedPrinters().size(), allowed ? 1 : 0);
        if (allowed)
            QCOMPARE(PrinterSettings::Calibration(ChequePrinter), calibration);
    }

    // Each printer keeps its own calibration in the user's configuration file, whether or
    // not it is installed; steps are 0.1 mm.
    void storedPerPrinter()
    {
        // Values are stored in 0.1 mm steps: 1.54 reads back as 1.5 and -0.26 as -0.3.
        QVERIFY(PrinterSettings::SetCalibration(ChequePrinter, {1.54, -0.26}).isEmpty());
        QVERIFY(PrinterSettings::SetCalibration(QStringLiteral("Office"), {0, 0, 100.5, 99}).isEmpty());
        QCOMPARE(PrinterSettings::Calibration(ChequePrinter), (PrinterCalibration{1.5, -0.3}));
        QCOMPARE(PrinterSettings::Calibration(QStringLiteral("Office")), (PrinterCalibration{0, 0, 100.5, 99}));
        // A printer never calibrated reads back as the default calibration.
        QCOMPARE(PrinterSettings::Calibration(QStringLiteral("Other")), PrinterCalibration());
        // The list holds only printers with a stored calibration, here with Office first.
        QCOMPARE(PrinterSettings::CalibratedPrinters(), (QStringList{QStringLiteral("Office"), ChequePrinter}));
        // The file lies under XDG_CONFIG_HOME, set in initTestCase to the temporary folder.
        QVERIFY(QFileInfo::exists(config_.filePath(QStringLiteral("zavuve/printers.ini"))));

        PrinterSettings::ResetCalibration(QStringLiteral("Office"));
        QCOMPARE(PrinterSettings::CalibratedPrinters(), QStringList{ChequePrinter});

        // A cheque type with no chosen printer reads as an empty name.
        QCOMPARE(PrinterSettings::PrinterForChequeType(Transfer), QString());
        PrinterSettings::SetPrinterForChequeType(Transfer, ChequePrinter);
        QCOMPARE(PrinterSettings::PrinterForChequeType(Transfer), ChequePrinter);
        QCOMPARE(PrinterSettings::PrinterForChequeType(QStringLiteral("建行现金支票")), QString());
        // Choosing an empty name clears the choice again.
        PrinterSettings::SetPrinterForChequeType(Transfer, QString());
        QCOMPARE(PrinterSettings::PrinterForChequeType(Transfer), QString());
    }

    // 打印 sends the cheque to its type's printer; rendered for that printer every value
    // moves by its calibration and nothing else.
    void chequeRenderedForCalibratedPrinter_data()
    {
        QTest::addColumn<PrinterCalibration>("calibration");
        QTest::newRow("offset") << PrinterCalibration{1.5, -2.3};
        QTest::newRow("offset and stretch") << PrinterCalibration{-0.7, 1.2, 101.5, 98.5};
    }
    void chequeRenderedForCalibratedPrinter()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        QFETCH(PrinterCalibration, calibration);
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        RecordingReportUi ui;
        // Lists the printer as installed, so the print is not refused as it is in missingPrinter.
        ui.printers = {ChequePrinter};
        Session session;
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session, &ui);
        PrinterSettings::SetPrinterForChequeType(Transfer, ChequePrinter);
        QVERIFY(PrinterSettings::SetCalibration(ChequePrinter, calibration).isEmpty());

        pipeline.Run(ChequeAction::Print, fixture.Store(StoredCheque()), Transfer, nullptr);
        QCOMPARE(dialogs.messages.size(), 0);
        const auto *printed = ui.Last(RecordingReportUi::Call::Kind::Print);
        QVERIFY(printed);
        // The prepared pages carry the printer they were sent to, which PlacementFor then looks
        // up.
        QCOMPARE(printed->pages.printer, ChequePrinter);
        QVERIFY(!printed->printDialog);

        const QString plain = fixture.db.folder() + QStringLiteral("plain.pdf");
        const QString placed = fixture.db.folder() + QStringLiteral("placed.pdf");
        QString error;
        // Both PDFs come from the same prepared pages; only the second applies the printer's
        // placement, so any difference in word places is the calibration's alone.
        QVERIFY2(ExportPdf(printed->pages, plain, RenderTarget::Paper, &error), qPrintable(error));
        QVERIFY2(ExportPdf(printed->pages, placed, RenderTarget::Paper, &error,
                           PrinterSettings::PlacementFor(printed->pages.printer)),
                 qPrintable(error));
        verifyPlaced(PdfWords(plain), PdfWords(placed), calibration);
    }

    // On screen the drawn cheque stays put and the values move: the preview shows where
    // they land on the form.
    void previewShowsValuesPlaced()
    {
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        RecordingReportUi ui;
        Session session;
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session, &ui);
        pipeline.Run(ChequeAction::Preview, fixture.Store(StoredCheque()), Transfer, nullptr);
        QVERIFY(ui.Last(RecordingReportUi::Call::Kind::Preview));
        const PreparedPage page = ui.Last(RecordingReportUi::Call::Kind::Preview)->pages.pages.first();
        const double dpi = 100, perMm = dpi / 25.4;
        const QImage plain = RenderPageImage(page, dpi, RenderTarget::Screen);
        const QImage placed = RenderPageImage(page, dpi, RenderTarget::Screen, PrinterCalibration{3, 2}.Placement());
        // Crops a millimetre box at 100 dpi (about 3.94 px per mm): the stub title box 10, 2, 40,
        // 8 mm becomes roughly 39, 8 px with size 157 × 31 px.
        const auto part = [perMm](const QImage &image, QRectF mm) {
            return image.copy(QRectF(mm.topLeft() * perMm, mm.size() * perMm).toRect());
        };
        const QRectF stubTitle(10, 2, 40, 8); // the drawn cheque only
        // On screen the drawn form parts render identically with or without the placement.
        QCOMPARE(part(placed, stubTitle), part(plain, stubTitle));
        const QRectF amount = page.Find(QStringLiteral("Memo13"))->rectMm;
        // The amount field's pixels differ once placed, so the values did move.
        QVERIFY(part(placed, amount) != part(plain, amount));
    }

    // A cheque type's printer that is gone: nothing is printed, and the message says which.
    void missingPrinter()
    {
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        RecordingReportUi ui;
        Session session;
        // No printers are listed in the recording UI here, so the chosen printer counts as not
        // installed.
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session, &ui);
        PrinterSettings::SetPrinterForChequeType(Transfer, ChequePrinter);
        pipeline.Run(ChequeAction::Print, fixture.Store(StoredCheque()), Transfer, nullptr);
        QCOMPARE(ui.Count(RecordingReportUi::Call::Kind::Print), 0);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains(ChequePrinter));
        // Printed in a row, it is not sent to the default printer instead.
        const QuietPrint print = pipeline.PrintQuietly(fixture.Store(StoredCheque()), Transfer, nullptr);
        // The quiet path reports the missing printer in its error text and prints nothing rather
        // than falling back to another printer.
        QVERIFY(print.error.contains(ChequePrinter));
        QCOMPARE(ui.Count(RecordingReportUi::Call::Kind::Print), 0);
    }

    // The form: readings typed and computed, saved for the chosen printer, which stays
    // listed when it is not installed; the cheque type's printer is remembered on choosing.
    void form()
    {
        const QString office = QStringLiteral("Office");
        {
            // Scoped so the first form is destroyed before the second is built, which then has
            // only the saved settings to show.
            PrinterCalibrationForm form;
            form.SelectPrinter(office);
            QCOMPARE(form.Printer(), office);
            form.Show({1.2, -0.4});
            const auto typed = [&form](const char *name, double value) {
                auto *box = form.findChild<QDoubleSpinBox *>(QLatin1String(name));
                QVERIFY(box);
                box->setValue(value);
            };
            // Only X readings are typed: A and B both 1 mm right, so 1.2 - 1 gives 0.2 while Y
            // stays at -0.4.
            typed("edtReadAX", 31);
            typed("edtReadBX", 211);
            form.Compute();
            QCOMPARE(form.Shown(), (PrinterCalibration{0.2, -0.4}));
            // The nudge takes Y from -0.4 to -0.5 before saving.
            form.Nudge(0, -0.1);
            QVERIFY(form.Save());
            QCOMPARE(PrinterSettings::Calibration(office), (PrinterCalibration{0.2, -0.5}));

            // Readings 40 mm off are refused; the status says so and the shown calibration is
            // unchanged.
            typed("edtReadAX", 70); // 40 mm off: refused, the values stay
            typed("edtReadBX", 250);
            form.Compute();
            QVERIFY(form.Status().contains(QStringLiteral("超出允许范围")));
            QCOMPARE(form.Shown(), (PrinterCalibration{0.2, -0.5}));
        }
        PrinterCalibrationForm again;
        // Each cheque type's combo is found by the object name cbPrinter_ followed by the type's
        // name.
        auto *chequePrinter = again.findChild<QComboBox *>(QStringLiteral("cbPrinter_") + Transfer);
        QVERIFY(chequePrinter);
        const int index = chequePrinter->findData(office);
        // The uninstalled printer is still offered, not as the first entry, and its text marks it
        // as not installed.
        QVERIFY(index > 0);
        QVERIFY(chequePrinter->itemText(index).contains(QStringLiteral("未安装")));
        // Changing the selection stores the type's printer at once, without Save.
        chequePrinter->setCurrentIndex(index);
        QCOMPARE(PrinterSettings::PrinterForChequeType(Transfer), office);
        again.SelectPrinter(office);
        QCOMPARE(again.Shown(), (PrinterCalibration{0.2, -0.5}));
    }

    // The test page carries its crosshairs' nominal places, and moves with the calibration.
    void testPage()
    {
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const PrinterCalibration calibration{2.5, -1.2};
        QVERIFY(TestPage::ExportPdf(dir.filePath(QStringLiteral("plain.pdf")), QTransform()).isEmpty());
        QVERIFY(TestPage::ExportPdf(dir.filePath(QStringLiteral("placed.pdf")), calibration.Placement()).isEmpty());
        const QList<PdfWord> plain = PdfWords(dir.filePath(QStringLiteral("plain.pdf")));
        QStringList texts;
        for (const PdfWord &word : plain)
            texts << word.text;
        // The page's own text names each crosshair's nominal place, so the paper shows what the
        // readings are compared with.
        QVERIFY(texts.join(u' ').contains(QStringLiteral("A 横 30.0 毫米 竖 30.0 毫米")));
        QVERIFY(texts.join(u' ').contains(QStringLiteral("B 横 210.0 毫米 竖 75.0 毫米")));
        verifyPlaced(plain, PdfWords(dir.filePath(QStringLiteral("placed.pdf"))), calibration);
    }
};

QTEST_MAIN(TestPrinterCalibration)
#include "tst_printercalibration.moc"
