// Subcommands that back up, restore and check the database, with the code of the backup form.
#include "admin/Commands.h"

#include "backup/DBMaintenance.h"
#include "core/AppEnvironment.h"
#include "data/DataConnect.h"
#include "data/SingleInstance.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The outcomes in the words the backup form uses, which a cashier knows.
QString backupText(DBMaintenance::Outcome outcome)
{
    // Only SameAsWorking has its own text; every other outcome that is not Done gets the generic
    // backup error.
    return outcome == DBMaintenance::Outcome::SameAsWorking
               ? QStringLiteral("提示：备份文件不能覆盖正在使用的数据库文件，请换一个文件名或路径！")
               : QStringLiteral("数据备份出错！");
}

// Returns the restore form's message for each outcome: the success text names the safety copy, and
// NotDue gives an empty string.
QString restoreText(const DBMaintenance::Result &result)
{
    using Outcome = DBMaintenance::Outcome;
    const QString failed = QStringLiteral("数据恢复出错！");
    const QString safetyCopy = QDir::toNativeSeparators(result.safetyCopy);
    switch (result.outcome) {
    case Outcome::Done:
        return u"数据恢复成功！\n还原前的数据库已另存为：" + safetyCopy;
    case Outcome::NoFileChosen:
        return QStringLiteral("请选择要恢复的数据库文件！");
    case Outcome::SameAsWorking:
        return QStringLiteral("提示：所选文件就是正在使用的数据库文件，不需要还原！");
    case Outcome::NotADatabase:
        return QStringLiteral("提示：所选文件不是本系统的数据库文件或已经损坏，不能用来还原！");
    case Outcome::CopyFailed: {
        const QString notRestored = QStringLiteral("提示：还原失败！");
        // If the working database was reconnected, only the notice is shown; otherwise the generic
        // error is added too.
        return result.reconnected ? notRestored : notRestored + u'\n' + failed;
    }
    case Outcome::ReopenFailed:
        // When the original was not reconnected, the message also says where it was saved.
        return result.reconnected ? failed : failed + u"\n原数据库已保存为：" + safetyCopy;
    case Outcome::RestoredNotReopened:
        return failed + u"\n还原前的数据库已另存为：" + safetyCopy;
    case Outcome::NotDue:
        break;
    }
    return {};
}

// The text with the reason behind it.
QString explained(const QString &text, const DBMaintenance::Result &result)
{
    // The detail is appended in full-width parentheses only when it is non-empty.
    return result.detail.isEmpty() ? text : text + u"（" + result.detail + u"）";
}

QString restoreQuestion(const QString &source)
{
    // The file's last-modified time is shown as the backup time, and its absolute path is shown in
    // native form.
    const QFileInfo file(source);
    return u"确定要用备份文件\n" + QDir::toNativeSeparators(file.absoluteFilePath()) + u"\n（备份于 "
           + file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
           + u"）\n还原数据库吗？当前的数据库将被替换。";
}
}

// Backs up the --db or configured database into a folder or to a named file, then prints the path
// of the file written.
int BackupCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("backup"));
    command.AddDatabaseOption();
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("备份到此文件夹（文件名按日期和小时）或此文件；默认为自动备份的文件夹"),
                                QStringLiteral("FOLDER|FILE"));
    command.AddOptions({to});
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (!command.Operands().isEmpty())
        return command.UsageError(u"多余的参数：" + command.Operands().first(), io);

    TDataConnect data;
    if (!command.Connect(data, io))
        return ExitFailed;
    DBMaintenance maintenance(data);
    QString target = command.parser.value(to);
    // With --to empty or not given, the auto-backup folder is used, created owner-only first;
    // failing to create it stops the command.
    if (target.isEmpty()) {
        target = maintenance.AutoBackupConfig().folder;
        if (!MakeOwnerOnlyFolder(target))
            return command.Failure(u"不能建立文件夹 " + target, io);
    }
    // A path that is an existing folder, or ends in '/', goes to Backup with that folder. Any
    // other path is the file name for BackupTo.
    const bool intoFolder = QFileInfo(target).isDir() || target.endsWith(u'/');
    const DBMaintenance::Result result = intoFolder ? maintenance.Backup(target, {}) : maintenance.BackupTo(target);
    if (result.outcome != DBMaintenance::Outcome::Done)
        return command.Failure(explained(backupText(result.outcome), result), io);
    io.out << result.file << "\n";
    return ExitDone;
}

int RestoreCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("restore"));
    command.AddDatabaseOption();
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("不再询问，直接还原"));
    command.AddOptions({yes});
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("用来还原的备份文件"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (command.Operands().size() != 1)
        return command.UsageError(QStringLiteral("需要一个备份文件"), io);

    const QString path = command.Database();
    // The program would go on working on the replaced file: it must not run on it meanwhile.
    SingleInstance program(ProgramInstanceName, path);
    if (!program.TryLock())
        return command.Failure(QStringLiteral("程序正在运行，请先退出程序再还原"), io);
    TDataConnect data;
    if (!command.Connect(data, io))
        return ExitFailed;
    const QString source = command.Operands().first();
    if (!command.parser.isSet(yes)) {
        // The question goes to standard error and is flushed so it shows before the read. After
        // trimming and lowering case, only 是, y or yes go on; anything else, including empty
        // input, ends with 未还原 and ExitFailed.
        io.err << restoreQuestion(source) << "（是/否）" << Qt::flush;
        const QString answer = io.in.readLine().trimmed().toLower();
        if (answer != u"是" && answer != u"y" && answer != u"yes")
            return command.Failure(QStringLiteral("未还原"), io);
    }
    const DBMaintenance::Result result = DBMaintenance(data).Restore(source);
    // A non-Done outcome reports the restore text with its detail; Done prints the success text on
    // standard output.
    if (result.outcome != DBMaintenance::Outcome::Done)
        return command.Failure(explained(restoreText(result), result), io);
    io.out << restoreText(result) << "\n";
    return ExitDone;
}

// Checks a file directly with DBMaintenance::CheckDatabaseFile, without connecting, and prints
// whether it is a sound database of this system.
int CheckCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("check"));
    command.AddDatabaseOption();
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("要检查的文件；默认为程序所用的数据库"),
                                         QStringLiteral("[FILE]"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (command.Operands().size() > 1)
        return command.UsageError(u"多余的参数：" + command.Operands().at(1), io);

    // The FILE operand wins over --db; with neither, the default database path is checked.
    const QString path = command.Operands().isEmpty() ? command.Database() : command.Operands().first();
    if (const QString reason = DBMaintenance::CheckDatabaseFile(path); !reason.isEmpty())
        return command.Failure(path + u" 不是完好的本系统数据库：" + reason, io);
    io.out << path << " 完好\n";
    return ExitDone;
}
