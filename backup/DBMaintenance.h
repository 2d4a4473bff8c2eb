#pragma once
// Backup and restore of the database file the data module works on, apart from any widget:
// it reports what happened, and the form and the command line word it.
//
// A backup is a consistent copy taken through SQLite's online backup from the open
// connection, written beside the target and renamed over it only when complete. A restore
// accepts only a sound database of this program (of its version or an older one, which
// comes back upgraded), keeps a dated safety copy of the working file, and puts that copy
// back when the connection cannot be opened on the restored file. The connection is open
// again after every operation, or else the result says so. Every file written is the owner's
// alone (0600), and so is a folder made for automatic backups (0700).
#include <QDateTime>
#include <QString>

#include <functional>

class TDataConnect;
struct sqlite3;

class DBMaintenance {
public:
    enum class Outcome {
        Done,
        NoFileChosen,        // restore without a selected file
        SameAsWorking,       // the chosen file is the working database itself
        NotADatabase,        // restore from a file that is not a sound database of this program
        CopyFailed,          // nothing was replaced; the working file is as it was
        ReopenFailed,        // the restored file could not be opened; the safety copy was put back
        RestoredNotReopened, // a server's register was restored, but the connection did not open
                             // again, or its key counters could not be carried over
        NotDue,              // no automatic backup: switched off, or the last one is less than a day old
    };

    struct Result {
        Outcome outcome = Outcome::CopyFailed;
        QString file = {};       // the backup written, or the file restored from
        QString detail = {};     // the engine's or the system's reason, for the curious
        QString safetyCopy = {}; // the copy of the working register kept before a restore
        // The connection is open again on the register: the restored one after Done, the one
        // from before after a failed restore. When not, the next operation connects again.
        bool reconnected = true;
    };

    // Where automatic backups go and how many are kept (0: none are made).
    struct AutoBackupSettings {
        QString folder;
        int keep = 30;
    };

    explicit DBMaintenance(TDataConnect &data);
    virtual ~DBMaintenance() = default;

    // "DaruZuzor" and the date and hour of now with leading zeros: DaruZuzor2011042009.
    static QString DefaultBackupName(const QDateTime &now);
    // The file a backup into folder writes: the trimmed name, or the default name when it
    // is blank, followed by ".mdb".
    static QString BackupTarget(const QString &folder, const QString &typedName, const QDateTime &now);

    // Called with the pages copied and the pages in all while a file is copied, on the thread
    // that runs the work.
    std::function<void(int done, int total)> progress;
    // Runs work, the part of an operation that reads and writes files on connections of its
    // own and never touches the data module, and returns when it is done. By default it runs
    // at once; the form runs it on a thread of its own while the window shows its progress.
    std::function<void(const std::function<void()> &work)> runWork = [](const std::function<void()> &work) { work(); };

    // Copies the working database to BackupTarget(folder, typedName, Now()).
    Result Backup(const QString &folder, const QString &typedName);
    // Copies the working database to the file target.
    Result BackupTo(const QString &target);
    // Replaces the working database by the database in file source.
    Result Restore(const QString &source);

    // AutoBackupPath and AutoBackupKeep of the configuration: by default the folder "backup"
    // beside the working database, 30 kept. A relative folder lies beside the working database.
    AutoBackupSettings AutoBackupConfig() const;
    // The automatic backup made when the program ends: a backup named by DefaultBackupName
    // into the automatic-backup folder, after which only the newest settings.keep of the files
    // so named are kept there. One file a day: when today's is there, it is written again if
    // the register has changed since, and otherwise nothing is due.
    Result AutoBackup(const AutoBackupSettings &settings);

    // Empty when path is an SQLite database of this program, at its version or an older one
    // that it upgrades, with every table and column of that version, that passes the
    // integrity check; otherwise the reason. Opens the file read-only.
    static QString CheckDatabaseFile(const QString &path);

    // The working database file: the one the open connection uses.
    QString WorkingFile() const;

protected:
    // Moves from over to, replacing to in one step. Tests make it fail.
    virtual bool replaceFile(const QString &from, const QString &to, QString *error);
    // Opens the connection again on the file it used before. Tests make it fail.
    virtual bool reopen();

private:
    bool ensureOpen();
    QString writeCopy(sqlite3 *source, const QString &path) const;
    // Copies the database file source to target, through a part file renamed when complete.
    QString copyDatabase(const QString &source, const QString &target);
    QString safetyCopyName(const QString &working) const;
    // Restore of a register on a server from a pg_dump file, after a dump of what it held.
    Result restoreOnServer(const QString &source);

    TDataConnect &data_;
};
