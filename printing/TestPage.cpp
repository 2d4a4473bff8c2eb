/*
 * Draws the printer calibration test page and sends it to an image, a PNG or PDF file, or a named
 * printer. The page is the transfer cheque page at its own size: its blank cheque is drawn faintly
 * behind millimetre rulers along the top and left edges and two labelled crosshairs. Every output
 * goes through Draw. Draw applies the placement first, then draws in page millimetres through
 * MmPainter, so the page is moved and scaled as the calibration moves a cheque.
 */
#include "printing/TestPage.h"

#include "core/Fonts.h"
#include "core/OutputFile.h"
#include "printing/ChequeLayouts.h"
#include "printing/PrinterSettings.h"
#include "report/Render.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// The test page is the transfer cheque's page, with its drawn blank cheque as the outline.
const ReportPage &chequePage()
{
    // Requires the transfer layout to have at least one page.
    return ChequeLayouts::Transfer().report.pages.first();
}
QSizeF pageMm()
{
    return {chequePage().widthMm, chequePage().heightMm};
}
constexpr double RulerMm = 8;        // depth of each ruler from its edge
constexpr double CrosshairArmMm = 6; // half the length of a crosshair's lines

QPageLayout pageLayout()
{
    // No margins and an exact page size, so millimetre zero is the paper's edge that the user
    // measures from.
    return QPageLayout(QPageSize(pageMm(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Draws in page millimetres on a device of ppm pixels per millimetre: positions and sizes
// are converted here, so that text is set at the device's own resolution.
class MmPainter {
public:
    MmPainter(QPainter &painter, double ppm)
        : p_(painter)
        , ppm_(ppm)
    {
    }

    void pen(double widthMm, const QColor &colour = Qt::black)
    {
        // Flat caps keep a line's ends at its coordinates, so ticks do not run past them by half
        // the pen width.
        p_.setPen(QPen(colour, widthMm * ppm_, Qt::SolidLine, Qt::FlatCap));
        p_.setBrush(Qt::NoBrush);
    }
    void line(double x1, double y1, double x2, double y2) { p_.drawLine(pt(x1, y1), pt(x2, y2)); }
    void circle(QPointF centre, double radiusMm)
    {
        p_.drawEllipse(pt(centre.x(), centre.y()), radiusMm * ppm_, radiusMm * ppm_);
    }
    void text(const QRectF &mm, const QString &s, double heightMm, int flags, bool bold = false)
    {
        QFont font(MapFontFamily(QStringLiteral("宋体")));
        // The font size is in device pixels and at least one: 2.2 mm at 600 dpi, about 23.6 pixels
        // per millimetre, is 52 pixels.
        font.setPixelSize(qMax(1, qRound(heightMm * ppm_)));
        font.setBold(bold);
        p_.setFont(font);
        // The rectangle is given in millimetres and converted to device pixels here.
        p_.drawText(QRectF(pt(mm.x(), mm.y()), QSizeF(mm.width(), mm.height()) * ppm_), flags, s);
    }
    QPointF pt(double x, double y) const { return {x * ppm_, y * ppm_}; }

private:
    QPainter &p_;
    double ppm_;
};

void drawRulers(MmPainter &mm)
{
    for (int x = 0; x <= int(pageMm().width()); ++x) {
        // A tick is 4 mm long at each centimetre, 2.5 mm at each half, and 1.5 mm otherwise.
        const double length = x % 10 == 0 ? 4 : x % 5 == 0 ? 2.5 : 1.5;
        mm.pen(x % 10 == 0 ? 0.2 : 0.1);
        mm.line(x, 0, x, length);
        // There is no label at zero, nor where the 10 mm box centred on x would come within 5 mm
        // of the right edge.
        if (x % 10 == 0 && x > 0 && x + 5 < pageMm().width())
            mm.text(QRectF(x - 5, 4.2, 10, 3), QString::number(x), 2.2, Qt::AlignHCenter | Qt::AlignTop);
    }
    for (int y = 0; y <= int(pageMm().height()); ++y) {
        const double length = y % 10 == 0 ? 4 : y % 5 == 0 ? 2.5 : 1.5;
        mm.pen(y % 10 == 0 ? 0.2 : 0.1);
        mm.line(0, y, length, y);
        // Vertical labels are likewise left out at zero and within 3 mm of the bottom.
        if (y % 10 == 0 && y > 0 && y + 3 < pageMm().height())
            mm.text(QRectF(4.4, y - 1.5, 5, 3), QString::number(y), 2.2, Qt::AlignLeft | Qt::AlignVCenter);
    }
    mm.pen(0.1, Qt::gray);
    // Gray lines at the ruler depth mark the inner edge of the ruler band.
    mm.line(RulerMm, RulerMm, pageMm().width(), RulerMm);
    mm.line(RulerMm, RulerMm, RulerMm, pageMm().height());
}

void drawCrosshair(MmPainter &mm, const QString &name, QPointF centre, bool labelLeft)
{
    mm.pen(0.15);
    mm.line(centre.x() - CrosshairArmMm, centre.y(), centre.x() + CrosshairArmMm, centre.y());
    mm.line(centre.x(), centre.y() - CrosshairArmMm, centre.x(), centre.y() + CrosshairArmMm);
    mm.circle(centre, 2);
    const QString label = QStringLiteral("%1  横 %2 毫米  竖 %3 毫米")
                              .arg(name, QString::number(centre.x(), 'f', 1), QString::number(centre.y(), 'f', 1));
    // The label box is 60 mm wide and starts 4 mm beyond the arm, on the left or right side as
    // asked.
    const QRectF box = labelLeft ? QRectF(centre.x() - CrosshairArmMm - 64, centre.y() - 5, 60, 4)
                                 : QRectF(centre.x() + CrosshairArmMm + 4, centre.y() - 5, 60, 4);
    mm.text(box, label, 3, (labelLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, true);
}
}

namespace TestPage {

void Draw(QPainter &painter, double pixelsPerMm, const QTransform &placement)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The placement is applied before any drawing and undone by restore, so the painter leaves
    // Draw as it came in.
    ApplyPlacement(painter, pixelsPerMm, placement);
    MmPainter mm(painter, pixelsPerMm);

    // The cheque's ruled outline, light, so that the rulers and crosshairs stand out.
    const QImage outline(QStringLiteral(":/cheques/") + ChequeLayouts::Transfer().pictureFile);
    // Each picture object on the page receives the outline image at 35% opacity; the opacity is
    // then put back for the rulers.
    for (const ReportObject &object : chequePage().objects)
        if (object.kind == ReportObject::Kind::Picture) {
            const QRectF rect = object.rectMm();
            painter.setOpacity(0.35);
            painter.drawImage(QRectF(mm.pt(rect.x(), rect.y()), rect.size() * pixelsPerMm), outline);
            painter.setOpacity(1);
        }

    drawRulers(mm);
    drawCrosshair(mm, QStringLiteral("A"), CrosshairA, false);
    drawCrosshair(mm, QStringLiteral("B"), CrosshairB, true);
    mm.text(QRectF(60, 46, 150, 12),
            QStringLiteral("打印校准测试页：用直尺量出十字 A、B 的中心离纸张左边和上边各多少毫米，\n"
                           "把四个读数填入“打印校准”，按“计算”，保存后再打一张核对。"),
            3.2, Qt::AlignHCenter | Qt::AlignVCenter);
    painter.restore();
}

QImage Image(double dpi, const QTransform &placement)
{
    // Pixels per millimetre from dots per inch; 300 dpi gives about 11.81.
    const double ppm = dpi / 25.4;
    QImage image(qRound(pageMm().width() * ppm), qRound(pageMm().height() * ppm), QImage::Format_RGB32);
    // The resolution is stored in the image, so a saved PNG carries its physical size.
    image.setDotsPerMeterX(qRound(ppm * 1000));
    image.setDotsPerMeterY(qRound(ppm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw(painter, ppm, placement);
    return image;
}

QString ExportPdf(const QString &fileName, const QTransform &placement)
{
    QString error;
    WriteOutputFile(
        fileName,
        [&placement](const QString &temporary, QString *failed) {
            QPdfWriter writer(temporary);
            // Draw takes its scale from the writer's resolution, so the page size in millimetres
            // stays the same at any resolution.
            writer.setResolution(600);
            writer.setTitle(QStringLiteral("打印校准测试页"));
            writer.setPageLayout(pageLayout());
            QPainter painter;
            if (painter.begin(&writer)) {
                Draw(painter, writer.resolution() / 25.4, placement);
                // A failed begin and a failed end give the same message.
                if (painter.end())
                    return true;
            }
            *failed = QStringLiteral("无法生成PDF");
            return false;
        },
        &error);
    return error;
}

QString ExportPng(const QString &fileName, double dpi, const QTransform &placement)
{
    const QImage image = Image(dpi, placement);
    QString error;
    WriteOutputFile(
        fileName,
        [&image](const QString &temporary, QString *failed) {
            // The image is drawn before WriteOutputFile is called; only the encoding happens
            // inside it.
            if (image.save(temporary, "PNG"))
                return true;
            *failed = QStringLiteral("图片编码失败");
            return false;
        },
        &error);
    return error;
}

QString Print(const QString &printerName, const QTransform &placement)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    // Unlike PrintPages, a missing printer is not replaced by the default; the user is told to
    // install it or choose another.
    if (info.isNull())
        return PrinterSettings::MissingPrinterMessage(printerName);
    // Full page with the test page's own layout, so that drawing starts at the paper's corner.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setDocName(QStringLiteral("打印校准测试页"));
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("无法开始打印，请检查打印机。");
    Draw(painter, printer.resolution() / 25.4, placement);
    painter.end();
    return {};
}

}
