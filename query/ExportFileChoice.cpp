/*
 * Asks for an export file, starting in the user's writable documents folder, and adds the format's
 * extension when the chosen name has none.
 */
#include "query/ExportFileChoice.h"

#include "kit/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ChooseExportFile(Dialogs &dialogs, QWidget *owner, ExportFormat format, const QString &suggestedName)
{
    const bool csv = format == ExportFormat::Csv;
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(suggestedName);
    QString fileName =
        dialogs.SaveFileName(owner, csv ? QStringLiteral("导出CSV") : QStringLiteral("导出Excel"), suggested,
                             csv ? QStringLiteral("CSV 文件 (*.csv)") : QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // A name that already has a suffix is kept as typed, even if it does not match the format. A
    // cancel gives an empty name, which stays empty.
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    return fileName;
}
