/*
 * Builds the SQL for one base data table from the table name, grid query and name column fixed at
 * construction, and hands each statement to the TDataConnect it was given. Reads go through
 * OpenQuery and writes through ExecCommand. Every value is bound to a ? placeholder, and only
 * program-supplied names are spliced into the text.
 */
#include "BaseDataTable.h"

#include <QStringList>

BaseDataTable::BaseDataTable(TDataConnect &data, QString table, QString listSql, QString nameColumn)
    : data_(data)
    , table_(std::move(table))
    , listSql_(std::move(listSql))
    , nameColumn_(std::move(nameColumn))
{
}

std::unique_ptr<QSqlQuery> BaseDataTable::List()
{
    return data_.OpenQuery(listSql_);
}

std::optional<QSqlRecord> BaseDataTable::Row(qlonglong id)
{
    const auto query = data_.OpenQuery(u"select * from " + table_ + u" where ID = ?", {id});
    if (!query->isValid())
        return std::nullopt;
    return query->record();
}

bool BaseDataTable::NameExists(const QString &name)
{
    // Names match without regard to letter case, as the login matches operator names.
    const auto query = data_.OpenQuery(
        u"select count(ID) as ct from " + table_ + u" where lower(" + nameColumn_ + u") = lower(?)", {name});
    // With no match the count is 0, so the result is false; a result that is not on a row also
    // counts as no match.
    return query->isValid() && query->value(0).toLongLong() > 0;
}

bool BaseDataTable::Update(qlonglong id, const Values &values)
{
    QStringList assignments;
    QVariantList bound;
    for (const auto &[column, value] : values) {
        assignments << column + u" = ?";
        bound << value;
    }
    // The key's placeholder closes the statement, after one ? per assignment, so it is bound last:
    // two values give "set A = ?, B = ?" bound as A, B, id.
    bound << id;
    return data_.ExecCommand(u"update " + table_ + u" set " + assignments.join(u", ") + u" where ID = ?", bound);
}

bool BaseDataTable::Insert(const Values &values, QVariant *newId)
{
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    for (const auto &[column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        bound << value;
    }
    // Columns and placeholders keep the order of values, so each bound value lines up with its
    // column.
    return data_.ExecCommand(u"insert into " + table_ + u" (" + columns.join(u", ") + u") values ("
                                 + marks.join(u", ") + u")",
                             bound, newId);
}

bool BaseDataTable::Delete(qlonglong id)
{
    return data_.ExecCommand(u"delete from " + table_ + u" where ID = ?", {id});
}
