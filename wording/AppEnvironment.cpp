/*
 * Keeps two overrides that, once set, replace the application directory and the system date; an
 * empty folder or an invalid date brings the default back, and ProgramFolder always ends with '/'.
 */
#include "AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString programFolderOverride;
QDate todayOverride;
}

QString ProgramFolder()
{
    QString folder = programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : programFolderOverride;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void SetProgramFolder(const QString &folder)
{
    programFolderOverride = folder;
}

QDate Today()
{
    return todayOverride.isValid() ? todayOverride : QDate::currentDate();
}

void SetToday(const QDate &date)
{
    todayOverride = date;
}
