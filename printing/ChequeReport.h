#pragma once
// The pieces every printing form shares: the report dataset "票据数据" that the data
// module owns, and the set-up of a form's own report object.
#include "report/Report.h"
#include "report/ReportDataset.h"

class TDataConnect;

namespace ChequeReport {

// The report dataset "票据数据" (frxDBDataset1). The data module owns it as a child
// object, created on first use, so every form binds the same dataset.
ReportDataset &ReportData(TDataConnect &data);

// Registers the four report functions on a form's report object and hands its function
// calls to ReportUserFunction, as each printing form does when it is created: the wording's
// ReportUserFunction adapted to the report engine's function host.
void SetUpFormReport(ReportFunctionHost &report);

}
