#include "core/SysConfig.h"

#include "core/AppEnvironment.h"
#include "core/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The configuration's text; empty when there is no file. Only a regular file of a sane
// size: a FIFO would block the start-up, and /dev/zero or a runaway file would be read into
// memory. Otherwise problem says why it cannot be read.
QString configText(QString *problem = nullptr)
{
    const qint64 maxBytes = 1024 * 1024;
    const QString path = ConfigFile();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    const auto refuse = [&](const QString &why) {
        if (problem)
            *problem = u"无法读取配置文件 " + QDir::toNativeSeparators(path) + u"：" + why;
        return QString();
    };
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        return refuse(u"它" + reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return refuse(QStringLiteral("没有读取的权限"));
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return refuse(QStringLiteral("文件大于 1 MiB"));
    return QString::fromUtf8(bytes);
}
}

QString SysConfigProblem()
{
    QString problem;
    configText(&problem);
    return problem;
}

// A small reader for the Windows-style initialisation file: sections and keys match
// without regard to letter case, values lose the blanks and quotes around them, lines
// starting with ';' or '#' are comments.
QString ReadSysConfig(const QString &key)
{
    const QString text = configText();
    bool inSection = false;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inSection = line.endsWith(u']')
                        && line.mid(1, line.size() - 2).trimmed().compare(u"SYSCONFIG", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}
