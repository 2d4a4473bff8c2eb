// grab-window WINDOW-ID FILE: saves what an X11 window shows as a PNG, for the user
// guide's screenshots (scripts/screenshots).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const WId window = args.value(1).toULongLong(&ok, 0);
    if (args.size() != 3 || !ok) {
        std::fputs("usage: grab-window WINDOW-ID FILE\n", stderr);
        return 2;
    }
    return QGuiApplication::primaryScreen()->grabWindow(window).save(args.value(2)) ? 0 : 1;
}
