#pragma once
// What the transfer and the cash cheque entry forms do on their face (ChequeFace): the
// handlers, the focus and what it runs, storing, reloading and printing. The cheque
// being written lives in the controls; the form stores it through the cheque store.
#include "AmountText.h"
#include "ChequeFace.h"
#include "ChequePrinting.h"
#include "ChequeTypes.h"
#include "Services.h"

#include <QPointer>
#include <QWidget>

class TkEnterAsTab;

class TChequeForm : public QWidget, protected ChequeFace {
    Q_OBJECT
public:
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
    TChequeForm(const ChequeType &type, const ChequeFace::Layout &layout, Services &services,
                ChequePrinting *printing, QWidget *parent);

    // The handlers of the amount box (edtMoneyWCHSEnter/Exit/KeyPress on the transfer
    // cheque, edtMoneyCHS... on the cash cheque), run from the event filter.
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
    TkEnterAsTab *kEnterAsTab1 = nullptr;

private:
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
