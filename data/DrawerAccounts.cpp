/*
 * Reads and writes the drawer accounts and their per-type links through TDataConnect, always with
 * bound values. All loads both tables and joins them in memory, and ForType and DefaultFor filter
 * and order that result. Save and Delete run every statement inside one WriteTransaction and
 * return 0 or false at the first refusal. They emit BaseDataChanged only after a successful
 * commit.
 */
#include "data/DrawerAccounts.h"

#include "data/DataConnect.h"
#include "data/WriteTransaction.h"

#include <algorithm>

QList<DrawerAccount> DrawerAccountStore::All()
{
    QList<DrawerAccount> accounts;
    const auto rows = data_.OpenQuery(QStringLiteral("select ID, KHYH, YHZH, BankCode from DrawerAccount order by ID"));
    // OpenQuery leaves the query on its first row, so isValid() already tells whether any row
    // exists.
    for (bool row = rows->isValid(); row; row = rows->next())
        accounts.append({rows->value(0).toLongLong(),
                         rows->value(1).toString(),
                         rows->value(2).toString(),
                         rows->value(3).toString(),
                         {},
                         {}});
    const auto types =
        data_.OpenQuery(QStringLiteral("select AccountID, ZPLX, IsDefault from DrawerAccountType order by ID"));
    for (bool row = types->isValid(); row; row = types->next()) {
        // Searches the accounts linearly for each link row; a link whose AccountID matches no
        // account is skipped.
        const auto account = std::find_if(accounts.begin(), accounts.end(),
                                          [&](const DrawerAccount &a) { return a.id == types->value(0).toLongLong(); });
        if (account == accounts.end())
            continue;
        account->types << types->value(1).toString();
        // A type enters defaultFor only after it was added to types, so defaultFor stays a subset
        // of types.
        if (types->value(2).toInt() != 0)
            account->defaultFor << types->value(1).toString();
    }
    return accounts;
}

QList<DrawerAccount> DrawerAccountStore::ForType(const QString &type)
{
    QList<DrawerAccount> accounts = All();
    accounts.removeIf([&](const DrawerAccount &a) { return !a.types.contains(type); });
    // Moves the accounts that are default for the type to the front while keeping ID order inside
    // each group.
    std::stable_partition(accounts.begin(), accounts.end(),
                          [&](const DrawerAccount &a) { return a.defaultFor.contains(type); });
    return accounts;
}

std::optional<DrawerAccount> DrawerAccountStore::DefaultFor(const QString &type)
{
    const QList<DrawerAccount> accounts = ForType(type);
    // The type has no default when the first account after the partition is not marked as its
    // default.
    if (accounts.isEmpty() || !accounts.first().defaultFor.contains(type))
        return std::nullopt;
    return accounts.first();
}

qint64 DrawerAccountStore::Save(const DrawerAccount &account)
{
    WriteTransaction transaction(data_);
    if (!transaction.IsOpen())
        return 0;
    const QVariantList values{account.bankName, account.account, account.bankCode};
    // For an update id keeps account.id; for an insert ExecCommand overwrites it with the new key.
    QVariant id = account.id;
    const bool stored =
        account.id > 0
            ? data_.ExecCommand(QStringLiteral(
                                    "update DrawerAccount set KHYH = ?, YHZH = ?, BankCode = ? where ID = ?"),
                                values + QVariantList{account.id})
            : data_.ExecCommand(QStringLiteral("insert into DrawerAccount (KHYH, YHZH, BankCode) values (?, ?, ?)"),
                                values, &id);
    // A key that is not positive after the write counts as failure. The account's links are then
    // deleted and written again from account.types.
    if (!stored || id.toLongLong() <= 0
        || !data_.ExecCommand(QStringLiteral("delete from DrawerAccountType where AccountID = ?"), {id}))
        return 0;
    for (const QString &type : account.types) {
        const bool isDefault = account.defaultFor.contains(type);
        // Clears IsDefault on every link of this type first, so the link inserted next is the one
        // marked default for it.
        if (isDefault
            && !data_.ExecCommand(QStringLiteral("update DrawerAccountType set IsDefault = 0 where ZPLX = ?"), {type}))
            return 0;
        if (!data_.ExecCommand(QStringLiteral(
                                   "insert into DrawerAccountType (AccountID, ZPLX, IsDefault) values (?, ?, ?)"),
                               {id, type, isDefault ? 1 : 0}))
            return 0;
    }
    if (!transaction.Commit())
        return 0;
    Q_EMIT data_.BaseDataChanged();
    return id.toLongLong();
}

bool DrawerAccountStore::Delete(qint64 id)
{
    WriteTransaction transaction(data_);
    // Links are deleted before the account row they point to, and the commit is attempted only
    // after both deletes succeed.
    if (!transaction.IsOpen()
        || !data_.ExecCommand(QStringLiteral("delete from DrawerAccountType where AccountID = ?"), {id})
        || !data_.ExecCommand(QStringLiteral("delete from DrawerAccount where ID = ?"), {id}) || !transaction.Commit())
        return false;
    Q_EMIT data_.BaseDataChanged();
    return true;
}
