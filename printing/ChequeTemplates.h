#pragma once
// The cheque layouts as report layouts: what the template files of the cheque types
// (their layout files in print/) are installed with.
#include "ChequeLayouts.h"
#include "ReportModel.h"

#include <QByteArray>

namespace ChequeTemplates {

// The drawn blank cheque (PNG) that the layout shows behind its fields.
QByteArray Picture(ChequeLayouts::Kind kind);

// The report layout of a cheque: one page of 240 x 90.8 mm with zero margins, the
// picture of the blank cheque shown on screen but not printed, and every text object.
ReportLayout Build(const ChequeLayouts::Layout &layout);

// What the designer starts from when a cheque's template file is missing: one empty page
// of the cheque's size that reads "票据数据".
ReportLayout EmptyChequeLayout();

}
