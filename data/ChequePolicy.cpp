#include "data/ChequePolicy.h"

namespace ChequePolicy {

QString EditRefusal(const ChequeState &state)
{
    return state.isVoid ? QStringLiteral("提示：该支票已作废，不能修改！") : QString();
}

QString ChangeRefusal(const ChequeState &state, const QStringList &changes)
{
    if (changes.isEmpty())
        return {};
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
    return numbered && number.isEmpty() ? QStringLiteral("提示：请输入支票号码！") : QString();
}

bool MayBeVoided(const ChequeState &state)
{
    return state.exists && !state.isVoid;
}

QString VoidRefusal(const ChequeState &state)
{
    if (state.isVoid)
        return QStringLiteral("提示：该支票已经作废！");
    if (state.prints == 0)
        return QStringLiteral("提示：该支票还没有打印，不需要作废；不用的支票可以删除。");
    return {};
}

DeletionQuestion AskBeforeDeletion(const ChequeState &state)
{
    if (state.prints > 0 && !state.isVoid)
        return {QStringLiteral(
                    "该支票已打印 %1 次。已打印的支票最好作废而不删除：作废的支票留在登记中，不计入合计。\n\n"
                    "选“是”作废该支票，选“否”仍然删除，选“取消”不做任何操作。")
                    .arg(state.prints),
                true};
    const QString question = QStringLiteral("您确定要删除选择行的数据吗？");
    return {state.isVoid ? QStringLiteral("该支票已作废。") + question : question, false};
}

}
