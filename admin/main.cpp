// zavuve-admin: the command-line companion of the program.
#include "Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {
struct Command {
    std::function<int(const QStringList &, CommandIo &)> run;
    const char *usage;
};

const std::map<QString, Command> &commands()
{
    static const std::map<QString, Command> table = {
        {QStringLiteral("init"), {InitCommand, "init [--db PATH] [--password-stdin]  create a new database"}},
        {QStringLiteral("passwd"), {PasswdCommand, "passwd NAME [--db PATH]              set a password from standard input"}},
        {QStringLiteral("words"), {WordsCommand, "words AMOUNT                         write an amount in capitals"}},
        {QStringLiteral("date-words"), {DateWordsCommand, "date-words NUMBER TYPE               write a year (TYPE y), month or day in capitals"}},
        {QStringLiteral("digits"), {DigitsCommand, "digits AMOUNTTEXT                    the digit grid: figures, then capitals"}},
        {QStringLiteral("print"), {PrintCommand, "print ID [--db PATH] [--pdf FILE] [--png FILE] [--background]\n"
                                                 "                                       print a stored cheque (or render it to a file)"}},
        {QStringLiteral("list"), {ListCommand, "list [--db PATH] --from DATE --to DATE [--number TEXT] [--payee TEXT]\n"
                                               "     [--purpose TEXT] (--csv FILE | --xlsx FILE | --pdf FILE)\n"
                                               "                                       write the query form's list to a file"}},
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
    // Printing draws text and pictures, which needs the GUI side of Qt (without a screen).
    const bool needsGui = argc > 1 && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "list") == 0);
    if (needsGui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(needsGui ? new QGuiApplication(argc, argv)
                                                           : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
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
