#pragma once
// The query form's list laid out for printing: binds "票据数据" to the list, "清单汇总" to
// its date range, count and total, and loads "print/支票数据.fr3". The list is read forward
// only and its pages prepared one at a time as they are shown, printed or exported, so that
// a register of any size prints in bounded memory. Used by the list's print pipeline and by
// zavuve-admin.
#include "data/ChequeStore.h"
#include "report/PageSource.h"
#include "report/Report.h"
#include "report/ReportDataset.h"

#include <QStandardItemModel>
#include <memory>

class TDataConnect;

// The list laid out with "print/支票数据.fr3" in the program folder, without any window.
class ListReport {
public:
    explicit ListReport(TDataConnect &data);
    // Lets go of the list's statement.
    ~ListReport();

    // Reads the count and the total of filter's list, binds its rows and loads the layout;
    // the rows are read again as pages() are drawn. Returns a message for the cashier, empty
    // once pages() can be drawn.
    QString Prepare(const ChequeFilter &filter);

    Report &report() { return report_; }
    PageStream &pages() { return *pages_; }
    // The cheques in the list.
    int Rows() const { return rows_; }

private:
    TDataConnect &data_;
    Report report_;
    QStandardItemModel totalsRow_;
    ReportDataset totals_;
    std::unique_ptr<PageStream> pages_;
    int rows_ = 0;
};
