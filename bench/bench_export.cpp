// Time and peak memory of `zavuve-admin list` writing a register of one million cheques
// to CSV, to an Excel workbook and to the printed list as PDF (the first 100,219 cheques,
// then all): the list is read forward only, the workbook written in constant-memory mode
// and the printed list prepared a page at a time, so memory should not grow with the
// register.
//
//   build/bench/bench_export [LIST...]  (e.g. pdf-1M; the register is built once into ZAVUVE_BENCH_CACHE)
//
// Measured on the project's 2-core machine (shared), a million cheques:
//   csv   11 s, peak 29 MB, 156 MB file
//   xlsx  26 s, peak 29 MB,  42 MB file
//   pdf   408 s, peak 42 MB, 430 MB file (100,220 cheques: 46 s, peak 41 MB, 43 MB file)
#include "data/Schema.h"
#include "data/SideConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int ChequeCount = 1'000'000;

// A million cheques over five years, with texts that need quoting now and then.
QString buildRegister(const QString &path)
{
    if (QFile::exists(path))
        return {};
    if (const QString error = Schema::CreateDatabaseFile(path, QStringLiteral("bench-password-1")); !error.isEmpty())
        return error;
    SideConnection connection(path);
    QSqlQuery insert(connection.db());
    const bool ok = insert.exec(
        QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                       " with recursive n(i) as (select 0 union all select i + 1 from n where i < %1)"
                       " select date('2022-01-01', '+' || (i * 1826 / %2) || ' days'), printf('%08d', 10000000 + i),"
                       " case i % 3 when 0 then '建行现金支票' else '建行转账支票' end, '中国建设银行上海分行',"
                       " '31001500210050012345', 'admin', ((i * 7919) % 9999999 + 1) / 100.0,"
                       " case i % 50 when 0 then '甲,乙 \"联合\" 公司' else '华东建材有限公司' end, '', '货款',"
                       " '1234567890123456', '105290036005' from n")
            .arg(ChequeCount - 1)
            .arg(ChequeCount));
    return ok ? QString() : insert.lastError().text();
}

struct Measure {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

Measure run(const QStringList &args)
{
    QList<QByteArray> bytes;
    for (const QString &arg : args)
        bytes << arg.toLocal8Bit();
    QList<char *> argv;
    for (QByteArray &arg : bytes)
        argv << arg.data();
    argv << nullptr;
    Measure measure;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv.first(), nullptr, nullptr, argv.data(), environ) != 0)
        return measure;
    // The child's own high-water mark, read while it runs: its rusage would also count the
    // memory of this process, whose pages it shares until the exec.
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        QFile proc(QStringLiteral("/proc/%1/status").arg(pid));
        if (proc.open(QIODevice::ReadOnly))
            for (const QByteArray &line : proc.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    measure.peakKb = qMax(measure.peakKb, line.mid(6).trimmed().split(' ').first().toLong());
        usleep(20'000);
    }
    measure.seconds = timer.elapsed() / 1000.0;
    measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return measure;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QStringLiteral(ZAVUVE_BENCH_CACHE "/export");
    QDir().mkpath(folder);
    const QString path = folder + u"/DaruZuzor.mdb";
    if (const QString error = buildRegister(path); !error.isEmpty()) {
        std::fprintf(stderr, "register: %s\n", qPrintable(error));
        return 1;
    }
    struct Job {
        const char *name;
        QString format, to; // the list from 2022-01-01 to `to`
    };
    const QString all = QStringLiteral("2026-12-31"), tenth = QStringLiteral("2022-07-02");
    const Job jobs[] = {{"csv", QStringLiteral("csv"), all},
                        {"xlsx", QStringLiteral("xlsx"), all},
                        {"pdf-100k", QStringLiteral("pdf"), tenth},
                        {"pdf-1M", QStringLiteral("pdf"), all}};
    std::printf("%-9s %10s %10s %12s\n", "list", "seconds", "peak MB", "file MB");
    const QStringList only = app.arguments().mid(1);
    for (const Job &job : jobs) {
        if (!only.isEmpty() && !only.contains(QLatin1String(job.name)))
            continue;
        const QString target = folder + u"/list." + job.format;
        const Measure m = run({QStringLiteral(ZAVUVE_ADMIN), QStringLiteral("list"), QStringLiteral("--db"), path,
                               QStringLiteral("--from"), QStringLiteral("2022-01-01"), QStringLiteral("--to"), job.to,
                               u"--" + job.format, target});
        if (m.status != 0) {
            std::fprintf(stderr, "zavuve-admin list --%s failed\n", qPrintable(job.format));
            return 1;
        }
        std::printf("%-9s %10.1f %10.1f %12.1f\n", job.name, m.seconds, m.peakKb / 1024.0,
                    QFile(target).size() / 1048576.0);
        QFile::remove(target);
    }
    return 0;
}
