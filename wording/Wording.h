#pragma once
// The Chinese wording of amounts and dates used on screen and on the printed cheque,
// and the key filter of the amount box.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <stdexcept>

// ---- Amount and date wording ----

// Raised by DigitToCHS (and passed on by getNumToCHS) for a character that is not a digit.
class DigitConversionError : public std::runtime_error {
public:
    // text is the offending text; what() names it.
    explicit DigitConversionError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Raised by the report functions and the Variant* conversions below for a value that
// cannot become what an argument needs: a null or empty value, or a text that is not a
// number where a number is wanted. what() names the value.
class VariantConversionError : public std::runtime_error {
public:
    explicit VariantConversionError(const QString &message);
};

// Capital wording of an amount in yuan, as the bank reads it ("壹仟贰佰叁拾肆元伍角整").
QString MoneyConvert(double rmb);
// The whole number of cents of an amount as decimal digits ("123450" for 1234.5), as
// MoneyConvert reads it: the absolute amount times 100 in extended precision, written to
// 18 significant digits and rounded with halves away from zero. Empty for an infinity or NaN.
QString MoneyCentCount(double rmb);
// Text with every occurrence of pattern replaced, left to right, never rescanning output.
QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement);
// Capital wording of a date part: dtType "y" for a year, anything else for a month or day.
QString NumToChines(const QString &dtNum, const QString &dtType);
// The figure of an amount text at a digit place (1 = yuan, 2 = ten ... ; -2 = jiao,
// -1 = fen), "￥" before the leading digit, empty elsewhere.
QString getNumStr(const QString &dtNum, int inum);
// The capital numeral of an amount text at a digit place.
QString getNumToCHS(const QString &str, int inum);
// The capital numeral of one digit.
QString DigitToCHS(const QString &digit);

// ---- Amount key filter ----

struct MoneyKeyResult {
    QChar key;         // the key to pass on, or QChar() to swallow it
    bool beep = false; // true when the message beep is due
};
MoneyKeyResult FilterMoneyKey(const QString &text, QChar key);

// ---- Report functions ----

// The conversions the report functions apply to their arguments. A number becomes plain
// decimal text ("1234.5": "." as the point, no exponent, no trailing zeros, at most 15
// significant digits); a text becomes a number when it is one. A null value, an empty
// text where a number is wanted, or a text that is not a number raise VariantConversionError.
QString VariantToText(const QVariant &value);
double VariantToDouble(const QVariant &value);
int VariantToInteger(const QVariant &value);

// How ReportUserFunction registers a function on a report: with its declaration, category
// and description. The print pipeline binds it to the report engine.
using ReportFunctionRegistrar =
    std::function<void(const QString &declaration, const QString &category, const QString &description)>;

// mode "name" registers the four wording functions on report (nothing when it is empty);
// mode "dfine" evaluates the function called functionName on args into result.
// Conversion errors propagate.
void ReportUserFunction(const QString &mode, const ReportFunctionRegistrar &report, const QString &functionName,
                        const QVariantList &args, QVariant &result);
