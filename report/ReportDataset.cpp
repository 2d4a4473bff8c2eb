#include "ReportDataset.h"

#include <QAbstractItemModel>
#include <QSqlField>

ReportDataset::ReportDataset(const QString &userName, QObject *parent)
    : QObject(parent), userName_(userName)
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

void ReportDataset::Unbind()
{
    query_.reset();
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

QStringList ReportDataset::FieldNames() const
{
    return fields_;
}

bool ReportDataset::HasField(const QString &field) const
{
    return fields_.contains(field, Qt::CaseInsensitive);
}

QVariant ReportDataset::Value(const QString &field) const
{
    const int column = fields_.indexOf(field) >= 0
        ? fields_.indexOf(field)
        : int(std::find_if(fields_.begin(), fields_.end(),
                           [&](const QString &f) { return f.compare(field, Qt::CaseInsensitive) == 0; })
              - fields_.begin());
    if (column >= fields_.size() || current_ < 0 || current_ >= rows_.size())
        return {};
    return rows_[current_].value(column);
}
