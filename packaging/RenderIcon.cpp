// render-icon SVG SIZE PNG: draws the program's icon at SIZE by SIZE pixels for the
// desktop's icon theme (run by the build).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int size = args.value(2).toInt();
    QSvgRenderer svg(args.value(1));
    if (args.size() != 4 || size <= 0 || !svg.isValid()) {
        std::fputs("usage: render-icon SVG SIZE PNG\n", stderr);
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image.save(args.value(3)) ? 0 : 1;
}
