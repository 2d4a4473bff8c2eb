#include "printing/ChequeLayouts.h"

#include "core/ChequeTypes.h"

#include <QFile>

namespace ChequeLayouts {
namespace {

// Every object sits on whole millimetres; places and sizes below are those millimetres in
// the engine's pixels, to five decimals, as the layout tables give them and the template
// files hold them (14 mm is 52.91342 px).
constexpr double FiveMm = 18.89765; // the height of a line, the width of most digit cells

QString field(const char *name)
{
    return QStringLiteral("[票据数据.\"%1\"]").arg(QString::fromUtf8(name));
}
QString amountDigit(int place)
{
    return QStringLiteral("[getNumStr(<票据数据.\"金额\">,%1)]").arg(place);
}
QString capitalDate(const char *part, const char *type)
{
    return QStringLiteral("[NumToChines(IntToStr(%1(<票据数据.\"出票日期\">)),'%2')]")
        .arg(QString::fromLatin1(part), QString::fromLatin1(type));
}

// A text in 宋体, regular, black, word-wrapped, without frame.
ReportObject text(const char *name, QRectF px, double pt, HAlign h, VAlign v, const QString &text)
{
    ReportObject o;
    o.name = QString::fromLatin1(name);
    o.rect = px;
    o.fontSize = pt;
    o.hAlign = h;
    o.vAlign = v;
    o.text = text;
    return o;
}

// A text that names 票据数据 as its dataset without being bound to a field, shown in a
// display format.
ReportObject formatted(const char *name, QRectF px, double pt, HAlign h, VAlign v, DisplayFormat format,
                       const QString &shown)
{
    ReportObject o = text(name, px, pt, h, v, shown);
    o.displayFormat = format;
    o.dataSet = DatasetName;
    return o;
}

// A 10 pt text, aligned left, that shows one field of 票据数据 and is bound to it.
ReportObject bound(const char *name, QRectF px, VAlign v, const char *fieldName)
{
    ReportObject o = formatted(name, px, 10, HAlign::Left, v, {}, field(fieldName));
    o.dataField = QString::fromUtf8(fieldName);
    return o;
}

// The blank cheque behind the fields: there to place them by, the paper already carries it.
ReportObject picture(const QString &file, double heightPx)
{
    ReportObject o;
    o.kind = ReportObject::Kind::Picture;
    o.name = QStringLiteral("Picture1");
    o.rect = QRectF(0, 0, 907.0872, heightPx);
    o.printable = false;
    QFile image(QStringLiteral(":/cheques/") + file);
    if (image.open(QIODevice::ReadOnly))
        o.image = image.readAll();
    return o;
}

// The transfer cheque's texts, in the order of the template file.
QList<ReportObject> transferTexts()
{
    using H = HAlign;
    using V = VAlign;
    const DisplayFormat fen{DisplayFormat::Kind::Number, QStringLiteral("%g")};
    auto date = [](const char *format) {
        return DisplayFormat{DisplayFormat::Kind::Date, QString::fromLatin1(format)};
    };
    const QString issued = field("出票日期");
    QList<ReportObject> t;
    // Stub
    t << bound("Memo1", {52.91342, 132.28355, 154.96073, 41.57483}, V::Top, "附加信息");
    t << formatted("Memo2", {94.48825, 181.41744, 37.7953, FiveMm}, 10, H::Center, V::Center, date("yyyy"), issued);
    t << formatted("Memo3", {139.84261, 181.41744, 26.45671, FiveMm}, 10, H::Center, V::Center, date("mm"), issued);
    t << formatted("Memo4", {173.85838, 181.41744, 26.45671, FiveMm}, 10, H::Center, V::Center, date("dd"), issued);
    // One line high: a long payee is printed smaller on its line, never wrapped onto the
    // stub's next caption.
    t << formatted("Memo5", {52.91342, 207.87415, 154.96073, FiveMm}, 10, H::Left, V::Top, {},
                   QStringLiteral("    ") + field("收款人"));
    t << formatted("Memo6", {94.48825, 241.88992, 113.3859, FiveMm}, 10, H::Left, V::Center,
                   {DisplayFormat::Kind::Number, QStringLiteral("%2.2m")}, field("金额"));
    t << bound("Memo7", {94.48825, 264.5671, 113.3859, FiveMm}, V::Center, "用途");
    // Body, top: capital date, paying bank, account, payee
    t << text("Memo14", {366.61441, 64.25201, 75.5906, FiveMm}, 10, H::Center, V::Center, capitalDate("YearOf", "y"));
    t << text("Memo15", {445.98454, 64.25201, 60.47248, FiveMm}, 10, H::Center, V::Center, capitalDate("MonthOf", "m"));
    t << text("Memo16", {506.45702, 64.25201, 60.47248, FiveMm}, 10, H::Center, V::Center, capitalDate("DayOf", "d"));
    t << bound("Memo11", {687.87446, 68.03154, 162.51979, FiveMm}, V::Center, "开户银行");
    t << bound("Memo12", {687.87446, 86.92919, 162.51979, FiveMm}, V::Center, "银行账号");
    t << bound("Memo28", {321.26005, 86.92919, 294.80334, FiveMm}, V::Center, "收款人");
    // Body, amount line and digit grid (places 9 down to 1, then 角 and 分)
    t << text("Memo13", {325.03958, 117.16543, 332.59864, FiveMm}, 12, H::Left, V::Top,
              QStringLiteral("[MoneyConvert(<票据数据.\"金额\">)]"));
    const struct {
        const char *name;
        double left, width;
        int place;
    } cells[] = {
        {"Memo27", 684.09493, 15.11812, 9}, {"Memo26", 699.21305, FiveMm, 8},  {"Memo25", 714.33117, FiveMm, 7},
        {"Memo24", 729.44929, FiveMm, 6},   {"Memo23", 744.56741, FiveMm, 5},  {"Memo22", 763.46506, 15.11812, 4},
        {"Memo21", 778.58318, 15.11812, 3}, {"Memo20", 793.7013, 15.11812, 2}, {"Memo19", 808.81942, 15.11812, 1},
    };
    const double gridTop = 124.72449;
    for (const auto &c : cells)
        t << text(c.name, {c.left, gridTop, c.width, FiveMm}, 12, H::Center, V::Center, amountDigit(c.place));
    t << formatted("Memo18", {823.93754, gridTop, FiveMm, FiveMm}, 12, H::Center, V::Center, fen, amountDigit(-2));
    t << formatted("Memo17", {842.83519, gridTop, 15.11812, FiveMm}, 12, H::Center, V::Center, fen, amountDigit(-1));
    // Body, lower part
    t << bound("Memo8", {298.58287, 154.96073, 120.94496, FiveMm}, V::Center, "用途");
    t << bound("Memo9", {650.07916, 154.96073, 200.31509, FiveMm}, V::Center, "密码");
    t << bound("Memo10", {650.07916, 181.41744, 200.31509, FiveMm}, V::Center, "行号");
    return t;
}

// A cheque layout with the picture and the texts on its one page.
ReportLayout withObjects(const ReportObject &background, const QList<ReportObject> &texts)
{
    ReportLayout layout = EmptyChequeLayout();
    layout.pages.first().objects << background << texts;
    return layout;
}

Layout makeTransfer()
{
    Layout l;
    l.kind = Kind::Transfer;
    l.chequeType = ChequeTypes::Transfer().type;
    l.templateFile = ChequeTypes::Transfer().layoutFile;
    l.pictureFile = QStringLiteral("transfer-cheque.png");
    l.report = withObjects(picture(l.pictureFile, 343.93723), transferTexts());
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
    l.pictureFile = QStringLiteral("cash-cheque.png");
    QList<ReportObject> texts;
    for (ReportObject o : transferTexts()) {
        if (o.name == QLatin1String("Memo10"))
            continue;
        if (o.name == QLatin1String("Memo8"))
            o.rect.moveTop(158.74026);
        texts << o;
    }
    l.report = withObjects(picture(l.pictureFile, 340.1577), texts);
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

const Layout &ForKind(Kind kind)
{
    return kind == Kind::Cash ? Cash() : Transfer();
}

QString TemplateFileFor(const QString &chequeType)
{
    return ChequeTypes::PrintedAs(chequeType).layoutFile;
}

ReportLayout EmptyChequeLayout()
{
    ReportPage page;
    page.widthMm = 240;
    page.heightMm = 90.8;
    page.leftMargin = page.topMargin = page.rightMargin = page.bottomMargin = 0;
    page.fontSize = 12;
    ReportLayout layout;
    layout.pages << page;
    layout.dataSets << DatasetName;
    layout.options.printer = QStringLiteral("预设");
    layout.script = QStringLiteral("begin\n\nend.");
    return layout;
}

}
