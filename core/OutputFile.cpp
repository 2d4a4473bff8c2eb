#include "core/OutputFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The part files of the writer: the target's name, six random letters or digits, ".part".
const QRegularExpression PartFileName(QStringLiteral("^.+\\.[A-Za-z0-9]{6}\\.part$"));
// A part file that no writer holds locked and that has not changed for this long was left by
// a writer that died; the age spares one that a writer has made but not locked yet.
constexpr qint64 LeftoverAgeSeconds = 60;
const QRegularExpression JournalName(QStringLiteral("^(.+)-(journal|wal|shm)$"));

// Whether the first bytes of the regular file at path are those of a database, a database
// journal or a server dump. A FIFO or a device is never opened.
bool isDatabaseFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    static const QByteArray signatures[] = {
        QByteArray("SQLite format 3\0", 16),               // a database
        QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8), // a rollback journal
        QByteArray("\x37\x7f\x06\x82", 4),                 // a write-ahead log
        QByteArray("\x37\x7f\x06\x83", 4),
        QByteArray("PGDMP"), // a server dump
    };
    for (const QByteArray &signature : signatures)
        if (head.startsWith(signature))
            return true;
    return false;
}

void removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-LeftoverAgeSeconds);
    for (const QFileInfo &part : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (part.isSymLink() || !PartFileName.match(part.fileName()).hasMatch() || part.lastModified() > stale)
            continue;
        const QByteArray name = QFile::encodeName(part.absoluteFilePath());
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Only what the writer makes: the user's own, 0600; a user's file that merely has
        // such a name is rarely that.
        struct stat made;
        if (::fstat(fd, &made) == 0 && S_ISREG(made.st_mode) && (made.st_mode & 07777) == 0600
            && made.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.constData());
        ::close(fd);
    }
}
}

QString SystemReason(int errorNumber)
{
    QString reason;
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        reason = QStringLiteral("没有权限");
        break;
    case ENOENT:
        reason = QStringLiteral("文件夹不存在");
        break;
    case ENOTDIR:
        reason = QStringLiteral("路径中有一段不是文件夹");
        break;
    case EISDIR:
        reason = QStringLiteral("这是一个文件夹");
        break;
    case ENOSPC:
        reason = QStringLiteral("磁盘已满");
        break;
    case EDQUOT:
        reason = QStringLiteral("超出了磁盘配额");
        break;
    case EROFS:
        reason = QStringLiteral("磁盘是只读的");
        break;
    case EEXIST:
        reason = QStringLiteral("文件已存在");
        break;
    case ENAMETOOLONG:
        reason = QStringLiteral("文件名太长");
        break;
    case EBUSY:
        reason = QStringLiteral("文件正被使用");
        break;
    case EIO:
        reason = QStringLiteral("磁盘读写出错");
        break;
    default:
        reason = QStringLiteral("系统错误");
        break;
    }
    return reason + u"（" + QString::fromLocal8Bit(std::strerror(errorNumber)) + u"）";
}

QString OutputRefusal(const QString &fileName)
{
    // canonicalFilePath() resolves links and ".." as the system does; it is empty for a name
    // that leads nowhere, which an output may take.
    if (isDatabaseFile(QFileInfo(fileName).canonicalFilePath()))
        return QStringLiteral("这是数据库文件（支票登记簿、它的备份或安全副本），不能覆盖");
    return JournalNameRefusal(fileName);
}

QString JournalNameRefusal(const QString &fileName)
{
    const QFileInfo target(fileName);
    const QRegularExpressionMatch journal = JournalName.match(target.fileName());
    if (!journal.hasMatch())
        return {};
    const QFileInfo database(QDir(target.absolutePath()).filePath(journal.captured(1)));
    if (!isDatabaseFile(database.canonicalFilePath()))
        return {};
    return QStringLiteral("这是数据库“%1”的日志文件的名字，写入会损坏该数据库")
        .arg(QDir::toNativeSeparators(database.absoluteFilePath()));
}

bool WriteOutputFile(const QString &fileName, const OutputWrite &write, QString *error)
{
    auto failed = [&](const QString &reason) {
        if (error)
            *error = reason.isEmpty()
                         ? QString()
                         : QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), reason);
        return false;
    };
    if (fileName.isEmpty())
        return failed(QStringLiteral("没有给出文件名"));
    const QFileInfo target(fileName);
    if (target.isDir())
        return failed(QStringLiteral("这是一个文件夹"));
    // A device or a pipe is no file to replace; a link is replaced, whatever it leads to.
    if (target.exists() && !target.isSymLink() && !target.isFile())
        return failed(QStringLiteral("这不是普通文件"));
    if (const QString refused = OutputRefusal(fileName); !refused.isEmpty())
        return failed(refused);
    removeLeftovers(target.absolutePath());

    // Beside the target, so that the rename stays on one file system; mkstemps makes it 0600.
    QByteArray part = QFile::encodeName(fileName) + ".XXXXXX.part";
    const int fd = ::mkostemps(part.data(), 5, O_CLOEXEC);
    if (fd < 0)
        return failed(SystemReason(errno));
    // Held while the file is written, so that no other writer takes it for a leftover.
    ::flock(fd, LOCK_EX);
    QString reason;
    bool written = write(QFile::decodeName(part), &reason);
    if (written && ::fsync(fd) != 0) {
        reason = SystemReason(errno);
        written = false;
    }
    // Asked again: the name may have changed hands while the file was written.
    if (written && !(reason = OutputRefusal(fileName)).isEmpty())
        written = false;
    // rename() replaces whatever holds the name, a link included, in one step.
    if (written && ::rename(part.constData(), QFile::encodeName(fileName).constData()) != 0) {
        reason = SystemReason(errno);
        written = false;
    }
    if (!written)
        ::unlink(part.constData());
    ::close(fd);
    return written || failed(reason);
}

QString NotAFileReason(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return {};
    if (!info.exists())
        return QStringLiteral("不存在");
    if (info.isDir())
        return QStringLiteral("是一个文件夹，不是文件");
    return QStringLiteral("不是普通文件（是设备、管道或套接字）");
}
