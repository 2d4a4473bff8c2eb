/*
 * Converts report values into text, either plainly or through a display format. ApplyDisplayFormat
 * is the entry point. For a date format it reads the value with ValueToDateTime and lays it out
 * with FormatDateTimeText. For a number format it reads the value with ValueToNumber, then uses
 * FormatNumberText for "%" formats or FormatFloatText for picture formats. A value that cannot be
 * read as the wanted kind falls back to ValueToText. Both number formatters round through
 * RoundedDecimal, which works on decimal digits rather than binary doubles, and both share
 * GroupThousands for separators.
 */
#include "report/DisplayFormat.h"

#include "report/Expression.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

// Only QDate, QDateTime and QString values can qualify, so a number never counts as a date.
// Invalid dates give nullopt rather than an invalid QDateTime.
std::optional<QDateTime> ValueToDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional(value.toDate().startOfDay()) : std::nullopt;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional(value.toDateTime()) : std::nullopt;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // Date-only patterns are tried first, so "2012-10-05" yields midnight of that day. ISO
        // date-times with and without milliseconds come next, then "yyyy-MM-dd HH:mm:ss". The
        // first pattern that parses wins.
        for (const auto *format : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}) {
            const QDate date = QDate::fromString(text, QLatin1String(format));
            if (date.isValid())
                return date.startOfDay();
        }
        for (const auto format : {Qt::ISODateWithMs, Qt::ISODate}) {
            const QDateTime dateTime = QDateTime::fromString(text, format);
            if (dateTime.isValid())
                return dateTime;
        }
        const QDateTime spaced = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (spaced.isValid())
            return spaced;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Every integer and floating type converts directly and a bool counts as 1 or 0. Text is trimmed
// and parsed in the C locale, so "1.5" parses but "1,5" does not. Dates and other types give
// nullopt.
std::optional<double> ValueToNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // "1,234" is not a number here: a comma would silently change the amount.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double number = c.toDouble(value.toString().trimmed(), &ok);
        return ok ? std::optional(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString ValueToText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Shortest round-trip form, so 1234.5 shows as "1234.5" with no padding zeros.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight prints as its date alone, matching how ValueToDateTime
        // turns plain dates into midnight.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        // A null variant becomes an empty string instead of whatever toString would yield.
        return value.isNull() ? QString() : value.toString();
    }
}

// Walks the format once, grouping each run of the same letter regardless of case, so "YYYY" and
// "yyyy" both give the four-digit year; the run length picks the form. Month and weekday names
// come from the Chinese locale. Example: "yyyy-mm-dd hh:mm" on 2012-10-05 08:30 gives "2012-10-05
// 08:30".
QString FormatDateTimeText(const QString &format, const QDateTime &value)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Set by an hour run and cleared only by an m run. The next one- or two-letter m run after an
    // hour therefore prints minutes even if other text lies between them. Three or four m letters
    // always mean the month name.
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            // A quoted literal is copied without its quotes and ends only at the same kind of
            // quote. With no closing quote, the rest of the format is taken as literal.
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? int(format.size()) : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c.toLower())
            ++run;
        const QChar letter = c.toLower();
        if (letter == u'y') {
            // Three or more y give the year padded to four digits, while one or two give its last
            // two digits, so 2012 with "yy" is "12".
            out += run >= 3 ? QString::number(date.year()).rightJustified(4, u'0')
                            : QString::number(date.year() % 100).rightJustified(2, u'0');
        } else if (letter == u'm') {
            if (afterHour && run <= 2)
                out +=
                    run == 2 ? QString::number(time.minute()).rightJustified(2, u'0') : QString::number(time.minute());
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += QString::number(date.month()).rightJustified(2, u'0');
            else if (run == 3)
                out += chinese.monthName(date.month(), QLocale::ShortFormat);
            else
                out += chinese.monthName(date.month(), QLocale::LongFormat);
            afterHour = false;
        } else if (letter == u'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += QString::number(date.day()).rightJustified(2, u'0');
            else if (run == 3)
                out += chinese.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += chinese.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (letter == u'h') {
            out += run >= 2 ? QString::number(time.hour()).rightJustified(2, u'0') : QString::number(time.hour());
            afterHour = true;
        } else if (letter == u'n') {
            out += run >= 2 ? QString::number(time.minute()).rightJustified(2, u'0') : QString::number(time.minute());
        } else if (letter == u's') {
            out += run >= 2 ? QString::number(time.second()).rightJustified(2, u'0') : QString::number(time.second());
        } else {
            // Anything that is not a format letter is copied as the whole run, so separators such
            // as "--" pass through unchanged.
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

// Example: 1.005 with 2 decimals gives text "1.005", digits "1005", intDigits 1 and keep 3. The
// digit '5' at index 3 rounds up, so "100" becomes "101", giving "1.01".
QString RoundedDecimal(double value, int decimals)
{
    // Shortest text that reads back as the same double: "1.005" for 1.005, so the
    // rounding below works on the digits a person typed.
    QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    // The sign is set aside and the digits come from the absolute value, so rounding is symmetric:
    // -1.005 also rounds away from zero to "-1.01".
    const bool negative = value < 0;
    int dot = int(text.indexOf(u'.'));
    if (dot < 0) {
        dot = int(text.size());
        text += u'.';
    }
    // These are the digits without the dot; intDigits remembers where the dot was. The digit at
    // index keep is the first one dropped, and zeros are appended so that it always exists.
    QString digits = text.left(dot) + text.mid(dot + 1);
    int intDigits = dot;
    int keep = intDigits + decimals;
    while (digits.size() < keep + 1)
        digits += u'0';
    const bool roundUp = digits[keep] >= u'5';
    digits.truncate(keep);
    // The carry moves left through nines. If it runs off the front, a new leading 1 is added and
    // the integer part grows: 9.99 to one decimal goes from "99" to "00" to "100", giving "10.0".
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(u'1');
            ++intDigits;
        }
    }
    QString integer = digits.left(intDigits);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    QString result = integer;
    if (decimals > 0)
        result += u'.' + digits.mid(intDigits, decimals);
    // A result with no nonzero digit loses its sign, so -0.004 to 2 decimals prints "0.00".
    const bool zero = !result.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative && !zero ? QStringLiteral("-") : QString()) + result;
}

namespace {
// Inserts a comma every three digits from the right of the integer part, leaving a leading minus
// and any fraction alone: "-1234567.5" becomes "-1,234,567.5".
QString GroupThousands(const QString &plain)
{
    const bool negative = plain.startsWith(u'-');
    QString body = negative ? plain.mid(1) : plain;
    const int dot = body.indexOf(u'.');
    QString integer = dot < 0 ? body : body.left(dot);
    const QString rest = dot < 0 ? QString() : body.mid(dot);
    for (int i = int(integer.size()) - 3; i > 0; i -= 3)
        integer.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + integer + rest;
}
} // namespace

// Only the first % item is formatted; text before and after it is copied as it stands. Example:
// "%8.2f" on 3.14159 has width 8 and precision 2, so "3.14" is right-justified to "    3.14".
std::optional<QString> FormatNumberText(const QString &format, double value)
{
    static const QRegularExpression item(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([dfnmgeDFNMGE])"));
    const QRegularExpressionMatch m = item.match(format);
    if (!m.hasMatch())
        return std::nullopt;
    // A page cannot show more; a larger width or precision in a damaged template would
    // ask for gigabytes of padding or digits.
    const auto bounded = [&format](const QString &digits) {
        // An empty capture means no width or precision and counts as 0. Digits too long for an int
        // fail toInt and are rejected like a value that is too large.
        bool ok = true;
        const int n = digits.isEmpty() ? 0 : digits.toInt(&ok);
        if (!ok || n > kMaxFormatDigits)
            throw ExpressionError(
                QString::fromUtf8("显示格式 “%1” 的宽度或精度超过 %2").arg(format).arg(kMaxFormatDigits));
        return n;
    };
    const bool left = !m.captured(1).isEmpty();
    const int width = bounded(m.captured(2));
    const bool hasPrecision = !m.captured(3).isEmpty();
    const int precision = bounded(m.captured(3));
    // Type letters are case-insensitive, so "%D" behaves as "%d".
    const QChar type = m.captured(4)[0].toLower();
    QString text;
    if (type == u'd') {
        text = RoundedDecimal(value, 0);
        // For d the precision is a minimum length, with zeros inserted after any sign: -42 with
        // "%.5d" gives "-00042".
        if (hasPrecision && text.size() < precision)
            text = text.startsWith(u'-') ? u'-' + text.mid(1).rightJustified(precision, u'0')
                                         : text.rightJustified(precision, u'0');
    } else if (type == u'f') {
        // f, n and m default to two decimals when no precision is given. n and m add thousands
        // separators, and m puts the currency sign ahead of any minus, as in "￥-1,234.50".
        text = RoundedDecimal(value, hasPrecision ? precision : 2);
    } else if (type == u'n') {
        text = GroupThousands(RoundedDecimal(value, hasPrecision ? precision : 2));
    } else if (type == u'm') {
        const QString amount = GroupThousands(RoundedDecimal(value, hasPrecision ? precision : 2));
        text = amount.startsWith(u'-') ? QStringLiteral("￥-") + amount.mid(1) : QStringLiteral("￥") + amount;
    } else if (type == u'g') {
        // g with no precision, or a precision of 0, uses 15 significant digits. e defaults to 6
        // decimals in exponent form.
        text = hasPrecision && precision > 0 ? QString::number(value, 'g', precision) : QString::number(value, 'g', 15);
    } else {
        text = QString::number(value, 'e', hasPrecision ? precision : 6);
    }
    // Width pads with spaces only when the text is shorter, on the right when the '-' flag is
    // present. Longer text is never cut.
    if (text.size() < width)
        text = left ? text.leftJustified(width) : text.rightJustified(width);
    return format.left(m.capturedStart()) + text + format.mid(m.capturedEnd());
}

// Example: "#,##0.00" on 1234.5 has fraction "00" and rounds to "1234.50". It keeps both required
// decimals and groups the integer, giving "1,234.50". A format with no picture is returned
// unchanged.
QString FormatFloatText(const QString &format, double value)
{
    // A picture is a run of #, 0 and commas with an optional fraction, or a fraction alone such as
    // ".##". Only the first match is replaced.
    static const QRegularExpression picture(QStringLiteral("[#0,]+(?:\\.[#0]+)?|\\.[#0]+"));
    const QRegularExpressionMatch m = picture.match(format);
    if (!m.hasMatch())
        return format;
    const QString pic = m.captured();
    const int dot = pic.indexOf(u'.');
    const QString integerPart = dot < 0 ? pic : pic.left(dot);
    const QString fraction = dot < 0 ? QString() : pic.mid(dot + 1);
    QString text = RoundedDecimal(value, int(fraction.size()));
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const int textDot = text.indexOf(u'.');
    QString integer = textDot < 0 ? text : text.left(textDot);
    QString decimals = textDot < 0 ? QString() : text.mid(textDot + 1);
    // Optional decimals (#) drop trailing zeros down to the required (0) ones.
    const int required = int(fraction.lastIndexOf(u'0')) + 1;
    while (decimals.size() > required && decimals.endsWith(u'0'))
        decimals.chop(1);
    // Each 0 in the integer part is a required digit, so "000" pads 7 to "007". With no 0 there, a
    // lone zero integer is dropped, so "#.##" on 0.5 gives ".5".
    const int minInteger = int(integerPart.count(u'0'));
    if (integer == QStringLiteral("0") && minInteger == 0)
        integer.clear();
    integer = integer.rightJustified(minInteger, u'0');
    if (integerPart.contains(u','))
        integer = GroupThousands(integer);
    QString number = integer;
    if (!decimals.isEmpty())
        number += u'.' + decimals;
    // If both parts ended up empty, as with "#.##" on 0, the number is shown as "0".
    if (number.isEmpty())
        number = QStringLiteral("0");
    // Same rule as RoundedDecimal: the minus comes back only when a nonzero digit remains.
    if (negative && number.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        number.prepend(u'-');
    return format.left(m.capturedStart()) + number + format.mid(m.capturedEnd());
}

// A Date format applies only to values ValueToDateTime accepts, and a Number format only to values
// ValueToNumber accepts. A "%" format without a valid item, an empty format and any other kind all
// end in ValueToText. Exceptions from FormatNumberText pass through uncaught.
QString ApplyDisplayFormat(const DisplayFormat &format, const QVariant &value)
{
    if (format.kind == DisplayFormat::Kind::Date && !format.format.isEmpty()) {
        if (const auto dateTime = ValueToDateTime(value))
            return FormatDateTimeText(format.format, *dateTime);
    } else if (format.kind == DisplayFormat::Kind::Number && !format.format.isEmpty()) {
        if (const auto number = ValueToNumber(value)) {
            if (format.format.contains(u'%')) {
                if (const auto text = FormatNumberText(format.format, *number))
                    return *text;
            } else {
                return FormatFloatText(format.format, *number);
            }
        }
    }
    return ValueToText(value);
}
