/*
 * Produces the refusals, questions and prompts shown before a stored cheque is edited, changed,
 * voided or deleted, each judged from a ChequeState. Empty text means nothing stands in the way.
 */
#include "data/ChequePolicy.h"

#include "data/ChequeStore.h"

#include <QLocale>

namespace ChequePolicy {

QString EditRefusal(const ChequeState &state)
{
    return state.isVoid ? QStringLiteral("提示：该支票已作废，不能修改！") : QString();
}

QString ChangeRefusal(const ChequeState &state, const QStringList &changes)
{
    // With no changes there is nothing to refuse, even for a void or printed cheque.
    if (changes.isEmpty())
        return {};
    // Void is checked before printed, so a printed cheque that was voided gets the void refusal.
    if (state.isVoid)
        return EditRefusal(state);
    if (state.prints > 0)
        return QStringLiteral("提示：该支票已打印，不能修改！");
    return {};
}

QString ReissueQuestion(const QString &number, const QStringList &changes)
{
    return QStringLiteral("支票%1已打印，打印出的支票不能修改：\n%2\n\n"
                          "选“是”作废并重开：作废该支票（要输入作废原因），按修改后的内容开一张新支票；"
                          "选“否”取消，保留已打印的支票。")
        .arg(number, changes.join(u'\n'));
}

QString NumberRefusal(const QString &number, bool numbered)
{
    // A number is demanded only when the cheque is numbered.
    return numbered && number.isEmpty() ? QStringLiteral("提示：请输入支票号码！") : QString();
}

bool MayBeVoided(const ChequeState &state)
{
    return state.exists && !state.isVoid;
}

QString VoidRefusal(const ChequeState &state)
{
    if (!state.exists)
        return QStringLiteral("提示：该支票已不在登记中！");
    if (state.isVoid)
        return QStringLiteral("提示：该支票已经作废！");
    return {};
}

QString VoidReasonRefusal(const QString &reason)
{
    if (reason.trimmed().isEmpty())
        return QStringLiteral("提示：请输入作废原因！");
    if (HasControlCharacter(reason))
        return QStringLiteral("提示：作废原因中不能有控制字符！");
    return {};
}

QString ChequeName(const QString &number, const QString &payee, const QString &amount)
{
    // Amounts are at most ten digits of fen, which a double holds exactly.
    const qint64 fen = qRound64(amount.toDouble() * 100);
    // The English locale groups the yuan with commas. "1234567.5" gives 123456750 fen, shown as
    // ¥1,234,567.50; "3.05" gives 305 fen, shown as ¥3.05 with the fen zero-padded to two digits.
    const QString yuan = QLocale(QLocale::English).toString(fen / 100);
    return QStringLiteral("%1（%2，¥%3.%4）").arg(number, payee, yuan).arg(fen % 100, 2, 10, QLatin1Char('0'));
}

QString VoidPrompt(const QString &chequeName)
{
    return QStringLiteral("作废支票 %1？\n\n作废原因：").arg(chequeName);
}

DeletionQuestion AskBeforeDeletion(const ChequeState &state, const QString &chequeName)
{
    const QString named = chequeName.isEmpty() ? QString() : QStringLiteral("支票 %1\n\n").arg(chequeName);
    // A printed cheque that is not void gets the three-way question, with the flag set to true.
    // Void or unprinted cheques get the plain delete question, prefixed with a note when void.
    if (state.prints > 0 && !state.isVoid)
        return {named
                    + QStringLiteral(
                          "该支票已打印 %1 次。已打印的支票最好作废而不删除：作废的支票留在登记中，不计入合计。\n\n"
                          "选“是”作废该支票，选“否”仍然删除，选“取消”不做任何操作。")
                          .arg(state.prints),
                true};
    const QString question = QStringLiteral("您确定要删除选择行的数据吗？");
    return {named + (state.isVoid ? QStringLiteral("该支票已作废。") + question : question), false};
}

}
