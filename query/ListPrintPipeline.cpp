#include "ListPrintPipeline.h"

#include "AppEnvironment.h"
#include "ChequeListModel.h"
#include "ChequeReport.h"
#include "Dialogs.h"
#include "ListLayout.h"
#include "PrinterSettings.h"
#include "ReportUi.h"

namespace {
const QString Caption = QStringLiteral("系统提示");
}

ListPrintPipeline::ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui, QObject *parent)
    : QObject(parent)
    , data_(data)
    , dialogs_(dialogs)
    , ownUi_(ui ? nullptr : std::make_unique<QtReportUi>(PrinterSettings::PlacementFor))
    , ui_(ui ? *ui : *ownUi_)
    , totals_(ListLayout::TotalsDatasetName)
{
    ChequeReport::SetUpFormReport(report_);
    totalsRow_.setHorizontalHeaderLabels(
        {ListLayout::FromField, ListLayout::ToField, ListLayout::CountField, ListLayout::SumField});
}

ListPrintPipeline::~ListPrintPipeline() = default;

QString ListTotal(const QAbstractItemModel &list, int column)
{
    // Summed in fen: adding the amounts as doubles could be off by a fen on a long list.
    qint64 fen = 0;
    for (int row = 0; row < list.rowCount(); ++row)
        fen += qRound64(list.data(list.index(row, column), Qt::EditRole).toDouble() * 100);
    const QString sign = fen < 0 ? QStringLiteral("-") : QString();
    fen = qAbs(fen);
    return sign + QString::number(fen / 100) + u'.' + QStringLiteral("%1").arg(fen % 100, 2, 10, QLatin1Char('0'));
}

void ListPrintPipeline::Run(QAbstractItemModel &list, const QDate &dateFrom, const QDate &dateTo, QWidget *owner)
{
    ReportDataset &rows = ChequeReport::ReportData(data_);
    rows.BindModel(&list);
    totalsRow_.setRowCount(0);
    totalsRow_.appendRow({new QStandardItem(dateFrom.toString(QStringLiteral("yyyy-MM-dd"))),
                          new QStandardItem(dateTo.toString(QStringLiteral("yyyy-MM-dd"))),
                          new QStandardItem(QString::number(list.rowCount())),
                          new QStandardItem(ListTotal(list, ChequeListModel::Amount))});
    totals_.BindModel(&totalsRow_);
    for (ReportDataset *dataset : {&rows, &totals_})
        if (!report_.FindDataset(dataset->UserName()))
            report_.AddDataset(dataset);

    const QString path = LayoutFile(ListLayout::TemplateFile);
    if (!report_.LoadFromFile(path)) {
        dialogs_.Warning(owner, QStringLiteral("提示：打印模板文件不存在：%1").arg(path), Caption);
        return;
    }
    if (!report_.ErrorString().isEmpty()) {
        dialogs_.Warning(owner, QStringLiteral("提示：打印模板文件无法读取：%1").arg(report_.ErrorString()), Caption);
        return;
    }
    if (!report_.PrepareReport()) {
        dialogs_.Warning(owner, report_.ErrorString(), Caption);
        return;
    }
    ui_.ShowPreview(report_, owner);
}
