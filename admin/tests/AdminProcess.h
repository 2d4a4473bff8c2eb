#pragma once
// Runs the built zavuve-admin as a user would, with the given arguments and standard input.
#include <QProcess>
#include <QString>
#include <QStringList>

struct Run {
    int code = -1; // -1: it crashed or did not finish
    QString out, err;
};

// program: a copy of zavuve-admin elsewhere, which works in the folder it lies in.
inline Run admin(const QStringList &args, const QByteArray &input = {},
                 const QString &program = QStringLiteral(ZAVUVE_ADMIN))
{
    QProcess process;
    process.start(program, args);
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
