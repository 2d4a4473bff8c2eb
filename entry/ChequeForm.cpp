/*
 * Runs the cheque entry form: it builds the face from a layout, watches four fields through an
 * event filter so each runs its exit handler when left, switches the amount box between typed
 * figures and capital wording, and stores, reloads, clears and prints the cheque. The cheque lives
 * in the controls. faceRecord reads it out, and faceContent compared with unchanged_ detects
 * unsaved input, so markUnchanged runs after each load, clear and store that has an amount. Saving
 * passes readyToStore (completeEditing, then the save conversation's refusal) before storeCheque.
 * Printing stores first and hands the row id to the print pipeline.
 */
#include "entry/ChequeForm.h"

#include "core/AppEnvironment.h"
#include "core/Fonts.h"
#include "data/BaseDataTable.h"
#include "data/ChequeBooks.h"
#include "data/ChequeLog.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"
#include "entry/ChequeWidgets.h"
#include "entry/Tabenter.h"
#include "wording/Wording.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The small arrow of a drop-down list, for the bank box's list of accounts.
QIcon dropDownArrow(const QColor &color)
{
    // The pixmap starts transparent, so only the triangle shows over the line edit. Points (2,4),
    // (10,4) and (6,9) make a downward-pointing triangle.
    QPixmap arrow(12, 12);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
    return QIcon(arrow);
}
}

// An explicitly given pipeline wins. Otherwise the services' factory builds one if it is set. With
// neither, printing_ is null and PrepareChequePrint stores the cheque but runs nothing.
TChequeForm::TChequeForm(const ChequeType &type, const ChequeFace::Layout &layout, Services &services,
                         ChequePrinting *printing, QWidget *parent)
    : QWidget(parent)
    , services_(services)
    , printing_(printing                    ? printing
                : services.pipelines.cheque ? services.pipelines.cheque(services, this)
                                            : nullptr)
    , type_(type)
{
    // Once a close is accepted, the form destroys itself. Button4Click relies on close() to tell
    // whether that happened.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(type_.caption);
    // BuildFace creates the controls that every connect and filter below refers to, so it must
    // come first.
    BuildFace(this, type_, layout);

    connect(Button1, &QPushButton::clicked, this, &TChequeForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TChequeForm::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &TChequeForm::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TChequeForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TChequeForm::Button4Click);
    connect(dtpDate, &TChequeDatePicker::DateChanged, this, &TChequeForm::dtpDateChange);
    // Typing marks the box as holding text not yet accepted, so faceContent and amountProblem then
    // read the box instead of edtMoney.
    connect(amountBox, &QLineEdit::textEdited, this, [this] { boxShowsAccepted_ = false; });
    // These are the four fields with exit handlers. eventFilter tracks which of them is being
    // edited.
    for (QWidget *field : {static_cast<QWidget *>(edtNoteCode), static_cast<QWidget *>(cbbSKR),
                           static_cast<QWidget *>(cbbUse), static_cast<QWidget *>(amountBox)})
        field->installEventFilter(this);
    // Purposes and payees added or renamed in the base data reach the open form, and a new
    // cheque not yet typed on takes up the accounts and cheque books as they are now.
    // Should reading them fail, the form stays as it was; the next save tells why.
    connect(&services_.data, &TDataConnect::BaseDataChanged, this, [this] {
        // This is taken before anything is refilled. Only a new form with no input takes the fresh
        // account and number, and markUnchanged then keeps those offered values from counting as
        // input.
        const bool untouched = chequeId_ == 0 && !HasUnsavedInput();
        try {
            fillNameLists();
            if (untouched) {
                offerDrawerAccount(nullptr);
                offerNumber(nullptr);
                markUnchanged();
            }
        } catch (const DatabaseError &) {
        }
    });
    // The arrow sits at the trailing end of the bank box, in the box's text colour. It stays
    // hidden until fillNameLists finds accounts for the type.
    chooseDrawerAccount_ = edtBankName->addAction(dropDownArrow(edtBankName->palette().color(QPalette::Text)),
                                                  QLineEdit::TrailingPosition);
    chooseDrawerAccount_->setObjectName(QStringLiteral("chooseDrawerAccount"));
    chooseDrawerAccount_->setToolTip(QStringLiteral("选择付款账户"));
    chooseDrawerAccount_->setVisible(false);
    connect(chooseDrawerAccount_, &QAction::triggered, this, &TChequeForm::showDrawerAccountMenu);
    // A printed cheque on the form is said plainly: changing it means voiding and reissuing.
    printedMark_ = new QLabel(Panel1);
    printedMark_->setObjectName(QStringLiteral("printedMark"));
    // The mark is placed inside Panel1, the button bar that resizeEvent keeps 41 pixels high.
    printedMark_->setGeometry(416, 8, 240, 25);
    printedMark_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    kEnterAsTab1 = new TkEnterAsTab(this);
    kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
    // This is a first baseline; FormShow takes it again after filling the face.
    markUnchanged();
}

TChequeForm::~TChequeForm() = default;

void TChequeForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the button bar across the full width whenever the form is resized.
    if (Panel1)
        Panel1->setGeometry(0, 0, width(), 41);
}

// ---- Events ----

bool TChequeForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed only on the four fields, so field is one of them.
    auto *field = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Coming back to the window (after a message box, or from another program)
        // is no new entry into the field. A field left while the window was inactive
        // is left now.
        if (editing_ != field) {
            // editing_ is cleared before the handler runs, so that leaving the field runs its
            // handler once.
            if (QWidget *left = editing_) {
                editing_ = nullptr;
                runExitHandler(left);
            }
            editing_ = field;
            if (field == amountBox) {
                AmountBoxEnter();
                // Entering by keyboard selects all, so typing replaces the figures; a mouse click
                // keeps the caret where it was placed.
                if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
                    amountBox->selectAll();
            }
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to window deactivation or to a popup is not leaving the field. The FocusIn
        // check then sees the same field on return and does not enter it anew.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (editing_ == field) {
            editing_ = nullptr;
            runExitHandler(field);
        }
        break;
    }
    // Returning true from the filter drops the key. A non-null QChar from AmountBoxKeyPress lets
    // it through to the box.
    case QEvent::KeyPress:
        if (field == amountBox) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Only typed characters are filtered; control characters are either the
            // keys that always pass (Backspace, Tab, Enter) or editing shortcuts.
            if (text.size() == 1 && text.at(0).category() != QChar::Other_Control
                && AmountBoxKeyPress(text.at(0)).isNull())
                return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TChequeForm::resumeEditing()
{
    // Setting the focus on the field that has it already sends no event; the field is
    // entered all the same.
    editing_ = nullptr;
    QWidget *focused = QApplication::focusWidget();
    for (QWidget *field : {static_cast<QWidget *>(edtNoteCode), static_cast<QWidget *>(cbbSKR),
                           static_cast<QWidget *>(cbbUse), static_cast<QWidget *>(amountBox)}) {
        // isAncestorOf also covers focus held by a child widget, such as the line edit inside an
        // editable combo box.
        if (focused && (focused == field || field->isAncestorOf(focused))) {
            editing_ = field;
            if (field == amountBox)
                AmountBoxEnter();
        }
    }
}

// A widget that is not one of the four fields runs no handler.
void TChequeForm::runExitHandler(QWidget *field)
{
    if (field == edtNoteCode)
        edtNoteCodeExit();
    else if (field == cbbSKR)
        cbbSKRExit();
    else if (field == cbbUse)
        cbbUseExit();
    else if (field == amountBox)
        AmountBoxExit();
}

void TChequeForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs only once. LoadCheque may already have run it before the window appears.
    if (!shown_)
        FormShow();
}

void TChequeForm::closeEvent(QCloseEvent *event)
{
    // Cancel, or Yes followed by a failed save, keeps the form open.
    if (!SaveOrDiscardInput()) {
        event->ignore();
        return;
    }
    // Unfinished rows are removed only once closing has been agreed.
    FormCloseQuery();
    event->accept();
}

void TChequeForm::showDatabaseError(const QString &message)
{
    services_.dialogs.Warning(this, message, AppTitle);
}

// ---- Handlers ----

void TChequeForm::FormShow()
{
    // This is set first, because LoadCheque checks shown_ to run FormShow only once.
    shown_ = true;
    dtpDate->SetDate(Today());
    ShowChequeDate();
    try {
        // A read failure is shown, and the boxes keep whatever they held.
        fillNameLists();
        offerDrawerAccount(nullptr);
        offerNumber(nullptr);
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
    }
    // Setting focus on a field that already has it sends no FocusIn, so resumeEditing marks it as
    // entered.
    edtNoteCode->setFocus(Qt::OtherFocusReason);
    resumeEditing();
    // This comes last, so the offered account and number count as the empty form.
    markUnchanged();
}

void TChequeForm::fillNameLists()
{
    const QStringList purposes = BaseDataTable::Purposes(services_.data).Names();
    const QStringList payees = BaseDataTable::Payees(services_.data).Names();
    ReplaceComboItems(cbbUse, purposes);
    ReplaceComboItems(cbbSKR, payees);
    // The arrow shows only while the type has registered accounts.
    chooseDrawerAccount_->setVisible(!DrawerAccountStore(services_.data).ForType(type_.type).isEmpty());
}

void TChequeForm::offerDrawerAccount(const ChequeRecord *saved)
{
    DrawerAccountStore accounts(services_.data);
    std::optional<DrawerAccount> chosen;
    // Without a saved cheque the loop runs over an empty list, and the type's default is used. A
    // saved account counts only while it is still registered for the type; if several match, the
    // last one wins.
    for (const DrawerAccount &account : saved ? accounts.ForType(type_.type) : QList<DrawerAccount>()) {
        if (account.account == saved->account)
            chosen = account;
    }
    if (!chosen)
        chosen = accounts.DefaultFor(type_.type);
    // With no match and no default, the bank and account boxes keep what they hold.
    if (chosen)
        showDrawerAccount(*chosen);
}

void TChequeForm::showDrawerAccount(const DrawerAccount &account)
{
    edtBankName->setText(account.bankName);
    edtBankCode->setText(account.account);
    // A line code typed for this cheque stays.
    if (edtLineCode && TrimText(edtLineCode->text()).isEmpty())
        edtLineCode->setText(account.bankCode);
}

void TChequeForm::offerNumber(const ChequeRecord *saved)
{
    // After a save, the saved cheque is the basis. Otherwise the basis is the face as it stands,
    // with its number cleared.
    ChequeRecord basis = saved ? *saved : faceRecord();
    if (!saved)
        basis.number.clear();
    const NextNumber next = ChequeBookStore(services_.data).NextAfter(basis);
    edtNoteCode->setText(next.number);
    edtCNoteCOde->setText(next.number);
    // This is remembered so that choosing another account replaces the number only while it is
    // still the offered one.
    offeredNumber_ = next.number;
    // The used-up notice comes only after a save, never when a new or untouched form is being
    // filled.
    if (saved && next.usedUp)
        services_.dialogs.Notice(
            QStringLiteral("提示：支票号码%1至%2的支票簿已用完，请在基础数据的支票登记中登记新的支票簿！")
                .arg(next.usedUp->NumberAt(0), next.usedUp->LastNumber()));
}

void TChequeForm::showDrawerAccountMenu()
{
    QList<DrawerAccount> accounts;
    try {
        accounts = DrawerAccountStore(services_.data).ForType(type_.type);
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return;
    }
    // A new menu is built for each click, listing the accounts as they are stored now, and it
    // deletes itself once closed.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("drawerAccountMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const DrawerAccount &account : accounts) {
        connect(menu->addAction(account.bankName + u"  " + account.account), &QAction::triggered, this,
                [this, account] {
                    showDrawerAccount(account);
                    // A number the form offered belongs to the account it was offered for.
                    if (TrimText(edtNoteCode->text()) == offeredNumber_) {
                        try {
                            offerNumber(nullptr);
                        } catch (const DatabaseError &error) {
                            showDatabaseError(error.message());
                        }
                    }
                });
    }
    // The menu opens just under the bank box's lower left corner.
    menu->popup(edtBankName->mapToGlobal(QPoint(0, edtBankName->height())));
}

void TChequeForm::dtpDateChange()
{
    ShowChequeDate();
}

void TChequeForm::edtNoteCodeExit()
{
    // Copies the number to the stub.
    edtCNoteCOde->setText(edtNoteCode->text());
}

void TChequeForm::cbbSKRExit()
{
    edtCMan->setText(cbbSKR->currentText());
}

void TChequeForm::cbbUseExit()
{
    edtCUse->setText(cbbUse->currentText());
}

void TChequeForm::showInAmountBox(const QString &text, bool wording)
{
    // The figures are typed in the box's own face; the wording may need a smaller one
    // to be seen whole (the longest wording has twenty characters).
    const QFont figures = SongFont(19, true);
    // The wording font shrinks one pixel at a time from the figures font until the text fits the
    // box's content width less 6. It never goes below 11 pixels.
    amountBox->setFont(wording ? FittingFont(figures, text, amountBox->contentsRect().width() - 6, 11) : figures);
    amountBox->setText(text);
    // Cursor position 0 keeps the start of a long text in view.
    amountBox->setCursorPosition(0);
}

void TChequeForm::AmountBoxEnter()
{
    // On entry, the box shows the accepted figures from edtMoney instead of the wording.
    showInAmountBox(edtMoney->text(), false);
    boxShowsAccepted_ = true;
}

void TChequeForm::AmountBoxExit()
{
    // ShowAmount either accepts the text or changes nothing. An empty refusal means there is
    // nothing to say.
    const QString refusal = AmountRefusal(ShowAmount());
    // Said once the focus has settled in the next field: a modal box in the middle of a
    // focus change would take the focus from under it. The message asks for the amount
    // again, so the box gets it back.
    if (!refusal.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, refusal] {
                services_.dialogs.Notice(refusal);
                backToAmountBox();
            },
            Qt::QueuedConnection);
}

void TChequeForm::backToAmountBox()
{
    // A field entered in the meantime is properly left, with its handler run, before the box takes
    // the focus.
    if (QWidget *left = editing_; left && left != amountBox) {
        editing_ = nullptr;
        runExitHandler(left);
    }
    // Entered this way, the box keeps the text to correct instead of putting the last
    // accepted figures back; typing replaces it.
    editing_ = amountBox;
    amountBox->setFocus(Qt::OtherFocusReason);
    amountBox->selectAll();
}

QChar TChequeForm::AmountBoxKeyPress(QChar key)
{
    // The key replaces the selected figures: a point among them does not count. Entering
    // the box selects the last amount, and ".5" typed over "12.5" means five jiao.
    QString text = amountBox->text();
    // For example, with "12.5" all selected and "." typed, the text checked becomes empty, so the
    // point is judged against nothing.
    if (amountBox->hasSelectedText())
        text.remove(amountBox->selectionStart(), amountBox->selectionLength());
    const MoneyKeyResult result = FilterMoneyKey(text, key);
    if (result.beep)
        services_.dialogs.Beep();
    // A null key means the keystroke is dropped.
    return result.key;
}

void TChequeForm::Button1Click()
{
    Save();
}

bool TChequeForm::Save()
{
    // Save requires an amount. Printing and previewing do not.
    if (!readyToStore(true, true))
        return false;
    bool declined = false;
    // A result of 0 or less means nothing was stored. declined separates a No answered to a
    // question from a failure.
    if (storeCheque(&declined) <= 0) {
        if (declined)
            edtNoteCode->setFocus(Qt::OtherFocusReason);
        else
            services_.dialogs.Notice(services_.data.WithLastError(QStringLiteral("保存失败！")));
        return false;
    }
    // The face is read before clearFor empties it; it decides the next account and number.
    const ChequeRecord saved = faceRecord();
    services_.dialogs.Notice(QStringLiteral("保存成功！"));
    clearFor(&saved);
    return true;
}

void TChequeForm::Button2Click()
{
    PrepareChequePrint(ChequeAction::Print);
}

void TChequeForm::Button3Click()
{
    PrepareChequePrint(ChequeAction::Preview);
}

void TChequeForm::Button5Click()
{
    PrepareChequePrint(ChequeAction::Design);
}

void TChequeForm::Button4Click()
{
    // Closing may be refused for unsaved input; the tab goes only with the form.
    if (close())
        services_.workArea.RemoveFormTab(type_.caption);
}

bool TChequeForm::SaveOrDiscardInput()
{
    if (!HasUnsavedInput())
        return true;
    // Yes saves, and a failed save keeps the form open with its input.
    switch (services_.dialogs.YesNoCancel(this, u"是否保存对" + type_.caption + u"的修改？", QStringLiteral("提示"))) {
    case Dialogs::Choice::Yes:
        return Save();
    case Dialogs::Choice::No:
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}

bool TChequeForm::HasUnsavedInput() const
{
    return faceContent() != unchanged_;
}

QStringList TChequeForm::faceContent() const
{
    // The amount being typed counts as typed; amounts compare by value ("12.50" is 12.5,
    // an empty box is no amount).
    const QString amountKey = AmountKey(boxShowsAccepted_ ? edtMoney->text() : amountBox->text());
    const ChequeRecord c = faceRecord();
    // Both sides of the comparison come from this function, so the order is fixed. The stub fields
    // and the drawer are not in the list, so they never count as input.
    return {c.date.toString(Qt::ISODate),
            amountKey,
            c.number,
            c.bankName,
            c.account,
            c.payee,
            c.purpose,
            c.password,
            c.lineCode,
            c.remark};
}

bool TChequeForm::hasAmount() const
{
    // This checks the accepted figures, not the box text.
    return HasAmount(edtMoney->text());
}

void TChequeForm::markUnchanged()
{
    unchanged_ = faceContent();
}

void TChequeForm::FormCloseQuery()
{
    // Cheques of this type that never got an amount; the result does not matter.
    ChequeStore(services_.data).RemoveUnfinished(type_.type);
}

// ---- Operations ----

void TChequeForm::ShowChequeDate()
{
    const QDate date = dtpDate->Date();
    // Each part of the date goes to NumToChines separately. The stub shows the date as figures.
    edtYear->setText(NumToChines(QString::number(date.year()), QStringLiteral("y")));
    edtMonth->setText(NumToChines(QString::number(date.month()), QStringLiteral("m")));
    edtDay->setText(NumToChines(QString::number(date.day()), QStringLiteral("d")));
    edtCDate->setText(date.toString(QStringLiteral("yyyy年MM月dd日")));
}

AmountCheck TChequeForm::ShowAmount()
{
    // Any result other than Accepted returns before a control is touched.
    const AmountText amount = ParseAmountText(amountBox->text());
    if (amount.check != AmountCheck::Accepted)
        return amount.check;
    edtMoney->setText(amount.figures);
    edtCPrice->setText(amount.figures);
    const AmountFace face = FaceOfAmount(amount.figures);
    // Row 1 of the grid gets one cell per column the face supplies. Row 0 holds the headings.
    for (int col = 0; col < face.grid.size(); ++col)
        AdvStringGrid1->SetCell(col, 1, face.grid.at(col));
    showInAmountBox(face.wording, true);
    boxShowsAccepted_ = true;
    return AmountCheck::Accepted;
}

QString TChequeForm::amountProblem() const
{
    // While the box shows the accepted amount there is no problem. Otherwise the typed text is
    // judged against the accepted figures.
    return boxShowsAccepted_ ? QString() : TypedAmountProblem(amountBox->text(), edtMoney->text());
}

bool TChequeForm::completeEditing(bool showMessage)
{
    if (QWidget *field = editing_) {
        // The amount box is accepted in place, and then shows figures again while it keeps the
        // focus. Other fields run their exit handler but stay marked as edited, so leaving them
        // later copies again.
        if (field == amountBox) {
            // Accept the figures as leaving the box would, but keep showing figures
            // while the box has the focus.
            if (!boxShowsAccepted_ && ShowAmount() == AmountCheck::Accepted)
                AmountBoxEnter();
        } else {
            runExitHandler(field);
        }
    }
    // Only the amount box can stop a store at this step.
    const QString problem = amountProblem();
    if (problem.isEmpty())
        return true;
    if (showMessage) {
        services_.dialogs.Notice(problem);
        backToAmountBox();
    }
    return false;
}

bool TChequeForm::readyToStore(bool showMessage, bool amountRequired)
{
    if (!completeEditing(showMessage))
        return false;
    std::optional<SaveRefusal> refusal;
    try {
        // The refusal check may read the database, which is why it sits inside the try.
        refusal = conversation().Refusal(faceRecord(), amountRequired);
    } catch (const DatabaseError &error) {
        if (showMessage)
            showDatabaseError(error.message());
        return false;
    }
    if (!refusal)
        return true;
    if (showMessage) {
        services_.dialogs.Notice(refusal->message);
        // Maps the refusal's column to its field. A column not in the table moves no focus.
        const QHash<QString, QLineEdit *> fields{{QStringLiteral("ZPHM"), edtNoteCode},
                                                 {QStringLiteral("YHZH"), edtBankCode},
                                                 {QStringLiteral("MM"), edtPassword},
                                                 {QStringLiteral("HH"), edtLineCode},
                                                 {QStringLiteral("JE"), amountBox}};
        if (QLineEdit *field = fields.value(refusal->column))
            field->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

SaveConversation TChequeForm::conversation()
{
    return SaveConversation(services_.data, services_.dialogs, this);
}

void TChequeForm::setChequeId(qint64 id)
{
    chequeId_ = id;
    // A key of 0 leaves edtID empty.
    edtID->setText(id > 0 ? QString::number(id) : QString());
    // The printed mark is recomputed whenever the key changes.
    showPrintedMark();
}

void TChequeForm::showPrintedMark()
{
    ChequeState state;
    try {
        // A read error is swallowed, and the mark then follows the default-constructed state.
        if (chequeId_ > 0)
            state = ChequeLog(services_.data).State(chequeId_);
    } catch (const DatabaseError &) {
    }
    // The mark names the number as it now stands in the box, trimmed.
    printedMark_->setText(state.prints > 0 ? QStringLiteral("支票 %1 已打印").arg(TrimText(edtNoteCode->text()))
                                           : QString());
}

ChequeRecord TChequeForm::faceRecord() const
{
    ChequeRecord cheque;
    // The amount comes from edtMoney, the accepted figures, not from the box. The drawer is the
    // session's user. A line code is read only where the face has that box.
    cheque.id = chequeId_;
    cheque.date = dtpDate->Date();
    cheque.number = TrimText(edtNoteCode->text());
    cheque.type = type_.type;
    cheque.bankName = TrimText(edtBankName->text());
    cheque.account = TrimText(edtBankCode->text());
    cheque.drawer = TrimText(services_.session.CurrentUserName);
    cheque.amount = TrimText(edtMoney->text());
    cheque.payee = TrimText(cbbSKR->currentText());
    cheque.remark = TrimText(mmContent->toPlainText());
    cheque.purpose = TrimText(cbbUse->currentText());
    cheque.password = TrimText(edtPassword->text());
    if (edtLineCode)
        cheque.lineCode = TrimText(edtLineCode->text());
    cheque.stubPayee = TrimText(edtCMan->text());
    return cheque;
}

qint64 TChequeForm::SaveCheque()
{
    bool declined = false;
    // The public form drops the declined flag; only the 0 result tells that nothing was stored.
    return storeCheque(&declined);
}

qint64 TChequeForm::storeCheque(bool *declined)
{
    // This check is silent. Save and PrepareChequePrint have already run it with messages.
    if (!readyToStore(false, false))
        return 0;
    // An empty accepted amount is stored as "0".
    if (TrimText(edtMoney->text()).isEmpty())
        edtMoney->setText(QStringLiteral("0"));
    const SaveConversation::Outcome outcome = conversation().Store(faceRecord(), loaded_);
    *declined = outcome.declined;
    // A reread reloads the current key from the store before the outcome is applied to the form.
    if (outcome.reread)
        LoadCheque(QString::number(chequeId_));
    if (outcome.id > 0) {
        if (outcome.number != TrimText(edtNoteCode->text())) { // reissued under the next number
            edtNoteCode->setText(outcome.number);
            edtCNoteCOde->setText(outcome.number);
        }
        // loaded_ takes the face as written, after the number may have changed.
        setChequeId(outcome.id);
        loaded_ = faceRecord();
        // A row stored without an amount, as printing can store it, stays unsaved, so closing
        // still asks and then removes it.
        if (hasAmount())
            markUnchanged();
    }
    return outcome.id;
}

bool TChequeForm::LoadCheque(const QString &idText)
{
    // Shown before the content arrives, so that showing does not reset it.
    if (!shown_)
        FormShow();
    bool ok = false;
    // For example, " 42 " gives 42. "abc" or "0" returns false with the form unchanged.
    const qint64 id = TrimText(idText).toLongLong(&ok);
    if (!ok || id <= 0)
        return false;
    std::optional<ChequeRecord> cheque;
    try {
        cheque = ChequeStore(services_.data).Load(id);
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return false;
    }
    // With no such row, the function returns false and the form is left as it was.
    if (!cheque)
        return false;

    editing_ = nullptr;     // the content is replaced; nothing typed is left to complete
    offeredNumber_.clear(); // the number is the cheque's own
    edtNoteCode->setText(cheque->number);
    edtBankName->setText(cheque->bankName);
    edtBankCode->setText(cheque->account);
    if (cheque->date.isValid())
        dtpDate->SetDate(cheque->date);
    ShowChequeDate();
    cbbSKR->setEditText(cheque->payee);
    // The previous cheque's amount must not linger where this one's cannot be shown.
    AdvStringGrid1->ClearRows(1);
    edtCPrice->clear();
    edtMoney->setText(cheque->amount);
    // The box first shows the stored figures as not accepted. ShowAmount then accepts them,
    // filling the grid and the wording. If it refuses them, the box keeps the figures and stays
    // marked unaccepted.
    showInAmountBox(cheque->amount, false);
    boxShowsAccepted_ = false;
    ShowAmount();
    cbbUse->setEditText(cheque->purpose);
    edtPassword->setText(cheque->password);
    if (edtLineCode)
        edtLineCode->setText(cheque->lineCode);
    mmContent->setPlainText(cheque->remark);
    // The stub payee and purpose are taken from the combo boxes as just set.
    edtCMan->setText(cbbSKR->currentText());
    edtCUse->setText(cbbUse->currentText());
    edtCNoteCOde->setText(edtNoteCode->text());
    setChequeId(id);
    loaded_ = cheque;
    // The content is replaced, and the field that holds the focus is entered anew.
    resumeEditing();
    markUnchanged();
    return true;
}

void TChequeForm::ClearCheque()
{
    clearFor(nullptr);
}

void TChequeForm::clearFor(const ChequeRecord *saved)
{
    // This is cleared so that nothing typed is completed over the cleared face.
    editing_ = nullptr;
    dtpDate->SetDate(Today());
    ShowChequeDate();
    for (QLineEdit *e : {edtNoteCode, edtBankName, edtBankCode, edtCMan, edtCNoteCOde, edtCPrice, edtCUse, edtPassword})
        e->clear();
    setChequeId(0);
    loaded_.reset();
    showInAmountBox(QString(), false);
    if (edtLineCode)
        edtLineCode->clear();
    cbbSKR->setEditText(QString());
    cbbUse->setEditText(QString());
    // The hidden amount is "0" while the box is empty and counts as accepted; an empty box means
    // no amount.
    edtMoney->setText(QStringLiteral("0"));
    boxShowsAccepted_ = true;
    mmContent->clear();
    AdvStringGrid1->ClearRows(1);
    // Left empty should they not be read; the next save tells why.
    try {
        // The account comes before the number, because a new number is looked up from the face
        // with its account.
        offerDrawerAccount(saved);
        offerNumber(saved);
    } catch (const DatabaseError &) {
    }
    edtNoteCode->setFocus(Qt::OtherFocusReason);
    resumeEditing();
    markUnchanged();
}

bool TChequeForm::PrepareChequePrint(ChequeAction action)
{
    // An amount is not required here. Messages are shown at this step, and SaveCheque then repeats
    // the check silently.
    if (!readyToStore(true, false))
        return false;
    const qint64 id = SaveCheque();
    if (id <= 0)
        return false;
    // Without a pipeline the cheque is stored, but nothing is printed, previewed or designed.
    if (printing_)
        printing_->Run(action, id, type_.type, this);
    // This is refreshed after the pipeline has run, so a print that just happened shows at once.
    showPrintedMark();
    return true;
}
