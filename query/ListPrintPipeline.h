#pragma once
// Printing the query form's list: binds "票据数据" to the list, "清单汇总" to its date
// range, count and total, loads "print/支票数据.fr3" into the form's report object
// (frxReport1), prepares it and shows the preview, from which the cashier prints.
#include "ListPrinting.h"
#include "Report.h"
#include "ReportDataset.h"

#include <QObject>
#include <QStandardItemModel>
#include <memory>

class Dialogs;
class ReportUi;
class TDataConnect;

class ListPrintPipeline : public QObject, public ListPrinting {
    Q_OBJECT
public:
    // ui is borrowed; without one the pipeline uses the real preview window.
    ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui = nullptr, QObject *parent = nullptr);
    ~ListPrintPipeline() override;

    void Run(QAbstractItemModel &list, const QDate &dateFrom, const QDate &dateTo, QWidget *owner) override;

    Report &report() { return report_; }

private:
    TDataConnect &data_;
    Dialogs &dialogs_;
    std::unique_ptr<ReportUi> ownUi_;
    ReportUi &ui_;
    Report report_;
    QStandardItemModel totalsRow_;
    ReportDataset totals_;
};

// The sum of the amounts in column of list, exact to the fen, as "1234.50".
QString ListTotal(const QAbstractItemModel &list, int column);
