// The cheque layouts as they come out of the print job: every object's text and place on
// the prepared page, for stored cheques, from the shipped template files.
#include "core/Fonts.h"
#include "printing/ChequeLayouts.h"
#include "printing/ChequePrintJob.h"
#include "printing/ChequeReport.h"
#include "report/Render.h"
#include "report/ReportFile.h"
#include "testing/ChequeFixture.h"

#include <QtTest>

namespace {
// Serves as the layout type passed to Prepare, as a cheque's type, and as the base name of the
// template file (type + ".fr3").
const QString Transfer = QStringLiteral("建行转账支票");
const QString Cash = QStringLiteral("建行现金支票");
}

// Each of left, top, width and height may differ by under 0.001 mm. The rectangles come back from
// positions stored as fractional engine pixels, so exact QRectF equality would fail on rounding.
bool nearlySame(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 0.001 && qAbs(a.top() - b.top()) < 0.001 && qAbs(a.width() - b.width()) < 0.001
           && qAbs(a.height() - b.height()) < 0.001;
}

// Every case shares one fixture database. Cases that need a page go through preparedPage, which
// stores a fresh cheque each time, so no case depends on another's rows.
class TestChequeLayouts : public QObject {
    Q_OBJECT

    // Stores the cheque and prepares its page with the layout of layoutType.
    PreparedPage preparedPage(const StoredCheque &cheque, const QString &layoutType)
    {
        // A non-positive id means the store failed. qFatal stops the whole run because QVERIFY
        // cannot be used in a function that returns a value.
        const qint64 id = fixture_->Store(cheque);
        if (id <= 0)
            qFatal("cannot store the cheque");
        // SetUpFormReport must run before the job gets the report. Prepare then loads the template
        // and the cheque's data, and PrepareReport lays out the pages; skipping either step leaves
        // nothing prepared.
        Report report;
        ChequeReport::SetUpFormReport(report);
        ChequePrintJob job(fixture_->db.data, report);
        const auto outcome = job.Prepare(id, layoutType);
        if (outcome != ChequePrintJob::Outcome::Ready)
            qFatal("not ready: %s", qPrintable(job.Error()));
        if (!report.PrepareReport())
            qFatal("cannot prepare: %s", qPrintable(report.ErrorString()));
        // A cheque must fill exactly one page, so first() below is the whole cheque.
        if (report.Prepared().pages.size() != 1)
            qFatal("one page expected");
        return report.Prepared().pages.first();
    }

    // Created once in initTestCase and released in cleanupTestCase.
    std::unique_ptr<ChequeFixture> fixture_;

private Q_SLOTS:
    // One database for all cases (creating one hashes a password slowly); each case
    // stores its own cheque and starts from the shipped templates.
    void initTestCase() { fixture_ = std::make_unique<ChequeFixture>(); }
    // savedEditIsUsedNext overwrites the transfer template and failures deletes and then corrupts
    // it. Restoring before each case keeps those edits from reaching later cases.
    void init() { fixture_->RestoreTemplates(); }
    void cleanupTestCase() { fixture_.reset(); }

    // Each row is one object of the transfer layout: its name, its expected rectangle in page
    // millimetres, its point size, whether it is centred, and the text it should show for the
    // default StoredCheque.
    void transferCheque_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("mm");
        QTest::addColumn<int>("pt");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QString>("text");
        const StoredCheque c;
        auto row = [](const char *name, QRectF mm, int pt, bool centred, const QString &text) {
            QTest::newRow(name) << QString::fromLatin1(name) << mm << pt << centred << text;
        };
        // Stub
        row("Memo1", {14, 35, 41, 11}, 10, false, c.info);
        // The date fields show figures on the stub (2012, 10, 05) and capitals on the body. Month
        // 10 is written 零壹拾 and day 05 is written 零伍.
        row("Memo2", {25, 48, 10, 5}, 10, true, QStringLiteral("2012"));
        row("Memo3", {37, 48, 7, 5}, 10, true, QStringLiteral("10"));
        row("Memo4", {46, 48, 7, 5}, 10, true, QStringLiteral("05"));
        // Four spaces come before the payee, so the text starts past the 收款人 caption that shares
        // the first ruled line.
        row("Memo5", {14, 55, 41, 5}, 10, false, QStringLiteral("    ") + c.payee);
        // The stub amount carries ￥ and a thousands separator: 1234.50 becomes ￥1,234.50.
        row("Memo6", {25, 64, 30, 5}, 10, false, QStringLiteral("￥1,234.50"));
        row("Memo7", {25, 70, 30, 5}, 10, false, c.purpose);
        // Body, top
        row("Memo14", {97, 17, 20, 5}, 10, true, QStringLiteral("贰零壹贰"));
        row("Memo15", {118, 17, 16, 5}, 10, true, QStringLiteral("零壹拾"));
        row("Memo16", {134, 17, 16, 5}, 10, true, QStringLiteral("零伍"));
        row("Memo11", {182, 18, 43, 5}, 10, false, c.bank);
        row("Memo12", {182, 23, 43, 5}, 10, false, c.account);
        row("Memo28", {85, 23, 78, 5}, 10, false, c.payee);
        row("Memo13", {86, 31, 88, 5}, 12, false, QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
        // Digit grid, 亿 to 分, for 1234.50
        row("Memo27", {181, 33, 4, 5}, 12, true, QString());
        row("Memo26", {185, 33, 5, 5}, 12, true, QString());
        row("Memo25", {189, 33, 5, 5}, 12, true, QString());
        row("Memo24", {193, 33, 5, 5}, 12, true, QString());
        row("Memo23", {197, 33, 5, 5}, 12, true, QStringLiteral("￥"));
        row("Memo22", {202, 33, 4, 5}, 12, true, QStringLiteral("1"));
        row("Memo21", {206, 33, 4, 5}, 12, true, QStringLiteral("2"));
        row("Memo20", {210, 33, 4, 5}, 12, true, QStringLiteral("3"));
        row("Memo19", {214, 33, 4, 5}, 12, true, QStringLiteral("4"));
        row("Memo18", {218, 33, 5, 5}, 12, true, QStringLiteral("5"));
        row("Memo17", {223, 33, 4, 5}, 12, true, QStringLiteral("0"));
        // Body, lower part
        row("Memo8", {79, 41, 32, 5}, 10, false, c.purpose);
        row("Memo9", {172, 41, 53, 5}, 10, false, c.password);
        row("Memo10", {172, 48, 53, 5}, 10, false, c.lineCode);
    }

    void transferCheque()
    {
        QFETCH(QString, name);
        QFETCH(QRectF, mm);
        QFETCH(int, pt);
        QFETCH(bool, centred);
        QFETCH(QString, text);
        // A new cheque is stored and a new page prepared for every row. The font family goes
        // through MapFontFamily on both sides, so a substituted face for 宋体 still compares equal.
        const PreparedPage page = preparedPage(StoredCheque(), Transfer);
        const PreparedItem *item = page.Find(name);
        QVERIFY(item);
        QCOMPARE(item->text, text);
        QVERIFY2(nearlySame(item->rectMm, mm), qPrintable(QStringLiteral("at %1,%2 %3x%4")
                                                              .arg(item->rectMm.left())
                                                              .arg(item->rectMm.top())
                                                              .arg(item->rectMm.width())
                                                              .arg(item->rectMm.height())));
        QCOMPARE(item->style.fontSize, double(pt));
        QCOMPARE(MapFontFamily(item->style.fontName), MapFontFamily(QStringLiteral("宋体")));
        QCOMPARE(item->style.hAlign, centred ? HAlign::Center : HAlign::Left);
        QVERIFY(item->printable);
    }

    // The page is 90.8 mm tall while the transfer picture is 91 mm, so the picture runs slightly
    // past the page's bottom edge. The cash picture is 90 mm, and its image is 303 pixels high
    // against 302.
    void pageAndPicture()
    {
        const PreparedPage transfer = preparedPage(StoredCheque(), Transfer);
        QCOMPARE(transfer.sizeMm, QSizeF(240, 90.8));
        QCOMPARE(transfer.items.size(), 29); // the picture and 28 text objects
        const PreparedItem *picture = transfer.Find(QStringLiteral("Picture1"));
        QVERIFY(picture);
        QCOMPARE(picture->kind, ReportObject::Kind::Picture);
        QVERIFY(qAbs(picture->rectMm.height() - 91) < 0.01 && qAbs(picture->rectMm.width() - 240) < 0.01);
        QCOMPARE(picture->picture.size(), QSize(850, 302));
        QVERIFY2(!picture->printable, "the blank cheque shows on screen only: the paper carries it");

        StoredCheque cash;
        cash.type = Cash;
        const PreparedPage cashPage = preparedPage(cash, Cash);
        const PreparedItem *cashPicture = cashPage.Find(QStringLiteral("Picture1"));
        QVERIFY(cashPicture && qAbs(cashPicture->rectMm.height() - 90) < 0.01);
        QCOMPARE(cashPicture->picture.size(), QSize(850, 303));
        QVERIFY(!cashPicture->printable);
    }

    // The template files hold positions as the engine's pixels.
    void storedPixels_data()
    {
        // Worked example: Memo1's left of 14 mm is stored as 52.91342 px, about 3.7795 px per mm
        // (96 per inch). The cash Memo8's top of 158.74026 px is 42 mm, the transfer's 41 mm plus
        // one.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("Memo1") << Transfer << "Memo1" << 52.91342 << 132.28355;
        QTest::newRow("Memo16") << Transfer << "Memo16" << 506.45702 << 64.25201;
        QTest::newRow("Memo17") << Transfer << "Memo17" << 842.83519 << 124.72449;
        QTest::newRow("Memo10") << Transfer << "Memo10" << 650.07916 << 181.41744;
        QTest::newRow("cash Memo8") << Cash << "Memo8" << 298.58287 << 158.74026;
    }

    void storedPixels()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(double, left);
        QFETCH(double, top);
        ReportLayout layout;
        QString error;
        // The file is read directly, not through a print job, so these are the raw stored numbers.
        // QCOMPARE on doubles compares fuzzily.
        QVERIFY2(ReadTemplateFile(fixture_->TemplatePath(type + QStringLiteral(".fr3")), &layout, &error),
                 qPrintable(error));
        QCOMPARE(layout.pages.size(), 1);
        const ReportPage &page = layout.pages.first();
        // All four margins must be zero, so a stored position is also a position on the paper.
        QCOMPARE(page.leftMargin + page.topMargin + page.rightMargin + page.bottomMargin, 0.0);
        for (const ReportObject &o : page.objects) {
            if (o.name == name) {
                QCOMPARE(o.rect.left(), left);
                QCOMPARE(o.rect.top(), top);
                return;
            }
        }
        QFAIL("no such object");
    }

    void digitGridAndCapitals_data()
    {
        // The amount is given as a string or as an integer; both must be accepted. Cells run from
        // 亿 down to 分.
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QStringList>("cells"); // 亿 to 分
        QTest::addColumn<QString>("capitals");
        const QString e;
        // Nine integer digits fill every cell up to 亿, leaving no free cell for ￥.
        QTest::newRow("nine digits") << QVariant(QStringLiteral("123456789"))
                                     << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "0"}
                                     << QStringLiteral("壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元整");
        QTest::newRow("one hundred million")
            << QVariant(100000000) << QStringList{"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}
            << QStringLiteral("壹亿零元整");
        // For 0.05, ￥ lands in the 十 cell, 元 and 角 show 0, and the capitals are only 伍分, with no 元
        // or 整.
        QTest::newRow("fen only") << QVariant(QStringLiteral("0.05"))
                                  << QStringList{e, e, e, e, e, e, e, "￥", "0", "0", "5"} << QStringLiteral("伍分");
    }

    void digitGridAndCapitals()
    {
        QFETCH(QVariant, amount);
        QFETCH(QStringList, cells);
        QFETCH(QString, capitals);
        StoredCheque cheque;
        cheque.amount = amount;
        const PreparedPage page = preparedPage(cheque, Transfer);
        // Listed from the leftmost cell: the Memo numbers fall from 27 to 17 as the cells go from
        // 亿 to 分.
        const QStringList names{"Memo27", "Memo26", "Memo25", "Memo24", "Memo23", "Memo22",
                                "Memo21", "Memo20", "Memo19", "Memo18", "Memo17"};
        QStringList shown;
        for (const QString &name : names)
            shown << page.Find(name)->text;
        QCOMPARE(shown, cells);
        QCOMPARE(page.Find(QStringLiteral("Memo13"))->text, capitals);
    }

    // The cash layout is the transfer layout with a smaller picture, the purpose 1 mm
    // lower and no bank line code; it prints from the cash select, which has no 行号.
    void cashDiffersInThreePlaces()
    {
        StoredCheque cheque;
        const PreparedPage transfer = preparedPage(cheque, Transfer);
        cheque.type = Cash;
        const PreparedPage cash = preparedPage(cheque, Cash);

        // Memo10 is the 行号 field, so the cash page has exactly one item fewer.
        QVERIFY(!cash.Find(QStringLiteral("Memo10")));
        QCOMPARE(cash.items.size(), transfer.items.size() - 1);
        for (const PreparedItem &item : cash.items) {
            // No cash object's template text may mention 行号, because the cash select provides no
            // such field.
            QVERIFY2(!item.style.text.contains(QStringLiteral("行号")), qPrintable(item.name));
            const PreparedItem *same = transfer.Find(item.name);
            QVERIFY(same);
            QCOMPARE(item.text, same->text);
            QRectF expected = same->rectMm;
            // Apart from these two adjustments, every shared object must keep the transfer
            // layout's rectangle and text.
            if (item.name == QLatin1String("Memo8"))
                expected.translate(0, 1);
            else if (item.name == QLatin1String("Picture1"))
                expected.setHeight(90);
            QVERIFY2(nearlySame(item.rectMm, expected), qPrintable(item.name));
        }
    }

    // A cash cheque reprinted with the transfer layout: the transfer select has 行号.
    void cashChequeWithTransferLayout()
    {
        StoredCheque cheque;
        cheque.type = Cash;
        // Clearing lineCode makes Memo10 expected to be empty rather than absent. The transfer
        // select still provides the field for a cash cheque.
        cheque.lineCode.clear();
        const PreparedPage page = preparedPage(cheque, Transfer);
        QVERIFY(page.Find(QStringLiteral("Memo10")));
        QCOMPARE(page.Find(QStringLiteral("Memo10"))->text, QString());
        QCOMPARE(page.Find(QStringLiteral("Memo13"))->text, QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
    }

    // The shipped files hold exactly the built-in layouts (regenerate them with
    // make-cheque-templates after changing a layout).
    void shippedFilesMatchLayouts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("transfer") << int(ChequeLayouts::Kind::Transfer);
        QTest::newRow("cash") << int(ChequeLayouts::Kind::Cash);
    }

    void shippedFilesMatchLayouts()
    {
        QFETCH(int, kind);
        // The kind travels through the data table as an int and is cast back here.
        const auto &layout = ChequeLayouts::ForKind(ChequeLayouts::Kind(kind));
        ReportLayout shipped;
        QString error;
        // CHEQUE_TEMPLATES_DIR is a compile-time string macro naming the checked-in templates
        // folder. The whole layout must compare equal, not just its positions.
        QVERIFY2(ReadTemplateFile(QStringLiteral(CHEQUE_TEMPLATES_DIR "/") + QFileInfo(layout.templateFile).fileName(),
                                  &shipped, &error),
                 qPrintable(error));
        QVERIFY(shipped == layout.report);
    }

    void functionsStayAcrossLoads()
    {
        Report report;
        ChequeReport::SetUpFormReport(report);
        const qint64 id = fixture_->Store(StoredCheque());
        ChequePrintJob job(fixture_->db.data, report);
        // Preparing twice on the same report must not add the custom functions twice. Exactly
        // these four names, in this order, must remain, each in the 自定义函数 category.
        QCOMPARE(job.Prepare(id, Transfer), ChequePrintJob::Outcome::Ready);
        QCOMPARE(job.Prepare(id, Transfer), ChequePrintJob::Outcome::Ready);
        QStringList names;
        for (const ReportFunction &f : report.Functions()) {
            names << f.name;
            QCOMPARE(f.category, QStringLiteral("自定义函数"));
        }
        QCOMPARE(names, (QStringList{"getNumToCHS", "MoneyConvert", "NumToChines", "getNumStr"}));
    }

    // A layout edited and saved in the designer is the one the next print uses.
    void savedEditIsUsedNext()
    {
        const qint64 id = fixture_->Store(StoredCheque());
        Report report;
        ChequeReport::SetUpFormReport(report);
        ChequePrintJob job(fixture_->db.data, report);
        QCOMPARE(job.Prepare(id, Transfer), ChequePrintJob::Outcome::Ready);
        for (ReportObject &o : report.Layout().pages.first().objects)
            if (o.name == QLatin1String("Memo13"))
                o.rect.translate(units::MmToPx(2), units::MmToPx(1));
        QVERIFY(report.SaveToFile(report.FileName()));

        // A new Report and job read the template from disk, so the check sees what was saved and
        // not the edited layout still in memory.
        Report next;
        ChequeReport::SetUpFormReport(next);
        ChequePrintJob nextJob(fixture_->db.data, next);
        QCOMPARE(nextJob.Prepare(id, Transfer), ChequePrintJob::Outcome::Ready);
        QVERIFY(next.PrepareReport());
        const QRectF moved = next.Prepared().pages.first().Find(QStringLiteral("Memo13"))->rectMm;
        QVERIFY(qAbs(moved.left() - 88) < 0.01 && qAbs(moved.top() - 32) < 0.01);
    }

    // Long values are printed whole, in a smaller face that fits their box, rather than cut
    // off at it; values that fit keep the layout's size, the 12 pt digit cells included.
    void longValuesStayInTheirBoxes()
    {
        // An 8 × 8 image serves as a 300 dpi paint device: 300 / 0.0254 ≈ 11811 dots per metre,
        // and ppm ≈ 11.81 device pixels per mm.
        QImage paper(8, 8, QImage::Format_RGB32);
        paper.setDotsPerMeterX(qRound(300 / 0.0254));
        paper.setDotsPerMeterY(qRound(300 / 0.0254));
        const double ppm = 300 / 25.4;

        StoredCheque plain;
        plain.amount = QStringLiteral("99999999.99");
        plain.payee = QStringLiteral("北京某某公司");
        // Values that fit must keep exactly the layout's size. This includes a nine-figure amount
        // in the 12 pt digit cells.
        for (const PreparedItem &item : preparedPage(plain, Transfer).items)
            if (item.kind == ReportObject::Kind::Text)
                QVERIFY2(FittingFontSize(item, &paper) == item.style.fontSize, qPrintable(item.name));

        StoredCheque c;
        c.bank = QStringLiteral("中国建设银行深圳分行营业部");
        c.payee = QStringLiteral("深圳市南山区某某某某某某电子科技股份有限公司华南区域分公司");
        c.info = QStringLiteral("附加信息很长很长的一段文字用来测试换行是否越界的情况");
        c.purpose = QStringLiteral("设备采购款及安装调试费用");
        const PreparedPage page = preparedPage(c, Transfer);
        for (const char *name : {"Memo1", "Memo5", "Memo7", "Memo8", "Memo11", "Memo28"}) {
            const PreparedItem *item = page.Find(QString::fromLatin1(name));
            QVERIFY(item);
            const double size = FittingFontSize(*item, &paper);
            // A long value must shrink, but never below the layout's size times MinimumShrink.
            QVERIFY2(size < item->style.fontSize && size >= item->style.fontSize * MinimumShrink, name);
            QFont font(MapFontFamily(item->style.fontName));
            font.setPointSizeF(size * 300 / paper.logicalDpiY());
            const QRectF box(item->rectMm.x() * ppm, item->rectMm.y() * ppm, item->rectMm.width() * ppm,
                             item->rectMm.height() * ppm);
            // gap is one engine pixel in device pixels. The inner box is inset two of them at the
            // sides and one at the top and bottom. The wrapped text must fit within it, with one
            // device pixel of slack for rounding.
            const double gap = ppm / units::PixelsPerMm;
            const QRectF inner = box.adjusted(2 * gap, gap, -2 * gap, -gap);
            const QRectF needed = QFontMetricsF(font, &paper).boundingRect(inner, Qt::TextWordWrap, item->text);
            QVERIFY2(needed.width() <= inner.width() + 1 && needed.height() <= inner.height() + 1, name);
        }
    }

    // A long payee on the stub keeps to the line beside its caption, in a smaller face,
    // instead of wrapping a last character onto the next line.
    void stubPayeeKeepsToItsLine_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("transfer") << Transfer;
        QTest::newRow("cash") << Cash;
    }
    void stubPayeeKeepsToItsLine()
    {
        QFETCH(QString, type);
        QImage paper(8, 8, QImage::Format_RGB32);
        paper.setDotsPerMeterX(qRound(300 / 0.0254));
        paper.setDotsPerMeterY(qRound(300 / 0.0254));
        StoredCheque c;
        c.payee = QStringLiteral("北京华东建材有限公司");
        const PreparedPage page = preparedPage(c, type);
        const PreparedItem *payee = page.Find(QStringLiteral("Memo5"));
        QVERIFY(payee);
        QFont font(MapFontFamily(payee->style.fontName));
        font.setPointSizeF(FittingFontSize(*payee, &paper) * 300 / paper.logicalDpiY());
        const QFontMetricsF metrics(font, &paper);
        const double ppm = 300 / 25.4;
        // The width is the box less two engine pixels on each side. The height of 1000 leaves
        // wrapping unbounded, so a spilled character would show up as a second line of height.
        const double inner = payee->rectMm.width() * ppm - 4 * ppm / units::PixelsPerMm;
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, inner, 1000), Qt::TextWordWrap, payee->text);
        QVERIFY2(needed.height() < metrics.lineSpacing() * 1.5, qPrintable(QString::number(needed.height())));
    }

    void failures()
    {
        Report report;
        ChequeReport::SetUpFormReport(report);
        ChequePrintJob job(fixture_->db.data, report);
        // Id 4711 is never stored here, so Prepare reports NoSuchCheque and leaves a message.
        QCOMPARE(job.Prepare(4711, Transfer), ChequePrintJob::Outcome::NoSuchCheque);
        QVERIFY(!job.Error().isEmpty());

        const qint64 id = fixture_->Store(StoredCheque());
        const QString path = fixture_->TemplatePath(Transfer + QStringLiteral(".fr3"));
        QVERIFY(QFile::remove(path));
        // With the file removed, the error names its path, TemplatePath gives the same path, and
        // the report's layout is left without pages.
        QCOMPARE(job.Prepare(id, Transfer), ChequePrintJob::Outcome::MissingTemplate);
        QVERIFY2(job.Error().contains(path), qPrintable(job.Error()));
        QCOMPARE(job.TemplatePath(), path);
        QVERIFY(report.Layout().pages.isEmpty());

        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Truncated XML must be reported as BadTemplate, not as a missing file. init restores the
        // file before the next case.
        broken.write("<Report><Page");
        broken.close();
        QCOMPARE(job.Prepare(id, Transfer), ChequePrintJob::Outcome::BadTemplate);
        QVERIFY(!job.Error().isEmpty());
    }
};

// QTEST_MAIN supplies main, creates the application object and runs each private slot, feeding
// every *_data row to its case.
QTEST_MAIN(TestChequeLayouts)
#include "tst_chequelayouts.moc"
