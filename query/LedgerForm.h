#pragma once
// The register of cheque books (支票登记簿): every leaf of every registered book in order with
// what became of it (ChequeLedger), the numbers used outside the books and the skipped
// leaves marked; an unused leaf spoiled by hand is voided blank from here; the ledger is
// exported as the query's list is.
#include "data/ChequeLedger.h"
#include "export/ChequeExport.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
struct Services;

class TfrmLedger : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLedger(Services &services, QWidget *parent = nullptr);

    static QString Caption();

    // Reads the ledger again; a database error is shown and the table kept.
    void Refresh();
    // Asks the reason and voids the current row's leaf blank (it must be unused).
    void btnVoidBlankClick();
    void btnExportExcelClick();
    void btnExportCsvClick();

    QTableWidget *Grid() const { return grid_; }
    const QList<LedgerRow> &Rows() const { return rows_; }

private:
    void exportTo(ExportFormat format);
    void showError(const QString &text);

    Services &services_;
    QList<LedgerRow> rows_;
    QTableWidget *grid_;
    QLabel *summary_;
};
