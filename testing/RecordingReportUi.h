#pragma once
// Test double of ReportUi: records what would have been previewed, printed or designed,
// and renders it to PDF or PNG so that tests can look at real pages.
#include "report/Render.h"
#include "reportui/ReportUi.h"

#include <QList>
#include <QStringList>
#include <functional>

class RecordingReportUi : public ReportUi {
public:
    struct Call {
        enum class Kind { Preview, Print, Design };
        Kind kind;
        PreparedReport pages;     // Preview and Print: the prepared pages shown or printed
        ReportLayout layout;      // the layout as it was at the call
        QString fileName;         // the report's template file
        bool printDialog = false; // Print: whether the print dialog would have been shown
        QString streamError;      // Preview of streamed pages: why they ended early
    };

    QList<Call> calls;
    bool printerInstalled = true;   // false: Print fails with NoPrinterMessage()
    QStringList printers;           // the printers HasPrinter finds
    int printsBeforeFailure = -1;   // from 0 on: after that many prints the printer fails as above
    bool printDialogAccepts = true; // false: the print dialog is cancelled
    // What the user does in the designer, e.g. move a field and save the template.
    std::function<void(Report &)> designerAction;
    // What the user does in the preview: print or export through the caller's hooks.
    std::function<void(const PreviewHooks &)> previewAction;

    void ShowPreview(Report &report, QWidget *owner, const PreviewHooks &hooks = {}) override;
    // Records the streamed pages read whole (tests use short lists); a page that cannot be
    // prepared ends them, with the message in streamError.
    void ShowPreview(PageStream &pages, QWidget *owner) override;
    PrintOutcome Print(Report &report, QWidget *owner) override;
    void Design(Report &report, QWidget *owner) override;
    bool HasPrinter(const QString &name) const override { return printers.contains(name); }

    int Count(Call::Kind kind) const;
    const Call *Last(Call::Kind kind) const;

    // Draws the pages of a recorded preview or print: a print as on paper (objects that
    // do not print left out), a preview as on screen.
    bool RenderToPdf(const Call &call, const QString &fileName, QString *error = nullptr) const;
    bool RenderToPng(const Call &call, int page, const QString &fileName, double dpi = 150,
                     QString *error = nullptr) const;
};
