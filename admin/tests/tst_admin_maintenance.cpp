// zavuve-admin backup, restore and check, run as cron or a user would, on real database files.
#include "admin/tests/AdminProcess.h"
#include "backup/DBMaintenance.h"
#include "backup/PartFiles.h"
#include "data/SideConnection.h"
#include "data/SingleInstance.h"
#include "testing/MaintenanceFixture.h"
#include "testing/TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace fixture;

namespace {
// count cheques in one statement, quick enough for a register of some size.
bool addManyCheques(TDataConnect &data, int count)
{
    return data.ExecCommand(
        QStringLiteral(
            "insert into BCheckList (CPRQ, ZPHM, ZPLX, JE, SKR, YT)"
            " with recursive n(i) as (select 1 union all select i + 1 from n where i < ?)"
            " select '2026-12-01', printf('%08d', i), '建行转账支票', i * 0.01, '收款单位' || i, '货款' from n"),
        {count});
}

// The number of cheques and their sum, read on a connection of its own: enough to tell two
// registers of this test apart, and quick on a large one.
QString fingerprint(const QString &path)
{
    SideConnection file(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    QSqlQuery query(file.db());
    if (!query.exec(QStringLiteral("select count(*), total(JE) from BCheckList")) || !query.next())
        return {};
    return query.value(0).toString() + u'/' + query.value(1).toString();
}

QStringList partFilesIn(const QString &folder)
{
    return filesIn(folder).filter(QStringLiteral(".part-"));
}

// Starts zavuve-admin with args and kills it (SIGKILL) as soon as a part file shows in folder.
bool killWhileCopying(const QStringList &args, const QString &folder)
{
    QProcess process;
    process.start(QStringLiteral(ZAVUVE_ADMIN), args);
    if (!process.waitForStarted())
        return false;
    while (partFilesIn(folder).isEmpty() && process.state() == QProcess::Running)
        QThread::usleep(200);
    const bool caught = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    return caught;
}
}

class TestAdminMaintenance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupWhileProgramHoldsTheConnection()
    {
        TestDatabase db;
        QTemporaryDir target;
        QVERIFY(addManyCheques(db.data, 2000));
        QVERIFY(db.data.ExecCommand(
            QStringLiteral("insert into SKRList (SKR, KHYH, YHZH) values ('某公司', '建行', '6217')")));
        auto held = db.data.OpenQuery(QStringLiteral("select ZPHM from BCheckList order by ID"));

        const Run intoFolder = admin({"backup", "--db", db.path(), "--to", target.path()});
        QVERIFY2(intoFolder.code == 0, qPrintable(intoFolder.err));
        const QString written = intoFolder.out.trimmed();
        QVERIFY(written.startsWith(target.path() + u"/DaruZuzor"));
        QCOMPARE(dumpOf(written), dumpOf(db.data.database()));
        QVERIFY(ownerOnly(written));

        const QString named = target.filePath(QStringLiteral("cron.mdb"));
        const Run toFile = admin({"backup", "--db", db.path(), "--to", named});
        QVERIFY2(toFile.code == 0, qPrintable(toFile.err));
        QCOMPARE(toFile.out, QString(named + u'\n'));
        QCOMPARE(dumpOf(named), dumpOf(db.data.database()));

        // Without --to it goes to the automatic-backup folder, made owner-only.
        const Run automatic = admin({"backup", "--db", db.path()});
        QVERIFY2(automatic.code == 0, qPrintable(automatic.err));
        QVERIFY(automatic.out.startsWith(db.folder() + u"backup/DaruZuzor"));
        QVERIFY(ownerOnly(db.folder() + u"backup"));

        QVERIFY(held->next()); // the program's own connection was never disturbed
        QCOMPARE(admin({"backup", "--db", db.path(), "--to", target.filePath(QStringLiteral("none/x.mdb"))}).code, 1);
        QCOMPARE(admin({"backup", "--db", db.path(), "--to", db.path()}).code, 1);
        // Nor into the name of its journal, which the register would take in when next opened.
        const Run journal = admin({"backup", "--db", db.path(), "--to", db.path() + u"-journal"});
        QCOMPARE(journal.code, 1);
        QVERIFY2(journal.err.contains(QStringLiteral("日志文件")), qPrintable(journal.err));
        QVERIFY(!QFile::exists(db.path() + u"-journal"));
    }

    void restore()
    {
        TestDatabase db;
        QTemporaryDir target;
        QVERIFY(addCheque(db.data, QStringLiteral("in the backup"), 1));
        const QString backup = target.filePath(QStringLiteral("good.mdb"));
        QCOMPARE(DBMaintenance(db.data).BackupTo(backup).outcome, DBMaintenance::Outcome::Done);
        QVERIFY(addCheque(db.data, QStringLiteral("after the backup"), 2));
        const Dump before = dumpOf(db.data.database());
        db.data.CloseDB(); // the program is not running

        // Not while the program runs: it would go on working on the file replaced under it;
        // also when the restore is started without the program's runtime folder (from cron).
        Run run;
        {
            QTemporaryDir runtime;
            const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
            SingleInstance program(ProgramInstanceName, db.path());
            QVERIFY(program.TryLock());
            qunsetenv("XDG_RUNTIME_DIR");
            run = admin({"restore", backup, "--db", db.path(), "--yes"});
            qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        }
        QCOMPARE(run.code, 1);
        QCOMPARE(dumpOf(db.path()), before);

        // The question names the file; anything but yes leaves the database as it was.
        run = admin({"restore", backup, "--db", db.path()}, "否\n");
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains(backup));
        QCOMPARE(dumpOf(db.path()), before);

        run = admin({"restore", backup, "--db", db.path()}, "是\n");
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(dumpOf(db.path()), dumpOf(backup));
        const QStringList files = filesIn(db.folder());
        QCOMPARE(files.size(), 3); // beside the register its safety copy and the program's lock
        QVERIFY(files.contains(QStringLiteral(".DaruZuzor.mdb.lock")));
        const QString safety = db.folder() + files.filter(QStringLiteral("还原前")).value(0);
        QVERIFY(run.out.contains(safety));
        QCOMPARE(dumpOf(safety), before);

        // A file with our mark and table names but other columns is refused before anything changes.
        const QString spoofed = target.filePath(QStringLiteral("spoofed.mdb"));
        {
            SideConnection file(spoofed);
            QSqlQuery query(file.db());
            for (const char *table : {"BCheckList", "QNUser", "YTList", "SKRList"})
                QVERIFY(query.exec(u"create table " + QLatin1String(table) + u" (ID integer primary key, X text)"));
            QVERIFY(query.exec(QStringLiteral("pragma application_id = %1").arg(Schema::ApplicationId)));
            QVERIFY(query.exec(QStringLiteral("pragma user_version = %1").arg(Schema::Version)));
        }
        const QByteArray working = digestOf(db.path());
        run = admin({"restore", spoofed, "--db", db.path(), "--yes"});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains(u"提示：所选文件不是本系统的数据库文件或已经损坏，不能用来还原！"));
        QCOMPARE(digestOf(db.path()), working);
        QCOMPARE(filesIn(db.folder()), files);

        QCOMPARE(admin({"restore", "--db", db.path(), "--yes"}).code, 2);
    }

    void check_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("sound") << "sound" << 0;
        QTest::newRow("register in use") << "in use" << 0;
        QTest::newRow("register of version 1") << "version 1" << 0;
        QTest::newRow("a newer table missing") << "no ChequeBook" << 1;
        QTest::newRow("truncated") << "truncated" << 1;
        QTest::newRow("foreign SQLite file") << "foreign" << 1;
        QTest::newRow("text file") << "text" << 1;
        QTest::newRow("missing file") << "missing" << 1;
    }
    void check()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        TestDatabase db;
        QVERIFY(addManyCheques(db.data, 3000));
        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("file.mdb"));
        if (kind == u"sound" || kind == u"truncated") {
            QCOMPARE(DBMaintenance(db.data).BackupTo(file).outcome, DBMaintenance::Outcome::Done);
            if (kind == u"truncated") {
                QFile f(file);
                QVERIFY(f.resize(f.size() / 2));
            }
        } else if (kind == u"foreign") {
            SideConnection foreign(file);
            QVERIFY(QSqlQuery(foreign.db()).exec(QStringLiteral("create table BCheckList (ID integer primary key)")));
        } else if (kind == u"text") {
            QVERIFY(writeFile(file, "出票日期,支票号码\n"));
        } else if (kind == u"version 1") {
            QCOMPARE(olderRegister(file, 1, 1, 3), QString());
        } else if (kind == u"no ChequeBook") {
            QCOMPARE(olderRegister(file, Schema::Version, 1, 3), QString());
            SideConnection damaged(file);
            QVERIFY(QSqlQuery(damaged.db()).exec(QStringLiteral("drop table ChequeBook")));
        }
        const Run run = kind == u"in use" ? admin({"check", "--db", db.path()}) : admin({"check", file});
        QCOMPARE(run.code, code);
        QCOMPARE(run.out.isEmpty(), code != 0);
        QCOMPARE(run.err.isEmpty(), code == 0);
        if (kind == u"no ChequeBook")
            QVERIFY2(run.err.contains(u"不是完好的本系统数据库：缺少表 ChequeBook"), qPrintable(run.err));
    }

    // Killed in the middle of a copy, a backup or restore leaves part files that the next backup
    // into that folder, or the next start, removes; the database stays sound throughout.
    void killedDuringBackupAndRestore()
    {
        TestDatabase db;
        QTemporaryDir target;
        QVERIFY(addManyCheques(db.data, 200000));
        const QString before = fingerprint(db.path());

        QVERIFY(killWhileCopying({"backup", "--db", db.path(), "--to", target.path()}, target.path()));
        QVERIFY(!partFilesIn(target.path()).isEmpty());
        QVERIFY(DBMaintenance::CheckDatabaseFile(db.path()).isEmpty());
        const Run next = admin({"backup", "--db", db.path(), "--to", target.filePath(QStringLiteral("next.mdb"))});
        QVERIFY2(next.code == 0, qPrintable(next.err));
        QCOMPARE(filesIn(target.path()), QStringList{QStringLiteral("next.mdb")});

        QVERIFY(db.data.ExecCommand(QStringLiteral("delete from BCheckList where ID > 100")));
        const QString small = fingerprint(db.path());
        db.data.CloseDB();
        QVERIFY(killWhileCopying({"restore", target.filePath(QStringLiteral("next.mdb")), "--db", db.path(), "--yes"},
                                 db.folder()));
        // What the program does when it starts.
        PartFiles::RemoveLeftovers(db.folder());
        QVERIFY(partFilesIn(db.folder()).isEmpty());
        QVERIFY(DBMaintenance::CheckDatabaseFile(db.path()).isEmpty());
        const QString after = fingerprint(db.path());
        QVERIFY2(after == small || after == before, qPrintable(after));
        QVERIFY(small != before);
    }
};

QTEST_GUILESS_MAIN(TestAdminMaintenance)
#include "tst_admin_maintenance.moc"
