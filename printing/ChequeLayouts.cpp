#include "ChequeLayouts.h"

#include "ChequeTypes.h"

namespace ChequeLayouts {
namespace {

QString field(const char *name) { return QStringLiteral("[票据数据.\"%1\"]").arg(QString::fromUtf8(name)); }
QString amountDigit(int place)
{
    return QStringLiteral("[getNumStr(<票据数据.\"金额\">,%1)]").arg(place);
}

TextObject bound(const char *name, QRectF mm, HAlign h, VAlign v, const char *fieldName)
{
    TextObject o;
    o.name = QString::fromLatin1(name);
    o.mm = mm;
    o.hAlign = h;
    o.vAlign = v;
    o.text = field(fieldName);
    o.namesDataset = true;
    o.dataField = QString::fromUtf8(fieldName);
    return o;
}

TextObject formatted(const char *name, QRectF mm, int pt, HAlign h, VAlign v, const char *kind,
                     const char *format, const QString &text)
{
    TextObject o;
    o.name = QString::fromLatin1(name);
    o.mm = mm;
    o.fontPt = pt;
    o.hAlign = h;
    o.vAlign = v;
    o.formatKind = QString::fromLatin1(kind);
    o.formatString = QString::fromLatin1(format);
    o.text = text;
    o.namesDataset = true;
    return o;
}

TextObject computed(const char *name, QRectF mm, int pt, HAlign h, VAlign v, const QString &text)
{
    TextObject o;
    o.name = QString::fromLatin1(name);
    o.mm = mm;
    o.fontPt = pt;
    o.hAlign = h;
    o.vAlign = v;
    o.text = text;
    return o;
}

QString capitalDate(const char *part, const char *type)
{
    return QStringLiteral("[NumToChines(IntToStr(%1(<票据数据.\"出票日期\">)),'%2')]")
        .arg(QString::fromLatin1(part), QString::fromLatin1(type));
}

// The transfer cheque layout, object by object, in the order of the template file.
QList<TextObject> transferTexts()
{
    using H = HAlign;
    using V = VAlign;
    QList<TextObject> t;
    // Stub
    t << bound("Memo1", {14, 35, 41, 11}, H::Left, V::Top, "附加信息");
    t << formatted("Memo2", {25, 48, 10, 5}, 10, H::Center, V::Center, "date", "yyyy", field("出票日期"));
    t << formatted("Memo3", {37, 48, 7, 5}, 10, H::Center, V::Center, "date", "mm", field("出票日期"));
    t << formatted("Memo4", {46, 48, 7, 5}, 10, H::Center, V::Center, "date", "dd", field("出票日期"));
    t << formatted("Memo5", {14, 55, 41, 9}, 10, H::Left, V::Top, "", "", QStringLiteral("    ") + field("收款人"));
    t << formatted("Memo6", {25, 64, 30, 5}, 10, H::Left, V::Center, "number", "%2.2m", field("金额"));
    t << bound("Memo7", {25, 70, 30, 5}, H::Left, V::Center, "用途");
    // Body, top: capital date, paying bank, account, payee
    t << computed("Memo14", {97, 17, 20, 5}, 10, H::Center, V::Center, capitalDate("YearOf", "y"));
    t << computed("Memo15", {118, 17, 16, 5}, 10, H::Center, V::Center, capitalDate("MonthOf", "m"));
    t << computed("Memo16", {134, 17, 16, 5}, 10, H::Center, V::Center, capitalDate("DayOf", "d"));
    t << bound("Memo11", {182, 18, 43, 5}, H::Left, V::Center, "开户银行");
    t << bound("Memo12", {182, 23, 43, 5}, H::Left, V::Center, "银行账号");
    t << bound("Memo28", {85, 23, 78, 5}, H::Left, V::Center, "收款人");
    // Body, amount line and digit grid (places 9 down to 1, then 角 and 分)
    t << computed("Memo13", {86, 31, 88, 5}, 12, H::Left, V::Top,
                  QStringLiteral("[MoneyConvert(<票据数据.\"金额\">)]"));
    const struct { const char *name; double left, width; int place; } cells[] = {
        {"Memo27", 181, 4, 9}, {"Memo26", 185, 5, 8}, {"Memo25", 189, 5, 7}, {"Memo24", 193, 5, 6},
        {"Memo23", 197, 5, 5}, {"Memo22", 202, 4, 4}, {"Memo21", 206, 4, 3}, {"Memo20", 210, 4, 2},
        {"Memo19", 214, 4, 1},
    };
    for (const auto &c : cells)
        t << computed(c.name, {c.left, 33, c.width, 5}, 12, H::Center, V::Center, amountDigit(c.place));
    t << formatted("Memo18", {218, 33, 5, 5}, 12, H::Center, V::Center, "number", "%g", amountDigit(-2));
    t << formatted("Memo17", {223, 33, 4, 5}, 12, H::Center, V::Center, "number", "%g", amountDigit(-1));
    // Body, lower part
    t << bound("Memo8", {79, 41, 32, 5}, H::Left, V::Center, "用途");
    t << bound("Memo9", {172, 41, 53, 5}, H::Left, V::Center, "密码");
    t << bound("Memo10", {172, 48, 53, 5}, H::Left, V::Center, "行号");
    return t;
}

Layout makeTransfer()
{
    Layout l;
    l.kind = Kind::Transfer;
    l.chequeType = ChequeTypes::Transfer().type;
    l.templateFile = ChequeTypes::Transfer().layoutFile;
    l.picture = {QStringLiteral("Picture1"), {0, 0, 240, 91}, QStringLiteral("transfer-cheque.png"), {850, 302}};
    l.texts = transferTexts();
    return l;
}

// The cash cheque: the transfer layout with a smaller picture, the purpose on the body
// 1 mm lower, and no bank line code.
Layout makeCash()
{
    Layout l;
    l.kind = Kind::Cash;
    l.chequeType = ChequeTypes::Cash().type;
    l.templateFile = ChequeTypes::Cash().layoutFile;
    l.picture = {QStringLiteral("Picture1"), {0, 0, 240, 90}, QStringLiteral("cash-cheque.png"), {850, 303}};
    for (TextObject o : transferTexts()) {
        if (o.name == QLatin1String("Memo10"))
            continue;
        if (o.name == QLatin1String("Memo8"))
            o.mm.moveTop(42);
        l.texts << o;
    }
    return l;
}

}

const Layout &Transfer()
{
    static const Layout layout = makeTransfer();
    return layout;
}

const Layout &Cash()
{
    static const Layout layout = makeCash();
    return layout;
}

const Layout &ForKind(Kind kind) { return kind == Kind::Cash ? Cash() : Transfer(); }

QString TemplateFileFor(const QString &chequeType)
{
    return ChequeTypes::PrintedAs(chequeType).layoutFile;
}

}
