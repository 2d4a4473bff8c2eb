/*
 * Turns a ChequeLayouts::Layout into the report layout that a cheque template file holds. That is
 * a zero-margin page of the cheque's size, the blank-cheque picture first, then one 宋体 black text
 * object for each layout text. chequeReport supplies the page, the dataset list and the options,
 * so Build and EmptyChequeLayout start from the same report and differ only in the objects on the
 * page.
 */
#include "ChequeTemplates.h"

#include <QFile>

namespace ChequeTemplates {

namespace {
ReportPage chequePage()
{
    ReportPage page;
    page.widthMm = ChequeLayouts::PageWidthMm;
    page.heightMm = ChequeLayouts::PageHeightMm;
    page.leftMargin = page.topMargin = page.rightMargin = page.bottomMargin = 0;
    page.fontName = QStringLiteral("宋体");
    page.fontSize = 12;
    page.fontColor = Qt::black;
    return page;
}

ReportLayout chequeReport()
{
    ReportLayout layout;
    layout.pages << chequePage();
    layout.dataSets << ChequeLayouts::DatasetName;
    layout.options.showPrintDialog = true;
    layout.options.copies = 1;
    layout.options.printer = QStringLiteral("预设");
    layout.options.previewZoom = 100;
    layout.script = QStringLiteral("begin\n\nend.");
    return layout;
}

ReportObject textObject(const ChequeLayouts::TextObject &t)
{
    ReportObject o;
    o.kind = ReportObject::Kind::Text;
    o.name = t.name;
    o.rect = t.px();
    o.text = t.text;
    o.fontName = QStringLiteral("宋体");
    o.fontSize = t.fontPt;
    o.color = Qt::black;
    // Any alignment other than Center becomes Left horizontally and Top vertically.
    o.hAlign = t.hAlign == ChequeLayouts::HAlign::Center ? HAlign::Center : HAlign::Left;
    o.vAlign = t.vAlign == ChequeLayouts::VAlign::Center ? VAlign::Center : VAlign::Top;
    o.wordWrap = true;
    o.frame = FrameNone;
    // A formatKind other than "date" or "number", an empty one included, leaves the default
    // display format.
    if (t.formatKind == QLatin1String("date"))
        o.displayFormat = {DisplayFormat::Kind::Date, t.formatString};
    else if (t.formatKind == QLatin1String("number"))
        o.displayFormat = {DisplayFormat::Kind::Number, t.formatString};
    // namesDataset lets a text name the dataset without being bound to a field; dataField is
    // copied either way and may be empty.
    if (t.namesDataset)
        o.dataSet = ChequeLayouts::DatasetName;
    o.dataField = t.dataField;
    return o;
}
}

QByteArray Picture(ChequeLayouts::Kind kind)
{
    // A picture missing from the resources gives an empty array instead of a failure, so Build
    // still produces a layout whose picture has no image.
    QFile file(QStringLiteral(":/cheques/") + ChequeLayouts::ForKind(kind).picture.imageFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ReportLayout Build(const ChequeLayouts::Layout &layout)
{
    ReportLayout report = chequeReport();
    ReportPage &page = report.pages.first();

    ReportObject picture;
    picture.kind = ReportObject::Kind::Picture;
    picture.name = layout.picture.name;
    // The x, y, width and height of the millimetre rectangle are each converted to pixels.
    picture.rect = QRectF(ChequeLayouts::MmToPx(layout.picture.mm.x()), ChequeLayouts::MmToPx(layout.picture.mm.y()),
                          ChequeLayouts::MmToPx(layout.picture.mm.width()),
                          ChequeLayouts::MmToPx(layout.picture.mm.height()));
    // The blank cheque is there to place the fields by: the paper already carries it.
    picture.printable = false;
    // Stretched without keeping its aspect, the image fills its rectangle exactly, whatever its
    // own proportions.
    picture.stretch = true;
    picture.keepAspect = false;
    picture.image = Picture(layout.kind);
    page.objects << picture;

    // The texts follow the picture on the page in the layout's order.
    for (const ChequeLayouts::TextObject &t : layout.texts)
        page.objects << textObject(t);
    return report;
}

ReportLayout EmptyChequeLayout()
{
    return chequeReport();
}

}
