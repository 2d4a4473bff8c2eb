// The engine with the program's own report functions, as a printing form sets up its
// report: a cheque layout's capital date, capital amount and digit grid, registered and
// answered by ReportUserFunction.
#include "printing/ChequeReport.h"
#include "testing/ReportFixture.h"

#include <QTest>

class TestChequeReport : public QObject {
    Q_OBJECT
private:
    // The layout's date, amount and digit cells (places 9 .. 1, -2, -1).
    static ReportLayout Layout()
    {
        // The page has all four margins at zero, so the cells' positions are not shifted by a
        // margin.
        ReportLayout layout;
        ReportPage page;
        page.widthMm = 240;
        page.heightMm = 90.8;
        page.leftMargin = page.topMargin = page.rightMargin = page.bottomMargin = 0;
        // Every amount expression reads this one field, so the capital amount and all eleven digit
        // cells come from the same value.
        const QString field = QStringLiteral("<票据数据.\"金额\">");
        page.objects << TextAt(QStringLiteral("Memo14"), 97, 17, 20, 5,
                               QStringLiteral("[NumToChines(IntToStr(YearOf(<票据数据.\"出票日期\">)),'y')]"));
        page.objects << TextAt(QStringLiteral("Memo15"), 118, 17, 16, 5,
                               QStringLiteral("[NumToChines(IntToStr(MonthOf(<票据数据.\"出票日期\">)),'m')]"));
        page.objects << TextAt(QStringLiteral("Memo16"), 134, 17, 16, 5,
                               QStringLiteral("[NumToChines(IntToStr(DayOf(<票据数据.\"出票日期\">)),'d')]"));
        page.objects << TextAt(QStringLiteral("Memo13"), 86, 31, 88, 5,
                               QStringLiteral("[MoneyConvert(%1)]").arg(field));
        // Cell i shows the digit at places[i]: 9 down to 1 are the integer places and -2, -1 the
        // two decimals. For 1234.50, cells 5 to 8 read 1, 2, 3, 4, cell 9 reads 5 and cell 10
        // reads 0, and ￥ sits in cell 4, the cell just left of the leading digit.
        const int places[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, -2, -1};
        for (int i = 0; i < 11; ++i) {
            ReportObject cell = TextAt(QStringLiteral("Cell%1").arg(i), 181 + 4 * i, 33, 4, 5,
                                       QStringLiteral("[getNumStr(%1,%2)]").arg(field).arg(places[i]));
            // Only the two decimal cells carry the %g number display format; the expected texts
            // for them are still single digits.
            if (places[i] < 0)
                cell.displayFormat = {DisplayFormat::Kind::Number, QStringLiteral("%g")};
            page.objects << cell;
        }
        layout.pages << page;
        return layout;
    }

    // Returns the eleven cells' prepared texts in layout order. Find is dereferenced unchecked, so
    // every cell Cell0 to Cell10 must be on the prepared page.
    static QStringList Cells(const PreparedPage &page)
    {
        QStringList cells;
        for (int i = 0; i < 11; ++i)
            cells << page.Find(QStringLiteral("Cell%1").arg(i))->text;
        return cells;
    }

private Q_SLOTS:
    // SetUpFormReport must register four functions with the names, argument counts, category and
    // description checked below, and loading a layout file afterwards must leave that list in
    // place.
    void registrationIsKeptAcrossLoads()
    {
        Report report;
        ChequeReport::SetUpFormReport(report);
        QCOMPARE(report.Functions().size(), 4);
        QCOMPARE(report.Functions()[0].name, QStringLiteral("getNumToCHS"));
        QCOMPARE(report.Functions()[0].argumentCount, 2);
        QCOMPARE(report.Functions()[2].argumentCount, 2); // "dtNum, dtType: string"
        QCOMPARE(report.Functions()[1].category, QStringLiteral("自定义函数"));
        QCOMPARE(report.Functions()[3].description, QStringLiteral("获取指定位的数字。 "));
        // Loading replaces the layout, not the function list, so the count is still four
        // afterwards, whatever the load returned.
        report.LoadFromFile(QStringLiteral("/nonexistent/x.fr3"));
        QCOMPARE(report.Functions().size(), 4);
    }

    // Each row gives the amount as stored in the model, the expected capital text (empty to skip
    // that check) and the eleven expected digit cells.
    void chequeFields_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("1234.50") << QVariant(1234.5) << QStringLiteral("壹仟贰佰叁拾肆元伍角整")
                                 << QStringList{"", "", "", "", "￥", "1", "2", "3", "4", "5", "0"};
        // The same amount held as text must give the same output as the double, so the report
        // reads the amount the same way in either form.
        QTest::newRow("amount as text") << QVariant(QStringLiteral("1234.50"))
                                        << QStringLiteral("壹仟贰佰叁拾肆元伍角整")
                                        << QStringList{"", "", "", "", "￥", "1", "2", "3", "4", "5", "0"};
        // With all nine integer places used, no cell is free left of the leading digit, so no ￥
        // appears; the capital text is not checked in this row.
        QTest::newRow("nine digits") << QVariant(123456789.0) << QString()
                                     << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "0"};
        // A one followed by eight zeros puts 1 in place 9 and 0 in every later place, the decimals
        // included.
        QTest::newRow("100000000") << QVariant(100000000.0) << QStringLiteral("壹亿零元整")
                                   << QStringList{"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    }

    void chequeFields()
    {
        QFETCH(QVariant, amount);
        QFETCH(QString, capital);
        QFETCH(QStringList, cells);
        ChequeData data;
        // The amount goes into column 1 of row 0. Refresh runs after the edit so that the dataset
        // holds the new value when the report binds it.
        data.model.setData(data.model.index(0, 1), amount, Qt::EditRole);
        data.dataset.Refresh();
        Report report;
        ChequeReport::SetUpFormReport(report);
        report.AddDataset(&data.dataset);
        report.SetLayout(Layout());
        // On failure the report's error text is printed with the failed check.
        QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
        const PreparedPage &page = report.Prepared().pages.first();
        // The date cells depend only on the fixture's issue date, so they read the same in every
        // row.
        QCOMPARE(page.Find(QStringLiteral("Memo14"))->text, QStringLiteral("贰零壹贰"));
        QCOMPARE(page.Find(QStringLiteral("Memo15"))->text, QStringLiteral("零壹拾"));
        QCOMPARE(page.Find(QStringLiteral("Memo16"))->text, QStringLiteral("零伍"));
        if (!capital.isEmpty())
            QCOMPARE(page.Find(QStringLiteral("Memo13"))->text, capital);
        QCOMPARE(Cells(page), cells);
    }

    // An empty amount must make PrepareReport fail, the error must name the Memo13 cell that
    // needed the amount, and no prepared page may be left, rather than a page with only some cells
    // filled.
    void missingAmountIsAnErrorNotAHalfPage()
    {
        ChequeData data;
        // An invalid QVariant gives the amount no value at all.
        data.model.setData(data.model.index(0, 1), QVariant(), Qt::EditRole);
        data.dataset.Refresh();
        Report report;
        ChequeReport::SetUpFormReport(report);
        report.AddDataset(&data.dataset);
        report.SetLayout(Layout());
        QVERIFY(!report.PrepareReport());
        QVERIFY2(report.ErrorString().contains(QStringLiteral("Memo13")), qPrintable(report.ErrorString()));
        QVERIFY(report.Prepared().IsEmpty());
    }
};

QTEST_MAIN(TestChequeReport)
#include "tst_chequereport.moc"
