// The printed cheque list: usual values stand whole in their columns.
#include "core/Fonts.h"
#include "printing/ListLayout.h"
#include "report/ReportModel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

class TestListLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void usualValuesFitTheirColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("bank") << QStringLiteral("开户银行") << QStringLiteral("中国建设银行北京朝阳支行");
        QTest::newRow("account") << QStringLiteral("银行账号") << QStringLiteral("11001018800053012345");
        QTest::newRow("payee") << QStringLiteral("收款人") << QStringLiteral("北京华东建材有限公司");
        QTest::newRow("type") << QStringLiteral("支票类型") << QStringLiteral("建行转账支票");
        QTest::newRow("amount") << QStringLiteral("金额") << QStringLiteral("99,999,999.99");
        QTest::newRow("status") << QStringLiteral("状态") << QStringLiteral("已打印 2 次");
    }
    void usualValuesFitTheirColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        // The image only gives the font metrics a 300 dpi device; its 8 by 8 pixel size plays no
        // part.
        QImage paper(8, 8, QImage::Format_RGB32);
        paper.setDotsPerMeterX(qRound(300 / 0.0254));
        paper.setDotsPerMeterY(qRound(300 / 0.0254));
        // Paper pixels per millimetre at 300 dpi, about 11.81.
        const double ppm = 300 / 25.4;
        const ReportLayout layout = ListLayout::Build();
        const ReportObject *cell = nullptr;
        // If several objects carry the field, the last one found is the one measured.
        for (const ReportBand &band : layout.pages.first().bands)
            for (const ReportObject &o : band.objects)
                if (o.dataField == field)
                    cell = &o;
        QVERIFY(cell);
        QFont font(MapFontFamily(cell->fontName));
        // With the image at 300 dpi, logicalDpiY is 300 and the factor is 1, so the font keeps the
        // cell's point size.
        font.setPointSizeF(cell->fontSize * 300 / paper.logicalDpiY());
        // The text stands inside two pixels of the cell's frame on either side.
        const double room = (cell->rect.width() - 4) / units::PixelsPerMm * ppm;
        // room is in paper pixels: the cell width less 4 layout pixels, divided by
        // units::PixelsPerMm to get millimetres, then multiplied by ppm. On failure the message
        // gives the value and its measured width in millimetres.
        QVERIFY2(QFontMetricsF(font, &paper).horizontalAdvance(value) <= room,
                 qPrintable(value + u' '
                            + QString::number(QFontMetricsF(font, &paper).horizontalAdvance(value) / ppm)));
    }
};

QTEST_MAIN(TestListLayout)
#include "tst_listlayout.moc"
