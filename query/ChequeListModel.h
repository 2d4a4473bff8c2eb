#pragma once
// The rows of the cheque list as the grid shows them: fetched lazily in batches from the
// open result set, amounts with two decimals, and a marker beside the active row.
#include <QSqlQueryModel>

class ChequeListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    // Columns of the result set (see ChequeStore::List).
    enum Column { Id, Date, Number, Type, Bank, Account, Amount, Payee, Note, Purpose, Password, LineCode };

    using QSqlQueryModel::QSqlQueryModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row the indicator column marks; -1 for none.
    void setActiveRow(int row);
    int activeRow() const { return activeRow_; }

    // Display text of a cell of row, empty when there is no such row.
    QString text(int row, Column column) const;

private:
    int activeRow_ = -1;
};
