/*
 * Builds the About text and the window that shows the user guide.
 */
#include "app/Help.h"

#include "core/AppEnvironment.h"
#include "kit/Dialogs.h"

#include <QDir>
#include <QTextBrowser>
#include <QVBoxLayout>

QString AboutText(const QString &databasePath)
{
    // %5 adds the portable-mode paragraph only for a portable copy; otherwise it is empty.
    return QStringLiteral("%1（ZAVuve）\n版本：%2\n许可：专有软件，保留所有权利。\n\n登记簿：%3\n配置文件：%4%5")
        .arg(AppTitle, ProgramVersion(), QDir::toNativeSeparators(databasePath), QDir::toNativeSeparators(ConfigFile()),
             IsPortable() ? QStringLiteral("\n\n便携方式：配置、打印模板和登记簿都在程序所在的文件夹中。") : QString());
}

HelpWindow::HelpWindow(const QString &guideFile, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("%1 - 用户指南").arg(AppTitle));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenExternalLinks(true);
    // Read as Markdown, so the guide's headings and links are rendered.
    Browser->setSource(QUrl::fromLocalFile(guideFile), QTextDocument::MarkdownResource);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(820, 640);
}
