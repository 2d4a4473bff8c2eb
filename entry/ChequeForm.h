#pragma once
// What the transfer and the cash cheque entry forms do on their face (ChequeFace): the
// handlers, the focus and what it runs, storing, reloading and printing. The cheque
// being written lives in the controls, its key in the form; the form stores it through
// the save conversation (SaveConversation), which asks what storing needs asked.
#include "core/ChequeTypes.h"
#include "data/ChequeStore.h"
#include "entry/AmountText.h"
#include "entry/ChequeFace.h"
#include "entry/SaveConversation.h"
#include "kit/ChequePrinting.h"
#include "kit/Services.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
struct DrawerAccount;
class TkEnterAsTab;

class TChequeForm : public QWidget, protected ChequeFace, public UnsavedInput {
    Q_OBJECT
public:
    ~TChequeForm() override;

    // The cheque type this form writes (stored in ZPLX); its caption is the form's caption.
    const ChequeType &Kind() const { return type_; }

    // Replaces the content of the form by the stored cheque with the id text; false,
    // and the form untouched, when no row has that id.
    bool LoadCheque(const QString &id);
    // Inserts the cheque (new) or updates its row (loaded or stored before). Returns the
    // row's id, or 0 when nothing was stored. Clears nothing; asks only when other cheques
    // of the type have its number (then No stores nothing).
    qint64 SaveCheque();
    // Ready for the next cheque: today's date, every field empty but the type's default
    // drawer account and the next number of its cheque book, where they are registered.
    void ClearCheque();
    // The capital date boxes and the stub date from the date picker.
    void ShowChequeDate();
    // Accepts the text of the amount box: the hidden amount, the stub amount, the digit
    // grid and the capital wording in the box. Anything but Accepted changes nothing.
    AmountCheck ShowAmount();
    // Whether the face holds input that differs from the cheque as stored, or from the
    // empty form for a cheque not stored yet. A row stored without an amount (by
    // printing) does not count as stored: closing the form removes it.
    bool HasUnsavedInput() const override;
    // Asks "是否保存对<caption>的修改？" when there is unsaved input: Yes saves as 保存 does,
    // No lets the input go, Cancel keeps it. True when the form may be closed or
    // given another cheque.
    bool SaveOrDiscardInput() override;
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
    TChequeForm(const ChequeType &type, const ChequeFace::Layout &layout, Services &services, ChequePrinting *printing,
                QWidget *parent);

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
    // completeEditing, then what the save conversation refuses (SaveConversation::Refusal):
    // false, after saying why and going to the field, when the cheque cannot be stored.
    bool readyToStore(bool showMessage, bool amountRequired);
    // The cheque as the face shows it, as SaveCheque stores it, with the form's key.
    ChequeRecord faceRecord() const;
    SaveConversation conversation();
    // SaveCheque; *declined tells a No to a question (namesakes, another's edit) from a failure.
    qint64 storeCheque(bool *declined);
    // The key of the form's cheque, 0 for one not stored; edtID mirrors it.
    void setChequeId(qint64 id);
    // ClearCheque, then the drawer account and the number offered after `saved`, if given:
    // its account, when registered for the type, and the next number of its book.
    void clearFor(const ChequeRecord *saved);
    // The bank and account boxes from a registered account of the type: the saved cheque's,
    // else the default. Throws DatabaseError.
    void offerDrawerAccount(const ChequeRecord *saved);
    // The number box from the cheque books: the number after the saved cheque's, or for
    // a new cheque of the face's account. Says so when the book is used up after a save.
    // Throws DatabaseError.
    void offerNumber(const ChequeRecord *saved);
    // The account's bank and number, and its line code where the box has none.
    void showDrawerAccount(const DrawerAccount &account);
    // "支票 … 已打印" in the button bar while the form holds a printed cheque.
    void showPrintedMark();
    // The menu of the registered accounts of the type under the bank box; choosing one
    // fills the bank and account boxes (showDrawerAccount).
    void showDrawerAccountMenu();
    // Save: stores the cheque, says how that went and clears the form for the next one.
    // False, after saying why, when nothing was stored.
    bool Save();
    // The field that has the focus runs its exit handler, so that what is stored is
    // what the cashier sees. False, after saying why, when the amount box holds text
    // that would not be stored as shown.
    bool completeEditing(bool showMessage);
    void runExitHandler(QWidget *field);
    // After a message about the amount: the amount box has the keyboard again with the
    // text it holds selected, the field that had it being left first.
    void backToAmountBox();
    // After the content was replaced: the field that has the focus is being edited anew.
    void resumeEditing();
    QString amountProblem() const;
    void showDatabaseError(const QString &message);
    void showInAmountBox(const QString &text, bool wording);

    // The purposes and payees the boxes offer, read anew; what is typed in the boxes
    // stays. Throws DatabaseError.
    void fillNameLists();
    // The accepted amount is above zero.
    bool hasAmount() const;
    // The face as far as a save stores it, to compare with what is stored.
    QStringList faceContent() const;
    // The face is what is stored (or the empty form): nothing unsaved.
    void markUnchanged();

    QLabel *printedMark_ = nullptr;
    QAction *chooseDrawerAccount_ = nullptr; // in the bank box, while accounts are registered
    QString offeredNumber_;                  // the number the form offered, while it stands
    qint64 chequeId_ = 0;                    // the row of the form's cheque, 0 before it is stored
    std::optional<ChequeRecord> loaded_;     // the form's cheque as read or last written
    QStringList unchanged_;                  // faceContent() when nothing was unsaved
    QPointer<QWidget> editing_;              // the watched field that has the focus, if any
    bool boxShowsAccepted_ = true;           // the amount box shows the accepted amount (or nothing)
    bool shown_ = false;                     // FormShow ran
};
