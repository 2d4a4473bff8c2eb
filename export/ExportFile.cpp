#include "export/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

QString WriteWholeFile(const QString &fileName, const std::function<QString(const QString &temporary)> &write)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    auto failed = [&shown](const QString &reason) { return QStringLiteral("无法写入文件“%1”：%2").arg(shown, reason); };
    if (QFileInfo(fileName).isDir())
        return failed(QStringLiteral("这是一个文件夹"));

    // Beside the target, so that the rename stays on one file system. QTemporaryFile
    // creates it owner-only.
    QTemporaryFile temporary(fileName + QStringLiteral(".XXXXXX.part"));
    if (!temporary.open())
        return failed(temporary.errorString());
    temporary.close();
    const QString error = write(temporary.fileName());
    if (!error.isEmpty())
        return failed(error);
    // rename() replaces an existing target in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
    return {};
}
