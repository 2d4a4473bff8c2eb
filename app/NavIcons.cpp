/*
 * Builds every navigation icon and the window icon from inline SVG text. Each SVG is parsed once
 * and rendered into transparent square pixmaps of several sizes, which are collected into one
 * QIcon; Qt then picks the closest pixmap for each requested size. Cheque chooses its picture by
 * the cheque type's name, while the other functions each return one fixed picture. Small pictures
 * get 16, 24 and 32 px, and the window icon also gets 48 and 64 px.
 */
#include "app/NavIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
QIcon render(const char *svg, std::initializer_list<int> sizes)
{
    // fromRawData does not copy the text, so svg must stay alive while the renderer reads it;
    // string literals always do.
    QSvgRenderer renderer(QByteArray::fromRawData(svg, int(qstrlen(svg))));
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        // A new QPixmap's contents are undefined, so it is cleared first or junk would show around
        // the shapes.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The renderer scales the SVG's viewBox to the whole pixmap, so one drawing serves every
        // size.
        renderer.render(&painter);
        // Painting is finished before the pixmap is copied into the icon, so the icon gets the
        // complete image.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon small(const char *svg)
{
    // These sizes cover the 16 px item icon at 1x, 1.5x and 2x scaling.
    return render(svg, {16, 24, 32});
}
}

namespace NavIcons {

QIcon Cheque(const QString &name)
{
    // Names must match exactly; any other name, the empty one included, falls through to a null
    // icon.
    if (name == u"cash-cheque")
        return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect x="0.5" y="3.5" width="15" height="9" rx="1" fill="#7cc47f" stroke="#2e7d32"/>
  <rect x="2.5" y="5.5" width="11" height="5" rx="0.5" fill="none" stroke="#e8f5e9" stroke-width="0.8"/>
  <circle cx="8" cy="8" r="2.2" fill="#e8f5e9" stroke="#2e7d32" stroke-width="0.8"/>
  <path d="M7 6.8 L8 8 L9 6.8 M8 8 V9.6 M7.1 8.6 H8.9" fill="none" stroke="#2e7d32" stroke-width="0.7"/>
</svg>)");
    if (name == u"transfer-cheque")
        return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect x="0.5" y="2.5" width="15" height="9" rx="1" fill="#fff6dc" stroke="#9a7b4f"/>
  <path d="M2.5 5.5 H9 M2.5 7.5 H7" stroke="#b79b72"/>
  <path d="M6 13 H13" stroke="#1e63c4" stroke-width="1.6"/>
  <path d="M11 10.4 L14.4 13 L11 15.6 Z" fill="#1e63c4"/>
</svg>)");
    // Callers can test isNull() to tell that no picture exists for the name.
    return {};
}

QIcon ChequeQuery()
{
    return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect x="0.5" y="1.5" width="12" height="8" rx="1" fill="#fff6dc" stroke="#9a7b4f"/>
  <path d="M2.5 4 H8 M2.5 6 H5.5" stroke="#b79b72"/>
  <circle cx="9.5" cy="9.5" r="3.2" fill="#dcebfb" fill-opacity="0.85" stroke="#2f5f9e" stroke-width="1.3"/>
  <path d="M11.8 11.8 L15 15" stroke="#2f5f9e" stroke-width="2" stroke-linecap="round"/>
</svg>)");
}

QIcon BaseData()
{
    return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect x="1.5" y="2.5" width="13" height="11" fill="#ffffff" stroke="#49709f"/>
  <rect x="2" y="3" width="12" height="2.5" fill="#7ea6d8"/>
  <path d="M1.5 5.5 H14.5 M1.5 8.5 H14.5 M1.5 11 H14.5 M6 3 V13.5" stroke="#49709f" stroke-width="0.8"/>
</svg>)");
}

QIcon Database()
{
    return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <path d="M2.5 3.5 V12.5 C2.5 14.2 13.5 14.2 13.5 12.5 V3.5" fill="#f2c14e" stroke="#9a6b12"/>
  <ellipse cx="8" cy="3.5" rx="5.5" ry="1.8" fill="#fbe3a1" stroke="#9a6b12"/>
  <path d="M2.5 6.8 C2.5 8.5 13.5 8.5 13.5 6.8 M2.5 9.8 C2.5 11.5 13.5 11.5 13.5 9.8" fill="none" stroke="#9a6b12" stroke-width="0.8"/>
</svg>)");
}

QIcon Calibration()
{
    return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect x="1.5" y="6.5" width="13" height="6" rx="1" fill="#cfd8dc" stroke="#455a64"/>
  <rect x="4" y="1.5" width="8" height="5" fill="#ffffff" stroke="#455a64" stroke-width="0.8"/>
  <rect x="4" y="10.5" width="8" height="5" fill="#ffffff" stroke="#455a64" stroke-width="0.8"/>
  <path d="M8 11 V15 M6 13 H10" stroke="#c62828" stroke-width="0.9"/>
</svg>)");
}

QIcon Exit()
{
    return small(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <path d="M9.5 4 V1.5 H1.5 V14.5 H9.5 V12" fill="none" stroke="#6d4c41" stroke-width="1.2"/>
  <path d="M1.5 1.5 L6 3 V15.5 L1.5 14.5 Z" fill="#a1887f" stroke="#6d4c41" stroke-width="0.8"/>
  <path d="M7.5 8 H13" stroke="#c62828" stroke-width="1.8"/>
  <path d="M12 5 L15.5 8 L12 11 Z" fill="#c62828"/>
</svg>)");
}

QIcon Program()
{
    // Drawn on a 32-unit grid with two larger sizes, so big window icons are rendered directly
    // rather than taken from a small pixmap.
    return render(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
  <rect x="1" y="7" width="28" height="17" rx="2" fill="#fff6dc" stroke="#1e63c4" stroke-width="1.5"/>
  <rect x="1" y="7" width="7" height="17" rx="2" fill="#dcebfb" stroke="#1e63c4" stroke-width="1.5"/>
  <path d="M11 12 H24 M11 16 H20 M11 20 H17" stroke="#b79b72" stroke-width="1.5"/>
  <path d="M20 27 L30 13 L32 14.5 L22 28.5 L19.5 29.5 Z" fill="#c62828" stroke="#7f1d1d"/>
</svg>)",
                  {16, 24, 32, 48, 64});
}

}
