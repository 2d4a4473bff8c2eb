// zavuve-admin print: a stored cheque through the print pipeline, with the layout of its type.
#include "Commands.h"

#include "ChequePrintJob.h"
#include "ChequeReport.h"
#include "ChequeStore.h"
#include "DConnect.h"
#include "PrinterSettings.h"
#include "Render.h"
#include "ReportUi.h"

namespace {
constexpr double PngDpi = 200;
}

int PrintCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("print"));
    command.AddDatabaseOption();
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("输出为 PDF 文件，不打印"), QStringLiteral("FILE"));
    const QCommandLineOption png(QStringLiteral("png"), QStringLiteral("输出为 PNG 文件，不打印"), QStringLiteral("FILE"));
    const QCommandLineOption background(QStringLiteral("background"), QStringLiteral("连同支票底图一起输出"));
    const QCommandLineOption printerOption(
        QStringLiteral("printer"), QStringLiteral("打印到这台打印机，或按它的校准输出文件（默认为该类支票的打印机）"),
        QStringLiteral("PRINTER"));
    command.parser.addOptions({pdf, png, background, printerOption});
    command.parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("支票查询中的支票编号"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    bool idOk = false;
    const qint64 id = command.Operands().size() == 1 ? command.Operands().first().toLongLong(&idOk) : 0;
    if (!idOk || id <= 0)
        return command.UsageError(QStringLiteral("需要一张已保存支票的编号"), io);
    const QString pdfFile = command.parser.value(pdf);
    const QString pngFile = command.parser.value(png);
    const QString dbPath = command.Database();

    TDataConnect data;
    if (!data.ConnectFile(dbPath))
        return command.Failure(dbPath + u" 不是本系统的数据库", io);
    Report report;
    ChequeReport::SetUpFormReport(report);
    ChequePrintJob job(data, report);
    QString type;
    try {
        type = ChequeStore(data).TypeOf(id);
    } catch (const DatabaseError &e) {
        return command.Failure(e.message(), io);
    }
    if (type.isEmpty())
        return command.Failure(QStringLiteral("没有编号为 %1 的支票").arg(id), io);
    if (job.Prepare(id, type) != ChequePrintJob::Outcome::Ready)
        return command.Failure(job.Error(), io);
    if (command.parser.isSet(background)) {
        for (ReportPage &page : report.Layout().pages)
            for (ReportObject &object : page.objects)
                if (object.kind == ReportObject::Kind::Picture)
                    object.printable = true;
    }
    // The printer named, else the one the cheque's type prints on (none: the default one).
    const QString printer = command.parser.isSet(printerOption) ? command.parser.value(printerOption)
                                                                : PrinterSettings::PrinterForChequeType(type);
    report.Layout().options.showPrintDialog = false;
    if (!printer.isEmpty())
        report.Layout().options.printer = printer;
    if (!report.PrepareReport())
        return command.Failure(report.ErrorString(), io);

    // A file is rendered as the named printer would print it; without --printer, as it stands.
    const QTransform placement =
        command.parser.isSet(printerOption) ? PrinterSettings::PlacementFor(printer) : QTransform();
    QString error;
    if (!pdfFile.isEmpty() && !ExportPdf(report.Prepared(), pdfFile, RenderTarget::Paper, &error, placement))
        return command.Failure(error, io);
    if (!pngFile.isEmpty()
        && !ExportPng(report.Prepared(), 0, pngFile, PngDpi, RenderTarget::Paper, &error, placement))
        return command.Failure(error, io);
    if (!pdfFile.isEmpty() || !pngFile.isEmpty()) {
        io.out << type << " " << id << " rendered\n";
        return ExitDone;
    }

    if (!printer.isEmpty() && !PrinterSettings::InstalledPrinters().contains(printer))
        return command.Failure(PrinterSettings::MissingPrinterMessage(printer), io);
    const PrintOutcome printed = PrintPreparedReport(report.Prepared(), false, nullptr, PrinterSettings::PlacementFor);
    if (!printed.Printed())
        return command.Failure(printed.message, io);
    io.out << type << " " << id << " sent to " << PrinterNameFor(report.Prepared().printer) << "\n";
    return ExitDone;
}
