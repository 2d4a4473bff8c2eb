#include "ChequeForm.h"

#include "BaseDataTable.h"
#include "ChequeStore.h"
#include "ChequeWidgets.h"
#include "Tabenter.h"
#include "UFun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

// ---- Amount text ----

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

AmountText ParseAmountText(const QString &text)
{
    const QString trimmed = TrimText(text);
    if (trimmed.isEmpty())
        return {AmountCheck::Empty, {}};
    static const QRegularExpression amount(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = amount.match(trimmed);
    if (!match.hasMatch() || trimmed == u".")
        return {AmountCheck::NotANumber, {}};
    QString integer = match.captured(1);
    const QString decimals = match.captured(2);
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (integer.size() > 8)
        return {AmountCheck::TooManyDigits, {}};
    if (decimals.size() > 2)
        return {AmountCheck::TooManyDecimals, {}};
    return {AmountCheck::Accepted, decimals.isEmpty() ? integer : integer + u'.' + decimals};
}

QString AmountRefusal(AmountCheck check)
{
    switch (check) {
    case AmountCheck::NotANumber:
        return QStringLiteral("提示：金额只能由数字和一个小数点组成，请重新输入！");
    case AmountCheck::TooManyDigits:
        return QStringLiteral("提示：金额不能超过8位整数（最大99999999.99元），请重新输入！");
    case AmountCheck::TooManyDecimals:
        return QStringLiteral("提示：金额最多只能有两位小数（角、分），请重新输入！");
    case AmountCheck::Accepted:
    case AmountCheck::Empty:
        break;
    }
    return {};
}

// ---- Building the face ----

TChequeForm::TChequeForm(const ChequeType &type, const Face &face, Services &services, ChequePrinting *printing,
                         QWidget *parent)
    : QWidget(parent)
    , services_(services)
    , printing_(printing)
    , type_(type)
    , face_(face)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(type_.caption);
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // The stub mirrors are disabled edits; their text stays readable.
    white.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    white.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    setPalette(white);
    setFont(ChequeFonts::Song(13));
    resize(face_.designSize);

    buildFace();
    applyPlacements();
    setTabOrderOfFace();
    kEnterAsTab1 = new TkEnterAsTab(this);
    kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
}

TChequeForm::~TChequeForm() = default;

QLabel *TChequeForm::label(const char *name, const QString &text, const QRect &rect)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    return l;
}

QLineEdit *TChequeForm::edit(const char *name, const QRect &rect)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(rect);
    return e;
}

// An edit without a border: the capital date boxes and the stub mirrors.
QLineEdit *TChequeForm::bareEdit(const char *name, const QRect &rect, bool enabled)
{
    QLineEdit *e = edit(name, rect);
    e->setFrame(false);
    e->setReadOnly(true);
    e->setEnabled(enabled);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"
                                    " QLineEdit:disabled { color: #303030; }"));
    // A mirror shows its text from the start, as the cheque reads.
    connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
    return e;
}

void TChequeForm::buildFace()
{
    // Outlines first: they lie under the labels and the controls.
    auto shape = [this](const char *name, const QRect &rect) {
        auto *s = new TChequeShape(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(rect);
    };
    shape("Shape2", {0, 42, 833, 305});
    shape("Shape1", {196, 41, 1, 305});
    shape("Shape3", {228, 143, 593, 42});

    // Stub.
    QLabel *heading = label("Label3", u"中国建设银行\n" + type_.caption + u"存根", {32, 64, 145, 49});
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    heading->setFont(ChequeFonts::Sans(16));
    label("Label8", QStringLiteral("支票号码"), {24, 112, 52, 13});
    label("Label11", QStringLiteral("附加信息"), {24, 152, 52, 13});
    label("Label4", QStringLiteral("出票日期"), {24, 211, 60, 13});
    label("Label5", QStringLiteral("收款人"), {24, 232, 39, 13});
    label("Label6", QStringLiteral("金额"), {24, 272, 26, 13});
    label("Label7", QStringLiteral("用途"), {24, 291, 26, 13});
    auto *notice = new TVerticalLabel(QStringLiteral("付款期限自出票之日起十天"), this);
    notice->setObjectName(QStringLiteral("lblMsg"));
    notice->setWordWrap(true);
    notice->setGeometry(204, 120, 14, 169);

    // Body captions.
    label("Label1", QStringLiteral("中国建设银行"), {324, 64, 145, 24})->setFont(ChequeFonts::Sans(19));
    label("Label2", type_.caption, {476, 64, 129, 29})->setFont(ChequeFonts::Sans(24));
    label("Label10", QStringLiteral("支票号码"), {604, 76, 52, 13});
    label("Label9", QStringLiteral("出票日期(大写)"), {228, 104, 92, 13});
    // The markers 年, 月 and 日 are placed by the blanks before them, which the face
    // counts at 7 pixels each; the Song face here has narrower blanks.
    QFont markers = ChequeFonts::Song(13);
    markers.setLetterSpacing(QFont::AbsoluteSpacing,
                             qMax(0.0, 7.0 - QFontMetricsF(markers).horizontalAdvance(u' ')));
    label("Label24", face_.dateMarkers, {321, 104, 233, 13})->setFont(markers);
    label("Label22", QStringLiteral("付款行名称"), {580, 104, 65, 13});
    label("Label23", QStringLiteral("出票人账号"), {580, 128, 65, 13});
    label("Label13", QStringLiteral("收款人"), {230, 124, 39, 13});
    QLabel *rmb = label("Label21", QStringLiteral("人民币\n（大写）"), {236, 150, 46, 33});
    rmb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rmb->setFont(ChequeFonts::Song(13));
    label("Label12", QStringLiteral("用途"), {230, 191, 26, 13});
    label("Label19", QStringLiteral("密码"), {556, 199, 26, 13});
    if (type_.hasLineCode)
        label("Label20", QStringLiteral("行号"), {557, 226, 26, 13});
    label("Label14", QStringLiteral("上列款项请从"), {236, 216, 78, 13});
    label("Label15", QStringLiteral("我账户内支付"), {236, 240, 78, 13});
    label("Label16", QStringLiteral("出票人签章"), {236, 264, 65, 13});
    label("Label17", QStringLiteral("复核"), {558, 264, 26, 13});
    label("Label18", QStringLiteral("记账"), {638, 264, 26, 13});

    // Button bar.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, width(), 41);
    Panel1->setAutoFillBackground(true);
    QPalette bar = Panel1->palette();
    bar.setColor(QPalette::Window, QColor(236, 233, 216));
    Panel1->setPalette(bar);
    auto button = [this](const char *name, const QString &text, int left, void (TChequeForm::*handler)()) {
        auto *b = new QPushButton(text, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 8, 75, 25);
        // A click leaves the focus in the field being typed; its exit handler runs as
        // part of the button's work. Tab and Enter still reach the buttons.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("保存(&S)"), 8, &TChequeForm::Button1Click);
    Button2 = button("Button2", face_.printButton, 88, &TChequeForm::Button2Click);
    Button5 = button("Button5", QStringLiteral("打印设计"), 168, &TChequeForm::Button5Click);
    Button3 = button("Button3", QStringLiteral("预览(&V)"), 248, &TChequeForm::Button3Click);
    Button4 = button("Button4", QStringLiteral("关闭(X)"), 328, &TChequeForm::Button4Click);

    // Stub mirrors and memo.
    edtCNoteCOde = bareEdit("edtCNoteCOde", {24, 128, 161, 21}, false);
    mmContent = new QPlainTextEdit(this);
    mmContent->setObjectName(QStringLiteral("mmContent"));
    mmContent->setGeometry(80, 152, 105, 49);
    mmContent->setTabChangesFocus(true);
    mmContent->setFrameShape(QFrame::Box);
    edtCDate = bareEdit("edtCDate", {80, 208, 105, 21}, false);
    edtCMan = bareEdit("edtCMan", {72, 232, 113, 33}, false);
    // Taller than a line: the payee stands on the line of its caption.
    edtCMan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edtCPrice = bareEdit("edtCPrice", {72, 268, 113, 21}, false);
    edtCUse = bareEdit("edtCUse", {72, 287, 113, 21}, false);

    // Body fields.
    edtNoteCode = edit("edtNoteCode", {660, 72, 161, 21});
    edtYear = bareEdit("edtYear", {324, 99, 65, 21}, true);
    edtMonth = bareEdit("edtMonth", {404, 100, 49, 21}, true);
    edtDay = bareEdit("edtDay", {464, 100, 46, 21}, true);
    for (QLineEdit *e : {edtYear, edtMonth, edtDay})
        e->setFont(ChequeFonts::Song(13));
    dtpDate = new TChequeDatePicker(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setGeometry(524, 100, 21, 21);
    connect(dtpDate, &TChequeDatePicker::DateChanged, this, &TChequeForm::dtpDateChange);
    edtBankName = edit("edtBankName", {652, 98, 169, 21});
    edtBankCode = edit("edtBankCode", {652, 122, 169, 21});
    auto combo = [this](const char *name, const QRect &rect) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(rect);
        c->setEditable(true);
        // Free text: what is typed is kept as typed and never added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->completer()->setCaseSensitivity(Qt::CaseSensitive);
        return c;
    };
    cbbSKR = combo("cbbSKR", {276, 120, 297, 21});
    amountBox = edit(face_.amountBoxName.toLatin1().constData(), {282, 152, 370, 27});
    amountBox->setFont(ChequeFonts::Song(19, true));
    // Figures only: no input method may slip other characters past the key filter.
    amountBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(amountBox, &QLineEdit::textEdited, this, [this] { boxShowsAccepted_ = false; });
    AdvStringGrid1 = new TDigitGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setGeometry(651, 144, 175, 39);
    cbbUse = combo("cbbUse", {260, 187, 169, 21});
    // Flat: a plain one-pixel line instead of the sunken frame of the other fields.
    cbbUse->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid #7a7a7a; background: white;"
                                         " padding-left: 2px; }"));
    edtPassword = edit("edtPassword", {588, 193, 225, 21});
    if (type_.hasLineCode)
        edtLineCode = edit("edtLineCode", {588, 223, 225, 21});

    // Never visible.
    edtMoney = edit("edtMoney", {436, 184, 121, 21});
    edtID = edit("edtID", {40, 360, 121, 21});
    for (QLineEdit *hidden : {edtMoney, edtID}) {
        hidden->setVisible(false);
        hidden->setFocusPolicy(Qt::NoFocus);
    }

    for (QWidget *field : {static_cast<QWidget *>(edtNoteCode), static_cast<QWidget *>(cbbSKR),
                           static_cast<QWidget *>(cbbUse), static_cast<QWidget *>(amountBox)})
        field->installEventFilter(this);
}

void TChequeForm::applyPlacements()
{
    for (const Placement &p : face_.placements) {
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(p.name)))
            w->setGeometry(p.rect);
    }
}

void TChequeForm::setTabOrderOfFace()
{
    QList<QWidget *> order{edtNoteCode, edtBankName, edtBankCode, dtpDate, cbbSKR, amountBox, cbbUse, edtPassword};
    if (edtLineCode)
        order << edtLineCode;
    order << mmContent << Button1 << Button2 << Button5 << Button3 << Button4 << edtYear << edtMonth << edtDay
          << edtCNoteCOde << edtCDate << edtCMan << edtCPrice << edtCUse << AdvStringGrid1;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TChequeForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Panel1)
        Panel1->setGeometry(0, 0, width(), 41);
}

// ---- Events ----

bool TChequeForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Coming back to the window (after a message box, or from another program)
        // is no new entry into the field. A field left while the window was inactive
        // is left now.
        if (editing_ != field) {
            if (QWidget *left = editing_) {
                editing_ = nullptr;
                runExitHandler(left);
            }
            editing_ = field;
            if (field == amountBox) {
                AmountBoxEnter();
                if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
                    amountBox->selectAll();
            }
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (editing_ == field) {
            editing_ = nullptr;
            runExitHandler(field);
        }
        break;
    }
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
        if (focused && (focused == field || field->isAncestorOf(focused))) {
            editing_ = field;
            if (field == amountBox)
                AmountBoxEnter();
        }
    }
}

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
    if (!shown_)
        FormShow();
}

void TChequeForm::closeEvent(QCloseEvent *event)
{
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
    shown_ = true;
    dtpDate->SetDate(Today());
    ShowChequeDate();
    try {
        cbbUse->addItems(BaseDataTable::Purposes(services_.data).Names());
        cbbSKR->addItems(BaseDataTable::Payees(services_.data).Names());
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
    }
    // The lists fill the edit text with their first item; a new cheque starts empty.
    cbbUse->setEditText(QString());
    cbbSKR->setEditText(QString());
    edtNoteCode->setFocus(Qt::OtherFocusReason);
    resumeEditing();
}

void TChequeForm::dtpDateChange()
{
    ShowChequeDate();
}

void TChequeForm::edtNoteCodeExit()
{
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
    QFont font = ChequeFonts::Song(19, true);
    const qreal room = amountBox->contentsRect().width() - 6;
    while (wording && font.pixelSize() > 11 && QFontMetricsF(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    amountBox->setFont(font);
    amountBox->setText(text);
    amountBox->setCursorPosition(0);
}

void TChequeForm::AmountBoxEnter()
{
    showInAmountBox(edtMoney->text(), false);
    boxShowsAccepted_ = true;
}

void TChequeForm::AmountBoxExit()
{
    const QString refusal = AmountRefusal(ShowAmount());
    // Said once the focus has settled in the next field: a modal box in the middle of a
    // focus change would take the focus from under it.
    if (!refusal.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, refusal] { services_.dialogs.Notice(refusal); }, Qt::QueuedConnection);
}

QChar TChequeForm::AmountBoxKeyPress(QChar key)
{
    // The key replaces the selected figures: a point among them does not count. Entering
    // the box selects the last amount, and ".5" typed over "12.5" means five jiao.
    QString text = amountBox->text();
    if (amountBox->hasSelectedText())
        text.remove(amountBox->selectionStart(), amountBox->selectionLength());
    const MoneyKeyResult result = FilterMoneyKey(text, key);
    if (result.beep)
        services_.dialogs.Beep();
    return result.key;
}

void TChequeForm::Button1Click()
{
    if (!completeEditing(true))
        return;
    if (SaveCheque() > 0) {
        services_.dialogs.Notice(QStringLiteral("保存成功！"));
        ClearCheque();
    } else {
        services_.dialogs.Notice(QStringLiteral("保存失败！"));
    }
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
    services_.workArea.RemoveFormTab(type_.caption);
    close();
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
    edtYear->setText(NumToChines(QString::number(date.year()), QStringLiteral("y")));
    edtMonth->setText(NumToChines(QString::number(date.month()), QStringLiteral("m")));
    edtDay->setText(NumToChines(QString::number(date.day()), QStringLiteral("d")));
    edtCDate->setText(date.toString(QStringLiteral("yyyy年MM月dd日")));
}

AmountCheck TChequeForm::ShowAmount()
{
    const AmountText amount = ParseAmountText(amountBox->text());
    if (amount.check != AmountCheck::Accepted)
        return amount.check;
    const QString a = amount.figures;
    edtMoney->setText(a);
    edtCPrice->setText(a);

    // I: the integer figures; D: 角 and 分. The amount has at most eight integer
    // digits and two decimals, so the grid and the wording show all of it.
    const qsizetype point = a.indexOf(u'.');
    const QString integer = point < 0 ? a : a.left(point);
    const QString decimals = point < 0 ? QStringLiteral("00") : QString(a.mid(point + 1) + u"00").left(2);
    AdvStringGrid1->SetCell(8, 1, decimals.mid(0, 1));
    AdvStringGrid1->SetCell(9, 1, decimals.mid(1, 1));
    const QString wordingOf = integer.right(8) + u'.' + decimals;
    showInAmountBox(MoneyConvert(wordingOf.toDouble()), true);
    boxShowsAccepted_ = true;

    for (int col = 0; col <= 7; ++col)
        AdvStringGrid1->SetCell(col, 1, QString());
    for (qsizetype i = 0; i < integer.size() && i < 8; ++i)
        AdvStringGrid1->SetCell(7 - int(i), 1, integer.mid(integer.size() - 1 - i, 1));
    return AmountCheck::Accepted;
}

QString TChequeForm::amountProblem() const
{
    if (boxShowsAccepted_)
        return {};
    const AmountText typed = ParseAmountText(amountBox->text());
    if (typed.check == AmountCheck::Empty) {
        // An empty box stores nothing but zero; it must not hide an earlier amount.
        const AmountText accepted = ParseAmountText(edtMoney->text());
        if (accepted.check == AmountCheck::Empty || accepted.figures.toDouble() == 0.0)
            return {};
        return QStringLiteral("提示：金额不能为空，请输入金额！");
    }
    if (typed.check == AmountCheck::Accepted)
        return typed.figures == edtMoney->text() ? QString() : QStringLiteral("提示：请确认金额！");
    return AmountRefusal(typed.check);
}

bool TChequeForm::completeEditing(bool showMessage)
{
    if (QWidget *field = editing_) {
        if (field == amountBox) {
            // Accept the figures as leaving the box would, but keep showing figures
            // while the box has the focus.
            if (!boxShowsAccepted_ && ShowAmount() == AmountCheck::Accepted)
                AmountBoxEnter();
        } else {
            runExitHandler(field);
        }
    }
    const QString problem = amountProblem();
    if (problem.isEmpty())
        return true;
    if (showMessage) {
        services_.dialogs.Notice(problem);
        // Back to the box to correct what it holds; entering it this way keeps the
        // text instead of putting the last accepted figures back.
        editing_ = amountBox;
        amountBox->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

qint64 TChequeForm::SaveCheque()
{
    if (!completeEditing(false))
        return 0;
    if (TrimText(edtMoney->text()).isEmpty())
        edtMoney->setText(QStringLiteral("0"));

    ChequeRecord cheque;
    cheque.date = dtpDate->Date();
    cheque.number = TrimText(edtNoteCode->text());
    cheque.type = type_.type;
    cheque.bankName = TrimText(edtBankName->text());
    cheque.account = TrimText(edtBankCode->text());
    cheque.drawer = TrimText(CurrentUserName);
    cheque.amount = TrimText(edtMoney->text());
    cheque.payee = TrimText(cbbSKR->currentText());
    cheque.remark = TrimText(mmContent->toPlainText());
    cheque.purpose = TrimText(cbbUse->currentText());
    cheque.password = TrimText(edtPassword->text());
    if (edtLineCode)
        cheque.lineCode = TrimText(edtLineCode->text());
    cheque.stubPayee = TrimText(edtCMan->text());

    ChequeStore store(services_.data);
    if (!edtID->text().isEmpty()) {
        bool ok = false;
        cheque.id = edtID->text().toLongLong(&ok);
        if (!ok || cheque.id <= 0)
            return 0;
        // A row deleted meanwhile (closing with no amount, the query form) is stored
        // anew rather than reported as saved while nothing was written.
        try {
            if (!store.Exists(cheque.id))
                cheque.id = 0;
        } catch (const DatabaseError &error) {
            showDatabaseError(error.message());
            return 0;
        }
    }

    const qint64 id = cheque.id > 0 ? (store.Update(cheque) ? cheque.id : 0) : store.Insert(cheque);
    if (id > 0)
        edtID->setText(QString::number(id));
    return id;
}

bool TChequeForm::LoadCheque(const QString &idText)
{
    // Shown before the content arrives, so that showing does not reset it.
    if (!shown_)
        FormShow();
    bool ok = false;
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
    if (!cheque)
        return false;

    editing_ = nullptr; // the content is replaced; nothing typed is left to complete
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
    showInAmountBox(cheque->amount, false);
    boxShowsAccepted_ = false;
    ShowAmount();
    cbbUse->setEditText(cheque->purpose);
    edtPassword->setText(cheque->password);
    if (edtLineCode)
        edtLineCode->setText(cheque->lineCode);
    mmContent->setPlainText(cheque->remark);
    edtCMan->setText(cbbSKR->currentText());
    edtCUse->setText(cbbUse->currentText());
    edtCNoteCOde->setText(edtNoteCode->text());
    edtID->setText(QString::number(id));
    resumeEditing();
    return true;
}

void TChequeForm::ClearCheque()
{
    editing_ = nullptr;
    dtpDate->SetDate(Today());
    ShowChequeDate();
    for (QLineEdit *e : {edtNoteCode, edtBankName, edtBankCode, edtCMan, edtCNoteCOde, edtCPrice, edtCUse,
                         edtPassword, edtID})
        e->clear();
    showInAmountBox(QString(), false);
    if (edtLineCode)
        edtLineCode->clear();
    cbbSKR->setEditText(QString());
    cbbUse->setEditText(QString());
    edtMoney->setText(QStringLiteral("0"));
    boxShowsAccepted_ = true;
    mmContent->clear();
    AdvStringGrid1->ClearRows(1);
    edtNoteCode->setFocus(Qt::OtherFocusReason);
    resumeEditing();
}

bool TChequeForm::PrepareChequePrint(ChequeAction action)
{
    if (!completeEditing(true))
        return false;
    const qint64 id = SaveCheque();
    if (id <= 0)
        return false;
    if (printing_)
        printing_->Run(action, id, type_.type, this);
    return true;
}
