/*
 * Each override records a Call holding the report's prepared pages, layout and template file in
 * calls, and nothing is shown. Print checks its configured outcomes in order: an empty report,
 * then a missing or failing printer, then a cancelled dialog. Count and Last search calls, and the
 * two render methods draw a recorded call's pages through the export functions.
 */
#include "testing/RecordingReportUi.h"

void RecordingReportUi::ShowPreview(Report &report, QWidget *, const PreviewHooks &hooks)
{
    calls << Call{Call::Kind::Preview, report.Prepared(), report.Layout(), report.FileName(), false, {}};
    if (previewAction)
        previewAction(hooks);
}

void RecordingReportUi::ShowPreview(PageStream &pages, QWidget *)
{
    Call call{Call::Kind::Preview, {}, pages.report().Layout(), pages.report().FileName(), false, {}};
    // Assigns only the PrintSettings part of the recorded pages from the stream, so its page list
    // stays empty for the loop below to fill.
    static_cast<PrintSettings &>(call.pages) = pages.Settings();
    for (int i = 0; i < pages.PageCount(); ++i) {
        const PreparedPage *page = pages.Page(i);
        // A page that cannot be prepared ends the reading; the pages before it stay recorded,
        // along with the stream's error text.
        if (!page) {
            call.streamError = pages.ErrorString();
            break;
        }
        call.pages.pages << *page;
    }
    calls << call;
}

PrintOutcome RecordingReportUi::Print(Report &report, QWidget *)
{
    if (report.Prepared().IsEmpty())
        return {PrintOutcome::Status::NothingToPrint, NothingToPrintMessage()};
    // Counts the prints recorded before this one. With printsBeforeFailure 2, the first two prints
    // succeed and the third fails; the default -1 never equals a count.
    if (!printerInstalled || Count(Call::Kind::Print) == printsBeforeFailure)
        return {PrintOutcome::Status::Failed, NoPrinterMessage()};
    const bool dialog = report.Prepared().showPrintDialog;
    // Returns before recording, so Count(Print) counts only the prints whose dialog was accepted
    // or not shown.
    if (dialog && !printDialogAccepts)
        return {PrintOutcome::Status::Cancelled, QString()};
    calls << Call{Call::Kind::Print, report.Prepared(), report.Layout(), report.FileName(), dialog, {}};
    return {PrintOutcome::Status::Printed, QString(), report.Prepared().printer};
}

void RecordingReportUi::Design(Report &report, QWidget *)
{
    calls << Call{Call::Kind::Design, report.Prepared(), report.Layout(), report.FileName(), false, {}};
    if (designerAction)
        designerAction(report);
}

int RecordingReportUi::Count(Call::Kind kind) const
{
    return int(std::count_if(calls.begin(), calls.end(), [&](const Call &c) { return c.kind == kind; }));
}

const RecordingReportUi::Call *RecordingReportUi::Last(Call::Kind kind) const
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == kind)
            return &*it;
    return nullptr;
}

bool RecordingReportUi::RenderToPdf(const Call &call, const QString &fileName, QString *error) const
{
    return ExportPdf(call.pages, fileName, call.kind == Call::Kind::Print ? RenderTarget::Paper : RenderTarget::Screen,
                     error);
}

bool RecordingReportUi::RenderToPng(const Call &call, int page, const QString &fileName, double dpi,
                                    QString *error) const
{
    return ExportPng(call.pages, page, fileName, dpi,
                     call.kind == Call::Kind::Print ? RenderTarget::Paper : RenderTarget::Screen, error);
}
