/*
 * Builds every statement on a base data table from the table name, list query and name column
 * fixed by one of the three factories. Each value is passed as a bound parameter to TDataConnect's
 * OpenQuery or ExecCommand. Reads take the returned query from the row it already stands on. Each
 * write goes through changed, which emits BaseDataChanged only when the statement went through.
 */
#include "data/BaseDataTable.h"

#include <QStringList>

BaseDataTable::BaseDataTable(TDataConnect &data, QString table, QString listSql, QString nameColumn)
    : data_(data)
    , table_(std::move(table))
    , listSql_(std::move(listSql))
    , nameColumn_(std::move(nameColumn))
{
}

// The lists' key column is aliased in quotes: a server gives an unquoted name in lower case.
BaseDataTable BaseDataTable::Operators(TDataConnect &data)
{
    return {data, QStringLiteral("QNUser"),
            QStringLiteral("select ID as \"ID\", UserName as 操作员, Remark as 附加说明 from QNUser"),
            QStringLiteral("UserName")};
}

BaseDataTable BaseDataTable::Purposes(TDataConnect &data)
{
    return {data, QStringLiteral("YTList"), QStringLiteral("select ID as \"ID\", YT as 用途 from YTList"),
            QStringLiteral("YT")};
}

BaseDataTable BaseDataTable::Payees(TDataConnect &data)
{
    // The list shows the account before the bank.
    return {data, QStringLiteral("SKRList"),
            QStringLiteral("select ID as \"ID\", SKR as 收款单位, YHZH as 银行账号, KHYH as 开户银行,"
                           " Remark as 附加说明 from SKRList"),
            QStringLiteral("SKR")};
}

std::unique_ptr<QSqlQuery> BaseDataTable::List()
{
    return data_.OpenQuery(listSql_);
}

QStringList BaseDataTable::Names()
{
    QStringList names;
    const auto query = data_.OpenQuery(u"select " + nameColumn_ + u" from " + table_ + u" order by ID");
    // The loop reads the current row before calling next, so the query must already stand on its
    // first row; an empty table gives an empty list.
    for (bool row = query->isValid(); row; row = query->next())
        names << query->value(0).toString();
    return names;
}

std::optional<QSqlRecord> BaseDataTable::Row(qlonglong id)
{
    // A query that is not on a row means no row has that ID.
    const auto query = data_.OpenQuery(u"select * from " + table_ + u" where ID = ?", {id});
    if (!query->isValid())
        return std::nullopt;
    return query->record();
}

std::unique_ptr<QSqlQuery> BaseDataTable::RowsNamed(const QString &name)
{
    // Both sides go through lower, so "Cash" and "cash" match.
    return data_.OpenQuery(u"select * from " + table_ + u" where lower(" + nameColumn_ + u") = lower(?) order by ID",
                           {name});
}

bool BaseDataTable::NameExists(const QString &name, const QVariant &exceptId)
{
    // Names match without regard to letter case, as the login matches operator names.
    const auto rows = RowsNamed(name);
    for (bool row = rows->isValid(); row; row = rows->next()) {
        // With no exceptId, any match counts; otherwise only a row with a different ID does.
        // Renaming row 5 to "Cash" when only row 5 is named "cash" gives false, so a row may keep
        // its own name.
        if (exceptId.isNull() || rows->value(QStringLiteral("ID")).toLongLong() != exceptId.toLongLong())
            return true;
    }
    return false;
}

int BaseDataTable::Count()
{
    // Read from the current row without calling next, like the other queries here.
    return data_.OpenQuery(u"select count(*) from " + table_)->value(0).toInt();
}

bool BaseDataTable::Update(qlonglong id, const Values &values)
{
    QStringList assignments;
    QVariantList bound;
    for (const auto &[column, value] : values) {
        assignments << column + u" = ?";
        bound << value;
    }
    // The ID is bound after all the set values, to match the last placeholder.
    bound << id;
    return changed(
        data_.ExecCommand(u"update " + table_ + u" set " + assignments.join(u", ") + u" where ID = ?", bound));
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
    // One placeholder per column, in the same order as the bound values.
    return changed(data_.ExecCommand(u"insert into " + table_ + u" (" + columns.join(u", ") + u") values ("
                                         + marks.join(u", ") + u")",
                                     bound, newId));
}

bool BaseDataTable::Delete(qlonglong id)
{
    return changed(data_.ExecCommand(u"delete from " + table_ + u" where ID = ?", {id}));
}

bool BaseDataTable::changed(bool written)
{
    if (written)
        Q_EMIT data_.BaseDataChanged();
    return written;
}
