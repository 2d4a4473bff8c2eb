// Backup and restore on real database files: what is reported is what happened, and no
// path leaves the working database damaged, replaced by something else, or disconnected.
#include "backup/DBMaintenance.h"
#include "backup/PartFiles.h"
#include "core/AppEnvironment.h"
#include "data/ChequeStore.h"
#include "testing/MaintenanceFixture.h"
#include "testing/TestDatabase.h"

#include "data/SideConnection.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace fixture;
using Outcome = DBMaintenance::Outcome;

// Lets QFETCH and QTest::addColumn carry an Outcome value, which restoreWithoutFile_data puts in
// its table as an expected result.
Q_DECLARE_METATYPE(DBMaintenance::Outcome)

namespace {

// Fails the last step of a copy (the rename) or the opening of the connection on demand.
class FaultyMaintenance : public DBMaintenance {
public:
    using DBMaintenance::DBMaintenance;
    // When set, every call to replaceFile fails, so a copy can never be moved into its place.
    bool failReplace = false;
    // restoreCopyFails sets this to the working file's path. The rename that writes the safety
    // copy targets another path, so it still goes through, and only the swap of the working file
    // is refused.
    QString failReplaceOnto; // fails only the rename onto this file
    // 1 makes the reopen of the restored file fail while the reopen of the file that was put back
    // works; 2 makes both fail.
    int failReopens = 0;     // this many reopens fail, then they work again
    // The target of each replaceFile call that was let through, in call order.
    // restoreRollsBackWhenRestoredFileWillNotOpen counts how often the working path appears here.
    QStringList replaced;

protected:
    // Writes into *error without checking it for null, so every caller must pass a place for the
    // reason.
    bool replaceFile(const QString &from, const QString &to, QString *error) override
    {
        if (failReplace || to == failReplaceOnto) {
            *error = QStringLiteral("refused by the test");
            return false;
        }
        // Recorded before the base class renames the file, so a rename that then fails is still
        // listed.
        replaced << to;
        return DBMaintenance::replaceFile(from, to, error);
    }
    // Declining here leaves the connection closed, just as a file that will not open would.
    bool reopen() override
    {
        // Counts down so that only the first failReopens calls fail; the calls after them reach
        // the real reopen.
        if (failReopens > 0) {
            --failReopens;
            return false;
        }
        return DBMaintenance::reopen();
    }
};

// QVERIFY and QCOMPARE inside this helper only return from the helper. The test that calls it goes
// on, but a failure here still marks that test as failed.
void expectConnectedTo(TDataConnect &data, const QString &path)
{
    QVERIFY(data.IsConnected());
    QCOMPARE(data.ConnectedFile(), path);
    // count(*) always gives exactly one row. isValid is therefore true only if the query ran,
    // which needs a BCheckList table in the connected file, not just an open file.
    QVERIFY(data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->isValid());
}

// Builds a SQLite file at path by running statements in order. Returns the last statement that
// failed, or an empty string when all of them ran.
QString createSqliteFile(const QString &path, const QStringList &statements)
{
    // A fresh UUID as the connection name cannot clash with the program's own named connections,
    // and it lets this one be removed by name afterwards.
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The result of open is not checked: if it fails, every exec fails, and the returned
        // statement shows it.
        db.open();
        QSqlQuery query(db);
        for (const QString &sql : statements)
            if (!query.exec(sql))
                error = sql;
        db.close();
    }
    // Runs only after the inner block has destroyed db and query. Removing a connection that a
    // live QSqlDatabase or QSqlQuery still uses draws a warning from Qt.
    QSqlDatabase::removeDatabase(name);
    return error;
}

}

// Each test builds its own TestDatabase and temporary folders, so no test depends on files that
// another test left behind.
class tst_DBMaintenance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears the time that a test fixed with SetNow, so the next test does not inherit a frozen
    // clock.
    void cleanup() { SetNow({}); }

    void defaultBackupName_data();
    void defaultBackupName();

    // Backup tests: the name of the copy, its content, how it fails, and the refusal to write onto
    // the working file.
    void backupWritesConsistentCopy_data();
    void backupWritesConsistentCopy();
    void backupTwiceInOneHourReplacesFirst();
    void backupWhileQueryIsOpen();
    void backupFailures_data();
    void backupFailures();
    void failedBackupKeepsEarlierBackup();
    void backupOntoWorkingFileRefused_data();
    void backupOntoWorkingFileRefused();

    // Restore tests: the chosen file is checked before anything is touched, a safety copy is kept,
    // and every failing step is rolled back.
    void restoreBringsBackDeletedCheque();
    void restoreNeverGivesOutAKeyAgain();
    void restoreOlderVersion_data();
    void restoreOlderVersion();
    void restoreRefusesFile_data();
    void restoreRefusesFile();
    void restoreWithoutFile_data();
    void restoreWithoutFile();
    void restoreCopyFails();
    void restoreRollsBackWhenRestoredFileWillNotOpen();
    void restoreReportsSafetyCopyWhenNothingOpens();

    void restoreLeavesProgramJournalMode();
    void leftoversRemovedUnlessBeingWritten();

    // Automatic backups: the settings from sysconfig.ini, once-a-day timing, and rotation of old
    // files.
    void autoBackupConfig_data();
    void autoBackupConfig();
    void autoBackupRotation();
    void autoBackupOnceADay();

    void operationsActOnConnectedFile();
};

// Pairs a fixed clock with the default backup name: DaruZuzor followed by year, month, day and
// hour, each padded to a fixed width.
void tst_DBMaintenance::defaultBackupName_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    // 9:59 still gives hour 09: the hour is cut off, not rounded.
    QTest::newRow("9 o'clock") << QDateTime(QDate(2011, 4, 20), QTime(9, 59)) << "DaruZuzor2011042009";
    // Without leading zeros these pairs used to share a name.
    QTest::newRow("12 January") << QDateTime(QDate(2026, 1, 12), QTime(10, 0)) << "DaruZuzor2026011210";
    // Padded, this row gives 2026110210 and the row above gives 2026011210. Unpadded, both would
    // start with 2026112 followed by the hour 10, so the two files would share a name.
    QTest::newRow("2 November") << QDateTime(QDate(2026, 11, 2), QTime(10, 0)) << "DaruZuzor2026110210";
    QTest::newRow("1st at 12") << QDateTime(QDate(2026, 3, 1), QTime(12, 0)) << "DaruZuzor2026030112";
    // Unpadded, this row and the one above would both read 20263112 (month 3, then day 11 and hour
    // 2, or day 1 and hour 12). Padding gives 2026031102 and 2026030112.
    QTest::newRow("11th at 2") << QDateTime(QDate(2026, 3, 11), QTime(2, 0)) << "DaruZuzor2026031102";
    // Five minutes past midnight gives hour 00, so the hour part keeps its two digits.
    QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 5)) << "DaruZuzor2026123100";
}

void tst_DBMaintenance::defaultBackupName()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    // The same name must come out of both entry points: alone, and inside the full target path.
    QCOMPARE(DBMaintenance::DefaultBackupName(now), expected);
    // A typed name of blanks counts as no name: the default name is used, and ".mdb" is appended
    // inside the folder.
    QCOMPARE(DBMaintenance::BackupTarget(QStringLiteral("/b"), QStringLiteral("  "), now),
             QString(u"/b/" + expected + u".mdb"));
}

// Pairs what the user typed with the file name the backup must get, with the clock fixed at 8:07.
void tst_DBMaintenance::backupWritesConsistentCopy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    // No typed name falls back to the default name, with hour 08 taken from the fixed clock.
    QTest::newRow("no name") << ""
                             << "DaruZuzor2026121308.mdb";
    QTest::newRow("blanks only") << "   "
                                 << "DaruZuzor2026121308.mdb";
    QTest::newRow("name") << "月末"
                          << "月末.mdb";
    // Blanks are trimmed at both ends only; the blank inside the name stays.
    QTest::newRow("name with blanks") << "  十二月 备份  "
                                      << "十二月 备份.mdb";
    // An extension the user typed is not stripped: ".mdb" is always appended, so "abc.mdb" becomes
    // "abc.mdb.mdb".
    QTest::newRow("name with the extension") << "abc.mdb"
                                             << "abc.mdb.mdb";
}

void tst_DBMaintenance::backupWritesConsistentCopy()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);
    TestDatabase db;
    QTemporaryDir target;
    QVERIFY(addCheque(db.data, QStringLiteral("10203040"), 1234.56));
    // Fixes the clock so that the default names in the data rows are predictable.
    SetNow(QDateTime(QDate(2026, 12, 13), QTime(8, 7)));

    DBMaintenance maintenance(db.data);
    const DBMaintenance::Result result = maintenance.Backup(target.path(), typed);

    QCOMPARE(result.outcome, Outcome::Done);
    QCOMPARE(result.file, target.filePath(file));
    // The copy must be readable and writable by its owner alone, like the working file.
    QVERIFY(ownerOnly(result.file));
    // Only the finished copy may be left in the folder: no part file, no journal.
    QCOMPARE(filesIn(target.path()), QStringList{file});
    QVERIFY2(DBMaintenance::CheckDatabaseFile(result.file).isEmpty(),
             qPrintable(DBMaintenance::CheckDatabaseFile(result.file)));
    // dumpOf reads every table row by row, so equal dumps mean the copy has the same content as
    // the live connection.
    QCOMPARE(dumpOf(result.file), dumpOf(db.data.database()));
    // A backup must never leave the program without its working connection.
    expectConnectedTo(db.data, db.path());
}

// Default names go down to the hour only, so a second backup in the same hour overwrites the
// first.
void tst_DBMaintenance::backupTwiceInOneHourReplacesFirst()
{
    TestDatabase db;
    QTemporaryDir target;
    DBMaintenance maintenance(db.data);
    SetNow(QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    QVERIFY(addCheque(db.data, QStringLiteral("first"), 1));
    QCOMPARE(maintenance.Backup(target.path(), {}).outcome, Outcome::Done);

    SetNow(QDateTime(QDate(2026, 12, 13), QTime(10, 55)));
    QVERIFY(addCheque(db.data, QStringLiteral("second"), 2));
    // At 10:55 the default name is still the one for hour 10, the same as at 10:05.
    const DBMaintenance::Result second = maintenance.Backup(target.path(), {});

    QCOMPARE(second.outcome, Outcome::Done);
    QCOMPARE(filesIn(target.path()), QStringList{QStringLiteral("DaruZuzor2026121310.mdb")});
    QCOMPARE(dumpOf(second.file), dumpOf(db.data.database()));
    // Two cheques in the file shows that it was rewritten from the current data, not left as the
    // first copy.
    QCOMPARE(dumpOf(second.file)[QStringLiteral("BCheckList")].size(), 2);

    // An hour later the name differs and the earlier backup stays.
    SetNow(QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    // At 11:00 the hour part changes, so a second file is written beside the first.
    QCOMPARE(maintenance.Backup(target.path(), {}).outcome, Outcome::Done);
    QCOMPARE(filesIn(target.path()).size(), 2);
}

void tst_DBMaintenance::backupWhileQueryIsOpen()
{
    TestDatabase db;
    QTemporaryDir target;
    // 300 cheques numbered from 10000000, enough rows for the held result set to stop in the
    // middle of them.
    QVERIFY(addCheques(db.data, 10000000, 300));
    // Rows in other tables make the comparison below cover more than one table.
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into SKRList (SKR, KHYH, YHZH) values (?, ?, ?)"),
                                {QStringLiteral("某公司"), QStringLiteral("建行"), QStringLiteral("6217")}));
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into YTList (YT) values (?)"), {QStringLiteral("差旅费")}));

    // Another form holds a result set in the middle of its rows.
    auto held = db.data.OpenQuery(QStringLiteral("select ZPHM from BCheckList order by ID"));
    QVERIFY(held->isValid());

    DBMaintenance maintenance(db.data);
    const DBMaintenance::Result result = maintenance.Backup(target.path(), QStringLiteral("held"));
    QCOMPARE(result.outcome, Outcome::Done);

    const Dump copy = dumpOf(result.file);
    const Dump working = dumpOf(db.data.database());
    QCOMPARE(copy[QStringLiteral("BCheckList")].size(), 300);
    // Comparing table by table and row by row makes a failure name the table and the row, not just
    // report that two whole dumps differ.
    for (auto table = working.cbegin(); table != working.cend(); ++table) {
        QCOMPARE(copy[table.key()].size(), table.value().size());
        for (int row = 0; row < table.value().size(); ++row)
            QCOMPARE(copy[table.key()][row], table.value()[row]);
    }
    // The held result set reads on: the connection was never closed under it.
    QVERIFY(held->next());
    // The held query stood on the first cheque, 10000000, so the next row must be 10000001: it
    // kept its place across the backup.
    QCOMPARE(held->value(0).toString(), QStringLiteral("10000001"));
    expectConnectedTo(db.data, db.path());
}

void tst_DBMaintenance::backupFailures_data()
{
    // Each row must fail before anything is written. The checks below require that scratch still
    // holds only "plain" and that the working folder is unchanged.
    QTest::addColumn<QString>("folder"); // relative to a scratch folder that holds a regular file "plain"
    QTest::addColumn<QString>("typed");
    // The folder cannot be created, because "plain" is a regular file and not a folder.
    QTest::newRow("folder under a regular file") << "plain/sub"
                                                 << "x";
    QTest::newRow("regular file as folder") << "plain"
                                            << "x";
    QTest::newRow("missing folder") << "missing"
                                    << "x";
    // "." is the scratch folder itself, which is valid. Here the failure must come from the
    // separator inside the typed name.
    QTest::newRow("slash in the name") << "."
                                       << "a/b";
    QTest::newRow("backslash in the name") << "."
                                           << "a\\b";
    // A null QString, unlike an empty one, is passed through as it is, not joined to the scratch
    // path.
    QTest::newRow("no folder") << QString() << "x";
}

void tst_DBMaintenance::backupFailures()
{
    QFETCH(QString, folder);
    QFETCH(QString, typed);
    TestDatabase db;
    QTemporaryDir scratch;
    QVERIFY(writeFile(scratch.filePath(QStringLiteral("plain")), "not a folder"));
    const QByteArray before = digestOf(db.path());

    DBMaintenance maintenance(db.data);
    const DBMaintenance::Result result =
        maintenance.Backup(folder.isNull() ? QString() : scratch.filePath(folder), typed);

    // Each row must report CopyFailed with a reason the user can read.
    QCOMPARE(result.outcome, Outcome::CopyFailed);
    QVERIFY(!result.detail.isEmpty());
    QCOMPARE(filesIn(scratch.path()), QStringList{QStringLiteral("plain")});
    QCOMPARE(filesIn(db.folder()), QStringList{QStringLiteral("DaruZuzor.mdb")});
    // Byte-for-byte the same working file: a failed backup must not write to it.
    QCOMPARE(digestOf(db.path()), before);
    expectConnectedTo(db.data, db.path());
}

void tst_DBMaintenance::failedBackupKeepsEarlierBackup()
{
    TestDatabase db;
    QTemporaryDir target;
    QVERIFY(addCheque(db.data, QStringLiteral("kept"), 5));
    // A temporary, plain DBMaintenance writes the earlier backup that the faulty one then tries to
    // replace.
    QCOMPARE(DBMaintenance(db.data).Backup(target.path(), QStringLiteral("monthly")).outcome, Outcome::Done);
    const QString earlier = target.filePath(QStringLiteral("monthly.mdb"));
    const QByteArray earlierBytes = digestOf(earlier);

    QVERIFY(addCheque(db.data, QStringLiteral("later"), 6));
    FaultyMaintenance faulty(db.data);
    // The new copy gets written, but the rename that would put it over monthly.mdb is refused.
    faulty.failReplace = true;
    const DBMaintenance::Result result = faulty.Backup(target.path(), QStringLiteral("monthly"));

    QCOMPARE(result.outcome, Outcome::CopyFailed);
    // The earlier backup keeps its bytes, because the new copy only takes its place in the final
    // rename.
    QCOMPARE(digestOf(earlier), earlierBytes);
    // The part file of the failed attempt is removed, leaving only the earlier backup.
    QCOMPARE(filesIn(target.path()), QStringList{QStringLiteral("monthly.mdb")});
    expectConnectedTo(db.data, db.path());
}

void tst_DBMaintenance::backupOntoWorkingFileRefused_data()
{
    QTest::addColumn<QString>("folder"); // relative to the program folder
    QTest::addColumn<QString>("typed");
    // An empty folder means the folder that holds DaruZuzor.mdb, so the target would be the
    // working file itself.
    QTest::newRow("program folder") << ""
                                    << "DaruZuzor";
    // The typed name is trimmed before the comparison, so blanks around it do not get past the
    // refusal.
    QTest::newRow("with blanks") << ""
                                 << "  DaruZuzor ";
    // "sub/.." leads back to the same folder and must be recognised as it.
    QTest::newRow("dotted path") << "sub/.."
                                 << "DaruZuzor";
    // "link" is a symbolic link to the database's folder, so the comparison must resolve links and
    // not just compare paths as text.
    QTest::newRow("through a link") << "link"
                                    << "DaruZuzor";
}

void tst_DBMaintenance::backupOntoWorkingFileRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, typed);
    TestDatabase db;
    QVERIFY(QDir(db.folder()).mkdir(QStringLiteral("sub")));
    // QFile::link creates a symbolic link on Unix, which is what the "through a link" row uses.
    QVERIFY(QFile::link(db.dir.path(), db.folder() + u"link"));
    QVERIFY(addCheque(db.data, QStringLiteral("mine"), 7));
    const QByteArray before = digestOf(db.path());

    const DBMaintenance::Result result = DBMaintenance(db.data).Backup(db.folder() + folder, typed);

    // A refusal has its own outcome, SameAsWorking, not CopyFailed.
    QCOMPARE(result.outcome, Outcome::SameAsWorking);
    QCOMPARE(digestOf(db.path()), before);
    QCOMPARE(filesIn(db.folder()), QStringList{QStringLiteral("DaruZuzor.mdb")});
    expectConnectedTo(db.data, db.path());
    // The cheque added just before must still be there: the working file was neither replaced nor
    // emptied.
    QVERIFY(hasCheque(db.data, QStringLiteral("mine")));
}

void tst_DBMaintenance::restoreBringsBackDeletedCheque()
{
    TestDatabase db;
    QTemporaryDir target;
    // The seconds are fixed as well, because the name of the safety copy carries them.
    SetNow(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    QVERIFY(addCheque(db.data, QStringLiteral("00112233"), 888.88));
    DBMaintenance maintenance(db.data);
    const DBMaintenance::Result backup = maintenance.Backup(target.path(), {});
    QCOMPARE(backup.outcome, Outcome::Done);

    QVERIFY(db.data.ExecCommand(QStringLiteral("delete from BCheckList where ZPHM = ?"), {QStringLiteral("00112233")}));
    // A cheque added after the backup, which the restore must make disappear.
    QVERIFY(addCheque(db.data, QStringLiteral("afterwards"), 1));
    const Dump beforeRestore = dumpOf(db.data.database());
    QVERIFY(!hasCheque(db.data, QStringLiteral("00112233")));

    // Another form's result set is dropped with the old file; it must not get in the way.
    auto held = db.data.OpenQuery(QStringLiteral("select ZPHM from BCheckList order by ID"));
    // The restore runs while a result set from the old file is still held.
    const DBMaintenance::Result result = maintenance.Restore(backup.file);
    // The held result set gives no further rows, and the restore went through in spite of it.
    QVERIFY(!held->next());
    // Releases the last query on the old file before the checks below use the connection.
    held.reset();

    QCOMPARE(result.outcome, Outcome::Done);
    // After a restore the program must be connected again, here to the restored file.
    QVERIFY(result.reconnected);
    QCOMPARE(result.file, backup.file);
    expectConnectedTo(db.data, db.path());
    QVERIFY(hasCheque(db.data, QStringLiteral("00112233")));
    QVERIFY(!hasCheque(db.data, QStringLiteral("afterwards")));
    QCOMPARE(dumpOf(db.data.database()), dumpOf(backup.file));

    // The state before the restore is kept beside the working file, dated.
    QCOMPARE(result.safetyCopy, QString(db.folder() + u"DaruZuzor还原前20261213093015.mdb"));
    // The safety copy holds the state from just before the restore, including the deleted cheque's
    // absence.
    QCOMPARE(dumpOf(result.safetyCopy), beforeRestore);
    QCOMPARE(filesIn(db.folder()),
             (QStringList{QStringLiteral("DaruZuzor.mdb"), QStringLiteral("DaruZuzor还原前20261213093015.mdb")}));

    // A second restore in the same second keeps both safety copies.
    QCOMPARE(maintenance.Restore(backup.file).outcome, Outcome::Done);
    // Three files means the second safety copy got a name of its own, even within the same second.
    QCOMPARE(filesIn(db.folder()).size(), 3);
}

void tst_DBMaintenance::restoreNeverGivesOutAKeyAgain()
{
    TestDatabase db;
    QTemporaryDir target;
    QVERIFY(addCheque(db.data, QStringLiteral("in the backup"), 1));
    DBMaintenance maintenance(db.data);
    const DBMaintenance::Result backup = maintenance.Backup(target.path(), QStringLiteral("older"));
    QCOMPARE(backup.outcome, Outcome::Done);

    // Saved after the backup; an entry form may still hold its key when the backup comes back.
    QVariant heldCheque;
    QVariant heldPurpose;
    // The third argument of ExecCommand receives the key of the inserted row, which the
    // comparisons below use.
    QVERIFY(
        db.data.ExecCommand(QStringLiteral("insert into BCheckList (ZPHM, JE) values ('held', 2)"), {}, &heldCheque));
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into YTList (YT) values ('held')"), {}, &heldPurpose));

    QCOMPARE(maintenance.Restore(backup.file).outcome, Outcome::Done);
    // The rows are exactly the backup's, even though the key counters below differ from it.
    QCOMPARE(dumpOf(db.data.database()), dumpOf(backup.file)); // the rows are the backup's

    QVariant newCheque;
    QVariant newPurpose;
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into BCheckList (ZPHM, JE) values ('new', 3)"), {}, &newCheque));
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into YTList (YT) values ('new')"), {}, &newPurpose));
    // A key that was given out before the restore must never be given out again, so the new key
    // has to be larger than the held one.
    QVERIFY2(newCheque.toLongLong() > heldCheque.toLongLong(), qPrintable(newCheque.toString()));
    QVERIFY2(newPurpose.toLongLong() > heldPurpose.toLongLong(), qPrintable(newPurpose.toString()));

    // A backup with higher counters than the working file keeps its own.
    QVERIFY(db.data.ExecCommand(QStringLiteral("delete from BCheckList")));
    const DBMaintenance::Result higher = maintenance.Backup(target.path(), QStringLiteral("higher"));
    QCOMPARE(higher.outcome, Outcome::Done);
    // Lowering the working counter to 1 makes the backup's counter the higher of the two.
    QVERIFY(db.data.ExecCommand(QStringLiteral("update sqlite_sequence set seq = 1 where name = 'BCheckList'")));
    QCOMPARE(maintenance.Restore(higher.file).outcome, Outcome::Done);
    QVariant afterHigher;
    QVERIFY(
        db.data.ExecCommand(QStringLiteral("insert into BCheckList (ZPHM, JE) values ('later', 4)"), {}, &afterHigher));
    // The larger counter wins: the backup's counter equals newCheque's key, so the next key is
    // newCheque's key plus 1.
    QCOMPARE(afterHigher.toLongLong(), newCheque.toLongLong() + 1);
}

void tst_DBMaintenance::restoreOlderVersion_data()
{
    QTest::addColumn<bool>("safetyCopy");
    QTest::newRow("register of version 1") << false;
    // Schema::Upgrade keeps a copy of a version 1 file named old.mdb.v1-….bak. A safety copy like
    // that must be restorable too.
    QTest::newRow("safety copy an upgrade kept") << true;
}

void tst_DBMaintenance::restoreOlderVersion()
{
    QFETCH(bool, safetyCopy);
    TestDatabase db;
    QTemporaryDir scratch;
    QString chosen = scratch.filePath(QStringLiteral("old.mdb"));
    // A version 1 register holding 40 cheques numbered from 30000000, all of which are expected
    // back after the restore.
    QCOMPARE(olderRegister(chosen, 1, 30000000, 40), QString());
    if (safetyCopy) {
        {
            // The inner block closes the side connection before the folder is listed and the file
            // is read.
            SideConnection file(chosen);
            QCOMPARE(Schema::Upgrade(file.db(), chosen), QString());
        }
        // Exactly one copy of the version 1 file is expected, and the test then restores that copy
        // instead of old.mdb.
        const QStringList kept = QDir(scratch.path()).entryList({QStringLiteral("old.mdb.v1-*.bak")});
        QCOMPARE(kept.size(), 1);
        chosen = scratch.filePath(kept.first());
    }
    const Dump older = dumpOf(chosen);
    const QByteArray chosenBytes = digestOf(chosen);
    QVERIFY2(DBMaintenance::CheckDatabaseFile(chosen).isEmpty(), qPrintable(DBMaintenance::CheckDatabaseFile(chosen)));

    // Keys given out in the working file before the restore, in a table of version 1 and in a newer one.
    QVERIFY(addCheques(db.data, 1, 60));
    QVariant loggedBefore;
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into ChequeLog (ChequeID, Kind) values (1, '打印')"), {},
                                &loggedBefore));

    const DBMaintenance::Result result = DBMaintenance(db.data).Restore(chosen);

    QCOMPARE(result.outcome, Outcome::Done);
    expectConnectedTo(db.data, db.path());
    // The restored register is upgraded to the current version, whatever version the chosen file
    // had.
    QCOMPARE(Schema::FileVersion(db.data.database()), Schema::Version);
    QCOMPARE(dumpOf(db.data.database())[QStringLiteral("BCheckList")].size(), 40);
    // The third column of each dumped row is passed to hasCheque, once for every row of the older
    // file.
    for (const QVariantList &row : older[QStringLiteral("BCheckList")])
        QVERIFY(hasCheque(db.data, row.at(2).toString()));
    // The chosen file keeps its bytes: the upgrade runs on the copy, never on the source.
    QCOMPARE(digestOf(chosen), chosenBytes);
    QCOMPARE(filesIn(db.folder()).size(), 2); // the working file and its safety copy
    // The search index of the newer versions finds the restored cheques.
    ChequeFilter filter{QDate(2025, 1, 1), QDate(2025, 12, 31), true, QStringLiteral("30000039"), {}, {}, {}};
    // Searches for the last of the 40 restored numbers, 30000039, within its year.
    const auto listed = ChequeStore(db.data).List(filter);
    QVERIFY(listed->isValid());
    // isValid followed by a failing next means exactly one cheque was found.
    QVERIFY(!listed->next());

    QVariant cheque;
    QVariant logged;
    QVERIFY(db.data.ExecCommand(QStringLiteral("insert into BCheckList (ZPHM, JE) values ('new', 3)"), {}, &cheque));
    QVERIFY(
        db.data.ExecCommand(QStringLiteral("insert into ChequeLog (ChequeID, Kind) values (1, '打印')"), {}, &logged));
    // The working counter stood at 60 before the restore, which is higher than the restored
    // file's, so the next key is 61.
    QCOMPARE(cheque.toLongLong(), 61);
    // ChequeLog is a table that version 1 lacks, and its counter from before the restore must
    // still hold.
    QVERIFY2(logged.toLongLong() > loggedBefore.toLongLong(), qPrintable(logged.toString()));
}

void tst_DBMaintenance::restoreRefusesFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("truncated database") << "truncated";
    QTest::newRow("damaged page") << "damaged";
    QTest::newRow("foreign SQLite file") << "foreign";
    QTest::newRow("our mark without our tables") << "tables";
    QTest::newRow("our mark and tables, other columns") << "columns";
    QTest::newRow("a newer table missing") << "no ChequeBook";
    QTest::newRow("a newer table with other columns") << "other ChequeLog";
}

// Every kind of file must be refused as NotADatabase before anything changes: the working file,
// the chosen file and both folders are compared afterwards.
void tst_DBMaintenance::restoreRefusesFile()
{
    QFETCH(QString, kind);
    TestDatabase db;
    QTemporaryDir scratch;
    // 300 cheques make the backup used for "truncated" and "damaged" larger than eight pages,
    // which is checked below.
    QVERIFY(addCheques(db.data, 20000000, 300));
    const QString chosen = scratch.filePath(QStringLiteral("chosen.mdb"));

    if (kind == u"text") {
        QVERIFY(writeFile(chosen, QStringLiteral("出票日期,支票号码\n2026-12-01,1234\n").toUtf8()));
    } else if (kind == u"empty") {
        QVERIFY(writeFile(chosen, {}));
    } else if (kind == u"truncated" || kind == u"damaged") {
        QCOMPARE(DBMaintenance(db.data).Backup(scratch.path(), QStringLiteral("chosen")).outcome, Outcome::Done);
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Assumes 4096-byte pages. More than eight of them means that halving the file, or
        // overwriting inside the fourth page, damages data and not empty space.
        QVERIFY(file.size() > 8 * 4096);
        if (kind == u"truncated") {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            // Lands 8 bytes into the fourth page, past its start, and overwrites 512 bytes there
            // with a fixed filler byte.
            QVERIFY(file.seek(3 * 4096 + 8));
            file.write(QByteArray(512, '\xA5'));
        }
    } else if (kind == u"foreign") {
        // A valid SQLite file with a table called BCheckList, but without the program's marks,
        // must still be refused.
        QCOMPARE(createSqliteFile(chosen,
                                  {QStringLiteral("create table BCheckList (ID integer primary key, JE numeric)"),
                                   QStringLiteral("insert into BCheckList (JE) values (1)")}),
                 QString());
    } else if (kind == u"no ChequeBook" || kind == u"other ChequeLog") {
        // Starts from a complete register of the current version, so that the only fault is the
        // change to ChequeBook or ChequeLog.
        QCOMPARE(olderRegister(chosen, Schema::Version, 1, 3), QString());
        QCOMPARE(createSqliteFile(chosen,
                                  kind == u"no ChequeBook"
                                      ? QStringList{QStringLiteral("drop table ChequeBook")}
                                      : QStringList{QStringLiteral("drop table ChequeLog"),
                                                    QStringLiteral("create table ChequeLog (ID integer primary key,"
                                                                   " ChequeID integer, Note text)")}),
                 QString());
    } else {
        // The remaining kinds, "tables" and "columns": the program's application_id and
        // user_version are set, but the tables do not match the program's.
        QStringList statements = {QStringLiteral("create table BCheckList (ID integer primary key, JE numeric)"),
                                  QStringLiteral("pragma application_id = %1").arg(Schema::ApplicationId),
                                  QStringLiteral("pragma user_version = %1").arg(Schema::Version)};
        // Tables with the program's names but other columns must be refused too.
        if (kind == u"columns")
            statements << QStringLiteral("create table QNUser (ID integer primary key, UserName text, Psw text)")
                       << QStringLiteral("create table YTList (ID integer primary key, YT text)")
                       << QStringLiteral("create table SKRList (ID integer primary key, SKR text)");
        QCOMPARE(createSqliteFile(chosen, statements), QString());
    }
    const QByteArray chosenBytes = digestOf(chosen);
    const QByteArray workingBytes = digestOf(db.path());

    const DBMaintenance::Result result = DBMaintenance(db.data).Restore(chosen);

    // Every one of these kinds is reported as NotADatabase, each with a reason.
    QCOMPARE(result.outcome, Outcome::NotADatabase);
    QVERIFY(!result.detail.isEmpty());
    QCOMPARE(digestOf(db.path()), workingBytes);
    QCOMPARE(digestOf(chosen), chosenBytes);
    // A refused file leaves no safety copy and no part file beside the working file.
    QCOMPARE(filesIn(db.folder()), QStringList{QStringLiteral("DaruZuzor.mdb")});
    QCOMPARE(filesIn(scratch.path()), QStringList{QStringLiteral("chosen.mdb")});
    expectConnectedTo(db.data, db.path());
    // All 300 cheques are still readable through the connection.
    QCOMPARE(dumpOf(db.data.database())[QStringLiteral("BCheckList")].size(), 300);
}

void tst_DBMaintenance::restoreWithoutFile_data()
{
    // Compares each chosen path with its outcome and with the exact detail text shown to the user.
    QTest::addColumn<QString>("chosen"); // "@" stands for the working file
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("detail");
    // Nothing chosen is not an error: NoFileChosen comes without a detail.
    QTest::newRow("nothing selected") << "" << Outcome::NoFileChosen << "";
    QTest::newRow("blanks") << "  " << Outcome::NoFileChosen << "";
    // Each detail is CheckDatabaseFile's text with two characters placed before it, which the test
    // strips off with mid(2) below.
    QTest::newRow("file gone") << "/nonexistent/DaruZuzor2026121300.mdb" << Outcome::CopyFailed << "所选文件不存在";
    QTest::newRow("folder") << "/" << Outcome::CopyFailed << "所选文件是一个文件夹，不是文件";
    QTest::newRow("device") << "/dev/null" << Outcome::CopyFailed << "所选文件不是普通文件（是设备、管道或套接字）";
    // The working file itself cannot be restored onto itself; the test puts the real working path
    // in place of "@".
    QTest::newRow("working file") << "@" << Outcome::SameAsWorking << "";
}

void tst_DBMaintenance::restoreWithoutFile()
{
    QFETCH(QString, chosen);
    QFETCH(Outcome, outcome);
    QFETCH(QString, detail);
    TestDatabase db;
    QVERIFY(addCheque(db.data, QStringLiteral("mine"), 7));
    const QByteArray before = digestOf(db.path());

    const DBMaintenance::Result result = DBMaintenance(db.data).Restore(chosen == u"@" ? db.path() : chosen);

    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.detail, detail);
    // Only the rows with a detail reach CheckDatabaseFile, and it must give that detail without
    // its first two characters.
    if (!detail.isEmpty())
        QCOMPARE(DBMaintenance::CheckDatabaseFile(chosen), detail.mid(2)); // "文件…"
    // Every row, even one that stops early, must leave the program connected.
    QVERIFY(result.reconnected);
    QCOMPARE(digestOf(db.path()), before);
    QCOMPARE(filesIn(db.folder()), QStringList{QStringLiteral("DaruZuzor.mdb")});
    expectConnectedTo(db.data, db.path());
}

void tst_DBMaintenance::restoreCopyFails()
{
    TestDatabase db;
    QTemporaryDir target;
    QCOMPARE(DBMaintenance(db.data).Backup(target.path(), QStringLiteral("old")).outcome, Outcome::Done);
    QVERIFY(addCheque(db.data, QStringLiteral("mine"), 7));
    const Dump before = dumpOf(db.data.database());

    // The safety copy is written; the swap of the working file fails.
    FaultyMaintenance faulty(db.data);
    faulty.failReplaceOnto = db.path();
    const DBMaintenance::Result result = faulty.Restore(target.filePath(QStringLiteral("old.mdb")));

    // The failed swap is reported as CopyFailed, and the program must still be connected
    // afterwards.
    QCOMPARE(result.outcome, Outcome::CopyFailed);
    QVERIFY(result.reconnected);
    expectConnectedTo(db.data, db.path());
    QCOMPARE(dumpOf(db.data.database()), before);
    // Only the safety copy is left beside the working file, no half-made file.
    QCOMPARE(filesIn(db.folder()).size(), 2);
    // The safety copy is complete even though the restore failed.
    QCOMPARE(dumpOf(result.safetyCopy), before);
}

void tst_DBMaintenance::restoreRollsBackWhenRestoredFileWillNotOpen()
{
    TestDatabase db;
    QTemporaryDir target;
    QCOMPARE(DBMaintenance(db.data).Backup(target.path(), QStringLiteral("old")).outcome, Outcome::Done);
    QVERIFY(addCheque(db.data, QStringLiteral("mine"), 7));
    const Dump before = dumpOf(db.data.database());

    FaultyMaintenance faulty(db.data);
    // The restored file is treated as unopenable, after which the working file from before is put
    // back and opens.
    faulty.failReopens = 1;
    const DBMaintenance::Result result = faulty.Restore(target.filePath(QStringLiteral("old.mdb")));

    QCOMPARE(result.outcome, Outcome::ReopenFailed);
    QVERIFY(result.reconnected);
    // Two renames onto the working path: one to put the restored file in place, one to put the
    // earlier file back.
    QCOMPARE(faulty.replaced.count(db.path()), 2); // restored, then put back
    expectConnectedTo(db.data, db.path());
    // The cheque added after the backup is back, because the earlier file was put back.
    QVERIFY(hasCheque(db.data, QStringLiteral("mine")));
    QCOMPARE(dumpOf(db.data.database()), before);
    // The safety copy is kept even after the rollback.
    QVERIFY(QFileInfo::exists(result.safetyCopy));
    QCOMPARE(filesIn(db.folder()).size(), 2);
}

void tst_DBMaintenance::restoreReportsSafetyCopyWhenNothingOpens()
{
    TestDatabase db;
    QTemporaryDir target;
    QCOMPARE(DBMaintenance(db.data).Backup(target.path(), QStringLiteral("old")).outcome, Outcome::Done);
    QVERIFY(addCheque(db.data, QStringLiteral("mine"), 7));
    const Dump before = dumpOf(db.data.database());

    FaultyMaintenance faulty(db.data);
    // Both the restored file and the file put back fail to open, so the program ends without a
    // connection.
    faulty.failReopens = 2;
    const DBMaintenance::Result result = faulty.Restore(target.filePath(QStringLiteral("old.mdb")));

    QCOMPARE(result.outcome, Outcome::ReopenFailed);
    // reconnected tells the caller that no connection is open, and the safety copy's path is the
    // one to report.
    QVERIFY(!result.reconnected);
    QCOMPARE(dumpOf(result.safetyCopy), before);
    // The working file is the one from before all the same, and the next operation connects again.
    QCOMPARE(dumpOf(db.path()), before);
    // A fresh DBMaintenance, not the faulty one, reconnects even for an operation that ends with
    // NoFileChosen.
    QCOMPARE(DBMaintenance(db.data).Restore({}).outcome, Outcome::NoFileChosen);
    expectConnectedTo(db.data, db.path());
}

void tst_DBMaintenance::operationsActOnConnectedFile()
{
    TestDatabase db;
    QTemporaryDir elsewhere;
    QTemporaryDir target;
    const QString configured = elsewhere.filePath(QStringLiteral("DaruZuzor.mdb"));
    // A second register in another folder, which the configuration names as the database to use.
    QCOMPARE(Schema::CreateDatabaseFile(configured, QStringLiteral("pw")), QString());
    QVERIFY(QDir(db.folder()).mkdir(QStringLiteral("ini")));
    // Points AccessDBPath at that folder, so that the connection goes there and not to the file
    // beside the program.
    QVERIFY(writeFile(db.folder() + u"ini/sysconfig.ini",
                      (u"[SYSCONFIG]\nAccessDBPath=" + elsewhere.path() + u"\nCHKAccessDBPath=0\n").toUtf8()));
    // Reconnects through the configuration; from here on, every operation must act on the
    // configured file.
    QVERIFY(db.data.ConnectDB());
    QCOMPARE(db.data.ConnectedFile(), configured);
    // The file beside the program must keep these bytes through the backup and the restore.
    const QByteArray besideProgram = digestOf(db.path());

    QVERIFY(addCheque(db.data, QStringLiteral("configured"), 3));
    DBMaintenance maintenance(db.data);
    const DBMaintenance::Result backup = maintenance.Backup(target.path(), QStringLiteral("b"));
    QCOMPARE(backup.outcome, Outcome::Done);
    QCOMPARE(dumpOf(backup.file), dumpOf(db.data.database()));

    // Backing up onto the configured file is refused; onto the unused file beside the program it is not.
    QCOMPARE(maintenance.Backup(elsewhere.path(), QStringLiteral("DaruZuzor")).outcome, Outcome::SameAsWorking);

    // Empties the configured file, so the restore must bring its cheque back.
    QVERIFY(db.data.ExecCommand(QStringLiteral("delete from BCheckList")));
    const DBMaintenance::Result restore = maintenance.Restore(backup.file);
    QCOMPARE(restore.outcome, Outcome::Done);
    // The safety copy is placed beside the configured file, not beside the program.
    QVERIFY(restore.safetyCopy.startsWith(elsewhere.path() + u'/'));
    expectConnectedTo(db.data, configured);
    QVERIFY(hasCheque(db.data, QStringLiteral("configured")));
    // The unused file beside the program is never touched.
    QCOMPARE(digestOf(db.path()), besideProgram);
}

void tst_DBMaintenance::restoreLeavesProgramJournalMode()
{
    TestDatabase db;
    QTemporaryDir target;
    QVERIFY(addCheque(db.data, QStringLiteral("from the backup"), 9));
    const DBMaintenance::Result backup = DBMaintenance(db.data).Backup(target.path(), QStringLiteral("wal"));
    QCOMPARE(backup.outcome, Outcome::Done);
    {
        // The inner block closes the side connection so that the backup is left in WAL mode on
        // disk before the restore reads it.
        SideConnection file(backup.file);
        QSqlQuery query(file.db());
        QVERIFY(query.exec(QStringLiteral("pragma journal_mode = wal")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
    }

    DBMaintenance maintenance(db.data);
    QCOMPARE(maintenance.Restore(backup.file).outcome, Outcome::Done);
    auto mode = db.data.OpenQuery(QStringLiteral("pragma journal_mode"));
    // The working file keeps the journal mode "delete" after the restore, whatever mode the backup
    // had.
    QCOMPARE(mode->value(0).toString(), QStringLiteral("delete"));
    QVERIFY(hasCheque(db.data, QStringLiteral("from the backup")));
    // The restored working file is readable and writable by its owner alone, like the copies.
    QVERIFY(ownerOnly(db.path()));
    QCOMPARE(filesIn(db.folder()).size(), 2); // the working file and its safety copy
}

void tst_DBMaintenance::leftoversRemovedUnlessBeingWritten()
{
    TestDatabase db;
    QTemporaryDir target;
    // Names that RemoveLeftovers' pattern matches: a leading dot, ".part-" followed by twelve hex
    // digits, and optionally a journal suffix.
    const QStringList leftovers = {QStringLiteral(".x.mdb.part-0123456789ab"),
                                   QStringLiteral(".x.mdb.part-0123456789ab-journal"),
                                   QStringLiteral(".DaruZuzor.mdb.part-ba9876543210-wal")};
    // Not matched, so never removed: the first has no leading dot, and the second has no ".part-"
    // part.
    const QStringList kept = {QStringLiteral("notes.part-0123456789ab"), QStringLiteral(".hidden.mdb")};
    for (const QString &name : leftovers + kept)
        QVERIFY(writeFile(target.filePath(name), "x"));
    // Another process writing a part file holds SQLite's lock on it.
    const QString busy = target.filePath(QStringLiteral(".y.mdb.part-00000000000f"));
    QProcess writer;
    // The sqlite3 shell plays the other process; it reads its statements from standard input.
    writer.start(QStringLiteral("sqlite3"), {busy});
    QVERIFY(writer.waitForStarted());
    // "begin immediate" takes SQLite's reserved lock, which lies in the byte range that
    // RemoveLeftovers probes, and holds it until the transaction ends. The select prints a line
    // once the statements have run.
    writer.write("begin immediate; create table t (x); select 'locked';\n");
    // Output means the lock is held before the backup looks at the folder.
    QVERIFY(writer.waitForReadyRead(10000));

    // The backup clears leftovers in its target folder as part of its run.
    const DBMaintenance::Result result = DBMaintenance(db.data).Backup(target.path(), QStringLiteral("b"));
    QCOMPARE(result.outcome, Outcome::Done);
    // The busy part file must survive, because its lock shows it is being written.
    QStringList expected = kept + QStringList{QStringLiteral("b.mdb"), QFileInfo(busy).fileName()};
    expected.sort();
    QStringList found = filesIn(target.path());
    // The busy file's journal is judged by the lock on its part file, so it stays as well.
    // removeAll takes it out of the comparison, and does nothing if there is none.
    found.removeAll(QFileInfo(busy).fileName() + u"-journal");
    QCOMPARE(found, expected);

    // Closing standard input ends sqlite3, and the end of the process releases its lock.
    writer.closeWriteChannel();
    QVERIFY(writer.waitForFinished(10000));
    // Without the lock, the part file now counts as a leftover and is removed, and no journal may
    // remain.
    PartFiles::RemoveLeftovers(target.path());
    expected.removeAll(QFileInfo(busy).fileName());
    QCOMPARE(filesIn(target.path()), expected);
}

void tst_DBMaintenance::autoBackupConfig_data()
{
    // Each row gives lines for the SYSCONFIG section, the folder expected relative to the
    // database's folder, and the expected keep count.
    QTest::addColumn<QString>("ini");    // lines of section SYSCONFIG
    QTest::addColumn<QString>("folder"); // relative to the database's folder
    QTest::addColumn<int>("keep");
    QTest::newRow("defaults") << ""
                              << "backup" << 30;
    QTest::newRow("blank values") << "AutoBackupPath=\nAutoBackupKeep=\n"
                                  << "backup" << 30;
    QTest::newRow("relative folder") << "AutoBackupPath=copies/daily\nAutoBackupKeep=7\n"
                                     << "copies/daily" << 7;
    // An absolute folder is used as it stands, not joined to the database's folder.
    QTest::newRow("absolute folder") << "AutoBackupPath=/srv/zavuve\n"
                                     << "/srv/zavuve" << 30;
    // 0 is taken as given; autoBackupOnceADay shows that it switches automatic backups off.
    QTest::newRow("off") << "AutoBackupKeep=0\n"
                         << "backup" << 0;
    // A value that is not a number falls back to 30, not to 0.
    QTest::newRow("not a number") << "AutoBackupKeep=many\n"
                                  << "backup" << 30;
}

void tst_DBMaintenance::autoBackupConfig()
{
    QFETCH(QString, ini);
    QFETCH(QString, folder);
    QFETCH(int, keep);
    TestDatabase db;
    QVERIFY(QDir(db.folder()).mkdir(QStringLiteral("ini")));
    QVERIFY(writeFile(db.folder() + u"ini/sysconfig.ini", (u"[SYSCONFIG]\n" + ini).toUtf8()));
    const DBMaintenance::AutoBackupSettings settings = DBMaintenance(db.data).AutoBackupConfig();
    // db.folder() ends with a slash, so a relative folder is joined to it directly.
    QCOMPARE(settings.folder, folder.startsWith(u'/') ? folder : db.folder() + folder);
    QCOMPARE(settings.keep, keep);
}

void tst_DBMaintenance::autoBackupRotation()
{
    TestDatabase db;
    QTemporaryDir root;
    // Keeps three automatic backups in a folder created under the temporary root.
    const DBMaintenance::AutoBackupSettings settings{root.filePath(QStringLiteral("auto")), 3};
    QVERIFY(QDir().mkpath(settings.folder));
    // Files of other names are never rotated away.
    QVERIFY(writeFile(settings.folder + u"/月末.mdb", "x"));
    // Has the prefix of the automatic names but not the full ten-digit stamp, so rotation leaves
    // it alone.
    QVERIFY(writeFile(settings.folder + u"/DaruZuzor20261.mdb", "x"));
    DBMaintenance maintenance(db.data);
    QStringList written;
    // Five days at 18:30, each with a new cheque so that every backup is due, give five dated
    // files, of which the last three must remain.
    for (int day = 1; day <= 5; ++day) {
        SetNow(QDateTime(QDate(2026, 12, day), QTime(18, 30)));
        QVERIFY(addCheque(db.data, QString::number(day), day));
        const DBMaintenance::Result result = maintenance.AutoBackup(settings);
        QCOMPARE(result.outcome, Outcome::Done);
        written << QFileInfo(result.file).fileName();
    }
    // Files for days 1 and 2 were rotated away; the three newest and both foreign files are left.
    QCOMPARE(filesIn(settings.folder),
             (QStringList{QStringLiteral("DaruZuzor20261.mdb"), QStringLiteral("DaruZuzor2026120318.mdb"),
                          QStringLiteral("DaruZuzor2026120418.mdb"), QStringLiteral("DaruZuzor2026120518.mdb"),
                          QStringLiteral("月末.mdb")}));
    // The newest file holds the current data, including the fifth cheque.
    QCOMPARE(dumpOf(settings.folder + u"/DaruZuzor2026120518.mdb"), dumpOf(db.data.database()));
}

void tst_DBMaintenance::autoBackupOnceADay()
{
    TestDatabase db;
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("new/auto"));
    DBMaintenance maintenance(db.data);

    // keep 0 means off: NotDue, and the folder is not even created.
    QCOMPARE(maintenance.AutoBackup({folder, 0}).outcome, Outcome::NotDue); // switched off
    QVERIFY(!QFileInfo::exists(folder));

    SetNow(QDateTime(QDate(2026, 12, 1), QTime(9, 15)));
    // The first backup of the day creates the whole missing path, new/auto included.
    QCOMPARE(maintenance.AutoBackup({folder, 30}).outcome, Outcome::Done);
    // The created folder gives its owner read, write and search, and ownerOnly checks that nobody
    // else gets them.
    QCOMPARE(QFile::permissions(folder) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(ownerOnly(folder));

    // Later that day: nothing changed, nothing due; after a change the day's file holds it.
    SetNow(QDateTime(QDate(2026, 12, 1), QTime(17, 40)));
    // Nothing changed since the morning's backup, so nothing is due.
    QCOMPARE(maintenance.AutoBackup({folder, 30}).outcome, Outcome::NotDue);
    QVERIFY(addCheque(db.data, QStringLiteral("late"), 1));
    // After a change the backup is due again and rewrites the day's file.
    const DBMaintenance::Result refreshed = maintenance.AutoBackup({folder, 30});
    QCOMPARE(refreshed.outcome, Outcome::Done);
    // The day's file keeps the name from the first run that day, hour 09, instead of getting a new
    // name for hour 17.
    QCOMPARE(refreshed.file, QString(folder + u"/DaruZuzor2026120109.mdb"));
    QCOMPARE(dumpOf(refreshed.file), dumpOf(db.data.database()));
    // Once the day's file holds the change, nothing is due again.
    QCOMPARE(maintenance.AutoBackup({folder, 30}).outcome, Outcome::NotDue);

    // The next day has a file of its own.
    SetNow(QDateTime(QDate(2026, 12, 2), QTime(8, 59)));
    // A new day gets a file of its own beside the previous day's.
    QCOMPARE(maintenance.AutoBackup({folder, 30}).outcome, Outcome::Done);
    QCOMPARE(filesIn(folder),
             (QStringList{QStringLiteral("DaruZuzor2026120109.mdb"), QStringLiteral("DaruZuzor2026120208.mdb")}));

    // A folder that cannot be made fails with a reason.
    QVERIFY(writeFile(root.filePath(QStringLiteral("plain")), "x"));
    // "plain" is a regular file, so the folder below it cannot be created, and the backup must
    // fail with a reason.
    const DBMaintenance::Result failed = maintenance.AutoBackup({root.filePath(QStringLiteral("plain/auto")), 30});
    QCOMPARE(failed.outcome, Outcome::CopyFailed);
    QVERIFY(!failed.detail.isEmpty());
}

// Runs the tests with a QCoreApplication, since no widgets are used.
QTEST_GUILESS_MAIN(tst_DBMaintenance)
#include "tst_DBMaintenance.moc"
