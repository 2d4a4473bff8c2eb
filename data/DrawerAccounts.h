#pragma once
// The company's own accounts that cheques are drawn on (DrawerAccount), with the cheque
// types each is used for and whether it is the type's default (DrawerAccountType). Every
// statement on the two tables is here; values are always bound.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDataConnect;

struct DrawerAccount {
    qint64 id = 0;          // 0 before it is stored
    QString bankName;       // KHYH, as the cheque's paying bank
    QString account;        // YHZH, as the cheque's drawer's account
    QString bankCode;       // the bank's line code, for reference
    QStringList types;      // the cheque types it is used for
    QStringList defaultFor; // the types whose default account it is, among types
};

class DrawerAccountStore {
public:
    explicit DrawerAccountStore(TDataConnect &data)
        : data_(data)
    {
    }

    // Every account in the order they were registered. Throws DatabaseError.
    QList<DrawerAccount> All();
    // The accounts used for the type, its default first. Throws DatabaseError.
    QList<DrawerAccount> ForType(const QString &type);
    // The type's default account, if it has one. Throws DatabaseError.
    std::optional<DrawerAccount> DefaultFor(const QString &type);

    // Stores a new account (id 0) or writes over the account's row, with its types, in one
    // transaction; a type it is the default of is no other account's default any more.
    // The account's key, 0 when the database refused it. Tells the forms (BaseDataChanged).
    qint64 Save(const DrawerAccount &account);
    // Deletes the account and its types; false when the database refused it. Tells the forms.
    bool Delete(qint64 id);

private:
    TDataConnect &data_;
};
