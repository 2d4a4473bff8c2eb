#pragma once
// The cheque face shared by the transfer and the cash cheque entry forms: the stub on
// the left, the cheque body on the right, the button bar on top. The cheque being
// written lives in the controls; the form stores it as one BCheckList row.
#include "ChequePrinting.h"
#include "ChequeTypes.h"
#include "Services.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TChequeDatePicker;
class TDigitGrid;
class TkEnterAsTab;

// What the amount box holds, as far as storing it goes.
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

class TChequeForm : public QWidget {
    Q_OBJECT
public:
    // Where a form differs from the transfer cheque face that the base class builds.
    struct Placement {
        const char *name;
        QRect rect;
    };
    struct Face {
        QString amountBoxName;   // "edtMoneyWCHS"
        QString printButton;     // Button2
        QString dateMarkers;     // Label24
        QSize designSize;
        QList<Placement> placements;
    };

    ~TChequeForm() override;

    // The cheque type this form writes (stored in ZPLX); its caption is the form's caption.
    const ChequeType &Kind() const { return type_; }

    // Replaces the content of the form by the stored cheque with the id text; false,
    // and the form untouched, when no row has that id.
    bool LoadCheque(const QString &id);
    // Inserts the cheque (new) or updates its row (loaded or stored before). Returns the
    // row's id, or 0 when nothing was stored. Shows nothing, clears nothing.
    qint64 SaveCheque();
    // Ready for the next cheque: today's date, every field empty.
    void ClearCheque();
    // The capital date boxes and the stub date from the date picker.
    void ShowChequeDate();
    // Accepts the text of the amount box: the hidden amount, the stub amount, the digit
    // grid and the capital wording in the box. Anything but Accepted changes nothing.
    AmountCheck ShowAmount();
    // Stores the cheque and hands its row to the print pipeline. False when nothing was
    // stored (then nothing is printed, shown or designed).
    bool PrepareChequePrint(ChequeAction action);

public Q_SLOTS:
    void FormShow();
    void dtpDateChange();
    void edtNoteCodeExit();
    void cbbSKRExit();
    void cbbUseExit();
    void Button1Click(); // 保存(&S)
    void Button2Click(); // 打印
    void Button3Click(); // 预览(&V)
    void Button4Click(); // 关闭(X)
    void Button5Click(); // 打印设计

protected:
    TChequeForm(const ChequeType &type, const Face &face, Services &services, ChequePrinting *printing,
                QWidget *parent);

    // The handlers of the amount box; the forms name them after their box.
    void AmountBoxEnter();
    void AmountBoxExit();
    // The key to pass on for a typed character, or a null QChar to drop it.
    QChar AmountBoxKeyPress(QChar key);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    void FormCloseQuery();

    Services &services_;
    ChequePrinting *printing_;
    const ChequeType &type_;
    const Face face_;

    QWidget *Panel1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr;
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
    TkEnterAsTab *kEnterAsTab1 = nullptr;

private:
    void buildFace();
    void applyPlacements();
    void setTabOrderOfFace();
    QLabel *label(const char *name, const QString &text, const QRect &rect);
    QLineEdit *edit(const char *name, const QRect &rect);
    QLineEdit *bareEdit(const char *name, const QRect &rect, bool enabled);

    // The field that has the focus runs its exit handler, so that what is stored is
    // what the cashier sees. False, after saying why, when the amount box holds text
    // that would not be stored as shown.
    bool completeEditing(bool showMessage);
    void runExitHandler(QWidget *field);
    // After the content was replaced: the field that has the focus is being edited anew.
    void resumeEditing();
    QString amountProblem() const;
    void showDatabaseError(const QString &message);
    void showInAmountBox(const QString &text, bool wording);

    QPointer<QWidget> editing_;    // the watched field that has the focus, if any
    bool boxShowsAccepted_ = true; // the amount box shows the accepted amount (or nothing)
    bool shown_ = false;           // FormShow ran
};
