#pragma once
// The expressions a text object holds between square brackets: dataset fields
// (<票据数据."金额"> or 票据数据."金额"), text and number literals, + - * /, the
// built-ins IntToStr, YearOf, MonthOf, DayOf, FormatDateTime, FormatFloat and a few
// more, and the functions registered on the report. Nothing else: a template cannot
// run code.
#include "report/ReportModel.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString &message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    QString Message() const { return message_; }

private:
    QString message_;
};

// What an expression reads from the report it is evaluated in.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    // The value of a field; throws ExpressionError for an unknown dataset or field.
    virtual QVariant FieldValue(const QString &dataSet, const QString &field) = 0;
    // Calls a registered function; false if no function of that name is registered.
    // Throws ExpressionError for a wrong number of arguments or a failing function.
    virtual bool CallFunction(const QString &name, const QVariantList &args, QVariant &result) = 0;
    // A system variable (Page#, TotalPages#, Line#); false if there is none of that name.
    virtual bool Variable(const QString &name, QVariant &value)
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
        return false;
    }
};

// Evaluates one expression (the text between the brackets).
QVariant EvaluateExpression(const QString &expression, ExpressionContext &context);

// Replaces every [expression] of text by its value in the display format. A text
// without brackets is returned as it is. Throws ExpressionError naming the expression.
QString ExpandText(const QString &text, const DisplayFormat &format, ExpressionContext &context);
