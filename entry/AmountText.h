#pragma once
// The amount box apart from the form: what of its text is accepted, what the cashier is
// told about what is not, and what the face shows of an accepted amount.
#include <QString>
#include <QStringList>

enum class AmountCheck {
    Accepted,        // an amount of at most eight integer digits and two decimals
    Empty,           // nothing typed
    NotANumber,      // anything but digits with at most one "."
    TooManyDigits,   // more than eight integer digits: the cheque has no place for them
    TooManyDecimals, // more than two decimals: the cheque has only 角 and 分
};

struct AmountText {
    AmountCheck check = AmountCheck::Empty;
    // The amount as it is stored: leading zeros and a trailing "." dropped, decimals
    // kept as typed ("1234.5", "0.05", "100"). Empty unless accepted.
    QString figures;
};

// Reads the text of an amount box (trimmed first).
AmountText ParseAmountText(const QString &text);
// The notice for an amount that is refused; empty for Accepted and Empty.
QString AmountRefusal(AmountCheck check);

// Whether the text is an accepted amount above zero.
bool HasAmount(const QString &text);
// The amount of a box's text for telling whether it changed: an accepted amount by value
// ("12.50" as "12.5"), an empty box as no amount, anything else as typed.
QString AmountKey(const QString &text);

// What the cheque face shows of an accepted amount.
struct AmountFace {
    QString wording; // the capital wording, which the amount box shows once the amount is accepted
    // The ten cells of the digit grid's figure row, 千万 to 分: the integer figures at the
    // right of the eight integer places, blank before them, then 角 and 分.
    QStringList grid;
};
// The face of figures as ParseAmountText gives them.
AmountFace FaceOfAmount(const QString &figures);

// Why the text typed into the amount box may not be stored while `accepted` is the amount
// last accepted: it is refused, it differs from the accepted amount (to be confirmed by
// leaving the box), or it is empty where an amount was; empty when storing may go on.
QString TypedAmountProblem(const QString &typed, const QString &accepted);

// Trims as the forms do: blanks and control characters at both ends go.
QString TrimText(const QString &text);
