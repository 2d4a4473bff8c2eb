/*
 * Tests the report-function layer. In "name" mode ReportUserFunction passes four function
 * declarations to a registrar callback; in "dfine" mode it dispatches a call by function name,
 * matched without regard to ASCII case, and writes a QString result. The file also covers the
 * VariantToText, VariantToDouble and VariantToInteger conversions and their
 * VariantConversionError. FilterMoneyKey is checked for which keys it lets into an amount box and
 * when it beeps. RecordingHost records registrations, and call wraps dispatch with no registrar.
 */
#include "wording/Wording.h"

#include <QTest>
#include <limits>

namespace {
// Stores each registration as one "declaration|category|description" line, in call order, so the
// whole list can be compared at once.
struct RecordingHost {
    QStringList calls;
    ReportFunctionRegistrar Registrar()
    {
        // The callback captures this, so the host must outlive the registrar it hands out.
        return [this](const QString &declaration, const QString &category, const QString &description) {
            calls << declaration + u'|' + category + u'|' + description;
        };
    }
};

QVariant call(const QString &name, const QVariantList &args)
{
    QVariant result;
    // The result starts invalid, so a name that is not handled leaves it invalid.
    ReportUserFunction(QStringLiteral("dfine"), nullptr, name, args, result);
    return result;
}
}

// ReportUserFunction (registration and dispatch), the argument conversions, and the
// amount key filter.
class TestReportFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registersFourFunctions()
    {
        RecordingHost host;
        // The result starts at 42, so the test shows that "name" mode replaces it with empty text.
        QVariant result = 42;
        ReportUserFunction(QStringLiteral("name"), host.Registrar(), QStringLiteral("MoneyConvert"), {1.0}, result);
        const QStringList expected = {
            QStringLiteral("function getNumToCHS(str:string; inum:integer):string;|自定义函数|"
                           "小写金额转大写单数字转换。 参数：str 要转换的金额，inum 要转换的位数"),
            QStringLiteral("function MoneyConvert(RMB: string): string;|自定义函数|小写金额转大写。 "),
            QStringLiteral("function NumToChines(dtNum, dtType: string): string;|自定义函数|支票日期转换。 "),
            QStringLiteral("function getNumStr(dtNum: string; inum:integer): string;|自定义函数|获取指定位的数字。 "),
        };
        // All four declarations must match in order and in their exact text, including trailing
        // spaces.
        QCOMPARE(host.calls, expected);
        // "name" registers only: the result is an empty text, not the wording.
        QCOMPARE(result.typeId(), QMetaType::QString);
        QCOMPARE(result.toString(), QString());

        QVariant untouched;
        ReportUserFunction(QStringLiteral("name"), nullptr, QString(), {}, untouched); // no report: no crash
        QCOMPARE(untouched.toString(), QString());
    }

    void modesAreExact()
    {
        // The mode must match exactly, including case. Every variant here, even the correctly
        // spelled "define", registers nothing and leaves the result untouched.
        for (const char *mode : {"Name", "NAME", "Dfine", "define", ""}) {
            RecordingHost host;
            QVariant result = QStringLiteral("engine");
            ReportUserFunction(QString::fromLatin1(mode), host.Registrar(), QStringLiteral("MoneyConvert"), {1.0},
                               result);
            QVERIFY(host.calls.isEmpty());
            QCOMPARE(result.toString(), QStringLiteral("engine"));
        }
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("result");
        QTest::newRow("MoneyConvert number") << "MoneyConvert" << QVariantList{1234.50} << "壹仟贰佰叁拾肆元伍角整";
        QTest::newRow("lower case") << "moneyconvert" << QVariantList{100100} << "壹拾万零壹佰元整";
        QTest::newRow("upper case") << "MONEYCONVERT" << QVariantList{QStringLiteral("0.05")} << "伍分";
        // Numeric text is accepted with blanks around it and a leading minus.
        QTest::newRow("numeric text") << "MoneyConvert" << QVariantList{QStringLiteral(" -123.45 ")}
                                      << "负壹佰贰拾叁元肆角伍分";
        QTest::newRow("int64 amount") << "MoneyConvert" << QVariantList{qlonglong(100000000)} << "壹亿零元整";
        // With type m, month 7 is padded to two places as 零柒. With d, 30 gives 零叁拾. With y, the
        // year is written digit by digit.
        QTest::newRow("NumToChines") << "NumToChines" << QVariantList{QStringLiteral("7"), QStringLiteral("m")}
                                     << "零柒";
        QTest::newRow("NumToChines numbers") << "numtochines" << QVariantList{2012, QStringLiteral("y")} << "贰零壹贰";
        QTest::newRow("NumToChines day 30") << "NumToChines" << QVariantList{30, QStringLiteral("d")} << "零叁拾";
        // A number arrives as plain decimal text: 1234.50 is read as 角 5 and 分 0.
        QTest::newRow("getNumStr 角") << "getNumStr" << QVariantList{1234.50, -2} << "5";
        QTest::newRow("getNumStr 分") << "GETNUMSTR" << QVariantList{1234.50, -1} << "0";
        // For 1234.50, place 1 is the units digit and place 4 is 1, so place 5, one above the
        // highest digit, gives ￥.
        QTest::newRow("getNumStr sign") << "getNumStr" << QVariantList{1234.50, 5} << "￥";
        QTest::newRow("getNumStr text place")
            << "getNumStr" << QVariantList{QStringLiteral("1234.56"), QStringLiteral("4")} << "1";
        // The place may arrive as text or as a whole-valued double.
        QTest::newRow("getNumStr double place") << "getNumStr" << QVariantList{QStringLiteral("1234.56"), 3.0} << "2";
        QTest::newRow("getNumStr whole number") << "getNumStr" << QVariantList{100.0, -1} << "0";
        QTest::newRow("getNumToCHS") << "getNumToCHS" << QVariantList{1234.5, -1} << "零";
        // "100" has three digits, so place 4, one above them, gives the / marker.
        QTest::newRow("getNumToCHS marker") << "getnumtochs" << QVariantList{QStringLiteral("100"), 4} << "/";
        // A whole amount gives empty text for 角.
        QTest::newRow("getNumToCHS whole") << "getNumToCHS" << QVariantList{100, -2} << "";
    }
    void dispatch()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        QFETCH(QString, result);
        const QVariant value = call(name, args);
        // Every handled call writes a QString, even when the answer is a single digit.
        QCOMPARE(value.typeId(), QMetaType::QString);
        QCOMPARE(value.toString(), result);
    }

    void unknownFunctionLeavesResult()
    {
        QVariant result;
        ReportUserFunction(QStringLiteral("dfine"), nullptr, QStringLiteral("MoneyConvert2"), {1.0}, result);
        // An unknown name does not clear or change the result.
        QVERIFY(!result.isValid());
        // Only a to z are upper-cased: a dotless ı does not become I.
        ReportUserFunction(QStringLiteral("dfine"), nullptr, QStringLiteral("NumToChınes"), {7, QStringLiteral("d")},
                           result);
        QVERIFY(!result.isValid());
    }

    void conversionErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("amount not a number") << "MoneyConvert" << QVariantList{QStringLiteral("12元")};
        QTest::newRow("amount empty text") << "MoneyConvert" << QVariantList{QStringLiteral("")};
        QTest::newRow("amount blank text") << "MoneyConvert" << QVariantList{QStringLiteral("  ")};
        QTest::newRow("amount null") << "MoneyConvert" << QVariantList{QVariant()};
        QTest::newRow("amount database null")
            << "MoneyConvert" << QVariantList{QVariant(QMetaType::fromType<double>())};
        // Text that spells infinity is rejected, not read as an infinite amount.
        QTest::newRow("amount infinity text") << "MoneyConvert" << QVariantList{QStringLiteral("inf")};
        // Thousands separators are not accepted in amounts.
        QTest::newRow("amount thousands") << "MoneyConvert" << QVariantList{QStringLiteral("1,234.5")};
        // Missing arguments throw instead of taking a default.
        QTest::newRow("amount missing") << "MoneyConvert" << QVariantList{};
        QTest::newRow("place not a number") << "getNumStr" << QVariantList{QStringLiteral("1.5"), QStringLiteral("x")};
        QTest::newRow("place empty") << "getNumToCHS" << QVariantList{QStringLiteral("1.5"), QStringLiteral("")};
        // A place far outside the integer range throws rather than being truncated.
        QTest::newRow("place too large") << "getNumStr" << QVariantList{QStringLiteral("1.5"), 1e12};
        QTest::newRow("place missing") << "getNumStr" << QVariantList{QStringLiteral("1.5")};
        // A null text variant is rejected in the same way as an empty QVariant.
        QTest::newRow("amount text null") << "getNumStr" << QVariantList{QVariant(QMetaType::fromType<QString>()), 1};
        QTest::newRow("date null") << "NumToChines" << QVariantList{QVariant(), QStringLiteral("d")};
        QTest::newRow("type missing") << "NumToChines" << QVariantList{7};
    }
    void conversionErrors()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        QVERIFY_THROWS_EXCEPTION(VariantConversionError, call(name, args));
    }

    void errorsNameTheValue()
    {
        try {
            call(QStringLiteral("MoneyConvert"), {QStringLiteral("abc")});
            QFAIL("no error");
        } catch (const VariantConversionError &error) {
            // The message quotes the rejected text; for a null value the message below names no
            // value.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("“abc”不是有效的数字"));
        }
        try {
            call(QStringLiteral("MoneyConvert"), {QVariant()});
            QFAIL("no error");
        } catch (const VariantConversionError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("空值无法转换为数字"));
        }
        // The digit conversion error of getNumToCHS passes through.
        QVERIFY_THROWS_EXCEPTION(DigitConversionError, call(QStringLiteral("getNumToCHS"), {QStringLiteral("-5"), 2}));
    }

    void toText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Doubles are written without trailing zeros or an exponent, and 0.1 + 0.2 comes out as
        // 0.3, not its full binary expansion.
        QTest::newRow("1234.50") << QVariant(1234.50) << "1234.5";
        QTest::newRow("whole double") << QVariant(100.0) << "100";
        QTest::newRow("0.1 + 0.2") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("no exponent, large") << QVariant(1e15) << "1000000000000000";
        QTest::newRow("no exponent, small") << QVariant(0.00001) << "0.00001";
        QTest::newRow("negative") << QVariant(-12.05) << "-12.05";
        // Negative zero loses its sign.
        QTest::newRow("negative zero") << QVariant(-0.0) << "0";
        QTest::newRow("15 digits") << QVariant(9999999999999.99) << "9999999999999.99";
        QTest::newRow("float") << QVariant(0.5f) << "0.5";
        QTest::newRow("int") << QVariant(42) << "42";
        QTest::newRow("int64") << QVariant(qlonglong(-7)) << "-7";
        // Text passes through as it is, blanks included.
        QTest::newRow("text kept") << QVariant(QStringLiteral(" 1.50 ")) << " 1.50 ";
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "";
    }
    void toText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(VariantToText(value), text);
    }

    void toNumbers()
    {
        QCOMPARE(VariantToDouble(QStringLiteral("1e3")), 1000.0);
        QCOMPARE(VariantToDouble(QStringLiteral("+0.5")), 0.5);
        QCOMPARE(VariantToDouble(7), 7.0);
        QCOMPARE(VariantToInteger(QStringLiteral(" -2 ")), -2);
        QCOMPARE(VariantToInteger(QStringLiteral("2.5")), 2); // halves to even
        // 3.5 also rounds to the even neighbour.
        QCOMPARE(VariantToInteger(3.5), 4);
        QCOMPARE(VariantToInteger(qlonglong(9)), 9);
        QVERIFY_THROWS_EXCEPTION(VariantConversionError, VariantToInteger(std::numeric_limits<double>::quiet_NaN()));
        // A bool is not accepted as a number.
        QVERIFY_THROWS_EXCEPTION(VariantConversionError, VariantToDouble(QVariant(true)));
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("passed");
        QTest::addColumn<bool>("beep");
        // A null QChar means the key is swallowed.
        const QChar none;
        QTest::newRow("point into empty box") << "" << QChar(u'.') << QChar(u'.') << false;
        QTest::newRow("point into blanks") << "  " << QChar(u'.') << QChar(u'.') << false;
        QTest::newRow("point after digits") << "12" << QChar(u'.') << QChar(u'.') << false;
        // A second point is swallowed without a beep whenever the text already holds one, whatever
        // surrounds it.
        QTest::newRow("second point") << "12.5" << QChar(u'.') << none << false;
        QTest::newRow("point only") << " . " << QChar(u'.') << none << false;
        QTest::newRow("point in a selection") << "1." << QChar(u'.') << none << false;
        QTest::newRow("digit") << "12.5" << QChar(u'5') << QChar(u'5') << false;
        QTest::newRow("zero") << "" << QChar(u'0') << QChar(u'0') << false;
        QTest::newRow("nine") << "" << QChar(u'9') << QChar(u'9') << false;
        // A minus beeps, so only amounts without a sign can be typed.
        QTest::newRow("minus") << "" << QChar(u'-') << none << true;
        QTest::newRow("letter") << "12" << QChar(u'a') << none << true;
        QTest::newRow("space") << "12" << QChar(u' ') << none << true;
        // Only ASCII 0 to 9 pass; a full-width digit beeps.
        QTest::newRow("full-width digit") << "" << QChar(u'０') << none << true;
        QTest::newRow("comma") << "1" << QChar(u',') << none << true;
        // Backspace, tab and return always pass, with or without a point in the text.
        for (const char16_t code : {u'\b', u'\t', u'\r'}) {
            const QChar key(code);
            QTest::addRow("key %d, empty", int(code)) << "" << key << key << false;
            QTest::addRow("key %d, after point", int(code)) << "12.5" << key << key << false;
        }
    }
    void keyFilter()
    {
        QFETCH(QString, text);
        QFETCH(QChar, key);
        QFETCH(QChar, passed);
        QFETCH(bool, beep);
        const MoneyKeyResult result = FilterMoneyKey(text, key);
        QCOMPARE(result.key, passed);
        QCOMPARE(result.beep, beep);
    }
};

QTEST_GUILESS_MAIN(TestReportFunctions)
#include "tst_reportfunctions.moc"
