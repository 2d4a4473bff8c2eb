#pragma once
// The print pipeline of one printing form: its own report object (frxWReport1 on the
// transfer cheque form, frxReport1 on the cash cheque form) with the report functions
// registered, and the print, preview and design commands for a stored cheque. Every print
// and every PDF or PNG export of a cheque goes into the cheque log, under the logged-in
// operator; printing a cheque that was printed before, or is void, asks first.
#include "data/ChequeLog.h"
#include "data/Session.h"
#include "kit/ChequePrinting.h"
#include "report/Report.h"
#include "reportui/ReportUi.h"

#include <QObject>
#include <memory>

class Dialogs;
class TDataConnect;

class ChequePrintPipeline : public QObject, public ChequePrinting {
    Q_OBJECT
public:
    // session (the operator the log rows name) and ui are borrowed; without a ui the pipeline
    // uses the real preview, designer and printer.
    ChequePrintPipeline(TDataConnect &data, Dialogs &dialogs, const Session &session, ReportUi *ui = nullptr,
                        QObject *parent = nullptr);
    ~ChequePrintPipeline() override;

    // The cheque with chequeId has just been stored by the form (nothing happens for an id
    // of 0 or less). Binds it to "票据数据", loads the template of chequeType (LayoutFile),
    // then prints it without a dialog to the printer of its type (PrinterSettings; the
    // default printer unless the user chose one), placed by that printer's calibration,
    // shows it in the preview, or opens the designer with the cheque bound, which saves to
    // EditedLayoutFile.
    void Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *owner) override;
    QuietPrint PrintQuietly(qint64 chequeId, const QString &chequeType, QWidget *owner) override;

    Report &report() { return report_; }

private:
    void warn(QWidget *owner, const QString &text);
    // Whether the cheque may print: yes when it never printed, else as the cashier answers.
    bool mayPrint(qint64 chequeId, QWidget *owner);
    // Logs a print or an export of the cheque; a failure to log is shown, the output stands.
    void log(qint64 chequeId, const PreviewOutput &output, QWidget *owner);
    void design(const QString &chequeType, QWidget *owner);
    // Every print of a cheque goes to its type's own printer, when the user chose one, over
    // the layout's ("预设": the default printer); returns why not when that one is not
    // installed.
    QString useTypePrinter(const QString &chequeType);

    TDataConnect &data_;
    Dialogs &dialogs_;
    const Session &session_;
    std::unique_ptr<ReportUi> ownUi_;
    ReportUi &ui_;
    Report report_;
};

// The question before printing a cheque in that state again, empty when it needs none.
QString ReprintQuestion(const ChequeState &state);
