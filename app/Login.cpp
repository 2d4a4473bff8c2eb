/*
 * Login dialog with fixed-position widgets. Its first paint schedules FormShow, which reopens the
 * database connection and lists the operator names. Enter moves from the name to the password, and
 * from the password it clicks OK. btnOKClick asks Operators to log in, which fills the session on
 * success. Every way of closing passes through done, which drops the connection unless someone
 * logged in.
 */
#include "app/Login.h"

#include "core/Fonts.h"
#include "data/DataConnect.h"
#include "data/Operators.h"
#include "data/ServerConnection.h"
#include "kit/Dialogs.h"
#include "kit/StarPassword.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
// The same message answers an unknown name, a wrong password and any failure while checking.
const QString WrongLogin = QStringLiteral("您输入的用户名或密码错误，请重新输入！");
const QString SystemCaption = QStringLiteral("系统提示");

// The 16 by 16 pictures of the two buttons: a tick and a cross.
QIcon buttonPicture(bool ok)
{
    // Transparent, so that only the strokes show on the button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ok ? QColor(0x1e, 0x8c, 0x32) : QColor(0xc8, 0x28, 0x28), 2.4, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    if (ok) {
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pixmap);
}

// Both the main Return key and the keypad Enter count.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}

Tfrmlogin::Tfrmlogin(TDataConnect &data, Dialogs &dialogs, Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , data_(data)
    , dialogs_(dialogs)
    , session_(session)
{
    setWindowTitle(QStringLiteral("登录验证"));
    setFixedSize(271, 152);

    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName(QStringLiteral("RzComboBox1"));
    RzComboBox1->setEditable(true);
    // A typed name is not added to the list.
    RzComboBox1->setInsertPolicy(QComboBox::NoInsert);
    RzComboBox1->setGeometry(92, 20, 157, 21);

    txtPWD = new QLineEdit(this);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setGeometry(92, 60, 157, 21);
    MaskWithStars(txtPWD);
    txtPWD->setFont(SongFont(13));

    btnOK = new QPushButton(buttonPicture(true), QStringLiteral("确 定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(81, 104, 75, 25);
    btnCancel = new QPushButton(buttonPicture(false), QStringLiteral("放 弃"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(177, 104, 75, 25);
    // Enter is handled per field below, never by a default button.
    for (QPushButton *button : {btnOK, btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    Label1 = new QLabel(QStringLiteral("用户名："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 24, 48, 13);
    Label2 = new QLabel(QStringLiteral("密     码："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 64, 51, 13);
    // Keeps each label at least as wide as its text needs.
    for (QLabel *label : {Label1, Label2})
        label->setMinimumWidth(label->sizeHint().width());

    setTabOrder(RzComboBox1, txtPWD);
    setTabOrder(txtPWD, btnOK);
    setTabOrder(btnOK, btnCancel);

    // An editable combo box's key presses reach its line edit, so both are filtered.
    RzComboBox1->installEventFilter(this);
    if (RzComboBox1->lineEdit())
        RzComboBox1->lineEdit()->installEventFilter(this);
    txtPWD->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &Tfrmlogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &Tfrmlogin::btnCancelClick);
}

void Tfrmlogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show sets the focus; later shows leave it where it was.
    if (shown_)
        return;
    shown_ = true;
    RzComboBox1->setFocus();
}

void Tfrmlogin::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Later paints must not reconnect.
    if (painted_)
        return;
    painted_ = true;
    // Connect once the dialog is on screen: a failure message has its owner, and a server
    // that is slow to answer does not keep the dialog from showing.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

bool Tfrmlogin::FormShow()
{
    // Closed first, so each call starts from a fresh connection.
    data_.CloseDB();
    if (!data_.ConnectDB()) {
        dialogs_.Information(this, data_.WithLastError(QStringLiteral("连接数据库失败！")), SystemCaption);
        reject();
        return false;
    }
    if (data_.OnServer()) {
        // The warning is only shown; the login goes on.
        if (const QString warning = PasswordFileWarning(); !warning.isEmpty())
            dialogs_.Information(this, warning, SystemCaption);
    }
    RzComboBox1->clear();
    try {
        RzComboBox1->addItems(Operators(data_).Names());
    } catch (const DatabaseError &) {
        // An unreadable operator table leaves the list empty; the login then fails with its message.
    }
    // No name is preselected: the list is filled, yet the field starts empty.
    RzComboBox1->setCurrentIndex(-1);
    RzComboBox1->setEditText(QString());
    return true;
}

bool Tfrmlogin::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key, so Enter never reaches the dialog's own handling.
    if (isEnter(event)) {
        if (watched == txtPWD) {
            btnOK->click();
            return true;
        }
        if (watched == RzComboBox1 || watched == RzComboBox1->lineEdit()) {
            txtPWD->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmlogin::refuse()
{
    dialogs_.Information(this, WrongLogin, SystemCaption);
}

void Tfrmlogin::btnOKClick()
{
    const QString name = RzComboBox1->currentText().trimmed();
    // Both entries are trimmed, so blanks around the password are not part of what is checked.
    const QString password = txtPWD->text().trimmed();
    // An empty name is turned away before the database is asked.
    if (name.isEmpty()) {
        dialogs_.Notice(QStringLiteral("提示：请输入用户名！"));
        RzComboBox1->setFocus();
        return;
    }
    try {
        if (Operators(data_).LogIn(name, password, session_)) {
            accept();
            return;
        }
    } catch (const std::exception &) {
        // Any failure while checking is answered like a wrong password.
    }
    refuse();
    RzComboBox1->setFocus();
}

void Tfrmlogin::btnCancelClick()
{
    reject();
}

void Tfrmlogin::done(int result)
{
    // A cancelled or failed login leaves no connection open; after a successful one it stays for
    // the main window.
    if (!session_.LoggedIn())
        data_.CloseDB();
    QDialog::done(result);
}
