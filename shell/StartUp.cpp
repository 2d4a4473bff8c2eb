#include "StartUp.h"

#include "DBMaintenance.h"
#include "DConnect.h"
#include "Dialogs.h"
#include "Login.h"
#include "Render.h"
#include "SingleInstance.h"
#include "UFun.h"
#include "ZAVuves.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

int RunProgram(QApplication &app, Dialogs &dialogs, const FormRegistry &registry)
{
    // Held until the process ends; the operating system releases it then.
    static SingleInstance instance(ProgramInstanceName);
    if (!instance.TryLock()) {
        dialogs.Information(nullptr, QStringLiteral("已经运行了一个系统窗口！"), QStringLiteral("系统提示"));
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("ZAVuve"));
    InstallFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    TDataConnect data;
    try {
        Tfrmlogin login(data, dialogs);
        login.exec();
    } catch (...) {
        dialogs.Plain(nullptr, QStringLiteral("系统启动发生异常错误，将停止运行！"), QStringLiteral("系统提示！"));
        return 0;
    }
    if (CurrentUserID.isEmpty())
        return 0;
    // What an interrupted restore left beside the database.
    DBMaintenance::RemoveLeftovers(QFileInfo(data.ConnectedFile()).absolutePath());

    TfrmMain main(data, dialogs, registry);
    main.show();
    // The keyboard goes to the main window at once (a window manager would give it; without
    // one the window would wait for a click).
    main.activateWindow();
    return app.exec();
}
