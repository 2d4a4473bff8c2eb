/*
 * Builds the cheque list report on an A4 landscape page. The page header carries the title, the
 * date range and page numbers from the totals dataset, and the column headings. The master data
 * band has one framed cell per column, bound to the list dataset, and the summary band has the
 * count and the sum. All places are given in millimetres and converted by px. The eleven column
 * widths add up to 277 mm (22+22+22+40+34+26+34+18+19+21+19), so the grid spans exactly the width
 * there is to print on.
 */
#include "printing/ListLayout.h"

#include <cmath>

namespace ListLayout {

namespace {
// Page: A4 lying, 10 mm margins, 277 mm to print on.
constexpr double RowMm = 6;

// Millimetres to the template's pixels, kept to five decimals so the file reads plainly.
double px(double mm)
{
    // Rounds the pixel value to five decimals; for example, 18.897654 becomes 18.89765.
    return std::round(units::MmToPx(mm) * 1e5) / 1e5;
}

// A column as the list shows it: the dataset field, which is also its heading, its width and the
// alignment of its values.
struct Column {
    const char *field;
    double widthMm;
    HAlign align;
};
// The list's columns in the grid's order, without id and 密码, and the status, so that a
// void cheque is seen to be left out of the total.
const Column Columns[] = {
    {"出票日期", 22, HAlign::Center}, {"支票号码", 22, HAlign::Left}, {"支票类型", 22, HAlign::Left},
    {"开户银行", 40, HAlign::Left},   {"银行账号", 34, HAlign::Left}, {"金额", 26, HAlign::Right},
    {"收款人", 34, HAlign::Left},     {"附加信息", 18, HAlign::Left}, {"用途", 19, HAlign::Left},
    {"行号", 21, HAlign::Left},       {"状态", 19, HAlign::Left},
};

// Every text is one line: no wrap, centred vertically, 9 pt unless a size is given.
ReportObject text(const QString &name, double leftMm, double topMm, double widthMm, double heightMm,
                  const QString &content, double fontSize = 9)
{
    ReportObject o;
    o.name = name;
    o.rect = QRectF(px(leftMm), px(topMm), px(widthMm), px(heightMm));
    o.text = content;
    o.fontName = QStringLiteral("宋体");
    o.fontSize = fontSize;
    o.vAlign = VAlign::Center;
    o.wordWrap = false;
    return o;
}

// A grid cell is one 6 mm row high with a 0.5 frame on all sides; headings and values are both
// built with it.
ReportObject cell(const QString &name, double leftMm, double topMm, double widthMm, const QString &content,
                  HAlign align)
{
    ReportObject o = text(name, leftMm, topMm, widthMm, RowMm, content);
    o.hAlign = align;
    o.frame = FrameAll;
    o.frameWidth = 0.5;
    return o;
}

// Band top and height are converted like object places, so bands and their objects use the same
// pixels.
ReportBand band(ReportBand::Type type, const QString &name, double topMm, double heightMm)
{
    ReportBand b;
    b.type = type;
    b.name = name;
    b.top = px(topMm);
    b.height = px(heightMm);
    return b;
}

// Builds a field expression, for example ["<dataset>.\"金额\""] becomes [<dataset>."金额"] for the
// amount field of the named dataset.
QString field(const QString &dataSet, const QString &name)
{
    return u"[" + dataSet + u".\"" + name + u"\"]";
}
}

ReportLayout Build()
{
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.widthMm = 297;
    page.heightMm = 210;
    page.landscape = true;
    page.fontName = QStringLiteral("宋体");
    page.fontSize = 9;

    // The header is 24 mm high: the title fills 0–9 mm, the date range and page number sit at
    // 10–16 mm, and the headings at 18–24 mm.
    ReportBand header = band(ReportBand::Type::PageHeader, QStringLiteral("PageHeader1"), 0, 24);
    ReportObject title = text(QStringLiteral("Title"), 0, 0, 277, 9, QStringLiteral("支票清单"), 16);
    title.bold = true;
    title.hAlign = HAlign::Center;
    header.objects << title;
    header.objects << text(QStringLiteral("DateRange"), 0, 10, 160, 6,
                           u"出票日期：" + field(TotalsDatasetName, FromField) + u" 至 "
                               + field(TotalsDatasetName, ToField),
                           10);
    // Placed at 177 mm and 100 mm wide, the page number ends at the 277 mm right edge and is
    // aligned to it.
    ReportObject pageNo =
        text(QStringLiteral("PageNo"), 177, 10, 100, 6, QStringLiteral("第 [Page#] 页，共 [TotalPages#] 页"), 10);
    pageNo.hAlign = HAlign::Right;
    header.objects << pageNo;

    // The data rows start at 30 mm, below the 24 mm header, and each row is RowMm high.
    ReportBand rows = band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 30, RowMm);
    rows.dataSet = DatasetName;
    // left accumulates the column widths, so heading and value of a column share the same left
    // edge; index numbers them Head1/Cell1 through Head11/Cell11.
    double left = 0;
    int index = 1;
    for (const Column &column : Columns) {
        const QString name = QString::fromUtf8(column.field);
        ReportObject heading = cell(u"Head" + QString::number(index), left, 18, column.widthMm, name, HAlign::Center);
        heading.bold = true;
        heading.fill = QColor(0xe8, 0xe8, 0xe8);
        header.objects << heading;

        ReportObject value =
            cell(u"Cell" + QString::number(index), left, 0, column.widthMm, field(DatasetName, name), column.align);
        value.dataSet = DatasetName;
        value.dataField = name;
        // Only the amount column gets a two-decimal number format; the other values are shown as
        // read.
        if (name == AmountField) {
            value.displayFormat = {DisplayFormat::Kind::Number, QStringLiteral("%2.2n")};
        }
        rows.objects << value;
        left += column.widthMm;
        ++index;
    }

    // The total sits under the amount column: everything left of it holds the count.
    double amountLeft = 0;
    // Adds up the widths before 金额: 22+22+22+40+34 gives 140 mm, where the amount column begins.
    for (const Column &column : Columns) {
        if (QString::fromUtf8(column.field) == AmountField)
            break;
        amountLeft += column.widthMm;
    }
    // The summary row is 2 mm taller than a data row.
    ReportBand summary = band(ReportBand::Type::ReportSummary, QStringLiteral("ReportSummary1"), 40, RowMm + 2);
    // The count spans everything left of the amount column and is aligned right, so its text ends
    // next to the sum.
    ReportObject count = cell(QStringLiteral("Count"), 0, 0, amountLeft,
                              u"合计：共 " + field(TotalsDatasetName, CountField) + u" 张支票（其中作废 "
                                  + field(TotalsDatasetName, VoidCountField) + u" 张）",
                              HAlign::Right);
    count.bold = true;
    // The sum is 26 mm wide, the width of the amount column, and uses the same two-decimal format.
    ReportObject sum =
        cell(QStringLiteral("Sum"), amountLeft, 0, 26, field(TotalsDatasetName, SumField), HAlign::Right);
    sum.bold = true;
    sum.displayFormat = {DisplayFormat::Kind::Number, QStringLiteral("%2.2n")};
    summary.objects << count << sum;

    page.bands << header << rows << summary;

    ReportLayout layout;
    layout.pages << page;
    // Both datasets are listed, but only the list dataset drives the rows; the totals dataset only
    // fills fields in the header and the summary.
    layout.dataSets << DatasetName << TotalsDatasetName;
    layout.mainDataSet = DatasetName;
    layout.options.showPrintDialog = true;
    layout.options.copies = 1;
    layout.options.previewZoom = 100;
    return layout;
}

}
