#pragma once
// Turning values into text: the display formats of text objects and the formatting
// built-ins of expressions.
#include "report/ReportModel.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Value of an expression as a date and time, if it is one or a text that reads as one
// ("2012-10-05", "2012-10-05T08:30:00", "2012/10/5").
std::optional<QDateTime> ValueToDateTime(const QVariant &value);
// Value as a number, if it is one or a text that reads as one ("1234.5", " -7 ").
std::optional<double> ValueToNumber(const QVariant &value);
// The plain text of a value: numbers in shortest decimal form (1234.5), dates as
// yyyy-mm-dd, date-times with their time.
QString ValueToText(const QVariant &value);

// Date and time with format letters yyyy yy m mm mmm mmmm d dd ddd dddd h hh n nn s ss
// (m after h means minutes), quoted literals, everything else as written.
QString FormatDateTimeText(const QString &format, const QDateTime &value);
// Number with a format in the style "%[-][width][.precision]type", type d, f, n, m
// (money: "￥" and thousands separators), g or e; text around the % item is kept.
// Returns nullopt if the format has no such item; throws ExpressionError naming the
// format for a width or precision above kMaxFormatDigits.
constexpr int kMaxFormatDigits = 64;
std::optional<QString> FormatNumberText(const QString &format, double value);
// Number with a picture format: "0.00", "#,##0.00", "0", "#.##"; text around kept.
QString FormatFloatText(const QString &format, double value);
// A decimal number rounded half away from zero to the given decimals, as the digits
// would be written ("1.005" -> "1.01"), without the binary noise of doubles.
QString RoundedDecimal(double value, int decimals);

// Applies a display format: a value that does not fit the format (a text where a number
// is wanted) is shown as plain text. Throws ExpressionError as FormatNumberText does.
QString ApplyDisplayFormat(const DisplayFormat &format, const QVariant &value);
