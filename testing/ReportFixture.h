/*
 * Builds the report pieces that the report tests share. It adds the four cheque function
 * declarations to a report under one category and supplies a handler that echoes calls. It also
 * provides a dataset over a one-row item model, a small PNG and a cheque-sized layout. The
 * layout's text objects read the dataset's fields and call the declared functions by name.
 */
#pragma once
// A report with the four cheque functions registered, a fake handler that answers
// calls in upper case, and the dataset "票据数据" over a one-row model.
#include "report/Report.h"
#include "report/ReportDataset.h"

#include <QStandardItemModel>

// Declares only the names, signatures and descriptions; the value a call gives comes from whatever
// handler the test installs, such as FakeHandler.
inline void RegisterChequeFunctions(Report &report)
{
    const QString category = QStringLiteral("自定义函数");
    report.AddFunction(QStringLiteral("function getNumToCHS(str:string; inum:integer):string;"), category,
                       QStringLiteral("小写金额转大写单数字转换。 参数：str 要转换的金额，inum 要转换的位数"));
    report.AddFunction(QStringLiteral("function MoneyConvert(RMB: string): string;"), category,
                       QStringLiteral("小写金额转大写。 "));
    report.AddFunction(QStringLiteral("function NumToChines(dtNum, dtType: string): string;"), category,
                       QStringLiteral("支票日期转换。 "));
    report.AddFunction(QStringLiteral("function getNumStr(dtNum: string; inum:integer): string;"), category,
                       QStringLiteral("获取指定位的数字。 "));
}

// Fake handler: "NAME(arg0|arg1)" in upper case; throws for the argument "boom".
inline void FakeHandler(const QString &name, const QVariantList &args, QVariant &result)
{
    QStringList parts;
    for (const QVariant &a : args) {
        // Every argument is checked before the result is set, so a "boom" in any position throws
        // and leaves result unchanged.
        if (a.toString() == QLatin1String("boom"))
            throw std::runtime_error("conversion failed");
        parts << a.toString();
    }
    // Example: name "MoneyConvert" with arguments "12" and "3" gives "MONEYCONVERT(12|3)"; with no
    // arguments it gives "MONEYCONVERT()".
    result = (name + u'(' + parts.join(u'|') + u')').toUpper();
}

struct ChequeData {
    QStandardItemModel model;
    // This name is the one ChequeLayout lists in dataSets and uses in its field references.
    ReportDataset dataset{QStringLiteral("票据数据")};

    ChequeData()
    {
        model.setHorizontalHeaderLabels(
            {QStringLiteral("出票日期"), QStringLiteral("金额"), QStringLiteral("收款人"), QStringLiteral("用途")});
        // The default row is 2012-10-05, 1234.5, a payee and a purpose; tests can append more rows
        // with AddRow.
        AddRow(QDate(2012, 10, 5), 1234.5, QStringLiteral("某某公司"), QStringLiteral("货款"));
        dataset.BindModel(&model);
    }
    void AddRow(const QVariant &date, const QVariant &amount, const QString &payee, const QString &purpose)
    {
        QList<QStandardItem *> row;
        // Values are set as EditRole data in header order (date, amount, payee, purpose), so each
        // column lines up with the labels set in the constructor.
        for (const QVariant &v : {date, amount, QVariant(payee), QVariant(purpose)}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            row << item;
        }
        // appendRow hands the new items to the model, which owns them from then on.
        model.appendRow(row);
    }
};

#include <QBuffer>
#include <QImage>
#include <QPainter>

// A small PNG to embed as a picture.
inline QByteArray SamplePng()
{
    QImage image(40, 15, QImage::Format_RGB32);
    image.fill(QColor(230, 240, 255));
    QPainter p(&image);
    p.setPen(Qt::blue);
    // A 40 x 15 image ends at pixel 39, 14, so this one-pixel border lies on its outermost pixels.
    p.drawRect(0, 0, 39, 14);
    // The painter has to be ended before the image is saved, since it is still painting on the
    // image until then.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline ReportObject TextAt(const QString &name, double leftMm, double topMm, double widthMm, double heightMm,
                           const QString &text)
{
    // The four numbers become one rectangle in the order left, top, width, height.
    return ReportObject::MakeText(name, QRectF(leftMm, topMm, widthMm, heightMm), text);
}

// A cheque-like page: 240 x 90.8 mm, no margins, a background that does not print.
inline ReportLayout ChequeLayout()
{
    ReportLayout layout;
    layout.dataSets << QStringLiteral("票据数据");
    layout.options.showPrintDialog = false;
    layout.options.printer = QStringLiteral("预设");
    layout.script = QStringLiteral("begin\n\nend.");
    ReportPage page;
    page.widthMm = 240;
    page.heightMm = 90.8;
    page.leftMargin = page.topMargin = page.rightMargin = page.bottomMargin = 0;
    page.fontSize = 12;
    ReportObject picture;
    picture.kind = ReportObject::Kind::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.rect = QRectF(0, 0, 907.0872, 343.93723);
    picture.image = SamplePng();
    // Not printable: RecordingReportUi renders a Print call as on paper and leaves this picture
    // out, while a Preview call shows it.
    picture.printable = false;
    page.objects << picture;
    ReportObject memo2 = TextAt(QStringLiteral("Memo2"), 25, 48, 10, 5, QStringLiteral("[票据数据.\"出票日期\"]"));
    // moveTo changes only the top-left corner and keeps the 10 x 5 size given to TextAt.
    memo2.rect.moveTo(94.48825, 181.41744);
    memo2.fontSize = 10;
    memo2.hAlign = HAlign::Center;
    memo2.vAlign = VAlign::Center;
    memo2.displayFormat = {DisplayFormat::Kind::Date, QStringLiteral("yyyy")};
    memo2.dataSet = QStringLiteral("票据数据");
    page.objects << memo2;
    // The four leading spaces are part of the memo's text and stand before the payee.
    ReportObject memo5 = TextAt(QStringLiteral("Memo5"), 14, 55, 41, 9, QStringLiteral("    [票据数据.\"收款人\"]"));
    memo5.fontSize = 10;
    page.objects << memo5;
    ReportObject memo6 = TextAt(QStringLiteral("Memo6"), 25, 64, 30, 5, QStringLiteral("[票据数据.\"金额\"]"));
    memo6.fontSize = 10;
    memo6.vAlign = VAlign::Center;
    memo6.displayFormat = {DisplayFormat::Kind::Number, QStringLiteral("%2.2m")};
    page.objects << memo6;
    ReportObject memo13 =
        TextAt(QStringLiteral("Memo13"), 86, 31, 88, 5, QStringLiteral("[MoneyConvert(<票据数据.\"金额\">)]"));
    page.objects << memo13;
    ReportObject memo18 =
        TextAt(QStringLiteral("Memo18"), 218, 33, 5, 5, QStringLiteral("[getNumStr(<票据数据.\"金额\">,-2)]"));
    memo18.hAlign = HAlign::Center;
    memo18.vAlign = VAlign::Center;
    memo18.displayFormat = {DisplayFormat::Kind::Number, QStringLiteral("%g")};
    memo18.frame = FrameAll;
    // Memo18 also carries a frame, a fill, bold text and a colour, so a render of this layout
    // shows these styles too.
    memo18.fill = QColor(Qt::yellow);
    memo18.bold = true;
    memo18.color = QColor(Qt::darkRed);
    page.objects << memo18;
    layout.pages << page;
    return layout;
}
