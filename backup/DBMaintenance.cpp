#include "backup/DBMaintenance.h"

#include "backup/KeyCounters.h"
#include "backup/PartFiles.h"
#include "backup/ServerDump.h"
#include "core/AppEnvironment.h"
#include "core/OutputFile.h"
#include "core/SysConfig.h"
#include "data/DataConnect.h"
#include "data/Schema.h"
#include "data/SideConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// The journal mode the data module works in: SQLite's default, as it sets none. Every copy
// written is left in it, whatever the file it was copied from used.
constexpr const char *ProgramJournalMode = "pragma journal_mode = delete";
// A copy goes this many pages at a time, so that its progress can be shown.
constexpr int PagesPerStep = 256;
// How long a copy waits for a database that another process is writing.
constexpr int BusyWaitMs = 50;
constexpr int BusyWaits = 200;

bool sameFile(const QString &a, const QString &b)
{
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), error);
}

// Whether the database file was written after the copy was made from it (in the program's
// journal mode every commit writes the file itself).
bool changedSince(const QString &database, const QString &copy)
{
    return QFileInfo(database).fileTime(QFileDevice::FileModificationTime)
           > QFileInfo(copy).fileTime(QFileDevice::FileModificationTime);
}

QString sqliteError(sqlite3 *db, int code)
{
    const QString text = QString::fromUtf8(sqlite3_errstr(code));
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    return message.isEmpty() || message == text ? text : text + u": " + message;
}

// Read-only connections on a file that is not the working database.
class OtherFile : public SideConnection {
public:
    explicit OtherFile(const QString &path)
        : SideConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY"))
    {
    }

    // Empty when the file is a sound database of this program, at any version it can
    // upgrade, otherwise why not.
    QString check() const
    {
        QSqlDatabase db = this->db();
        if (!db.isOpen())
            return QStringLiteral("文件打不开");
        if (!Schema::IsOurs(db))
            return QStringLiteral("不是本系统的数据库");
        if (const QString missing = Schema::MissingTableOrColumn(db); !missing.isEmpty())
            return missing;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("pragma integrity_check")) || !query.next())
            return QStringLiteral("完整性检查无法进行");
        const QString verdict = query.value(0).toString();
        if (verdict != u"ok" || query.next())
            return u"完整性检查未通过：" + verdict;
        return {};
    }
};

// Brings the copy of a register at path up to the newest version. No safety copy is made:
// the file it was copied from stays as it is.
QString upgradeCopy(const QString &path)
{
    SideConnection file(path);
    return file.db().isOpen() ? Schema::Upgrade(file.db(), {}) : file.db().lastError().text();
}

bool validName(const QString &name)
{
    for (const QChar ch : name)
        if (ch == u'/' || ch == u'\\' || ch.unicode() < 0x20)
            return false;
    return true;
}

}

DBMaintenance::DBMaintenance(TDataConnect &data)
    : data_(data)
{
}

QString DBMaintenance::DefaultBackupName(const QDateTime &now)
{
    return u"DaruZuzor" + now.toString(QStringLiteral("yyyyMMddHH"));
}

QString DBMaintenance::BackupTarget(const QString &folder, const QString &typedName, const QDateTime &now)
{
    QString name = typedName.trimmed();
    if (name.isEmpty())
        name = DefaultBackupName(now);
    return QDir(folder).filePath(name + u".mdb");
}

QString DBMaintenance::CheckDatabaseFile(const QString &path)
{
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        return u"文件" + reason;
    return OtherFile(path).check();
}

QString DBMaintenance::WorkingFile() const
{
    return data_.ConnectedFile();
}

bool DBMaintenance::replaceFile(const QString &from, const QString &to, QString *error)
{
    // rename() replaces an existing target in one step: a reader sees the old file or
    // the new one, never a part of either.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = SystemReason(errno);
    return false;
}

bool DBMaintenance::reopen()
{
    return data_.Reconnect();
}

bool DBMaintenance::ensureOpen()
{
    return data_.IsConnected() || reopen() || data_.ConnectDB();
}

// Writes a copy of the database open on source into a new file at path, page by page
// through SQLite's online backup, so the copy is consistent while the source is in use.
QString DBMaintenance::writeCopy(sqlite3 *source, const QString &path) const
{
    if (!source)
        return QStringLiteral("没有可供复制的数据库连接");
    // Made owner-only before SQLite opens it; SQLite gives its journals the same mode.
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemReason(errno);
    ::close(fd);
    sqlite3 *out = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &out, SQLITE_OPEN_READWRITE, nullptr);
    QString error;
    if (rc != SQLITE_OK) {
        error = sqliteError(out, rc);
    } else if (sqlite3_backup *backup = sqlite3_backup_init(out, "main", source, "main")) {
        int waits = 0;
        do {
            rc = sqlite3_backup_step(backup, PagesPerStep);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                sqlite3_sleep(BusyWaitMs);
            } else if (progress) {
                const int total = sqlite3_backup_pagecount(backup);
                progress(total - sqlite3_backup_remaining(backup), total);
            }
        } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < BusyWaits));
        const int finished = sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            error = sqliteError(out, rc);
        else if (finished != SQLITE_OK)
            error = sqliteError(out, finished);
        else if (rc = sqlite3_exec(out, ProgramJournalMode, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            error = sqliteError(out, rc);
    } else {
        error = sqliteError(out, sqlite3_errcode(out));
    }
    rc = sqlite3_close(out);
    if (error.isEmpty() && rc != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errstr(rc));
    return error;
}

QString DBMaintenance::copyDatabase(const QString &source, const QString &target)
{
    const QString part = PartFiles::For(target);
    QString error;
    {
        const OtherFile from(source);
        error = from.db().isOpen() ? writeCopy(SqliteHandleOf(from.db()), part) : from.db().lastError().text();
    }
    if (error.isEmpty() && !replaceFile(part, target, &error) && error.isEmpty())
        error = QStringLiteral("副本不能改名");
    if (!error.isEmpty())
        PartFiles::RemoveWithJournals(part);
    return error;
}

DBMaintenance::Result DBMaintenance::Backup(const QString &folder, const QString &typedName)
{
    QString target = BackupTarget(folder, typedName, Now());
    // A server's dump is no register file: it goes by the extension of its own kind.
    if (data_.OnServer())
        target = target.chopped(4) + u".dump";
    if (folder.trimmed().isEmpty() || !validName(typedName.trimmed()))
        return Result{.outcome = Outcome::CopyFailed,
                      .file = target,
                      .detail = QStringLiteral("没有文件夹，或文件名不能用")};
    return BackupTo(target);
}

DBMaintenance::Result DBMaintenance::BackupTo(const QString &target)
{
    if (!ensureOpen())
        return Result{.outcome = Outcome::CopyFailed, .file = target, .detail = QStringLiteral("数据库未连接")};
    if (const QString refused = JournalNameRefusal(target); !refused.isEmpty())
        return Result{.outcome = Outcome::CopyFailed, .file = target, .detail = refused};
    if (data_.OnServer()) {
        const ServerSettings server = ServerSettings::FromConfig();
        QString error;
        runWork([&] { error = ServerDump::Dump(server, target); });
        return Result{.outcome = error.isEmpty() ? Outcome::Done : Outcome::CopyFailed,
                      .file = target,
                      .detail = error};
    }
    if (sameFile(target, WorkingFile()))
        return Result{.outcome = Outcome::SameAsWorking, .file = target};
    PartFiles::RemoveLeftovers(QFileInfo(target).absolutePath());
    const QString working = WorkingFile();
    QString error;
    runWork([&] { error = copyDatabase(working, target); });
    return Result{.outcome = error.isEmpty() ? Outcome::Done : Outcome::CopyFailed, .file = target, .detail = error};
}

QString DBMaintenance::safetyCopyName(const QString &working) const
{
    const QFileInfo info(working);
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + u"还原前"
                         + Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString name = stem + u".mdb";
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'_' + QString::number(n) + u".mdb";
    return name;
}

DBMaintenance::Result DBMaintenance::Restore(const QString &source)
{
    const bool open = ensureOpen();
    if (source.trimmed().isEmpty())
        return Result{.outcome = Outcome::NoFileChosen};
    if (open && data_.OnServer())
        return restoreOnServer(source);
    const QString working = WorkingFile();
    if (!open || working.isEmpty())
        return Result{.outcome = Outcome::CopyFailed, .detail = QStringLiteral("数据库未连接")};
    if (const QString reason = NotAFileReason(source); !reason.isEmpty())
        return Result{.outcome = Outcome::CopyFailed, .detail = u"所选文件" + reason};
    if (sameFile(source, working))
        return Result{.outcome = Outcome::SameAsWorking};
    PartFiles::RemoveLeftovers(QFileInfo(working).absolutePath());

    // The file work, away from the data module: check the chosen file and copy it beside the
    // working file on the same connection, so what is checked is what is copied; then keep a
    // safety copy of the working file.
    const QString staged = PartFiles::For(working);
    const QString safety = safetyCopyName(working);
    const QHash<QString, qint64> counters = KeyCounters::Read(data_.database());
    QString refusal, error;
    runWork([&] {
        {
            OtherFile chosen(source);
            refusal = chosen.check();
            if (!refusal.isEmpty())
                return;
            error = writeCopy(SqliteHandleOf(chosen.db()), staged);
        }
        // A file of an older version comes back upgraded, its counters carried onto every
        // table of the newest version, and is checked as it will be worked on.
        if (error.isEmpty())
            error = upgradeCopy(staged);
        if (error.isEmpty())
            error = KeyCounters::Raise(staged, counters);
        if (error.isEmpty())
            error = CheckDatabaseFile(staged);
        if (error.isEmpty()) {
            if (const QString failed = copyDatabase(working, safety); !failed.isEmpty())
                error = u"未能另存原数据库：" + failed;
        }
        if (!error.isEmpty())
            PartFiles::RemoveWithJournals(staged);
    });
    if (!refusal.isEmpty())
        return Result{.outcome = Outcome::NotADatabase, .detail = refusal};
    if (!error.isEmpty())
        return Result{.outcome = Outcome::CopyFailed, .detail = error};

    data_.CloseDB();
    // A journal left beside the working file would be played into the restored file.
    if (PartFiles::HasJournal(working)) {
        error = QStringLiteral("正在使用的数据库另有程序在用");
    } else if (!replaceFile(staged, working, &error) && error.isEmpty()) {
        error = QStringLiteral("不能替换正在使用的数据库");
    }
    if (!error.isEmpty()) {
        PartFiles::RemoveWithJournals(staged);
        return {.outcome = Outcome::CopyFailed, .detail = error, .safetyCopy = safety, .reconnected = reopen()};
    }
    if (reopen())
        return {.outcome = Outcome::Done, .file = source, .safetyCopy = safety};

    // The restored file cannot be worked on: put the safety copy back.
    const QString back = PartFiles::For(working);
    QString backError;
    const bool rolledBack = QFile::copy(safety, back) && replaceFile(back, working, &backError);
    if (!rolledBack)
        PartFiles::RemoveWithJournals(back);
    const bool reopened = reopen();
    return {.outcome = Outcome::ReopenFailed,
            .file = source,
            .detail = QStringLiteral("还原的文件打不开"),
            .safetyCopy = safety,
            .reconnected = rolledBack && reopened};
}

DBMaintenance::Result DBMaintenance::restoreOnServer(const QString &source)
{
    if (const QString reason = NotAFileReason(source); !reason.isEmpty())
        return Result{.outcome = Outcome::CopyFailed, .detail = u"所选文件" + reason};
    const ServerSettings server = ServerSettings::FromConfig();
    // What the server held before, kept as a dump of its own in the user's data folder.
    const QString safety =
        DataFolder() + u"server-before-restore-" + Now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u".dump";
    const QHash<QString, qint64> counters = KeyCounters::Read(data_.database());
    const QStringList tables = Schema::Tables(data_.database());
    QString refusal, error;
    runWork([&] {
        refusal = ServerDump::CheckDump(source);
        if (!refusal.isEmpty())
            return;
        if (!MakeOwnerOnlyFolder(DataFolder()))
            error = u"未能另存原数据库：不能建立文件夹 " + DataFolder();
        else if (const QString failed = ServerDump::Dump(server, safety); !failed.isEmpty())
            error = u"未能另存原数据库：" + failed;
        else
            error = ServerDump::Restore(server, source, tables);
    });
    if (!refusal.isEmpty())
        return Result{.outcome = Outcome::NotADatabase, .detail = refusal};
    if (!error.isEmpty())
        return Result{.outcome = Outcome::CopyFailed, .detail = error};
    if (!reopen())
        return {.outcome = Outcome::RestoredNotReopened,
                .file = source,
                .detail = data_.LastError(),
                .safetyCopy = safety,
                .reconnected = false};
    if (const QString raised = KeyCounters::Raise(data_.database(), counters); !raised.isEmpty())
        return {.outcome = Outcome::RestoredNotReopened, .file = source, .detail = raised, .safetyCopy = safety};
    return {.outcome = Outcome::Done, .file = source, .safetyCopy = safety};
}

DBMaintenance::AutoBackupSettings DBMaintenance::AutoBackupConfig() const
{
    AutoBackupSettings settings;
    const QDir beside = QFileInfo(data_.IsConnected() ? WorkingFile() : data_.DatabasePath()).absoluteDir();
    const QString folder = ReadSysConfig(QStringLiteral("AutoBackupPath")).trimmed();
    settings.folder = QDir::cleanPath(beside.absoluteFilePath(folder.isEmpty() ? QStringLiteral("backup") : folder));
    bool ok = false;
    const int keep = ReadSysConfig(QStringLiteral("AutoBackupKeep")).trimmed().toInt(&ok);
    if (ok)
        settings.keep = qMax(0, keep);
    return settings;
}

DBMaintenance::Result DBMaintenance::AutoBackup(const AutoBackupSettings &settings)
{
    // A register on a server is backed up where the server is run, or on demand with the form.
    if (settings.keep <= 0 || data_.OnServer())
        return Result{.outcome = Outcome::NotDue};
    // The backups named as the form names them, oldest first.
    static const QRegularExpression automaticName(QStringLiteral("^DaruZuzor(\\d{10})\\.mdb$"));
    const QDir folder(settings.folder);
    const auto named = [&] {
        QStringList names = folder.entryList({QStringLiteral("DaruZuzor*.mdb")}, QDir::Files, QDir::Name);
        names.removeIf([](const QString &name) { return !automaticName.match(name).hasMatch(); });
        return names;
    };
    const QStringList before = named();
    // One file a day: today's, once made, is written again at every exit that follows a
    // change of the register, so that the day's later cheques are in it too.
    QString today;
    if (!before.isEmpty()
        && automaticName.match(before.last()).captured(1).startsWith(Now().toString(QStringLiteral("yyyyMMdd")))) {
        today = folder.filePath(before.last());
        if (!changedSince(WorkingFile(), today))
            return Result{.outcome = Outcome::NotDue, .file = today};
    }
    if (!MakeOwnerOnlyFolder(settings.folder))
        return Result{.outcome = Outcome::CopyFailed,
                      .file = settings.folder,
                      .detail = QStringLiteral("不能建立文件夹")};
    const Result result = today.isEmpty() ? Backup(settings.folder, {}) : BackupTo(today);
    if (result.outcome == Outcome::Done) {
        const QStringList after = named();
        for (qsizetype i = 0; i < after.size() - settings.keep; ++i)
            QFile::remove(folder.filePath(after.at(i)));
    }
    return result;
}
