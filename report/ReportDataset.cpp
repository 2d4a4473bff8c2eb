/*
 * Holds a named dataset's rows from one of three sources and walks them. Refresh copies a bound
 * query or item model into fields_ and rows_, and First, Next, Eof and Value walk that copy with
 * current_. Rows bound by BindRows are never copied: stream() runs the opener on first read, and
 * First drops the statement so that the next read runs it again. A forward-only query is read
 * once, and its rows are kept in forwardRows_ for later Refreshes.
 */
#include "report/ReportDataset.h"

#include "report/Expression.h"

#include <QAbstractItemModel>
#include <QSqlError>
#include <QSqlField>

ReportDataset::ReportDataset(const QString &userName, QObject *parent)
    : QObject(parent)
    , userName_(userName)
{
}

void ReportDataset::BindQuery(std::unique_ptr<QSqlQuery> query)
{
    Unbind();
    query_ = std::move(query);
    Refresh();
}

void ReportDataset::BindModel(QAbstractItemModel *model)
{
    Unbind();
    model_ = model;
    Refresh();
}

void ReportDataset::BindRows(QueryOpener open, int rowCount)
{
    Unbind();
    open_ = std::move(open);
    // Nothing runs yet; the statement runs on first read.
    rowCount_ = rowCount;
}

void ReportDataset::Unbind()
{
    query_.reset();
    open_ = nullptr;
    stream_.reset();
    rowCount_ = 0;
    forwardRows_.clear();
    readOnce_ = false;
    model_ = nullptr;
    fields_.clear();
    rows_.clear();
    current_ = 0;
}

void ReportDataset::Refresh()
{
    fields_.clear();
    rows_.clear();
    current_ = 0;
    stream_.reset(); // bound rows are read afresh when they are read
    if (query_) {
        const QSqlRecord record = query_->record();
        for (int i = 0; i < record.count(); ++i)
            fields_ << record.fieldName(i);
        if (query_->isActive() && query_->isSelect()) {
            if (query_->isForwardOnly() && readOnce_) {
                rows_ = forwardRows_; // a forward-only result set cannot be read again
                return;
            }
            // A forward-only result set is read from the row it stands on.
            bool ok = query_->isForwardOnly() ? (query_->isValid() || query_->next()) : query_->first();
            for (; ok; ok = query_->next()) {
                QVariantList row;
                for (int i = 0; i < fields_.size(); ++i)
                    row << query_->value(i);
                rows_ << row;
            }
            // Scrollable queries are read again from first() on each Refresh instead.
            if (query_->isForwardOnly()) {
                forwardRows_ = rows_;
                readOnce_ = true;
            }
        }
    } else if (model_) {
        for (int c = 0; c < model_->columnCount(); ++c)
            fields_ << model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        for (int r = 0; r < model_->rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < fields_.size(); ++c)
                row << model_->data(model_->index(r, c), Qt::EditRole);
            rows_ << row;
        }
    }
}

QSqlQuery &ReportDataset::stream() const
{
    if (!stream_) {
        // Opening reloads fields_ from the new statement and steps onto its first row, so
        // afterwards the statement stands on row 0, or is invalid when there are no rows.
        stream_ = open_();
        if (!stream_ || !stream_->isActive())
            throw ExpressionError(QStringLiteral("数据集 “%1” 无法读取：%2")
                                      .arg(userName_, stream_ ? stream_->lastError().text() : QString()));
        const QSqlRecord record = stream_->record();
        fields_.clear();
        for (int i = 0; i < record.count(); ++i)
            fields_ << record.fieldName(i);
        forward();
    }
    return *stream_;
}

void ReportDataset::forward() const
{
    // A false next() without an error means the rows ran out; the statement is then invalid, which
    // Eof reports.
    if (!stream_->next() && stream_->lastError().isValid())
        throw ExpressionError(QStringLiteral("数据集 “%1” 无法读取：%2").arg(userName_, stream_->lastError().text()));
}

void ReportDataset::First()
{
    // A result set read forward only is run again, but only when its rows are read.
    if (open_ && current_ != 0)
        stream_.reset();
    current_ = 0;
}

void ReportDataset::Next()
{
    if (open_) {
        // On an unopened statement, stream() lands on row 0 and forward() then moves to row 1,
        // matching current_ going from 0 to 1.
        stream();
        forward();
    }
    ++current_;
}

bool ReportDataset::Eof() const
{
    return open_ ? !stream().isValid() : current_ >= rows_.size();
}

QStringList ReportDataset::FieldNames() const
{
    if (open_)
        stream();
    return fields_;
}

bool ReportDataset::HasField(const QString &field) const
{
    return FieldNames().contains(field, Qt::CaseInsensitive);
}

int ReportDataset::column(const QString &field) const
{
    // An exact match wins over a case-insensitive one: with fields "Amount" and "amount", "amount"
    // gives 1 and "AMOUNT" gives 0.
    const int exact = int(fields_.indexOf(field));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportDataset::Value(const QString &field) const
{
    if (open_) {
        const QSqlQuery &row = stream();
        const int c = column(field);
        return c >= 0 && row.isValid() ? row.value(c) : QVariant();
    }
    const int c = column(field);
    if (c < 0 || current_ < 0 || current_ >= rows_.size())
        return {};
    return rows_[current_].value(c);
}
