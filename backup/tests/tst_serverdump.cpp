// Backup and restore of a register on the test server through the backup form's code.
#include "backup/DBMaintenance.h"
#include "core/ChequeTypes.h"
#include "data/ChequeStore.h"
#include "data/Schema.h"
#include "testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestServerDump : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::OnServer())
            QSKIP("needs the test server");
    }

    void backupAndRestoreWithTheServersTools()
    {
        TestDatabase db;
        ChequeStore store(db.data);
        ChequeRecord cheque;
        cheque.date = QDate(2026, 12, 13);
        cheque.type = ChequeTypes::Transfer().type;
        cheque.number = QStringLiteral("kept");
        cheque.amount = QStringLiteral("1234.5");
        const qint64 kept = store.Insert(cheque);

        DBMaintenance maintenance(db.data);
        const DBMaintenance::Result backup = maintenance.Backup(db.folder(), QStringLiteral("before"));
        QCOMPARE(backup.outcome, DBMaintenance::Outcome::Done);
        QCOMPARE(backup.file, db.folder() + u"before.dump");
        QCOMPARE(QFile::permissions(backup.file) & 0x0077, QFile::Permissions());

        QVERIFY(store.Delete(kept, u"admin"_qs));
        cheque.number = QStringLiteral("later");
        const qint64 later = store.Insert(cheque);

        // Something that is no dump of a register changes nothing.
        QFile other(db.folder() + u"other.dump");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a dump");
        other.close();
        QCOMPARE(maintenance.Restore(other.fileName()).outcome, DBMaintenance::Outcome::NotADatabase);
        QVERIFY(!store.Exists(kept));

        const DBMaintenance::Result restore = maintenance.Restore(backup.file);
        QCOMPARE(restore.outcome, DBMaintenance::Outcome::Done);
        QVERIFY(QFile::exists(restore.safetyCopy));
        QVERIFY(db.data.IsConnected());
        QCOMPARE(store.Load(kept)->number, QStringLiteral("kept"));
        QCOMPARE(db.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->value(0).toInt(), 1);
        // The keys go on after those given out before the restore, in every table.
        QVERIFY(store.Insert(cheque) > later);
        QVariant logged;
        QVERIFY(
            db.data.ExecCommand(QStringLiteral("insert into ChequeLog (ChequeID, Kind) values (1, 'x')"), {}, &logged));
        QVERIFY2(logged.toLongLong() > 1, qPrintable(logged.toString())); // the deletion was logged before
    }

    // A dump of an older version replaces every table: those it lacks are made anew by the
    // upgrade, empty, never kept with the replaced register's rows. A dump whose name reads
    // as an option is restored all the same.
    void olderDumpReplacesEveryTable()
    {
        TestDatabase db;
        QSqlDatabase server = db.data.database();
        QVERIFY(db.data.ExecCommand(u"drop table " + Schema::Tables(server).join(u", ") + u" cascade"));
        QCOMPARE(Schema::CreateVersion(server, 1), QString());
        QVERIFY(db.data.ExecCommand(
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                           " values (?, '10503320', '建行转账支票', '建行朝阳支行', '1100101880005301', 'admin', "
                           "'1234.50', '某某公司', '', '货款', '1234', '105100000017')"),
            {QDate(2012, 10, 5)}));
        DBMaintenance maintenance(db.data);
        QCOMPARE(maintenance.Backup(db.folder(), QStringLiteral("-v")).outcome, DBMaintenance::Outcome::Done);
        db.data.CloseDB();
        QVERIFY(db.data.ConnectDB()); // upgraded
        QCOMPARE(Schema::FileVersion(db.data.database()), Schema::Version);
        QVERIFY(db.data.ExecCommand(QStringLiteral("insert into ChequeLog (ChequeID, Kind) values (1, 'x')")));

        const QString folder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(db.folder()));
        const DBMaintenance::Result restore = maintenance.Restore(QStringLiteral("-v.dump"));
        QDir::setCurrent(folder);
        QVERIFY2(restore.outcome == DBMaintenance::Outcome::Done, qPrintable(restore.detail));
        QCOMPARE(Schema::FileVersion(db.data.database()), Schema::Version);
        QCOMPARE(db.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->value(0).toInt(), 1);
        QCOMPARE(db.data.OpenQuery(QStringLiteral("select count(*) from ChequeLog"))->value(0).toInt(), 0);
    }

    // A dump whose tables lack what its version has is refused before anything is replaced.
    void damagedDumpRefused_data()
    {
        QTest::addColumn<QStringList>("damage");
        QTest::newRow("a table missing") << QStringList{QStringLiteral("drop table ChequeBook")};
        QTest::newRow("a table with other columns")
            << QStringList{QStringLiteral("drop table ChequeLog"),
                           QStringLiteral("create table ChequeLog (ID integer primary key, Note text)")};
    }
    void damagedDumpRefused()
    {
        QFETCH(QStringList, damage);
        TestDatabase db;
        ChequeStore store(db.data);
        ChequeRecord cheque;
        cheque.date = QDate(2026, 12, 13);
        cheque.type = ChequeTypes::Transfer().type;
        cheque.number = QStringLiteral("kept");
        cheque.amount = QStringLiteral("12");
        const qint64 kept = store.Insert(cheque);
        QVERIFY(kept > 0);
        DBMaintenance maintenance(db.data);
        const QString sound = maintenance.Backup(db.folder(), QStringLiteral("sound")).file;
        for (const QString &sql : damage)
            QVERIFY(db.data.ExecCommand(sql));
        const DBMaintenance::Result damaged = maintenance.Backup(db.folder(), QStringLiteral("damaged"));
        QCOMPARE(damaged.outcome, DBMaintenance::Outcome::Done);
        QCOMPARE(maintenance.Restore(sound).outcome, DBMaintenance::Outcome::Done);
        QVERIFY(store.Delete(kept, u"admin"_qs));

        const DBMaintenance::Result refused = maintenance.Restore(damaged.file);
        QCOMPARE(refused.outcome, DBMaintenance::Outcome::NotADatabase);
        QVERIFY2(refused.detail.contains(u"ChequeBook") || refused.detail.contains(u"ChequeLog"),
                 qPrintable(refused.detail));
        QVERIFY(!store.Exists(kept));
        QCOMPARE(db.data.OpenQuery(QStringLiteral("select count(*) from ChequeLog"))->value(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestServerDump)
#include "tst_serverdump.moc"
