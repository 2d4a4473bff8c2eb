#pragma once
// What an entry form asks of the print pipeline once the cheque is stored: print,
// preview or design the stored row with the layout of its cheque type.
#include <QString>
#include <QtGlobal>

class QWidget;

enum class ChequeAction { Print, Preview, Design };

class ChequePrinting {
public:
    virtual ~ChequePrinting() = default;
    // chequeId is the BCheckList row, stored just before; chequeType is its ZPLX text
    // (a type of the registry in ChequeTypes.h), which chooses the layout. owner is the form,
    // which waits while a preview or the designer is open. A print, and a print or export
    // from the preview, is logged; printing a cheque printed before or void asks first.
    virtual void Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *owner) = 0;
    // Prints a stored cheque with the layout of its type to the default printer without a
    // dialog and shows nothing, for printing many in a row: returns why it was not printed,
    // empty once it was. The print is logged; the caller asks before printing again.
    virtual QString PrintQuietly(qint64 chequeId, const QString &chequeType, QWidget *owner) = 0;
};
