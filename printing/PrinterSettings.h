#pragma once
// The user's printer choices, kept beside the user's configuration (QSettings, file
// "printers.ini" in ~/.config/zavuve/, or in ini/ of a portable copy): the calibration of
// each printer by name, and the printer that each cheque type prints on. A calibration stays when its
// printer is removed from the system, so that it is there again when the printer returns.
#include "printing/PrinterCalibration.h"

#include <QStringList>
#include <QTransform>

namespace PrinterSettings {

// The stored calibration of a printer; none stored is no calibration.
PrinterCalibration Calibration(const QString &printer);
// Stores a calibration, rounded to its steps; returns the refusal and stores nothing when
// it is not allowed (an empty printer name, a value out of range). A calibration without
// offset or scale is removed.
QString SetCalibration(const QString &printer, const PrinterCalibration &calibration);
void ResetCalibration(const QString &printer);
// The printers that have a calibration stored, installed or not, sorted.
QStringList CalibratedPrinters();

// The calibration of printerName as a placement for the report engine.
QTransform PlacementFor(const QString &printerName);

// The printer a cheque type prints on; empty for the system's default printer.
QString PrinterForChequeType(const QString &chequeType);
// Remembers it; an empty name returns to the system's default printer.
void SetPrinterForChequeType(const QString &chequeType, const QString &printer);

// The printers installed on the system, and its default printer (empty when none).
QStringList InstalledPrinters();
QString DefaultPrinter();
// The message when a cheque type's printer is no longer installed.
QString MissingPrinterMessage(const QString &printer);

}
