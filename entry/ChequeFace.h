#pragma once
// The face of a cheque entry form: the stub on the left, the cheque body on the right and
// the button bar on top, every control in its place and font. It only builds and places
// the controls; TChequeForm gives them their behaviour.
#include "core/ChequeTypes.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TChequeDatePicker;
class TDigitGrid;

class ChequeFace {
public:
    // Where a form differs from the transfer cheque face.
    struct Placement {
        const char *name;
        QRect rect;
    };
    struct Layout {
        QString amountBoxName; // "edtMoneyWCHS"
        QString printButton;   // Button2
        QString dateMarkers;   // Label24
        QSize designSize;
        QList<Placement> placements;
    };

protected:
    // Builds the face of the cheque type on form, placed as layout says, in tab order.
    void BuildFace(QWidget *form, const ChequeType &type, const Layout &layout);

    QWidget *Panel1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QLineEdit *edtNoteCode = nullptr, *edtBankName = nullptr, *edtBankCode = nullptr;
    TChequeDatePicker *dtpDate = nullptr;
    QComboBox *cbbSKR = nullptr, *cbbUse = nullptr;
    QLineEdit *amountBox = nullptr; // edtMoneyWCHS or edtMoneyCHS
    QLineEdit *edtMoney = nullptr, *edtID = nullptr;
    QLineEdit *edtPassword = nullptr, *edtLineCode = nullptr;
    QPlainTextEdit *mmContent = nullptr;
    QLineEdit *edtYear = nullptr, *edtMonth = nullptr, *edtDay = nullptr;
    QLineEdit *edtCNoteCOde = nullptr, *edtCDate = nullptr, *edtCMan = nullptr, *edtCPrice = nullptr,
              *edtCUse = nullptr;
    TDigitGrid *AdvStringGrid1 = nullptr;
};
