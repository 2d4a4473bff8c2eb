#pragma once
// The layout of the printed cheque list ("print/支票数据.fr3"): A4 landscape, a heading on
// every page with the date range and the page number, one line per listed cheque with the
// list's columns (the payment password left out) and the status, and at the end the count,
// the void ones among them, and the sum of the others.
//
// It reads two datasets: "票据数据", the list's rows, and "清单汇总", one row with the
// date range of the query, the number of cheques, of void ones, and the total of the others.
#include "report/ReportModel.h"

#include <QString>

namespace ListLayout {

// Relative to the program folder.
inline const QString TemplateFile = QStringLiteral("print/支票数据.fr3");
inline const QString DatasetName = QStringLiteral("票据数据");
inline const QString TotalsDatasetName = QStringLiteral("清单汇总");

// The field of "票据数据" that is summed.
inline const QString AmountField = QStringLiteral("金额");

// Fields of "清单汇总".
inline const QString FromField = QStringLiteral("起始日期");
inline const QString ToField = QStringLiteral("截止日期");
inline const QString CountField = QStringLiteral("笔数");
inline const QString VoidCountField = QStringLiteral("作废笔数");
inline const QString SumField = QStringLiteral("合计金额");

ReportLayout Build();

}
