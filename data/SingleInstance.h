#pragma once
// Keeps a second copy of the program from working on the same database. The lock is an
// advisory lock on a file, held for the life of the process: the operating system drops
// it when the process ends, also when it is killed, so a crash never blocks the next start.
//
// One lock per database, whoever started the copy and from whatever environment: the lock
// file lies beside the database's canonical path (".NAME.lock"), so two spellings of one
// path, a link, or a copy started without the user's runtime folder meet on one lock. Only
// when the database's folder cannot hold a file (missing, read-only) does the lock go to
// the user's private folder, named by a hash of that path.
//
// The copy that holds the lock listens on a local socket in the user's private folder,
// through which a later copy asks it to bring its window to the front.
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// The name the program's lock goes by: zavuve-admin takes it too while it replaces the database.
inline const QString ProgramInstanceName = QStringLiteral("KQZ56SYSTEM");

class SingleInstance {
public:
    // name identifies the program; the socket (and a lock that cannot lie beside the
    // database) lives in folder, or in PrivateFolder() when folder is empty.
    SingleInstance(const QString &name, const QString &databasePath, const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock; false when another process does, or the
    // lock file is not a plain file (it is then left untouched), or there is no folder for it.
    bool TryLock();
    // The lock file; empty after TryLock when neither the database's folder nor a private
    // folder could hold it.
    QString lockFile() const { return path_; }
    // True when this lock is the one for databasePath (a lock is named by the database).
    bool Guards(const QString &databasePath) const;

    // While this process holds the lock, calls onKnock whenever a later copy asks it to
    // show itself (through AskToShow). False when the socket cannot be set up.
    bool Listen(std::function<void()> onKnock);
    // Asks the copy that holds the lock to show its window; false when none answers.
    bool AskToShow() const;

    // A folder for lock files that only this user can write to: $XDG_RUNTIME_DIR when it
    // is one, otherwise a folder in the user's cache created (or made) owner-only. Empty
    // when neither can be had.
    static QString PrivateFolder();
    // Says that PrivateFolder() has none to give, naming the folders it tried.
    static QString NoPrivateFolderMessage();

private:
    // The lock's or the socket's path in folder without its ending; empty without a folder.
    static QString baseName(const QString &name, const QString &canonicalDatabase, const QString &folder);
    QString privateLockFile() const;

    QString name_;
    QString folder_;
    QString database_; // canonical
    QString path_;
    QString socket_;
    int fd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};
