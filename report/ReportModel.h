#pragma once
// The layout of a report: pages, bands and objects, as a template file holds them.
// Positions and sizes are kept in pixels at 96 dpi, the unit of the template files and
// of the layout tables; the helpers below convert to millimetres.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace units {
constexpr double PixelsPerInch = 96.0;
constexpr double MmPerInch = 25.4;
constexpr double PixelsPerMm = PixelsPerInch / MmPerInch; // 3.7795...
inline double PxToMm(double px)
{
    return px / PixelsPerMm;
}
inline double MmToPx(double mm)
{
    return mm * PixelsPerMm;
}
inline QRectF PxToMm(const QRectF &r)
{
    return {PxToMm(r.x()), PxToMm(r.y()), PxToMm(r.width()), PxToMm(r.height())};
}
inline QRectF MmToPx(const QRectF &r)
{
    return {MmToPx(r.x()), MmToPx(r.y()), MmToPx(r.width()), MmToPx(r.height())};
}
} // namespace units

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// How a value of an expression is turned into text: as a date ("yyyy-mm-dd"), as a
// number ("%2.2m"), or as it is.
struct DisplayFormat {
    enum class Kind { None, Date, Number };
    Kind kind = Kind::None;
    QString format;
    bool operator==(const DisplayFormat &) const = default;
};

// Sides of a frame, combined as flags.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// One object of a layout: a text (with [...] expressions) or a picture.
struct ReportObject {
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    QString name;
    QRectF rect;           // pixels at 96 dpi, from the page's printable origin or the band's top
    bool printable = true; // false: shown in preview and designer, never printed

    // Text objects.
    QString text;
    QString fontName = QStringLiteral("宋体");
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    int frame = FrameNone; // FrameSide flags
    double frameWidth = 1; // pixels
    QColor frameColor = Qt::black;
    QColor fill; // invalid: transparent
    DisplayFormat displayFormat;
    QString dataSet;   // the dataset the object names (kept for the designer)
    QString dataField; // the field it shows, if bound to one

    // Picture objects.
    QByteArray image;    // the encoded image file (PNG, JPEG, ...)
    bool stretch = true; // fill the rectangle; false: natural size at 96 dpi
    bool keepAspect = false;

    QRectF rectMm() const { return units::PxToMm(rect); }
    bool operator==(const ReportObject &) const = default;

    // A text object placed in millimetres, for layouts written in code.
    static ReportObject MakeText(const QString &name, const QRectF &rectMm, const QString &text)
    {
        ReportObject o;
        o.name = name;
        o.rect = units::MmToPx(rectMm);
        o.text = text;
        return o;
    }
};

struct ReportBand {
    enum class Type { ReportTitle, PageHeader, MasterData, PageFooter, ReportSummary };
    Type type = Type::MasterData;
    QString name;
    double top = 0;    // pixels: where the designer draws it; printing stacks bands
    double height = 0; // pixels
    QString dataSet;   // MasterData: the dataset whose rows repeat it
    QList<ReportObject> objects;
    bool operator==(const ReportBand &) const = default;
};

struct ReportPage {
    QString name = QStringLiteral("Page1");
    double widthMm = 210;
    double heightMm = 297;
    bool landscape = false; // kept for the printer; widthMm/heightMm are the page as it lies
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10; // mm
    QString fontName = QStringLiteral("宋体");
    double fontSize = 10;
    QColor fontColor = Qt::black;
    QList<ReportObject> objects; // objects placed on the page itself
    QList<ReportBand> bands;
    bool operator==(const ReportPage &) const = default;
};

// Print and preview settings of a report.
struct ReportOptions {
    bool showPrintDialog = true;
    int copies = 1;
    QString printer;       // empty or "预设": the system's default printer
    int previewZoom = 100; // percent
    bool operator==(const ReportOptions &) const = default;
};

// A function registered on a report: its declaration as given, and what the designer shows.
struct ReportFunction {
    QString declaration; // "function MoneyConvert(RMB: string): string;"
    QString name;        // "MoneyConvert"
    int argumentCount = 0;
    QString category;
    QString description;
    // Reads name and argument count from a Pascal-style declaration; false if it is not one.
    static bool Parse(const QString &declaration, QString *name, int *argumentCount);
};

// The layout proper: everything a template file holds.
struct ReportLayout {
    QList<ReportPage> pages;
    QStringList dataSets; // names of the datasets the layout uses
    QString mainDataSet;
    ReportOptions options;
    QString script; // kept as written; never run
    bool operator==(const ReportLayout &) const = default;
};
