#include "ChequeListModel.h"

#include "Fonts.h"

QVariant ChequeListModel::data(const QModelIndex &index, int role) const
{
    // The active row stands out in bold Tahoma, as the header does.
    if (role == Qt::FontRole && index.row() == activeRow_ && activeRow_ >= 0) {
        return SansFont(11, true);
    }
    if (index.column() == Amount) {
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::DisplayRole) {
            const QVariant value = QSqlQueryModel::data(index, role);
            bool ok = false;
            const double amount = value.toDouble(&ok);
            return ok ? QVariant(QString::number(amount, 'f', 2)) : value;
        }
    }
    return QSqlQueryModel::data(index, role);
}

QVariant ChequeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The indicator column shows no row numbers, only the active row's marker.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section == activeRow_ ? QStringLiteral("▶") : QString();
    return QSqlQueryModel::headerData(section, orientation, role);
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
