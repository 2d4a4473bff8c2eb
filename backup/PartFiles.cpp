#include "backup/PartFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace PartFiles {

namespace {
// What the names of For() look like, with their journals.
const QRegularExpression PartFileName(QStringLiteral("^\\..+\\.part-[0-9a-f]{12}(-journal|-wal|-shm)?$"));

// True when a process holds an SQLite lock on the database file at path: it is being written.
bool lockedByAnotherProcess(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // SQLite's locks lie on the bytes from 1 GiB on: pending, reserved and the shared range.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}
}

QString For(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + u"/." + info.fileName() + u".part-"
           + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

void RemoveWithJournals(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

bool HasJournal(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return true;
    return false;
}

void RemoveLeftovers(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!PartFileName.match(name).hasMatch())
            continue;
        // A journal goes with its part file; a part file still locked is being written.
        const QString part =
            dir.filePath(QString(name).remove(QRegularExpression(QStringLiteral("-(journal|wal|shm)$"))));
        if (!lockedByAnotherProcess(part))
            QFile::remove(dir.filePath(name));
    }
}

}
