/*
 * A read-only table view that copies one query's result into its own QStandardItemModel, with a
 * blank fixed-width row header, fixed column widths by default and single-cell selection.
 * SetResult loads the rows, and SetColumnWidths hides or sizes columns. CellText and SelectKey
 * read and move the current row, and selectRow puts the current cell on the first column that is
 * not hidden. A double click on the cells or on either header emits DblClick.
 */
#include "basedata/DBGrid.h"

#include "core/Fonts.h"

#include <QEvent>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr int HeaderHeight = 22;
constexpr int FixedColumnWidth = 20;
constexpr int RowHeight = 22;
constexpr int DefaultColumnWidth = 64;
}

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent)
{
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    setFont(ProgramFont()); // Tahoma: the program font's face, at its size

    QHeaderView *top = horizontalHeader();
    top->setFixedHeight(HeaderHeight);
    top->setDefaultSectionSize(DefaultColumnWidth);
    // A minimum of 0 lets SetColumnWidths give a column any narrow width.
    top->setMinimumSectionSize(0);
    top->setSectionsClickable(false);
    top->setStretchLastSection(false);
    top->setHighlightSections(false);

    QHeaderView *left = verticalHeader();
    left->setFixedWidth(FixedColumnWidth);
    left->setSectionResizeMode(QHeaderView::Fixed);
    left->setDefaultSectionSize(RowHeight);
    left->setSectionsClickable(false);
    left->setHighlightSections(false);

    SetColumnsResizable(false);

    // All three viewports are filtered, so a double click on the cells or on either header raises
    // DblClick.
    viewport()->installEventFilter(this);
    top->viewport()->installEventFilter(this);
    left->viewport()->installEventFilter(this);
}

void DBGrid::SetResult(QSqlQuery &query)
{
    model_.clear();
    const QSqlRecord record = query.record();
    QStringList headers;
    for (int c = 0; c < record.count(); ++c)
        headers << record.fieldName(c);
    model_.setColumnCount(headers.size());
    model_.setHorizontalHeaderLabels(headers);

    // Rows are read from the query's current row onward, so the query must already be on its first
    // row; a query not on a row gives a grid with headers only.
    if (query.isValid()) {
        do {
            QList<QStandardItem *> cells;
            for (int c = 0; c < headers.size(); ++c) {
                const QVariant value = query.value(c);
                cells << new QStandardItem(value.isNull() ? QString() : value.toString());
            }
            model_.appendRow(cells);
        } while (query.next());
    }
    // The fixed column stays blank, as a row indicator rather than a row number.
    model_.setVerticalHeaderLabels(QStringList(model_.rowCount(), QString()));
    // On an empty result, row 0 is out of range and the current index is cleared.
    selectRow(0);
}

void DBGrid::SetColumnWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size() && c < model_.columnCount(); ++c) {
        // A width of 0 hides the column and a positive width sets it; a negative width leaves the
        // column shown at its present width. For example, {0, 120} hides the first column and
        // makes the second 120 wide.
        setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0)
            setColumnWidth(c, widths[c]);
    }
    // Keep the current cell in a visible column.
    if (currentIndex().isValid() && isColumnHidden(currentIndex().column()))
        selectRow(currentIndex().row());
}

void DBGrid::SetColumnsResizable(bool resizable)
{
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int DBGrid::RowCount() const
{
    return model_.rowCount();
}

QString DBGrid::CellText(int column) const
{
    const QModelIndex current = currentIndex();
    // Reads from the current row; with no current cell or a column out of range the result is an
    // empty string.
    if (!current.isValid() || column < 0 || column >= model_.columnCount())
        return {};
    return model_.index(current.row(), column).data().toString();
}

bool DBGrid::SelectKey(const QString &key)
{
    for (int r = 0; r < model_.rowCount(); ++r) {
        // Column 0 is compared as text, so the key must sit in the first column, even when that
        // column is hidden.
        if (model_.index(r, 0).data().toString() == key) {
            selectRow(r);
            return true;
        }
    }
    return false;
}

void DBGrid::selectRow(int row)
{
    if (row < 0 || row >= model_.rowCount()) {
        setCurrentIndex({});
        return;
    }
    int column = 0;
    // Hidden columns are skipped, but the search stops at the last column, so a current cell is
    // set even when every column is hidden.
    while (column < model_.columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex index = model_.index(row, column);
    setCurrentIndex(index);
    scrollTo(index);
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The view moves the current cell on the press before the double click arrives,
    // so the signal always refers to the row the user sees selected.
    if (event->type() == QEvent::MouseButtonDblClick)
        Q_EMIT DblClick();
    return QTableView::eventFilter(watched, event);
}
