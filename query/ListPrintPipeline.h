#pragma once
// Printing the query form's list: binds "票据数据" to the list, "清单汇总" to its date
// range, count and total, loads "print/支票数据.fr3" into the form's report object
// (frxReport1) and shows the preview, from which the cashier prints. The list is read
// forward only and its pages prepared one at a time as they are shown, printed or
// exported, so that a register of any size prints in bounded memory. ListReport does the
// preparing, for the form and for zavuve-admin.
#include "ChequeStore.h"
#include "ListPrinting.h"
#include "PageSource.h"
#include "Report.h"
#include "ReportDataset.h"

#include <QObject>
#include <QStandardItemModel>
#include <memory>

class Dialogs;
class ReportUi;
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

class ListPrintPipeline : public QObject, public ListPrinting {
    Q_OBJECT
public:
    // ui is borrowed; without one the pipeline uses the real preview window.
    ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui = nullptr, QObject *parent = nullptr);
    ~ListPrintPipeline() override;

    void Run(const ChequeFilter &filter, QWidget *owner) override;

private:
    TDataConnect &data_;
    Dialogs &dialogs_;
    std::unique_ptr<ReportUi> ownUi_;
    ReportUi &ui_;
};
