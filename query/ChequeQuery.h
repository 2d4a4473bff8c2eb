#pragma once
// The statement behind the cheque list: which cheques the query form shows, as SQL text
// with its bound values. Kept apart from the form so the benchmark times the very same text.
#include <QDate>
#include <QString>
#include <QVariantList>

struct ChequeFilter {
    QDate begin;                 // first issue date, inclusive
    QDate end;                   // last issue date, inclusive
    bool textFilters = false;    // whether the three text filters below apply
    QString number;              // cheque number, as typed
    QString payee;               // payee, as typed
    QString purpose;             // purpose, as typed
};

struct SqlStatement {
    QString sql;
    QVariantList values;
};

// The list of cheques with an amount above zero, issued between the two dates, newest id
// first. A text filter that is not empty (blanks count as text) keeps the rows whose
// column contains its trimmed text; '%' and '_' in the text are matched literally.
SqlStatement ChequeListStatement(const ChequeFilter &filter);

// "%text%" with the LIKE escape character '\' put before '\', '%' and '_'.
QString ContainsPattern(const QString &text);
