/*
 * Sends prepared pages to a QPrinter. PrintPages first checks that there is something to print and
 * any printer at all. It then resolves the layout's printer name to an installed printer or the
 * default, applies the copy count, lets the confirm callback veto, and passes on to PrintOn.
 * PrintOn renders to paper. When the printer is set to PDF output, it renders into a temporary
 * file through WriteOutputFile and then restores the chosen file name.
 */
#include "printing/PrintPages.h"

#include "core/OutputFile.h"

#include <QPrinter>
#include <QPrinterInfo>

QString NoPrinterMessage()
{
    return QString::fromUtf8("提示：系统中没有安装打印机，无法打印！请先安装打印机并设为默认打印机。");
}

QString NothingToPrintMessage()
{
    return QString::fromUtf8("提示：报表没有可打印的内容！");
}

QString PrinterNameFor(const QString &layoutPrinter)
{
    const QString name = layoutPrinter.trimmed();
    // For example, " 预设 " trims to "预设" and gives the system's default printer name.
    if (name.isEmpty() || name == QLatin1String("预设"))
        return QPrinterInfo::defaultPrinterName();
    return name;
}

PrintOutcome PrintPages(PageSource &pages, const PlacementForPrinter &placement, const RenderProgress &progress,
                        const ConfirmPrinter &confirm)
{
    // An error from preparing the pages is shown instead of the generic nothing-to-print message.
    if (pages.PageCount() == 0)
        return {PrintOutcome::Status::NothingToPrint,
                pages.ErrorString().isEmpty() ? NothingToPrintMessage() : pages.ErrorString()};
    if (QPrinterInfo::availablePrinters().isEmpty())
        return {PrintOutcome::Status::Failed, NoPrinterMessage()};
    const PrintSettings settings = pages.Settings();
    QPrinter printer(QPrinter::HighResolution);
    const QString name = settings.printer.trimmed();
    // An empty name or "预设" means the default printer; so does a printer that is gone.
    const QPrinterInfo named =
        name.isEmpty() || name == QLatin1String("预设") ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    // A named printer that is not installed gives a null info, so the QPrinter keeps the default
    // printer; printing fails only when there is no default either.
    if (!named.isNull())
        printer.setPrinterName(named.printerName());
    else if (QPrinterInfo::defaultPrinter().isNull())
        return {PrintOutcome::Status::Failed, NoPrinterMessage()};
    // A copy count of zero or less becomes one.
    printer.setCopyCount(qMax(1, settings.copies));
    if (confirm && !confirm(printer))
        return {PrintOutcome::Status::Cancelled, QString()};
    // The placement is looked up for the printer's name after confirm, which may have changed the
    // printer.
    return PrintOn(printer, pages, placement ? placement(printer.printerName()) : QTransform(), progress);
}

PrintOutcome PrintOn(QPrinter &printer, PageSource &pages, const QTransform &placement, const RenderProgress &progress)
{
    printer.setFullPage(true);
    // A job stopped half-way is taken back from the printer, not sent with the pages so far.
    const RenderProgress stopping = [&](int done, int total) {
        if (!progress || progress(done, total))
            return true;
        printer.abort();
        return false;
    };
    QString error;
    // The PDF file name is kept so that it can be restored after rendering under a temporary name.
    const QString toFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    const bool printed =
        toFile.isEmpty() ? RenderPages(printer, pages, RenderTarget::Paper, placement, stopping, &error)
                         : WriteOutputFile(
                             toFile,
                             [&](const QString &temporary, QString *failed) {
                                 printer.setOutputFileName(temporary);
                                 return RenderPages(printer, pages, RenderTarget::Paper, placement, stopping, failed);
                             },
                             &error);
    if (!toFile.isEmpty())
        printer.setOutputFileName(toFile);
    if (printed)
        return {PrintOutcome::Status::Printed, QString(), toFile.isEmpty() ? printer.printerName() : toFile};
    // A failed render with no error text is taken as stopped through progress, hence cancelled.
    if (error.isEmpty())
        return {PrintOutcome::Status::Cancelled, QString()};
    return {PrintOutcome::Status::Failed, QString::fromUtf8("提示：打印失败！%1").arg(error)};
}

PrintOutcome PrintPreparedReport(const PreparedReport &pages, const PlacementForPrinter &placement,
                                 const ConfirmPrinter &confirm)
{
    PreparedPages source(pages);
    return PrintPages(source, placement, {}, confirm);
}
