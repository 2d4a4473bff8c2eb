#pragma once
// Template files (.fr3): the layout as UTF-8 XML, one element per object, positions in
// pixels at 96 dpi, pictures embedded as base64. See README.md for the format.
#include "report/ReportModel.h"

#include <QByteArray>
#include <QString>

// Reads a template from data. On failure returns false and sets error to the place
// ("第 3 行第 14 列：...") and the reason.
bool ReadTemplate(const QByteArray &data, ReportLayout *layout, QString *error);
// The template text of a layout; reading it back gives the same layout and the same text.
QByteArray WriteTemplate(const ReportLayout &layout);

// File versions: errors name the file. A template is written as every output file is
// (WriteOutputFile): whole, owner-only, never over a register, a link replaced.
bool ReadTemplateFile(const QString &fileName, ReportLayout *layout, QString *error);
bool WriteTemplateFile(const QString &fileName, const ReportLayout &layout, QString *error);
