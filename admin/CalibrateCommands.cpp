// zavuve-admin calibrate and test-page: the printers' calibrations, as the 打印校准 form
// keeps them, and the calibration test page.
#include "admin/Commands.h"

#include "printing/PrintPages.h"
#include "printing/PrinterSettings.h"
#include "printing/TestPage.h"

namespace {
// Resolution handed to TestPage::ExportPng for the --png file.
constexpr double PngDpi = 200;

// The value of a millimetre or per cent option; false after saying what is wrong.
bool numberOption(const Subcommand &command, const QCommandLineOption &option, double *value, CommandIo &io)
{
    // An option that is not given leaves *value as it was, so the caller keeps the saved field.
    if (!command.parser.isSet(option))
        return true;
    bool ok = false;
    *value = command.parser.value(option).toDouble(&ok);
    // The usage error is printed here, and the caller returns ExitWrongUsage. So a value
    // overwritten by a failed conversion is never saved.
    if (!ok)
        command.UsageError(
            QStringLiteral("--%1 需要一个数，不是“%2”").arg(option.names().first(), command.parser.value(option)), io);
    return ok;
}

// Installed printers come first, in the order InstalledPrinters gives them, followed by printers
// that only have a saved calibration. Each line holds the name, a mark, a tab and the
// calibration's description.
void listCalibrations(CommandIo &io)
{
    const QStringList installed = PrinterSettings::InstalledPrinters();
    const QString defaultPrinter = PrinterSettings::DefaultPrinter();
    QStringList printers = installed;
    for (const QString &name : PrinterSettings::CalibratedPrinters())
        if (!printers.contains(name))
            printers << name;
    if (printers.isEmpty()) {
        io.out << "没有安装打印机，也没有保存的校准。\n";
        return;
    }
    for (const QString &name : printers) {
        // The not-installed test comes first, so a default printer that is not installed is marked
        // only （未安装）.
        const QString state = !installed.contains(name) ? QStringLiteral("（未安装）")
                              : name == defaultPrinter  ? QStringLiteral("（默认）")
                                                        : QString();
        io.out << name << state << "\t" << PrinterSettings::Calibration(name).Describe() << "\n";
    }
}
}

// With no PRINTER it lists printers and calibrations. With one printer it either changes the
// fields given by --x, --y, --scale-x and --scale-y, or clears the calibration with --reset. It
// then prints what was saved.
int CalibrateCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("calibrate"));
    const QCommandLineOption x(QStringLiteral("x"), QStringLiteral("横向偏移，毫米，向右为正"), QStringLiteral("MM"));
    const QCommandLineOption y(QStringLiteral("y"), QStringLiteral("纵向偏移，毫米，向下为正"), QStringLiteral("MM"));
    const QCommandLineOption scaleX(QStringLiteral("scale-x"), QStringLiteral("横向缩放，百分比"),
                                    QStringLiteral("PCT"));
    const QCommandLineOption scaleY(QStringLiteral("scale-y"), QStringLiteral("纵向缩放，百分比"),
                                    QStringLiteral("PCT"));
    const QCommandLineOption reset(QStringLiteral("reset"), QStringLiteral("清除这台打印机的校准"));
    command.AddOptions({x, y, scaleX, scaleY, reset});
    command.parser.addPositionalArgument(QStringLiteral("PRINTER"),
                                         QStringLiteral("要校准的打印机；不给时列出打印机和它们的校准"),
                                         QStringLiteral("[PRINTER]"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    const QStringList operands = command.Operands();
    // True when any of the four numeric options is given; --reset is kept apart.
    const bool changes = command.parser.isSet(x) || command.parser.isSet(y) || command.parser.isSet(scaleX)
                         || command.parser.isSet(scaleY);
    if (operands.isEmpty()) {
        // Options given without a printer name are refused rather than ignored.
        if (changes || command.parser.isSet(reset))
            return command.UsageError(QStringLiteral("需要打印机的名字"), io);
        listCalibrations(io);
        return ExitDone;
    }
    if (operands.size() > 1)
        return command.UsageError(QStringLiteral("只能给一台打印机"), io);
    const QString printer = operands.first();
    // Equal values mean both modes or neither. "P --reset --x 1" gives true == true, and "P" alone
    // gives false == false; both are usage errors.
    if (command.parser.isSet(reset) == changes)
        return command.UsageError(QStringLiteral("需要 --x、--y、--scale-x、--scale-y 或 --reset 之一"), io);

    // A default PrinterCalibration is what --reset saves.
    PrinterCalibration calibration; // --reset: none
    if (changes) {
        // Starting from the saved calibration means "--x 1.5" alone changes only the horizontal
        // offset and keeps the other three fields.
        calibration = PrinterSettings::Calibration(printer); // what is not given stays
        // The || chain stops at the first bad number, so only one usage error is printed.
        if (!numberOption(command, x, &calibration.offsetXMm, io)
            || !numberOption(command, y, &calibration.offsetYMm, io)
            || !numberOption(command, scaleX, &calibration.scaleXPercent, io)
            || !numberOption(command, scaleY, &calibration.scaleYPercent, io))
            return ExitWrongUsage;
    }
    // An empty refusal means the calibration was saved; any text is the reason it was not,
    // reported with ExitFailed.
    if (const QString refusal = PrinterSettings::SetCalibration(printer, calibration); !refusal.isEmpty())
        return command.Failure(refusal, io);
    // The calibration is saved even for a printer that is not installed; this only warns, and the
    // status stays ExitDone.
    if (!PrinterSettings::InstalledPrinters().contains(printer))
        io.err << "打印机“" << printer << "”没有安装；校准已保存，装上后生效。\n";
    // Reads the calibration back, so the line shows what was actually stored.
    io.out << printer << "\t" << PrinterSettings::Calibration(printer).Describe() << "\n";
    return ExitDone;
}

// Writes the test page to a PDF file and/or a PNG file when those options are given; otherwise it
// prints the page. The printer is --printer or the system default. Its placement is applied either
// way.
int TestPageCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("test-page"));
    const QCommandLineOption printerOption(QStringLiteral("printer"), QStringLiteral("打印机（默认为系统默认打印机）"),
                                           QStringLiteral("PRINTER"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("输出为 PDF 文件，不打印"),
                                 QStringLiteral("FILE"));
    const QCommandLineOption png(QStringLiteral("png"), QStringLiteral("输出为 PNG 文件，不打印"),
                                 QStringLiteral("FILE"));
    command.AddOptions({printerOption, pdf, png});
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (!command.Operands().isEmpty())
        return command.UsageError(QStringLiteral("test-page 不接受其他参数"), io);
    const QString printer =
        command.parser.isSet(printerOption) ? command.parser.value(printerOption) : PrinterSettings::DefaultPrinter();
    // A file is drawn as the printer would print it; without a printer, as it stands.
    const QTransform placement = PrinterSettings::PlacementFor(printer);
    QString error;
    // PDF is written first; PNG only if PDF succeeded, so the first error stops the run.
    if (command.parser.isSet(pdf))
        error = TestPage::ExportPdf(command.parser.value(pdf), placement);
    if (error.isEmpty() && command.parser.isSet(png))
        error = TestPage::ExportPng(command.parser.value(png), PngDpi, placement);
    if (!error.isEmpty())
        return command.Failure(error, io);
    // When any file was written, nothing is sent to a printer, even if --printer was given.
    if (command.parser.isSet(pdf) || command.parser.isSet(png)) {
        io.out << "test page rendered for " << (printer.isEmpty() ? QStringLiteral("no printer") : printer) << "\n";
        return ExitDone;
    }
    // An empty printer name (no --printer and no default, or --printer "") can still produce files
    // above, but cannot print.
    if (printer.isEmpty())
        return command.Failure(NoPrinterMessage(), io);
    if (const QString failed = TestPage::Print(printer, placement); !failed.isEmpty())
        return command.Failure(failed, io);
    io.out << "test page sent to " << printer << "\n";
    return ExitDone;
}
