#pragma once
// What an entry form asks of the print pipeline once the cheque is stored: print,
// preview or design the stored row with the layout of its cheque type.
#include <QString>
#include <QtGlobal>

class QWidget;

enum class ChequeAction { Print, Preview, Design };

// What a print without a dialog did: the printer the cheque went to, or why it was not printed.
struct QuietPrint {
    QString printer;
    QString error; // empty once printed
};

class ChequePrinting {
public:
    virtual ~ChequePrinting() = default;
    // chequeId is the BCheckList row, stored just before; chequeType is its ZPLX text
    // (a type of the registry in ChequeTypes.h), which chooses the layout. owner is the form,
    // which waits while a preview or the designer is open. A print, and a print or export
    // from the preview, is logged; printing a cheque printed before or void asks first.
    virtual void Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *owner) = 0;
    // Prints a stored cheque with the layout of its type on the printer a print from its form
    // goes to, placed by that printer's calibration, without a dialog and showing nothing, for
    // printing many in a row. The print is logged; the caller asks before printing again.
    virtual QuietPrint PrintQuietly(qint64 chequeId, const QString &chequeType, QWidget *owner) = 0;
};
