// Backup and restore of a register on the test server through the backup form's code.
#include "backup/DBMaintenance.h"
#include "core/ChequeTypes.h"
#include "data/ChequeStore.h"
#include "testing/TestDatabase.h"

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
