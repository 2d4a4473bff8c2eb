/*
 * Turns prepared pages into drawing. Each item's millimetre box is scaled to device units and
 * drawn by DrawObject, with fonts sized for the device and, for prepared pages, wrapped text
 * shrunk until it fits. RenderPage walks a page's items and applies the calibration transform only
 * to printable ones. RenderPageImage paints one page onto a white image, and RenderPages feeds a
 * PageSource page by page to a paged device, each page on its own paper. The PDF and PNG exports
 * build on these and write through a temporary file; the PreparedReport overloads wrap the report
 * in PreparedPages.
 */
#include "report/Render.h"

#include "core/Fonts.h"
#include "core/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The paper for a page as it lies: a landscape page is its paper turned, so that a
// landscape A4 page goes to the printer as A4 landscape, not as a custom size.
QPageLayout PageLayoutOf(const PreparedPage &page)
{
    // A page is turned only when it is marked landscape and is wider than high. A 297 by 210 page
    // becomes 210 by 297 paper laid landscape, while a landscape page stored narrower stays
    // portrait at its own size.
    if (page.landscape && page.sizeMm.width() > page.sizeMm.height()) {
        const QPageSize size(page.sizeMm.transposed(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        return QPageLayout(size, QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    const QPageSize size(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
} // namespace

namespace {
QFont objectFont(const ReportObject &o, double pointSize, double pixelsPerMm, const QPaintDevice *device)
{
    QFont font(MapFontFamily(o.fontName));
    font.setBold(o.bold);
    font.setItalic(o.italic);
    // Size so that the text is as high on this device as the points say on paper.
    const int dpi = device ? device->logicalDpiY() : 96;
    // When pixelsPerMm equals logicalDpiY over MmPerInch the size stays as given; at twice that
    // scale, as in a zoomed preview, it doubles.
    font.setPointSizeF(pointSize * units::MmPerInch * pixelsPerMm / dpi);
    font.setKerning(false);
    return font;
}

int textFlags(const ReportObject &o)
{
    int flags = 0;
    switch (o.hAlign) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlign::Justify:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (o.vAlign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (o.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// The box inside the object's frame gaps that its text is set in.
QRectF innerRect(const QRectF &rect, double perPx)
{
    // Leaves gaps of 2 layout pixels left and right and 1 above and below, scaled to the device by
    // perPx.
    return rect.adjusted(2 * perPx, 1 * perPx, -2 * perPx, -1 * perPx);
}

double fittingSize(const ReportObject &o, const QString &text, const QRectF &inner, double pixelsPerMm,
                   QPaintDevice *device)
{
    // A single character (a digit cell's figure or currency sign) keeps its size: it may
    // use the cell's gaps, and a sign smaller than the figures beside it would look wrong.
    if (!o.wordWrap || text.size() <= 1)
        return o.fontSize;
    const int flags = textFlags(o);
    // Shrinks in steps of 0.25 point and always returns at the floor, so the loop ends: a 10 point
    // text tries 10, 9.75 and so on down to 5.
    const double smallest = o.fontSize * MinimumShrink;
    // A 1% height tolerance keeps rounding in the metrics from shrinking text that just fits.
    const double slack = inner.height() * 0.01;
    for (double size = o.fontSize;; size = qMax(smallest, size - 0.25)) {
        const QFontMetricsF metrics(objectFont(o, size, pixelsPerMm, device), device);
        const QRectF needed = metrics.boundingRect(inner, flags, text);
        // One line always fits in height: a box drawn as high as its line holds it,
        // even where the face's line spacing is a little more.
        const bool oneLine = needed.height() < metrics.lineSpacing() * 1.5;
        // Width must fit in every case; height counts only for text of more than one line.
        if ((needed.width() <= inner.width() + slack && (oneLine || needed.height() <= inner.height() + slack))
            || size <= smallest)
            return size;
    }
}
} // namespace

double FittingFontSize(const PreparedItem &item, QPaintDevice *device)
{
    // The rect and gaps are converted the way DrawObject converts them, so the size found matches
    // what RenderPage draws.
    const double pixelsPerMm = device->logicalDpiX() / units::MmPerInch;
    const QRectF rect(item.rectMm.x() * pixelsPerMm, item.rectMm.y() * pixelsPerMm, item.rectMm.width() * pixelsPerMm,
                      item.rectMm.height() * pixelsPerMm);
    return fittingSize(item.style, item.text, innerRect(rect, pixelsPerMm / units::PixelsPerMm), pixelsPerMm, device);
}

void DrawObject(QPainter &painter, const ReportObject &o, const QString &text, const QImage &picture,
                const QRectF &rect, double pixelsPerMm, TextFit fit)
{
    const double perPx = pixelsPerMm / units::PixelsPerMm; // device units per layout pixel
    painter.save();
    // Pictures get no fill or frame, and a null image draws nothing.
    if (o.kind == ReportObject::Kind::Picture) {
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Keeping aspect scales the image to fit inside rect and centres it, and stretching
            // alone fills rect. Otherwise the image is drawn at its own size in layout pixels and
            // cut off at rect.
            if (o.stretch && o.keepAspect) {
                QSizeF size = picture.size();
                size.scale(rect.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(rect.center() - QPointF(size.width(), size.height()) / 2, size), picture);
            } else if (o.stretch) {
                painter.drawImage(rect, picture);
            } else {
                painter.setClipRect(rect);
                painter.drawImage(QRectF(rect.topLeft(), QSizeF(picture.size()) * perPx), picture);
            }
        }
        painter.restore();
        return;
    }
    if (o.fill.isValid())
        painter.fillRect(rect, o.fill);
    if (!text.isEmpty()) {
        const QRectF inner = innerRect(rect, perPx);
        const double size =
            fit == TextFit::Shrink ? fittingSize(o, text, inner, pixelsPerMm, painter.device()) : o.fontSize;
        painter.setFont(objectFont(o, size, pixelsPerMm, painter.device()));
        painter.setPen(o.color);
        // Clipped to the full rect rather than the inner box, so text may run into the frame gaps
        // but never outside the object.
        painter.setClipRect(rect);
        painter.drawText(inner, textFlags(o), text);
        painter.setClipping(false);
    }
    if (o.frame != FrameNone) {
        // The frame width is in layout pixels, at least 0.5 device units so a thin frame still
        // shows; square caps close the corners.
        QPen pen(o.frameColor, qMax(o.frameWidth * perPx, 0.5));
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        if (o.frame & FrameLeft)
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
        if (o.frame & FrameTop)
            painter.drawLine(rect.topLeft(), rect.topRight());
        if (o.frame & FrameRight)
            painter.drawLine(rect.topRight(), rect.bottomRight());
        if (o.frame & FrameBottom)
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter.restore();
}

void ApplyPlacement(QPainter &painter, double pixelsPerMm, const QTransform &placement)
{
    if (placement.isIdentity())
        return;
    // placement works in millimetres. The product takes device units back to mm, applies
    // placement, scales back to device units, and is combined with the painter's current
    // transform.
    const QTransform toDevice = QTransform::fromScale(pixelsPerMm, pixelsPerMm);
    painter.setTransform(toDevice.inverted() * placement * toDevice, true);
}

void RenderPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm, RenderTarget target,
                const QTransform &placement)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Each item starts from this transform, so placement applies to printable items only and never
    // builds up from one item to the next.
    const QTransform unplaced = painter.transform();
    for (const PreparedItem &item : page.items) {
        if (target == RenderTarget::Paper && !item.printable)
            continue;
        painter.setTransform(unplaced);
        if (item.printable)
            ApplyPlacement(painter, pixelsPerMm, placement);
        const QRectF r(item.rectMm.x() * pixelsPerMm, item.rectMm.y() * pixelsPerMm, item.rectMm.width() * pixelsPerMm,
                       item.rectMm.height() * pixelsPerMm);
        DrawObject(painter, item.style, item.text, item.picture, r, pixelsPerMm, TextFit::Shrink);
    }
    painter.restore();
}

QImage RenderPageImage(const PreparedPage &page, double dpi, RenderTarget target, const QTransform &placement)
{
    const double ppm = dpi / units::MmPerInch;
    // At least one pixel each way, so a zero-sized page still gives a valid image.
    QImage image(qMax(1, qRound(page.sizeMm.width() * ppm)), qMax(1, qRound(page.sizeMm.height() * ppm)),
                 QImage::Format_RGB32);
    // Dots per metre are pixels per mm times 1000, so the image carries the dpi it was drawn at.
    image.setDotsPerMeterX(qRound(ppm * 1000));
    image.setDotsPerMeterY(qRound(ppm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, page, ppm, target, placement);
    return image;
}

bool RenderPages(QPagedPaintDevice &device, PageSource &pages, RenderTarget target, const QTransform &placement,
                 const RenderProgress &progress, QString *error)
{
    auto failed = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // The first page is fetched before painting begins so the device starts on that page's paper.
    // An empty ErrorString here means the source has no pages.
    const PreparedPage *page = pages.Page(0);
    if (!page)
        return failed(pages.ErrorString().isEmpty() ? Tr("报表没有页面。") : pages.ErrorString());
    device.setPageLayout(PageLayoutOf(*page));
    QPainter painter;
    if (!painter.begin(&device))
        return failed(Tr("无法开始打印，请检查打印机。"));
    const double ppm = device.logicalDpiX() / units::MmPerInch;
    const int count = pages.PageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (!(page = pages.Page(i))) {
                painter.end();
                return failed(pages.ErrorString());
            }
            // The layout is set before newPage so the new page gets its own paper size.
            device.setPageLayout(PageLayoutOf(*page));
            device.newPage();
        }
        RenderPage(painter, *page, ppm, target, placement);
        // A stop from progress ends painting and returns false with error untouched.
        if (progress && !progress(i + 1, count)) {
            painter.end();
            return false;
        }
    }
    return painter.end() || failed(Tr("无法完成打印，请检查打印机。"));
}

bool RenderPages(QPagedPaintDevice &device, const PreparedReport &report, RenderTarget target,
                 const QTransform &placement)
{
    // The report is copied into a PreparedPages, which is drawn through the PageSource overload
    // with no progress or error text.
    PreparedPages pages(report);
    return RenderPages(device, pages, target, placement);
}

bool ExportPdf(PageSource &pages, const QString &fileName, RenderTarget target, QString *error,
               const QTransform &placement, const RenderProgress &progress)
{
    // With no pages, no file is written at all, and the source's own error is used when it has
    // one.
    if (pages.PageCount() == 0) {
        if (error)
            *error = pages.ErrorString().isEmpty() ? Tr("报表没有页面，无法导出。") : pages.ErrorString();
        return false;
    }
    // Written whole or not at all: a failed or stopped export leaves no file behind.
    return WriteOutputFile(
        fileName,
        [&](const QString &temporary, QString *failed) {
            QFile file(temporary);
            if (!file.open(QIODevice::WriteOnly)) {
                *failed = Tr("无法打开临时文件（%1）").arg(file.errorString());
                return false;
            }
            QPdfWriter writer(&file);
            // The writer's resolution is the scale RenderPages reads from logicalDpiX.
            writer.setResolution(600);
            writer.setCreator(QStringLiteral("Tavrel"));
            // completeBaseName drops the path and only the last extension, so a file named
            // report.v2.pdf gets the title report.v2.
            writer.setTitle(QFileInfo(fileName).completeBaseName());
            if (!RenderPages(writer, pages, target, placement, progress, failed))
                return false;
            // A failed flush means data did not reach the temporary file, so the export fails.
            if (file.flush())
                return true;
            *failed = Tr("写入中断（%1）").arg(file.errorString());
            return false;
        },
        error);
}

bool ExportPdf(const PreparedReport &report, const QString &fileName, RenderTarget target, QString *error,
               const QTransform &placement)
{
    PreparedPages pages(report);
    return ExportPdf(pages, fileName, target, error, placement);
}

bool ExportPng(PageSource &pages, int pageIndex, const QString &fileName, double dpi, RenderTarget target,
               QString *error, const QTransform &placement)
{
    // The index is checked first so an out-of-range page never reaches the source; the message
    // counts pages from 1.
    const PreparedPage *page = pageIndex >= 0 && pageIndex < pages.PageCount() ? pages.Page(pageIndex) : nullptr;
    if (!page) {
        if (error)
            *error = pages.ErrorString().isEmpty() ? Tr("没有第 %1 页。").arg(pageIndex + 1) : pages.ErrorString();
        return false;
    }
    // The image is drawn before any file is opened, so only encoding happens on the temporary
    // file.
    const QImage image = RenderPageImage(*page, dpi, target, placement);
    return WriteOutputFile(
        fileName,
        [&image](const QString &temporary, QString *failed) {
            if (image.save(temporary, "PNG"))
                return true;
            *failed = Tr("图片编码失败");
            return false;
        },
        error);
}

bool ExportPng(const PreparedReport &report, int pageIndex, const QString &fileName, double dpi, RenderTarget target,
               QString *error, const QTransform &placement)
{
    PreparedPages pages(report);
    return ExportPng(pages, pageIndex, fileName, dpi, target, error, placement);
}
