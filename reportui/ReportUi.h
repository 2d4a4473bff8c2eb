#pragma once
// The seam through which the program shows, designs and prints reports. The program
// uses QtReportUi; tests use RecordingReportUi, which records instead of showing.
#include "PageSource.h"
#include "Render.h"
#include "Report.h"

#include <QString>
#include <QTransform>
#include <functional>

class QPrinter;

class QWidget;

// The placement of the printable objects for a printer (its calibration, in page
// millimetres, see RenderPage); an empty function places nothing.
using PlacementForPrinter = std::function<QTransform(const QString &printerName)>;

struct PrintOutcome {
    enum class Status { Printed, Cancelled, NothingToPrint, Failed };
    PrintOutcome(Status status = Status::Printed, const QString &message = {}, const QString &printer = {})
        : status(status), message(message), printer(printer)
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

// What the preview did with its pages: printed them on a printer, or exported them to a
// PDF or PNG file (target; the first file of a PNG export).
struct PreviewOutput {
    enum class Kind { Print, Pdf, Png };
    Kind kind;
    QString target;
};

// How the caller of a preview takes part in it: mayPrint is asked before the print dialog
// opens (false: nothing is printed), output hears of every print and export that went through.
struct PreviewHooks {
    std::function<bool(QWidget *preview)> mayPrint;
    std::function<void(const PreviewOutput &)> output;
};

class ReportUi {
public:
    virtual ~ReportUi() = default;
    // Shows the report's prepared pages in the modal preview window.
    virtual void ShowPreview(Report &report, QWidget *owner, const PreviewHooks &hooks = {}) = 0;
    // Shows pages prepared as they are looked at (a long list) in the modal preview window.
    virtual void ShowPreview(PageStream &pages, QWidget *owner) = 0;
    // Prints the prepared pages: to the layout's printer (the default one) without a dialog
    // when the report's options switch the print dialog off, through the dialog otherwise.
    virtual PrintOutcome Print(Report &report, QWidget *owner) = 0;
    // Opens the modal designer on the report's layout; returns when it is closed.
    virtual void Design(Report &report, QWidget *owner) = 0;
    // Whether a printer of that name is installed.
    virtual bool HasPrinter(const QString &name) const;
};

class QtReportUi : public ReportUi {
public:
    explicit QtReportUi(PlacementForPrinter placement = {}) : placement_(std::move(placement)) {}
    void ShowPreview(Report &report, QWidget *owner, const PreviewHooks &hooks = {}) override;
    void ShowPreview(PageStream &pages, QWidget *owner) override;
    PrintOutcome Print(Report &report, QWidget *owner) override;
    void Design(Report &report, QWidget *owner) override;

private:
    PlacementForPrinter placement_;
};

// The name of the printer that a layout's printer name means: the system's default
// printer for an empty name or "预设"; empty when there is none.
QString PrinterNameFor(const QString &layoutPrinter);

// Prints pages on a real printer, with or without the print dialog, placed for the printer
// that they go to. Used by QtReportUi and by the preview window's print button.
PrintOutcome PrintPages(PageSource &pages, bool withDialog, QWidget *owner, const PlacementForPrinter &placement = {},
                        const RenderProgress &progress = {});
// Prints pages on printer as it is set up (by the print dialog), placed by placement. A
// printer that the dialog set to print to a file writes it as every output file is written
// (WriteOutputFile): never over a register, owner-only, a link replaced.
PrintOutcome PrintOn(QPrinter &printer, PageSource &pages, const QTransform &placement,
                     const RenderProgress &progress = {});
PrintOutcome PrintPreparedReport(const PreparedReport &pages, bool withDialog, QWidget *owner,
                                 const PlacementForPrinter &placement = {});
