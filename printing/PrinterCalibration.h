#pragma once
// How far a printer puts the page off where the layout says: an offset in millimetres
// (x to the right, y down) and a scale for a feed that stretches the page. Applied on top
// of every layout when printing or rendering for that printer, so the layouts stay shared.
#include <QPointF>
#include <QString>
#include <QTransform>

struct PrinterCalibration {
    static constexpr double MaxOffsetMm = 30;
    static constexpr double MinScalePercent = 90;
    static constexpr double MaxScalePercent = 110;

    double offsetXMm = 0;
    double offsetYMm = 0;
    double scaleXPercent = 100;
    double scaleYPercent = 100;

    bool IsIdentity() const { return *this == PrinterCalibration(); }
    // Empty when the values are allowed, otherwise the message that refuses them.
    QString Refusal() const;
    // Offsets to 0.1 mm, scales to 0.1 %: the steps in which a calibration is set.
    PrinterCalibration Rounded() const;
    // Page millimetres to page millimetres: scaled from the page's top left corner, then moved.
    QTransform Placement() const;
    // "横向 +1.5 毫米，纵向 -0.3 毫米" and, when scaled, "，横向缩放 100.5 %，纵向缩放 99.0 %".
    QString Describe() const;

    bool operator==(const PrinterCalibration &) const = default;
};

// Two crosshairs printed at nominal places far apart, and where the user read them on
// the paper (millimetres from the paper's left and top edges).
struct CrosshairReadings {
    QPointF nominalA, nominalB;
    QPointF readA, readB;
};

struct CalibrationFromReadings {
    PrinterCalibration calibration; // the new calibration, rounded to its steps
    bool scaled = false;            // the readings needed a scale on at least one axis
    QString refusal;                // readings that give no allowed calibration
};

// Readings that differ from each other by at most this much more than the nominal places
// are taken as an offset alone: a ruler is read to about half a millimetre.
constexpr double ReadingToleranceMm = 0.5;

// The calibration that puts the crosshairs on their nominal places, from readings of a
// test page printed with the current calibration applied.
CalibrationFromReadings ComputeCalibration(const PrinterCalibration &current, const CrosshairReadings &readings);
