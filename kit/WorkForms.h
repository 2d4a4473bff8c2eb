#pragma once
// Captions of the work forms besides the entry forms (whose captions are in ChequeTypes).
// A caption is the form's tab, its navigation item and its key in the work-form registry,
// so the form and the main window read it from here and cannot drift apart.
#include <QString>

namespace WorkForms {
inline const QString Query = QStringLiteral("支票查询");
inline const QString Ledger = QStringLiteral("支票登记簿");
inline const QString BaseData = QStringLiteral("基础数据");
inline const QString Database = QStringLiteral("数据库管理");
inline const QString Calibration = QStringLiteral("打印校准");
}
