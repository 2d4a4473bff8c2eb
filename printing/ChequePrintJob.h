#pragma once
// The heart of the print pipeline, without any window: for a stored cheque, open its row
// under the report's column names, bind it to "票据数据" and load the template of its
// type into a form's report object, ready to prepare, print, preview or design.
#include "report/Report.h"

#include <QString>

class TDataConnect;

class ChequePrintJob {
public:
    enum class Outcome {
        Ready,           // the template is loaded and the cheque bound
        MissingTemplate, // the cheque is bound, the report is empty; TemplatePath() names the file
        BadTemplate,     // the template file exists but cannot be read; Error() says why
        DatabaseError,   // the select failed; Error() has the database's message
        NoSuchCheque,    // no cheque has that id
    };

    // report is the form's own report object (its functions already registered).
    ChequePrintJob(TDataConnect &data, Report &report);
    // Releases the cheque's result set: the job lives while its report is prepared,
    // printed, previewed or designed, and no longer.
    ~ChequePrintJob();
    ChequePrintJob(const ChequePrintJob &) = delete;
    ChequePrintJob &operator=(const ChequePrintJob &) = delete;

    // Binds the cheque with the given id and loads the template of chequeType (the
    // registry's layout file; the transfer cheque's for a type it does not know).
    Outcome Prepare(qint64 chequeId, const QString &chequeType);

    // Full path of the template that the last Prepare loaded or looked for.
    QString TemplatePath() const { return templatePath_; }
    // A message for the cashier about the last failure, empty after Ready.
    QString Error() const { return error_; }

    Report &report() { return report_; }

private:
    TDataConnect &data_;
    Report &report_;
    QString templatePath_;
    QString error_;
    bool bound_ = false;
};
