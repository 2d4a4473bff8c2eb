/*
 * Keeps one lock file per program name and database file in a private folder, taking an exclusive
 * non-blocking flock on it. The constructor names the file from the program name and a hash of the
 * database path, so copies working on different databases do not block one another. TryLock opens
 * and locks the file and keeps the descriptor until the destructor closes it, which releases the
 * lock. PrivateFolder prefers XDG_RUNTIME_DIR and otherwise uses zavuve-locks under the user's
 * cache folder. When no folder qualifies, the path stays empty and TryLock always fails.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder of this user's own that nobody else may write to.
bool IsPrivateFolder(const QString &folder)
{
    // lstat does not follow a symbolic link, so a link to a folder is not accepted. The folder
    // must be a directory owned by this user, with no group or other write bit.
    struct stat st;
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}

// The file name is "<name>-<16 hex digits>.lock", using the start of the SHA-256 of the database
// path.
SingleInstance::SingleInstance(const QString &name, const QString &databasePath, const QString &folder)
{
    const QString dir = folder.isEmpty() ? PrivateFolder() : folder;
    if (dir.isEmpty())
        return;
    const QFileInfo database(databasePath);
    // canonicalFilePath resolves links, so two paths to one existing file give the same lock. It
    // is empty for a missing file, which therefore falls back to its absolute path.
    const QString canonical = database.exists() ? database.canonicalFilePath() : database.absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex();
    path_ = QDir(dir).filePath(QStringLiteral("%1-%2.lock").arg(name, QString::fromLatin1(key.left(16))));
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SingleInstance::TryLock()
{
    // A second call while the lock is held succeeds at once.
    if (fd_ >= 0)
        return true;
    if (path_.isEmpty())
        return false;
    // Never through a link, never a file someone else made.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    // The file must be regular and owned by this user. LOCK_NB makes flock fail at once when
    // another process holds the lock, instead of waiting.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open for the object's life; closing it would drop the lock.
    fd_ = fd;
    return true;
}

QString SingleInstance::PrivateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString own = QDir(cache).filePath(QStringLiteral("zavuve-locks"));
    QDir().mkpath(cache);
    // mkdir fails when the folder already exists, and that case is handled just below.
    QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // If the folder is still not private after this, for example because another user owns it, an
    // empty string is returned.
    if (!IsPrivateFolder(own)) // one of ours that a user opened up: close it again
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return IsPrivateFolder(own) ? own : QString();
}
