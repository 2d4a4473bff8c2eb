/*
 * Backs up and restores the program's SQLite database file while the program keeps working on it.
 * Every copy goes through SQLite's online backup into a hidden part file beside its target, which
 * then takes the target's place by one rename, so a failed copy never leaves a partial database
 * under a real name. Restore checks the chosen file, copies it, raises its key counters to the
 * working database's, and checks the copy again. Only then does it save a safety copy of the
 * working file, close the connection, swap the files and reopen, putting the safety copy back if
 * the restored file cannot be opened.
 */
#include "DBMaintenance.h"

#include "AppEnvironment.h"
#include "DConnect.h"
#include "Schema.h"
#include "SideConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The tables a file must have to count as this program's database; they are also the only tables
// whose key counters are carried into a restored file.
const QStringList OurTables = {QStringLiteral("BCheckList"), QStringLiteral("QNUser"),
                               QStringLiteral("YTList"), QStringLiteral("SKRList")};

// Gets the raw SQLite handle behind a Qt connection by reading the driver's handle variant. It
// gives null when the connection is closed or the driver is not SQLite, and writeCopy turns null
// into an error message rather than crashing.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A file beside target that a copy is written to before it takes target's place; hidden
// and without the ".mdb" ending, so that no file list offers a half-written copy.
QString partFileFor(const QString &target)
{
    // Example: a target of "/d/Back.mdb" gives "/d/.Back.mdb.part-" followed by the first 12 hex
    // digits of a fresh UUID, so two copies running at once never share a part file.
    const QFileInfo info(target);
    return info.absolutePath() + u"/." + info.fileName() + u".part-"
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Removes the file and any rollback journal, WAL or shared-memory file SQLite left beside it;
// names that do not exist are passed over.
void removeWithJournals(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A rollback journal or WAL file means some connection may still hold changes for this file that
// are not in the file itself.
bool hasJournal(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return true;
    return false;
}

// Equal cleaned absolute paths settle most cases. std::filesystem::equivalent also catches one
// file reached by two spellings, such as through a link. Its error_code form returns false instead
// of throwing when either file is missing, as a new backup target is.
bool sameFile(const QString &a, const QString &b)
{
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), error);
}

// Joins SQLite's generic text for the code with the connection's own message. When the two are the
// same, or there is no connection, the text appears only once.
QString sqliteError(sqlite3 *db, int code)
{
    const QString text = QString::fromUtf8(sqlite3_errstr(code));
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    return message.isEmpty() || message == text ? text : text + u": " + message;
}

// Writes a copy of the database open on source into a new file at path, page by page
// through SQLite's online backup, so the copy is consistent while the source is in use.
QString writeCopy(sqlite3 *source, const QString &path)
{
    // A null source comes from handleOf when the working connection is closed or not SQLite.
    if (!source)
        return QStringLiteral("no open SQLite connection to copy from");
    sqlite3 *out = nullptr;
    // The copy file is opened without a URI or a VFS name, so path is taken as a plain file name.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &out,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString error;
    // sqlite3_open_v2 can hand back a handle even when it fails, so out is still used for the
    // message and is closed below.
    if (rc != SQLITE_OK) {
        error = sqliteError(out, rc);
    } else if (sqlite3_backup *backup = sqlite3_backup_init(out, "main", source, "main")) {
        // A step of -1 copies every page at once. sqlite3_backup_finish is still called, whatever
        // the step returned, so that the backup object is released.
        rc = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            error = sqliteError(out, rc);
        else if (finished != SQLITE_OK)
            error = sqliteError(out, finished);
    } else {
        error = sqliteError(out, sqlite3_errcode(out));
    }
    // out is closed on every path. A close error is reported only when nothing went wrong earlier,
    // so the first cause is kept.
    rc = sqlite3_close(out);
    if (error.isEmpty() && rc != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errstr(rc));
    return error;
}

// Read-only connections on a file that is not the working database.
class OtherFile : public SideConnection {
public:
    // The second argument asks the Qt SQLite driver to open the file read-only, so checking a
    // chosen file cannot change it.
    explicit OtherFile(const QString &path)
        : SideConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY"))
    {
    }

    // Empty when the file is a sound database of this program, otherwise why not.
    QString check() const
    {
        // The checks run from cheapest to dearest: open, program's schema, required tables, and
        // only then the full integrity scan.
        QSqlDatabase db = this->db();
        if (!db.isOpen())
            return QStringLiteral("cannot open the file");
        if (!Schema::IsOurs(db))
            return QStringLiteral("not a database of this program");
        const QStringList tables = db.tables();
        for (const QString &table : OurTables)
            if (!tables.contains(table, Qt::CaseInsensitive))
                return u"table " + table + u" is missing";
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("pragma integrity_check")) || !query.next())
            return QStringLiteral("the integrity check cannot run");
        const QString verdict = query.value(0).toString();
        if (verdict != u"ok" || query.next())
            return u"the integrity check failed: " + verdict;
        return {};
    }
};

// The key counters of an open database, by table.
QHash<QString, qint64> keyCounters(const QSqlDatabase &db)
{
    // When sqlite_sequence cannot be read, for instance because no AUTOINCREMENT key has been used
    // yet, the map stays empty and carryKeyCounters does nothing.
    QHash<QString, qint64> counters;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select name, seq from sqlite_sequence")))
        while (query.next())
            counters.insert(query.value(0).toString(), query.value(1).toLongLong());
    return counters;
}

// Raises the key counters of the database file at path to at least counters, so that a
// restored older file never hands out again a key given out before the restore: an open
// entry form may still hold one, and its next save must not land on another cheque.
QString carryKeyCounters(const QString &path, const QHash<QString, qint64> &counters)
{
    // No counters to carry means the staged file is left exactly as it was copied.
    if (counters.isEmpty())
        return {};
    // The inner block ends the file connection's lifetime before the error is returned, so nothing
    // is still open on the staged file when it is checked and renamed.
    QString error;
    {
        SideConnection file(path);
        QSqlDatabase db = file.db();
        if (!db.isOpen()) {
            error = db.lastError().text();
        } else {
            QSqlQuery raise(db);
            QSqlQuery add(db);
            // Both statements are prepared once and run per table. The update only ever raises a
            // counter, and the insert adds a row only when the table has none. Example: a working
            // counter of 120 against a file's 100 sets 120; against 150 it keeps 150; with no row
            // in the file it inserts 120.
            const bool prepared = raise.prepare(QStringLiteral(
                                      "update sqlite_sequence set seq = :seq where name = :name and seq < :seq"))
                && add.prepare(QStringLiteral("insert into sqlite_sequence (name, seq) select :name, :seq"
                                              " where not exists (select 1 from sqlite_sequence where name = :name)"));
            if (!prepared)
                error = (raise.lastError().isValid() ? raise : add).lastError().text();
            // After the first error, the remaining tables are skipped rather than left half-raised
            // without notice; the error goes back to Restore, which drops the staged file.
            for (const QString &table : OurTables) {
                if (!error.isEmpty() || !counters.contains(table))
                    continue;
                for (QSqlQuery *query : {&raise, &add}) {
                    query->bindValue(QStringLiteral(":name"), table);
                    query->bindValue(QStringLiteral(":seq"), counters.value(table));
                    if (!query->exec()) {
                        error = query->lastError().text();
                        break;
                    }
                }
            }
        }
    }
    return error;
}

// Rejects path separators and control characters, so a typed name can only name a file inside the
// chosen folder. An empty name passes, and BackupTarget replaces it with the default name.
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
    // The stamp runs only to the hour, so a second backup within the same hour gets the same name
    // and replaces the first through the rename in copyDatabase.
    return u"DaruZuzor" + now.toString(QStringLiteral("yyyyMMddHH"));
}

QString DBMaintenance::BackupTarget(const QString &folder, const QString &typedName, const QDateTime &now)
{
    // ".mdb" is always added, whether or not the typed name already ends in it.
    QString name = typedName.trimmed();
    if (name.isEmpty())
        name = DefaultBackupName(now);
    return QDir(folder).filePath(name + u".mdb");
}

QString DBMaintenance::CheckDatabaseFile(const QString &path)
{
    // Checked first, so a missing path is reported as such and the read-only connection is never
    // pointed at a file that is not there.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("no such file");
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
    // On failure errno still holds the reason from std::rename; a null error pointer means the
    // caller only needs the verdict.
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool DBMaintenance::reopen()
{
    return data_.Reconnect();
}

bool DBMaintenance::ensureOpen()
{
    // Short-circuit order: an open connection is used as it is, a reconnect is tried next, and a
    // fresh connect last.
    return data_.IsConnected() || reopen() || data_.ConnectDB();
}

QString DBMaintenance::copyDatabase(sqlite3 *source, const QString &target)
{
    // target is replaced only after the whole copy has been written; if the copy or the rename
    // fails, the part file and its journals are removed and target keeps its old content.
    const QString part = partFileFor(target);
    QString error = writeCopy(source, part);
    // replaceFile may fail without filling in a reason; a generic one keeps the failure from
    // reading as success.
    if (error.isEmpty() && !replaceFile(part, target, &error) && error.isEmpty())
        error = QStringLiteral("cannot rename the copy");
    if (!error.isEmpty())
        removeWithJournals(part);
    return error;
}

DBMaintenance::Result DBMaintenance::backupResult(Outcome outcome, const QString &file, const QString &detail) const
{
    Result result;
    result.outcome = outcome;
    result.file = file;
    result.detail = detail;
    // Every outcome other than Done and SameAsWorking gets the failure message, including the
    // connection and name refusals made in Backup.
    result.message = outcome == Outcome::Done            ? BackupDone
        : outcome == Outcome::SameAsWorking               ? BackupOntoWorking
                                                          : BackupFailed;
    return result;
}

DBMaintenance::Result DBMaintenance::Backup(const QString &folder, const QString &typedName)
{
    // The target is built before any check, so even a refused backup reports the file it would
    // have written.
    const QString target = BackupTarget(folder, typedName, Now());
    if (!ensureOpen())
        return backupResult(Outcome::CopyFailed, target, QStringLiteral("the database is not connected"));
    // The trimmed name is checked here, while BackupTarget also trims it, so the two agree on what
    // was typed.
    if (folder.trimmed().isEmpty() || !validName(typedName.trimmed()))
        return backupResult(Outcome::CopyFailed, target, QStringLiteral("no folder or an unusable name"));
    // Writing the backup over the working file would make the rename replace the database in use,
    // so that case is refused with its own outcome.
    if (sameFile(target, WorkingFile()))
        return backupResult(Outcome::SameAsWorking, target);
    const QString error = copyDatabase(handleOf(data_.database()), target);
    return backupResult(error.isEmpty() ? Outcome::Done : Outcome::CopyFailed, target, error);
}

DBMaintenance::Result DBMaintenance::restoreResult(Outcome outcome, const QString &detail) const
{
    Result result;
    result.outcome = outcome;
    result.detail = detail;
    switch (outcome) {
    // file and safetyCopy are left empty here; Restore fills them in for the outcomes that have
    // them.
    case Outcome::Done: result.message = RestoreDone; break;
    case Outcome::NoFileChosen: result.message = RestoreNoFile; break;
    case Outcome::SameAsWorking: result.message = RestoreFromWorking; break;
    case Outcome::NotADatabase: result.message = RestoreNotOurs; break;
    case Outcome::CopyFailed:
        result.message = RestoreCopyFailed;
        // Only a failed copy is shown in the plain box; the form reads this flag through the
        // message that it builds.
        result.plain = true;
        break;
    case Outcome::ReopenFailed: result.message = RestoreFailed; break;
    }
    return result;
}

QString DBMaintenance::safetyCopyName(const QString &working) const
{
    const QFileInfo info(working);
    // completeBaseName drops only the last suffix; the stamp runs to the second. Example:
    // "reg.mdb" gives reg, the marker and the stamp, then ".mdb"; should that exist, "_2.mdb",
    // then "_3.mdb", until a free name is found.
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + u"还原前"
        + Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString name = stem + u".mdb";
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'_' + QString::number(n) + u".mdb";
    return name;
}

DBMaintenance::Result DBMaintenance::Restore(const QString &source)
{
    // The connection is attempted even before the source is looked at; its result is used only
    // once a source has been given.
    const bool open = ensureOpen();
    if (source.trimmed().isEmpty())
        return restoreResult(Outcome::NoFileChosen);
    const QString working = WorkingFile();
    if (!open || working.isEmpty())
        return restoreResult(Outcome::CopyFailed, QStringLiteral("the database is not connected"));
    if (!QFileInfo(source).isFile())
        return restoreResult(Outcome::CopyFailed, QStringLiteral("the chosen file does not exist"));
    if (sameFile(source, working))
        return restoreResult(Outcome::SameAsWorking);

    // Check the chosen file and copy it beside the working file on the same connection,
    // so what is checked is what is copied.
    const QString staged = partFileFor(working);
    QString error;
    {
        // The chosen file is opened read-only inside this block, so its connection is gone before
        // anything is written beside the working file.
        OtherFile chosen(source);
        if (const QString reason = chosen.check(); !reason.isEmpty())
            return restoreResult(Outcome::NotADatabase, reason);
        error = writeCopy(handleOf(chosen.db()), staged);
    }
    // Each step runs only if the ones before it succeeded; the staged file is checked again after
    // its counters have been changed.
    if (error.isEmpty())
        error = carryKeyCounters(staged, keyCounters(data_.database()));
    if (error.isEmpty())
        error = CheckDatabaseFile(staged);
    // Up to here the working database has not been touched: only the staged file exists, and it is
    // removed.
    if (!error.isEmpty()) {
        removeWithJournals(staged);
        return restoreResult(Outcome::CopyFailed, error);
    }

    Result result;
    const QString safety = safetyCopyName(working);
    // The safety copy is taken from the live connection through the same part-file and rename path
    // as a backup; without one, Restore stops before closing anything.
    error = copyDatabase(handleOf(data_.database()), safety);
    if (!error.isEmpty()) {
        removeWithJournals(staged);
        return restoreResult(Outcome::CopyFailed, u"no safety copy: " + error);
    }

    // The connection is closed so that nothing is holding the working file while it is replaced.
    data_.CloseDB();
    // A journal left beside the working file would be played into the restored file.
    if (hasJournal(working)) {
        error = QStringLiteral("the working database is in use elsewhere");
    } else if (!replaceFile(staged, working, &error) && error.isEmpty()) {
        error = QStringLiteral("cannot replace the working database");
    }
    // The working file is unchanged on this path, so reopening returns to the old data; the safety
    // copy is still named in the result.
    if (!error.isEmpty()) {
        removeWithJournals(staged);
        result = restoreResult(Outcome::CopyFailed, error);
        if (!reopen())
            result.message += u"\n" + RestoreFailed;
        result.safetyCopy = safety;
        return result;
    }

    // From here on the working file holds the restored data.
    if (reopen()) {
        result = restoreResult(Outcome::Done);
        result.file = source;
        result.safetyCopy = safety;
        return result;
    }

    // The restored file cannot be worked on: put the safety copy back.
    const QString back = partFileFor(working);
    QString backError;
    const bool rolledBack = QFile::copy(safety, back) && replaceFile(back, working, &backError);
    if (!rolledBack)
        removeWithJournals(back);
    const bool reopened = reopen();
    result = restoreResult(Outcome::ReopenFailed, QStringLiteral("the restored file cannot be opened"));
    result.file = source;
    result.safetyCopy = safety;
    // The path of the safety copy is added whenever the old data may not be back in use.
    if (!rolledBack || !reopened)
        result.message += u"\n原数据库已保存为：" + QDir::toNativeSeparators(safety);
    return result;
}
