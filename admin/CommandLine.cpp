// The command line of zavuve-admin: the table of subcommands and their parsing.
#include "admin/Commands.h"

#include "data/DataConnect.h"
#include "data/ServerConnection.h"

#include <QCoreApplication>
#include <QRegularExpression>

// The table is a function-local static, built on the first call and then shared. Its order is the
// order of the help, and Subcommand's constructor looks names up in it for the description.
const QList<Command> &Commands()
{
    static const QList<Command> table = {
        {QStringLiteral("init"), QStringLiteral("新建数据库，并建立操作员 admin"), InitCommand},
        {QStringLiteral("passwd"), QStringLiteral("从标准输入读入操作员的新密码"), PasswdCommand},
        {QStringLiteral("copy-to-server"), QStringLiteral("把数据库文件整个复制到配置的数据库服务器（空数据库）"),
         CopyToServerCommand},
        {QStringLiteral("words"), QStringLiteral("金额的大写"), WordsCommand},
        {QStringLiteral("date-words"), QStringLiteral("年（类型 y）、月（m）或日（d）的大写"), DateWordsCommand},
        {QStringLiteral("digits"), QStringLiteral("支票金额格：先数字，后大写"), DigitsCommand},
        {QStringLiteral("print"), QStringLiteral("打印已保存的支票，或输出为 PDF、PNG 文件"), PrintCommand},
        {QStringLiteral("list"), QStringLiteral("支票查询的清单：写成 CSV 文件、Excel 工作簿或 PDF 文件"), ListCommand},
        {QStringLiteral("books"),
         QStringLiteral("支票登记簿：每本支票簿的每一张支票的去向，或写成 CSV 文件、Excel 工作簿"), BooksCommand},
        {QStringLiteral("calibrate"), QStringLiteral("列出打印机和它们的校准，或校准一台打印机"), CalibrateCommand},
        {QStringLiteral("test-page"), QStringLiteral("打印校准测试页，或输出为 PDF、PNG 文件"), TestPageCommand},
        {QStringLiteral("backup"), QStringLiteral("备份数据库（程序开着也可以）"), BackupCommand},
        {QStringLiteral("restore"), QStringLiteral("用备份文件还原数据库，原数据库另存一份"), RestoreCommand},
        {QStringLiteral("check"), QStringLiteral("检查数据库文件是否完好、是否为本系统的数据库"), CheckCommand},
    };
    return table;
}

namespace {
// The parser's English errors, said in Chinese.
QString chineseParseError(const QString &error)
{
    // Each pattern captures the option name from Qt's English message and puts it into the Chinese
    // template. "Unknown option 'zz'." becomes 未知的选项“zz”. The first match wins; a message no
    // pattern matches is returned in English.
    static const std::pair<QRegularExpression, QString> said[] = {
        {QRegularExpression(QStringLiteral("^Unknown options?:? '?(.*?)'?\\.$")), QStringLiteral("未知的选项“%1”")},
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")), QStringLiteral("选项“%1”后面缺少值")},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")), QStringLiteral("选项“%1”不带值")},
    };
    for (const auto &[english, chinese] : said)
        if (const QRegularExpressionMatch match = english.match(error); match.hasMatch())
            return chinese.arg(match.captured(1));
    return error;
}
}

// help_ is built by parser.addHelpOption(). This works only because parser is declared before
// help_ and is therefore constructed first.
Subcommand::Subcommand(const QString &name)
    : name_(name)
    , help_(parser.addHelpOption())
{
    // A name missing from Commands() leaves the parser with no description.
    for (const Command &command : Commands())
        if (command.name == name)
            parser.setApplicationDescription(command.summary);
}

// Rebuilds the arguments into words for QCommandLineParser, with the subcommand name first in the
// program-name slot. It parses them and handles --help.
int Subcommand::Parse(const QStringList &args, CommandIo &io)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9.]"));
    QStringList words{name_};
    bool operandsOnly = false;
    for (const QString &arg : args) {
        // The word after a value-taking option is glued on, so "--y -0.3" becomes "--y=-0.3" and
        // the parser never reads "-0.3" as an option. The glued word no longer matches, so the
        // next argument is handled normally.
        if (!operandsOnly && valueOptionWords_.contains(words.last())) {
            words.last() += u'=' + arg; // the option's value
            continue;
        }
        // "--", or an argument starting with '-' and then a digit or '.', ends option parsing. For
        // "-12.5", a "--" is inserted before it, so it and everything after it are operands.
        if (!operandsOnly && (arg == u"--" || negativeNumber.match(arg).hasMatch())) {
            operandsOnly = true;
            if (arg != u"--")
                words << QStringLiteral("--");
        }
        words << arg;
    }
    // Qt's parse errors become Chinese usage errors, with ExitWrongUsage.
    if (!parser.parse(words))
        return UsageError(chineseParseError(parser.errorText()), io);
    if (parser.isSet(help_)) {
        io.out << HelpText(parser, u"zavuve-admin " + name_);
        return ExitDone;
    }
    return -1;
}

// Both "-name" and "--name" are recorded for every name of an option that takes a value. Options
// added straight to parser are unknown to Parse, so their values are not protected.
void Subcommand::AddOptions(const QList<QCommandLineOption> &options)
{
    parser.addOptions(options);
    for (const QCommandLineOption &option : options)
        if (!option.valueName().isEmpty())
            for (const QString &name : option.names())
                valueOptionWords_ << u"-" + name << u"--" + name;
}

QStringList Subcommand::Operands() const
{
    return parser.positionalArguments();
}

int Subcommand::UsageError(const QString &message, CommandIo &io) const
{
    // The message is prefixed with the subcommand's name and ends with a pointer to its --help.
    io.err << QString(name_ + u"：" + message + u"（用法见 zavuve-admin " + name_ + u" --help）\n");
    return ExitWrongUsage;
}

int Subcommand::Failure(const QString &message, CommandIo &io) const
{
    io.err << QString(name_ + u"：" + message + u'\n');
    return ExitFailed;
}

void Subcommand::AddDatabaseOption()
{
    AddOptions(
        {{QStringLiteral("db"), QStringLiteral("数据库文件（默认为程序所用的数据库）"), QStringLiteral("PATH")}});
}

QString Subcommand::Database() const
{
    // Without --db this is the path that a freshly constructed TDataConnect reports.
    return parser.isSet(QStringLiteral("db")) ? parser.value(QStringLiteral("db")) : TDataConnect().DatabasePath();
}

bool Subcommand::UsesServer() const
{
    // --db always means a file, even when the configuration names a server.
    return !parser.isSet(QStringLiteral("db")) && ConfiguredForServer();
}

bool Subcommand::Connect(TDataConnect &data, CommandIo &io) const
{
    // The server is reached with ConnectDB and a file with ConnectFile. The failure message
    // follows the same choice: the server's last error, or the path that is not a database.
    if (UsesServer() ? data.ConnectDB() : data.ConnectFile(Database()))
        return true;
    Failure(UsesServer() ? data.WithLastError(QStringLiteral("连接数据库失败！")) : Database() + u" 不是本系统的数据库",
            io);
    return false;
}

// Replaces the first occurrence of the program's called name (argv[0]) in Qt's help text with
// usage. An empty or missing name leaves the text as Qt wrote it.
QString HelpText(const QCommandLineParser &parser, const QString &usage)
{
    // Qt's usage line names the program as it was called.
    QString text = parser.helpText();
    const QString called = QCoreApplication::arguments().value(0);
    const qsizetype at = called.isEmpty() ? -1 : text.indexOf(called);
    if (at >= 0)
        text.replace(at, called.size(), usage);
    return text;
}
