/*
 * Works out where the program, its shipped files and the user's files lie, and what the date is,
 * with process-wide overrides that tests set. Every path function asks IsPortable anew on each
 * call, so a file appearing beside the program switches them all at once. Today and Now read the
 * clock unless an override is valid.
 */
#include "core/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString programFolderOverride;
QDate todayOverride;
QDateTime nowOverride;
}

QString ProgramFolder()
{
    // An empty override means the executable's own folder; the trailing '/' lets callers append
    // relative names directly.
    QString folder = programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void SetProgramFolder(const QString &folder)
{
    programFolderOverride = folder;
}

namespace {
// The user's own folder of a kind (configuration, data), named after the program.
QString userFolder(QStandardPaths::StandardLocation kind)
{
    return QStandardPaths::writableLocation(kind) + u"/zavuve/";
}
}

bool IsPortable()
{
    const QString folder = ProgramFolder();
    // isFile, so a folder of that name does not make the copy portable.
    return QFileInfo(folder + u"ini/sysconfig.ini").isFile() || QFileInfo(folder + u"DaruZuzor.mdb").isFile();
}

QString ShippedFolder()
{
    if (IsPortable())
        return ProgramFolder();
    // E.g. /usr/bin/ becomes /usr/share/zavuve; cleanPath drops the trailing '/', so it is added
    // back.
    return QDir::cleanPath(ProgramFolder() + u"../share/zavuve") + u'/';
}

QString DefaultConfigFile()
{
    return ShippedFolder() + u"ini/sysconfig.ini";
}

QString UserConfigFile()
{
    if (IsPortable())
        return DefaultConfigFile();
    return userFolder(QStandardPaths::GenericConfigLocation) + u"sysconfig.ini";
}

QString ConfigFile()
{
    const QString own = UserConfigFile();
    return QFileInfo::exists(own) ? own : DefaultConfigFile();
}

QString DataFolder()
{
    return IsPortable() ? ProgramFolder() : userFolder(QStandardPaths::GenericDataLocation);
}

QString LayoutFile(const QString &name)
{
    const QString edited = EditedLayoutFile(name);
    return QFileInfo::exists(edited) ? edited : ShippedFolder() + name;
}

QString EditedLayoutFile(const QString &name)
{
    return DataFolder() + name;
}

QString UserGuideFile()
{
    return ShippedFolder() + u"docs/guide.md";
}

QString ProgramVersion()
{
    return QStringLiteral(ZAVUVE_VERSION);
}

QDate Today()
{
    // A fixed Now wins over SetToday.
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
    // The date comes through Today, so SetToday alone keeps the clock's time on the fixed date.
    return QDateTime(Today(), QTime::currentTime());
}

void SetNow(const QDateTime &now)
{
    nowOverride = now;
}

bool MakeOwnerOnlyFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // An existing folder counts as made; its permissions are left as they are.
    if (QFileInfo(clean).isDir())
        return true;
    // Parents get the default permissions; only the last folder is made owner-only.
    return QDir().mkpath(QFileInfo(clean).absolutePath())
           && QDir().mkdir(clean, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
