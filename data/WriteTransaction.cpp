#include "data/WriteTransaction.h"

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

WriteTransaction::WriteTransaction(TDataConnect &data)
    : data_(data)
{
    open_ = run(Step::Begin);
}

WriteTransaction::~WriteTransaction()
{
    if (open_)
        run(Step::Rollback);
}

bool WriteTransaction::Commit()
{
    if (!open_)
        return false;
    open_ = false;
    if (run(Step::Commit))
        return true;
    run(Step::Rollback);
    return false;
}

bool WriteTransaction::run(Step step)
{
    QSqlDatabase db = data_.database();
    if (db.driverName() == u"QSQLITE") {
        // The rollback leaves the data module's LastError alone: it tells why the work failed.
        if (step == Step::Rollback)
            return QSqlQuery(db).exec(QStringLiteral("rollback"));
        return data_.ExecCommand(step == Step::Begin ? QStringLiteral("begin immediate") : QStringLiteral("commit"));
    }
    // A server's driver keeps the transaction itself. The program's own lock, held to the
    // end of the transaction, lets one cashier's write transaction at a time run, as the
    // write lock does on SQLite: what it reads cannot change before its commit.
    switch (step) {
    case Step::Begin:
        if (!db.transaction())
            return false;
        if (data_.ExecCommand(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(Schema::ApplicationId)))
            return true;
        db.rollback();
        return false;
    case Step::Commit:
        return db.commit();
    case Step::Rollback:
        break;
    }
    return db.rollback();
}
