/*
 * Applies the operator rules on top of a BaseDataTable for operators: static checks for names and
 * passwords, login by name with hash verification, and saving, changing the password and deleting.
 * Rule failures come back as a Refusal inside an Outcome, carrying the message and the field to
 * correct. A database refusal shows as written false with no refusal. Passwords are hashed through
 * Passwords before they reach the table, and the Session is updated on login and when the
 * logged-in operator is renamed.
 */
#include "data/Operators.h"

#include "data/Passwords.h"

namespace {
const QString QuoteMessage = QStringLiteral("提示：操作员和登录密码中不能有单引号（'）！");
}

Operators::Operators(TDataConnect &data)
    : table_(BaseDataTable::Operators(data))
{
}

QString Operators::NameRefusal(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("提示：请输入操作员！");
    // The quote is looked for anywhere in the name, and only emptiness is judged after trimming.
    if (name.contains(u'\''))
        return QuoteMessage;
    return {};
}

QString Operators::PasswordRefusal(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("提示：请输入登录密码！");
    if (password.contains(u'\''))
        return QStringLiteral("提示：登录密码中不能有单引号（'）！");
    // Only blanks at either end are refused: " abc" is refused, while "a b" passes.
    if (password != password.trimmed())
        return QStringLiteral("提示：登录密码的开头和结尾不能有空格！");
    return {};
}

std::optional<qlonglong> Operators::Find(const QString &name)
{
    const auto rows = table_.RowsNamed(name);
    if (!rows->isValid())
        return std::nullopt;
    return rows->value(QStringLiteral("ID")).toLongLong();
}

bool Operators::LogIn(const QString &name, const QString &password, Session &session)
{
    const QString typedName = name.trimmed();
    const QString typedPassword = password.trimmed();
    // No operator can have a quote in his name or password.
    if (typedName.isEmpty() || typedName.contains(u'\'') || typedPassword.contains(u'\''))
        return false;
    const auto rows = table_.RowsNamed(typedName);
    // Several rows may share the name, and each row returned is tried in turn until one's stored
    // hash matches.
    for (bool row = rows->isValid(); row; row = rows->next()) {
        if (Passwords::Verify(rows->value(QStringLiteral("Psw")).toString(), typedPassword)) {
            session.CurrentUserID = rows->value(QStringLiteral("ID")).toString();
            // The session keeps the name as typed and trimmed, not as stored.
            session.CurrentUserName = typedName;
            return true;
        }
    }
    return false;
}

Operators::Outcome Operators::Save(const Entry &entry, std::optional<qlonglong> id, Session &session)
{
    const QString name = entry.name.trimmed();
    if (const QString refusal = NameRefusal(name); !refusal.isEmpty())
        return {Refusal{refusal, Field::Name}};
    if (entry.password.contains(u'\''))
        return {Refusal{QuoteMessage, Field::Password}};
    if (table_.NameExists(name, id ? QVariant(*id) : QVariant()))
        return {Refusal{QStringLiteral("提示：该操作员已经存在！"), Field::Name}};
    // The login trims the password typed, so it is stored trimmed.
    const QString password = entry.password.trimmed();
    // A new operator always needs a valid password. On a change an empty one skips the check and
    // leaves Psw out of values, so the stored hash stays.
    if (!id || !password.isEmpty()) {
        if (const QString refusal = PasswordRefusal(password); !refusal.isEmpty())
            return {Refusal{refusal, Field::Password}};
    }

    BaseDataTable::Values values{{QStringLiteral("UserName"), name}};
    if (!password.isEmpty())
        values.append({QStringLiteral("Psw"), Passwords::Hash(password)});
    values.append({QStringLiteral("Remark"), entry.remark.trimmed()});
    Outcome outcome;
    if (id) {
        outcome.id = *id;
        outcome.written = table_.Update(*id, values);
    } else {
        QVariant newId;
        outcome.written = table_.Insert(values, &newId);
        outcome.id = newId.toLongLong();
    }
    // The session holds the key as text, so the comparison uses its decimal string.
    if (outcome.written && id && QString::number(*id) == session.CurrentUserID)
        session.CurrentUserName = name;
    return outcome;
}

Operators::Outcome Operators::SetPassword(qlonglong id, const QString &password)
{
    if (const QString refusal = PasswordRefusal(password); !refusal.isEmpty())
        return {Refusal{refusal, Field::Password}};
    // The password is hashed as typed, which is safe to store because PasswordRefusal has already
    // refused blanks at either end.
    return {std::nullopt, table_.Update(id, {{QStringLiteral("Psw"), Passwords::Hash(password)}}), id};
}

std::optional<Operators::Refusal> Operators::DeleteRefusal(qlonglong id, const Session &session)
{
    if (session.LoggedIn() && id == session.CurrentUserID.toLongLong())
        return Refusal{QStringLiteral("提示：当前登录的操作员不能删除！")};
    // A Count() of 1 or less refuses, so this path never empties the table.
    if (table_.Count() <= 1)
        return Refusal{QStringLiteral("提示：最后一个操作员不能删除！")};
    return std::nullopt;
}

Operators::Outcome Operators::Delete(qlonglong id, const Session &session)
{
    if (std::optional<Refusal> refusal = DeleteRefusal(id, session))
        return {std::move(refusal)};
    return {std::nullopt, table_.Delete(id), id};
}
