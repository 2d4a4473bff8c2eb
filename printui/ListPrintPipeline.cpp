/*
 * Shows the query form's cheque list: ListReport prepares the pages for the filter, and only when
 * it reports no error are they handed to the preview, from which the cashier prints.
 */
#include "printui/ListPrintPipeline.h"

#include "kit/Dialogs.h"
#include "printing/ListReport.h"
#include "printing/PrinterSettings.h"
#include "reportui/ReportUi.h"

namespace {
const QString Caption = QStringLiteral("系统提示");
}

ListPrintPipeline::ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui, QObject *parent)
    : QObject(parent)
    , data_(data)
    , dialogs_(dialogs)
    , ownUi_(ui ? nullptr : std::make_unique<QtReportUi>(PrinterSettings::PlacementFor))
    , ui_(ui ? *ui : *ownUi_)
{
}

ListPrintPipeline::~ListPrintPipeline() = default;

void ListPrintPipeline::Run(const ChequeFilter &filter, QWidget *owner)
{
    ListReport list(data_);
    if (const QString error = list.Prepare(filter); !error.isEmpty()) {
        dialogs_.Warning(owner, error, Caption);
        return;
    }
    ui_.ShowPreview(list.pages(), owner);
}
