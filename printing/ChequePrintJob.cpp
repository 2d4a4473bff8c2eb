/*
 * Prepare takes one cheque to a loaded report. It clears the report, fetches the cheque's print
 * row and binds it to the shared dataset. It then loads the template of the cheque's type,
 * stopping at the first failure with a cashier's message in error_. bound_ records that this job
 * bound the shared dataset, so the destructor unbinds it only in that case.
 */
#include "printing/ChequePrintJob.h"

#include "core/AppEnvironment.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"
#include "printing/ChequeLayouts.h"
#include "printing/ChequeReport.h"

ChequePrintJob::ChequePrintJob(TDataConnect &data, Report &report)
    : data_(data)
    , report_(report)
{
}

ChequePrintJob::~ChequePrintJob()
{
    if (bound_)
        ChequeReport::ReportData(data_).Unbind();
}

ChequePrintJob::Outcome ChequePrintJob::Prepare(qint64 chequeId, const QString &chequeType)
{
    error_.clear();
    templatePath_ = LayoutFile(ChequeLayouts::TemplateFileFor(chequeType));
    report_.Clear();

    std::unique_ptr<QSqlQuery> row;
    try {
        row = ChequeStore(data_).PrintRow(chequeId, chequeType);
    } catch (const DatabaseError &e) {
        error_ = e.message();
        return Outcome::DatabaseError;
    }
    // isValid is false when the query has no current record, which is taken to mean that no cheque
    // has this id.
    if (!row->isValid()) {
        error_ = QStringLiteral("提示：找不到要打印的支票（编号 %1）！").arg(chequeId);
        return Outcome::NoSuchCheque;
    }
    ReportDataset &dataset = ChequeReport::ReportData(data_);
    dataset.BindQuery(std::move(row));
    bound_ = true;
    // The dataset is added only once, so a report object that is used for several jobs does not
    // list it twice.
    if (!report_.FindDataset(dataset.UserName()))
        report_.AddDataset(&dataset);

    if (!report_.LoadFromFile(templatePath_)) {
        error_ = QStringLiteral("提示：打印模板文件不存在：%1").arg(templatePath_);
        return Outcome::MissingTemplate;
    }
    // A load can succeed and still leave an error string; that case is reported as an unreadable
    // template rather than a missing one.
    if (!report_.ErrorString().isEmpty()) {
        error_ = QStringLiteral("提示：打印模板文件无法读取：%1").arg(report_.ErrorString());
        return Outcome::BadTemplate;
    }
    return Outcome::Ready;
}
