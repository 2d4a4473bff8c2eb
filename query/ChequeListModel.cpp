#include "query/ChequeListModel.h"

#include "core/Fonts.h"
#include "data/ChequeLog.h"
#include "data/DataConnect.h"
#include "export/ChequeExport.h"

#include <QColor>
#include <QSqlRecord>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>

ChequeListModel::ChequeListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    connect(&counter_, &QFutureWatcher<Count>::finished, this, [this] {
        if (counting_)
            takeCount(counter_.result());
    });
}

ChequeListModel::~ChequeListModel()
{
    dropCount();
}

void ChequeListModel::setList(TDataConnect &data, const ChequeFilter &shown)
{
    ChequeFilter filter = shown;
    filter.order = order_;
    ChequeStore store(data);
    const SearchPlan plan = store.Plan(filter);
    auto first = store.ListPage(filter, plan, {{}, false, 0, PageSize});
    QStringList headers;
    const QSqlRecord record = first->record();
    for (int column = 0; column < record.count(); ++column)
        headers << record.fieldName(column);
    Page rows = readPage(*first, false);
    const bool whole = rows.size() < PageSize;

    beginResetModel();
    dropCount();
    counting_ = !whole;
    data_ = &data;
    filter_ = filter;
    plan_ = plan;
    totals_ = whole ? totalsOf(rows) : ListTotals{};
    count_ = int(rows.size());
    headers_ = headers;
    pages_.clear();
    pages_.insert(0, new Page(std::move(rows)));
    failedPages_.clear();
    activeRow_ = -1;
    endResetModel();
    Q_EMIT totalsChanged();
    if (!counting_)
        return;
    countDropped_ = std::make_shared<std::atomic_bool>(false);
    counter_.setFuture(
        QtConcurrent::run(&ChequeListModel::countBeside, data.ConnectionName(), filter, plan, countDropped_));
}

void ChequeListModel::dropCount()
{
    if (countDropped_)
        *countDropped_ = true;
    countDropped_.reset();
}

ChequeListModel::Count ChequeListModel::countBeside(const QString &connectionName, const ChequeFilter &filter,
                                                    const SearchPlan &plan,
                                                    std::shared_ptr<const std::atomic_bool> dropped)
{
    TDataConnect side;
    if (!side.ConnectBeside(connectionName))
        return {{}, side.LastError()};
    // A count whose list is no longer shown stops rather than keep a processor busy.
    side.StopWhen(dropped.get());
    try {
        return {ChequeStore(side).Totals(filter, plan), {}};
    } catch (const DatabaseError &error) {
        return {{}, error.message()};
    }
}

// The totals of a list that is all in one page, as ChequeStore::Totals counts them: void
// cheques apart, the others' amounts summed in whole fen.
ListTotals ChequeListModel::totalsOf(const Page &rows)
{
    ListTotals totals;
    for (const QVariantList &row : rows) {
        ++totals.rows;
        if (!row.at(VoidTime).isNull())
            ++totals.voided;
        else
            totals.fen += AmountInFen(row.at(Amount));
    }
    return totals;
}

void ChequeListModel::takeCount(const Count &count)
{
    counting_ = false;
    if (!count.error.isEmpty()) {
        Q_EMIT readFailed(QStringLiteral("提示：支票列表无法统计，请重新查询。\n%1").arg(count.error));
        return;
    }
    totals_ = count.totals;
    // Rows written or deleted by another cashier since the first page was read may make the
    // count differ from it either way.
    const int rows = int(qMin<qint64>(count.totals.rows, std::numeric_limits<int>::max()));
    if (rows > count_) {
        beginInsertRows({}, count_, rows - 1);
        count_ = rows;
        endInsertRows();
    } else if (rows < count_) {
        beginRemoveRows({}, rows, count_ - 1);
        count_ = rows;
        endRemoveRows();
    }
    Q_EMIT totalsChanged();
}

void ChequeListModel::waitForTotals()
{
    if (counting_)
        takeCount(counter_.result());
}

void ChequeListModel::clear()
{
    beginResetModel();
    dropCount();
    counting_ = false;
    data_ = nullptr;
    totals_ = {};
    count_ = 0;
    headers_.clear();
    pages_.clear();
    failedPages_.clear();
    activeRow_ = -1;
    endResetModel();
    Q_EMIT totalsChanged();
}

int ChequeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count_;
}

int ChequeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

ChequeListModel::Page ChequeListModel::readPage(QSqlQuery &rows, bool reversed)
{
    Page page;
    const int columns = rows.record().count();
    for (bool ok = rows.isValid(); ok; ok = rows.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row << rows.value(column);
        page << row;
    }
    if (reversed)
        std::reverse(page.begin(), page.end());
    return page;
}

// The statement's stretch for a page: in the newest-first order after the key of a
// neighbouring page that is at hand, otherwise counted from the nearer end of the list, so
// that the first and the last pages and the pages beside those on show are read straight
// from the index. Reading on from a key seen, the grid neither repeats nor skips a row when
// another cashier writes or deletes cheques meanwhile; a list sorted by a column is read
// by position, and may.
ListRange ChequeListModel::rangeOf(int number) const
{
    const qint64 first = qint64(number) * PageSize;
    const qint64 size = qMin<qint64>(PageSize, count_ - first);
    const bool byKey = filter_.order.column < 0;
    if (const Page *before = pages_.object(number - 1); byKey && before && !before->isEmpty())
        return {before->last().at(Id).toLongLong(), false, 0, size};
    if (const Page *after = pages_.object(number + 1); byKey && after && !after->isEmpty())
        return {after->first().at(Id).toLongLong(), true, 0, size};
    const qint64 fromEnd = count_ - first - size;
    if (first <= fromEnd)
        return {{}, false, first, size};
    return {{}, true, fromEnd, size};
}

const ChequeListModel::Page *ChequeListModel::page(int number) const
{
    if (const Page *cached = pages_.object(number))
        return cached;
    if (!data_ || failedPages_.contains(number))
        return nullptr;
    const ListRange range = rangeOf(number);
    Page rows;
    try {
        rows = readPage(*ChequeStore(*data_).ListPage(filter_, plan_, range), range.oldestFirst);
    } catch (const DatabaseError &error) {
        const bool first = failedPages_.isEmpty();
        failedPages_.insert(number);
        // data() reads pages, so this is a const path; the signal tells the form.
        if (first)
            Q_EMIT const_cast<ChequeListModel *>(this)->readFailed(
                QStringLiteral("提示：支票列表有些行无法读取，请重新查询。\n%1").arg(error.message()));
        return nullptr;
    }
    auto *read = new Page(std::move(rows));
    pages_.insert(number, read);
    return read;
}

QVariant ChequeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count_ || index.column() >= headers_.size())
        return {};
    // The active row stands out in bold Tahoma, as the header does.
    if (role == Qt::FontRole && index.row() == activeRow_)
        return SansFont(11, true);
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ForegroundRole)
        return {};
    const Page *rows = page(index.row() / PageSize);
    const int row = index.row() % PageSize;
    if (!rows && failedPages_.contains(index.row() / PageSize)) {
        // A row that could not be read is marked as such, not shown as an empty cheque.
        if (role == Qt::ForegroundRole)
            return QColor(Qt::red);
        return index.column() == Date ? QVariant(QStringLiteral("（无法读取）")) : QVariant();
    }
    if (!rows || row >= rows->size())
        return {};
    if (role == Qt::ForegroundRole)
        return rows->at(row).at(VoidTime).isNull() ? QVariant() : QVariant(QColor(Qt::gray));
    const QVariant value = rows->at(row).at(index.column());
    if (index.column() == VoidTime)
        return ChequeLog::TimeText(value);
    if (index.column() == Amount && role == Qt::DisplayRole) {
        bool ok = false;
        const double amount = value.toDouble(&ok);
        return ok ? QVariant(QString::number(amount, 'f', 2)) : value;
    }
    return value;
}

QVariant ChequeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The indicator column shows no row numbers, only the active row's marker.
    if (orientation == Qt::Vertical)
        return section == activeRow_ ? QStringLiteral("▶") : QString();
    return headers_.value(section);
}

void ChequeListModel::setActiveRow(int row)
{
    if (row == activeRow_)
        return;
    const int old = activeRow_;
    activeRow_ = row;
    for (const int changed : {old, row}) {
        if (changed >= 0 && changed < rowCount()) {
            Q_EMIT headerDataChanged(Qt::Vertical, changed, changed);
            Q_EMIT dataChanged(index(changed, 0), index(changed, columnCount() - 1), {Qt::FontRole});
        }
    }
}

QString ChequeListModel::text(int row, Column column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return data(index(row, column)).toString();
}

int ChequeListModel::rowOf(qint64 id)
{
    if (!data_ || filter_.order.column >= 0)
        return -1;
    qint64 row = -1;
    try {
        row = ChequeStore(*data_).RowOf(filter_, plan_, id);
    } catch (const DatabaseError &) {
        return -1;
    }
    if (row >= count_)
        waitForTotals();
    return row >= 0 && row < count_ ? int(row) : -1;
}
