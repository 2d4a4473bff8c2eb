#include "Report.h"

#include "Expression.h"
#include "ReportFile.h"

#include <QFileInfo>
#include <QImage>

namespace {
QString Tr(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

bool ReportFunction::Parse(const QString &declaration, QString *name, int *argumentCount)
{
    // "function getNumStr(dtNum: string; inum:integer): string;"
    static const QRegularExpression re(QStringLiteral("^\\s*function\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\(([^)]*)\\))?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(declaration);
    if (!m.hasMatch())
        return false;
    int count = 0;
    for (const QString &group : m.captured(2).split(u';', Qt::SkipEmptyParts)) {
        const QString names = group.section(u':', 0, 0).trimmed();
        if (!names.isEmpty())
            count += int(names.split(u',', Qt::SkipEmptyParts).size());
    }
    *name = m.captured(1);
    *argumentCount = count;
    return true;
}

// Builds prepared pages; the expression context of the objects being prepared.
class PrepareEngine : public ExpressionContext {
public:
    explicit PrepareEngine(Report &report) : report_(report) {}

    PreparedReport Run(int totalPages)
    {
        totalPages_ = totalPages;
        for (ReportDataset *ds : report_.Datasets()) {
            ds->Refresh();
            ds->First();
        }
        out_ = {};
        const ReportLayout &layout = report_.layout_;
        out_.copies = layout.options.copies;
        out_.showPrintDialog = layout.options.showPrintDialog;
        out_.printer = layout.options.printer;
        for (const ReportPage &page : layout.pages) {
            if (page.bands.isEmpty())
                FreePage(page);
            else
                BandedPage(page);
        }
        return out_;
    }

    QVariant FieldValue(const QString &dataSet, const QString &field) override
    {
        ReportDataset *ds = report_.FindDataset(dataSet);
        if (!ds)
            throw ExpressionError(Tr("未知的数据集 “%1”").arg(dataSet));
        if (!ds->HasField(field))
            throw ExpressionError(Tr("数据集 “%1” 没有字段 “%2”").arg(dataSet, field));
        return ds->Value(field);
    }

    bool CallFunction(const QString &name, const QVariantList &args, QVariant &result) override
    {
        const ReportFunction *function = report_.FindFunction(name);
        if (!function)
            return false;
        if (args.size() != function->argumentCount)
            throw ExpressionError(Tr("函数 %1 需要 %2 个参数，实际有 %3 个")
                                      .arg(function->name).arg(function->argumentCount).arg(args.size()));
        if (!report_.handler_)
            throw ExpressionError(Tr("函数 %1 没有处理程序").arg(function->name));
        try {
            report_.handler_(name, args, result);
        } catch (const ExpressionError &) {
            throw;
        } catch (const std::exception &e) {
            throw ExpressionError(Tr("函数 %1 出错：%2").arg(function->name, QString::fromUtf8(e.what())));
        }
        return true;
    }

    bool Variable(const QString &name, QVariant &value) override
    {
        const QString key = name.toUpper();
        if (key == QLatin1String("PAGE#") || key == QLatin1String("PAGE")) {
            value = int(out_.pages.size());
            return true;
        }
        if (key == QLatin1String("TOTALPAGES#") || key == QLatin1String("TOTALPAGES")) {
            value = totalPages_;
            return true;
        }
        if (key == QLatin1String("LINE#") || key == QLatin1String("LINE")) {
            value = line_;
            return true;
        }
        return false;
    }

private:
    void NewPage(const ReportPage &page)
    {
        PreparedPage p;
        p.sizeMm = QSizeF(page.widthMm, page.heightMm);
        p.landscape = page.landscape;
        out_.pages << p;
    }

    void Place(const ReportObject &o, QPointF originMm)
    {
        PreparedItem item;
        item.kind = o.kind;
        item.name = o.name;
        item.printable = o.printable;
        item.rectMm = o.rectMm().translated(originMm);
        item.style = o;
        if (o.kind == ReportObject::Kind::Text) {
            // An object bound to a field with no text of its own shows the field.
            const QString text = o.text.isEmpty() && !o.dataField.isEmpty()
                ? QStringLiteral("[%1.\"%2\"]").arg(o.dataSet, o.dataField)
                : o.text;
            try {
                item.text = ExpandText(text, o.displayFormat, *this);
            } catch (const ExpressionError &e) {
                throw ExpressionError(Tr("对象 “%1” 的表达式出错：%2").arg(o.name, e.Message()));
            }
        } else {
            item.picture = QImage::fromData(o.image);
        }
        out_.pages.last().items << item;
    }

    void FreePage(const ReportPage &page)
    {
        NewPage(page);
        const QPointF origin(page.leftMargin, page.topMargin);
        for (const ReportObject &o : page.objects)
            Place(o, origin);
    }

    double BandHeight(const ReportBand &band) const { return units::PxToMm(band.height); }

    void PlaceBand(const ReportBand &band, double y, const ReportPage &page)
    {
        for (const ReportObject &o : band.objects)
            Place(o, QPointF(page.leftMargin, y));
    }

    void StartBandedPage(const ReportPage &page)
    {
        if (!out_.pages.isEmpty() && pageOpen_)
            FinishBandedPage(page);
        NewPage(page);
        pageOpen_ = true;
        y_ = page.topMargin;
        const QPointF origin(page.leftMargin, page.topMargin);
        for (const ReportObject &o : page.objects)
            Place(o, origin);
        for (const ReportBand &band : page.bands)
            if (band.type == ReportBand::Type::PageHeader) {
                PlaceBand(band, y_, page);
                y_ += BandHeight(band);
            }
        bodyStart_ = y_;
    }

    void FinishBandedPage(const ReportPage &page)
    {
        double footer = 0;
        for (const ReportBand &band : page.bands)
            if (band.type == ReportBand::Type::PageFooter)
                footer += BandHeight(band);
        double y = page.heightMm - page.bottomMargin - footer;
        for (const ReportBand &band : page.bands)
            if (band.type == ReportBand::Type::PageFooter) {
                PlaceBand(band, y, page);
                y += BandHeight(band);
            }
        pageOpen_ = false;
    }

    void Flow(const ReportBand &band, const ReportPage &page, double limit)
    {
        const double h = BandHeight(band);
        if (y_ + h > limit + 1e-6 && y_ > bodyStart_ + 1e-6)
            StartBandedPage(page);
        PlaceBand(band, y_, page);
        y_ += h;
    }

    void BandedPage(const ReportPage &page)
    {
        using T = ReportBand::Type;
        double footer = 0;
        for (const ReportBand &band : page.bands)
            if (band.type == T::PageFooter)
                footer += BandHeight(band);
        const double limit = page.heightMm - page.bottomMargin - footer;
        if (page.heightMm - page.topMargin - page.bottomMargin <= footer)
            throw ExpressionError(Tr("页面 “%1” 放不下页脚").arg(page.name));
        line_ = 0;
        StartBandedPage(page);
        for (const ReportBand &band : page.bands)
            if (band.type == T::ReportTitle)
                Flow(band, page, limit);
        for (const ReportBand &band : page.bands) {
            if (band.type != T::MasterData)
                continue;
            ReportDataset *ds = band.dataSet.isEmpty() ? nullptr : report_.FindDataset(band.dataSet);
            if (!band.dataSet.isEmpty() && !ds)
                throw ExpressionError(Tr("数据带 “%1” 的数据集 “%2” 不存在").arg(band.name, band.dataSet));
            if (!ds) {
                line_ = 1;
                Flow(band, page, limit);
                continue;
            }
            line_ = 0;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                ++line_;
                Flow(band, page, limit);
            }
            ds->First();
        }
        for (const ReportBand &band : page.bands)
            if (band.type == T::ReportSummary)
                Flow(band, page, limit);
        FinishBandedPage(page);
    }

    Report &report_;
    PreparedReport out_;
    int totalPages_ = 0;
    int line_ = 0;
    double y_ = 0;
    double bodyStart_ = 0;
    bool pageOpen_ = false;
};

Report::Report()
{
    Clear();
}

void Report::Clear()
{
    layout_ = ReportLayout();
    fileName_.clear();
    prepared_ = {};
    error_.clear();
}

bool Report::LoadFromFile(const QString &fileName)
{
    Clear();
    if (!QFileInfo(fileName).isFile())
        return false;
    ReportLayout layout;
    if (!ReadTemplateFile(fileName, &layout, &error_))
        return true;
    layout_ = layout;
    fileName_ = fileName;
    return true;
}

bool Report::SaveToFile(const QString &fileName)
{
    error_.clear();
    if (!WriteTemplateFile(fileName, layout_, &error_))
        return false;
    fileName_ = fileName;
    return true;
}

void Report::AddDataset(ReportDataset *dataSet)
{
    if (dataSet && !datasets_.contains(dataSet))
        datasets_ << dataSet;
}

ReportDataset *Report::FindDataset(const QString &userName) const
{
    for (const auto &ds : datasets_)
        if (ds && ds->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

QList<ReportDataset *> Report::Datasets() const
{
    QList<ReportDataset *> list;
    for (const auto &ds : datasets_)
        if (ds)
            list << ds;
    return list;
}

void Report::AddFunction(const QString &declaration, const QString &category, const QString &description)
{
    ReportFunction f;
    if (!ReportFunction::Parse(declaration, &f.name, &f.argumentCount))
        return;
    f.declaration = declaration;
    f.category = category;
    f.description = description;
    for (ReportFunction &existing : functions_)
        if (existing.name.compare(f.name, Qt::CaseInsensitive) == 0) {
            existing = f;
            return;
        }
    functions_ << f;
}

const ReportFunction *Report::FindFunction(const QString &name) const
{
    for (const ReportFunction &f : functions_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool Report::PrepareReport()
{
    error_.clear();
    prepared_ = {};
    PrepareEngine engine(*this);
    try {
        PreparedReport result = engine.Run(0);
        // Page totals are known only after a first pass.
        bool needsTotal = false;
        for (const ReportPage &page : layout_.pages) {
            auto mentions = [](const QList<ReportObject> &objects) {
                for (const ReportObject &o : objects)
                    if (o.text.contains(QLatin1String("TotalPages"), Qt::CaseInsensitive))
                        return true;
                return false;
            };
            needsTotal = needsTotal || mentions(page.objects);
            for (const ReportBand &band : page.bands)
                needsTotal = needsTotal || mentions(band.objects);
        }
        if (needsTotal)
            result = engine.Run(int(result.pages.size()));
        prepared_ = result;
        return true;
    } catch (const ExpressionError &e) {
        error_ = e.Message();
        return false;
    }
}
