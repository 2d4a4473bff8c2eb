/*
 * Reads the text of the amount box into a check and the stored figures, and derives from that the
 * notice the cashier sees, a key for telling whether the amount changed, and the cheque face of an
 * accepted amount. ParseAmountText is the one reader: HasAmount, AmountKey and TypedAmountProblem
 * all go through it, and FaceOfAmount expects the figures it gives. Text is trimmed first, so a
 * box of blanks counts as empty.
 */
#include "entry/AmountText.h"

#include "wording/Wording.h"

#include <QRegularExpression>

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit at or below 0x20 counts as blank, so control characters go as well as what
    // isSpace covers.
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
    // Both parts may be empty, so a lone "." matches and is refused below; "5." gives integer "5"
    // and empty decimals, stored as "5".
    static const QRegularExpression amount(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = amount.match(trimmed);
    if (!match.hasMatch() || trimmed == u".")
        return {AmountCheck::NotANumber, {}};
    QString integer = match.captured(1);
    const QString decimals = match.captured(2);
    // Leading zeros go but one digit stays: "007.5" becomes "7.5" and "000" becomes "0"; ".05" has
    // an empty integer, made "0", giving "0.05".
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // Counted after the zeros are dropped: "0012345678" passes with eight digits, "123456789" is
    // refused.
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

bool HasAmount(const QString &text)
{
    // A refused or empty text has empty figures, whose value is 0, so it counts as no amount.
    return ParseAmountText(text).figures.toDouble() != 0.0;
}

QString AmountKey(const QString &text)
{
    const AmountText amount = ParseAmountText(text);
    switch (amount.check) {
    case AmountCheck::Accepted:
        // By value with two decimals: "12.5" and "12.50" both give "12.50".
        return QString::number(amount.figures.toDouble(), 'f', 2);
    case AmountCheck::Empty:
        return QStringLiteral("0.00");
    default:
        return TrimText(text);
    }
}

AmountFace FaceOfAmount(const QString &figures)
{
    // At most eight integer digits and two decimals: the grid and the wording show all of it.
    const qsizetype point = figures.indexOf(u'.');
    const QString integer = point < 0 ? figures : figures.left(point);
    // Decimals are padded to two: "1234.5" gives "50", no point gives "00"; "1234" fills the grid
    // with four blanks, 1, 2, 3, 4, then 0 and 0.
    const QString decimals = point < 0 ? QStringLiteral("00") : QString(figures.mid(point + 1) + u"00").left(2);
    AmountFace face;
    face.wording = MoneyConvert(QString(integer.right(8) + u'.' + decimals).toDouble());
    const QString places = integer.right(8).rightJustified(8, u' ');
    for (const QChar place : places)
        face.grid << (place == u' ' ? QString() : QString(place));
    face.grid << decimals.mid(0, 1) << decimals.mid(1, 1);
    return face;
}

QString TypedAmountProblem(const QString &typed, const QString &accepted)
{
    const AmountText amount = ParseAmountText(typed);
    switch (amount.check) {
    case AmountCheck::Empty:
        // An empty box stores nothing but zero; it must not hide an earlier amount.
        return HasAmount(accepted) ? QStringLiteral("提示：金额不能为空，请输入金额！") : QString();
    case AmountCheck::Accepted:
        // Compared as figures, not by value: "12.50" typed after "12.5" was accepted still asks
        // for confirmation.
        return amount.figures == accepted ? QString() : QStringLiteral("提示：请确认金额！");
    default:
        return AmountRefusal(amount.check);
    }
}
