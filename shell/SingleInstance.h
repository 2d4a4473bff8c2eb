#pragma once
// Keeps a second copy of the program from starting. The lock is an advisory lock on a
// file, held for the life of the process: the operating system drops it when the
// process ends, also when it is killed, so a crash never blocks the next start.
#include <QString>

// The name the program's lock goes by: zavuve-admin takes it too while it replaces the database.
inline const QString ProgramInstanceName = QStringLiteral("KQZ56SYSTEM");

class SingleInstance {
public:
    // name identifies the program; the lock file lives in folder (the temporary
    // folder when empty), one per user.
    explicit SingleInstance(const QString &name, const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock; false when another process does.
    bool TryLock();
    QString lockFile() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};
