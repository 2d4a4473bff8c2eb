#include "data/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// One copy per database, across processes and whatever their environment; a killed copy
// leaves no lock behind; a link or FIFO at the lock's place is never opened.
class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    static QByteArray startHolder(QProcess &holder, const QStringList &args)
    {
        holder.start(QStringLiteral(INSTANCE_HOLDER), args);
        return holder.waitForReadyRead(10000) ? holder.readLine().trimmed() : QByteArray("no answer");
    }
    static bool touch(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

private Q_SLOTS:
    void cleanup()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_CACHE_HOME");
    }

    void secondCopyRefusedUntilFirstIsKilled()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("DaruZuzor.mdb"));
        QProcess first;
        QCOMPARE(startHolder(first, {database, folder.path()}), QByteArray("locked"));

        SingleInstance second(QStringLiteral("KQZ56SYSTEM"), database, folder.path());
        QVERIFY(!second.TryLock());
        QVERIFY(!second.Listen([] {}));
        // The second copy brings the first one's window to the front.
        QVERIFY(second.AskToShow());
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("shown"));

        first.kill(); // SIGKILL: no clean-up code runs in the first copy
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(!second.AskToShow()); // its socket is left behind, but nobody answers
        QVERIFY(second.TryLock());
        QVERIFY(second.TryLock()); // asking again while holding it
        int knocks = 0;
        QVERIFY(second.Listen([&knocks] { ++knocks; })); // over the dead copy's socket

        // and now the roles are swapped
        QProcess third;
        QCOMPARE(startHolder(third, {database, folder.path()}), QByteArray("refused"));
        SingleInstance fourth(QStringLiteral("KQZ56SYSTEM"), database, folder.path());
        QVERIFY(fourth.AskToShow());
        QTRY_COMPARE(knocks, 1);
        third.kill();
        third.waitForFinished();
    }

    void oneLockPerDatabase()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("data/sub"));
        const QString a = folder.filePath(QStringLiteral("data/a.mdb"));
        const QString b = folder.filePath(QStringLiteral("data/b.mdb"));
        QVERIFY(touch(a) && touch(b));
        QVERIFY(QFile::link(a, folder.filePath(QStringLiteral("link.mdb"))));
        const QString sockets = folder.filePath(QStringLiteral("sockets"));
        QVERIFY(QDir().mkdir(sockets));

        SingleInstance first(QStringLiteral("KQZ56SYSTEM"), a, sockets);
        QVERIFY(first.TryLock());
        QCOMPARE(first.lockFile(), folder.filePath(QStringLiteral("data/.a.mdb.lock")));
        QCOMPARE(modeOf(first.lockFile()), mode_t(0600));
        SingleInstance other(QStringLiteral("KQZ56SYSTEM"), b, sockets);
        QVERIFY(other.TryLock());
        for (const QString &spelling :
             {folder.filePath(QStringLiteral("data/sub/../a.mdb")), folder.filePath(QStringLiteral("link.mdb"))}) {
            SingleInstance same(QStringLiteral("KQZ56SYSTEM"), spelling, sockets);
            QVERIFY2(!same.TryLock(), qPrintable(spelling));
            QVERIFY(same.Guards(a));
        }
    }

    // A copy started from cron or after su has no runtime folder, or another one: it meets
    // the running copy's lock all the same.
    void copiesOfDifferentEnvironmentsMeetOnOneLock_data()
    {
        QTest::addColumn<bool>("runtimeSet");
        QTest::newRow("no runtime folder") << false;
        QTest::newRow("another runtime folder") << true;
    }
    void copiesOfDifferentEnvironmentsMeetOnOneLock()
    {
        QFETCH(bool, runtimeSet);
        QTemporaryDir folder;
        const QString runtime = folder.filePath(QStringLiteral("runtime"));
        const QString other = folder.filePath(QStringLiteral("other"));
        for (const QString &made : {runtime, other})
            QVERIFY(QDir().mkdir(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString database = folder.filePath(QStringLiteral("DaruZuzor.mdb"));
        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TMPDIR"), folder.path());
        first.setProcessEnvironment(env);
        QCOMPARE(startHolder(first, {database}), QByteArray("locked"));

        if (runtimeSet)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
        SingleInstance second(QStringLiteral("KQZ56SYSTEM"), database);
        QVERIFY(!second.TryLock());
        first.kill();
        first.waitForFinished();
        QVERIFY(second.TryLock());
    }

    // Without a private runtime folder the lock goes to an owner-only folder in the cache.
    void fallsBackToAnOwnerOnlyFolder_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("unset") << "unset";
        QTest::newRow("missing") << "missing";
        QTest::newRow("writable by all") << "open";
        QTest::newRow("someone else's") << "foreign";
    }
    void fallsBackToAnOwnerOnlyFolder()
    {
        QFETCH(QString, runtime);
        QTemporaryDir folder;
        const QString runtimePath = folder.filePath(QStringLiteral("runtime"));
        if (runtime == u"open" || runtime == u"foreign") {
            QVERIFY(QDir().mkdir(runtimePath));
            QVERIFY(QFile::setPermissions(runtimePath, QFile::Permissions(0x7777)));
            if (runtime == u"foreign") {
                if (::geteuid() != 0)
                    QSKIP("giving a folder to another user needs root");
                QVERIFY(QFile::setPermissions(runtimePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
                QCOMPARE(::chown(QFile::encodeName(runtimePath).constData(), 65534, 65534), 0);
            }
        }
        if (runtime != u"unset")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));

        const QString own = SingleInstance::PrivateFolder();
        QCOMPARE(QFileInfo(own).path(), folder.filePath(QStringLiteral("cache")));
        QCOMPARE(modeOf(own), mode_t(0700));
        // The database's folder is not there yet (before the first start makes it).
        SingleInstance instance(QStringLiteral("KQZ56SYSTEM"), folder.filePath(QStringLiteral("new/DaruZuzor.mdb")));
        QVERIFY(instance.TryLock());
        QCOMPARE(QFileInfo(instance.lockFile()).path(), own);
        QCOMPARE(modeOf(instance.lockFile()), mode_t(0600));
    }

    // Without the database's folder and a private one there is no lock to take, and the user
    // is told which folders could not be used rather than that another copy runs.
    void noFolderForTheLockIsNamed_data()
    {
        QTest::addColumn<bool>("runtimeSet");
        QTest::newRow("runtime folder unset") << false;
        QTest::newRow("runtime folder writable by all") << true;
    }
    void noFolderForTheLockIsNamed()
    {
        QFETCH(bool, runtimeSet);
        QTemporaryDir folder;
        const QString cache = folder.filePath(QStringLiteral("cache"));
        QVERIFY(touch(cache)); // a file where the cache folder belongs
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        QStringList tried{cache + u"/zavuve-locks"};
        if (runtimeSet) {
            const QString runtime = folder.filePath(QStringLiteral("runtime"));
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(QFile::setPermissions(runtime, QFile::Permissions(0x7777)));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            tried.prepend(runtime);
        }

        QVERIFY(SingleInstance::PrivateFolder().isEmpty());
        SingleInstance instance(QStringLiteral("KQZ56SYSTEM"), folder.filePath(QStringLiteral("new/DaruZuzor.mdb")));
        QVERIFY(!instance.TryLock());
        QVERIFY(instance.lockFile().isEmpty());
        QCOMPARE(SingleInstance::NoPrivateFolderMessage(),
                 u"程序无法启动：存放运行锁的文件夹不能使用，它须为本用户所有、他人不能写入！\n" + tried.join(u'\n'));
    }

    // A link or a FIFO at the lock's place is never opened through.
    void plantedLockFileIsNotUsed_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("link") << "link";
        QTest::newRow("fifo") << "fifo";
    }
    void plantedLockFileIsNotUsed()
    {
        QFETCH(QString, planted);
        QTemporaryDir folder;
        SingleInstance instance(QStringLiteral("KQZ56SYSTEM"), folder.filePath(QStringLiteral("DaruZuzor.mdb")),
                                folder.path());
        const QByteArray lock = QFile::encodeName(instance.lockFile());
        const QString target = folder.filePath(QStringLiteral("target"));
        if (planted == u"link") {
            QVERIFY(QFile::link(target, instance.lockFile()));
        } else {
            QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
        }
        QVERIFY(!instance.TryLock());
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
