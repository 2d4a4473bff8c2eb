// Backup and restore of a register on the test server through the backup form's code.
#include "data/ChequeStore.h"
#include "core/ChequeTypes.h"
#include "backup/DBMaintenance.h"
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
        store.Insert(cheque);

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
        QVERIFY(store.Insert(cheque) > kept); // the keys go on after the restored ones
    }
};

QTEST_GUILESS_MAIN(TestServerDump)
#include "tst_serverdump.moc"
