#pragma once
// A read-only list grid over the rows of a query: one fixed header row, a narrow
// fixed column on the left, cells selected one at a time, no editing. A double
// click anywhere on it (cells, empty space or headers) reports DblClick; the
// handler acts on the current row.
#include <QStandardItemModel>
#include <QTableView>

class QSqlQuery;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    // Replaces the rows by those of query, which stands on its first row (or on none).
    // The first row becomes the current row.
    void SetResult(QSqlQuery &query);
    // Widths of the columns from the first; width 0 hides a column.
    void SetColumnWidths(const QList<int> &widths);
    // Whether the user may drag the column borders.
    void SetColumnsResizable(bool resizable);

    int RowCount() const;
    // Display text of column in the current row; empty when there is no current row.
    QString CellText(int column) const;
    // Makes the first row whose column 0 reads key the current row; false when none does.
    bool SelectKey(const QString &key);

Q_SIGNALS:
    void DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectRow(int row);

    QStandardItemModel model_;
};
