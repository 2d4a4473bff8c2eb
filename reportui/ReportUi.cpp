/*
 * Implements the Qt side of the report seam. Each preview or designer is a modal dialog on the
 * stack whose exec blocks until the user closes it. Printing goes through PrintPreparedReport,
 * with the Qt print dialog as the printer confirmation when the report asks for one.
 */
#include "reportui/ReportUi.h"

#include "core/OutputFile.h"
#include "report/Render.h"
#include "reportui/DesignerWindow.h"
#include "reportui/PreviewWindow.h"

#include <QPrintDialog>
#include <QPrinterInfo>

ConfirmPrinter PrintDialog(QWidget *owner)
{
    // The printer is captured by reference; the dialog edits it in place, and accepting the dialog
    // is what confirms it.
    return [owner](QPrinter &printer) {
        QPrintDialog dialog(&printer, owner);
        dialog.setWindowTitle(QString::fromUtf8("打印"));
        return dialog.exec() == QDialog::Accepted;
    };
}

bool ReportUi::HasPrinter(const QString &name) const
{
    // QPrinterInfo returns a null info for a name that is not installed.
    return !QPrinterInfo::printerInfo(name).isNull();
}

void QtReportUi::ShowPreview(Report &report, QWidget *owner, const PreviewHooks &hooks)
{
    PreviewWindow window(report.Prepared(), owner, placement_);
    window.SetHooks(hooks);
    // The layout's saved preview zoom replaces the window's default of 100 %.
    window.SetZoomPercent(report.Layout().options.previewZoom);
    window.exec();
}

void QtReportUi::ShowPreview(PageStream &pages, QWidget *owner)
{
    PreviewWindow window(pages, owner, placement_);
    window.SetZoomPercent(pages.report().Layout().options.previewZoom);
    window.exec();
}

PrintOutcome QtReportUi::Print(Report &report, QWidget *owner)
{
    return PrintPreparedReport(report.Prepared(), placement_,
                               report.Prepared().showPrintDialog ? PrintDialog(owner) : ConfirmPrinter());
}

void QtReportUi::Design(Report &report, QWidget *owner)
{
    DesignerWindow window(report, owner);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}
