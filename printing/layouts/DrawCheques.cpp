// draw-cheques: draws the blank transfer and cash cheques that the cheque layouts show
// behind their fields in the preview and the designer.
//
//   draw-cheques OUTDIR [--overlay]
//
// writes OUTDIR/transfer-cheque.png (850 x 302) and OUTDIR/cash-cheque.png (850 x 303).
// The layouts stretch the picture over their picture object (240 x 91 mm for the
// transfer cheque, 240 x 90 mm for the cash cheque, from the page's top left corner), so
// an image pixel is 240/850 mm across and 91/302 (90/303) mm down. The drawing is made
// in page millimetres under exactly that scale: every box below lies under the field of
// ChequeLayouts that it is drawn for. --overlay also writes *-overlay.png, four times
// larger, with the layout's text objects outlined, to check the fit by eye.
//
// These are drawings made for this program in the manner of the bank's forms; they
// reproduce no real cheque and carry no bank emblem.
#include "core/Fonts.h"
#include "printing/ChequeLayouts.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>

namespace {

using ChequeLayouts::Kind;

constexpr int Supersample = 4;

// The size of the drawn picture in pixels.
QSize imageSize(Kind kind)
{
    return kind == Kind::Cash ? QSize(850, 303) : QSize(850, 302);
}

struct Palette {
    QColor paper, ink, tint;
};

class ChequeDrawing {
public:
    ChequeDrawing(QPainter &p, const Palette &c)
        : p_(p)
        , c_(c)
    {
    }

    void line(double x1, double y1, double x2, double y2, double width = 0.25, Qt::PenStyle style = Qt::SolidLine)
    {
        QPen pen(c_.ink, width, style, Qt::FlatCap);
        p_.setPen(pen);
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void box(double x, double y, double w, double h, double width = 0.25)
    {
        p_.setPen(QPen(c_.ink, width));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(x, y, w, h));
    }
    void fill(double x, double y, double w, double h, const QColor &colour) { p_.fillRect(QRectF(x, y, w, h), colour); }
    // Text in points on the page (the painter works in millimetres).
    void text(double x, double y, double w, double h, const QString &s, double pt,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false, double letterSpacing = 0)
    {
        QFont f(SongFace);
        f.setPointSizeF(pt);
        f.setBold(bold);
        if (letterSpacing > 0)
            f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        p_.setFont(f);
        p_.setPen(c_.ink);
        p_.drawText(QRectF(x, y, w, h), flags | Qt::TextDontClip, s);
    }
    // Characters stacked from top to bottom, centred on x.
    void verticalText(double x, double y, double h, const QString &s, double pt)
    {
        const double step = h / s.size();
        for (int i = 0; i < s.size(); ++i)
            text(x - 2, y + i * step, 4, step, s.mid(i, 1), pt, Qt::AlignCenter);
    }
    // A row of fine wavy lines as security printing in a band.
    void guilloche(double x, double y, double w, double h)
    {
        p_.save();
        p_.setClipRect(QRectF(x, y, w, h));
        p_.setPen(QPen(c_.tint, 0.12));
        for (double offset = -h; offset < h; offset += 0.9) {
            QPainterPath path;
            path.moveTo(x, y + h / 2 + offset);
            for (double t = 0; t <= w; t += 0.5)
                path.lineTo(x + t, y + h / 2 + offset + 1.2 * std::sin(t / 2.2));
            p_.drawPath(path);
        }
        p_.restore();
    }

private:
    QPainter &p_;
    Palette c_;
};

void drawStub(ChequeDrawing &d, Kind kind)
{
    const QString name = kind == Kind::Cash ? QStringLiteral("现金支票存根") : QStringLiteral("转账支票存根");
    d.box(3, 3, 54, 80, 0.35);
    d.text(3, 4.5, 54, 5, QStringLiteral("中国建设银行"), 11, Qt::AlignCenter, true);
    d.text(3, 10, 54, 5, name, 10, Qt::AlignCenter, true, 0.4);
    d.line(13, 15.4, 47, 15.4, 0.2);
    d.line(13, 16.0, 47, 16.0, 0.2);

    d.text(5, 19, 16, 5, QStringLiteral("支票号码"), 8);
    d.line(21, 23.5, 55, 23.5);

    // Additional information: a ruled box under its caption.
    d.text(5, 29.5, 30, 5, QStringLiteral("附加信息"), 8);
    d.box(14, 35, 41, 11);
    d.line(14, 38.7, 55, 38.7, 0.12, Qt::DotLine);
    d.line(14, 42.3, 55, 42.3, 0.12, Qt::DotLine);

    // Issue date in figures: year, month and day boxes.
    d.text(5, 48, 19, 5, QStringLiteral("出票日期"), 8);
    d.line(25, 53, 35, 53);
    d.text(35, 48, 2, 5, QStringLiteral("年"), 8, Qt::AlignCenter);
    d.line(37, 53, 44, 53);
    d.text(44, 48, 2, 5, QStringLiteral("月"), 8, Qt::AlignCenter);
    d.line(46, 53, 53, 53);
    d.text(53, 48, 3, 5, QStringLiteral("日"), 8, Qt::AlignCenter);

    // Payee over two ruled lines; the field is indented past the caption's width.
    d.text(4, 55, 10, 4.5, QStringLiteral("收款人"), 8);
    d.line(14, 59.5, 55, 59.5);
    d.line(14, 64, 55, 64);

    d.text(5, 64, 19, 5, QStringLiteral("金　额："), 8);
    d.line(25, 69, 55, 69);
    d.text(5, 70, 19, 5, QStringLiteral("用　途："), 8);
    d.line(25, 75, 55, 75);

    d.text(5, 77, 50, 5, QStringLiteral("单位主管　　　　　会计"), 8);
}

void drawBody(ChequeDrawing &d, Kind kind, const Palette &c)
{
    const bool cash = kind == Kind::Cash;
    // Title band
    d.guilloche(100, 3, 94, 12);
    d.text(62, 4, 170, 8, cash ? QStringLiteral("中国建设银行　现金支票") : QStringLiteral("中国建设银行　转账支票"),
           15, Qt::AlignCenter, true, 0.8);
    d.line(112, 12.3, 182, 12.3, 0.3);
    d.line(112, 13.0, 182, 13.0, 0.15);
    d.text(196, 8, 30, 5, QStringLiteral("№"), 9, Qt::AlignLeft | Qt::AlignVCenter);
    d.line(201, 12.5, 227, 12.5, 0.15);

    // Frame: a strip for the validity notice, then the rows of the cheque.
    d.box(62, 16, 167, 64, 0.35);
    d.line(66, 16, 66, 80);
    d.verticalText(64, 20, 54, QStringLiteral("本支票付款期限十天"), 7.5);

    // Row A, issue date in capitals and paying bank
    d.text(67, 17, 29, 5, QStringLiteral("出票日期（大写）"), 8.5);
    d.line(97, 22, 115.5, 22, 0.15);
    d.text(115.2, 17, 3, 5, QStringLiteral("年"), 8.5, Qt::AlignCenter);
    d.line(118.5, 22, 132, 22, 0.15);
    d.text(131.7, 17, 3, 5, QStringLiteral("月"), 8.5, Qt::AlignCenter);
    d.line(135, 22, 148, 22, 0.15);
    d.text(148, 17, 3, 5, QStringLiteral("日"), 8.5, Qt::AlignCenter);
    d.line(163.5, 16, 163.5, 28);
    d.text(164, 18, 17.5, 5, QStringLiteral("付款行名称："), 7.5, Qt::AlignRight | Qt::AlignVCenter);
    d.line(66, 23, 229, 23);

    // Row B, payee and the drawer's account
    d.text(67, 23, 17.5, 5, QStringLiteral("收款人："), 8.5);
    d.text(164, 23, 17.5, 5, QStringLiteral("出票人账号："), 7.5, Qt::AlignRight | Qt::AlignVCenter);
    d.line(66, 28, 229, 28);

    // Row C, the amount in capitals and the digit grid
    d.text(67, 29.5, 18, 4, QStringLiteral("人民币"), 8.5, Qt::AlignCenter);
    d.text(67, 33.5, 18, 4, QStringLiteral("（大写）"), 8.5, Qt::AlignCenter);
    d.line(85.5, 28, 85.5, 39, 0.15);
    d.line(181, 28, 181, 39);
    const double cols[] = {181, 185, 189, 193, 197, 202, 206, 210, 214, 218, 223, 227};
    const QString heads = QStringLiteral("亿千百十万千百十元角分");
    d.fill(181, 28, 46, 5, c.tint.lighter(125));
    for (int i = 0; i < 11; ++i) {
        d.text(cols[i], 28, cols[i + 1] - cols[i], 5, heads.mid(i, 1), 7.5, Qt::AlignCenter);
        if (i > 0)
            d.line(cols[i], 28, cols[i], 38, i == 9 ? 0.3 : 0.15); // bolder between 元 and 角
    }
    d.line(181, 33, 227, 33, 0.15);
    d.line(181, 38, 227, 38, 0.15);
    d.line(227, 28, 227, 38, 0.15);
    d.line(66, 39, 229, 39);

    // Row D, purpose on the left; password (and bank line code) on the right
    const double purposeTop = cash ? 42 : 41;
    d.text(67, purposeTop, 12, 5, QStringLiteral("用途"), 8.5);
    d.line(79, purposeTop + 5, 150, purposeTop + 5, 0.15);
    d.line(163.5, 39, 163.5, cash ? 47 : 54);
    d.text(164.5, 41, 7, 5, QStringLiteral("密码"), 8.5);
    d.line(172, 46, 226, 46, 0.15);
    if (!cash) {
        d.line(163.5, 47, 229, 47, 0.15);
        d.text(164.5, 48, 7, 5, QStringLiteral("行号"), 8.5);
        d.line(172, 53, 226, 53, 0.15);
        d.line(163.5, 54, 229, 54);
    } else {
        d.line(163.5, 47, 229, 47);
    }

    d.text(67, 50, 60, 4.5, QStringLiteral("上列款项请从"), 8.5);
    d.text(67, 54.5, 60, 4.5, QStringLiteral("我账户内支付"), 8.5);
    d.text(67, 71, 40, 5, QStringLiteral("出票人签章"), 8.5);
    d.text(170, 71, 56, 5, QStringLiteral("复核　　　　　　记账"), 8.5);
}

QImage drawCheque(Kind kind, QSize size, QSizeF objectMm)
{
    const Palette palette = kind == Kind::Cash
                                ? Palette{QColor(0xfd, 0xf3, 0xea), QColor(0x96, 0x38, 0x1e), QColor(0xf1, 0xcf, 0xbb)}
                                : Palette{QColor(0xec, 0xf4, 0xfb), QColor(0x1f, 0x4e, 0x8a), QColor(0xc4, 0xdb, 0xee)};
    QImage big(size * Supersample, QImage::Format_RGB32);
    // 1000 dots per metre makes a point size mean points on the page under the
    // millimetre scale below.
    big.setDotsPerMeterX(1000);
    big.setDotsPerMeterY(1000);
    big.fill(Qt::white);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(big.width() / objectMm.width(), big.height() / objectMm.height());
        p.fillRect(QRectF(1.5, 1.5, objectMm.width() - 3, objectMm.height() - 3), palette.paper);
        ChequeDrawing d(p, palette);
        drawStub(d, kind);
        d.line(59.5, 1.5, 59.5, objectMm.height() - 1.5, 0.25, Qt::DashLine); // perforation
        drawBody(d, kind, palette);
    }
    QImage image = big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDotsPerMeterX(qRound(size.width() / objectMm.width() * 1000));
    image.setDotsPerMeterY(qRound(size.height() / objectMm.height() * 1000));
    return image;
}

// The picture with the layout's text objects outlined and named, four times larger.
QImage overlay(const QImage &picture, QSizeF objectMm, const QList<ReportObject> &objects)
{
    QImage big = picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&big);
    p.scale(big.width() / objectMm.width(), big.height() / objectMm.height());
    QFont f(SansFace);
    f.setPixelSize(2);
    p.setFont(f);
    for (const ReportObject &o : objects) {
        if (o.kind != ReportObject::Kind::Text)
            continue;
        p.setPen(QPen(QColor(220, 0, 0, 180), 0.15));
        p.setBrush(QColor(255, 0, 0, 30));
        p.drawRect(o.rectMm());
        p.drawText(o.rectMm().adjusted(0.3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, o.name);
    }
    return big;
}

}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withOverlay = args.removeAll(QStringLiteral("--overlay")) > 0;
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: draw-cheques OUTDIR [--overlay]\n";
        return 2;
    }
    const QDir out(args.first());
    if (!out.exists() && !QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    for (Kind kind : {Kind::Transfer, Kind::Cash}) {
        const auto &layout = ChequeLayouts::ForKind(kind);
        const QList<ReportObject> &objects = layout.report.pages.first().objects;
        // The picture object's size on whole hundredths of a millimetre (240 x 91 mm), as the
        // layout tables give it, not with the rounding of its stored pixels.
        const QSizeF pictureMm = objects.first().rectMm().size();
        const QSizeF objectMm(std::round(pictureMm.width() * 100) / 100, std::round(pictureMm.height() * 100) / 100);
        const QImage picture = drawCheque(kind, imageSize(kind), objectMm);
        const QString file = out.filePath(layout.pictureFile);
        if (!picture.save(file)) {
            err << "cannot write " << file << "\n";
            return 1;
        }
        if (withOverlay) {
            QString overlayFile = file;
            overlayFile.replace(QLatin1String(".png"), QLatin1String("-overlay.png"));
            overlay(picture, objectMm, objects).save(overlayFile);
        }
    }
    return 0;
}
