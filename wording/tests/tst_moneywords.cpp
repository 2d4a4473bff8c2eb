/*
 * Checks that MoneyConvert gives the capital wording and MoneyCentCount the cent text for fixed
 * amounts, that both cope with huge and non-finite input, and that ReplaceAll works as one
 * left-to-right pass. readWording parses a wording back into cents by its own rules. readsBack
 * uses it to round-trip every amount below 1000 yuan and a seeded sample of large ones. Each
 * *_data slot declares the columns that its paired slot fetches row by row.
 */
#include "wording/Wording.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// Reads a capital wording back into a cent count; nothing when it is not well formed.
// Independent of MoneyConvert: a plain left-to-right reading of numerals and units.
std::optional<qint64> readWording(QString words)
{
    // Zero is the only accepted wording that starts with 零, so it is taken here, before the
    // leading-零 check below would reject it.
    if (words == u"零元整")
        return 0;
    if (words.startsWith(u"负"))
        return std::nullopt; // the property below only reads amounts of zero or more
    // 整 carries no value and is dropped; any wording that ends in neither 整 nor 分 is rejected.
    if (words.endsWith(u"整"))
        words.chop(1);
    else if (!words.endsWith(u"分"))
        return std::nullopt;
    // 零 only fills a gap between two units, so a doubled or leading 零 cannot come from a
    // well-formed wording.
    if (words.contains(u"零零") || words.startsWith(u"零"))
        return std::nullopt;

    const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // section is the running value below 万; wan and yi hold sections already closed and scaled;
    // cents collects 元, 角 and 分.
    qint64 yi = 0, wan = 0, section = 0, cents = 0;
    qint64 digit = -1; // the numeral read last, -1 for none
    bool yuanSeen = false;
    for (const QChar c : words) {
        // The index in digits is the numeral's value, with 零 as 0.
        const qsizetype d = digits.indexOf(c);
        if (d >= 0) {
            // A 零 may be followed by a numeral, as in 零壹, but a non-zero numeral may not; this
            // also rejects 壹零.
            if (digit > 0)
                return std::nullopt; // two numerals in a row
            digit = d;
            continue;
        }
        // A unit with no numeral before it, or with 零 before it, counts as zero; only 万, 亿 and 元
        // accept that.
        const qint64 number = qMax<qint64>(digit, 0);
        if (c != u'万' && c != u'亿' && c != u'元' && number == 0)
            return std::nullopt; // 拾 佰 仟 角 分 need a non-zero numeral before them
        switch (c.unicode()) {
        case u'拾':
            section += number * 10;
            break;
        case u'佰':
            section += number * 100;
            break;
        case u'仟':
            section += number * 1000;
            break;
        case u'万':
            // 万 closes the section and adds the numeral just before it. 壹拾万 gives (10 + 0) *
            // 10000, and 壹万 gives (0 + 1) * 10000.
            wan = (section + number) * 10000;
            section = 0;
            break;
        case u'亿':
            // Any 万 section is folded into 亿. 柒万零捌佰亿 gives wan 70000, section 800, then yi = 70800
            // * 100000000.
            yi = (wan + section + number) * 100000000;
            wan = section = 0;
            break;
        case u'元':
            // 壹仟零壹元 leaves section 1000 and the numeral 1, so cents gains 1001 * 100 = 100100.
            cents += (yi + wan + section + number) * 100;
            yi = wan = section = 0;
            yuanSeen = true;
            break;
        case u'角':
            cents += number * 10;
            break;
        case u'分':
            cents += number;
            break;
        default:
            return std::nullopt;
        }
        // Each unit consumes its numeral, so the next numeral starts fresh.
        digit = -1;
    }
    if (digit >= 0 || yi || wan || section)
        return std::nullopt; // a numeral or a part of the yuan left over without 元
    // Repeated 角 or 分 such as 伍角伍角 could reach 100 cents without any 元; that text is rejected.
    if (!yuanSeen && cents >= 100)
        return std::nullopt;
    return cents;
}
}

// MoneyConvert: the capital amount of the cheque's 人民币（大写） line.
class TestMoneyWords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wording_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("cents");
        QTest::addColumn<QString>("words");
        // cents is kept as Latin-1 text because MoneyCentCount returns text, and words are decoded
        // from UTF-8.
        const auto row = [](const char *name, double amount, const char *cents, const char *words) {
            QTest::newRow(name) << amount << QString::fromLatin1(cents) << QString::fromUtf8(words);
        };
        row("0", 0, "0", "零元整");
        row("0.004 below half a cent", 0.004, "0", "零元整");
        row("negative zero", -0.0, "0", "零元整");
        row("0.05", 0.05, "5", "伍分");
        row("0.10", 0.10, "10", "壹角整");
        // 12.5 cents rounds away from zero to 13.
        row("0.125 exact half", 0.125, "13", "壹角叁分");
        row("0.285 just below half", 0.285, "28", "贰角捌分");
        row("1.005 just below half", 1.005, "100", "壹元整");
        row("10", 10, "1000", "壹拾元整");
        // With no 角, a single 零 stands between 元 and 分.
        row("10.01", 10.01, "1001", "壹拾元零壹分");
        row("100.10", 100.10, "10010", "壹佰元壹角整");
        row("1001", 1001, "100100", "壹仟零壹元整");
        row("1234.50", 1234.50, "123450", "壹仟贰佰叁拾肆元伍角整");
        row("100100", 100100, "10010000", "壹拾万零壹佰元整");
        row("1000000", 1000000, "100000000", "壹佰万元整");
        // An empty 万 section and empty yuan places after 亿 collapse into one 零 before 元.
        row("100000000", 100000000, "10000000000", "壹亿零元整");
        row("100000000.01", 100000000.01, "10000000001", "壹亿零元零壹分");
        row("100001234", 100001234, "10000123400", "壹亿零壹仟贰佰叁拾肆元整");
        // An empty 万 section followed by an empty 仟 place: one 零, not two.
        row("100000009", 100000009, "10000000900", "壹亿零玖元整");
        row("100000100.10", 100000100.10, "10000010010", "壹亿零壹佰元壹角整");
        // A 万 section ahead of 亿 is worded in full before 亿, with 零 for the empty 仟 place.
        row("7080000000009", 7080000000009, "708000000000900", "柒万零捌佰亿零玖元整");
        row("120000000.50", 120000000.50, "12000000050", "壹亿贰仟万元伍角整");
        row("-123.45", -123.45, "12345", "负壹佰贰拾叁元肆角伍分");
        // The sign is still written when the amount rounds to zero cents, and 零元 is then left out.
        row("-0.001 rounds to nothing", -0.001, "0", "负整");
        row("largest covered", 9999999999999.99, "999999999999999",
            "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        row("one wan yi", 1000000000000, "100000000000000", "壹万亿零元整");
        // Ten times the previous amount gives the same words, while the cent text keeps the extra
        // digit.
        row("past the table", 10000000000000, "1000000000000000", "壹万亿零元整");
        // The extra leading digit is written bare in front of 贰万, with no unit of its own.
        row("past the table, digits", 12345678901234.56, "1234567890123456",
            "壹贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元伍角陆分");
    }
    void wording()
    {
        QFETCH(double, amount);
        QFETCH(QString, cents);
        QFETCH(QString, words);
        // Every row checks both outputs for the same amount.
        QCOMPARE(MoneyCentCount(amount), cents);
        QCOMPARE(MoneyConvert(amount), words);
    }

    // The cent count is the product's 18-digit decimal form rounded half away from zero.
    void centCount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("cents");
        QTest::newRow("0.005 lies above the half") << 0.005 << "1";
        QTest::newRow("0.015 lies below the half") << 0.015 << "1";
        QTest::newRow("2.675 lies below the half") << 2.675 << "267";
        QTest::newRow("9.995 lies below the half") << 9.995 << "999";
        QTest::newRow("99.995 lies above, carry") << 99.995 << "10000";
        // 10^19 cents is larger than the largest qint64, which is about 9.22 * 10^18, so the count
        // has to be text.
        QTest::newRow("19 digits") << 1e17 << "10000000000000000000";
        // Past 18 digits: the 18 significant digits, rounded, then zeros (1234567890123456716800).
        QTest::newRow("22 digits") << 12345678901234567890.0 << "1234567890123456720000";
    }
    void centCount()
    {
        QFETCH(double, amount);
        QFETCH(QString, cents);
        QCOMPARE(MoneyCentCount(amount), cents);
    }

    // Amounts past every meaning still give some text and never fail.
    void hugeAndNonFinite()
    {
        // Non-finite input gives empty text from both functions rather than failing.
        QCOMPARE(MoneyConvert(std::numeric_limits<double>::infinity()), QString());
        QCOMPARE(MoneyConvert(-std::numeric_limits<double>::infinity()), QString());
        QCOMPARE(MoneyConvert(std::nan("")), QString());
        QCOMPARE(MoneyCentCount(std::nan("")), QString());
        // Any finite amount, however large, gives some text, and it starts with 负 exactly when the
        // amount is negative.
        for (double amount : {1e16, 1.5e16, 1e20, -1e25, 1e300, std::numeric_limits<double>::max()}) {
            const QString words = MoneyConvert(amount);
            QVERIFY2(!words.isEmpty(), qPrintable(QString::number(amount)));
            QCOMPARE(words.startsWith(u"负"), amount < 0);
        }
        // The largest double is about 1.8 * 10^308, which has 309 integer digits; as cents that is
        // 311 digits.
        QCOMPARE(MoneyCentCount(std::numeric_limits<double>::max()).size(), 311);
        // The smallest subnormal rounds to zero cents.
        QCOMPARE(MoneyCentCount(std::numeric_limits<double>::denorm_min()), QStringLiteral("0"));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        // 零零零 matches once at the front and the leftover 零 is appended, so one pass does not
        // collapse a run.
        QTest::newRow("three zeros, once") << "零零零"
                                           << "零零"
                                           << "零"
                                           << "零零";
        QTest::newRow("four zeros, once") << "零零零零"
                                          << "零零"
                                          << "零"
                                          << "零零";
        QTest::newRow("output not rescanned") << "aaaa"
                                              << "aa"
                                              << "a"
                                              << "aa";
        // Inserted text is not searched again, so each a in abab becomes aa exactly once.
        QTest::newRow("replacement holds pattern") << "abab"
                                                   << "a"
                                                   << "aa"
                                                   << "aabaab";
        QTest::newRow("left to right") << "aaa"
                                       << "aa"
                                       << "b"
                                       << "ba";
        QTest::newRow("case sensitive") << "ABC"
                                        << "b"
                                        << "x"
                                        << "ABC";
        // An empty pattern leaves the text unchanged instead of matching between characters.
        QTest::newRow("empty pattern") << "abc"
                                       << ""
                                       << "x"
                                       << "abc";
        QTest::newRow("empty text") << ""
                                    << "a"
                                    << "b"
                                    << "";
        QTest::newRow("removal") << "亿万元"
                                 << "万"
                                 << ""
                                 << "亿元";
        // The 零 brought in by the replacement sits beside an existing 零, and the pass does not
        // merge them.
        QTest::newRow("whole characters") << "壹亿万零元"
                                          << "亿万"
                                          << "亿零"
                                          << "壹亿零零元";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(ReplaceAll(text, pattern, replacement), result);
    }

    // Every cent count below 1000 yuan, and a sample of large amounts up to the largest
    // covered, reads back to the same number; negative amounts are 负 and the same words.
    void readsBack()
    {
        // 0 to 99999 cents covers every amount below 1000 yuan.
        for (qint64 cents = 0; cents <= 99999; ++cents) {
            const double amount = cents / 100.0;
            const QString words = MoneyConvert(amount);
            if (readWording(words) != cents)
                QFAIL(qPrintable(QStringLiteral("%1 -> %2").arg(cents).arg(words)));
            // Negation is checked only above zero, because -0.0 is worded as 零元整 without 负.
            if (cents > 0 && MoneyConvert(-amount) != u"负" + words)
                QFAIL(qPrintable(QStringLiteral("-%1 -> %2").arg(cents).arg(MoneyConvert(-amount))));
        }

        // The fixed seed makes every run draw the same samples, so a failure can be repeated.
        QRandomGenerator random(20261213);
        QList<qint64> samples;
        // Each power of ten up to 10^14 cents brings neighbours. For 100 these are 100, 101, 910
        // and 999.
        for (qint64 power = 1; power <= 100000000000000; power *= 10)
            samples << power << power + 1 << power * 9 + power / 10 << power * 10 - 1;
        for (int i = 0; i < 20000; ++i) {
            // 15 digits, most of them zero, so runs of 零 across 万 and 亿 come up often.
            qint64 cents = 0;
            for (int d = 0; d < 15; ++d)
                cents = cents * 10 + (random.bounded(3) == 0 ? random.bounded(1, 10) : 0);
            // A uniform draw below 10^15 cents reaches 9999999999999.99 yuan, the largest covered
            // amount.
            samples << cents << qint64(random.bounded(quint64(1000000000000000)));
        }
        for (qint64 cents : samples) {
            const QString words = MoneyConvert(cents / 100.0);
            if (readWording(words) != cents)
                QFAIL(qPrintable(QStringLiteral("%1 -> %2").arg(cents).arg(words)));
        }
    }
};

QTEST_GUILESS_MAIN(TestMoneyWords)
#include "tst_moneywords.moc"
