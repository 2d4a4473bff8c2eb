#pragma once
// The two cheque layouts as report layouts: every object that the transfer and the cash
// cheque templates hold, on the 240 x 90.8 mm page. The template files are written from
// these, and the drawn cheque backgrounds put their boxes where these objects lie.
#include "report/ReportModel.h"

#include <QString>

namespace ChequeLayouts {

// The report dataset that every layout reads.
inline const QString DatasetName = QStringLiteral("票据数据");

enum class Kind { Transfer, Cash };

struct Layout {
    Kind kind;
    QString chequeType;   // the registry's type text
    QString templateFile; // the registry's layout file, relative to the program folder
    QString pictureFile;  // the drawn blank cheque, in printing/layouts/
    ReportLayout report;  // what the template file holds: the blank cheque, then the texts
};

const Layout &Transfer();
const Layout &Cash();
const Layout &ForKind(Kind kind);

// The template file that prints a cheque of the type, relative to the program folder.
QString TemplateFileFor(const QString &chequeType);

// What the designer starts from when a cheque's template file is missing: one empty page
// of the cheque's size that reads "票据数据".
ReportLayout EmptyChequeLayout();

}
