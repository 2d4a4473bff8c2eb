// zavuve-admin: the command-line companion of the program.
#include "Commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <map>

namespace {
struct Command {
    std::function<int(const QStringList &, CommandIo &)> run;
    const char *usage;
};

const std::map<QString, Command> &commands()
{
    static const std::map<QString, Command> table = {
        {QStringLiteral("init"), {InitCommand, "init [--db PATH] [--password-stdin]   create a new database"}},
        {QStringLiteral("passwd"), {PasswdCommand, "passwd NAME [--db PATH]              set a password from standard input"}},
        {QStringLiteral("words"), {WordsCommand, "words AMOUNT                         write an amount in capitals"}},
        {QStringLiteral("date-words"), {DateWordsCommand, "date-words NUMBER TYPE               write a year (TYPE y), month or day in capitals"}},
        {QStringLiteral("digits"), {DigitsCommand, "digits AMOUNTTEXT                    the digit grid: figures, then capitals"}},
    };
    return table;
}

int usage(QTextStream &err)
{
    err << "usage: zavuve-admin COMMAND [ARGS]\n";
    for (const auto &[name, command] : commands())
        err << "  " << command.usage << "\n";
    return 2;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr), in(stdin);
    CommandIo io{out, err, in};
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
    const auto found = commands().find(args.takeFirst());
    if (found == commands().end())
        return usage(err);
    return found->second.run(args, io);
}
