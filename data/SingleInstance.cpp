#include "data/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder of this user's own that nobody else may write to.
bool IsPrivateFolder(const QString &folder)
{
    struct stat st;
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString runtimeFolder()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

// Ours in the user's cache; empty when the user has no cache folder.
QString fallbackFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("zavuve-locks"));
}

// The database's path with every link and "..", also before the file exists.
QString canonicalDatabase(const QString &databasePath)
{
    const QFileInfo database(databasePath);
    if (database.exists())
        return database.canonicalFilePath();
    const QString folder = QFileInfo(database.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? database.absoluteFilePath() : folder + u'/' + database.fileName();
}

QString lockBeside(const QString &canonicalDatabase)
{
    const QFileInfo database(canonicalDatabase);
    return database.path() + u"/." + database.fileName() + u".lock";
}

// An open descriptor on the plain file at path (never through a link, never a FIFO), or -1
// with errno set. A lock file another user made for a shared register is opened to read:
// a lock needs no more.
int openLockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | flags);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
}

SingleInstance::SingleInstance(const QString &name, const QString &databasePath, const QString &folder)
    : name_(name)
    , folder_(folder.isEmpty() ? PrivateFolder() : folder)
    , database_(canonicalDatabase(databasePath))
    , path_(lockBeside(database_))
{
    if (const QString base = baseName(name_, database_, folder_); !base.isEmpty())
        socket_ = base + u".socket";
}

QString SingleInstance::baseName(const QString &name, const QString &canonicalDatabase, const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(canonicalDatabase), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(name + u'-' + QString::fromLatin1(key.left(16)));
}

QString SingleInstance::privateLockFile() const
{
    const QString base = baseName(name_, database_, folder_);
    return base.isEmpty() ? QString() : base + u".lock";
}

bool SingleInstance::Guards(const QString &databasePath) const
{
    return canonicalDatabase(databasePath) == database_;
}

SingleInstance::~SingleInstance()
{
    server_.reset(); // the socket goes while the lock is still held
    if (fd_ >= 0)
        ::close(fd_);
}

bool SingleInstance::TryLock()
{
    if (fd_ >= 0)
        return true;
    if (path_.isEmpty())
        return false;
    int fd = openLockFile(path_);
    if (fd < 0 && path_ == lockBeside(database_) && (errno == ENOENT || errno == EACCES || errno == EROFS)) {
        // A folder that cannot hold the lock cannot hold the database's journal either: no
        // copy writes there, and a private folder will do.
        path_ = privateLockFile();
        if (path_.isEmpty())
            return false;
        fd = openLockFile(path_);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())) { // never one someone else made
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SingleInstance::Listen(std::function<void()> onKnock)
{
    if (fd_ < 0 || socket_.isEmpty())
        return false;
    // Holding the lock, any socket left at its place is a crashed copy's.
    QLocalServer::removeServer(socket_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, onKnock] {
        while (QLocalSocket *knock = server_->nextPendingConnection()) {
            knock->disconnectFromServer();
            knock->deleteLater();
            onKnock();
        }
    });
    return server_->listen(socket_);
}

bool SingleInstance::AskToShow() const
{
    if (socket_.isEmpty())
        return false;
    QLocalSocket knock;
    knock.connectToServer(socket_);
    return knock.waitForConnected(2000);
}

QString SingleInstance::PrivateFolder()
{
    const QString runtime = runtimeFolder();
    if (IsPrivateFolder(runtime))
        return runtime;
    const QString own = fallbackFolder();
    if (own.isEmpty())
        return {};
    QDir().mkpath(QFileInfo(own).path());
    QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!IsPrivateFolder(own)) // one of ours that a user opened up: close it again
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return IsPrivateFolder(own) ? own : QString();
}

QString SingleInstance::NoPrivateFolderMessage()
{
    QStringList tried;
    for (const QString &folder : {runtimeFolder(), fallbackFolder()})
        if (!folder.isEmpty())
            tried << folder;
    return u"程序无法启动：存放运行锁的文件夹不能使用，它须为本用户所有、他人不能写入！\n" + tried.join(u'\n');
}
