// Every zavuve-admin command that writes a file for the cashier, run as a user would: none
// writes over the register, its journal, a backup or a safety copy, by whatever path it is
// named; each writes an owner-only file and takes a link's name rather than following it.
#include "admin/tests/AdminProcess.h"
#include "data/ChequeStore.h"
#include "testing/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// The output commands, "%1" standing for the file; "ID" for a stored cheque's id.
const QList<std::pair<const char *, QStringList>> OutputCommands = {
    {"list --csv", {"list", "--from", "2026-01-01", "--to", "2026-12-31", "--csv", "%1"}},
    {"list --xlsx", {"list", "--from", "2026-01-01", "--to", "2026-12-31", "--xlsx", "%1"}},
    {"list --pdf", {"list", "--from", "2026-01-01", "--to", "2026-12-31", "--pdf", "%1"}},
    {"print --pdf", {"print", "ID", "--pdf", "%1"}},
    {"print --png", {"print", "ID", "--png", "%1"}},
    {"test-page --pdf", {"test-page", "--pdf", "%1"}},
    {"test-page --png", {"test-page", "--png", "%1"}},
};

// Returns the SHA-256 of the file's content, or an empty array when the file cannot be opened or
// read.
QByteArray digest(const QString &name)
{
    QFile file(name);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}
}

// Each row runs one output command against one target name in the database's folder, then checks
// the register, its safety copy, the link and the folder listing, or the written file's type and
// permissions.
class TestAdminOutput : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // The id of the cheque stored in init, substituted for "ID" in print commands.
    qint64 cheque_ = 0;

    QString file(const QString &name) const { return db_->folder() + name; }
    // Hidden and system entries are included, sorted by name, so a leftover hidden file also
    // counts as a change.
    QStringList files() const
    {
        return QDir(db_->folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // The target is put in for "%1", and the stored cheque's id for "ID".
    Run run(QStringList args, const QString &target)
    {
        args.replaceInStrings(QStringLiteral("%1"), target);
        args.replaceInStrings(QStringLiteral("ID"), QString::number(cheque_));
        // test-page needs no database, so only the other commands get --db.
        if (args.first() != u"test-page")
            args << QStringLiteral("--db") << db_->path();
        return admin(args);
    }

    // Builds the cross product of commands and targets: with five targets that is 7 × 5 = 35 rows,
    // named like "list --csv, link".
    static void commandsAnd(const QStringList &targets)
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("target");
        for (const auto &[name, command] : OutputCommands)
            for (const QString &target : targets)
                QTest::addRow("%s, %s", name, qPrintable(target)) << command << target;
    }

private Q_SLOTS:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        ChequeRecord cheque{0,
                            QDate(2026, 12, 1),
                            QStringLiteral("10000001"),
                            QStringLiteral("建行转账支票"),
                            QStringLiteral("建设银行"),
                            QStringLiteral("31001"),
                            QStringLiteral("admin"),
                            QStringLiteral("100.5"),
                            QStringLiteral("甲公司"),
                            QString(),
                            QStringLiteral("货款"),
                            QStringLiteral("1234567890123456"),
                            QStringLiteral("105290036005"),
                            QString()};
        cheque_ = ChequeStore(db_->data).Insert(cheque);
        QVERIFY(cheque_ > 0);
    }
    void cleanup() { db_.reset(); }

    void refusesTheRegisterAndItsCopies_data()
    {
        // "{db}" stands for the register's file name.
        commandsAnd({QStringLiteral("{db}"), QStringLiteral("backup/../{db}"), QStringLiteral("link"),
                     QStringLiteral("{db}-journal"), QStringLiteral("{db}.v1-20261213-101500.bak")});
    }

    void refusesTheRegisterAndItsCopies()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, target);
        const QString registerFile = db_->path();
        const QString safetyCopy = registerFile + u".v1-20261213-101500.bak";
        // The backup folder must exist for "backup/../" to resolve back to the register.
        QVERIFY(QDir().mkpath(file(QStringLiteral("backup"))));
        QVERIFY(QFile::copy(registerFile, safetyCopy));
        QVERIFY(QFile::link(registerFile, file(QStringLiteral("link"))));
        // {db} is replaced by the register's bare file name, so each path lies in the database
        // folder.
        const QString path = file(target.replace(u"{db}"_qs, QFileInfo(registerFile).fileName()));
        const QByteArray registerBytes = digest(registerFile), copyBytes = digest(safetyCopy);
        const QStringList before = files();

        const Run r = run(command, path);
        QCOMPARE(r.code, 1);
        // The refusal must say both that the file cannot be written and that the reason is the
        // database.
        QVERIFY2(r.err.contains(QStringLiteral("无法写入文件")) && r.err.contains(QStringLiteral("数据库")),
                 qPrintable(r.err));
        QCOMPARE(digest(registerFile), registerBytes);
        QCOMPARE(digest(safetyCopy), copyBytes);
        // The link must still be a link: it must be neither replaced nor written through.
        QVERIFY(QFileInfo(file(QStringLiteral("link"))).isSymLink());
        QCOMPARE(files(), before);
    }

    // One target is a new name; the other is an existing link that init's run points at
    // victim.txt.
    void writesOwnerOnlyAndReplacesALink_data() { commandsAnd({QStringLiteral("fresh"), QStringLiteral("link")}); }

    void writesOwnerOnlyAndReplacesALink()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, target);
        const QString victim = file(QStringLiteral("victim.txt"));
        QFile text(victim);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("untouched") == 9);
        text.close();
        QVERIFY(QFile::link(victim, file(QStringLiteral("link"))));

        const Run r = run(command, file(target));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QFileInfo written(file(target));
        // The target must be a regular file with real content; a link that was followed would
        // still be a link.
        QVERIFY(written.isFile() && !written.isSymLink() && written.size() > 100);
        // The mask 0x0077 covers the group and other permission bits, so the check requires that
        // none of them is set.
        QCOMPARE(written.permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(text.open(QIODevice::ReadOnly));
        // The link's target still holds its nine bytes, so the command replaced the link instead
        // of writing through it.
        QCOMPARE(text.readAll(), QByteArray("untouched"));
    }
};

QTEST_GUILESS_MAIN(TestAdminOutput)
#include "tst_admin_output.moc"
