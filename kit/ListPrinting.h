#pragma once
// Printing the query form's list of cheques: the print pipeline implements it with the
// list layout "print/支票数据.fr3"; tests use a double that records the call.
#include "data/ChequeStore.h"

class QWidget;

class ListPrinting {
public:
    virtual ~ListPrinting() = default;
    // Lays out every cheque of filter's list (also the rows the grid has not shown yet),
    // with the date range of the query for the heading, and shows the modal preview.
    virtual void Run(const ChequeFilter &filter, QWidget *owner) = 0;
};
