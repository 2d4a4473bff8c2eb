#pragma once
// One list of the base data (operators, purposes, payees) as the base data form reads
// and writes it. Column names come from the program, values are always bound.
#include "DConnect.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>

class BaseDataTable {
public:
    using Values = QList<QPair<QString, QVariant>>; // column, value

    // table: the table's name; listSql: the grid's query with ID as its first column;
    // nameColumn: the column that must not repeat when a row is added.
    BaseDataTable(TDataConnect &data, QString table, QString listSql, QString nameColumn);

    // The grid's rows. Throws DatabaseError.
    std::unique_ptr<QSqlQuery> List();
    // The whole row of id, or nothing when no such row exists. Throws DatabaseError.
    std::optional<QSqlRecord> Row(qlonglong id);
    // True when a row carries name already, ignoring letter case. Throws DatabaseError.
    bool NameExists(const QString &name);

    // Statements: false when the database refused them.
    bool Update(qlonglong id, const Values &values);
    bool Insert(const Values &values, QVariant *newId);
    bool Delete(qlonglong id);

    const QString &Table() const { return table_; }

private:
    TDataConnect &data_;
    QString table_;
    QString listSql_;
    QString nameColumn_;
};
