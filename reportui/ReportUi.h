#pragma once
// The seam through which the program shows, designs and prints reports. The program
// uses QtReportUi; tests use RecordingReportUi, which records instead of showing.
#include "Report.h"

#include <QString>

class QWidget;

struct PrintOutcome {
    enum class Status { Printed, Cancelled, NothingToPrint, Failed };
    Status status = Status::Printed;
    QString message; // for Failed and NothingToPrint: a message in Chinese to show
    bool Printed() const { return status == Status::Printed; }
};

// The message when no printer is installed.
QString NoPrinterMessage();
// The message when a report has no prepared pages.
QString NothingToPrintMessage();

class ReportUi {
public:
    virtual ~ReportUi() = default;
    // Shows the report's prepared pages in the modal preview window.
    virtual void ShowPreview(Report &report, QWidget *owner) = 0;
    // Prints the prepared pages: to the layout's printer (the default one) without a dialog
    // when the report's options switch the print dialog off, through the dialog otherwise.
    virtual PrintOutcome Print(Report &report, QWidget *owner) = 0;
    // Opens the modal designer on the report's layout; returns when it is closed.
    virtual void Design(Report &report, QWidget *owner) = 0;
};

class QtReportUi : public ReportUi {
public:
    void ShowPreview(Report &report, QWidget *owner) override;
    PrintOutcome Print(Report &report, QWidget *owner) override;
    void Design(Report &report, QWidget *owner) override;
};

// Prints prepared pages on a real printer, with or without the print dialog. Used by
// QtReportUi and by the preview window's print button.
PrintOutcome PrintPreparedReport(const PreparedReport &pages, bool withDialog, QWidget *owner);
