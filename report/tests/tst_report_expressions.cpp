// Expressions in [...] and display formats.
#include "report/DisplayFormat.h"
#include "report/Expression.h"
#include "testing/ReportFixture.h"

#include <QTest>

class TestExpressions : public QObject {
    Q_OBJECT
private:
    // Prepares a one-object page with text and display format; returns the drawn text
    // or the error.
    static QString Expand(const QString &text, const DisplayFormat &format, QString *error)
    {
        // data is declared before report, which is given a pointer to data.dataset, so the dataset
        // outlives the report when both go out of scope.
        ChequeData data;
        Report report;
        RegisterChequeFunctions(report);
        report.SetUserFunctionHandler(FakeHandler);
        report.AddDataset(&data.dataset);
        ReportPage page;
        ReportObject o;
        o.name = QStringLiteral("Memo1");
        o.rect = QRectF(0, 0, 100, 20);
        o.text = text;
        o.displayFormat = format;
        page.objects << o;
        // The page holds only Memo1, so the first item of the first prepared page is its drawn
        // text.
        report.Layout().pages << page;
        if (!report.PrepareReport()) {
            *error = report.ErrorString();
            return {};
        }
        // value(0) gives an empty default when a page or item is missing, so an empty result comes
        // back instead of an out-of-range access.
        return report.Prepared().pages.value(0).items.value(0).text;
    }

private Q_SLOTS:
    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("errorPart"); // non-empty: preparing must fail with this in the message

        QTest::newRow("plain text") << "收款人"
                                    << "收款人"
                                    << "";
        // Fields can be written with or without angle brackets; both forms read the "收款人" column
        // of the single row.
        QTest::newRow("field in angles") << "[<票据数据.\"收款人\">]"
                                         << "某某公司"
                                         << "";
        QTest::newRow("field bare") << "[票据数据.\"用途\"]"
                                    << "货款"
                                    << "";
        QTest::newRow("text around") << "    [票据数据.\"收款人\"]！"
                                     << "    某某公司！"
                                     << "";
        QTest::newRow("two expressions") << "[1]-[2]"
                                         << "1-2"
                                         << "";
        QTest::newRow("number field") << "[票据数据.\"金额\"]"
                                      << "1234.5"
                                      << "";
        QTest::newRow("date field") << "[票据数据.\"出票日期\"]"
                                    << "2012-10-05"
                                    << "";
        // Inside a quoted string a doubled quote stands for one quote, so 'a''b' gives a'b.
        QTest::newRow("string literal") << "['a''b']"
                                        << "a'b"
                                        << "";
        QTest::newRow("negative number") << "[-2]"
                                         << "-2"
                                         << "";
        QTest::newRow("arithmetic") << "[1+2*3]"
                                    << "7"
                                    << "";
        QTest::newRow("concatenation") << "['第'+IntToStr(3)+'页']"
                                       << "第3页"
                                       << "";
        QTest::newRow("YearOf") << "[IntToStr(YearOf(<票据数据.\"出票日期\">))]"
                                << "2012"
                                << "";
        QTest::newRow("MonthOf") << "[MonthOf(<票据数据.\"出票日期\">)]"
                                 << "10"
                                 << "";
        QTest::newRow("DayOf") << "[DayOf(票据数据.\"出票日期\")]"
                               << "5"
                               << "";
        QTest::newRow("FormatDateTime") << "[FormatDateTime('yyyy年mm月dd日', <票据数据.\"出票日期\">)]"
                                        << "2012年10月05日"
                                        << "";
        QTest::newRow("FormatFloat") << "[FormatFloat('#,##0.00', 1234567.5)]"
                                     << "1,234,567.50"
                                     << "";
        // Worked: YearOf gives 2012, IntToStr makes it '2012', the handler gets 2012 and y and
        // returns NUMTOCHINES(2012|Y).
        QTest::newRow("registered, nested") << "[NumToChines(IntToStr(YearOf(<票据数据.\"出票日期\">)),'y')]"
                                            << "NUMTOCHINES(2012|Y)"
                                            << "";
        // The amount reaches the handler in its plain text form 1234.5, and -2 is read as a
        // negative literal argument.
        QTest::newRow("registered, negative place") << "[getNumStr(<票据数据.\"金额\">,-2)]"
                                                    << "GETNUMSTR(1234.5|-2)"
                                                    << "";
        // Registered names match in any letter case; the handler receives the name as written and
        // upper-cases it.
        QTest::newRow("registered, any case") << "[moneyconvert(<票据数据.\"金额\">)]"
                                              << "MONEYCONVERT(1234.5)"
                                              << "";
        QTest::newRow("unknown function") << "[Foo(1)]"
                                          << ""
                                          << "Foo";
        QTest::newRow("unknown bare name") << "[Bar]"
                                           << ""
                                           << "Bar";
        QTest::newRow("unknown dataset") << "[别的.\"金额\"]"
                                         << ""
                                         << "别的";
        QTest::newRow("unknown field") << "[票据数据.\"无此字段\"]"
                                       << ""
                                       << "无此字段";
        // Argument counts are checked: getNumStr was registered with two parameters and IntToStr
        // takes one, so each wrong call fails with the required count in the message.
        QTest::newRow("registered, too few args") << "[getNumStr(1)]"
                                                  << ""
                                                  << "需要 2 个参数";
        QTest::newRow("built-in, too many args") << "[IntToStr(1, 2)]"
                                                 << ""
                                                 << "需要 1 个参数";
        // The handler's std::runtime_error must come back as a preparation error carrying its
        // message.
        QTest::newRow("handler throws") << "[MoneyConvert('boom')]"
                                        << ""
                                        << "conversion failed";
        QTest::newRow("not a date") << "[YearOf('abc')]"
                                    << ""
                                    << "日期";
        QTest::newRow("not an integer") << "[IntToStr('x')]"
                                        << ""
                                        << "数字";
        QTest::newRow("unclosed bracket") << "[票据数据.\"金额\""
                                          << ""
                                          << "]";
        QTest::newRow("unclosed string") << "['abc]"
                                         << ""
                                         << "缺少";
        QTest::newRow("trailing tokens") << "[1 2]"
                                         << ""
                                         << "多余";
        QTest::newRow("empty expression") << "[]"
                                          << ""
                                          << "为空";
        // Both 5000 nested parentheses and 5000 unary minuses must be refused with a depth error
        // rather than evaluated.
        QTest::newRow("nested too deep") << "[" + QString(5000, u'(') + "1" + QString(5000, u')') + "]"
                                         << ""
                                         << "过深";
        QTest::newRow("unary chain too deep") << "[" + QString(5000, u'-') + "1]"
                                              << ""
                                              << "过深";
        // Only expressions are accepted; an assignment fails and the message names x.
        QTest::newRow("no code: assignment") << "[x := 1]"
                                             << ""
                                             << "x";
    }

    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, errorPart);
        QString error;
        // {} is a DisplayFormat of kind None, so values appear in their plain text form.
        const QString result = Expand(text, {}, &error);
        if (errorPart.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(result, expected);
        } else {
            // For a failing row only the error is checked; the returned text is not compared.
            QVERIFY2(error.contains(errorPart), qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("Memo1")), qPrintable(error)); // names the object
            QVERIFY2(error.contains(u'['), qPrintable(error));                    // and the expression
        }
    }

    void handlerGetsNameAsWrittenAndArguments()
    {
        Report report;
        RegisterChequeFunctions(report);
        QString seenName;
        QVariantList seenArgs;
        report.SetUserFunctionHandler([&](const QString &name, const QVariantList &args, QVariant &result) {
            seenName = name;
            seenArgs = args;
            result = QStringLiteral("ok");
        });
        ReportPage page;
        // Memo17 gets no rect and no dataset is added, since the expression uses only literals.
        ReportObject o;
        o.name = QStringLiteral("Memo17");
        o.text = QStringLiteral("[GETNUMSTR('1234.50', -1)]");
        page.objects << o;
        report.Layout().pages << page;
        QVERIFY2(report.PrepareReport(), qPrintable(report.ErrorString()));
        // The handler sees GETNUMSTR as written, not the registered spelling getNumStr.
        QCOMPARE(seenName, QStringLiteral("GETNUMSTR"));
        QCOMPARE(seenArgs.size(), 2);
        // A quoted number stays text, keeping its trailing zero, while -1 arrives as an integer.
        QCOMPARE(seenArgs[0].toString(), QStringLiteral("1234.50"));
        QCOMPARE(seenArgs[1].toInt(), -1);
    }

    void displayFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // Kinds are stored as int in the data table and cast back to DisplayFormat::Kind in
        // displayFormats.
        const int date = int(DisplayFormat::Kind::Date), number = int(DisplayFormat::Kind::Number);
        const QVariant day = QDate(2012, 10, 5);
        QTest::newRow("yyyy") << date << "yyyy" << day << "2012";
        QTest::newRow("mm") << date << "mm" << day << "10";
        QTest::newRow("dd") << date << "dd" << day << "05";
        QTest::newRow("d") << date << "d" << day << "5";
        QTest::newRow("m") << date << "m" << QVariant(QDate(2012, 3, 5)) << "3";
        QTest::newRow("yy") << date << "yy" << day << "12";
        QTest::newRow("yyyy-mm-dd") << date << "yyyy-mm-dd" << day << "2012-10-05";
        // Text that reads as a date is converted first; text in double quotes inside the format is
        // copied literally.
        QTest::newRow("date from text") << date << "yyyy\"年\"mm\"月\"" << QVariant("2012-10-05") << "2012年10月";
        QTest::newRow("hh:nn:ss") << date << "hh:nn:ss" << QVariant(QDateTime(QDate(2012, 1, 1), QTime(8, 5, 9)))
                                  << "08:05:09";
        // After an hour field mm stands for minutes, giving 8:05; hh:nn:ss uses nn for minutes.
        QTest::newRow("h:mm minutes") << date << "h:mm" << QVariant(QDateTime(QDate(2012, 1, 1), QTime(8, 5)))
                                      << "8:05";
        // A value that cannot be read as a date is returned unchanged.
        QTest::newRow("date format on text") << date << "yyyy" << QVariant("abc") << "abc";
        // %2.2m adds the ￥ sign, thousands separators and two decimals; a negative value puts its
        // minus after the sign.
        QTest::newRow("money") << number << "%2.2m" << QVariant(1234.5) << "￥1,234.50";
        QTest::newRow("money millions") << number << "%2.2m" << QVariant(12345678.9) << "￥12,345,678.90";
        QTest::newRow("money small") << number << "%2.2m" << QVariant(0.05) << "￥0.05";
        QTest::newRow("money negative") << number << "%2.2m" << QVariant(-1234.5) << "￥-1,234.50";
        // 1.005 as a double lies slightly below 1.005, yet the expected text is 1.01.
        QTest::newRow("money rounds half up") << number << "%2.2m" << QVariant(1.005) << "￥1.01";
        QTest::newRow("money from text") << number << "%2.2m" << QVariant("100000000") << "￥100,000,000.00";
        QTest::newRow("fixed") << number << "%2.2f" << QVariant(1234.5) << "1234.50";
        // %8.2f pads on the left to eight characters: four spaces and 1.50.
        QTest::newRow("fixed width pads") << number << "%8.2f" << QVariant(1.5) << "    1.50";
        QTest::newRow("number") << number << "%2.2n" << QVariant(1234567.891) << "1,234,567.89";
        QTest::newRow("general integer") << number << "%g" << QVariant(5) << "5";
        QTest::newRow("general text digit") << number << "%g" << QVariant("0") << "0";
        QTest::newRow("general fraction") << number << "%g" << QVariant(1234.5) << "1234.5";
        QTest::newRow("general on sign") << number << "%g" << QVariant("￥") << "￥";
        QTest::newRow("general on empty") << number << "%g" << QVariant("") << "";
        // Width 64: 63 spaces plus the digit make 64 characters.
        QTest::newRow("widest width") << number << "%64d" << QVariant(5) << QString(63, u' ') + u'5';
        // Text around the specifier is kept as written.
        QTest::newRow("text around") << number << "合计：%2.2f元" << QVariant(3) << "合计：3.00元";
        QTest::newRow("picture") << number << "#,##0.00" << QVariant(1234.5) << "1,234.50";
        // 0.## on 2.5 gives 2.5: the unused second # adds no digit.
        QTest::newRow("picture optional") << number << "0.##" << QVariant(2.5) << "2.5";
        // Text containing a comma is not read as a number, so the format leaves it as it is.
        QTest::newRow("grouped text is not a number") << number << "%2.2m" << QVariant("1,234") << "1,234";
        QTest::newRow("no format") << int(DisplayFormat::Kind::None) << "" << QVariant(2.5) << "2.5";
    }

    void displayFormats()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(ApplyDisplayFormat({DisplayFormat::Kind(kind), format}, value), expected);
    }

    void displayFormatAppliesToEachExpression()
    {
        QString error;
        // Worked: the amount 1234.5 and the literal 2 are each formatted with %2.2f, while the /
        // between them is copied as written.
        const QString text = Expand(QStringLiteral("[票据数据.\"金额\"]/[2]"),
                                    {DisplayFormat::Kind::Number, QStringLiteral("%2.2f")}, &error);
        QCOMPARE(text, QStringLiteral("1234.50/2.00"));
    }
};

QTEST_MAIN(TestExpressions)
#include "tst_report_expressions.moc"
