#pragma once
// The two cheque layouts as data: every object that the transfer and the cash cheque
// templates hold, with its place on the 240 x 90.8 mm page. The template files are
// written from these tables, and the drawn cheque backgrounds put their boxes where
// these objects lie.
#include <QList>
#include <QRectF>
#include <QString>
#include <cmath>

namespace ChequeLayouts {

// The report engine's pixels: 96 per inch, taken as 3.77953 per mm and stored to five
// decimals, as the template files hold them (14 mm is 52.91342 px).
constexpr double PixelsPerMm = 3.77953;
inline double MmToPx(double mm) { return std::round(mm * PixelsPerMm * 1e5) / 1e5; }

constexpr double PageWidthMm = 240.0;
constexpr double PageHeightMm = 90.8;

// The report dataset that every layout reads.
inline const QString DatasetName = QStringLiteral("票据数据");

enum class HAlign { Left, Center };
enum class VAlign { Top, Center };

struct TextObject {
    QString name;
    QRectF mm;               // left, top, width, height in millimetres
    int fontPt = 10;         // 宋体, regular, black
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    QString formatKind;      // "", "date" or "number"
    QString formatString;    // e.g. "yyyy", "%2.2m", "%g"
    QString text;            // exactly as the template holds it
    bool namesDataset = false; // the object names 票据数据 as its dataset
    QString dataField;         // the field it is bound to, when it is

    QRectF px() const { return {MmToPx(mm.x()), MmToPx(mm.y()), MmToPx(mm.width()), MmToPx(mm.height())}; }
};

struct PictureObject {
    QString name;
    QRectF mm;
    QString imageFile;       // file name of the drawn blank cheque in printing/layouts/
    QSize imageSize;         // pixels
};

enum class Kind { Transfer, Cash };

struct Layout {
    Kind kind;
    QString chequeType;      // the registry's type text
    QString templateFile;    // the registry's layout file, relative to the program folder
    PictureObject picture;
    QList<TextObject> texts; // in the order the template holds them
};

const Layout &Transfer();
const Layout &Cash();
const Layout &ForKind(Kind kind);

// The template file that prints a cheque of the type, relative to the program folder.
QString TemplateFileFor(const QString &chequeType);

}
