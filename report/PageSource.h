#pragma once
// Pages to draw, print or show, in order and as often as asked: the pages a report
// prepared whole, or a long list prepared page by page as it is drawn.
#include "report/PreparedReport.h"

#include <QList>
#include <memory>
#include <utility>

class PrepareEngine;
class Report;

class PageSource {
public:
    virtual ~PageSource() = default;
    virtual PrintSettings Settings() const = 0;
    virtual int PageCount() const = 0;
    // The page at index (from 0), valid until the next call; nullptr with ErrorString()
    // when it cannot be prepared.
    virtual const PreparedPage *Page(int index) = 0;
    virtual QString ErrorString() const { return {}; }
};

// Pages prepared whole beforehand.
class PreparedPages : public PageSource {
public:
    explicit PreparedPages(PreparedReport pages)
        : pages_(std::move(pages))
    {
    }
    PrintSettings Settings() const override { return pages_; }
    int PageCount() const override { return int(pages_.pages.size()); }
    const PreparedPage *Page(int index) override
    {
        return index >= 0 && index < PageCount() ? &pages_.pages[index] : nullptr;
    }

private:
    PreparedReport pages_;
};

// A report's pages prepared one at a time as they are asked for, from its layout and the
// datasets bound to it, so that memory does not grow with the length of a list: the next
// page comes at once, an earlier one is prepared again from the first page (reading the
// rows before it without laying out their objects). The last few pages asked for are kept.
class PageStream : public PageSource {
public:
    // Counts the pages without reading the rows. report and its datasets must outlive it.
    explicit PageStream(Report &report);
    ~PageStream() override;

    Report &report() { return report_; }
    PrintSettings Settings() const override;
    int PageCount() const override { return count_; }
    const PreparedPage *Page(int index) override;
    QString ErrorString() const override { return error_; }

private:
    static constexpr int KeptPages = 8;

    Report &report_;
    int count_ = 0;
    std::unique_ptr<PrepareEngine> engine_;
    int next_ = 0; // the page engine_ gives next
    QList<std::pair<int, PreparedPage>> kept_;
    QString error_;
};
