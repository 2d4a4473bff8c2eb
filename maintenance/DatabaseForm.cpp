/*
 * The database maintenance form. Its backup group sends the folder selected or typed and an
 * optional name to DBMaintenance::Backup. Its restore group sends the file chosen in its file
 * list, after a confirming question, to DBMaintenance::Restore. In each group a drive box and a
 * directory list follow each other through link. Each click prepares RunWithProgress, runs the job
 * under a wait cursor, refreshes the file list and reports the Result through the shared Dialogs.
 * The static message builders are also used by the backup run when the program exits.
 */
#include "maintenance/DatabaseForm.h"

#include "core/Fonts.h"
#include "kit/WorkForms.h"
#include "maintenance/FileSystemControls.h"
#include "maintenance/WorkProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Ten spaces added to each heading label's text, so adjustSize makes the label wider than its
// words.
const QString Blanks(10, u' ');
const QString MessageCaption = QStringLiteral("提示");

// The drive box moves its directory list, and follows it when a folder is opened there.
void link(DriveComboBox *drive, DirectoryListBox *dirs)
{
    // The two connections point in opposite directions: choosing a drive moves the list, and a
    // folder opened in the list moves the drive box.
    QObject::connect(drive, &DriveComboBox::placeChosen, dirs, &DirectoryListBox::SetDirectory);
    QObject::connect(dirs, &DirectoryListBox::directoryChanged, drive, &DriveComboBox::SelectFor);
}
}

QString TfrmDB::Caption()
{
    return WorkForms::Database;
}

TfrmDB::Message TfrmDB::BackupMessage(const DBMaintenance::Result &result)
{
    using Outcome = DBMaintenance::Outcome;
    switch (result.outcome) {
    // The file is shown with native separators, as the user would type it.
    case Outcome::Done:
        return {u"数据备份成功！\n备份文件：" + QDir::toNativeSeparators(result.file)};
    case Outcome::SameAsWorking:
        return {QStringLiteral("提示：备份文件不能覆盖正在使用的数据库文件，请换一个文件名或路径！")};
    // Not due means no backup was attempted, so there is nothing to say; an empty text lets the
    // caller decide.
    case Outcome::NotDue:
        return {};
    default:
        return {QStringLiteral("数据备份出错！")};
    }
}

TfrmDB::Message TfrmDB::RestoreMessage(const DBMaintenance::Result &result)
{
    using Outcome = DBMaintenance::Outcome;
    const QString failed = QStringLiteral("数据恢复出错！");
    const QString safetyCopy = QDir::toNativeSeparators(result.safetyCopy);
    switch (result.outcome) {
    case Outcome::Done:
        return {u"数据恢复成功！\n还原前的数据库已另存为：" + safetyCopy};
    case Outcome::NoFileChosen:
        return {QStringLiteral("请选择要恢复的数据库文件！")};
    case Outcome::SameAsWorking:
        return {QStringLiteral("提示：所选文件就是正在使用的数据库文件，不需要还原！")};
    case Outcome::NotADatabase:
        return {QStringLiteral("提示：所选文件不是本系统的数据库文件或已经损坏，不能用来还原！")};
    // A copy failure goes to the plain box. When the connection was not re-established, a second
    // line says the restore went wrong.
    case Outcome::CopyFailed: {
        const QString notRestored = QStringLiteral("提示：还原失败！");
        return {result.reconnected ? notRestored : notRestored + u'\n' + failed, true};
    }
    case Outcome::ReopenFailed:
        // The safety copy is named only when the program could not get back onto a database.
        return {result.reconnected ? failed : failed + u"\n原数据库已保存为：" + safetyCopy};
    case Outcome::RestoredNotReopened:
        return {failed + u"\n还原前的数据库已另存为：" + safetyCopy};
    case Outcome::NotDue:
        break;
    }
    return {};
}

QString TfrmDB::RestoreQuestion(const QString &source)
{
    const QFileInfo file(source);
    // The file's last-modified time stands for when the backup was taken, so a backup copied or
    // touched afterwards shows the later time.
    return u"确定要用备份文件\n" + QDir::toNativeSeparators(file.absoluteFilePath()) + u"\n（备份于 "
           + file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
           + u"）\n还原数据库吗？当前的数据库将被替换。";
}

TfrmDB::TfrmDB(Services &services, QWidget *parent)
    : QWidget(parent)
    , services_(services)
    , maintenance_(services.data)
{
    setWindowTitle(Caption());
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(890, 560);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    // Only the top panel follows the form's width, through resizeEvent; the two group boxes keep
    // fixed places.
    Panel1->setGeometry(0, 0, width(), 41);
    Button6 = new QPushButton(QStringLiteral("关闭"), Panel1);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(8, 8, 75, 25);

    sjk = new QGroupBox(QStringLiteral("数据库备份"), this);
    sjk->setObjectName(QStringLiteral("sjk"));
    sjk->setGeometry(0, 56, 369, 289);
    addLabel(sjk, u"请选择数据备份路径：" + Blanks, 16, 25);
    DriverName = new DriveComboBox(sjk);
    DriverName->setObjectName(QStringLiteral("DriverName"));
    DriverName->setGeometry(47, 44, 118, 22);
    DirName = new DirectoryListBox(sjk);
    DirName->setObjectName(QStringLiteral("DirName"));
    DirName->setGeometry(47, 74, 300, 103);
    backPath = new QLineEdit(sjk);
    backPath->setObjectName(QStringLiteral("backPath"));
    backPath->setGeometry(170, 44, 177, 22);
    addLabel(sjk, u"请输入备份文件的名称(不加后缀名)：" + Blanks, 16, 192)->resize(276, 16);
    backName = new QLineEdit(sjk);
    backName->setObjectName(QStringLiteral("backName"));
    backName->setGeometry(48, 211, 300, 21);
    btnBackDB = new QPushButton(QStringLiteral("备份"), sjk);
    btnBackDB->setObjectName(QStringLiteral("btnBackDB"));
    btnBackDB->setGeometry(272, 248, 75, 25);

    GroupBox1 = new QGroupBox(QStringLiteral("数据库还原"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(376, 56, 377, 289);
    addLabel(GroupBox1, u"请选择数据恢复路径：" + Blanks, 16, 25);
    DriveComboBox1 = new DriveComboBox(GroupBox1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(52, 44, 118, 22);
    DirectoryListBox1 = new DirectoryListBox(GroupBox1);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(52, 74, 300, 71);
    FileList = new FileListBox(GroupBox1);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setGeometry(53, 150, 300, 91);
    // A register on a server is restored from its pg_dump files.
    FileList->SetMask(services.data.OnServer() ? QStringLiteral("*.dump") : QStringLiteral("*.mdb"));
    btnReBack = new QPushButton(QStringLiteral("还原"), GroupBox1);
    btnReBack->setObjectName(QStringLiteral("btnReBack"));
    btnReBack->setGeometry(280, 248, 75, 25);

    link(DriverName, DirName);
    link(DriveComboBox1, DirectoryListBox1);
    // A folder clicked once shows its backups, as one opened does.
    connect(DirectoryListBox1, &DirectoryListBox::selectedDirectoryChanged, FileList, &FileListBox::SetDirectory);
    // The folder selected in the backup list becomes the folder the backup goes to; the tooltip
    // shows a path too long for the field.
    connect(DirName, &DirectoryListBox::selectedDirectoryChanged, this, [this](const QString &folder) {
        backPath->setText(QDir::toNativeSeparators(folder));
        backPath->setToolTip(backPath->text());
    });

    // Both lists open on the process's current folder.
    const QString start = QDir::currentPath();
    DirName->SetDirectory(start);
    DirectoryListBox1->SetDirectory(start);
    // Each drive box is set from what its list actually shows after SetDirectory, not from start.
    DriverName->SelectFor(DirName->Directory());
    DriveComboBox1->SelectFor(DirectoryListBox1->Directory());
    // The restore file list starts on the folder its directory list shows, rather than waiting for
    // the first click.
    FileList->SetDirectory(DirectoryListBox1->Directory());

    connect(Button6, &QPushButton::clicked, this, &TfrmDB::Button6Click);
    connect(btnBackDB, &QPushButton::clicked, this, &TfrmDB::btnBackDBClick);
    connect(btnReBack, &QPushButton::clicked, this, &TfrmDB::btnReBackClick);
}

QLabel *TfrmDB::addLabel(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    // The colour goes into the palette's WindowText role, and adjustSize runs last so the label
    // fits the text; callers may still resize it, as the name label is.
    label->setFont(SansFont(13, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void TfrmDB::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Panel1->setGeometry(0, 0, width(), 41);
}

void TfrmDB::report(const Message &message, const DBMaintenance::Result &result)
{
    // A refusal keeps its words; the reason, where there is one, follows on a second line.
    const bool failed = result.outcome != DBMaintenance::Outcome::Done && !result.detail.isEmpty();
    // Example: a copy failure with detail "no such file" shows the outcome's text, then "no such
    // file" on a second line. A Done result never shows a detail.
    const QString text = failed ? message.text + u'\n' + result.detail : message.text;
    if (message.plain)
        services_.dialogs.Notice(text);
    else
        services_.dialogs.Information(this, text, MessageCaption);
}

void TfrmDB::btnBackDBClick()
{
    // RunWithProgress is set up before the wait cursor, and the cursor is restored before report,
    // so the message box shows the normal cursor.
    RunWithProgress(maintenance_, this, QStringLiteral("正在备份数据……"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The folder selected, or one typed over it.
    const DBMaintenance::Result result =
        maintenance_.Backup(QDir::fromNativeSeparators(backPath->text().trimmed()), backName->text());
    QGuiApplication::restoreOverrideCursor();
    // A new backup in the folder the restore box shows is offered there at once.
    FileList->Update();
    report(BackupMessage(result), result);
}

void TfrmDB::btnReBackClick()
{
    const QString chosen = FileList->FileName();
    // The question is asked only for an existing file; an empty or missing choice goes straight to
    // Restore, which reports it.
    if (QFileInfo(chosen).isFile() && !services_.dialogs.Question(this, RestoreQuestion(chosen), MessageCaption))
        return;
    RunWithProgress(maintenance_, this, QStringLiteral("正在还原数据……"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const DBMaintenance::Result result = maintenance_.Restore(chosen);
    QGuiApplication::restoreOverrideCursor();
    FileList->Update();
    report(RestoreMessage(result), result);
}

void TfrmDB::Button6Click()
{
    // The tab is removed before close; close then deletes the form, since WA_DeleteOnClose is set.
    services_.workArea.RemoveFormTab(Caption());
    close();
}
