/*
 * Converts a report layout to and from an XML template and reads and writes it as a file. Writing
 * walks the layout with a QXmlStreamWriter, leaving out object attributes that equal the page's
 * font settings or what the reader falls back to, and writes object text raw through
 * WriteReadableText. Reading runs a Reader that descends through Document, Page, Band and Object
 * and checks every attribute against a per-element list and a value type. Fail throws a QString,
 * which Read turns into a message with the line and column. The file functions add open and parse
 * messages and save the whole file through WriteOutputFile.
 */
#include "report/ReportFile.h"

#include "core/OutputFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace {

// Turns the UTF-8 literals of the messages into QString.
QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Writes the shortest text that reads back as the same double, always with '.' whatever the
// locale: 210.0 gives "210" and 0.1 gives "0.1". The reader parses with the C locale to match.
QString Num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString Bool(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Opaque colours are written as #rrggbb and others as #aarrggbb so that alpha survives;
// QColor::fromString in the reader accepts both forms.
QString Color(const QColor &c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// The strings in these name functions must match the Choice lists in Reader. The return after each
// switch covers values outside the enum.
const char *HAlignName(HAlign a)
{
    switch (a) {
    case HAlign::Left:
        return "left";
    case HAlign::Center:
        return "center";
    case HAlign::Right:
        return "right";
    case HAlign::Justify:
        return "justify";
    }
    return "left";
}
const char *VAlignName(VAlign a)
{
    switch (a) {
    case VAlign::Top:
        return "top";
    case VAlign::Center:
        return "center";
    case VAlign::Bottom:
        return "bottom";
    }
    return "top";
}
// An unknown band type is written as MasterData, which is also the reader's default when type is
// missing.
const char *BandName(ReportBand::Type t)
{
    switch (t) {
    case ReportBand::Type::ReportTitle:
        return "ReportTitle";
    case ReportBand::Type::PageHeader:
        return "PageHeader";
    case ReportBand::Type::MasterData:
        return "MasterData";
    case ReportBand::Type::PageFooter:
        return "PageFooter";
    case ReportBand::Type::ReportSummary:
        return "ReportSummary";
    }
    return "MasterData";
}
// FrameAll is written as "all"; otherwise each set side is listed, so left and bottom give
// "left|bottom". No side gives an empty string, which the reader turns back into 0.
QString FrameText(int frame)
{
    if (frame == FrameAll)
        return QStringLiteral("all");
    QStringList sides;
    if (frame & FrameLeft)
        sides << QStringLiteral("left");
    if (frame & FrameTop)
        sides << QStringLiteral("top");
    if (frame & FrameRight)
        sides << QStringLiteral("right");
    if (frame & FrameBottom)
        sides << QStringLiteral("bottom");
    return sides.join(u'|');
}

// ---- Writing ----

// Writes element text with only the escapes XML needs (&, <, >), so that expressions
// such as [票据数据."金额"] stay readable. The writer writes straight to the device, so
// text written to the device between its calls lands in place.
void WriteReadableText(QXmlStreamWriter &w, const QString &text)
{
    w.writeCharacters(QString()); // closes the start tag
    QString escaped;
    escaped.reserve(text.size());
    // Carriage returns become &#13; because XML readers turn a literal CR or CRLF into LF, which
    // would change the text. Quotes need no escape in element content.
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else if (c == u'\r')
            escaped += QLatin1String("&#13;");
        else
            escaped += c;
    }
    w.device()->write(escaped.toUtf8());
}

// Font name, size and colour are left out when they equal the page's, because Object reads them
// with the page values as fallback. The flags printable, bold, italic, wordWrap, stretch and
// keepAspect are written only when they differ from the reader's defaults.
void WriteObject(QXmlStreamWriter &w, const ReportObject &o, const ReportPage &page)
{
    const bool text = o.kind == ReportObject::Kind::Text;
    w.writeStartElement(text ? QStringLiteral("Text") : QStringLiteral("Picture"));
    w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("left"), Num(o.rect.x()));
    w.writeAttribute(QStringLiteral("top"), Num(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), Num(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), Num(o.rect.height()));
    if (!o.printable)
        w.writeAttribute(QStringLiteral("printable"), Bool(false));
    if (text) {
        const ReportObject d; // defaults
        if (o.fontName != page.fontName)
            w.writeAttribute(QStringLiteral("fontName"), o.fontName);
        if (o.fontSize != page.fontSize)
            w.writeAttribute(QStringLiteral("fontSize"), Num(o.fontSize));
        if (o.bold)
            w.writeAttribute(QStringLiteral("bold"), Bool(true));
        if (o.italic)
            w.writeAttribute(QStringLiteral("italic"), Bool(true));
        if (o.color != page.fontColor)
            w.writeAttribute(QStringLiteral("color"), Color(o.color));
        if (o.hAlign != d.hAlign)
            w.writeAttribute(QStringLiteral("hAlign"), QLatin1String(HAlignName(o.hAlign)));
        if (o.vAlign != d.vAlign)
            w.writeAttribute(QStringLiteral("vAlign"), QLatin1String(VAlignName(o.vAlign)));
        if (!o.wordWrap)
            w.writeAttribute(QStringLiteral("wordWrap"), Bool(false));
        if (o.frame != FrameNone)
            w.writeAttribute(QStringLiteral("frame"), FrameText(o.frame));
        if (o.frameWidth != d.frameWidth)
            w.writeAttribute(QStringLiteral("frameWidth"), Num(o.frameWidth));
        if (o.frameColor != d.frameColor)
            w.writeAttribute(QStringLiteral("frameColor"), Color(o.frameColor));
        // With no fill attribute, the reader gives an invalid colour, which is what skips writing
        // it here.
        if (o.fill.isValid())
            w.writeAttribute(QStringLiteral("fill"), Color(o.fill));
        // At most one of dateFormat and numberFormat is written; the reader rejects an object that
        // carries both.
        if (o.displayFormat.kind == DisplayFormat::Kind::Date)
            w.writeAttribute(QStringLiteral("dateFormat"), o.displayFormat.format);
        else if (o.displayFormat.kind == DisplayFormat::Kind::Number)
            w.writeAttribute(QStringLiteral("numberFormat"), o.displayFormat.format);
        if (!o.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataSet"), o.dataSet);
        if (!o.dataField.isEmpty())
            w.writeAttribute(QStringLiteral("dataField"), o.dataField);
        WriteReadableText(w, o.text);
    } else {
        if (!o.stretch)
            w.writeAttribute(QStringLiteral("stretch"), Bool(false));
        if (o.keepAspect)
            w.writeAttribute(QStringLiteral("keepAspect"), Bool(true));
        // Image bytes go out as base64 in lines of 76 characters, each preceded by a newline. For
        // example, 100 bytes give 136 characters: a line of 76, a line of 60, then a closing
        // newline. The reader strips all whitespace before decoding.
        const QByteArray data = o.image.toBase64();
        for (int i = 0; i < data.size(); i += 76) {
            w.writeCharacters(QStringLiteral("\n"));
            w.writeCharacters(QString::fromLatin1(data.mid(i, 76)));
        }
        if (!data.isEmpty())
            w.writeCharacters(QStringLiteral("\n"));
    }
    w.writeEndElement();
}

// ---- Reading ----

class Reader {
public:
    explicit Reader(const QByteArray &data)
        : xml_(data)
    {
    }

    // Any Fail deeper in the parse unwinds to here, and the position reported is where the reader
    // stood when it failed. Document assigns layout only at its end, so layout is unchanged on
    // failure.
    bool Read(ReportLayout *layout, QString *error)
    {
        try {
            Document(layout);
            return true;
        } catch (const QString &message) {
            if (error)
                *error = Tr("第 %1 行第 %2 列：%3").arg(xml_.lineNumber()).arg(xml_.columnNumber()).arg(message);
            return false;
        }
    }

private:
    // Never returns; the returns that follow Fail calls below are not reached.
    void Fail(const QString &message) { throw message; }

    // Moves to the next start element inside the current one; false at its end.
    bool NextChild()
    {
        // readNextStartElement returns false at the current element's end tag, and also on a
        // reader error. That error is therefore thrown here rather than mistaken for a normal end.
        const bool found = xml_.readNextStartElement();
        if (xml_.hasError())
            Fail(xml_.errorString());
        return found;
    }

    // Rejects any attribute not in allowed, compared case-sensitively; an empty list, as for
    // DataSets and Script, rejects every attribute.
    void CheckAttributes(std::initializer_list<const char *> allowed)
    {
        for (const QXmlStreamAttribute &a : xml_.attributes()) {
            bool known = false;
            for (const char *name : allowed)
                known = known || a.name() == QLatin1String(name);
            if (!known)
                Fail(Tr("元素 <%1> 没有属性 “%2”").arg(xml_.name().toString(), a.name().toString()));
        }
    }
    bool Has(const char *name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    QString Text(const char *name, const QString &fallback = {}) const
    {
        return Has(name) ? xml_.attributes().value(QLatin1String(name)).toString() : fallback;
    }
    // A missing attribute gives fallback without any check. A present one must parse in the C
    // locale, trimmed and without group separators, so "1,000" fails instead of reading as 1000.
    double Number(const char *name, double fallback)
    {
        if (!Has(name))
            return fallback;
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double v = c.toDouble(Text(name).trimmed(), &ok);
        // "nan" and "inf" read as numbers but place nothing anywhere.
        if (!ok || !std::isfinite(v))
            Fail(Tr("属性 “%1” 的值 “%2” 不是数字").arg(QLatin1String(name), Text(name)));
        return v;
    }
    // Presence is checked first, so the 0 passed to Number is never used.
    double Required(const char *name)
    {
        if (!Has(name))
            Fail(Tr("元素 <%1> 缺少属性 “%2”").arg(xml_.name().toString(), QLatin1String(name)));
        return Number(name, 0);
    }
    // Only the exact lowercase words are accepted; "True", "1" or "yes" fail.
    bool Flag(const char *name, bool fallback)
    {
        if (!Has(name))
            return fallback;
        const QString v = Text(name);
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        Fail(Tr("属性 “%1” 的值 “%2” 应为 true 或 false").arg(QLatin1String(name), v));
        return fallback;
    }
    QColor ColorValue(const char *name, const QColor &fallback)
    {
        if (!Has(name))
            return fallback;
        // fromString accepts colour names as well as the hex forms that Color writes.
        const QColor c = QColor::fromString(Text(name));
        if (!c.isValid())
            Fail(Tr("属性 “%1” 的值 “%2” 不是颜色").arg(QLatin1String(name), Text(name)));
        return c;
    }
    // Compares the attribute with each text exactly and case-sensitively, in list order. A missing
    // attribute gives fallback, and any other text fails.
    template<typename E>
    E Choice(const char *name, E fallback, std::initializer_list<std::pair<const char *, E>> choices)
    {
        if (!Has(name))
            return fallback;
        for (const auto &[text, value] : choices)
            if (Text(name) == QLatin1String(text))
                return value;
        Fail(Tr("属性 “%1” 的值 “%2” 无效").arg(QLatin1String(name), Text(name)));
        return fallback;
    }

    void Document(ReportLayout *layout)
    {
        // The first start element is the root; an empty or non-XML input stops here.
        if (!NextChild())
            Fail(xml_.hasError() ? xml_.errorString() : Tr("文件是空的"));
        if (xml_.name() != QLatin1String("Report"))
            Fail(Tr("不是报表模板（根元素是 <%1>，应为 <Report>）").arg(xml_.name().toString()));
        // version is allowed but never read.
        CheckAttributes({"version", "mainDataSet", "showPrintDialog", "copies", "printer", "previewZoom"});
        ReportLayout result;
        result.mainDataSet = Text("mainDataSet");
        result.options.showPrintDialog = Flag("showPrintDialog", true);
        // Numbers are truncated to int: copies="2.9" gives 2, and "0.5" gives 0, which the check
        // below rejects. previewZoom is not range-checked.
        result.options.copies = int(Number("copies", 1));
        result.options.printer = Text("printer");
        result.options.previewZoom = int(Number("previewZoom", 100));
        if (result.options.copies < 1)
            Fail(Tr("份数必须至少为 1"));
        while (NextChild()) {
            if (xml_.name() == QLatin1String("DataSets")) {
                CheckAttributes({});
                // Each DataSet contributes only its name, with an empty string when name is
                // absent; skipCurrentElement passes over anything inside it.
                while (NextChild()) {
                    if (xml_.name() != QLatin1String("DataSet"))
                        Fail(Tr("未知的元素 <%1>").arg(xml_.name().toString()));
                    CheckAttributes({"name"});
                    result.dataSets << Text("name");
                    xml_.skipCurrentElement();
                }
            } else if (xml_.name() == QLatin1String("Script")) {
                CheckAttributes({});
                // readElementText fails on child elements by default. The reader error then
                // surfaces at the next NextChild.
                result.script = xml_.readElementText();
            } else if (xml_.name() == QLatin1String("Page")) {
                result.pages << Page();
            } else {
                Fail(Tr("未知的元素 <%1>").arg(xml_.name().toString()));
            }
        }
        // After the root's end tag, the rest of the input is read so that trailing content, such
        // as a second element, raises a reader error. A premature-end error is let through.
        xml_.readNext();
        while (!xml_.atEnd() && !xml_.hasError())
            xml_.readNext();
        if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            Fail(xml_.errorString());
        *layout = result;
    }

    // Page attributes are read before the children because every object falls back to the page's
    // font name, size and colour.
    ReportPage Page()
    {
        CheckAttributes({"name", "width", "height", "orientation", "leftMargin", "topMargin", "rightMargin",
                         "bottomMargin", "fontName", "fontSize", "fontColor"});
        ReportPage page;
        page.name = Text("name", page.name);
        page.widthMm = Required("width");
        page.heightMm = Required("height");
        // Sizes must lie in (0, 5000] mm: 210 by 297 passes, while 0 or 6000 fails. Margins are
        // not range-checked.
        if (page.widthMm <= 0 || page.heightMm <= 0 || page.widthMm > 5000 || page.heightMm > 5000)
            Fail(Tr("页面的宽和高必须大于零且不超过 5000 毫米"));
        page.landscape = Choice("orientation", false, {{"portrait", false}, {"landscape", true}});
        page.leftMargin = Number("leftMargin", page.leftMargin);
        page.topMargin = Number("topMargin", page.topMargin);
        page.rightMargin = Number("rightMargin", page.rightMargin);
        page.bottomMargin = Number("bottomMargin", page.bottomMargin);
        page.fontName = Text("fontName", page.fontName);
        page.fontSize = Number("fontSize", page.fontSize);
        page.fontColor = ColorValue("fontColor", page.fontColor);
        // Any child other than Band goes to Object, which rejects names other than Text and
        // Picture. Bands and loose objects may come in any order.
        while (NextChild()) {
            if (xml_.name() == QLatin1String("Band"))
                page.bands << Band(page);
            else
                page.objects << Object(page);
        }
        return page;
    }

    // type defaults to MasterData and top to 0. height is required but not range-checked, and band
    // children can only be objects.
    ReportBand Band(const ReportPage &page)
    {
        CheckAttributes({"type", "name", "top", "height", "dataSet"});
        using T = ReportBand::Type;
        ReportBand band;
        band.type = Choice("type", T::MasterData,
                           {{"ReportTitle", T::ReportTitle},
                            {"PageHeader", T::PageHeader},
                            {"MasterData", T::MasterData},
                            {"PageFooter", T::PageFooter},
                            {"ReportSummary", T::ReportSummary}});
        band.name = Text("name");
        band.top = Number("top", 0);
        band.height = Required("height");
        band.dataSet = Text("dataSet");
        while (NextChild())
            band.objects << Object(page);
        return band;
    }

    ReportObject Object(const ReportPage &page)
    {
        ReportObject o;
        const bool text = xml_.name() == QLatin1String("Text");
        if (!text && xml_.name() != QLatin1String("Picture"))
            Fail(Tr("未知的元素 <%1>").arg(xml_.name().toString()));
        if (text)
            CheckAttributes({"name",       "left",         "top",     "width",      "height",     "printable",
                             "fontName",   "fontSize",     "bold",    "italic",     "color",      "hAlign",
                             "vAlign",     "wordWrap",     "frame",   "frameWidth", "frameColor", "fill",
                             "dateFormat", "numberFormat", "dataSet", "dataField"});
        else
            CheckAttributes({"name", "left", "top", "width", "height", "printable", "stretch", "keepAspect"});
        o.kind = text ? ReportObject::Kind::Text : ReportObject::Kind::Picture;
        o.name = Text("name");
        // Names are required and unique across the whole template, pages and bands alike, because
        // names_ lives as long as the Reader.
        if (o.name.isEmpty())
            Fail(Tr("对象缺少名称（属性 “name”）"));
        if (names_.contains(o.name))
            Fail(Tr("对象名称 “%1” 重复").arg(o.name));
        names_.insert(o.name);
        // left and top may be negative; width and height may be zero but not negative.
        const double left = Required("left"), top = Required("top");
        const double width = Required("width"), height = Required("height");
        o.rect = QRectF(left, top, width, height);
        if (o.rect.width() < 0 || o.rect.height() < 0)
            Fail(Tr("对象 %1 的宽或高为负数").arg(o.name));
        o.printable = Flag("printable", true);
        if (text) {
            o.fontName = Text("fontName", page.fontName);
            o.fontSize = Number("fontSize", page.fontSize);
            // The check runs after the page fallback, so a page with a non-positive font size
            // makes every text object that inherits it fail.
            if (o.fontSize <= 0)
                Fail(Tr("对象 %1 的字号必须大于零").arg(o.name));
            o.bold = Flag("bold", false);
            o.italic = Flag("italic", false);
            o.color = ColorValue("color", page.fontColor);
            o.hAlign = Choice("hAlign", HAlign::Left,
                              {{"left", HAlign::Left},
                               {"center", HAlign::Center},
                               {"right", HAlign::Right},
                               {"justify", HAlign::Justify}});
            o.vAlign = Choice("vAlign", VAlign::Top,
                              {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
            o.wordWrap = Flag("wordWrap", true);
            // A present frame attribute replaces the default with the OR of its parts. "left|top"
            // gives FrameLeft|FrameTop, "all" gives FrameAll and an empty value gives 0; any
            // unknown part fails, quoting the whole value.
            if (Has("frame")) {
                o.frame = 0;
                const QString frame = Text("frame");
                for (const QString &side : frame.split(u'|', Qt::SkipEmptyParts)) {
                    if (side == QLatin1String("all"))
                        o.frame |= FrameAll;
                    else if (side == QLatin1String("left"))
                        o.frame |= FrameLeft;
                    else if (side == QLatin1String("top"))
                        o.frame |= FrameTop;
                    else if (side == QLatin1String("right"))
                        o.frame |= FrameRight;
                    else if (side == QLatin1String("bottom"))
                        o.frame |= FrameBottom;
                    else
                        Fail(Tr("属性 “frame” 的值 “%1” 无效").arg(frame));
                }
            }
            // frameWidth is not range-checked.
            o.frameWidth = Number("frameWidth", o.frameWidth);
            o.frameColor = ColorValue("frameColor", o.frameColor);
            o.fill = ColorValue("fill", QColor());
            if (Has("dateFormat") && Has("numberFormat"))
                Fail(Tr("对象 %1 不能同时有日期格式和数字格式").arg(o.name));
            if (Has("dateFormat"))
                o.displayFormat = {DisplayFormat::Kind::Date, Text("dateFormat")};
            else if (Has("numberFormat"))
                o.displayFormat = {DisplayFormat::Kind::Number, Text("numberFormat")};
            o.dataSet = Text("dataSet");
            o.dataField = Text("dataField");
            // Child elements inside the text make readElementText fail, and that error is thrown
            // at once.
            o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError())
                Fail(xml_.errorString());
        } else {
            o.stretch = Flag("stretch", true);
            o.keepAspect = Flag("keepAspect", false);
            QString base64 = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError())
                Fail(xml_.errorString());
            // The line breaks and indentation that the writer puts between base64 lines are
            // removed before the strict decode.
            base64.remove(QRegularExpression(QStringLiteral("\\s")));
            const auto decoded =
                QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                Fail(Tr("图片 %1 的数据不是有效的 base64").arg(o.name));
            o.image = *decoded;
            // Empty image data is allowed; non-empty data must also load as an image that QImage
            // can read.
            if (!o.image.isEmpty() && QImage::fromData(o.image).isNull())
                Fail(Tr("图片 %1 的数据无法读取为图像").arg(o.name));
        }
        return o;
    }

    QXmlStreamReader xml_;
    QSet<QString> names_; // object names are unique in a report
};

} // namespace

// Each call uses a fresh Reader, so object-name uniqueness is checked per template.
bool ReadTemplate(const QByteArray &data, ReportLayout *layout, QString *error)
{
    return Reader(data).Read(layout, error);
}

// Writes into an in-memory buffer with one-space indentation. The root always carries version 1,
// showPrintDialog, copies and previewZoom, while mainDataSet, printer, DataSets and Script appear
// only when not empty. Within a page, loose objects are written before bands.
QByteArray WriteTemplate(const ReportLayout &layout)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    if (!layout.mainDataSet.isEmpty())
        w.writeAttribute(QStringLiteral("mainDataSet"), layout.mainDataSet);
    w.writeAttribute(QStringLiteral("showPrintDialog"), Bool(layout.options.showPrintDialog));
    w.writeAttribute(QStringLiteral("copies"), QString::number(layout.options.copies));
    if (!layout.options.printer.isEmpty())
        w.writeAttribute(QStringLiteral("printer"), layout.options.printer);
    w.writeAttribute(QStringLiteral("previewZoom"), QString::number(layout.options.previewZoom));
    if (!layout.dataSets.isEmpty()) {
        w.writeStartElement(QStringLiteral("DataSets"));
        for (const QString &name : layout.dataSets) {
            w.writeEmptyElement(QStringLiteral("DataSet"));
            w.writeAttribute(QStringLiteral("name"), name);
        }
        w.writeEndElement();
    }
    // The script goes through writeTextElement and gets the writer's normal escaping, unlike
    // object text.
    if (!layout.script.isEmpty())
        w.writeTextElement(QStringLiteral("Script"), layout.script);
    for (const ReportPage &page : layout.pages) {
        w.writeStartElement(QStringLiteral("Page"));
        // Every page attribute is written, so none of them relies on ReportPage defaults when read
        // back.
        w.writeAttribute(QStringLiteral("name"), page.name);
        w.writeAttribute(QStringLiteral("width"), Num(page.widthMm));
        w.writeAttribute(QStringLiteral("height"), Num(page.heightMm));
        w.writeAttribute(QStringLiteral("orientation"),
                         page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        w.writeAttribute(QStringLiteral("leftMargin"), Num(page.leftMargin));
        w.writeAttribute(QStringLiteral("topMargin"), Num(page.topMargin));
        w.writeAttribute(QStringLiteral("rightMargin"), Num(page.rightMargin));
        w.writeAttribute(QStringLiteral("bottomMargin"), Num(page.bottomMargin));
        w.writeAttribute(QStringLiteral("fontName"), page.fontName);
        w.writeAttribute(QStringLiteral("fontSize"), Num(page.fontSize));
        w.writeAttribute(QStringLiteral("fontColor"), Color(page.fontColor));
        for (const ReportObject &o : page.objects)
            WriteObject(w, o, page);
        for (const ReportBand &band : page.bands) {
            w.writeStartElement(QStringLiteral("Band"));
            w.writeAttribute(QStringLiteral("type"), QLatin1String(BandName(band.type)));
            if (!band.name.isEmpty())
                w.writeAttribute(QStringLiteral("name"), band.name);
            w.writeAttribute(QStringLiteral("top"), Num(band.top));
            w.writeAttribute(QStringLiteral("height"), Num(band.height));
            if (!band.dataSet.isEmpty())
                w.writeAttribute(QStringLiteral("dataSet"), band.dataSet);
            for (const ReportObject &o : band.objects)
                WriteObject(w, o, page);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// error may be null. On both failures layout is left untouched.
bool ReadTemplateFile(const QString &fileName, ReportLayout *layout, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = Tr("无法打开报表模板 “%1”：%2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    QString reason;
    // The parse reason, which already carries the line and column, is appended to a message that
    // names the file.
    if (!ReadTemplate(file.readAll(), layout, &reason)) {
        if (error)
            *error = Tr("报表模板 “%1” 已损坏或不是报表模板，%2").arg(QDir::toNativeSeparators(fileName), reason);
        return false;
    }
    return true;
}

bool WriteTemplateFile(const QString &fileName, const ReportLayout &layout, QString *error)
{
    // Written whole or not at all: a failed save never leaves half a template behind.
    const QByteArray text = WriteTemplate(layout);
    return WriteOutputFile(
        fileName,
        [&text](const QString &temporary, QString *failed) {
            QFile file(temporary);
            // Success needs the open, a write of every byte and a successful flush; a short write
            // counts as failure.
            if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush())
                return true;
            *failed = Tr("写入失败（%1）").arg(file.errorString());
            return false;
        },
        error);
}
