#pragma once
// Lays a report's pages out one at a time from its layout and datasets, so that a list of
// any length is prepared without holding more than the page being filled.
#include "report/Expression.h"
#include "report/PreparedReport.h"

#include <QList>
#include <optional>

class Report;
class ReportDataset;

class PrepareEngine : public ExpressionContext {
public:
    enum class Mode {
        Pages, // every object with its text
        Count, // the pages only, to count them: no row is read, no text expanded
    };

    // Starts at the first page, every dataset read afresh from its first row. totalPages
    // is what TotalPages# says.
    PrepareEngine(Report &report, int totalPages, Mode mode = Mode::Pages);

    // The next page; false after the last. Throws ExpressionError naming the object whose
    // expression failed.
    bool Next(PreparedPage *page);
    // Pages before index (from 0) that are not yet started come out empty: their rows are
    // read, their objects not placed. To go quickly to a page far on.
    void SkipPagesBefore(int index) { placeFrom_ = index; }

    // The number of pages of the report. Throws ExpressionError.
    static int CountPages(Report &report);

    QVariant FieldValue(const QString &dataSet, const QString &field) override;
    bool CallFunction(const QString &name, const QVariantList &args, QVariant &result) override;
    bool Variable(const QString &name, QVariant &value) override;

private:
    void Step();
    void NewPage(const ReportPage &page);
    void FlushPage();
    void Place(const ReportObject &o, QPointF originMm);
    void FreePage(const ReportPage &page);
    void PlaceBand(const ReportBand &band, double y, const ReportPage &page);
    void BeginBandedPage(const ReportPage &page);
    void StartBandedPage(const ReportPage &page);
    void FinishBandedPage(const ReportPage &page);
    void Flow(const ReportBand &band, const ReportPage &page);
    void StepData(const ReportBand &band, const ReportPage &page);

    Report &report_;
    const int totalPages_;
    const Mode mode_;
    int placeFrom_ = 0; // the first page whose objects are placed

    int layoutPage_ = 0;              // the layout page being prepared
    bool inBandedPage_ = false;       // its bands are being placed
    QList<const ReportBand *> bands_; // in the order they are placed: titles, data, summaries
    int band_ = 0;                    // the next of bands_
    bool inRows_ = false;             // a data band is going through its dataset's rows
    int rowCount_ = 0;                // Count mode: the rows of that dataset

    std::optional<PreparedPage> page_; // the page being filled
    QList<PreparedPage> ready_;        // pages complete, not yet handed out
    bool done_ = false;
    int pagesStarted_ = 0;
    int line_ = 0;
    double y_ = 0;
    double limit_ = 0;
    double bodyStart_ = 0;
    bool pageOpen_ = false;
};
