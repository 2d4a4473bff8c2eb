/*
 * Drives one form's cheque printing around a single report object, which gets the report functions
 * once in the constructor and is reused by every later call. Run and PrintQuietly each let a
 * ChequePrintJob load the type's template and bind the cheque into that report. They then point
 * the layout at the type's own printer, prepare it, and hand it to the ReportUi to print, preview
 * or design. Prints and exports that go through are written to the cheque log by log. Interactive
 * printing first passes mayPrint, which asks before a void or already printed cheque is printed.
 */
#include "printui/ChequePrintPipeline.h"

#include "core/AppEnvironment.h"
#include "data/DataConnect.h"
#include "kit/Dialogs.h"
#include "printing/ChequeLayouts.h"
#include "printing/ChequePrintJob.h"
#include "printing/ChequeReport.h"
#include "printing/PrinterSettings.h"
#include "reportui/ReportUi.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Caption = QStringLiteral("系统提示");
}

// ownUi_ is declared before ui_, so it is built first and ui_ can bind to it; swapping the two
// members would bind ui_ through a null pointer.
ChequePrintPipeline::ChequePrintPipeline(TDataConnect &data, Dialogs &dialogs, const Session &session, ReportUi *ui,
                                         QObject *parent)
    : QObject(parent)
    , data_(data)
    , dialogs_(dialogs)
    , session_(session)
    , ownUi_(ui ? nullptr : std::make_unique<QtReportUi>(PrinterSettings::PlacementFor))
    , ui_(ui ? *ui : *ownUi_)
{
    ChequeReport::SetUpFormReport(report_);
}

ChequePrintPipeline::~ChequePrintPipeline() = default;

void ChequePrintPipeline::warn(QWidget *owner, const QString &text)
{
    dialogs_.Warning(owner, text, Caption);
}

// A void cheque always gets the void question, even when it has also been printed. A cheque
// printed n times gets a question naming n, and one never printed gets none.
QString ReprintQuestion(const ChequeState &state)
{
    if (state.isVoid)
        return QStringLiteral("该支票已作废，确定还要打印吗？");
    if (state.prints > 0)
        return QStringLiteral("该支票已打印 %1 次，确定要再次打印吗？").arg(state.prints);
    return {};
}

bool ChequePrintPipeline::mayPrint(qint64 chequeId, QWidget *owner)
{
    QString question;
    try {
        // A database error while reading the state is shown and counts as a no, so printing stops.
        question = ReprintQuestion(ChequeLog(data_).State(chequeId));
    } catch (const DatabaseError &e) {
        warn(owner, e.message());
        return false;
    }
    return question.isEmpty() || dialogs_.Question(owner, question, QStringLiteral("提示"));
}

void ChequePrintPipeline::log(qint64 chequeId, const PreviewOutput &output, QWidget *owner)
{
    ChequeLog log(data_);
    // Print output is logged as a print with output.target. Any output kind other than Pdf is
    // logged as a PNG export.
    const bool logged = output.kind == PreviewOutput::Kind::Print
                            ? log.RecordPrint(chequeId, session_.CurrentUserName, output.target)
                            : log.RecordExport(chequeId,
                                               output.kind == PreviewOutput::Kind::Pdf ? ChequeLogKind::ExportPdf
                                                                                       : ChequeLogKind::ExportPng,
                                               session_.CurrentUserName, output.target);
    if (!logged)
        warn(owner, data_.WithLastError(QStringLiteral("提示：支票已输出，但打印记录没有保存！")));
}

void ChequePrintPipeline::design(const QString &chequeType, QWidget *owner)
{
    // The designer saves into the user's own copy, which the pipeline reads from then on;
    // a shipped layout stays as installed.
    const QString edited = EditedLayoutFile(ChequeLayouts::TemplateFileFor(chequeType));
    // The folder of the edited copy is created first, so the designer's save has somewhere to go.
    QDir().mkpath(QFileInfo(edited).absolutePath());
    report_.SetFileName(edited);
    ui_.Design(report_, owner);
}

void ChequePrintPipeline::Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *owner)
{
    // An id of 0 or less means no stored cheque, and nothing is shown.
    if (chequeId <= 0)
        return;
    ChequePrintJob job(data_, report_);
    switch (job.Prepare(chequeId, chequeType)) {
    case ChequePrintJob::Outcome::Ready:
        break;
    case ChequePrintJob::Outcome::MissingTemplate:
        if (action == ChequeAction::Design) {
            // Start a new layout of the cheque's size.
            report_.SetLayout(ChequeLayouts::EmptyChequeLayout());
            design(chequeType, owner);
            return;
        }
        warn(owner, QStringLiteral("提示：找不到打印模板文件“%1”，支票已保存，但没有打印！").arg(job.TemplatePath()));
        return;
    case ChequePrintJob::Outcome::BadTemplate:
    case ChequePrintJob::Outcome::DatabaseError:
    case ChequePrintJob::Outcome::NoSuchCheque:
        warn(owner, job.Error());
        return;
    }

    // Not in the designer, which would save the type's printer into the shared layout.
    QString missingPrinter;
    if (action != ChequeAction::Design)
        missingPrinter = useTypePrinter(chequeType);

    switch (action) {
    case ChequeAction::Print: {
        // A missing type printer stops printing before the reprint question, so nothing is asked
        // and nothing is logged.
        if (!missingPrinter.isEmpty()) {
            warn(owner, missingPrinter + QStringLiteral("（支票已保存。）"));
            return;
        }
        if (!mayPrint(chequeId, owner))
            return;
        // No print dialog opens: the printer comes from useTypePrinter or from the layout itself.
        report_.Layout().options.showPrintDialog = false;
        if (!report_.PrepareReport()) {
            warn(owner, report_.ErrorString());
            return;
        }
        const PrintOutcome printed = ui_.Print(report_, owner);
        // Only Printed is logged, and only Failed or NothingToPrint warn; any other status ends
        // silently.
        if (printed.Printed())
            log(chequeId, {PreviewOutput::Kind::Print, printed.printer}, owner);
        else if (printed.status == PrintOutcome::Status::Failed
                 || printed.status == PrintOutcome::Status::NothingToPrint)
            warn(owner, printed.message + QStringLiteral("（支票已保存。）"));
        return;
    }
    case ChequeAction::Preview:
        if (!report_.PrepareReport()) {
            warn(owner, report_.ErrorString());
            return;
        }
        // Before it prints, the preview asks mayPrint with the preview window as owner, and it
        // logs each print or export with the form's owner for any warning.
        ui_.ShowPreview(report_, owner,
                        {[this, chequeId](QWidget *preview) { return mayPrint(chequeId, preview); },
                         [this, chequeId, owner](const PreviewOutput &output) { log(chequeId, output, owner); }});
        return;
    case ChequeAction::Design:
        design(chequeType, owner);
        return;
    }
}

QString ChequePrintPipeline::useTypePrinter(const QString &chequeType)
{
    // An empty name means no printer was chosen for the type, and the layout's own printer stays.
    const QString printer = PrinterSettings::PrinterForChequeType(chequeType);
    if (printer.isEmpty())
        return {};
    // The printer is set on the layout even when it is not installed; the caller gets the message
    // and stops.
    report_.Layout().options.printer = printer;
    return ui_.HasPrinter(printer) ? QString() : PrinterSettings::MissingPrinterMessage(printer);
}

// Prints with no reprint question and no dialogs. On success it returns the printer used;
// otherwise it returns a message. When the type's printer is missing, the result names that
// printer beside the message, and a failure without a message gets a fixed text.
QuietPrint ChequePrintPipeline::PrintQuietly(qint64 chequeId, const QString &chequeType, QWidget *owner)
{
    ChequePrintJob job(data_, report_);
    switch (job.Prepare(chequeId, chequeType)) {
    case ChequePrintJob::Outcome::Ready:
        break;
    case ChequePrintJob::Outcome::MissingTemplate:
        return {{}, QStringLiteral("找不到打印模板文件“%1”").arg(job.TemplatePath())};
    default:
        return {{}, job.Error()};
    }
    if (const QString missing = useTypePrinter(chequeType); !missing.isEmpty())
        return {report_.Layout().options.printer, missing};
    report_.Layout().options.showPrintDialog = false;
    if (!report_.PrepareReport())
        return {{}, report_.ErrorString()};
    const PrintOutcome printed = ui_.Print(report_, owner);
    if (printed.Printed()) {
        log(chequeId, {PreviewOutput::Kind::Print, printed.printer}, owner);
        return {printed.printer, {}};
    }
    return {{}, printed.message.isEmpty() ? QStringLiteral("打印已取消") : printed.message};
}
