#pragma once
// Drawing prepared pages. One function draws a page into any QPainter, so the printer,
// the preview, the designer, PDF and PNG show the same thing.
#include "report/PageSource.h"
#include "report/PreparedReport.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QTransform>
#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Whether objects marked not printable are drawn: on screen they are, on paper not.
enum class RenderTarget { Screen, Paper };

// What a word-wrapped text does when it does not fit its box: cut off at the box (the
// designer, which shows the expressions), or drawn smaller until it fits (prepared pages:
// a payee or a bank name on a cheque must be printed whole, inside its box).
enum class TextFit { Clip, Shrink };

// The smallest share of its size to which a text is shrunk to fit its box.
constexpr double MinimumShrink = 0.5;

// Draws one object with its text into rect (device coordinates), pixelsPerMm being the
// scale of the painter's device.
void DrawObject(QPainter &painter, const ReportObject &object, const QString &text, const QImage &picture,
                const QRectF &rect, double pixelsPerMm, TextFit fit = TextFit::Clip);
// The point size at which a prepared word-wrapped text fits inside its box when drawn on
// device: the object's own size when it fits, smaller down to MinimumShrink of it.
double FittingFontSize(const PreparedItem &item, QPaintDevice *device);
// Draws a page with its top left corner at the painter's origin. placement maps page
// millimetres to page millimetres: a printer's calibration, which moves (and stretches)
// the printable objects on the paper; objects that do not print stay where the layout puts
// them, so on screen the cheque background shows where the values land.
void RenderPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm, RenderTarget target,
                const QTransform &placement = QTransform());
// Sets up painter so that page millimetres under placement land on a device of pixelsPerMm.
void ApplyPlacement(QPainter &painter, double pixelsPerMm, const QTransform &placement);

// The page as an image at dpi dots per inch, white paper.
QImage RenderPageImage(const PreparedPage &page, double dpi, RenderTarget target,
                       const QTransform &placement = QTransform());
// Called after each page drawn with the pages done and the pages in all; false stops.
using RenderProgress = std::function<bool(int done, int total)>;

// Draws every page onto a paged device (a PDF writer, a printer that is set up), one at a
// time, each on paper of its own size without margins, placed by placement. False when the
// device cannot be painted on or a page cannot be prepared (error says which), or when
// progress stopped it (error left empty).
bool RenderPages(QPagedPaintDevice &device, PageSource &pages, RenderTarget target,
                 const QTransform &placement = QTransform(), const RenderProgress &progress = {},
                 QString *error = nullptr);
bool RenderPages(QPagedPaintDevice &device, const PreparedReport &report, RenderTarget target,
                 const QTransform &placement = QTransform());
// Writes every page into one PDF file; false with error set on failure (as RenderPages).
bool ExportPdf(PageSource &pages, const QString &fileName, RenderTarget target, QString *error,
               const QTransform &placement = QTransform(), const RenderProgress &progress = {});
bool ExportPdf(const PreparedReport &report, const QString &fileName, RenderTarget target, QString *error,
               const QTransform &placement = QTransform());
// Writes one page as PNG at dpi; false with error set on failure.
bool ExportPng(PageSource &pages, int pageIndex, const QString &fileName, double dpi, RenderTarget target,
               QString *error, const QTransform &placement = QTransform());
bool ExportPng(const PreparedReport &report, int pageIndex, const QString &fileName, double dpi, RenderTarget target,
               QString *error, const QTransform &placement = QTransform());
