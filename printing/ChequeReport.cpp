/*
 * Provides the one report dataset that all printing forms share and connects a form's report
 * object to ReportUserFunction.
 */
#include "printing/ChequeReport.h"

#include "data/DataConnect.h"
#include "printing/ChequeLayouts.h"
#include "wording/Wording.h"

namespace ChequeReport {

ReportDataset &ReportData(TDataConnect &data)
{
    static const QString objectName = QStringLiteral("frxDBDataset1");
    // The lookup is by object name among the data module's direct children only. The first call
    // creates the dataset and later calls return that same object, which data owns.
    auto *dataset = data.findChild<ReportDataset *>(objectName, Qt::FindDirectChildrenOnly);
    if (!dataset) {
        dataset = new ReportDataset(ChequeLayouts::DatasetName, &data);
        dataset->setObjectName(objectName);
    }
    return *dataset;
}

void SetUpFormReport(ReportFunctionHost &report)
{
    const ReportFunctionRegistrar registrar = [&report](const QString &declaration, const QString &category,
                                                        const QString &description) {
        report.AddFunction(declaration, category, description);
    };
    QVariant ignored;
    // This call with the "name" action registers the functions through registrar; its result is
    // not used.
    ReportUserFunction(QStringLiteral("name"), registrar, QString(), {}, ignored);
    // Each function call that the report makes is passed on with the "dfine" action, the called
    // name and its arguments, and the value is returned through result.
    report.SetUserFunctionHandler([registrar](const QString &name, const QVariantList &args, QVariant &result) {
        ReportUserFunction(QStringLiteral("dfine"), registrar, name, args, result);
    });
}

}
