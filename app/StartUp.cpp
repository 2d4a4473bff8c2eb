#include "app/StartUp.h"

#include "app/FirstStart.h"
#include "app/Login.h"
#include "app/MainWindow.h"
#include "backup/PartFiles.h"
#include "core/Fonts.h"
#include "core/SysConfig.h"
#include "data/DataConnect.h"
#include "data/Schema.h"
#include "data/ServerConnection.h"
#include "data/Session.h"
#include "data/SideConnection.h"
#include "data/SingleInstance.h"
#include "kit/Dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QProgressDialog>
#include <QThread>
#include <QTranslator>

#include <memory>

bool InstallQtTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

void UseChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtTranslations(); // without them Qt's buttons read in English, nothing worse
}

namespace {
void bringToFront()
{
    // The dialog that waits for an answer (the login, a message), otherwise the main window.
    QWidget *window = QApplication::activeModalWidget();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!window && top->isVisible() && qobject_cast<QMainWindow *>(top))
            window = top;
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// One copy per database: the lock, or nothing when another copy runs, which is then asked
// to show itself (or, when it cannot be reached, the user is told that it runs), or when
// the lock has no folder to live in.
std::unique_ptr<SingleInstance> lockDatabase(const QString &databasePath, Dialogs &dialogs)
{
    auto instance = std::make_unique<SingleInstance>(ProgramInstanceName, databasePath);
    if (!instance->TryLock()) {
        if (instance->lockFile().isEmpty())
            dialogs.Warning(nullptr, SingleInstance::NoPrivateFolderMessage(), QStringLiteral("系统提示"));
        else if (!instance->AskToShow())
            dialogs.Information(nullptr, QStringLiteral("已经运行了一个系统窗口！"), QStringLiteral("系统提示"));
        return nullptr;
    }
    instance->Listen(&bringToFront);
    return instance;
}
}

void UpgradeOlderRegister(const QString &path)
{
    if (ConfiguredForServer() || !QFileInfo(path).isFile()) // SQLite would create a missing file
        return;
    {
        SideConnection file(path);
        if (!Schema::IsOurs(file.db()) || Schema::FileVersion(file.db()) >= Schema::Version)
            return;
    }
    QProgressDialog dialog(QStringLiteral("正在升级数据库，请稍候…"), QString(), 0, 0);
    dialog.setWindowTitle(QStringLiteral("系统提示"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(500);
    QEventLoop loop;
    // The thread's connection is made, used and removed on that thread.
    const std::unique_ptr<QThread> thread(QThread::create([path] {
        SideConnection file(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        Schema::Upgrade(file.db(), path);
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

int RunProgram(QApplication &app, Dialogs &dialogs, const FormRegistry &registry)
{
    UseChineseLocale();
    InstallFontSubstitutions();
    QApplication::setFont(ProgramFont());

    if (const QString problem = SysConfigProblem(); !problem.isEmpty()) {
        dialogs.Warning(nullptr, problem + u"\n程序将停止运行。", QStringLiteral("系统提示"));
        return 1;
    }
    TDataConnect data;
    // Held while the program runs; should it crash, the operating system releases it.
    std::unique_ptr<SingleInstance> instance = lockDatabase(data.DatabasePath(), dialogs);
    if (!instance)
        return 0;
    if (NeedsFirstStart(data)) {
        FirstStartDialog first(data, dialogs);
        if (first.exec() != QDialog::Accepted)
            return 0;
        // An existing register picked elsewhere has a lock of its own.
        if (!instance->Guards(data.DatabasePath())) {
            instance = lockDatabase(data.DatabasePath(), dialogs);
            if (!instance)
                return 0;
        }
    }

    UpgradeOlderRegister(data.DatabasePath());
    Session session;
    try {
        Tfrmlogin login(data, dialogs, session);
        login.exec();
    } catch (...) {
        dialogs.Plain(nullptr, QStringLiteral("系统启动发生异常错误，将停止运行！"), QStringLiteral("系统提示！"));
        return 0;
    }
    if (!session.LoggedIn())
        return 0;
    // What an interrupted restore left beside the database file.
    if (!data.OnServer())
        PartFiles::RemoveLeftovers(QFileInfo(data.ConnectedFile()).absolutePath());

    TfrmMain main(data, dialogs, session, registry);
    main.show();
    // The keyboard goes to the main window at once (a window manager would give it; without
    // one the window would wait for a click).
    main.activateWindow();
    return app.exec();
}
