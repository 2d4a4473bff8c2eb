#include "entry/AmountText.h"

#include <QRegularExpression>

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

AmountText ParseAmountText(const QString &text)
{
    const QString trimmed = TrimText(text);
    if (trimmed.isEmpty())
        return {AmountCheck::Empty, {}};
    static const QRegularExpression amount(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = amount.match(trimmed);
    if (!match.hasMatch() || trimmed == u".")
        return {AmountCheck::NotANumber, {}};
    QString integer = match.captured(1);
    const QString decimals = match.captured(2);
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (integer.size() > 8)
        return {AmountCheck::TooManyDigits, {}};
    if (decimals.size() > 2)
        return {AmountCheck::TooManyDecimals, {}};
    return {AmountCheck::Accepted, decimals.isEmpty() ? integer : integer + u'.' + decimals};
}

QString AmountRefusal(AmountCheck check)
{
    switch (check) {
    case AmountCheck::NotANumber:
        return QStringLiteral("提示：金额只能由数字和一个小数点组成，请重新输入！");
    case AmountCheck::TooManyDigits:
        return QStringLiteral("提示：金额不能超过8位整数（最大99999999.99元），请重新输入！");
    case AmountCheck::TooManyDecimals:
        return QStringLiteral("提示：金额最多只能有两位小数（角、分），请重新输入！");
    case AmountCheck::Accepted:
    case AmountCheck::Empty:
        break;
    }
    return {};
}
