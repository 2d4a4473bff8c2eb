/*
 * Lays a report out as a step-driven state machine: Next calls Step until a finished page is
 * queued. Each Step makes one move: a whole band-less page, the start or end of a banded page, or
 * one band or data row placed. Banded pages flow title, data and summary bands down from the page
 * headers, and break to a new page when a band would pass the footers. Footers are added when a
 * page closes. Count mode runs the same flow but places no object and counts rows without reading
 * them. The engine also answers expressions' fields, functions and Page#, TotalPages# and Line#.
 */
#include "report/PrepareEngine.h"

#include "report/Report.h"

#include <QImage>

#include <climits>

namespace {
QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
double BandHeight(const ReportBand &band)
{
    return units::PxToMm(band.height);
}
} // namespace

PrepareEngine::PrepareEngine(Report &report, int totalPages, Mode mode)
    : report_(report)
    , totalPages_(totalPages)
    , mode_(mode)
    , placeFrom_(mode == Mode::Count ? INT_MAX : 0)
{
    // Each new engine restarts every dataset, which lets PageStream go back to an earlier page.
    for (ReportDataset *ds : report_.Datasets()) {
        ds->Refresh();
        ds->First();
    }
}

int PrepareEngine::CountPages(Report &report)
{
    PrepareEngine layout(report, 0, Mode::Count);
    int count = 0;
    for (PreparedPage page; layout.Next(&page);)
        ++count;
    return count;
}

bool PrepareEngine::Next(PreparedPage *page)
{
    // A Step may finish no page, for example when it places one row mid-page. A page is queued
    // only when the next page starts or the layout ends.
    while (ready_.isEmpty() && !done_)
        Step();
    if (ready_.isEmpty())
        return false;
    *page = ready_.takeFirst();
    return true;
}

QVariant PrepareEngine::FieldValue(const QString &dataSet, const QString &field)
{
    ReportDataset *ds = report_.FindDataset(dataSet);
    if (!ds)
        throw ExpressionError(Tr("未知的数据集 “%1”").arg(dataSet));
    if (!ds->HasField(field))
        throw ExpressionError(Tr("数据集 “%1” 没有字段 “%2”").arg(dataSet, field));
    return ds->Value(field);
}

bool PrepareEngine::CallFunction(const QString &name, const QVariantList &args, QVariant &result)
{
    const ReportFunction *function = report_.FindFunction(name);
    if (!function)
        return false;
    if (args.size() != function->argumentCount)
        throw ExpressionError(Tr("函数 %1 需要 %2 个参数，实际有 %3 个")
                                  .arg(function->name)
                                  .arg(function->argumentCount)
                                  .arg(args.size()));
    if (!report_.handler_)
        throw ExpressionError(Tr("函数 %1 没有处理程序").arg(function->name));
    // An ExpressionError from handler_ passes through unchanged. Any other std::exception is
    // rewrapped with the function's name, so callers see one error type.
    try {
        report_.handler_(name, args, result);
    } catch (const ExpressionError &) {
        throw;
    } catch (const std::exception &e) {
        throw ExpressionError(Tr("函数 %1 出错：%2").arg(function->name, QString::fromUtf8(e.what())));
    }
    return true;
}

bool PrepareEngine::Variable(const QString &name, QVariant &value)
{
    const QString key = name.toUpper();
    if (key == QLatin1String("PAGE#") || key == QLatin1String("PAGE")) {
        // pagesStarted_ is the number of the page being filled, counted from 1, and it includes
        // skipped pages.
        value = pagesStarted_;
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

// One move: a free page, the start or the end of a banded page, or one band placed.
void PrepareEngine::Step()
{
    const QList<ReportPage> &pages = report_.layout_.pages;
    // Past the last layout page, the page still being filled is queued and the engine is done.
    if (layoutPage_ == pages.size()) {
        FlushPage();
        done_ = true;
        return;
    }
    const ReportPage &page = pages.at(layoutPage_);
    if (page.bands.isEmpty()) {
        FreePage(page);
        ++layoutPage_;
    } else if (!inBandedPage_) {
        BeginBandedPage(page);
    } else if (band_ == bands_.size()) {
        FinishBandedPage(page);
        inBandedPage_ = false;
        ++layoutPage_;
    } else if (bands_.at(band_)->type == ReportBand::Type::MasterData) {
        StepData(*bands_.at(band_), page);
    } else {
        Flow(*bands_.at(band_++), page);
    }
}

void PrepareEngine::NewPage(const ReportPage &page)
{
    FlushPage();
    page_.emplace();
    page_->sizeMm = QSizeF(page.widthMm, page.heightMm);
    page_->landscape = page.landscape;
    ++pagesStarted_;
}

void PrepareEngine::FlushPage()
{
    if (page_)
        ready_ << std::move(*page_);
    page_.reset();
}

void PrepareEngine::Place(const ReportObject &o, QPointF originMm)
{
    // Pages are numbered from 1 here, so with placeFrom_ 3 the pages at indices 0 to 2 come out
    // empty while their rows are still walked.
    if (pagesStarted_ <= placeFrom_)
        return;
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
        // Any other kind decodes its image bytes each time it is placed.
        item.picture = QImage::fromData(o.image);
    }
    page_->items << item;
}

void PrepareEngine::FreePage(const ReportPage &page)
{
    NewPage(page);
    const QPointF origin(page.leftMargin, page.topMargin);
    for (const ReportObject &o : page.objects)
        Place(o, origin);
}

void PrepareEngine::PlaceBand(const ReportBand &band, double y, const ReportPage &page)
{
    for (const ReportObject &o : band.objects)
        Place(o, QPointF(page.leftMargin, y));
}

void PrepareEngine::BeginBandedPage(const ReportPage &page)
{
    using T = ReportBand::Type;
    double footer = 0;
    for (const ReportBand &band : page.bands)
        if (band.type == T::PageFooter)
            footer += BandHeight(band);
    // limit_ is the lowest point the body may reach. For a page 297 high with a bottom margin of
    // 10 and footers of 20, bands must end by 267.
    limit_ = page.heightMm - page.bottomMargin - footer;
    if (page.heightMm - page.topMargin - page.bottomMargin <= footer)
        throw ExpressionError(Tr("页面 “%1” 放不下页脚").arg(page.name));
    bands_.clear();
    // Titles come first, then data bands, then summaries, each kind in layout order. Page headers
    // and footers stay out of bands_ because they repeat on every page.
    for (T type : {T::ReportTitle, T::MasterData, T::ReportSummary})
        for (const ReportBand &band : page.bands)
            if (band.type == type)
                bands_ << &band;
    band_ = 0;
    inBandedPage_ = true;
    line_ = 0;
    StartBandedPage(page);
}

void PrepareEngine::StartBandedPage(const ReportPage &page)
{
    if (page_ && pageOpen_)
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

void PrepareEngine::FinishBandedPage(const ReportPage &page)
{
    double footer = 0;
    for (const ReportBand &band : page.bands)
        if (band.type == ReportBand::Type::PageFooter)
            footer += BandHeight(band);
    // Footers stack downward from limit_, so the last one ends at the bottom margin.
    double y = page.heightMm - page.bottomMargin - footer;
    for (const ReportBand &band : page.bands)
        if (band.type == ReportBand::Type::PageFooter) {
            PlaceBand(band, y, page);
            y += BandHeight(band);
        }
    pageOpen_ = false;
}

void PrepareEngine::Flow(const ReportBand &band, const ReportPage &page)
{
    const double h = BandHeight(band);
    // A band that would pass limit_ moves to a new page, except when the page body is still empty;
    // a band taller than the body is placed there anyway. The 1e-6 absorbs rounding in summed
    // heights. With limit_ 267, y_ 260 and a 10 mm band, 270 passes 267, so the band starts the
    // next page.
    if (y_ + h > limit_ + 1e-6 && y_ > bodyStart_ + 1e-6)
        StartBandedPage(page);
    PlaceBand(band, y_, page);
    y_ += h;
}

// A data band: once per row of its dataset (once when it has none), one row a step.
void PrepareEngine::StepData(const ReportBand &band, const ReportPage &page)
{
    ReportDataset *ds = band.dataSet.isEmpty() ? nullptr : report_.FindDataset(band.dataSet);
    if (!band.dataSet.isEmpty() && !ds)
        throw ExpressionError(Tr("数据带 “%1” 的数据集 “%2” 不存在").arg(band.name, band.dataSet));
    // A data band without a dataset is placed once, with Line# 1.
    if (!ds) {
        line_ = 1;
        Flow(band, page);
        ++band_;
        return;
    }
    if (!inRows_) {
        inRows_ = true;
        line_ = 0;
        ds->First();
        // Counting needs only how many rows there are, not what they hold.
        rowCount_ = mode_ == Mode::Count ? ds->RecordCount() : 0;
    }
    // Count mode never advances the dataset, so it ends by counting rows, while Pages mode ends at
    // Eof. The rewind leaves the dataset at its first row for a later band or page.
    if (mode_ == Mode::Count ? line_ == rowCount_ : ds->Eof()) {
        ds->First();
        inRows_ = false;
        ++band_;
        return;
    }
    // line_ rises before the band is placed, so Line# is 1 for the first row.
    ++line_;
    Flow(band, page);
    if (mode_ == Mode::Pages)
        ds->Next();
}
