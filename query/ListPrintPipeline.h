#pragma once
// Printing the query form's list: binds "票据数据" to the list, "清单汇总" to its date
// range, count and total, loads "print/支票数据.fr3" into the form's report object
// (frxReport1), prepares it and shows the preview, from which the cashier prints.
// ListReport does the preparing, for the form and for zavuve-admin.
#include "ListPrinting.h"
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

    // Lays out every row of list, with the date range of the query for the heading. Returns
    // a message for the cashier, empty once report() holds the prepared pages.
    QString Prepare(QAbstractItemModel &list, const QDate &dateFrom, const QDate &dateTo);

    Report &report() { return report_; }

private:
    TDataConnect &data_;
    Report report_;
    QStandardItemModel totalsRow_;
    ReportDataset totals_;
};

class ListPrintPipeline : public QObject, public ListPrinting {
    Q_OBJECT
public:
    // ui is borrowed; without one the pipeline uses the real preview window.
    ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui = nullptr, QObject *parent = nullptr);
    ~ListPrintPipeline() override;

    void Run(QAbstractItemModel &list, const QDate &dateFrom, const QDate &dateTo, QWidget *owner) override;

    Report &report() { return list_.report(); }

private:
    Dialogs &dialogs_;
    std::unique_ptr<ReportUi> ownUi_;
    ReportUi &ui_;
    ListReport list_;
};

// The sum of the amounts in column of list, exact to the fen, as "1234.50"; a row with a
// void time (ChequeListModel::VoidTime) is left out.
QString ListTotal(const QAbstractItemModel &list, int column);
