// The capital wording of an amount in yuan, as written on the cheque's 人民币（大写） line.
#include "wording/Wording.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {
const QString DigitTable = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Unit of the cent-count digit k places from the right: 分 for k = 0 up to 万 (of 万亿) for k = 14.
const QString UnitTable = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");

// A double has a 53-bit mantissa and 100 needs 7 bits, so with at least 60 bits the
// product below is exact (x86-64 long double has 64).
static_assert(std::numeric_limits<long double>::digits >= 60,
              "the cent count needs an exact product of a double and 100");

// Keeps the first `keep` digits of a decimal digit string, adding one to them when the
// first digit dropped is 5 or more (halves away from zero). Returns true when the
// carry ran past the first digit, which then becomes a new leading "1".
bool roundDigits(QByteArray &digits, qsizetype keep)
{
    const bool up = keep < digits.size() && digits.at(keep) >= '5';
    digits.truncate(keep);
    if (!up)
        return false;
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == '9')
        digits[i--] = '0';
    if (i >= 0) {
        digits[i] = digits.at(i) + 1;
        return false;
    }
    digits.prepend('1');
    return true;
}
}

QString MoneyCentCount(double rmb)
{
    if (!std::isfinite(rmb))
        return {};
    const long double product = std::fabs(static_cast<long double>(rmb)) * 100.0L;

    // The product's decimal digits, far more than needed so that they hold its exact
    // value for every amount that has a meaning: "d.ddd...e±x".
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.100Le", product);
    const QByteArray form(buf);
    const qsizetype e = form.indexOf('e');
    QByteArray digits = form.left(1) + form.mid(2, e - 2);
    int exponent = form.mid(e + 1).toInt(); // of the first digit

    // Written to 18 significant digits, then rounded to a whole number, halves going up
    // both times; the whole number holds exponent + 1 digits, zeros beyond the 18th.
    if (roundDigits(digits, 18)) {
        digits.chop(1);
        ++exponent;
    }
    QByteArray whole;
    if (exponent + 1 >= digits.size()) {
        whole = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else if (exponent >= 0) {
        whole = digits;
        roundDigits(whole, exponent + 1); // a carry simply makes the number one digit longer
    } else if (exponent == -1 && digits.at(0) >= '5') {
        whole = "1";
    }
    while (whole.size() > 1 && whole.at(0) == '0')
        whole.remove(0, 1);
    return whole.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(whole);
}

QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement)
{
    // QString::replace would put the replacement between all characters for an empty pattern.
    if (pattern.isEmpty())
        return text;
    return QString(text).replace(pattern, replacement);
}

// Amounts the unit table does not cover:
// - from 1,000,000,000,000 yuan (a cent count of more than 15 digits) the leading digits
//   get no unit, so the wording is no longer the amount (as the bank's wording stops there);
// - from 10,000,000,000,000,000 yuan the cent count is the 18 significant digits of the
//   product followed by zeros, with the same meaningless wording;
// - an infinity or NaN gives an empty text.
// None of these fails.
QString MoneyConvert(double rmb)
{
    if (!std::isfinite(rmb))
        return {};
    QString words;
    if (rmb < 0)
        words = QStringLiteral("负");

    const QString cents = MoneyCentCount(rmb);
    const qsizetype n = cents.size();
    for (qsizetype i = 0; i < n; ++i) {
        words += DigitTable.at(cents.at(i).unicode() - u'0');
        const qsizetype unit = n - 1 - i;
        if (unit < UnitTable.size())
            words += UnitTable.at(unit);
    }

    static const struct {
        const char16_t *pattern;
        const char16_t *replacement;
    } steps[] = {
        {u"零仟", u"零"},
        {u"零佰", u"零"},
        {u"零拾", u"零"},
        {u"零角", u"零"},
        {u"零分", u"整"},
        // Twice on purpose: one pass halves a run of 零, two bring the longest run (four) to one.
        {u"零零", u"零"},
        {u"零零", u"零"},
        {u"零亿", u"亿"},
        {u"零万", u"万"},
        {u"零元", u"元"},
    };
    for (const auto &step : steps)
        words = ReplaceAll(words, QString::fromUtf16(step.pattern), QString::fromUtf16(step.replacement));

    if (words == QStringLiteral("整"))
        return QStringLiteral("零元整");
    words = ReplaceAll(words, QStringLiteral("亿万"), QStringLiteral("亿零"));
    // The 零 just put in for an empty 万 section can meet the 零 of an empty 仟 place
    // (100000009 would read 壹亿零零玖元整); a capital amount has no doubled 零.
    words = ReplaceAll(words, QStringLiteral("零零"), QStringLiteral("零"));
    return ReplaceAll(words, QStringLiteral("零整"), QStringLiteral("整"));
}
