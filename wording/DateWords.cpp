// The capital wording of the cheque date and the digits of an amount by place.
// Texts are handled by whole characters (code points), so no character is ever split.
#include "wording/Wording.h"

namespace {
const QString DigitTable = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QStringList characters(const QString &text)
{
    QStringList chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        chars << text.mid(i, width);
        i += width - 1;
    }
    return chars;
}

// An amount text split into the characters of its integer part and of its fraction
// (the first two after the first ".", a single one completed with "0"; further ones dropped).
struct AmountText {
    QStringList integer;
    QStringList fraction;
};

AmountText readAmountText(const QString &text)
{
    AmountText amount;
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        amount.integer = characters(text);
        return amount;
    }
    amount.integer = characters(text.left(point));
    amount.fraction = characters(text.mid(point + 1)).mid(0, 2);
    if (amount.fraction.size() == 1)
        amount.fraction << QStringLiteral("0");
    return amount;
}

// The character at place p (see getNumStr); empty where there is none. leading is set
// for place n + 1, one place beyond the leading digit, where the functions put a marker.
QString charAtPlace(const AmountText &amount, int place, bool *leading)
{
    *leading = false;
    if (place == 0)
        place = 1;
    if (place > 0) {
        const qsizetype n = amount.integer.size();
        if (place <= n)
            return amount.integer.at(n - place);
        *leading = place == n + 1;
        return {};
    }
    if (place == -1 || place == -2) {
        const qsizetype at = place == -2 ? 0 : 1;
        return at < amount.fraction.size() ? amount.fraction.at(at) : QString();
    }
    return {};
}

const QString CurrencySign = QStringLiteral("￥");
const QString CapitalMarker = QStringLiteral("/");
}

DigitConversionError::DigitConversionError(const QString &text)
    : std::runtime_error(QStringLiteral("“%1”不是有效的整数").arg(text).toStdString())
    , m_text(text)
{
}

QString NumToChines(const QString &dtNum, const QString &dtType)
{
    QStringList digits = characters(dtNum);
    if (digits.size() == 1)
        digits.prepend(QStringLiteral("0"));

    QString words;
    for (const QString &c : digits) {
        const char32_t code = c.toUcs4().value(0);
        if (code < U'0')
            words += DigitTable.at(0);
        else if (code <= U'9')
            words += DigitTable.at(code - U'0');
        // a character above "9" writes nothing
    }
    if (dtType == u"y")
        return words; // a year, digit by digit

    // A month or a day: 拾 after a leading non-zero digit; a round ten (拾零) loses its
    // 零 and takes one in front instead (零壹拾, 零贰拾, 零叁拾).
    if (!words.isEmpty() && words.at(0) != DigitTable.at(0))
        words.insert(1, QStringLiteral("拾"));
    if (words.contains(u"拾零"))
        words = u"零" + ReplaceAll(words, QStringLiteral("拾零"), QStringLiteral("拾"));
    return words;
}

QString getNumStr(const QString &dtNum, int inum)
{
    AmountText amount = readAmountText(dtNum);
    if (amount.fraction.isEmpty())
        amount.fraction = QStringList{QStringLiteral("0"), QStringLiteral("0")};
    bool leading = false;
    const QString c = charAtPlace(amount, inum, &leading);
    return leading ? CurrencySign : c;
}

QString getNumToCHS(const QString &str, int inum)
{
    bool leading = false;
    const QString c = charAtPlace(readAmountText(str), inum, &leading);
    if (leading)
        return CapitalMarker;
    return c.isEmpty() ? QString() : DigitToCHS(c);
}

QString DigitToCHS(const QString &digit)
{
    if (digit.isEmpty())
        return {};
    // An integer: an optional sign and decimal digits only.
    const QStringView body =
        digit.startsWith(u'+') || digit.startsWith(u'-') ? QStringView(digit).mid(1) : QStringView(digit);
    if (body.isEmpty())
        throw DigitConversionError(digit);
    for (QChar c : body)
        if (c < u'0' || c > u'9')
            throw DigitConversionError(digit);
    qsizetype first = 0;
    while (first < body.size() - 1 && body.at(first) == u'0')
        ++first;
    const QStringView value = body.mid(first);
    if (value.size() != 1 || (digit.startsWith(u'-') && value != u"0"))
        return {}; // an integer other than 0 to 9
    return DigitTable.at(value.at(0).unicode() - u'0');
}
