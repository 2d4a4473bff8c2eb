#pragma once
// Keeps a second copy of the program from working on the same database. The lock is an
// advisory lock on a file, held for the life of the process: the operating system drops
// it when the process ends, also when it is killed, so a crash never blocks the next start.
//
// One lock per user and per database: the file lies in a folder only the user can write
// to, and its name holds a hash of the database's canonical path, so two spellings of
// one path (or two copies started with different temporary folders) meet on one lock.
//
// Beside the lock the copy that holds it listens on a local socket, through which a later
// copy asks it to bring its window to the front.
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// The name the program's lock goes by: zavuve-admin takes it too while it replaces the database.
inline const QString ProgramInstanceName = QStringLiteral("KQZ56SYSTEM");

class SingleInstance {
public:
    // name identifies the program; the lock file lives in folder, or in PrivateFolder()
    // when folder is empty.
    SingleInstance(const QString &name, const QString &databasePath, const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock; false when another process does, or the
    // lock file is not a plain file of this user's own (it is then left untouched).
    bool TryLock();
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
    static QString baseName(const QString &name, const QString &databasePath, const QString &folder);

    QString name_;
    QString folder_;
    QString path_;
    QString socket_;
    int fd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};
