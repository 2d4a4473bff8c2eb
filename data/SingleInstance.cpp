#include "data/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringList>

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
}

SingleInstance::SingleInstance(const QString &name, const QString &databasePath, const QString &folder)
    : name_(name)
    , folder_(folder.isEmpty() ? PrivateFolder() : folder)
{
    const QString base = baseName(name_, databasePath, folder_);
    if (base.isEmpty())
        return;
    path_ = base + u".lock";
    socket_ = base + u".socket";
}

QString SingleInstance::baseName(const QString &name, const QString &databasePath, const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo database(databasePath);
    const QString canonical = database.exists() ? database.canonicalFilePath() : database.absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(name + u'-' + QString::fromLatin1(key.left(16)));
}

bool SingleInstance::Guards(const QString &databasePath) const
{
    return !path_.isEmpty() && baseName(name_, databasePath, folder_) + u".lock" == path_;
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
    // Never through a link, never a file someone else made.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SingleInstance::Listen(std::function<void()> onKnock)
{
    if (fd_ < 0)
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
