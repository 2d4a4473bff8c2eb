/*
 * Builds the fixed list of cheque types once, in a function-local static, and looks types up by
 * their stored text; each layout path is derived from the type text.
 */
#include "core/ChequeTypes.h"

namespace ChequeTypes {
namespace {

ChequeType entry(const QString &type, const QString &caption, const QString &form, const QString &navItem,
                 const QString &icon, bool hasLineCode)
{
    // E.g. 建行现金支票 gives print/建行现金支票.fr3.
    return {type, caption, form, navItem, icon, u"print/" + type + u".fr3", hasLineCode};
}

// Positions in All(); they must follow the order of its entries.
enum { CashIndex, TransferIndex };

}

const QList<ChequeType> &All()
{
    static const QList<ChequeType> types{
        entry(QStringLiteral("建行现金支票"), QStringLiteral("现金支票"), QStringLiteral("frmJSPrice"),
              QStringLiteral("dxAddPrice"), QStringLiteral("cash-cheque"), false),
        entry(QStringLiteral("建行转账支票"), QStringLiteral("转账支票"), QStringLiteral("Form2"),
              QStringLiteral("dxAddAccPrice"), QStringLiteral("transfer-cheque"), true),
    };
    return types;
}

const ChequeType *Find(const QString &type)
{
    // The pointer points into the static list, so it stays valid for the program's life.
    for (const ChequeType &t : All())
        if (t.type == type)
            return &t;
    return nullptr;
}

const ChequeType &PrintedAs(const QString &type)
{
    const ChequeType *found = Find(type);
    return found ? *found : Transfer();
}

const ChequeType &Transfer()
{
    return All().at(TransferIndex);
}
const ChequeType &Cash()
{
    return All().at(CashIndex);
}

}
