/*
 * Sets up the first start of an installed copy: whether one is needed, which first operator is
 * acceptable, and writing the user's configuration from the shipped default. FirstStartDialog
 * offers two paths. Creating builds the database file at the data module's default path, then
 * writes a configuration that leaves the register at its default place. Opening checks the chosen
 * file's name, proves it opens as a register on a separate connection, and only then writes a
 * configuration that points at the file's folder. Either path accepts the dialog only when its
 * required step succeeded; each refusal is shown and leaves the dialog open.
 */
#include "app/FirstStart.h"

#include "core/AppEnvironment.h"
#include "data/DataConnect.h"
#include "data/Operators.h"
#include "data/Schema.h"
#include "kit/Dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
// Caption of every message box this dialog shows.
const QString Caption = QStringLiteral("系统提示");

// Matches "key=value" lines whose key equals key once blanks are trimmed, ignoring case, so "
// accessdbpath =x" matches AccessDBPath. eq > 0 rules out lines without '=' and lines that start
// with it.
bool isKey(const QString &line, QStringView key)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq > 0 && QStringView(line).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}
}

// A portable copy never needs it. The configuration file or the database file existing at its
// default place is enough to skip it.
bool NeedsFirstStart(TDataConnect &data)
{
    return !IsPortable() && !QFileInfo::exists(UserConfigFile()) && !QFileInfo::exists(data.DatabasePath());
}

// Checks run name, then password, then the repeat; only the first refusal is returned, so a bad
// name is reported even when the passwords also differ.
QString FirstOperatorRefusal(const QString &name, const QString &password, const QString &repeat)
{
    if (const QString refusal = Operators::NameRefusal(name); !refusal.isEmpty())
        return refusal;
    if (const QString refusal = Operators::PasswordRefusal(password); !refusal.isEmpty())
        return refusal;
    if (repeat != password)
        return QStringLiteral("提示：两次输入的登录密码不一致！");
    return {};
}

QString WriteUserConfig(const QString &registerFolder)
{
    // A line break would split the value over two lines of the configuration.
    if (registerFolder.contains(u'\n') || registerFolder.contains(u'\r'))
        return QStringLiteral("文件夹名称中有换行：%1").arg(registerFolder);
    // Used as is only when the shipped default cannot be opened.
    QStringList lines{QStringLiteral("[SYSCONFIG]")};
    if (QFile shipped(DefaultConfigFile()); shipped.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(shipped.readAll()).split(u'\n');
    // With no folder, the shipped lines are written unchanged.
    if (!registerFolder.isEmpty()) {
        // Every earlier entry of both keys goes, in any section and any letter case, so the two
        // inserted lines are the only ones.
        lines.removeIf(
            [](const QString &line) { return isKey(line, u"AccessDBPath") || isKey(line, u"CHKAccessDBPath"); });
        // The first line that is the SYSCONFIG header, blanks and letter case aside.
        qsizetype section = lines.indexOf(QRegularExpression(QStringLiteral(R"(^\s*\[\s*SYSCONFIG\s*\]\s*$)"),
                                                             QRegularExpression::CaseInsensitiveOption));
        // Without a header one is appended, so the new entries still land inside that section.
        if (section < 0) {
            lines << QStringLiteral("[SYSCONFIG]");
            section = lines.size() - 1;
        }
        // Quoted, so that blanks at either end of the folder name survive the reading.
        lines.insert(section + 1, u"AccessDBPath=\"" + registerFolder + u'"');
        // Placed right after the path line, both directly under the header.
        lines.insert(section + 2, QStringLiteral("CHKAccessDBPath=0"));
    }

    const QString path = UserConfigFile();
    const QString folder = QFileInfo(path).absolutePath();
    // The folder has to exist before the save file can be opened in it.
    MakeOwnerOnlyFolder(folder);
    // The file holds the database password: owner-only, and whole or not at all.
    QSaveFile file(path);
    // Permissions are set before any content is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return QStringLiteral("%1：%2").arg(path, file.errorString());
    file.write(lines.join(u'\n').toUtf8());
    // QSaveFile replaces the target only on a successful commit; otherwise any earlier
    // configuration stays as it was.
    if (!file.commit())
        return QStringLiteral("%1：%2").arg(path, file.errorString());
    return {};
}

FirstStartDialog::FirstStartDialog(TDataConnect &data, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , data_(data)
    , dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("新建支票登记簿"));

    auto *explanation =
        new QLabel(QStringLiteral("这是您第一次使用本系统，还没有支票登记簿。\n"
                                  "将在下面的位置新建一个登记簿（数据库文件）：\n%1\n\n"
                                  "请设置第一位操作员的名称和登录密码，以后用它们登录。"
                                  "如果已经有登记簿文件（例如从另一台电脑复制来的），请选择“打开已有登记簿”。")
                       .arg(QDir::toNativeSeparators(data_.DatabasePath())),
                   this);
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The name comes prefilled, which is why focus starts in the password field below.
    edtName = new QLineEdit(QStringLiteral("admin"), this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtRepeat = new QLineEdit(this);
    edtRepeat->setObjectName(QStringLiteral("edtRepeat"));
    for (QLineEdit *edit : {edtPassword, edtRepeat})
        edit->setEchoMode(QLineEdit::Password);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("操作员："), edtName);
    fields->addRow(QStringLiteral("登录密码："), edtPassword);
    fields->addRow(QStringLiteral("再输一次密码："), edtRepeat);

    auto *buttons = new QDialogButtonBox(this);
    btnCreate = buttons->addButton(QStringLiteral("新建登记簿"), QDialogButtonBox::AcceptRole);
    btnOpen = buttons->addButton(QStringLiteral("打开已有登记簿…"), QDialogButtonBox::ActionRole);
    btnCancel = buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
    btnCreate->setDefault(true);
    // Open goes through a file chooser first; Cancel just rejects.
    connect(btnCreate, &QPushButton::clicked, this, &FirstStartDialog::CreateRegister);
    connect(btnOpen, &QPushButton::clicked, this, &FirstStartDialog::chooseRegister);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setMinimumWidth(460);
    edtPassword->setFocus();
}

// Returns false so that callers can return its result directly.
bool FirstStartDialog::refuse(const QString &text)
{
    dialogs_.Information(this, text, Caption);
    return false;
}

bool FirstStartDialog::CreateRegister()
{
    const QString name = edtName->text().trimmed();
    const QString password = edtPassword->text();
    if (const QString refusal = FirstOperatorRefusal(name, password, edtRepeat->text()); !refusal.isEmpty())
        return refuse(refusal);
    const QString path = data_.DatabasePath();
    // The database comes first; if it cannot be made, no configuration is written and the dialog
    // stays open.
    if (const QString error = Schema::CreateDatabaseFile(path, password, name); !error.isEmpty()) {
        dialogs_.Warning(this, QStringLiteral("新建登记簿失败：%1").arg(error), Caption);
        return false;
    }
    // The register is found at its default place even should the configuration not be written.
    if (const QString error = WriteUserConfig(); !error.isEmpty())
        dialogs_.Warning(this, QStringLiteral("无法保存配置文件：%1").arg(error), Caption);
    // Accepted even when the configuration failed, as the database now exists.
    accept();
    return true;
}

bool FirstStartDialog::OpenRegister(const QString &path)
{
    // The configuration names the folder; the file keeps the name the program looks for.
    const QFileInfo file(path);
    // For example, a chosen file with any other name than the default file's name is refused
    // before it is opened.
    const QString expected = QFileInfo(data_.DatabasePath()).fileName();
    if (file.fileName() != expected)
        return refuse(QStringLiteral("提示：登记簿文件的名称应为“%1”，请选择这样的文件！").arg(expected));
    // A separate connection, so that data_ is not touched by the probe; it is closed before the
    // configuration is written.
    TDataConnect probe;
    if (!probe.ConnectFile(file.absoluteFilePath()))
        return refuse(QStringLiteral("提示：“%1”不是本系统的登记簿！").arg(QDir::toNativeSeparators(path)));
    probe.CloseDB();
    // The configuration records the folder, not the file.
    if (const QString error = WriteUserConfig(file.absolutePath()); !error.isEmpty()) {
        dialogs_.Warning(this, QStringLiteral("无法保存配置文件：%1").arg(error), Caption);
        return false;
    }
    accept();
    return true;
}

void FirstStartDialog::chooseRegister()
{
    // Starts in the home folder; a cancelled choice gives an empty path and does nothing.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开已有登记簿"), QDir::homePath(),
                                                      QStringLiteral("支票登记簿 (*.mdb);;所有文件 (*)"));
    if (!path.isEmpty())
        OpenRegister(path);
}
