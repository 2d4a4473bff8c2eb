/*
 * Tests ReadSysConfig and SysConfigProblem against an ini/sysconfig.ini written into a temporary
 * folder. Each test points the program folder there with SetProgramFolder before reading, then
 * sets it back to empty, so no test reads another's folder. For readable files it checks the value
 * of one key. For unusable ones it checks for an empty value together with a problem that names
 * the file's path.
 */
#include "core/AppEnvironment.h"
#include "core/SysConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The initialisation file reader: sections and keys without regard to case, blanks
// and quotes around values dropped, comments and other sections ignored.
class TestSysConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsKeys_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[SYSCONFIG]\nAccessDBPath=/srv/data\n") << "AccessDBPath"
                               << "/srv/data";
        // A lower-case section and key still match; the blanks around the value go, but the one
        // inside stays.
        QTest::newRow("case") << QByteArray("[sysconfig]\naccessdbpath = /a b \n") << "AccessDBPath"
                              << "/a b";
        // The quotes go, but the blanks inside them stay.
        QTest::newRow("quoted") << QByteArray("[SYSCONFIG]\nCHKAccessDBPath=\" -1 \"\n") << "CHKAccessDBPath"
                                << " -1 ";
        QTest::newRow("crlf") << QByteArray("[SYSCONFIG]\r\nCHKAccessDBPath=-1\r\n") << "CHKAccessDBPath"
                              << "-1";
        // The key exists only under another section, and the SYSCONFIG section that follows is
        // empty.
        QTest::newRow("other section") << QByteArray("[OTHER]\nAccessDBPath=/x\n[SYSCONFIG]\n") << "AccessDBPath"
                                       << "";
        QTest::newRow("comment") << QByteArray("[SYSCONFIG]\n;AccessDBPath=/x\n") << "AccessDBPath"
                                 << "";
        QTest::newRow("chinese") << QByteArray("[SYSCONFIG]\nAccessDBPath=/数据\n") << "AccessDBPath"
                                 << "/数据";
        QTest::newRow("missing key") << QByteArray("[SYSCONFIG]\n") << "AccessDBPath"
                                     << "";
    }
    void readsKeys()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The ini subfolder must exist before the file can be created in it.
        QDir(dir.path()).mkdir(QStringLiteral("ini"));
        QFile file(dir.path() + QStringLiteral("/ini/sysconfig.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        SetProgramFolder(dir.path());
        QCOMPARE(ReadSysConfig(key), expected);
        // Reset so that later rows and tests do not read this folder, which is removed when dir
        // goes out of scope.
        SetProgramFolder({});
    }
    // A file that is there but cannot be read is a problem that names it, never an empty
    // configuration (which would put the register elsewhere).
    void unusableFileIsAProblem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over a mebibyte") << "huge";
        QTest::newRow("unreadable") << "unreadable";
    }
    void unusableFileIsAProblem()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("ini"));
        QFile database(dir.filePath(QStringLiteral("DaruZuzor.mdb"))); // portable, whatever lies in ini/
        QVERIFY(database.open(QIODevice::WriteOnly));
        const QString path = dir.path() + QStringLiteral("/ini/sysconfig.ini");
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // A link to a character device stands for the device case.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Every written case contains the Driver key, so an empty result can only mean the
            // file was refused. The huge row pads the file past a mebibyte with ';', the comment
            // character.
            file.write("[SYSCONFIG]\nDriver=QPSQL\n" + QByteArray(kind == u"huge" ? 1024 * 1024 : 0, ';') + '\n');
            if (kind == u"unreadable") {
                // The superuser ignores permission bits, so this row is skipped rather than
                // failing.
                if (::geteuid() == 0)
                    QSKIP("root reads every file");
                QVERIFY(file.setPermissions(QFile::WriteOwner));
            }
        }
        SetProgramFolder(dir.path());
        QCOMPARE(ReadSysConfig(QStringLiteral("Driver")), QString());
        const QString problem = SysConfigProblem();
        SetProgramFolder({});
        // The problem starts with the cannot-read prefix, the full path and a full-width colon;
        // the reason after that is not checked.
        QVERIFY2(problem.startsWith(u"无法读取配置文件 " + path + u"："), qPrintable(problem));
    }
    void readableOrMissingFileIsNoProblem()
    {
        QTemporaryDir dir;
        SetProgramFolder(dir.path());
        // With no ini folder at all, the value is empty and there is no problem.
        QCOMPARE(ReadSysConfig(QStringLiteral("AccessDBPath")), QString());
        QCOMPARE(SysConfigProblem(), QString());
        QDir(dir.path()).mkdir(QStringLiteral("ini"));
        QFile file(dir.path() + QStringLiteral("/ini/sysconfig.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[SYSCONFIG]\nDriver=QPSQL\n");
        file.close();
        // A readable file is no problem either, even before any key has been read from it.
        QCOMPARE(SysConfigProblem(), QString());
        SetProgramFolder({});
    }
};

QTEST_GUILESS_MAIN(TestSysConfig)
#include "tst_sysconfig.moc"
