/*
 * Serves a report's pages one at a time. The page count comes from one counting pass at
 * construction. Each page is produced by a PrepareEngine that only moves forward, and it is
 * rebuilt from the first page when an earlier page is wanted. The last KeptPages pages served are
 * kept for repeated requests.
 */
#include "report/PageSource.h"

#include "report/PrepareEngine.h"
#include "report/Report.h"

PageStream::PageStream(Report &report)
    : report_(report)
{
    try {
        // When counting throws, count_ stays 0, so every Page call returns nullptr and error_
        // keeps the message.
        count_ = PrepareEngine::CountPages(report_);
    } catch (const ExpressionError &e) {
        error_ = e.Message();
    }
}

PageStream::~PageStream() = default;

PrintSettings PageStream::Settings() const
{
    return report_.Settings();
}

const PreparedPage *PageStream::Page(int index)
{
    for (const auto &[number, page] : kept_)
        if (number == index)
            return &page;
    if (index < 0 || index >= count_)
        return nullptr;
    try {
        // Going back needs a new engine, which rereads every dataset from its first row.
        if (!engine_ || index < next_) {
            engine_ = std::make_unique<PrepareEngine>(report_, count_);
            next_ = 0;
        }
        engine_->SkipPagesBefore(index);
        PreparedPage page;
        for (; next_ <= index; ++next_)
            if (!engine_->Next(&page)) {
                // The rows changed since the pages were counted.
                error_ = QStringLiteral("报表只有 %1 页，没有第 %2 页。").arg(next_).arg(index + 1);
                engine_.reset();
                return nullptr;
            }
        if (kept_.size() == KeptPages)
            kept_.removeFirst();
        kept_.append({index, std::move(page)});
        return &kept_.last().second;
    } catch (const ExpressionError &e) {
        error_ = e.Message();
        engine_.reset();
        return nullptr;
    }
}
