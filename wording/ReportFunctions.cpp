// The wording functions offered to print layouts, and the conversions of their arguments.
#include "wording/Wording.h"

#include <QMetaType>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

VariantConversionError::VariantConversionError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {
// Only these arithmetic types count as numbers; a bool, a date or any other type is neither number
// nor text here, so VariantToDouble refuses it while VariantToText may still take it through
// canConvert.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
           || value.typeId() == QMetaType::QChar;
}

// Both raise helpers never return, so the Variant* functions can end on a call to them without a
// return value.
[[noreturn]] void raiseNull(const QString &wanted)
{
    throw VariantConversionError(QStringLiteral("空值无法转换为%1").arg(wanted));
}

[[noreturn]] void raiseType(const QVariant &value, const QString &wanted)
{
    throw VariantConversionError(
        QStringLiteral("%1类型的值无法转换为%2").arg(QString::fromLatin1(value.typeName()), wanted));
}

// A double as plain decimal text with at most 15 significant digits: no exponent, no
// thousands separator, no trailing zeros in the fraction (1234.50 gives "1234.5").
QString plainDecimal(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NAN");
    if (std::isinf(number))
        return number < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buf[48];
    // %.14e writes one digit, a point and 14 more, so the number is cut to 15 significant digits,
    // rounded by the C library, before it is laid out without an exponent.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(number));
    const QByteArray form(buf);
    const qsizetype e = form.indexOf('e');
    const QByteArray digits = form.left(1) + form.mid(2, e - 2); // 15 digits
    const int exponent = form.mid(e + 1).toInt();

    QByteArray whole, fraction;
    // Worked: 1234.5 gives digits 123450000000000 and exponent 3, so whole 1234 and fraction
    // 50000000000, trimmed to 5; 0.05 has exponent -2, so whole 0 and fraction 0 plus the digits,
    // trimmed to 05; 1e20 pads the 15 digits with six zeros.
    if (exponent >= 0) {
        whole = digits.left(exponent + 1);
        if (exponent + 1 > digits.size())
            whole.append(QByteArray(exponent + 1 - digits.size(), '0'));
        fraction = digits.mid(exponent + 1);
    } else {
        whole = "0";
        fraction = QByteArray(-exponent - 1, '0') + digits;
    }
    while (fraction.endsWith('0'))
        fraction.chop(1);
    QByteArray text = fraction.isEmpty() ? whole : whole + '.' + fraction;
    // The sign comes from number itself, because the digits were taken from its absolute value.
    if (number < 0 && text != "0")
        text.prepend('-');
    return QString::fromLatin1(text);
}

// A finite number from a text, or nothing.
std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString upperAscii(const QString &text)
{
    // Only a to z change, so the result does not depend on the locale and other letters stay as
    // they are.
    QString upper = text;
    for (QChar &c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return upper;
}
}

QString VariantToText(const QVariant &value)
{
    if (value.isNull())
        raiseNull(QStringLiteral("文本"));
    // Doubles and floats go through plainDecimal rather than toString so the text never has an
    // exponent; a float is widened first, so 0.1f becomes 0.100000001490116.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return plainDecimal(value.toDouble());
    if (isText(value) || isNumber(value) || value.canConvert<QString>())
        return value.toString();
    raiseType(value, QStringLiteral("文本"));
}

double VariantToDouble(const QVariant &value)
{
    if (value.isNull())
        raiseNull(QStringLiteral("数字"));
    if (isNumber(value))
        return value.toDouble();
    // Anything that is neither a number nor text is refused by its type before any parsing.
    if (!isText(value))
        raiseType(value, QStringLiteral("数字"));
    const QString text = value.toString();
    if (const auto number = parseNumber(text))
        return *number;
    throw VariantConversionError(text.trimmed().isEmpty() ? QStringLiteral("空文本无法转换为数字")
                                                          : QStringLiteral("“%1”不是有效的数字").arg(text));
}

int VariantToInteger(const QVariant &value)
{
    if (value.isNull())
        raiseNull(QStringLiteral("整数"));
    // number stays empty when a text is neither an int nor a number; shown keeps the text, or the
    // plain decimal form of a number, for the error message.
    std::optional<double> number;
    QString shown;
    if (isNumber(value)) {
        number = value.toDouble();
        shown = VariantToText(value);
    } else if (isText(value)) {
        shown = value.toString();
        bool ok = false;
        // A text that is already an int is returned as it is; toInt fails on "2.5" or "1e3", which
        // go on through parseNumber and rounding, so "2.5" gives 2 and "1e3" gives 1000.
        const int whole = shown.trimmed().toInt(&ok);
        if (ok)
            return whole;
        number = parseNumber(shown);
    } else {
        raiseType(value, QStringLiteral("整数"));
    }
    // A fraction rounds to the nearest integer, halves to even.
    if (number && std::isfinite(*number)) {
        const double rounded = std::nearbyint(*number);
        // A rounded value outside the int range, such as 3e9, falls through to the error instead
        // of being cast.
        if (rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())
            return static_cast<int>(rounded);
    }
    throw VariantConversionError(shown.trimmed().isEmpty() ? QStringLiteral("空文本无法转换为整数")
                                                           : QStringLiteral("“%1”不是有效的整数").arg(shown));
}

void ReportUserFunction(const QString &mode, const ReportFunctionRegistrar &report, const QString &functionName,
                        const QVariantList &args, QVariant &result)
{
    // The two mode checks are separate and case-sensitive; any other mode leaves result untouched,
    // and "name" sets result to an empty text even with no registrar.
    if (mode == u"name") {
        const QString category = QStringLiteral("自定义函数");
        if (report) {
            report(QStringLiteral("function getNumToCHS(str:string; inum:integer):string;"), category,
                   QStringLiteral("小写金额转大写单数字转换。 参数：str 要转换的金额，inum 要转换的位数"));
            report(QStringLiteral("function MoneyConvert(RMB: string): string;"), category,
                   QStringLiteral("小写金额转大写。 "));
            report(QStringLiteral("function NumToChines(dtNum, dtType: string): string;"), category,
                   QStringLiteral("支票日期转换。 "));
            report(QStringLiteral("function getNumStr(dtNum: string; inum:integer): string;"), category,
                   QStringLiteral("获取指定位的数字。 "));
        }
        result = QStringLiteral("");
    }
    if (mode == u"dfine") {
        // A missing argument counts as a null value, which no conversion accepts.
        const auto arg = [&args](qsizetype i) { return i < args.size() ? args.at(i) : QVariant(); };
        // Names match in any ASCII case, so moneyconvert and MoneyConvert reach the same branch;
        // an unknown name leaves result as it was.
        const QString name = upperAscii(functionName);
        if (name == u"GETNUMTOCHS")
            result = getNumToCHS(VariantToText(arg(0)), VariantToInteger(arg(1)));
        if (name == u"MONEYCONVERT")
            result = MoneyConvert(VariantToDouble(arg(0)));
        if (name == u"NUMTOCHINES")
            result = NumToChines(VariantToText(arg(0)), VariantToText(arg(1)));
        if (name == u"GETNUMSTR")
            result = getNumStr(VariantToText(arg(0)), VariantToInteger(arg(1)));
    }
}
