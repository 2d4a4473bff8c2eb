#pragma once
// A connection of its own on an SQLite file, beside the data module's: for creating,
// checking or copying a file that is not (or not yet) the working database. It is
// closed and removed when it goes out of scope, after the queries made on it.
#include <QSqlDatabase>
#include <QString>
#include <QUuid>

class SideConnection {
public:
    explicit SideConnection(const QString &path, const QString &options = {})
        : name_(u"side-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        db.open();
    }
    ~SideConnection()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};
