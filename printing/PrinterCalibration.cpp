/*
 * Checks, rounds, applies and describes a printer calibration, and computes a new calibration from
 * two crosshair readings. ComputeCalibration solves each axis on its own with solveAxis, starting
 * from the current calibration. It then rounds the result and checks it with Refusal, so the
 * caller gets both the calibration and any message that refuses it.
 */
#include "printing/PrinterCalibration.h"

#include <cmath>

namespace {
// To tenths, as a person types them (1.5, -0.3), without "-0.0".
double toTenths(double value)
{
    // Adding 0.0 turns a negative zero into a positive one: -0.04 rounds to -0.0, which becomes
    // 0.0.
    return std::round(value * 10) / 10 + 0.0;
}

QString signedMm(double mm)
{
    // Zero and negative values get no plus sign; QString::number supplies the minus.
    return (mm > 0 ? QStringLiteral("+") : QString()) + QString::number(mm, 'f', 1);
}

struct Axis {
    double offsetMm;
    double scale; // a factor, 1 for none
    bool scaled;
};

// On one axis the paper shows physical = a + b * (offset + scale * nominal) for an unknown
// printer error (a, b). Two readings give the printed line physical = m + k * nominal;
// the calibration that makes physical = nominal is scale / b and offset - a / b.
Axis solveAxis(double offset, double scale, double n1, double n2, double r1, double r2)
{
    // The printed distance matches the nominal one within tolerance, so only a shift is needed.
    // The mean error is removed, divided into layout units by the current scale. Example: nominal
    // 20 and 180, read 21.5 and 181.4; the distances are 159.9 and 160, and the shift is 1.45.
    if (std::abs((r2 - r1) - (n2 - n1)) <= ReadingToleranceMm) {
        const double shift = ((r1 - n1) + (r2 - n2)) / 2;
        return {offset - shift * scale, scale, false};
    }
    // Example: nominal 20 and 180 read as 21 and 183 give k = 1.0125 and m = 0.75. From offset 0
    // and scale 1, the new scale is about 0.9877 and the new offset about -0.741.
    const double k = (r2 - r1) / (n2 - n1);
    const double m = r1 - k * n1;
    return {offset - m * scale / k, scale / k, true};
}
}

QString PrinterCalibration::Refusal() const
{
    // The 1e-9 slack lets a value that reaches a limit through floating arithmetic pass; NaN and
    // infinity fail.
    if (!std::isfinite(offsetXMm) || !std::isfinite(offsetYMm) || std::abs(offsetXMm) > MaxOffsetMm + 1e-9
        || std::abs(offsetYMm) > MaxOffsetMm + 1e-9)
        return QStringLiteral("提示：偏移量必须在 -%1 到 +%1 毫米之间！").arg(MaxOffsetMm);
    if (!std::isfinite(scaleXPercent) || !std::isfinite(scaleYPercent) || scaleXPercent < MinScalePercent - 1e-9
        || scaleXPercent > MaxScalePercent + 1e-9 || scaleYPercent < MinScalePercent - 1e-9
        || scaleYPercent > MaxScalePercent + 1e-9)
        return QStringLiteral("提示：缩放比例必须在 %1% 到 %2% 之间！").arg(MinScalePercent).arg(MaxScalePercent);
    return {};
}

PrinterCalibration PrinterCalibration::Rounded() const
{
    return {toTenths(offsetXMm), toTenths(offsetYMm), toTenths(scaleXPercent), toTenths(scaleYPercent)};
}

QTransform PrinterCalibration::Placement() const
{
    // A point maps to x times the scale plus the offset, so the offsets are not scaled.
    return QTransform(scaleXPercent / 100, 0, 0, scaleYPercent / 100, offsetXMm, offsetYMm);
}

QString PrinterCalibration::Describe() const
{
    QString text = QStringLiteral("横向 %1 毫米，纵向 %2 毫米").arg(signedMm(offsetXMm), signedMm(offsetYMm));
    if (scaleXPercent != 100 || scaleYPercent != 100)
        text += QStringLiteral("，横向缩放 %1 %，纵向缩放 %2 %")
                    .arg(QString::number(scaleXPercent, 'f', 1), QString::number(scaleYPercent, 'f', 1));
    return text;
}

CalibrationFromReadings ComputeCalibration(const PrinterCalibration &current, const CrosshairReadings &r)
{
    CalibrationFromReadings result;
    // Crosshairs less than 1 mm apart on either axis would leave solveAxis dividing by almost
    // zero.
    if (std::abs(r.nominalB.x() - r.nominalA.x()) < 1 || std::abs(r.nominalB.y() - r.nominalA.y()) < 1) {
        result.refusal = QStringLiteral("提示：两个十字的位置太近，无法计算！");
        return result;
    }
    const Axis x = solveAxis(current.offsetXMm, current.scaleXPercent / 100, r.nominalA.x(), r.nominalB.x(),
                             r.readA.x(), r.readB.x());
    const Axis y = solveAxis(current.offsetYMm, current.scaleYPercent / 100, r.nominalA.y(), r.nominalB.y(),
                             r.readA.y(), r.readB.y());
    result.scaled = x.scaled || y.scaled;
    result.calibration = PrinterCalibration{x.offsetMm, y.offsetMm, x.scale * 100, y.scale * 100}.Rounded();
    // Swapped readings give a negative k and so a scale of zero or less, which is refused here
    // together with values outside Refusal's limits.
    if (!std::isfinite(x.scale) || !std::isfinite(y.scale) || x.scale <= 0 || y.scale <= 0
        || !result.calibration.Refusal().isEmpty())
        result.refusal = QStringLiteral("提示：按这两个读数算出的校准超出允许范围（偏移 ±%1 毫米，缩放 %2%–%3%），"
                                        "请检查读数是否填反或量错！")
                             .arg(PrinterCalibration::MaxOffsetMm)
                             .arg(PrinterCalibration::MinScalePercent)
                             .arg(PrinterCalibration::MaxScalePercent);
    return result;
}
