#include "ChequeReport.h"

#include "ChequeLayouts.h"
#include "DConnect.h"
#include "UFun.h"

namespace ChequeReport {

ReportDataset &ReportData(TDataConnect &data)
{
    static const QString objectName = QStringLiteral("frxDBDataset1");
    auto *dataset = data.findChild<ReportDataset *>(objectName, Qt::FindDirectChildrenOnly);
    if (!dataset) {
        dataset = new ReportDataset(ChequeLayouts::DatasetName, &data);
        dataset->setObjectName(objectName);
    }
    return *dataset;
}

void SetUpFormReport(Report &report)
{
    QVariant ignored;
    ReportUserFunction(QStringLiteral("name"), &report, QString(), {}, ignored);
    report.SetUserFunctionHandler([&report](const QString &name, const QVariantList &args, QVariant &result) {
        ReportUserFunction(QStringLiteral("dfine"), &report, name, args, result);
    });
}

}
