#pragma once
// The seam through which the program shows, designs and prints reports. The program
// uses QtReportUi; tests use RecordingReportUi, which records instead of showing.
#include "printing/PrintPages.h"
#include "report/Report.h"

#include <QString>
#include <functional>

class QPrinter;

class QWidget;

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
    explicit QtReportUi(PlacementForPrinter placement = {})
        : placement_(std::move(placement))
    {
    }
    void ShowPreview(Report &report, QWidget *owner, const PreviewHooks &hooks = {}) override;
    void ShowPreview(PageStream &pages, QWidget *owner) override;
    PrintOutcome Print(Report &report, QWidget *owner) override;
    void Design(Report &report, QWidget *owner) override;

private:
    PlacementForPrinter placement_;
};

// The print dialog over owner, as a printer confirmation for PrintPages.
ConfirmPrinter PrintDialog(QWidget *owner);
