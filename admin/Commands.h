#pragma once
// The subcommands of zavuve-admin. Each takes the arguments after its name and returns
// the exit status; results go to standard output, messages to standard error.
#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

class TDataConnect;

struct CommandIo {
    QTextStream &out;
    QTextStream &err;
    QTextStream &in;
};

enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitWrongUsage = 2 };

struct Command {
    QString name;
    QString summary; // one line of the help
    int (*run)(const QStringList &args, CommandIo &io);
};
// Every subcommand, in the order the help lists them.
const QList<Command> &Commands();

// The help that --help prints for parser, its usage line starting with usage.
QString HelpText(const QCommandLineParser &parser, const QString &usage);

// The command line of one subcommand: the caller adds its options and operands to parser,
// then parses the arguments that followed the subcommand's name.
class Subcommand {
public:
    explicit Subcommand(const QString &name);

    QCommandLineParser parser;

    // -1 when the command goes on; otherwise the status to end with: ExitDone after printing
    // the help that --help asks for, ExitWrongUsage after saying (in Chinese) what is wrong.
    // The word after an option that takes a value is that value, whatever it starts with
    // ("--y -0.3", "--number -5"). Any other argument that reads as a negative number is an
    // operand, never an option.
    int Parse(const QStringList &args, CommandIo &io);
    // Adds options to parser; every option goes through here, so that Parse knows them.
    void AddOptions(const QList<QCommandLineOption> &options);
    // The operands, in order.
    QStringList Operands() const;
    // Says on one line of standard error what is wrong and returns ExitWrongUsage.
    int UsageError(const QString &message, CommandIo &io) const;
    // Says on one line of standard error why the job failed and returns ExitFailed.
    int Failure(const QString &message, CommandIo &io) const;

    // "--db PATH", and its value: the database the program would open when it is not given.
    void AddDatabaseOption();
    QString Database() const;
    // Whether the command works on the configured server: no --db and Driver=QPSQL.
    bool UsesServer() const;
    // Connects data to the file of --db, or else to the configured register (a file or the
    // server); false after saying on standard error why not.
    bool Connect(TDataConnect &data, CommandIo &io) const;

private:
    QString name_;
    QCommandLineOption help_;
    // The names of the options that take a value, as they may be written: "--y", "-y".
    QStringList valueOptionWords_;
};

int InitCommand(const QStringList &args, CommandIo &io);
int PasswdCommand(const QStringList &args, CommandIo &io);
int CopyToServerCommand(const QStringList &args, CommandIo &io);
int WordsCommand(const QStringList &args, CommandIo &io);
int DateWordsCommand(const QStringList &args, CommandIo &io);
int DigitsCommand(const QStringList &args, CommandIo &io);
int PrintCommand(const QStringList &args, CommandIo &io);
int CalibrateCommand(const QStringList &args, CommandIo &io);
int TestPageCommand(const QStringList &args, CommandIo &io);
int BackupCommand(const QStringList &args, CommandIo &io);
int RestoreCommand(const QStringList &args, CommandIo &io);
int CheckCommand(const QStringList &args, CommandIo &io);
int ListCommand(const QStringList &args, CommandIo &io);
int BooksCommand(const QStringList &args, CommandIo &io);
