#pragma once
// The rows of the cheque list as the grid shows them, read a page at a time as the grid
// shows them, so that no list, however long, is held in memory. The first page shows at
// once; a list longer than a page is counted meanwhile on a connection and a thread of
// its own, and grows to its full length when the count is in, so that the first screen
// does not wait for the count of a long list. Amounts with two decimals, void cheques
// greyed, and a marker beside the active row.
#include "data/ChequeStore.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QFutureWatcher>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <memory>

class TDataConnect;

class ChequeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns of the list (see ChequeStore::List).
    enum Column {
        Id,
        Date,
        Number,
        Type,
        Bank,
        Account,
        Amount,
        Payee,
        Note,
        Purpose,
        Password,
        LineCode,
        Status,
        VoidReason,
        VoidBy,
        VoidTime
    };
    // Rows read in one statement.
    static constexpr int PageSize = 64;

    explicit ChequeListModel(QObject *parent = nullptr);
    ~ChequeListModel() override;

    // Shows the list of filter on data's register, in the model's order: its first page is
    // read here, the other pages when they are shown. A list that fills the first page is
    // counted on a thread (see countingTotals); a shorter one is its first page, and its
    // totals are known at once. Throws DatabaseError, and then keeps the list it showed.
    void setList(TDataConnect &data, const ChequeFilter &filter);
    // Whether the list on show is still being counted: until then it holds the rows of its
    // first page and totals() is empty.
    bool countingTotals() const { return counting_; }
    // Waits for the count of the list on show, if it is being counted, and takes it in.
    void waitForTotals();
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
    // -1 when it is not listed, the list is sorted by a column, or it cannot be told. Waits
    // for the count when the row lies beyond the rows known so far.
    int rowOf(qint64 id);

Q_SIGNALS:
    // The totals of the list on show are known (and its rows all there), or being counted.
    void totalsChanged();
    // The list on show could not be read in full: a page whose rows now say so instead of
    // showing blank, or the count, which leaves the list at its first page. Once per list:
    // a page that failed is not read again until the next setList.
    void readFailed(const QString &message);

private:
    using Page = QList<QVariantList>;
    struct Count {
        ListTotals totals;
        QString error; // why it could not be counted; empty when it was
    };
    const Page *page(int number) const;
    ListRange rangeOf(int number) const;
    static Page readPage(QSqlQuery &rows, bool reversed);
    static ListTotals totalsOf(const Page &rows);
    static Count countBeside(const QString &connectionName, const ChequeFilter &filter, const SearchPlan &plan,
                             std::shared_ptr<const std::atomic_bool> dropped);
    // Stops the count that runs, if any: its list is no longer shown.
    void dropCount();
    void takeCount(const Count &count);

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
    // The count of the list on show, while counting_. The watcher says that a count is in
    // through the event loop, even when it was in before it was watched, and drops what a
    // count of a list shown before would say.
    bool counting_ = false;
    QFutureWatcher<Count> counter_;
    std::shared_ptr<std::atomic_bool> countDropped_;
};
