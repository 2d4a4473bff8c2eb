#pragma once
// The one way the program writes a file for the cashier (an export, a page written to file,
// a test page): whole or not at all, owner-only, never over a register.
//
// The writer fills a new owner-only file beside the target ("NAME.XXXXXX.part"), which then
// takes the target's name by rename: a link under that name is replaced, never followed, and
// a file already there stays as it was until the new one is complete. Part files that a
// killed writer left in the folder are removed by the next write there.
#include <QString>
#include <functional>

// Fills the file named temporary (created, empty, mode 0600). Returns false on failure with
// *error the reason, or with *error empty when the work was stopped.
using OutputWrite = std::function<bool(const QString &temporary, QString *error)>;

// Writes fileName through write. False with *error for the cashier ("无法写入文件“…”：…"),
// or with *error empty when write stopped; then nothing is left behind and a file already
// under fileName is untouched.
bool WriteOutputFile(const QString &fileName, const OutputWrite &write, QString *error);

// Why no output may take the name fileName, or empty text when it may. Refused, by whatever
// path it is reached (a link, "..", another spelling): a database file (a register, its
// backups and safety copies: anything in SQLite's format), a database journal, a server dump,
// and a journal's name beside a database (JournalNameRefusal).
QString OutputRefusal(const QString &fileName);
// Why fileName may not be written because it is the name of a journal beside a database
// ("<register>-journal", "-wal", "-shm"), which SQLite would play into the database when it
// is next opened; empty text when it is not. A backup, which may replace an older backup,
// asks only this.
QString JournalNameRefusal(const QString &fileName);

// A system error number for the cashier: the reason in Chinese, followed by the system's own
// words, "没有权限（Permission denied）".
QString SystemReason(int errorNumber);

// Why path is no regular file that a register, a backup or the configuration could be read
// from, to follow the file's name or "文件": "不存在", "是一个文件夹，不是文件", "不是普通文件
// （是设备、管道或套接字）"; empty text for a regular file (also reached through a link).
QString NotAFileReason(const QString &path);
