// The first start of an installed copy: when the dialog appears, what it refuses, and the
// register and configuration it leaves for the login.
#include "app/FirstStart.h"
#include "app/Login.h"
#include "app/StartUp.h"
#include "core/AppEnvironment.h"
#include "core/SysConfig.h"
#include "data/DataConnect.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "data/SideConnection.h"
#include "testing/RecordingDialogs.h"
#include "testing/TestFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every test writes this text as the installation's shipped configuration; the user's copy is
// compared with it byte for byte, and its DBPassword is expected to survive opening a register.
const QByteArray ShippedConfig = "[SYSCONFIG]\n; shipped\nAccessDBPath=\nCHKAccessDBPath=-1\nDBPassword=shipped-pw\n";
}

// Each test gets a fresh temporary installation and user home; init points the program folder and
// both XDG variables into it, and cleanup puts them back.
class TestFirstStart : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> root_;
    // The XDG values from before the tests, saved once in initTestCase and written back after each
    // test.
    QByteArray configHome_, dataHome_;

    QString at(const QString &relative) const { return root_->filePath(relative); }
    // Where the first start is expected to create the register, under the XDG_DATA_HOME that init
    // sets.
    QString defaultRegister() const { return at(QStringLiteral("home/data/zavuve/DaruZuzor.mdb")); }
    QString userConfig() const { return at(QStringLiteral("home/config/zavuve/sysconfig.ini")); }

private Q_SLOTS:
    void initTestCase()
    {
        configHome_ = qgetenv("XDG_CONFIG_HOME");
        dataHome_ = qgetenv("XDG_DATA_HOME");
    }
    // An installed copy in <root>/usr, its user's folders in <root>/home.
    void init()
    {
        // Replacing the pointer deletes the previous test's temporary folder, so no file carries
        // over from one test to the next.
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(at(QStringLiteral("usr/bin"))));
        WriteFile(at(QStringLiteral("usr/share/zavuve/ini/sysconfig.ini")), ShippedConfig);
        SetProgramFolder(at(QStringLiteral("usr/bin")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(at(QStringLiteral("home/config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(at(QStringLiteral("home/data"))));
    }
    void cleanup()
    {
        // Clears the program folder so that nothing after this test points into the deleted
        // temporary folder.
        SetProgramFolder({});
        qputenv("XDG_CONFIG_HOME", configHome_);
        qputenv("XDG_DATA_HOME", dataHome_);
    }

    // Only when no register was ever set up: a configured register that has gone missing
    // goes on to the login, which names the path it could not open.
    void appearsOnlyWhenNothingWasSetUp_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("appears");
        QTest::newRow("installed, nothing set up") << QStringList{} << true;
        // A configuration beside the program makes a portable copy, and a portable copy gets no
        // dialog.
        QTest::newRow("portable copy") << QStringList{"usr/bin/ini/sysconfig.ini"} << false;
        // An empty file at the default register path is enough for this row to expect no dialog.
        QTest::newRow("register made by zavuve-admin init") << QStringList{"home/data/zavuve/DaruZuzor.mdb"} << false;
        QTest::newRow("configured register missing") << QStringList{"home/config/zavuve/sysconfig.ini"} << false;
    }
    void appearsOnlyWhenNothingWasSetUp()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, appears);
        for (const QString &file : files)
            WriteFile(at(file), file.endsWith(u".ini") ? ShippedConfig : QByteArray());
        TDataConnect data;
        QCOMPARE(NeedsFirstStart(data), appears);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        // Each row fills the three fields and names the single message expected; every refusal
        // shows exactly one.
        QTest::newRow("no operator") << ""
                                     << "pw"
                                     << "pw"
                                     << "提示：请输入操作员！";
        QTest::newRow("blank operator") << "   "
                                        << "pw"
                                        << "pw"
                                        << "提示：请输入操作员！";
        QTest::newRow("quote in operator") << "o'neil"
                                           << "pw"
                                           << "pw"
                                           << "提示：操作员和登录密码中不能有单引号（'）！";
        QTest::newRow("no password") << "admin"
                                     << ""
                                     << ""
                                     << "提示：请输入登录密码！";
        QTest::newRow("quote in password") << "admin"
                                           << "p'w"
                                           << "p'w"
                                           << "提示：登录密码中不能有单引号（'）！";
        // Blanks around the password are refused, while blanks around the operator are trimmed, as
        // createsTheRegisterForTheLogin shows with " 出纳 ".
        QTest::newRow("blank around password") << "admin"
                                               << "pw "
                                               << "pw "
                                               << "提示：登录密码的开头和结尾不能有空格！";
        QTest::newRow("repeat differs") << "admin"
                                        << "pw-1"
                                        << "pw-2"
                                        << "提示：两次输入的登录密码不一致！";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        TDataConnect data;
        RecordingDialogs dialogs;
        FirstStartDialog dialog(data, dialogs);
        dialog.edtName->setText(name);
        dialog.edtPassword->setText(password);
        dialog.edtRepeat->setText(repeat);
        // A refusal rejects the dialog and writes neither the register nor the user's
        // configuration.
        QVERIFY(!dialog.CreateRegister());
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(defaultRegister()));
        QVERIFY(!QFile::exists(userConfig()));
    }

    // The new register and the configuration are the user's only; the login then lists
    // the first operator and lets them in.
    void createsTheRegisterForTheLogin()
    {
        TDataConnect data;
        RecordingDialogs dialogs;
        FirstStartDialog dialog(data, dialogs);
        // The blanks are trimmed before the operator is stored, so the login lists "出纳".
        dialog.edtName->setText(QStringLiteral(" 出纳 "));
        dialog.edtPassword->setText(QStringLiteral("first-pw"));
        dialog.edtRepeat->setText(QStringLiteral("first-pw"));
        QVERIFY(dialog.CreateRegister());
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QVERIFY(QFileInfo(defaultRegister()).isFile());
        // Qt's permission flags are hexadecimal: mask 0x0777 keeps the user, group and other bits,
        // and 0x0700 is ReadUser|WriteUser|ExeUser, so only the user can open the folder; the
        // configuration's 0x0600 is read and write for the user only.
        QCOMPARE(QFile::permissions(QFileInfo(defaultRegister()).path()) & 0x0777, QFile::Permissions(0x0700));
        QCOMPARE(ReadFile(userConfig()), ShippedConfig);
        QCOMPARE(QFile::permissions(userConfig()) & 0x0777, QFile::Permissions(0x0600));
        // Once the register exists, a second start goes straight to the login.
        QVERIFY(!NeedsFirstStart(data));

        Session session;
        Tfrmlogin login(data, dialogs, session);
        // The login runs against the register just created, with the first operator and that
        // operator's password.
        QVERIFY(login.FormShow());
        QCOMPARE(login.RzComboBox1->itemText(0), QStringLiteral("出纳"));
        login.RzComboBox1->setEditText(QStringLiteral("出纳"));
        login.txtPWD->setText(QStringLiteral("first-pw"));
        login.btnOKClick();
        QVERIFY(session.LoggedIn());
    }

    // Creating never overwrites: a register that appeared meanwhile is left alone.
    // An older register is upgraded before the login; another program's SQLite file and a
    // missing file are left as they are.
    void upgradesAnOlderRegisterBeforeTheLogin()
    {
        const QString older = at(QStringLiteral("older.mdb")), foreign = at(QStringLiteral("foreign.mdb")),
                      missing = at(QStringLiteral("missing.mdb"));
        {
            SideConnection file(older);
            // Builds a version-1 register; an empty result counts as success in these tests.
            QCOMPARE(Schema::CreateVersion(file.db(), 1), QString());
            // One row in the old file, so the upgrade has to keep its data.
            QVERIFY(QSqlQuery(file.db()).exec(
                QStringLiteral("insert into BCheckList (CPRQ, ZPHM, JE, SKR) values ('2026-12-13', '1', 5, '华东')")));
        }
        {
            SideConnection file(foreign);
            QVERIFY(QSqlQuery(file.db()).exec(QStringLiteral("create table t (x)")));
            // The foreign file has the same user_version as the older register but none of its
            // tables, and must come out byte for byte the same.
            QVERIFY(QSqlQuery(file.db()).exec(QStringLiteral("pragma user_version = 1")));
        }
        const QByteArray foreignBytes = ReadFile(foreign);
        // The checks that follow assume each call has finished its work by the time it returns.
        for (const QString &path : {older, foreign, missing})
            UpgradeOlderRegister(path);

        SideConnection file(older);
        QCOMPARE(Schema::FileVersion(file.db()), Schema::Version);
        QSqlQuery rows(file.db());
        QVERIFY(rows.exec(QStringLiteral("select count(*) from BCheckList where SKR = '华东'")) && rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);
        // Exactly one backup of the old file is left beside it, with the old version in its name.
        QCOMPARE(QDir(root_->path()).entryList({QStringLiteral("older.mdb.v1-*.bak")}).size(), 1);
        QCOMPARE(ReadFile(foreign), foreignBytes);
        // Upgrading a missing path creates no file.
        QVERIFY(!QFileInfo::exists(missing));
    }

    void neverOverwritesARegister()
    {
        // A file is already at the default register path before the dialog creates anything.
        WriteFile(defaultRegister(), "someone's register");
        TDataConnect data;
        RecordingDialogs dialogs;
        FirstStartDialog dialog(data, dialogs);
        dialog.edtPassword->setText(QStringLiteral("pw"));
        dialog.edtRepeat->setText(QStringLiteral("pw"));
        QVERIFY(!dialog.CreateRegister());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, QStringLiteral("warning"));
        // The existing file is unchanged.
        QCOMPARE(ReadFile(defaultRegister()), QByteArray("someone's register"));
    }

    // An existing register elsewhere (a folder name with blanks at its end, too) becomes the
    // configured one; the shipped settings stay.
    void opensAnExistingRegister()
    {
        // Non-Latin characters and a trailing blank in the folder name must survive into the
        // configured path, which is compared exactly below.
        const QString folder = at(QStringLiteral("media/U 盘 "));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(Schema::CreateDatabaseFile(folder + u"/DaruZuzor.mdb", QStringLiteral("pw")), QString());
        TDataConnect data;
        RecordingDialogs dialogs;
        FirstStartDialog dialog(data, dialogs);
        QVERIFY(dialog.OpenRegister(folder + u"/DaruZuzor.mdb"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The configuration stores the register's folder, not the file; the shipped password
        // stays, though the register was made with another one.
        QCOMPARE(ReadSysConfig(QStringLiteral("AccessDBPath")), folder);
        QCOMPARE(ReadSysConfig(QStringLiteral("DBPassword")), QStringLiteral("shipped-pw"));
        // The connection follows the new configuration to the file in the chosen folder.
        QVERIFY(data.ConnectDB());
        QCOMPARE(data.ConnectedFile(), QString(folder + u"/DaruZuzor.mdb"));
        // Opening an existing register creates no default register.
        QVERIFY(!QFile::exists(defaultRegister()));
    }

    void refusesWhatIsNoRegister_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: a register of this program; "-": no file
        QTest::newRow("another name") << "backup.mdb" << QByteArray();
        // The right name, but the content is not a database of this program.
        QTest::newRow("not a database") << "DaruZuzor.mdb" << QByteArray("Standard Jet DB");
        QTest::newRow("missing") << "DaruZuzor.mdb" << QByteArray("-");
    }
    void refusesWhatIsNoRegister()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        const QString path = at(QStringLiteral("media/")) + file;
        QVERIFY(QDir().mkpath(at(QStringLiteral("media"))));
        // An empty content makes a real register under the wrong name, "-" makes no file at all,
        // and anything else is written as the file's bytes.
        if (content.isEmpty())
            QCOMPARE(Schema::CreateDatabaseFile(path, QStringLiteral("pw")), QString());
        else if (content != "-")
            WriteFile(path, content);
        TDataConnect data;
        RecordingDialogs dialogs;
        FirstStartDialog dialog(data, dialogs);
        // Each case is refused with one message, the dialog is rejected, and no user configuration
        // is written.
        QVERIFY(!dialog.OpenRegister(path));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(userConfig()));
    }
};

// A full application, unlike the command-line test, because the dialogs and the login form are
// widgets.
QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
