/*
 * Prints the query list in two steps. ListReport binds the list and a one-row totals model to a
 * report, loads the layout file and prepares the pages, returning a message instead of failing.
 * ListPrintPipeline runs that step and then either warns with the message or hands the prepared
 * report to the preview UI.
 */
#include "ListPrintPipeline.h"

#include "AppEnvironment.h"
#include "ChequeExport.h"
#include "ChequeListModel.h"
#include "ChequeReport.h"
#include "Dialogs.h"
#include "ListLayout.h"
#include "PrinterSettings.h"
#include "ReportUi.h"

namespace {
const QString Caption = QStringLiteral("系统提示");
}

ListReport::ListReport(TDataConnect &data)
    : data_(data)
    , totals_(ListLayout::TotalsDatasetName)
{
    ChequeReport::SetUpFormReport(report_);
    totalsRow_.setHorizontalHeaderLabels(
        {ListLayout::FromField, ListLayout::ToField, ListLayout::CountField, ListLayout::SumField});
}

// ownUi_ is declared before ui_, so it already exists when ui_ binds to it. When a ui is given,
// ownUi_ stays empty and the caller's object must outlive the pipeline.
ListPrintPipeline::ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui, QObject *parent)
    : QObject(parent)
    , dialogs_(dialogs)
    , ownUi_(ui ? nullptr : std::make_unique<QtReportUi>(PrinterSettings::PlacementFor))
    , ui_(ui ? *ui : *ownUi_)
    , list_(data)
{
}

ListPrintPipeline::~ListPrintPipeline() = default;

QString ListTotal(const QAbstractItemModel &list, int column)
{
    // Summed in fen: adding the amounts as doubles could be off by a fen on a long list.
    qint64 fen = 0;
    // Only rows whose void time is empty count. Each amount becomes whole fen before the sum, so
    // 10.10 and 20.20 give 3030 fen, which FenText shows as 30.30.
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.data(list.index(row, ChequeListModel::VoidTime)).toString().isEmpty())
            fen += AmountInFen(list.data(list.index(row, column), Qt::EditRole));
    return FenText(fen);
}

QString ListReport::Prepare(QAbstractItemModel &list, const QDate &dateFrom, const QDate &dateTo)
{
    ReportDataset &rows = ChequeReport::ReportData(data_);
    rows.BindModel(&list);
    // The totals model is emptied first, so each call leaves exactly one row: the two dates, the
    // row count (void rows included) and the total of the non-void amounts.
    totalsRow_.setRowCount(0);
    totalsRow_.appendRow({new QStandardItem(dateFrom.toString(QStringLiteral("yyyy-MM-dd"))),
                          new QStandardItem(dateTo.toString(QStringLiteral("yyyy-MM-dd"))),
                          new QStandardItem(QString::number(list.rowCount())),
                          new QStandardItem(ListTotal(list, ChequeListModel::Amount))});
    totals_.BindModel(&totalsRow_);
    // report_ lives across calls, so each dataset is added only on the first Prepare; later calls
    // only rebind the models.
    for (ReportDataset *dataset : {&rows, &totals_})
        if (!report_.FindDataset(dataset->UserName()))
            report_.AddDataset(dataset);

    const QString path = LayoutFile(ListLayout::TemplateFile);
    // Three checks give three messages: a file that fails to load, a load that left an error, and
    // a failed preparation. An empty result means the pages are ready.
    if (!report_.LoadFromFile(path))
        return QStringLiteral("提示：打印模板文件不存在：%1").arg(path);
    if (!report_.ErrorString().isEmpty())
        return QStringLiteral("提示：打印模板文件无法读取：%1").arg(report_.ErrorString());
    if (!report_.PrepareReport())
        return report_.ErrorString();
    return {};
}

void ListPrintPipeline::Run(QAbstractItemModel &list, const QDate &dateFrom, const QDate &dateTo, QWidget *owner)
{
    if (const QString error = list_.Prepare(list, dateFrom, dateTo); !error.isEmpty()) {
        dialogs_.Warning(owner, error, Caption);
        return;
    }
    ui_.ShowPreview(list_.report(), owner);
}
