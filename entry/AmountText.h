#pragma once
// The text of an amount box, as far as storing it goes: what is accepted, and what the
// cashier is told about what is not.
#include <QString>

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

// Trims as the forms do: blanks and control characters at both ends go.
QString TrimText(const QString &text);
