/*
 * Checks the cheque date wording and the digit grid against tables of expected texts. Each data
 * function fills rows that its matching slot fetches and compares; monthsAndDays runs 1 to 31
 * through both a month and a day type, and digitGrid renders eleven places per amount through
 * getNumStr and getNumToCHS side by side. The other slots pin edge cases: out-of-range places,
 * non-digit characters, surrogate pairs and the errors DigitToCHS raises.
 */
#include "wording/Wording.h"

#include <QTest>

namespace {
// The cheque's digit grid: places 9 down to 1, then 角 (-2) and 分 (-1).
const int GridPlaces[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, -2, -1};

// Renders one amount as a grid line: each place in GridPlaces through cell, an empty result shown
// as a middle dot, joined by spaces.
QString gridLine(const QString &amount, QString (*cell)(const QString &, int))
{
    QStringList cells;
    for (int place : GridPlaces) {
        const QString text = cell(amount, place);
        cells << (text.isEmpty() ? QStringLiteral("·") : text);
    }
    return cells.join(u' ');
}
}

// NumToChines, getNumStr, getNumToCHS and DigitToCHS: the cheque date and the digit grid.
class TestDateWords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every month and day, by both the month and the day rule.
    void monthsAndDays_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("words");
        // Row n is the wording of n; for 10 the digits give 壹零, 拾 goes in after the leading 壹 to
        // make 壹拾零, and the round-ten rule turns that into 零壹拾.
        const char *table[] = {
            "零壹",   "零贰",   "零叁",   "零肆",   "零伍",   "零陆",   "零柒",   "零捌",
            "零玖",   "零壹拾", "壹拾壹", "壹拾贰", "壹拾叁", "壹拾肆", "壹拾伍", "壹拾陆",
            "壹拾柒", "壹拾捌", "壹拾玖", "零贰拾", "贰拾壹", "贰拾贰", "贰拾叁", "贰拾肆",
            "贰拾伍", "贰拾陆", "贰拾柒", "贰拾捌", "贰拾玖", "零叁拾", "叁拾壹",
        };
        for (int n = 1; n <= 31; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << QString::number(n) << QString::fromUtf8(table[n - 1]);
    }
    void monthsAndDays()
    {
        QFETCH(QString, number);
        QFETCH(QString, words);
        QCOMPARE(NumToChines(number, QStringLiteral("m")), words);
        QCOMPARE(NumToChines(number, QStringLiteral("d")), words);
    }

    void dateEdges_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("words");
        QTest::newRow("year") << "2012"
                              << "y"
                              << "贰零壹贰";
        QTest::newRow("year with zeros") << "2000"
                                         << "y"
                                         << "贰零零零";
        QTest::newRow("padded day") << "07"
                                    << "d"
                                    << "零柒";
        // A single character is padded with a leading 0 before wording, for a year too.
        QTest::newRow("one-character year padded") << "5"
                                                   << "y"
                                                   << "零伍";
        // "0" pads to 00, giving 零零; the leading 零 keeps 拾 out and there is no 拾零 to rewrite.
        QTest::newRow("zero day") << "0"
                                  << "d"
                                  << "零零";
        QTest::newRow("upper-case Y is not a year") << "12"
                                                    << "Y"
                                                    << "壹拾贰";
        QTest::newRow("any other type") << "12"
                                        << ""
                                        << "壹拾贰";
        QTest::newRow("empty") << ""
                               << "d"
                               << "";
        // "-" sorts below "0" and writes 零; no padding, as the text already has two characters.
        QTest::newRow("below 0 writes 零") << "1-"
                                           << "y"
                                           << "壹零";
        QTest::newRow("above 9 writes nothing") << "1a"
                                                << "y"
                                                << "壹";
        // 年 is one character, so it is padded to 0年; the 0 writes 零 and 年, above 9, writes
        // nothing.
        QTest::newRow("Chinese character writes nothing") << "年"
                                                          << "y"
                                                          << "零";
    }
    void dateEdges()
    {
        QFETCH(QString, number);
        QFETCH(QString, type);
        QFETCH(QString, words);
        QCOMPARE(NumToChines(number, type), words);
    }

    void digitGrid_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("capitals");
        const auto row = [](const char *amount, const char *figures, const char *capitals) {
            QTest::newRow(amount) << QString::fromLatin1(amount) << QString::fromUtf8(figures)
                                  << QString::fromUtf8(capitals);
        };
        // 1234.56 has four integer digits, so place 5, one beyond the leading digit, takes ￥ in
        // the figures and / in the capitals, and places 6 to 9 are empty.
        row("1234.56", "· · · · ￥ 1 2 3 4 5 6", "· · · · / 壹 贰 叁 肆 伍 陆");
        // A single fraction digit is completed with 0, which both functions show.
        row("1234.5", "· · · · ￥ 1 2 3 4 5 0", "· · · · / 壹 贰 叁 肆 伍 零");
        // Without a point getNumStr fills the fraction with 00, while getNumToCHS leaves those
        // places empty.
        row("100", "· · · · · ￥ 1 0 0 0 0", "· · · · · / 壹 零 零 · ·");
        row("0.05", "· · · · · · · ￥ 0 0 5", "· · · · · · · / 零 零 伍");
        row("1.234", "· · · · · · · ￥ 1 2 3", "· · · · · · · / 壹 贰 叁");
        // The third fraction digit is dropped, not rounded: 1.239 shows 2 and 3 just like 1.234.
        row("1.239", "· · · · · · · ￥ 1 2 3", "· · · · · · · / 壹 贰 叁");
        row("12345678", "￥ 1 2 3 4 5 6 7 8 0 0", "/ 壹 贰 叁 肆 伍 陆 柒 捌 · ·");
        row("123456789.12", "1 2 3 4 5 6 7 8 9 1 2", "壹 贰 叁 肆 伍 陆 柒 捌 玖 壹 贰");
        // A point with nothing after it leaves the fraction empty, so the two functions differ as
        // they do for 100.
        row("12.", "· · · · · · ￥ 1 2 0 0", "· · · · · · / 壹 贰 · ·");
        // An empty integer part has n = 0, so the sign lands at place 1.
        row(".5", "· · · · · · · · ￥ 5 0", "· · · · · · · · / 伍 零");
        row("", "· · · · · · · · ￥ 0 0", "· · · · · · · · / · ·");
    }
    void digitGrid()
    {
        QFETCH(QString, amount);
        QFETCH(QString, figures);
        QFETCH(QString, capitals);
        QCOMPARE(gridLine(amount, getNumStr), figures);
        QCOMPARE(gridLine(amount, getNumToCHS), capitals);
    }

    void places()
    {
        // Place 0 reads as place 1; places beyond n + 1 and below -2 are empty.
        QCOMPARE(getNumStr(QStringLiteral("1234.56"), 0), QStringLiteral("4"));
        QCOMPARE(getNumToCHS(QStringLiteral("1234.56"), 0), QStringLiteral("肆"));
        QCOMPARE(getNumStr(QStringLiteral("1234.56"), 5), QStringLiteral("￥"));
        QCOMPARE(getNumStr(QStringLiteral("1234.56"), 6), QString());
        QCOMPARE(getNumStr(QStringLiteral("1234.56"), -3), QString());
        QCOMPARE(getNumToCHS(QStringLiteral("1234.56"), -3), QString());
        // A nine-digit integer part would put its sign at place 10.
        QCOMPARE(getNumStr(QStringLiteral("123456789"), 10), QStringLiteral("￥"));
        QCOMPARE(getNumToCHS(QStringLiteral("123456789"), 10), QStringLiteral("/"));
        // Only the first "." splits; whole characters are kept.
        QCOMPARE(getNumStr(QStringLiteral("1.2.3"), -1), QStringLiteral("."));
        QCOMPARE(getNumStr(QStringLiteral("元12"), 3), QStringLiteral("元"));
        // 𠀀 takes two UTF-16 units but counts as one character, so the integer part has n = 2 and
        // place 3 is the sign.
        QCOMPARE(getNumStr(QStringLiteral("𠀀1"), 2), QStringLiteral("𠀀"));
        QCOMPARE(getNumStr(QStringLiteral("𠀀1"), 3), QStringLiteral("￥"));
    }

    // getNumStr gives any character; getNumToCHS fails on one that is not a digit.
    void nonDigits()
    {
        QCOMPARE(getNumStr(QStringLiteral("-5"), 2), QStringLiteral("-"));
        QCOMPARE(getNumStr(QStringLiteral("1a.b"), -2), QStringLiteral("b"));
        QCOMPARE(getNumToCHS(QStringLiteral("-5"), 1), QStringLiteral("伍"));
        QCOMPARE(getNumToCHS(QStringLiteral("-5"), 3), QStringLiteral("/"));
        // Place 2 is "-", which DigitToCHS reads as a sign with no digits after it.
        QVERIFY_THROWS_EXCEPTION(DigitConversionError, getNumToCHS(QStringLiteral("-5"), 2));
        QVERIFY_THROWS_EXCEPTION(DigitConversionError, getNumToCHS(QStringLiteral("1a"), 1));
        QVERIFY_THROWS_EXCEPTION(DigitConversionError, getNumToCHS(QStringLiteral("1.x5"), -2));
        try {
            getNumToCHS(QStringLiteral("1,5"), 2);
            QFAIL("no error");
        } catch (const DigitConversionError &error) {
            QCOMPARE(error.text(), QStringLiteral(","));
            QVERIFY(QString::fromStdString(error.what()).contains(u"“,”"));
        }
    }

    void digitToCHS_data()
    {
        QTest::addColumn<QString>("digit");
        QTest::addColumn<QString>("numeral");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("0") << "0"
                           << "零";
        QTest::newRow("5") << "5"
                           << "伍";
        QTest::newRow("9") << "9"
                           << "玖";
        // A valid integer that is not a single digit gives an empty text rather than an error;
        // leading zeros are stripped first, so 07 reads as 7.
        QTest::newRow("10") << "10"
                            << "";
        QTest::newRow("07") << "07"
                            << "柒";
        QTest::newRow("+3") << "+3"
                            << "叁";
        // A negative value is empty unless it is zero, so -0 still reads 零.
        QTest::newRow("-1") << "-1"
                            << "";
        QTest::newRow("-0") << "-0"
                            << "零";
    }
    void digitToCHS()
    {
        QFETCH(QString, digit);
        QFETCH(QString, numeral);
        QCOMPARE(DigitToCHS(digit), numeral);
    }

    void digitToCHSErrors_data()
    {
        QTest::addColumn<QString>("digit");
        // Nothing is trimmed and only ASCII digits count, so a blank, a fullwidth ０ and 伍 all
        // fail, as does a bare sign.
        for (const char *text : {"-", "+", "a", " ", " 1", "1.5", "０", "伍"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void digitToCHSErrors()
    {
        QFETCH(QString, digit);
        QVERIFY_THROWS_EXCEPTION(DigitConversionError, DigitToCHS(digit));
    }
};

QTEST_GUILESS_MAIN(TestDateWords)
#include "tst_datewords.moc"
