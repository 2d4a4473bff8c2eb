#pragma once
// Printing the query form's list of cheques: the print pipeline implements it with the
// list layout "print/支票数据.fr3"; tests use a double that records the call.
#include <QDate>

class QSqlQueryModel;
class QWidget;

class ListPrinting {
public:
    virtual ~ListPrinting() = default;
    // Lays out every row of list (fetching the rows the grid has not fetched yet), with
    // the date range of the query for the heading, and shows the modal preview.
    virtual void Run(QSqlQueryModel &list, const QDate &dateFrom, const QDate &dateTo, QWidget *owner) = 0;
};
