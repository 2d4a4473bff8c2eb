// The maintenance form driven through its widgets: the folder and file choosers, the two
// buttons with their messages, and the close button; the work off the GUI thread and the
// automatic backup at exit.
#include "maintenance/DatabaseForm.h"
#include "testing/RecordingWorkArea.h"

#include "core/AppEnvironment.h"
#include "core/SysConfig.h"
#include "maintenance/ExitBackup.h"
#include "maintenance/FileSystemControls.h"
#include "maintenance/WorkProgress.h"
#include "testing/MaintenanceFixture.h"
#include "testing/RecordingDialogs.h"
#include "testing/TestDatabase.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace fixture;

// Lets DBMaintenance::Result serve as a column type in restoreMessages_data.
Q_DECLARE_METATYPE(DBMaintenance::Result)

namespace {

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The text must match exactly one item. A failed QVERIFY2 returns from this helper only, but the
// test is still marked failed.
void click(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// A click comes first, as a user's double click begins with one, and then the double click at the
// same point.
void doubleClick(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    const QPoint centre = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// setCurrentItem also selects the item in single-selection mode, which is what FileName reads.
void select(FileListBox *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    list->setCurrentItem(found.first());
}

}

class tst_uDB : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dialog answers and recorded messages, and the tabs the form removed, start empty for each
    // test.
    void init()
    {
        dialogs.clear();
        workArea.removed.clear();
    }
    // An empty date-time is passed to SetNow after each test, undoing the fixed times some tests
    // set.
    void cleanup() { SetNow({}); }

    void opensOnCurrentFolder();
    void foldersAndFilesFollowTheChoosers();
    void backupDeleteRestoreBringsChequeBack();
    void backupGoesToTheFolderClickedOnce();
    void foldersClickedOnceOrTyped();
    void restoreAnsweredNoChangesNothing();
    void messagesOfTheButtons_data();
    void messagesOfTheButtons();
    void restoreMessages_data();
    void restoreMessages();
    void closeButtonRemovesTabAndFreesForm();
    void workRunsOffTheGuiThread();
    void backupAtExit_data();
    void backupAtExit();

private:
    RecordingDialogs dialogs;
    RecordingWorkArea workArea;
    Session session;
};

void tst_uDB::opensOnCurrentFolder()
{
    TestDatabase db;
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);
    QCOMPARE(TfrmDB::Caption(), QStringLiteral("数据库管理"));
    QCOMPARE(form.windowTitle(), QStringLiteral("数据库管理"));
    QVERIFY(form.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(form.sjk->title(), QStringLiteral("数据库备份"));
    QCOMPARE(form.GroupBox1->title(), QStringLiteral("数据库还原"));
    QVERIFY(form.backName->text().isEmpty());
    // All three folder and file controls start on the process's current folder.
    QCOMPARE(form.DirName->Directory(), QDir::currentPath());
    QCOMPARE(form.DirectoryListBox1->Directory(), QDir::currentPath());
    QCOMPARE(form.FileList->Directory(), QDir::currentPath());
    QCOMPARE(form.FileList->Mask(), QStringLiteral("*.mdb"));
    // The places offered include the home folder and the root.
    QVERIFY(form.DriverName->findData(QDir::homePath()) >= 0);
    QVERIFY(form.DriverName->findData(QStringLiteral("/")) >= 0);
}

void tst_uDB::foldersAndFilesFollowTheChoosers()
{
    TestDatabase db;
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("备份/2026")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("other")));
    // Of these four files only the two ending in .mdb, in either case, match the mask.
    for (const char *name : {"备份/b.mdb", "备份/A.MDB", "备份/notes.txt", "备份/c.mdb.bak"})
        QVERIFY(writeFile(root.filePath(QString::fromUtf8(name)), "x"));
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);

    form.DirectoryListBox1->SetDirectory(root.path());
    QCOMPARE(form.FileList->Directory(), root.path());
    // The last two entries are root's subfolders, sorted by name; the root has no .mdb of its own,
    // so the file list is empty.
    QCOMPARE(itemTexts(form.DirectoryListBox1).mid(form.DirectoryListBox1->count() - 2),
             (QStringList{QStringLiteral("other"), QStringLiteral("备份")}));
    QVERIFY(itemTexts(form.FileList).isEmpty());

    // Opening a subfolder by double click shows its database files, whatever the case of the ending.
    doubleClick(form.DirectoryListBox1, QStringLiteral("备份"));
    QCOMPARE(form.DirectoryListBox1->Directory(), root.filePath(QStringLiteral("备份")));
    // A.MDB and b.mdb match *.mdb regardless of case and sort regardless of case; notes.txt and
    // c.mdb.bak do not match.
    QCOMPARE(itemTexts(form.FileList), (QStringList{QStringLiteral("A.MDB"), QStringLiteral("b.mdb")}));
    QVERIFY(form.FileList->FileName().isEmpty());
    select(form.FileList, QStringLiteral("b.mdb"));
    QCOMPARE(form.FileList->FileName(), root.filePath(QStringLiteral("备份/b.mdb")));

    // Double clicking an ancestor goes back up.
    const QString top = QFileInfo(root.path()).fileName();
    doubleClick(form.DirectoryListBox1, top);
    QCOMPARE(form.DirectoryListBox1->Directory(), root.path());

    // Choosing a place moves the linked list there; the other box is not linked to it.
    const QString before = form.DirName->Directory();
    const int rootPlace = form.DriveComboBox1->findData(QStringLiteral("/"));
    form.DriveComboBox1->setCurrentIndex(rootPlace);
    // activated is emitted by hand because setCurrentIndex alone never emits it.
    Q_EMIT form.DriveComboBox1->activated(rootPlace);
    QCOMPARE(form.DirectoryListBox1->Directory(), QStringLiteral("/"));
    QCOMPARE(form.DirName->Directory(), before);
}

void tst_uDB::backupDeleteRestoreBringsChequeBack()
{
    TestDatabase db;
    QTemporaryDir backups;
    QVERIFY(addCheque(db.data, QStringLiteral("31415926"), 2718.28));
    // The backup's name takes the hour from this time: 2026-12-13 16:20 gives "2026121316".
    SetNow(QDateTime(QDate(2026, 12, 13), QTime(16, 20)));
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);
    form.DirName->SetDirectory(backups.path());
    form.DirectoryListBox1->SetDirectory(backups.path());

    QTest::mouseClick(form.btnBackDB, Qt::LeftButton);
    const QString backup = backups.filePath(QStringLiteral("DaruZuzor2026121316.mdb"));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].kind, QStringLiteral("information"));
    QCOMPARE(dialogs.messages[0].caption, QStringLiteral("提示"));
    QCOMPARE(dialogs.messages[0].text, QString(u"数据备份成功！\n备份文件：" + backup));
    // The new backup is offered for restore at once.
    QCOMPARE(itemTexts(form.FileList), QStringList{QStringLiteral("DaruZuzor2026121316.mdb")});

    QVERIFY(db.data.ExecCommand(QStringLiteral("delete from BCheckList where ZPHM = ?"), {QStringLiteral("31415926")}));
    QVERIFY(!hasCheque(db.data, QStringLiteral("31415926")));

    // The restore asks first, naming the file and when it was written.
    select(form.FileList, QStringLiteral("DaruZuzor2026121316.mdb"));
    dialogs.answers = {true};
    QTest::mouseClick(form.btnReBack, Qt::LeftButton);
    // Three messages: the backup's success, the restore question and the restore's result.
    QCOMPARE(dialogs.messages.size(), 3);
    QCOMPARE(dialogs.messages[1].kind, QStringLiteral("question"));
    QVERIFY(dialogs.messages[1].text.contains(backup));
    QVERIFY(dialogs.messages[1].text.contains(
        QFileInfo(backup).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    QVERIFY(
        dialogs.lastText().startsWith(u"数据恢复成功！\n还原前的数据库已另存为：" + db.folder() + u"DaruZuzor还原前"));
    QCOMPARE(dialogs.messages.last().kind, QStringLiteral("information"));
    QVERIFY(db.data.IsConnected());
    QVERIFY(hasCheque(db.data, QStringLiteral("31415926")));
}

void tst_uDB::backupGoesToTheFolderClickedOnce()
{
    TestDatabase db;
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("月末")));
    // 2026-12-31 17:05 gives the name "2026123117".
    SetNow(QDateTime(QDate(2026, 12, 31), QTime(17, 5)));
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);
    form.DirName->SetDirectory(root.path());
    QCOMPARE(form.backPath->text(), root.path());

    click(form.DirName, QStringLiteral("月末"));
    const QString chosen = root.filePath(QStringLiteral("月末"));
    QCOMPARE(form.DirName->SelectedDirectory(), chosen);
    // The backup path follows the folder selected by one click, not only the open one.
    QCOMPARE(form.backPath->text(), chosen);
    QTest::mouseClick(form.btnBackDB, Qt::LeftButton);

    const QString written = chosen + u"/DaruZuzor2026123117.mdb";
    QCOMPARE(dialogs.lastText(), QString(u"数据备份成功！\n备份文件：" + written));
    QCOMPARE(dumpOf(written), dumpOf(db.data.database()));
    // Nothing was written into the open folder itself.
    QCOMPARE(filesIn(root.path()), QStringList());
}

// A folder clicked once in the restore box lists its backups; a folder typed into the
// backup's path line takes the backup.
void tst_uDB::foldersClickedOnceOrTyped()
{
    TestDatabase db;
    QTemporaryDir root;
    const QString monthEnd = root.filePath(QStringLiteral("月末"));
    QVERIFY(QDir().mkpath(monthEnd));
    // A backup named "old" is put in the subfolder before the form opens.
    QCOMPARE(DBMaintenance(db.data).Backup(monthEnd, QStringLiteral("old")).outcome, DBMaintenance::Outcome::Done);
    SetNow(QDateTime(QDate(2026, 12, 31), QTime(17, 5)));
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);
    form.DirectoryListBox1->SetDirectory(root.path());
    QCOMPARE(form.FileList->count(), 0);
    // A single click in the restore box is enough to list that folder's backups.
    click(form.DirectoryListBox1, QStringLiteral("月末"));
    select(form.FileList, QStringLiteral("old.mdb"));
    QCOMPARE(form.FileList->FileName(), QString(monthEnd + u"/old.mdb"));

    const QString typed = root.filePath(QStringLiteral("typed"));
    QVERIFY(QDir().mkpath(typed));
    // Selecting all first makes the typed keys replace the line's text.
    form.backPath->selectAll();
    QTest::keyClicks(form.backPath, typed);
    QCOMPARE(form.backPath->text(), typed);
    QTest::mouseClick(form.btnBackDB, Qt::LeftButton);
    const QString written = typed + u"/DaruZuzor2026123117.mdb";
    QCOMPARE(dialogs.lastText(), QString(u"数据备份成功！\n备份文件：" + written));
    QCOMPARE(dumpOf(written), dumpOf(db.data.database()));
}

void tst_uDB::restoreAnsweredNoChangesNothing()
{
    TestDatabase db;
    QTemporaryDir backups;
    QCOMPARE(DBMaintenance(db.data).Backup(backups.path(), QStringLiteral("old")).outcome,
             DBMaintenance::Outcome::Done);
    QVERIFY(addCheque(db.data, QStringLiteral("kept"), 1));
    const QByteArray before = digestOf(db.path());
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);
    form.DirectoryListBox1->SetDirectory(backups.path());
    select(form.FileList, QStringLiteral("old.mdb"));

    // No answer is queued here; the test checks that only the question appeared and that the
    // working file, the folder and the cheque are unchanged.
    QTest::mouseClick(form.btnReBack, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].kind, QStringLiteral("question"));
    QCOMPARE(digestOf(db.path()), before);
    QCOMPARE(filesIn(db.folder()), QStringList{QStringLiteral("DaruZuzor.mdb")});
    QVERIFY(hasCheque(db.data, QStringLiteral("kept")));
}

void tst_uDB::messagesOfTheButtons_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("restore with nothing selected") << "restore-none"
                                                   << "information"
                                                   << "请选择要恢复的数据库文件！";
    QTest::newRow("restore from a text file") << "restore-text"
                                              << "information"
                                              << "提示：所选文件不是本系统的数据库文件或已经损坏，不能用来还原！";
    QTest::newRow("restore from a file gone meanwhile") << "restore-gone"
                                                        << "notice"
                                                        << "提示：还原失败！";
    QTest::newRow("backup into a folder gone meanwhile") << "backup-gone"
                                                         << "information"
                                                         << "数据备份出错！";
    QTest::newRow("backup onto the working file")
        << "backup-working"
        << "information"
        << "提示：备份文件不能覆盖正在使用的数据库文件，请换一个文件名或路径！";
}

void tst_uDB::messagesOfTheButtons()
{
    QFETCH(QString, action);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    TestDatabase db;
    const QByteArray before = digestOf(db.path());
    auto scratch = std::make_unique<QTemporaryDir>();
    // list.mdb holds comma-separated text, not a database, though its name matches the mask.
    QVERIFY(writeFile(scratch->filePath(QStringLiteral("list.mdb")), "支票号码,金额\n"));
    Services services{db.data, dialogs, workArea, session};
    TfrmDB form(services);
    form.DirName->SetDirectory(scratch->path());
    form.DirectoryListBox1->SetDirectory(scratch->path());

    if (action == u"restore-text" || action == u"restore-gone")
        select(form.FileList, QStringLiteral("list.mdb"));
    // Deleting the scratch folder after the choosers point at it makes the file or folder vanish
    // between choosing and clicking.
    if (action == u"restore-gone" || action == u"backup-gone")
        scratch.reset();
    if (action == u"backup-working") {
        // The backup is aimed at the working file's own folder and name.
        form.DirName->SetDirectory(db.dir.path());
        form.backName->setText(QStringLiteral("DaruZuzor"));
    }
    dialogs.answers = {true};
    QTest::mouseClick(action.startsWith(u"backup") ? form.btnBackDB : form.btnReBack, Qt::LeftButton);

    // Only a file that is there is asked about before the restore.
    const int asked = action == u"restore-text" ? 1 : 0;
    QCOMPARE(dialogs.messages.size(), asked + 1);
    QCOMPARE(dialogs.messages[asked].kind, kind);
    // The words stay as they are; a file gone meanwhile adds the reason on a second line.
    const QStringList lines = dialogs.messages[asked].text.split(u'\n');
    QCOMPARE(lines.first(), text);
    if (action.endsWith(u"-gone"))
        QVERIFY2(lines.size() == 2 && !lines.last().isEmpty(), qPrintable(dialogs.messages[asked].text));
    if (kind == u"information")
        QCOMPARE(dialogs.messages[asked].caption, QStringLiteral("提示"));
    // Whatever the message, the working file keeps its bytes and the connection stays open.
    QCOMPARE(digestOf(db.path()), before);
    QVERIFY(db.data.IsConnected());
}

void tst_uDB::restoreMessages_data()
{
    using Outcome = DBMaintenance::Outcome;
    QTest::addColumn<DBMaintenance::Result>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    const QString copy = QStringLiteral("/d/DaruZuzor还原前20261213093015.mdb");
    // Fields left out of a row keep their defaults; the rows that set reconnected to false expect
    // a different text from their neighbours.
    QTest::newRow("done") << DBMaintenance::Result{.outcome = Outcome::Done, .safetyCopy = copy}
                          << u"数据恢复成功！\n还原前的数据库已另存为：" + copy << false;
    QTest::newRow("not replaced") << DBMaintenance::Result{.outcome = Outcome::CopyFailed, .safetyCopy = copy}
                                  << "提示：还原失败！" << true;
    QTest::newRow("not replaced, not connected")
        << DBMaintenance::Result{.outcome = Outcome::CopyFailed, .safetyCopy = copy, .reconnected = false}
        << "提示：还原失败！\n数据恢复出错！" << true;
    QTest::newRow("put back") << DBMaintenance::Result{.outcome = Outcome::ReopenFailed, .safetyCopy = copy}
                              << "数据恢复出错！" << false;
    QTest::newRow("not put back") << DBMaintenance::Result{.outcome = Outcome::ReopenFailed,
                                                           .safetyCopy = copy,
                                                           .reconnected = false}
                                  << u"数据恢复出错！\n原数据库已保存为：" + copy << false;
    QTest::newRow("server restored, not connected")
        << DBMaintenance::Result{.outcome = Outcome::RestoredNotReopened, .safetyCopy = copy, .reconnected = false}
        << u"数据恢复出错！\n还原前的数据库已另存为：" + copy << false;
}

void tst_uDB::restoreMessages()
{
    QFETCH(DBMaintenance::Result, result);
    QFETCH(QString, text);
    QFETCH(bool, plain);
    // RestoreMessage is checked directly, with no form, files or dialogs.
    const TfrmDB::Message message = TfrmDB::RestoreMessage(result);
    QCOMPARE(message.text, text);
    QCOMPARE(message.plain, plain);
}

void tst_uDB::closeButtonRemovesTabAndFreesForm()
{
    TestDatabase db;
    Services services{db.data, dialogs, workArea, session};
    // The QPointer turns null once the form is deleted.
    QPointer<TfrmDB> form = new TfrmDB(services);
    form->show();
    QTest::mouseClick(form->Button6, Qt::LeftButton);
    QCOMPARE(workArea.removed, QStringList{QStringLiteral("数据库管理")});
    // Running the deferred deletions shows that closing frees the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void tst_uDB::workRunsOffTheGuiThread()
{
    TestDatabase db;
    DBMaintenance maintenance(db.data);
    QWidget window;
    RunWithProgress(maintenance, &window, QStringLiteral("请稍候"));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // The timer ticks every 5 ms on the GUI thread while runWork blocks.
    timer.start(5);
    QThread *ranOn = nullptr;
    maintenance.runWork([&] {
        ranOn = QThread::currentThread();
        // progress is called from the worker, as a real copy calls it.
        maintenance.progress(1, 2);
        // In 200 ms a running GUI loop gives the timer room for well over five ticks.
        QThread::msleep(200);
    });
    QVERIFY(ranOn && ranOn != QThread::currentThread());
    QVERIFY2(ticks > 5, qPrintable(QString::number(ticks))); // the GUI thread went on meanwhile
}

void tst_uDB::backupAtExit_data()
{
    // Each row writes these lines under [SYSCONFIG] in ini/sysconfig.ini of the database folder.
    QTest::addColumn<QString>("ini"); // lines of section SYSCONFIG
    QTest::addColumn<bool>("answer"); // to "exit anyway?"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("written") << "" << false << false << true;
    QTest::newRow("switched off") << "AutoBackupKeep=0\n" << false << false << true;
    // "plain" is written below as a file, so no backup folder can be made under it and the backup
    // fails.
    QTest::newRow("failed, leave anyway") << "AutoBackupPath=plain/auto\n" << true << true << true;
    QTest::newRow("failed, stay") << "AutoBackupPath=plain/auto\n" << false << true << false;
}

void tst_uDB::backupAtExit()
{
    QFETCH(QString, ini);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, leaves);
    TestDatabase db;
    QVERIFY(QDir(db.folder()).mkdir(QStringLiteral("ini")));
    QVERIFY(writeFile(db.folder() + u"ini/sysconfig.ini", (u"[SYSCONFIG]\n" + ini).toUtf8()));
    QVERIFY(writeFile(db.folder() + u"plain", "not a folder"));
    // 2026-12-24 18:00 gives the expected name "2026122418".
    SetNow(QDateTime(QDate(2026, 12, 24), QTime(18, 0)));
    dialogs.answers = {answer};
    QWidget window;

    QCOMPARE(BackUpAtExit(db.data, dialogs, &window), leaves);
    QCOMPARE(dialogs.messages.size(), asked ? 1 : 0);
    if (asked) {
        QVERIFY(dialogs.messages[0].text.startsWith(u"自动备份没有成功：数据备份出错！"));
        QVERIFY(dialogs.messages[0].text.endsWith(u"仍要退出吗？"));
    }
    const QString written = db.folder() + u"backup/DaruZuzor2026122418.mdb";
    // The default backup folder receives the file only in the row with no settings.
    QCOMPARE(QFileInfo::exists(written), ini.isEmpty());
    if (ini.isEmpty())
        QCOMPARE(dumpOf(written), dumpOf(db.data.database()));
}

QTEST_MAIN(tst_uDB)
#include "tst_databaseform.moc"
