#include "entry/ChequeFace.h"

#include "core/Fonts.h"
#include "entry/ChequeWidgets.h"

#include <QComboBox>
#include <QCompleter>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void ChequeFace::BuildFace(QWidget *form, const ChequeType &type, const Layout &layout)
{
    form->setWindowFlag(Qt::FramelessWindowHint);
    form->setAutoFillBackground(true);
    QPalette white = form->palette();
    white.setColor(QPalette::Window, Qt::white);
    // The stub mirrors are disabled edits; their text stays readable.
    white.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    white.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    form->setPalette(white);
    form->setFont(SongFont(13));
    form->resize(layout.designSize);

    auto label = [form](const char *name, const QString &text, const QRect &rect) {
        auto *l = new QLabel(text, form);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(rect);
        return l;
    };
    auto edit = [form](const char *name, const QRect &rect) {
        auto *e = new QLineEdit(form);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(rect);
        return e;
    };
    // An edit without a border: the capital date boxes and the stub mirrors.
    auto bareEdit = [edit](const char *name, const QRect &rect, bool enabled) {
        QLineEdit *e = edit(name, rect);
        e->setFrame(false);
        e->setReadOnly(true);
        e->setEnabled(enabled);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"
                                        " QLineEdit:disabled { color: #303030; }"));
        // A mirror shows its text from the start, as the cheque reads.
        QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
        return e;
    };

    // Outlines first: they lie under the labels and the controls.
    auto shape = [form](const char *name, const QRect &rect) {
        auto *s = new TChequeShape(form);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(rect);
    };
    shape("Shape2", {0, 42, 833, 305});
    shape("Shape1", {196, 41, 1, 305});
    shape("Shape3", {228, 143, 593, 42});

    // Stub.
    QLabel *heading = label("Label3", u"中国建设银行\n" + type.caption + u"存根", {32, 64, 145, 49});
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    heading->setFont(SansFont(16));
    label("Label8", QStringLiteral("支票号码"), {24, 112, 52, 13});
    label("Label11", QStringLiteral("附加信息"), {24, 152, 52, 13});
    label("Label4", QStringLiteral("出票日期"), {24, 211, 60, 13});
    label("Label5", QStringLiteral("收款人"), {24, 232, 39, 13});
    label("Label6", QStringLiteral("金额"), {24, 272, 26, 13});
    label("Label7", QStringLiteral("用途"), {24, 291, 26, 13});
    auto *notice = new TVerticalLabel(QStringLiteral("付款期限自出票之日起十天"), form);
    notice->setObjectName(QStringLiteral("lblMsg"));
    notice->setWordWrap(true);
    notice->setGeometry(204, 120, 14, 169);

    // Body captions.
    label("Label1", QStringLiteral("中国建设银行"), {324, 64, 145, 24})->setFont(SansFont(19));
    label("Label2", type.caption, {476, 64, 129, 29})->setFont(SansFont(24));
    label("Label10", QStringLiteral("支票号码"), {604, 76, 52, 13});
    label("Label9", QStringLiteral("出票日期(大写)"), {228, 104, 92, 13});
    // The markers 年, 月 and 日 are placed by the blanks before them, which the face
    // counts at 7 pixels each; the Song face here has narrower blanks.
    QFont markers = SongFont(13);
    markers.setLetterSpacing(QFont::AbsoluteSpacing, qMax(0.0, 7.0 - QFontMetricsF(markers).horizontalAdvance(u' ')));
    label("Label24", layout.dateMarkers, {321, 104, 233, 13})->setFont(markers);
    label("Label22", QStringLiteral("付款行名称"), {562, 104, 65, 13});
    label("Label23", QStringLiteral("出票人账号"), {580, 128, 65, 13});
    label("Label13", QStringLiteral("收款人"), {230, 124, 39, 13});
    QLabel *rmb = label("Label21", QStringLiteral("人民币\n（大写）"), {236, 150, 46, 33});
    rmb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rmb->setFont(SongFont(13));
    label("Label12", QStringLiteral("用途"), {230, 191, 26, 13});
    label("Label19", QStringLiteral("密码"), {556, 199, 26, 13});
    if (type.hasLineCode)
        label("Label20", QStringLiteral("行号"), {557, 226, 26, 13});
    label("Label14", QStringLiteral("上列款项请从"), {236, 216, 78, 13});
    label("Label15", QStringLiteral("我账户内支付"), {236, 240, 78, 13});
    label("Label16", QStringLiteral("出票人签章"), {236, 264, 65, 13});
    label("Label17", QStringLiteral("复核"), {558, 264, 26, 13});
    label("Label18", QStringLiteral("记账"), {638, 264, 26, 13});

    // Button bar.
    Panel1 = new QWidget(form);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, form->width(), 41);
    Panel1->setAutoFillBackground(true);
    QPalette bar = Panel1->palette();
    bar.setColor(QPalette::Window, QColor(236, 233, 216));
    Panel1->setPalette(bar);
    auto button = [this](const char *name, const QString &text, int left) {
        auto *b = new QPushButton(text, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 8, 75, 25);
        // A click leaves the focus in the field being typed, whose exit handler runs as
        // part of the button's work. Tab and Enter still reach the buttons.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("保存(&S)"), 8);
    Button2 = button("Button2", layout.printButton, 88);
    Button5 = button("Button5", QStringLiteral("打印设计"), 168);
    Button3 = button("Button3", QStringLiteral("预览(&V)"), 248);
    Button4 = button("Button4", QStringLiteral("关闭(X)"), 328);

    // Stub mirrors and memo.
    edtCNoteCOde = bareEdit("edtCNoteCOde", {24, 128, 161, 21}, false);
    mmContent = new QPlainTextEdit(form);
    mmContent->setObjectName(QStringLiteral("mmContent"));
    mmContent->setGeometry(80, 152, 105, 49);
    mmContent->setTabChangesFocus(true);
    mmContent->setFrameShape(QFrame::Box);
    edtCDate = bareEdit("edtCDate", {80, 208, 105, 21}, false);
    edtCMan = bareEdit("edtCMan", {72, 232, 113, 33}, false);
    // Taller than a line: the payee stands on the line of its caption.
    edtCMan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long payee is seen whole in a smaller face rather than cut at the stub's edge.
    QObject::connect(edtCMan, &QLineEdit::textChanged, edtCMan, [this](const QString &payee) {
        edtCMan->setFont(FittingFont(SongFont(13), payee, edtCMan->contentsRect().width() - 5, 9));
    });
    edtCPrice = bareEdit("edtCPrice", {72, 268, 113, 21}, false);
    edtCUse = bareEdit("edtCUse", {72, 287, 113, 21}, false);

    // Body fields.
    edtNoteCode = edit("edtNoteCode", {660, 72, 161, 21});
    edtYear = bareEdit("edtYear", {324, 99, 65, 21}, true);
    edtMonth = bareEdit("edtMonth", {404, 100, 49, 21}, true);
    edtDay = bareEdit("edtDay", {464, 100, 46, 21}, true);
    for (QLineEdit *e : {edtYear, edtMonth, edtDay})
        e->setFont(SongFont(13));
    dtpDate = new TChequeDatePicker(form);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setGeometry(524, 100, 21, 21);
    // Wide enough for a branch's full name ("中国建设银行北京朝阳支行") beside the arrow of
    // the registered accounts.
    edtBankName = edit("edtBankName", {630, 98, 196, 21});
    edtBankCode = edit("edtBankCode", {652, 122, 169, 21});
    auto combo = [form](const char *name, const QRect &rect) {
        auto *c = new QComboBox(form);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(rect);
        c->setEditable(true);
        // Free text: what is typed is kept as typed and never added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->completer()->setCaseSensitivity(Qt::CaseSensitive);
        return c;
    };
    cbbSKR = combo("cbbSKR", {276, 120, 297, 21});
    amountBox = edit(layout.amountBoxName.toLatin1().constData(), {282, 152, 370, 27});
    amountBox->setFont(SongFont(19, true));
    // Figures only: no input method may slip other characters past the key filter.
    amountBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    AdvStringGrid1 = new TDigitGrid(form);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setGeometry(651, 144, 175, 39);
    cbbUse = combo("cbbUse", {260, 187, 169, 21});
    // Flat: a plain one-pixel line instead of the sunken frame of the other fields.
    cbbUse->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid #7a7a7a; background: white;"
                                         " padding-left: 2px; }"));
    edtPassword = edit("edtPassword", {588, 193, 225, 21});
    if (type.hasLineCode)
        edtLineCode = edit("edtLineCode", {588, 223, 225, 21});

    // Never visible.
    edtMoney = edit("edtMoney", {436, 184, 121, 21});
    edtID = edit("edtID", {40, 360, 121, 21});
    for (QLineEdit *hidden : {edtMoney, edtID}) {
        hidden->setVisible(false);
        hidden->setFocusPolicy(Qt::NoFocus);
    }

    for (const Placement &p : layout.placements) {
        if (auto *w = form->findChild<QWidget *>(QString::fromLatin1(p.name)))
            w->setGeometry(p.rect);
    }

    QList<QWidget *> order{edtNoteCode, edtBankName, edtBankCode, dtpDate, cbbSKR, amountBox, cbbUse, edtPassword};
    if (edtLineCode)
        order << edtLineCode;
    order << mmContent << Button1 << Button2 << Button5 << Button3 << Button4 << edtYear << edtMonth << edtDay
          << edtCNoteCOde << edtCDate << edtCMan << edtCPrice << edtCUse << AdvStringGrid1;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}
