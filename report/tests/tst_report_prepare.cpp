// Preparing pages from layout and data, and drawing them to PDF and PNG.
#include "report/PageSource.h"
#include "report/Render.h"
#include "testing/ReportFixture.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each test slot builds a Report from a layout (the fixture's ChequeLayout, ListLayout, or a page
// filled in by hand), prepares it, and checks the resulting PreparedPage items, which carry a
// position in millimetres and the evaluated text.
class TestPrepare : public QObject {
    Q_OBJECT
private:
    // Compares two rectangles one coordinate at a time with a tolerance of 0.001 mm, so positions
    // that passed through a units conversion still match a round millimetre value.
    static bool Near(const QRectF &a, const QRectF &b)
    {
        const double eps = 1e-3;
        return qAbs(a.x() - b.x()) < eps && qAbs(a.y() - b.y()) < eps && qAbs(a.width() - b.width()) < eps
               && qAbs(a.height() - b.height()) < eps;
    }
    // Runs pdftotext with -layout and the output path "-", so the extracted text arrives on
    // standard output; if the program cannot start, the output is empty and any text check built
    // on it fails.
    static QString PdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // A list layout: header, one row per record, footer with the page number, summary.
    static ReportLayout ListLayout()
    {
        ReportLayout layout;
        ReportPage page; // A4, 10 mm margins
        // Only the height is changed, to 100 mm, so twenty 8 mm rows cannot fit on one page and
        // the list has to break.
        page.heightMm = 100;
        // Builds a band holding one object; the height is given in millimetres but stored in
        // pixels through units::MmToPx.
        auto band = [](ReportBand::Type type, double heightMm, ReportObject object) {
            ReportBand b;
            b.type = type;
            b.height = units::MmToPx(heightMm);
            b.objects << object;
            return b;
        };
        page.bands << band(ReportBand::Type::PageHeader, 10,
                           TextAt(QStringLiteral("Head"), 0, 2, 100, 6, QStringLiteral("支票列表")));
        // The data band repeats once per record of the dataset named in dataSet; its text joins
        // the Line# counter with a field of the record, so the third row reads "3. " followed by
        // that record's field.
        ReportBand data =
            band(ReportBand::Type::MasterData, 8,
                 TextAt(QStringLiteral("Row"), 5, 1, 150, 6, QStringLiteral("[Line#]. [票据数据.\"收款人\"]")));
        data.dataSet = QStringLiteral("票据数据");
        page.bands << data;
        // The footer uses Page# and TotalPages#, so the page count has to be known before the
        // first page's footer is final; bandsBreakOntoNewPages checks a total of 3 on every page.
        page.bands << band(ReportBand::Type::PageFooter, 6,
                           TextAt(QStringLiteral("Foot"), 0, 0, 50, 6,
                                  QStringLiteral("第[Page#]页/共[TotalPages#]页")));
        // The summary is expected only once, after the last record, on the last page.
        page.bands << band(ReportBand::Type::ReportSummary, 8,
                           TextAt(QStringLiteral("Sum"), 0, 0, 50, 6, QStringLiteral("完")));
        layout.pages << page;
        return layout;
    }

private Q_SLOTS:
    // Prepares the cheque layout with the cheque functions registered and a fake user function
    // handler, then checks every text's position and evaluated text against fixed values.
    void chequePositionsMatchTheLayout()
    {
        ChequeData data;
        Report report;
        RegisterChequeFunctions(report);
        report.SetUserFunctionHandler(FakeHandler);
        report.AddDataset(&data.dataset);
        report.SetLayout(ChequeLayout());
        QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
        QCOMPARE(report.Prepared().pages.size(), 1);
        const PreparedPage &page = report.Prepared().pages.first();
        QCOMPARE(page.sizeMm, QSizeF(240, 90.8));
        // Six items: the five texts listed below plus the picture.
        QCOMPARE(page.items.size(), 6);
        struct Expect {
            const char *name;
            QRectF mm;
            QString text;
        };
        // The leading spaces of Memo5 and the currency formatting of Memo6 are part of the
        // expected text, so preparing must keep whitespace and apply display formats exactly.
        const Expect expected[] = {
            {"Memo2", QRectF(25, 48, 10, 5), QStringLiteral("2012")},
            {"Memo5", QRectF(14, 55, 41, 9), QStringLiteral("    某某公司")},
            {"Memo6", QRectF(25, 64, 30, 5), QStringLiteral("￥1,234.50")},
            {"Memo13", QRectF(86, 31, 88, 5), QStringLiteral("MONEYCONVERT(1234.5)")},
            {"Memo18", QRectF(218, 33, 5, 5), QStringLiteral("GETNUMSTR(1234.5|-2)")},
        };
        for (const Expect &e : expected) {
            const PreparedItem *item = page.Find(QLatin1String(e.name));
            QVERIFY2(item, e.name);
            QVERIFY2(Near(item->rectMm, e.mm), e.name);
            QCOMPARE(item->text, e.text);
        }
        const PreparedItem *picture = page.Find(QStringLiteral("Picture1"));
        // The picture is kept in the prepared page with its decoded image but is marked not
        // printable.
        QVERIFY(picture && !picture->printable && !picture->picture.isNull());
        QVERIFY(Near(picture->rectMm, QRectF(0, 0, 240, 91)));
    }

    // An object bound to a field through dataSet and dataField takes its text from that field of
    // the current record when its own text is empty.
    void fieldBoundObjectWithoutText()
    {
        ChequeData data;
        Report report;
        report.AddDataset(&data.dataset);
        ReportPage page;
        ReportObject o = TextAt(QStringLiteral("Memo7"), 25, 70, 30, 5, QString());
        o.dataSet = QStringLiteral("票据数据");
        o.dataField = QStringLiteral("用途");
        page.objects << o;
        report.Layout().pages << page;
        QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
        QCOMPARE(report.Prepared().pages[0].items[0].text, QStringLiteral("货款"));
    }

    // The page margins are added to the object's position: (4, 7) with a left margin of 10 and a
    // top margin of 5 mm becomes (14, 12), and the size stays 25 x 5.
    void marginsShiftObjects()
    {
        Report report;
        ReportPage page;
        page.leftMargin = 10;
        page.topMargin = 5;
        page.objects << TextAt(QStringLiteral("A"), 4, 7, 25, 5, QStringLiteral("x"));
        report.Layout().pages << page;
        QVERIFY(report.PrepareReport());
        QVERIFY(Near(report.Prepared().pages.first().items.first().rectMm, QRectF(14, 12, 25, 5)));
    }

    // Without RegisterChequeFunctions, the MoneyConvert call in Memo13 cannot be resolved;
    // preparing fails, the error names both the object and the function, and no partly prepared
    // pages are left behind.
    void errorStopsPreparingWithoutPages()
    {
        ChequeData data;
        Report report;
        report.AddDataset(&data.dataset);
        report.SetLayout(ChequeLayout()); // functions not registered on this report
        QVERIFY(!report.PrepareReport());
        QVERIFY2(report.ErrorString().contains(QStringLiteral("Memo13")), qPrintable(report.ErrorString()));
        QVERIFY2(report.ErrorString().contains(QStringLiteral("MoneyConvert")), qPrintable(report.ErrorString()));
        QVERIFY(report.Prepared().IsEmpty());
    }

    // Each row is a number display format whose width or precision is too large, ranging from a
    // width beyond int to a width of 65 after other text and a precision of 65.
    void hugeDisplayFormatIsATemplateError_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("width") << QStringLiteral("%200000000d");
        QTest::newRow("precision") << QStringLiteral("%.2000000000e");
        QTest::newRow("width beyond int") << QStringLiteral("%99999999999f");
        QTest::newRow("just too wide") << QStringLiteral("合计 %-65.2m");
        QTest::newRow("general precision") << QStringLiteral("%.65g");
    }

    // The format must be rejected as a template error that names the object and quotes the format,
    // and nothing may stay prepared.
    void hugeDisplayFormatIsATemplateError()
    {
        QFETCH(QString, format);
        ChequeData data;
        Report report;
        report.AddDataset(&data.dataset);
        ReportPage page;
        ReportObject amount = TextAt(QStringLiteral("Memo6"), 25, 64, 30, 5, QStringLiteral("[票据数据.\"金额\"]"));
        amount.displayFormat = {DisplayFormat::Kind::Number, format};
        page.objects << amount;
        report.Layout().pages << page;
        QVERIFY(!report.PrepareReport());
        QVERIFY2(report.ErrorString().contains(QStringLiteral("Memo6")), qPrintable(report.ErrorString()));
        QVERIFY2(report.ErrorString().contains(format), qPrintable(report.ErrorString()));
        QVERIFY(report.Prepared().IsEmpty());
    }

    // Twenty records against a layout whose body holds eight rows per page must give pages of 8, 8
    // and 4 rows, with the header and footer repeated on each page.
    void bandsBreakOntoNewPages()
    {
        ChequeData data;
        // The fixture's rows are replaced with twenty numbered ones; Refresh is called after the
        // model changes so the dataset works on the new rows.
        data.model.removeRows(0, data.model.rowCount());
        for (int i = 1; i <= 20; ++i)
            data.AddRow(QDate(2012, 1, i), i, QStringLiteral("收款人%1").arg(i), QString());
        data.dataset.Refresh();
        Report report;
        report.AddDataset(&data.dataset);
        report.SetLayout(ListLayout());
        QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
        // Body per page: 100 - 10 - 10 margins - 10 header - 6 footer = 64 mm: 8 rows of 8 mm.
        const auto &pages = report.Prepared().pages;
        QCOMPARE(pages.size(), 3);
        QStringList rows;
        for (int p = 0; p < pages.size(); ++p) {
            int rowsOnPage = 0;
            for (const PreparedItem &item : pages[p].items) {
                if (item.name == QLatin1String("Row")) {
                    // Each row starts below the 10 mm top margin and the 10 mm header, one 8 mm
                    // step per earlier row on the page, plus the object's 1 mm offset. That offset
                    // is converted to pixels and back, so any loss in the round trip is also in
                    // the expectation; for example, the third row on a page is at 20 + 16 + 1 = 37
                    // mm.
                    QCOMPARE(item.rectMm.top(), 10 + 10 + rowsOnPage * 8 + units::PxToMm(units::MmToPx(1)));
                    // No row may reach into the footer, which starts at 100 - 10 - 6 = 84 mm; the
                    // 1e-6 absorbs rounding.
                    QVERIFY(item.rectMm.bottom() <= 100 - 10 - 6 + 1e-6);
                    rows << item.text;
                    ++rowsOnPage;
                }
            }
            QCOMPARE(rowsOnPage, p < 2 ? 8 : 4);
            const PreparedItem *head = pages[p].Find(QStringLiteral("Head"));
            QVERIFY(head);
            // Top margin of 10 mm plus the header object's own y of 2 mm.
            QVERIFY(qAbs(head->rectMm.top() - 12) < 1e-6);
            const PreparedItem *foot = pages[p].Find(QStringLiteral("Foot"));
            QVERIFY(foot);
            // The footer sits at the bottom of the body: a 100 mm page minus the 10 mm bottom
            // margin minus the 6 mm footer gives 84 mm, and the object's y is 0.
            QVERIFY(qAbs(foot->rectMm.top() - 84) < 1e-6);
            // The page number counts from 1, and the total is 3 on every page, including the
            // first.
            QCOMPARE(foot->text, QStringLiteral("第%1页/共3页").arg(p + 1));
        }
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows.first(), QStringLiteral("1. 收款人1"));
        QCOMPARE(rows.last(), QStringLiteral("20. 收款人20"));
        QVERIFY(pages.last().Find(QStringLiteral("Sum")));
        QVERIFY(!pages.first().Find(QStringLiteral("Sum")));

        // Preparing again gives the same pages, not more.
        QVERIFY(report.PrepareReport());
        QCOMPARE(report.Prepared().pages.size(), 3);
    }

    // With no records the data band produces nothing, yet one page is still prepared.
    void emptyDatasetStillPrepares()
    {
        ChequeData data;
        data.model.removeRows(0, data.model.rowCount());
        data.dataset.Refresh();
        Report report;
        report.AddDataset(&data.dataset);
        report.SetLayout(ListLayout());
        QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
        QCOMPARE(report.Prepared().pages.size(), 1);
        QVERIFY(!report.Prepared().pages.first().Find(QStringLiteral("Row")));
    }

    void sqlQueryDataset()
    {
        // A named connection keeps this test apart from the default connection, and the database
        // lives only in memory.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prep"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table t (CPRQ date, JE numeric, SKR varchar(50))"));
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into t values (?, ?, ?)"));
        insert.addBindValue(QDate(2012, 10, 5));
        insert.addBindValue(1234.5);
        insert.addBindValue(QStringLiteral("甲公司"));
        QVERIFY(insert.exec());
        // Both scrollable and forward-only queries must work; a forward-only result cannot be
        // moved back to its start for a second pass.
        for (const bool forwardOnly : {false, true}) {
            ReportDataset dataset(QStringLiteral("票据数据"));
            auto query = std::make_unique<QSqlQuery>(db);
            query->setForwardOnly(forwardOnly);
            QVERIFY(query->exec(QStringLiteral("select CPRQ as 出票日期, JE as 金额, SKR as 收款人 from t")));
            query->first(); // as the data module hands it over
            dataset.BindQuery(std::move(query));
            Report report;
            report.AddDataset(&dataset);
            report.Layout().pages << ReportPage();
            report.Layout().pages[0].objects
                << TextAt(QStringLiteral("A"), 0, 0, 50, 5,
                          QStringLiteral(
                              "[FormatDateTime('yyyy.mm.dd', 票据数据.\"出票日期\")] [票据数据.\"收款人\"]"));
            ReportObject money = TextAt(QStringLiteral("B"), 0, 10, 50, 5, QStringLiteral("[票据数据.\"金额\"]"));
            // The number format %2.2m renders 1234.5 as ￥1,234.50, the same text Memo6 gets in the
            // cheque layout.
            money.displayFormat = {DisplayFormat::Kind::Number, QStringLiteral("%2.2m")};
            report.Layout().pages[0].objects << money;
            for (int round = 0; round < 2; ++round) { // read afresh before each use
                // The second round shows the first one did not leave the query at its end: the
                // texts must still come from the one record.
                QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
                QCOMPARE(report.Prepared().pages[0].Find(QStringLiteral("A"))->text,
                         QStringLiteral("2012.10.05 甲公司"));
                QCOMPARE(report.Prepared().pages[0].Find(QStringLiteral("B"))->text, QStringLiteral("￥1,234.50"));
            }
        }
        // The handle is closed and released before removeDatabase, because Qt warns about a
        // connection that is still in use when it is removed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("prep"));
    }

    // A dataset fed by a query factory and a known row count must give the same pages, item by
    // item, as the same twenty rows held in memory.
    void streamedRowsGiveTheSamePages()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stream"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table t (n integer, SKR varchar(50))"));
        ChequeData whole;
        whole.model.removeRows(0, whole.model.rowCount());
        for (int i = 1; i <= 20; ++i) {
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into t values (%1, '收款人%1')").arg(i)));
            whole.AddRow(QDate(2012, 1, i), i, QStringLiteral("收款人%1").arg(i), QString());
        }
        whole.dataset.Refresh();
        Report expected;
        expected.AddDataset(&whole.dataset);
        expected.SetLayout(ListLayout());
        QVERIFY(expected.PrepareReport());
        // This reference points into expected's prepared pages and stays valid while expected
        // lives, which is until the end of this test.
        const QList<PreparedPage> &wholePages = expected.Prepared().pages;

        int runs = 0;
        QString sql = QStringLiteral("select SKR as 收款人 from t order by n");
        ReportDataset rows(QStringLiteral("票据数据"));
        // The lambda captures sql by reference, so each call runs whatever statement sql holds at
        // that moment and counts itself in runs; the 20 matches the number of rows inserted.
        rows.BindRows(
            [&] {
                ++runs;
                auto query = std::make_unique<QSqlQuery>(db);
                query->setForwardOnly(true);
                query->exec(sql);
                return query;
            },
            20);
        Report report;
        report.AddDataset(&rows);
        report.SetLayout(ListLayout());
        PageStream pages(report);
        // The three pages follow from the count of 20 alone, and no query has run yet.
        QCOMPARE(pages.PageCount(), 3);
        QCOMPARE(runs, 0); // counted without reading a row
        // The last page first, then from the first again: the statement runs afresh.
        for (int index : {2, 0, 1}) {
            const PreparedPage *page = pages.Page(index);
            QVERIFY2(page, qPrintable(pages.ErrorString()));
            QCOMPARE(page->items.size(), wholePages[index].items.size());
            for (int i = 0; i < page->items.size(); ++i) {
                QCOMPARE(page->items[i].text, wholePages[index].items[i].text);
                QVERIFY(Near(page->items[i].rectMm, wholePages[index].items[i].rectMm));
            }
        }
        // Two runs in all: one for page 2, one from the start for page 0, and page 1 read on from
        // that run without another.
        QCOMPARE(runs, 2);

        // A statement that fails is an error, not an empty list.
        sql = QStringLiteral("select nothing from t");
        // A new PageStream over the same report; its factory now runs the failing statement, and
        // the error must name the dataset.
        PageStream failing(report);
        QVERIFY(!failing.Page(0));
        QVERIFY2(failing.ErrorString().contains(u"票据数据"_qs), qPrintable(failing.ErrorString()));

        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("stream"));
    }

    // Exports the prepared cheque to PDF and checks its page size and text with pdfinfo and
    // pdftotext, then renders images for screen and for paper.
    void pdfAndPngShowThePage()
    {
        ChequeData data;
        Report report;
        RegisterChequeFunctions(report);
        report.SetUserFunctionHandler(FakeHandler);
        report.AddDataset(&data.dataset);
        report.SetLayout(ChequeLayout());
        QVERIFY(report.PrepareReport());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cheque.pdf"));
        QString error;
        QVERIFY2(ExportPdf(report.Prepared(), pdf, RenderTarget::Paper, &error), qPrintable(error));
        // The export itself is checked before this skip, so it is tested even where pdftotext is
        // missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished();
        // Keeps the text after "Page size:" up to the end of that line of pdfinfo's output.
        const QString pageSize = QString::fromUtf8(info.readAllStandardOutput())
                                     .section(QStringLiteral("Page size:"), 1)
                                     .section(u'\n', 0, 0);
        // PDF points are 1/72 inch: 240 mm / 25.4 * 72 = 680.3 and 90.8 mm gives 257.4, so only
        // the integer parts are searched for.
        QVERIFY2(pageSize.contains(QStringLiteral("680")) && pageSize.contains(QStringLiteral("257")),
                 qPrintable(pageSize)); // 240 x 90.8 mm
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("某某公司")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("￥1,234.50")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("MONEYCONVERT(1234.5)")), qPrintable(text));

        // PNG at 96 dpi: 240 mm = 907 px; the background shows on screen, not on paper.
        const QImage screen = RenderPageImage(report.Prepared().pages[0], 96, RenderTarget::Screen);
        const QImage paper = RenderPageImage(report.Prepared().pages[0], 96, RenderTarget::Paper);
        // The height is 90.8 mm at 96 dpi, which is 343.2 px and becomes 343.
        QCOMPARE(screen.size(), QSize(907, 343));
        // This point lies outside every text item's rectangle; the screen image shows the
        // background colour there, while the paper image is plain white.
        QCOMPARE(QColor(screen.pixel(450, 170)), QColor(230, 240, 255));
        QCOMPARE(QColor(paper.pixel(450, 170)), QColor(Qt::white));
        // Memo18 (218, 33, 5, 5 mm) is filled yellow on both.
        const QPoint cell(qRound(219 * units::PixelsPerMm), qRound(34 * units::PixelsPerMm));
        QCOMPARE(QColor(paper.pixel(cell)), QColor(Qt::yellow));
        QVERIFY(
            ExportPng(report.Prepared(), 0, dir.filePath(QStringLiteral("p.png")), 150, RenderTarget::Screen, &error));
        // At 150 dpi the width is 240 / 25.4 * 150 = 1417.3, which rounds to 1417 px.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("p.png"))).width(), qRound(240 / 25.4 * 150));
        // Page index 3 does not exist in a one-page report, so the export fails.
        QVERIFY(
            !ExportPng(report.Prepared(), 3, dir.filePath(QStringLiteral("q.png")), 150, RenderTarget::Screen, &error));
    }
};

// QTEST_MAIN supplies main(); the .moc include that follows is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestPrepare)
#include "tst_report_prepare.moc"
