// zavuve-admin: the command-line companion of the program.
#include "admin/Commands.h"
#include "core/SysConfig.h"
#include "data/ServerConnection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

namespace {
// Lists each registered command with its name padded to twelve characters so the summaries line
// up; leftJustified does not cut a longer name.
QString commandList()
{
    QString list = QStringLiteral("命令（zavuve-admin COMMAND --help 显示该命令的用法）：\n");
    for (const Command &command : Commands())
        list += u"  " + command.name.leftJustified(12) + command.summary + u'\n';
    return list;
}

// Parses only the tool's own options and the command's name, then hands the remaining words to the
// matching command and returns its exit status.
int run(const QStringList &arguments, CommandIo &io)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("支票打印管理系统的命令行工具。\n\n") + commandList());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("要做的事，见上"),
                                 QStringLiteral("COMMAND [ARGS...]"));
    // Everything from the command's name on belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments)) {
        io.err << parser.errorText() << "\n" << commandList();
        return ExitWrongUsage;
    }
    if (parser.isSet(help)) {
        io.out << HelpText(parser, QStringLiteral("zavuve-admin"));
        return ExitDone;
    }
    if (parser.isSet(version)) {
        io.out << "zavuve-admin " << QCoreApplication::applicationVersion() << "\n";
        return ExitDone;
    }
    QStringList words = parser.positionalArguments();
    const QString name = words.isEmpty() ? QString() : words.takeFirst();
    // The configuration is checked only once a known command is found, so --help, --version and an
    // unknown name still answer where it cannot be read.
    for (const Command &command : Commands()) {
        if (command.name != name)
            continue;
        // Every key would read empty, and the register would be looked for elsewhere.
        if (const QString problem = SysConfigProblem(); !problem.isEmpty()) {
            io.err << problem << "\n";
            return ExitFailed;
        }
        // The password-file warning is shown only when the configuration points at a server; it
        // goes to standard error and does not stop the command.
        if (const QString warning = PasswordFileWarning(); !warning.isEmpty() && ConfiguredForServer())
            io.err << warning << "\n";
        return command.run(words, io);
    }
    io.err << (name.isEmpty() ? QStringLiteral("缺少命令。") : QString(u"没有命令“" + name + u"”。")) << "\n"
           << commandList();
    return ExitWrongUsage;
}
}

// The choice of application rests on argv[1] alone, so it is made before Qt has parsed anything.
int main(int argc, char *argv[])
{
    // Printing draws text and pictures, and the printers are found through the print
    // support, which needs the GUI side of Qt (without a screen).
    const bool needsGui = argc > 1
                          && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "test-page") == 0
                              || qstrcmp(argv[1], "calibrate") == 0 || qstrcmp(argv[1], "list") == 0);
    // This must be set before the application is built, because QGuiApplication picks its platform
    // plugin when it is constructed; a value the caller already set is left alone.
    if (needsGui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The unique_ptr keeps the application alive until main returns and destroys it after run has
    // finished.
    std::unique_ptr<QCoreApplication> application(needsGui ? new QGuiApplication(argc, argv)
                                                           : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("zavuve-admin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZAVUVE_VERSION));
    QTextStream out(stdout), err(stderr), in(stdin);
    CommandIo io{out, err, in};
    return run(QCoreApplication::arguments(), io);
}
