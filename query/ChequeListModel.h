#pragma once
// The rows of the cheque list as the grid shows them: counted at once, so the scroll bar
// is true from the start, and read a page at a time as the grid shows them, so that no
// list, however long, is held in memory. Amounts with two decimals, void cheques greyed,
// and a marker beside the active row.
#include "ChequeStore.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QSet>
#include <QStringList>

class TDataConnect;

class ChequeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns of the list (see ChequeStore::List).
    enum Column {
        Id, Date, Number, Type, Bank, Account, Amount, Payee, Note, Purpose, Password, LineCode,
        Status, VoidReason, VoidBy, VoidTime
    };
    // Rows read in one statement.
    static constexpr int PageSize = 256;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows the list of filter on data's register, in the model's order: its totals and its
    // first page are read here, the other pages when they are shown. Throws DatabaseError,
    // and then keeps the list it showed.
    void setList(TDataConnect &data, const ChequeFilter &filter);
    // The order of the lists shown from now on (newest first by default); the list on show
    // keeps its order until setList.
    void setOrder(const ListOrder &order) { order_ = order; }
    // The filter of the list on show, with its order.
    const ChequeFilter &filter() const { return filter_; }
    // The count, void count and sum of the list on show.
    const ListTotals &totals() const { return totals_; }
    // Shows no list.
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row the indicator column marks; -1 for none.
    void setActiveRow(int row);
    int activeRow() const { return activeRow_; }

    // Display text of a cell of row, empty when there is no such row.
    QString text(int row, Column column) const;

    // The row of the cheque with the key in the list on show, in the newest-first order;
    // -1 when it is not listed, the list is sorted by a column, or it cannot be told.
    int rowOf(qint64 id) const;

Q_SIGNALS:
    // A page of the list on show could not be read; its rows say so instead of showing
    // blank. Once per list: a page that failed is not read again until the next setList.
    void pageFailed(const QString &message);

private:
    using Page = QList<QVariantList>;
    const Page *page(int number) const;
    ListRange rangeOf(int number) const;
    static Page readPage(QSqlQuery &rows, bool reversed);

    TDataConnect *data_ = nullptr;
    ChequeFilter filter_;
    SearchPlan plan_;
    ListOrder order_;
    ListTotals totals_;
    int count_ = 0;
    QStringList headers_;
    // The pages read last; a page is found from a neighbour's key where one is at hand.
    mutable QCache<int, Page> pages_{64};
    mutable QSet<int> failedPages_;
    int activeRow_ = -1;
};
