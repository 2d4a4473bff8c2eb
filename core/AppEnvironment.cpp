#include "AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString programFolderOverride;
QDate todayOverride;
QDateTime nowOverride;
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
    if (nowOverride.isValid())
        return nowOverride.date();
    return todayOverride.isValid() ? todayOverride : QDate::currentDate();
}

void SetToday(const QDate &date)
{
    todayOverride = date;
}

QDateTime Now()
{
    if (nowOverride.isValid())
        return nowOverride;
    return QDateTime(Today(), QTime::currentTime());
}

void SetNow(const QDateTime &now)
{
    nowOverride = now;
}
