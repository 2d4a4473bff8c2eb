#pragma once
// Prepared pages sent to a real printer, placed for the printer they go to, without any
// window: the program's print paths and zavuve-admin print through here. The print dialog
// takes part through ConfirmPrinter.
#include "report/PageSource.h"
#include "report/Render.h"

#include <QString>
#include <QTransform>
#include <functional>

class QPrinter;

// The placement of the printable objects for a printer (its calibration, in page
// millimetres, see RenderPage); an empty function places nothing.
using PlacementForPrinter = std::function<QTransform(const QString &printerName)>;

// Asked with the printer set up for the pages, before anything is printed (the print
// dialog); false stops the print as cancelled.
using ConfirmPrinter = std::function<bool(QPrinter &printer)>;

struct PrintOutcome {
    enum class Status { Printed, Cancelled, NothingToPrint, Failed };
    PrintOutcome(Status status = Status::Printed, const QString &message = {}, const QString &printer = {})
        : status(status)
        , message(message)
        , printer(printer)
    {
    }
    Status status;
    QString message; // for Failed and NothingToPrint: a message in Chinese to show
    QString printer; // for Printed: the printer the pages went to, or the file they were printed to
    bool Printed() const { return status == Status::Printed; }
};

// The message when no printer is installed.
QString NoPrinterMessage();
// The message when a report has no prepared pages.
QString NothingToPrintMessage();

// The name of the printer that a layout's printer name means: the system's default
// printer for an empty name or "预设"; empty when there is none.
QString PrinterNameFor(const QString &layoutPrinter);

// Prints pages on the printer their settings name (the default one for none, "预设" or a
// printer that is gone), placed for that printer. progress may stop the job half-way, which
// takes it back from the printer.
PrintOutcome PrintPages(PageSource &pages, const PlacementForPrinter &placement = {},
                        const RenderProgress &progress = {}, const ConfirmPrinter &confirm = {});
// Prints pages on printer as it is set up, placed by placement. A printer set to print to a
// file (by the print dialog) writes it as every output file is written (WriteOutputFile):
// never over a register, owner-only, a link replaced.
PrintOutcome PrintOn(QPrinter &printer, PageSource &pages, const QTransform &placement,
                     const RenderProgress &progress = {});
PrintOutcome PrintPreparedReport(const PreparedReport &pages, const PlacementForPrinter &placement = {},
                                 const ConfirmPrinter &confirm = {});
