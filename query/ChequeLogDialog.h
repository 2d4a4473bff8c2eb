#pragma once
// The log of one cheque, as the query form opens it: every print, reprint, export, change
// and void, newest last, with the operator, the time and the printer, file, reason or what
// changed.
#include "data/ChequeLog.h"

#include <QDialog>

class QTableWidget;

class ChequeLogDialog : public QDialog {
    Q_OBJECT
public:
    ChequeLogDialog(const QString &chequeNumber, const QList<ChequeLogEntry> &entries, QWidget *parent = nullptr);

    QTableWidget *Entries() const { return table_; }

private:
    QTableWidget *table_;
};
