#pragma once
// The subcommands of zavuve-admin. Each takes the arguments after its name and returns
// the exit code: 0 done, 1 failed, 2 bad arguments.
#include <QStringList>
#include <QTextStream>

struct CommandIo {
    QTextStream &out;
    QTextStream &err;
    QTextStream &in;
};

int InitCommand(const QStringList &args, CommandIo &io);
int PasswdCommand(const QStringList &args, CommandIo &io);
int WordsCommand(const QStringList &args, CommandIo &io);
int DateWordsCommand(const QStringList &args, CommandIo &io);
int DigitsCommand(const QStringList &args, CommandIo &io);
int PrintCommand(const QStringList &args, CommandIo &io);
int ListCommand(const QStringList &args, CommandIo &io);
