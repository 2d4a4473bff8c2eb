/*
 * Runs the built zavuve-admin as a separate process against temporary database files and checks
 * its exit codes and output. The cases cover init and passwd, with passwords read from standard
 * input or generated, the refusal of passwords the login could not match, usage errors, reading
 * the configuration beside a copied program, and --help and --version. Stored hashes are read back
 * through storedHash and checked with Passwords::Verify, which shows whether a command that failed
 * left the file as it was. The cases expect 0 when done, 1 when a command fails and 2 for wrong
 * usage.
 */
#include "admin/tests/AdminProcess.h"
#include "data/DataConnect.h"
#include "data/Passwords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads the stored password hash of the named user straight from the database file; it is empty
// when the file cannot be opened or holds no such user.
QString storedHash(const QString &db, const QString &name)
{
    TDataConnect data;
    if (!data.ConnectFile(db))
        return {};
    auto q = data.OpenQuery(QStringLiteral("select Psw from QNUser where UserName = ?"), {name});
    return q->isValid() ? q->value(0).toString() : QString();
}
}

class TestAdmin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initWithPasswordFromStdin()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("DaruZuzor.mdb"));
        // Only the first line of standard input is the password, so the "ignored" line after it
        // must not change what is stored.
        const Run run = admin({QStringLiteral("init"), QStringLiteral("--db"), db, QStringLiteral("--password-stdin")},
                              "first pass\nignored\n");
        QCOMPARE(run.code, 0);
        QVERIFY(!run.out.contains(QStringLiteral("first pass")));
        QVERIFY(Passwords::Verify(storedHash(db, QStringLiteral("admin")), QStringLiteral("first pass")));

        // An existing file is never overwritten.
        const Run again =
            admin({QStringLiteral("init"), QStringLiteral("--db"), db, QStringLiteral("--password-stdin")}, "x\n");
        QCOMPARE(again.code, 1);
        QVERIFY(Passwords::Verify(storedHash(db, QStringLiteral("admin")), QStringLiteral("first pass")));

        // passwd given "ADMIN" changes the hash stored for "admin", so the user name is expected
        // to match regardless of case.
        const Run passwd =
            admin({QStringLiteral("passwd"), QStringLiteral("ADMIN"), QStringLiteral("--db"), db}, "second\n");
        QCOMPARE(passwd.code, 0);
        QVERIFY(Passwords::Verify(storedHash(db, QStringLiteral("admin")), QStringLiteral("second")));
        QCOMPARE(admin({QStringLiteral("passwd"), QStringLiteral("nobody"), QStringLiteral("--db"), db}, "x\n").code,
                 1);
    }

    void initGeneratesAndPrintsPassword()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("x.mdb"));
        const Run run = admin({QStringLiteral("init"), QStringLiteral("--db"), db});
        QCOMPARE(run.code, 0);
        const QString marker = QStringLiteral("password: ");
        // The marker must follow some earlier output, and the password runs to the end of its line
        // and is twelve characters long.
        const qsizetype at = run.out.indexOf(marker);
        QVERIFY(at > 0);
        const QString password = run.out.mid(at + marker.size()).section(u'\n', 0, 0);
        QCOMPARE(password.size(), 12);
        QVERIFY(Passwords::Verify(storedHash(db, QStringLiteral("admin")), password));
    }

    // Passwords the login could never match (it trims what is typed and refuses a quote),
    // and no password at all, are refused before anything is written.
    void unmatchablePasswordsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("quote") << QByteArray("it's\n");
        QTest::newRow("leading blank") << QByteArray(" secret\n");
        QTest::newRow("trailing blank") << QByteArray("secret \n");
        QTest::newRow("trailing tab") << QByteArray("secret\t\r\n");
        QTest::newRow("empty line") << QByteArray("\n");
        QTest::newRow("no input") << QByteArray();
    }
    void unmatchablePasswordsAreRefused()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("x.mdb"));
        const Run init =
            admin({QStringLiteral("init"), QStringLiteral("--db"), db, QStringLiteral("--password-stdin")}, input);
        QCOMPARE(init.code, 1);
        QVERIFY2(init.err.contains(QStringLiteral("密码")), qPrintable(init.err));
        QVERIFY(!QFile::exists(db));

        // A good password then creates the database, so passwd below is tried with the same
        // refused input on a user that exists.
        QCOMPARE(admin({QStringLiteral("init"), QStringLiteral("--db"), db, QStringLiteral("--password-stdin")},
                       "good\n")
                     .code,
                 0);
        // passwd must refuse the same input with status 1 and keep the hash made from "good".
        const Run passwd =
            admin({QStringLiteral("passwd"), QStringLiteral("admin"), QStringLiteral("--db"), db}, input);
        QCOMPARE(passwd.code, 1);
        QVERIFY2(passwd.err.contains(QStringLiteral("密码")), qPrintable(passwd.err));
        QVERIFY(Passwords::Verify(storedHash(db, QStringLiteral("admin")), QStringLiteral("good")));
    }

    void badArguments()
    {
        // Each of these is a usage error with status 2: no command, an unknown command, --db
        // without its value, passwd without a user name, and an unknown option.
        QCOMPARE(admin({}).code, 2);
        QCOMPARE(admin({QStringLiteral("frobnicate")}).code, 2);
        QCOMPARE(admin({QStringLiteral("init"), QStringLiteral("--db")}).code, 2);
        QCOMPARE(admin({QStringLiteral("passwd")}).code, 2);
        QCOMPARE(admin({QStringLiteral("init"), QStringLiteral("--bogus")}).code, 2);
    }

    // A configuration that is there but cannot be read stops every command with its name,
    // never a fall back to the register beside the program; one that others may read and
    // that holds the server's password is warned of.
    void configurationIsReadOrWarnedOf_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        const QByteArray server = "[SYSCONFIG]\nDriver=QPSQL\nDBPassword=s3cret\n";
        // This row pads the server settings past a mebibyte with ';' and expects status 1 and an
        // error naming the file.
        QTest::newRow("over a mebibyte") << server + QByteArray(1024 * 1024, ';') << 0600 << 1 << "无法读取配置文件 ";
        QTest::newRow("password others may read") << server << 0644 << 0 << "警告：配置文件中保存着数据库密码";
        QTest::newRow("password the owner's only") << server << 0600 << 0 << "";
    }
    void configurationIsReadOrWarnedOf()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, mode);
        QFETCH(int, code);
        QFETCH(QString, err);
        QTemporaryDir app;
        const QString program = app.filePath(QStringLiteral("zavuve-admin"));
        QVERIFY(QFile::copy(QStringLiteral(ZAVUVE_ADMIN), program));
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("ini")));
        QFile file(app.filePath(QStringLiteral("ini/sysconfig.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config);
        file.close();
        // 0x6444 sets owner read and write plus the read flags for user, group and others, as 0644
        // does; 0x6000 sets owner read and write only, as 0600 does.
        QVERIFY(file.setPermissions(QFile::Permissions(mode == 0644 ? 0x6444 : 0x6000)));
        // A stale register beside the program, which a fall back would find.
        QCOMPARE(admin({"init", "--db", app.filePath(QStringLiteral("DaruZuzor.mdb"))}).code, 0);

        // check would look at the stale register; words needs no register at all.
        const Run run = admin(code == 1 ? QStringList{"check"} : QStringList{"words", "12"}, {}, program);
        // A configuration that cannot be read must stop check before anything reaches standard
        // output, and the error must start with the message followed by the file's path.
        if (code == 1) {
            QCOMPARE(run.code, 1);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.startsWith(err + file.fileName()), qPrintable(run.err));
            return;
        }
        QCOMPARE(run.code, 0);
        // An empty expected text means no warning at all, and in every row the password itself
        // must never appear on standard error.
        QVERIFY2(err.isEmpty() ? !run.err.contains(u"警告") : run.err.startsWith(err), qPrintable(run.err));
        QVERIFY(!run.err.contains(u"s3cret"));
    }

    // --help and --version answer on standard output with status 0, for the tool and each command.
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("help") << QStringList{"--help"} << "date-words";
        QTest::newRow("short help") << QStringList{"-h"} << "passwd";
        QTest::newRow("version") << QStringList{"--version"} << "zavuve-admin 1.";
        QTest::newRow("command help") << QStringList{"init", "--help"} << "--password-stdin";
        // --help after an operand still reaches the command's own help, which shows AMOUNT,
        // because the top level passes everything after the command name on to the command.
        QTest::newRow("help after operands") << QStringList{"words", "12", "--help"} << "AMOUNT";
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Run run = admin(args);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains(expected), qPrintable(run.out));
        QCOMPARE(run.err, QString());
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin_database.moc"
