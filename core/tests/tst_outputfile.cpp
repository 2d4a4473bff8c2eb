// The one writer of output files: whole or not at all, owner-only, a link replaced rather than
// followed, never over a database or into a journal's name, and no part file left for good.
#include "core/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The first bytes of a register (any SQLite database), a rollback journal and a server dump.
const QByteArray DatabaseBytes = QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\1');
// Each refusal row below has a real file with one of these headers, so the database, journal and
// dump cases are backed by content and not only by a name.
const QByteArray JournalBytes = QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(100, '\0');
const QByteArray DumpBytes = QByteArray("PGDMP") + QByteArray(100, '\0');

// Builds an OutputWrite that writes text into the temporary path it is handed and reports error
// through failed. It succeeds only when error is empty, so a non-empty error stands for a writer
// that failed half-way.
OutputWrite writing(const QByteArray &text, const QString &error = {})
{
    return [text, error](const QString &temporary, QString *failed) {
        QFile file(temporary);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        *failed = error;
        return error.isEmpty();
    };
}

// Empty when the file cannot be opened, so a missing file compares equal to an empty one.
QByteArray contents(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was written.
bool make(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

// Every test shares one temporary folder, which init rebuilds before each test function and each
// data row.
class TestOutputFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Hidden and system entries are listed too, so a leftover part or temporary file of any kind
    // shows up; the Files filter leaves the backup folder out.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private Q_SLOTS:
    void init()
    {
        // removeRecursively deletes the temporary folder itself, and mkpath on backup recreates it
        // together with the subfolder.
        QVERIFY(QDir(dir_.path()).removeRecursively());
        QVERIFY(QDir().mkpath(path(QStringLiteral("backup"))));
        QVERIFY(make(path(QStringLiteral("DaruZuzor.mdb")), DatabaseBytes));
    }

    void refusesDatabasesAndTheirJournals_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the register") << QStringLiteral("DaruZuzor.mdb");
        // This and the next spelling resolve to the register, so the refusal must compare the
        // resolved file and not the text of the path.
        QTest::newRow("through ..") << QStringLiteral("backup/../DaruZuzor.mdb");
        QTest::newRow("another spelling") << QStringLiteral(".//backup/./../DaruZuzor.mdb");
        // link.csv is made in the test body as a symbolic link to the register.
        QTest::newRow("a link to it") << QStringLiteral("link.csv");
        QTest::newRow("its journal's name") << QStringLiteral("DaruZuzor.mdb-journal");
        QTest::newRow("its write-ahead log's name") << QStringLiteral("backup/../DaruZuzor.mdb-wal");
        QTest::newRow("a safety copy") << QStringLiteral("DaruZuzor.mdb.v1-20261213-101500.bak");
        QTest::newRow("a backup") << QStringLiteral("backup/DaruZuzor_20261213.mdb");
        QTest::newRow("a journal") << QStringLiteral("backup/left.mdb-journal");
        QTest::newRow("a server dump") << QStringLiteral("server-before-restore-20261213-101500.dump");
    }

    void refusesDatabasesAndTheirJournals()
    {
        QFETCH(QString, target);
        QVERIFY(QFile::link(path(QStringLiteral("DaruZuzor.mdb")), path(QStringLiteral("link.csv"))));
        QVERIFY(make(path(QStringLiteral("DaruZuzor.mdb.v1-20261213-101500.bak")), DatabaseBytes));
        QVERIFY(make(path(QStringLiteral("backup/DaruZuzor_20261213.mdb")), DatabaseBytes));
        QVERIFY(make(path(QStringLiteral("backup/left.mdb-journal")), JournalBytes));
        QVERIFY(make(path(QStringLiteral("server-before-restore-20261213-101500.dump")), DumpBytes));
        // A snapshot taken before the call, because a refusal must leave the folder listing
        // unchanged.
        const QStringList before = files();

        QString error;
        bool wrote = false;
        // The writer only records that it ran, so the refusal must come before any writer is
        // called.
        QVERIFY(!WriteOutputFile(
            path(target), [&wrote](const QString &, QString *) { return wrote = true; }, &error));
        // The message must carry the cannot-write prefix and mention a database; it is printed
        // when the check fails.
        QVERIFY2(error.startsWith(QStringLiteral("无法写入文件")) && error.contains(QStringLiteral("数据库")),
                 qPrintable(error));
        QVERIFY(!wrote);
        QCOMPARE(files(), before);
        QCOMPARE(contents(path(QStringLiteral("DaruZuzor.mdb"))), DatabaseBytes);
        // A refused link stays a link and is not replaced, as it would be for a normal target.
        QVERIFY(QFileInfo(path(QStringLiteral("link.csv"))).isSymLink());
    }

    void writesOwnerOnlyAndReplacesALink()
    {
        // A link to someone's file: the export takes the link's name and leaves the file alone.
        const QString victim = path(QStringLiteral("victim.txt"));
        const QString link = path(QStringLiteral("link.png"));
        QVERIFY(make(victim, "mine"));
        QVERIFY(QFile::link(victim, link));
        QString error;
        QVERIFY2(WriteOutputFile(link, writing("page"), &error), qPrintable(error));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(contents(link), QByteArray("page"));
        QCOMPARE(contents(victim), QByteArray("mine"));
        // In Qt's permission flags, 0x0077 covers the group and other bits, so none of them may be
        // set on the written file.
        QCOMPARE(QFile::permissions(link) & 0x0077, QFileDevice::Permissions());
        // A new file as well, and nothing else in the folder.
        QVERIFY2(WriteOutputFile(path(QStringLiteral("fresh.pdf")), writing("pdf"), &error), qPrintable(error));
        QCOMPARE(QFile::permissions(path(QStringLiteral("fresh.pdf"))) & 0x0077, QFileDevice::Permissions());
        // backup is a folder and is not listed; no temporary or part file may remain beside the
        // outputs.
        QCOMPARE(files(), (QStringList{"DaruZuzor.mdb", "fresh.pdf", "link.png", "victim.txt"}));
    }

    void writtenWholeOrNotAtAll()
    {
        const QString name = path(QStringLiteral("list.csv"));
        QString error;
        QVERIFY(WriteOutputFile(name, writing("old"), &error));

        // A writer that fails half-way leaves the old file as it was and nothing beside it.
        QVERIFY(!WriteOutputFile(name, writing("half", QStringLiteral("磁盘已满")), &error));
        // The error is the cannot-write prefix with the target's name, followed by the writer's
        // own reason.
        QCOMPARE(error, QStringLiteral("无法写入文件“%1”：磁盘已满").arg(name));
        QCOMPARE(contents(name), QByteArray("old"));
        // One that was stopped says nothing.
        QVERIFY(!WriteOutputFile(
            name, [](const QString &, QString *) { return false; }, &error));
        // error still held the previous message, so an empty one here shows the call clears it
        // when the writer gives no reason.
        QVERIFY(error.isEmpty());
        // Neither failed write left its temporary file behind.
        QCOMPARE(files(), (QStringList{"DaruZuzor.mdb", "list.csv"}));
        // A complete one replaces it.
        QVERIFY(WriteOutputFile(name, writing("new"), &error));
        QCOMPARE(contents(name), QByteArray("new"));
    }

    void badTargetsSayWhyInChinese_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << QStringLiteral("backup") << QStringLiteral("这是一个文件夹");
        // The reason is matched right after the full-width colon, so for these rows only the text
        // up to the opening parenthesis is fixed.
        QTest::newRow("no such folder") << QStringLiteral("none/list.csv") << QStringLiteral("文件夹不存在（");
        QTest::newRow("a file for a folder")
            << QStringLiteral("DaruZuzor.mdb/list.csv") << QStringLiteral("路径中有一段不是文件夹（");
        // An empty target reaches WriteOutputFile unchanged, since the body joins only non-empty
        // targets onto the folder.
        QTest::newRow("no name") << QString() << QStringLiteral("没有给出文件名");
        QTest::newRow("a pipe") << QStringLiteral("pipe") << QStringLiteral("这不是普通文件");
    }

    void badTargetsSayWhyInChinese()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        // The fifo is made for every row because init wipes the folder; only the pipe row writes
        // to it.
        QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600) == 0);
        QString error;
        QVERIFY(!WriteOutputFile(target.isEmpty() ? target : path(target), writing("x"), &error));
        QVERIFY2(error.contains(QStringLiteral("：") + reason), qPrintable(error));
    }

    void removesLeftPartFiles()
    {
        // Left by a writer that was killed: removed by the next write in the folder. One being
        // written (locked), one just made and files of the user's that merely look alike stay.
        const QString dead = path(QStringLiteral("list.csv.a1B2c3.part"));
        const QString busy = path(QStringLiteral("list.csv.d4E5f6.part"));
        const QString fresh = path(QStringLiteral("list.csv.g7H8i9.part"));
        const QString users = path(QStringLiteral("notes.part"));
        const QString usersAlike = path(QStringLiteral("notes.ab12cd.part"));
        for (const QString &name : {dead, busy, fresh, users, usersAlike})
            QVERIFY(make(name, QByteArray(1000, 'x')));
        for (const QString &name : {dead, busy, fresh})
            QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // This one has the same shape of name as the part files but, unlike dead, can also be read
        // by others; it must survive.
        QVERIFY(QFile::setPermissions(usersAlike,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        // Ten minutes back. fresh keeps the current time and so counts as just made.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
        for (const QString &name : {dead, busy, users, usersAlike}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // An exclusive flock on busy is held through the write and released by close; it stands
        // for a writer still at work.
        const int lock = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
        QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX) == 0);

        QString error;
        // The write goes to another name in the same folder, so the cleanup is not limited to the
        // target's own part files.
        QVERIFY(WriteOutputFile(path(QStringLiteral("other.pdf")), writing("pdf"), &error));
        ::close(lock);
        // Only the old, unlocked part file is gone.
        QVERIFY(!QFile::exists(dead));
        QVERIFY(QFile::exists(busy) && QFile::exists(fresh) && QFile::exists(users) && QFile::exists(usersAlike));
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
