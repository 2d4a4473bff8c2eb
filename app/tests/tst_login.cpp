/*
 * Drives the login dialog Tfrmlogin against a fresh test database for each test, with dialogs
 * recorded instead of shown and the result read back from a Session. Each test builds the dialog
 * over the same database, dialogs and session, then calls FormShow to connect and fill the
 * operator list. It then sets the name and password fields and calls btnOKClick or presses keys.
 * Outcomes are read from the recorded dialog texts and captions, the session's user name and ID,
 * the dialog's result and whether the database stays connected.
 */
#include "app/Login.h"
#include "data/Passwords.h"
#include "data/Session.h"
#include "testing/RecordingDialogs.h"
#include "testing/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

namespace {
// The one message for every refused name or password, whether the name is unknown or the password
// differs; confirms also uses it to tell which caption to expect.
const QString Wrong = QStringLiteral("您输入的用户名或密码错误，请重新输入！");
}

class TestLogin : public QObject {
    Q_OBJECT
private:
    // Rebuilt in init and freed in cleanup, so each test starts with admin's password set to
    // admin-pass plus the two users inserted in init.
    std::unique_ptr<TestDatabase> db;
    RecordingDialogs dialogs;
    // Reset in init, since a login from an earlier test would otherwise leave CurrentUserName and
    // CurrentUserID filled.
    Session session;

private Q_SLOTS:
    void init()
    {
        session = {};
        dialogs.clear();
        db = std::make_unique<TestDatabase>(QStringLiteral("admin-pass"));
        // Passwords are stored as Passwords::Hash of their text; the user blank stores the hash of
        // an empty password, so an empty entry can match it but not admin.
        for (const auto &[name, password] : {std::pair{"张三", "pw 1"}, std::pair{"blank", ""}})
            QVERIFY(db->data.ExecCommand(QStringLiteral("insert into QNUser (UserName, Psw) values (?, ?)"),
                                         {QString::fromUtf8(name), Passwords::Hash(QString::fromUtf8(password))}));
    }
    void cleanup() { db.reset(); }

    void listsOperatorsOnShow()
    {
        Tfrmlogin login(db->data, dialogs, session);
        QVERIFY(login.FormShow());
        // One entry besides the two users inserted in init; nothing is preselected, so the
        // operator must choose or type a name.
        QCOMPARE(login.RzComboBox1->count(), 3);
        QCOMPARE(login.RzComboBox1->itemText(1), QStringLiteral("张三"));
        QCOMPARE(login.RzComboBox1->currentText(), QString());
        // FormShow itself opens the connection; cancelClosesConnection checks that Cancel closes
        // it again.
        QVERIFY(db->data.IsConnected());
    }

    void confirms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: logged in
        // The name the session must hold afterwards; empty when the login is refused.
        QTest::addColumn<QString>("userName");

        QTest::newRow("right") << "admin"
                               << "admin-pass"
                               << ""
                               << "admin";
        // The name is trimmed and matched without regard to letter case, but the session keeps the
        // case as typed: "  ADMIN " logs in as ADMIN.
        QTest::newRow("name in other case, blanks") << "  ADMIN "
                                                    << "admin-pass"
                                                    << ""
                                                    << "ADMIN";
        // Blanks around the password are dropped too, yet its letter case must match exactly, as
        // the row "password case matters" shows.
        QTest::newRow("password with blanks") << "admin"
                                              << "  admin-pass "
                                              << ""
                                              << "admin";
        QTest::newRow("chinese name") << "张三"
                                      << "pw 1"
                                      << ""
                                      << "张三";
        QTest::newRow("empty password matches empty") << "blank"
                                                      << ""
                                                      << ""
                                                      << "blank";
        QTest::newRow("password case matters") << "admin"
                                               << "ADMIN-PASS" << Wrong << "";
        QTest::newRow("wrong password") << "admin"
                                        << "nope" << Wrong << "";
        // An empty password logs in only a user whose stored hash is of an empty password; for
        // admin it is refused like any wrong one.
        QTest::newRow("empty password refused") << "admin"
                                                << "" << Wrong << "";
        QTest::newRow("unknown name") << "nobody"
                                      << "admin-pass" << Wrong << "";
        // A single quote in either field is refused with the ordinary wrong-credentials message.
        QTest::newRow("quote in name") << "o'brien"
                                       << "x" << Wrong << "";
        QTest::newRow("quote in password") << "admin"
                                           << "admin'-pass" << Wrong << "";
        // An empty or all-blank name is refused before any password check, with its own prompt
        // shown under AppTitle rather than the 系统提示 caption.
        QTest::newRow("empty name") << ""
                                    << "admin-pass"
                                    << "提示：请输入用户名！"
                                    << "";
        QTest::newRow("blank name") << "   "
                                    << "admin-pass"
                                    << "提示：请输入用户名！"
                                    << "";
    }
    void confirms()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, userName);

        Tfrmlogin login(db->data, dialogs, session);
        QVERIFY(login.FormShow());
        login.RzComboBox1->setEditText(name);
        login.txtPWD->setText(password);
        login.btnOKClick();

        QCOMPARE(dialogs.lastText(), message);
        QCOMPARE(session.CurrentUserName, userName);
        // An ID is set exactly when a name is, so a refused login leaves both empty.
        QCOMPARE(session.CurrentUserID.isEmpty(), userName.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(login.result(), int(QDialog::Accepted));
            QVERIFY(db->data.IsConnected());
            return;
        }
        // Refused credentials are captioned 系统提示; the missing-name prompt uses the program title.
        QCOMPARE(dialogs.messages.last().caption, message == Wrong ? QStringLiteral("系统提示") : AppTitle);
        // The check that focus returns to the name box runs only for input without a single quote.
        if (!QString(name + password).contains(u'\''))
            QCOMPARE(login.focusWidget(), login.RzComboBox1);
    }

    void wrongThenRightThenCancel()
    {
        Tfrmlogin login(db->data, dialogs, session);
        QVERIFY(login.FormShow());
        login.RzComboBox1->setEditText(QStringLiteral("admin"));
        for (int i = 0; i < 3; ++i) {
            login.txtPWD->setText(QStringLiteral("bad"));
            login.btnOKClick();
        }
        // Repeated failures keep giving the same message and do not block a later right password.
        QCOMPARE(dialogs.texts(), QStringList(3, Wrong));
        login.txtPWD->setText(QStringLiteral("admin-pass"));
        login.btnOKClick();
        // admin is expected to hold the ID 1 in the test database.
        QCOMPARE(session.CurrentUserID, QStringLiteral("1"));
    }

    void cancelClosesConnection()
    {
        Tfrmlogin login(db->data, dialogs, session);
        QVERIFY(login.FormShow());
        login.txtPWD->setText(QStringLiteral("bad"));
        login.RzComboBox1->setEditText(QStringLiteral("admin"));
        login.btnOKClick();
        // Cancel after a failed attempt rejects the dialog and closes the connection FormShow
        // opened, with no user logged in.
        login.btnCancel->click();
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(!db->data.IsConnected());
        QVERIFY(session.CurrentUserID.isEmpty());
    }

    void databaseThatCannotBeOpened_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the database file; empty: no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "找不到数据库文件";
        // 4096 bytes of text: a file that exists but cannot be opened as this program's database.
        QTest::newRow("a text file") << QByteArray(4096, 'x') << "不是本系统可以打开的数据库";
    }
    void databaseThatCannotBeOpened()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // Skipped under the server setting, since both reasons concern a local database file.
        SKIP_ON_SERVER("a file that is missing or no database; the server's reasons are tested with the data module");
        // The connection is closed first so the file can be removed and replaced.
        db->data.CloseDB();
        QVERIFY(QFile::remove(db->path()));
        if (!content.isEmpty()) {
            QFile file(db->path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Tfrmlogin login(db->data, dialogs, session);
        // FormShow returns false when the connection fails, after showing the error.
        QVERIFY(!login.FormShow());
        // The words stay; the reason and the file follow on a second line.
        QCOMPARE(dialogs.texts(), QStringList{u"连接数据库失败！\n" + reason + u"（"
                                              + QDir::toNativeSeparators(db->data.DatabasePath()) + u"）"});
        QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统提示"));
        // A failed open must not leave a new file where none existed, nor remove the unreadable
        // one.
        QCOMPARE(QFile::exists(db->path()), !content.isEmpty());
    }

    void enterKeys()
    {
        Tfrmlogin login(db->data, dialogs, session);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // The connection may be made only after the event loop runs once the window shows, so
        // QTRY_VERIFY waits for it.
        QTRY_VERIFY(db->data.IsConnected());
        login.RzComboBox1->setFocus();
        QTest::keyClicks(login.RzComboBox1, QStringLiteral("admin"));
        // Return in the name box moves to the password box instead of submitting.
        QTest::keyClick(login.RzComboBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login.txtPWD);
        // What is typed shows as stars.
        QCOMPARE(login.txtPWD->echoMode(), QLineEdit::Password);
        QCOMPARE(login.txtPWD->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, login.txtPWD),
                 int(u'*'));
        QTest::keyClicks(login.txtPWD, QStringLiteral("admin-pass"));
        // Enter on the password field submits, hides the dialog and fills the session.
        QTest::keyClick(login.txtPWD, Qt::Key_Enter);
        QCOMPARE(session.CurrentUserName, QStringLiteral("admin"));
        QVERIFY(!login.isVisible());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
