#pragma once
// A CUPS scheduler of the test's own, with its configuration and spool in a temporary
// folder and a local socket that this process (and the programs it starts) print through
// (CUPS_SERVER), so that no test depends on the host's printers. Its queues use the
// cups-pdf backend: what is printed lands as a PDF in OutputFolder().
//
// Needs root (cups-pdf writes as root), cupsd and the cups-pdf backend (packages cups and
// printer-driver-cups-pdf): Unavailable() says why not. cups-pdf reads its settings only
// from /etc/cups, so each queue's own settings file is written there and removed at the end.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class CupsServer {
public:
    static inline const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
    static inline const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

    ~CupsServer()
    {
        for (const QString &conf : std::as_const(queueConfs_))
            QFile::remove(conf);
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            cupsd_.waitForFinished(10000);
        }
    }

    // Why no server can be started here; empty when it can.
    static QString Unavailable()
    {
        if (geteuid() != 0)
            return QStringLiteral("the cups-pdf backend runs only for root");
        if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty()
            || !QFile::exists(CupsPdfBackend) || !QFile::exists(CupsPdfPpd))
            return QStringLiteral("cupsd or cups-pdf is not installed");
        return {};
    }

    // Starts the scheduler and points this process at it; why not, empty once it runs.
    QString Start()
    {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *sub : {"spool", "tmp", "cache", "state", "log", "ppd", "out", "cups-pdf-spool"})
            if (!QDir(dir_.path()).mkpath(QLatin1String(sub)))
                return QStringLiteral("cannot make the server's folders");
        QFile::setPermissions(path(QStringLiteral("tmp")), QFile::Permissions(0x7777));
        const QString socket = path(QStringLiteral("cups.sock"));
        if (!writeFile(path(QStringLiteral("cupsd.conf")),
                       QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                           .arg(socket))
            || !writeFile(path(QStringLiteral("cups-files.conf")),
                          QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                              .arg(dir_.path())))
            return QStringLiteral("cannot write the server's configuration");
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
        if (!cupsd_.waitForStarted())
            return QStringLiteral("cupsd did not start");
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
            QTest::qWait(100);
        if (!QFile::exists(socket))
            return QStringLiteral("cupsd opened no socket");
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        return {};
    }

    // Adds a cups-pdf queue named name (this process's id appended, as cups-pdf's settings
    // file is shared by the machine), the default one when asked; returns its name, empty
    // when lpadmin refused.
    QString AddQueue(const QString &name, bool makeDefault = false)
    {
        const QString queue = QStringLiteral("%1%2").arg(name).arg(getpid());
        const QString conf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue);
        queueConfs_ << conf;
        if (!writeFile(conf, QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/cups-pdf-spool\n"
                                            "Log %1/log\nUserUMask 0000\nGrp root\n")
                                 .arg(dir_.path())))
            return {};
        QStringList args{QStringLiteral("-p"),
                         queue,
                         QStringLiteral("-E"),
                         QStringLiteral("-v"),
                         QStringLiteral("cups-pdf:/") + queue,
                         QStringLiteral("-P"),
                         CupsPdfPpd};
        if (QProcess::execute(QStringLiteral("lpadmin"), args) != 0)
            return {};
        if (makeDefault && QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}) != 0)
            return {};
        return queue;
    }

    // Waits for the next PDF that cups-pdf writes and moves it to name in the server's
    // folder; returns its path, empty when none came.
    QString TakePrinted(const QString &name)
    {
        for (int i = 0; i < 600; ++i) {
            QDirIterator it(path(QStringLiteral("out")), {QStringLiteral("*.pdf")}, QDir::Files);
            if (it.hasNext()) {
                const QString printed = it.next();
                QTest::qWait(300); // written whole
                QFile::rename(printed, path(name));
                return path(name);
            }
            QTest::qWait(100);
        }
        return {};
    }

    QString path(const QString &name) const { return dir_.filePath(name); }

private:
    static bool writeFile(const QString &path, const QString &text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(text.toUtf8()) == text.toUtf8().size();
    }

    QTemporaryDir dir_;
    QProcess cupsd_;
    QStringList queueConfs_;
};
