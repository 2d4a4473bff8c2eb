#pragma once
// The base data, one table at a time: the operators who may log in (QNUser), the cheque
// purposes (YTList) and the payees (SKRList), as the base data form, the login and the
// forms' drop-down lists read and write them. Column names come from the program, values
// are always bound.
#include "data/DataConnect.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class BaseDataTable {
public:
    using Values = QList<QPair<QString, QVariant>>; // column, value

    // The three tables, each with the list the base data form shows (ID first, the
    // password never) and the name that must not repeat.
    static BaseDataTable Operators(TDataConnect &data);
    static BaseDataTable Purposes(TDataConnect &data);
    static BaseDataTable Payees(TDataConnect &data);

    // The base data form's rows. Throws DatabaseError.
    std::unique_ptr<QSqlQuery> List();
    // The names in the order they were entered, as the forms' drop-down lists offer them.
    // Throws DatabaseError.
    QStringList Names();
    // The whole row of id, or nothing when no such row exists. Throws DatabaseError.
    std::optional<QSqlRecord> Row(qlonglong id);
    // The whole rows that carry name, ignoring letter case, oldest first (the login looks
    // for the operator's password among them). Throws DatabaseError.
    std::unique_ptr<QSqlQuery> RowsNamed(const QString &name);
    // True when a row carries name already, ignoring letter case; the row with the key
    // exceptId (when given) does not count. Throws DatabaseError.
    bool NameExists(const QString &name, const QVariant &exceptId = {});
    // How many rows the table has. Throws DatabaseError.
    int Count();

    // Statements: false when the database refused them.
    bool Update(qlonglong id, const Values &values);
    bool Insert(const Values &values, QVariant *newId);
    bool Delete(qlonglong id);

    const QString &Table() const { return table_; }

private:
    BaseDataTable(TDataConnect &data, QString table, QString listSql, QString nameColumn);
    // Tells the forms about a statement that went through; returns written.
    bool changed(bool written);

    TDataConnect &data_;
    QString table_;
    QString listSql_;
    QString nameColumn_;
};
