#pragma once
// The calibration test page, on blank paper of the cheque's size or on a spoiled cheque:
// the cheque's ruled outline, millimetre rulers along the top and left edges, two
// crosshairs far apart with their nominal places written beside them, and a short
// instruction. The user measures where the crosshairs landed and types the readings into
// "打印校准" (ComputeCalibration).
#include <QImage>
#include <QPointF>
#include <QString>
#include <QTransform>

class QPainter;

namespace TestPage {

// The nominal centres of the crosshairs, in page millimetres.
inline constexpr QPointF CrosshairA{30, 30};
inline constexpr QPointF CrosshairB{210, 75};

// Draws the page with its top left corner at the painter's origin on a device of
// pixelsPerMm, everything placed by placement (a printer's calibration).
void Draw(QPainter &painter, double pixelsPerMm, const QTransform &placement);

QImage Image(double dpi, const QTransform &placement);
// Each returns an empty string on success, otherwise the message.
QString ExportPdf(const QString &fileName, const QTransform &placement);
QString ExportPng(const QString &fileName, double dpi, const QTransform &placement);
// Prints the page on printerName (installed) with placement, without a dialog.
QString Print(const QString &printerName, const QTransform &placement);

}
