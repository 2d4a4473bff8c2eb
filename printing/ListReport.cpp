/*
 * Prepares the query form's cheque list for the report engine. Prepare plans the query and reads
 * its count and totals first. It then binds the rows dataset to a factory that reruns the list
 * statement forward only, and fills a one-row totals model. Last, it loads the layout file and
 * opens a page stream. The constructor sets up the report and names the totals columns, and the
 * destructor unbinds the rows dataset.
 */
#include "printing/ListReport.h"

#include "core/AppEnvironment.h"
#include "data/DataConnect.h"
#include "export/ChequeExport.h"
#include "printing/ChequeReport.h"
#include "printing/ListLayout.h"

#include <QSqlQuery>

namespace {
// The statement run forward only: rows are read as they come and none is kept.
std::unique_ptr<QSqlQuery> runForward(TDataConnect &data, const SqlStatement &statement)
{
    // A statement that fails to prepare comes back as an unexecuted query rather than as null.
    auto query = std::make_unique<QSqlQuery>(data.database());
    query->setForwardOnly(true);
    if (query->prepare(statement.sql)) {
        for (const QVariant &value : statement.values)
            query->addBindValue(value);
        query->exec();
    }
    return query;
}
}

ListReport::ListReport(TDataConnect &data)
    : data_(data)
    , totals_(ListLayout::TotalsDatasetName)
{
    ChequeReport::SetUpFormReport(report_);
    // The column order must match the order of the items appended in Prepare.
    totalsRow_.setHorizontalHeaderLabels({ListLayout::FromField, ListLayout::ToField, ListLayout::CountField,
                                          ListLayout::VoidCountField, ListLayout::SumField});
}

ListReport::~ListReport()
{
    ChequeReport::ReportData(data_).Unbind();
}

QString ListReport::Prepare(const ChequeFilter &filter)
{
    SqlStatement statement;
    ListTotals totals;
    try {
        ChequeStore store(data_);
        const SearchPlan plan = store.Plan(filter);
        statement = ChequeStore::ListStatement(filter, plan);
        // The count and the total of the non-void cheques as the query's status line has
        // them, summed in fen.
        totals = store.Totals(filter, plan);
    } catch (const DatabaseError &e) {
        // The database error's message goes back to the cashier before anything is bound.
        return e.message();
    }
    rows_ = int(totals.rows);

    ReportDataset &rows = ChequeReport::ReportData(data_);
    // The lambda copies the statement, so each call runs the same query again; rows_ gives the
    // count up front, taken from Totals rather than from the query.
    rows.BindRows([this, statement] { return runForward(data_, statement); }, rows_);
    // Cleared first, so that a repeated Prepare still leaves a single totals row.
    totalsRow_.setRowCount(0);
    totalsRow_.appendRow({new QStandardItem(filter.begin.toString(QStringLiteral("yyyy-MM-dd"))),
                          new QStandardItem(filter.end.toString(QStringLiteral("yyyy-MM-dd"))),
                          new QStandardItem(QString::number(rows_)), new QStandardItem(QString::number(totals.voided)),
                          new QStandardItem(FenText(totals.fen))});
    totals_.BindModel(&totalsRow_);
    // Each dataset is looked up by its user name, so a repeated Prepare adds it only once.
    for (ReportDataset *dataset : {&rows, &totals_})
        if (!report_.FindDataset(dataset->UserName()))
            report_.AddDataset(dataset);

    const QString path = LayoutFile(ListLayout::TemplateFile);
    if (!report_.LoadFromFile(path))
        return QStringLiteral("提示：打印模板文件不存在：%1").arg(path);
    if (!report_.ErrorString().isEmpty())
        return QStringLiteral("提示：打印模板文件无法读取：%1").arg(report_.ErrorString());
    pages_ = std::make_unique<PageStream>(report_);
    // Empty when the stream is ready; otherwise the stream's error becomes the message.
    return pages_->ErrorString();
}
