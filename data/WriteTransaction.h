#pragma once
// A write transaction on the data module's connection. It takes the write lock at once
// (on SQLite "begin immediate", on a server the program's own transaction lock), so that
// what is read inside cannot change before the commit. Rolled back when it goes out of
// scope uncommitted.
#include "data/DataConnect.h"

class WriteTransaction {
public:
    explicit WriteTransaction(TDataConnect &data);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // False when the transaction could not begin (the data module's LastError says why).
    bool IsOpen() const { return open_; }
    // False when the commit was refused; the transaction is over either way.
    bool Commit();

private:
    enum class Step { Begin, Commit, Rollback };
    bool run(Step step);

    TDataConnect &data_;
    bool open_ = false;
};
