#include "printing/PrinterSettings.h"

#include "core/AppEnvironment.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QSettings>
#include <map>

namespace {
// Printer names may hold any character, '/' too, which QSettings takes for a group: the
// calibrations are kept as a list of records rather than under keys named by printer.
// Cheque types are the registry's texts, fit to be keys.
const QString CalibrationArray = QStringLiteral("calibrations");
const QString ChequePrinterGroup = QStringLiteral("chequePrinters/");
// More printers than an office has; a count edited by hand beyond it is not walked through.
constexpr int MaxCalibrations = 1000;

// Beside the user's configuration: ~/.config/zavuve/ when installed, ini/ when portable.
QSettings userSettings()
{
    return QSettings(QFileInfo(UserConfigFile()).path() + QStringLiteral("/printers.ini"), QSettings::IniFormat);
}

std::map<QString, PrinterCalibration> readCalibrations(QSettings &settings)
{
    std::map<QString, PrinterCalibration> all;
    const int count = qMin(settings.beginReadArray(CalibrationArray), MaxCalibrations);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString printer = settings.value(QStringLiteral("printer")).toString();
        const PrinterCalibration calibration{settings.value(QStringLiteral("offsetXMm"), 0).toDouble(),
                                             settings.value(QStringLiteral("offsetYMm"), 0).toDouble(),
                                             settings.value(QStringLiteral("scaleXPercent"), 100).toDouble(),
                                             settings.value(QStringLiteral("scaleYPercent"), 100).toDouble()};
        // A value edited by hand beyond the limits is not applied.
        if (!printer.isEmpty() && calibration.Refusal().isEmpty())
            all[printer] = calibration;
    }
    settings.endArray();
    return all;
}

void writeCalibrations(QSettings &settings, const std::map<QString, PrinterCalibration> &all)
{
    settings.remove(CalibrationArray);
    settings.beginWriteArray(CalibrationArray, int(all.size()));
    int i = 0;
    for (const auto &[printer, calibration] : all) {
        settings.setArrayIndex(i++);
        settings.setValue(QStringLiteral("printer"), printer);
        settings.setValue(QStringLiteral("offsetXMm"), calibration.offsetXMm);
        settings.setValue(QStringLiteral("offsetYMm"), calibration.offsetYMm);
        settings.setValue(QStringLiteral("scaleXPercent"), calibration.scaleXPercent);
        settings.setValue(QStringLiteral("scaleYPercent"), calibration.scaleYPercent);
    }
    settings.endArray();
}

}

namespace PrinterSettings {

PrinterCalibration Calibration(const QString &printer)
{
    QSettings settings = userSettings();
    const auto all = readCalibrations(settings);
    const auto found = all.find(printer);
    return found == all.end() ? PrinterCalibration() : found->second;
}

QString SetCalibration(const QString &printer, const PrinterCalibration &calibration)
{
    // The settings keep no calibration under an empty name.
    if (printer.trimmed().isEmpty())
        return QStringLiteral("打印机的名字不能为空");
    const PrinterCalibration rounded = calibration.Rounded();
    if (QString refusal = rounded.Refusal(); !refusal.isEmpty())
        return refusal;
    QSettings settings = userSettings();
    auto all = readCalibrations(settings);
    if (rounded.IsIdentity())
        all.erase(printer);
    else
        all[printer] = rounded;
    writeCalibrations(settings, all);
    return {};
}

void ResetCalibration(const QString &printer)
{
    SetCalibration(printer, PrinterCalibration());
}

QStringList CalibratedPrinters()
{
    QSettings settings = userSettings();
    QStringList printers;
    for (const auto &[printer, calibration] : readCalibrations(settings))
        printers << printer;
    return printers;
}

QTransform PlacementFor(const QString &printerName)
{
    return Calibration(printerName).Placement();
}

QString PrinterForChequeType(const QString &chequeType)
{
    return userSettings().value(ChequePrinterGroup + chequeType).toString();
}

void SetPrinterForChequeType(const QString &chequeType, const QString &printer)
{
    QSettings settings = userSettings();
    if (printer.isEmpty())
        settings.remove(ChequePrinterGroup + chequeType);
    else
        settings.setValue(ChequePrinterGroup + chequeType, printer);
}

QStringList InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

QString MissingPrinterMessage(const QString &printer)
{
    return QStringLiteral("提示：打印机“%1”没有安装，无法打印！请安装该打印机，或在“打印校准”中另选打印机。")
        .arg(printer);
}

}
