#include "SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// One copy at a time, across processes; a killed copy leaves no lock behind.
class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyRefusedUntilFirstIsKilled()
    {
        QTemporaryDir folder;
        QProcess first;
        first.start(QStringLiteral(INSTANCE_HOLDER), {folder.path()});
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("locked"));

        SingleInstance second(QStringLiteral("KQZ56SYSTEM"), folder.path());
        QVERIFY(!second.TryLock());

        first.kill(); // SIGKILL: no clean-up code runs in the first copy
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(second.TryLock());
        QVERIFY(second.TryLock()); // asking again while holding it

        // and now the roles are swapped
        QProcess third;
        third.start(QStringLiteral(INSTANCE_HOLDER), {folder.path()});
        QVERIFY(third.waitForReadyRead(10000));
        QCOMPARE(third.readLine().trimmed(), QByteArray("refused"));
        third.kill();
        third.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
