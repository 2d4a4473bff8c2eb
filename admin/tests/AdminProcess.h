#pragma once
// Runs the built zavuve-admin as a user would, with the given arguments and standard input.
#include <QProcess>
#include <QString>
#include <QStringList>

struct Run {
    int code = -1; // -1: it crashed or did not finish
    QString out, err;
};

inline Run admin(const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(ZAVUVE_ADMIN), args);
    process.write(input);
    process.closeWriteChannel();
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
