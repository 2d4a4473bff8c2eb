/*
 * Shows the cheque ledger from ChequeLedger in a read-only, single-selection grid, with a summary
 * of the row count, unused leaves and rows needing checking. Refresh reloads rows_ and rebuilds
 * the grid; the constructor calls it once. Grid rows are laid out in rows_ order, so the void
 * action takes the current grid row as an index into rows_. Exports write rows_ as last loaded,
 * without reading the store again.
 */
#include "query/LedgerForm.h"

#include "data/ChequePolicy.h"
#include "kit/Dialogs.h"
#include "kit/Services.h"
#include "kit/WorkForms.h"
#include "query/ExportFileChoice.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QStringList Headers{QStringLiteral("账号"),     QStringLiteral("支票类型"), QStringLiteral("支票簿"),
                          QStringLiteral("支票号码"), QStringLiteral("状态"),     QStringLiteral("出票日期"),
                          QStringLiteral("收款人"),   QStringLiteral("金额"),     QStringLiteral("备注")};
// These must match positions in Headers. Number is where the cursor lands after a void, and Amount
// is the right-aligned column.
enum Column { Number = 3, Amount = 7 };

// What the cashier should look at: a skipped leaf, a number used twice or outside the books
// (a void's note is its reason).
bool needsChecking(const LedgerRow &row)
{
    // A used leaf with an empty note is never marked, and a Void or BlankVoid leaf is never marked
    // whatever its note says.
    return !row.note.isEmpty() && row.state != LeafState::Void && row.state != LeafState::BlankVoid;
}
}

TfrmLedger::TfrmLedger(Services &services, QWidget *parent)
    : QWidget(parent)
    , services_(services)
    , grid_(new QTableWidget(this))
    , summary_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(Caption());
    grid_->setObjectName(QStringLiteral("grdLedger"));
    grid_->setColumnCount(int(Headers.size()));
    grid_->setHorizontalHeaderLabels(Headers);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto *buttons = new QHBoxLayout;
    // Each entry gives a button its object name, caption and handler. The loop adds the buttons in
    // this order, left to right, ahead of the summary and the close button.
    const struct {
        const char *name;
        QString text;
        void (TfrmLedger::*handler)();
    } actions[] = {
        {"btnRefresh", QStringLiteral("刷新"), &TfrmLedger::Refresh},
        {"btnVoidBlank", QStringLiteral("作废空白支票"), &TfrmLedger::btnVoidBlankClick},
        {"btnExportExcel", QStringLiteral("导出Excel"), &TfrmLedger::btnExportExcelClick},
        {"btnExportCsv", QStringLiteral("导出CSV"), &TfrmLedger::btnExportCsvClick},
    };
    for (const auto &action : actions) {
        auto *button = new QPushButton(action.text, this);
        button->setObjectName(QLatin1String(action.name));
        connect(button, &QPushButton::clicked, this, action.handler);
        buttons->addWidget(button);
    }
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // The form's tab is removed from the work area by its caption before the widget itself closes.
    connect(close, &QPushButton::clicked, this, [this] {
        services_.workArea.RemoveFormTab(Caption());
        this->close();
    });
    buttons->addStretch();
    buttons->addWidget(summary_);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
    Refresh();
}

QString TfrmLedger::Caption()
{
    return WorkForms::Ledger;
}

void TfrmLedger::showError(const QString &text)
{
    services_.dialogs.Warning(this, text, QStringLiteral("提示"));
}

void TfrmLedger::Refresh()
{
    try {
        // rows_ is assigned only after Rows() returns. On a database error, both rows_ and the
        // grid keep the last list loaded.
        rows_ = ChequeLedger(services_.data).Rows();
    } catch (const DatabaseError &e) {
        showError(e.message());
        return;
    }
    // Setting the row count drops any rows beyond the new list. setItem then replaces each
    // remaining cell.
    grid_->setRowCount(int(rows_.size()));
    int unused = 0, marked = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        const LedgerRow &row = rows_.at(r);
        const QStringList cells{row.account, row.type,        row.book,
                                row.number,  row.StateText(), row.date.toString(Qt::ISODate),
                                row.payee,   row.amount,      row.note};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c == Amount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A row that needs checking is shown in red in every cell, not only in the note
            // column.
            if (needsChecking(row))
                item->setForeground(Qt::red);
            grid_->setItem(r, c, item);
        }
        unused += row.state == LeafState::Unused ? 1 : 0;
        marked += needsChecking(row) ? 1 : 0;
    }
    // For example, 10 rows with 3 unused and 1 marked reads 共 10 行，未用 3 张，需要核对 1 行.
    summary_->setText(QStringLiteral("共 %1 行，未用 %2 张，需要核对 %3 行").arg(rows_.size()).arg(unused).arg(marked));
}

void TfrmLedger::btnVoidBlankClick()
{
    const int r = grid_->currentRow();
    // Only an unused leaf can be voided here. A saved cheque is voided from the cheque query
    // instead, as the notice tells the cashier.
    if (r < 0 || r >= rows_.size() || rows_.at(r).state != LeafState::Unused) {
        services_.dialogs.Notice(QStringLiteral("提示：请选择一张未用的支票！已保存的支票请在支票查询中作废。"));
        return;
    }
    // The leaf is copied because Refresh below replaces rows_.
    const LedgerRow leaf = rows_.at(r);
    const std::optional<QString> reason =
        services_.dialogs.AskText(this,
                                  QStringLiteral("作废空白支票 %1（%2）？\n\n作废原因：").arg(leaf.number, leaf.type),
                                  QStringLiteral("作废空白支票"));
    // Cancelling the reason prompt leaves the leaf as it was.
    if (!reason)
        return;
    // VoidBlank returns an empty string on success. Otherwise it returns the refusal text, which
    // is shown, and the grid is not reloaded.
    if (const QString refusal =
            ChequeLedger(services_.data).VoidBlank(leaf.type, leaf.number, *reason, services_.session.CurrentUserName);
        !refusal.isEmpty()) {
        services_.dialogs.Notice(refusal);
        return;
    }
    Refresh();
    // After the reload, the same row index is selected again, in the Number column.
    grid_->setCurrentCell(r, Number);
}

void TfrmLedger::btnExportExcelClick()
{
    exportTo(ExportFormat::Xlsx);
}

void TfrmLedger::btnExportCsvClick()
{
    exportTo(ExportFormat::Csv);
}

void TfrmLedger::exportTo(ExportFormat format)
{
    const QString fileName =
        ChooseExportFile(services_.dialogs, this, format,
                         QStringLiteral("支票登记簿.")
                             + (format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx")));
    if (fileName.isEmpty())
        return;
    // rows_ is exported as last loaded, so a void or a change made elsewhere since the last
    // Refresh is not included.
    const ExportResult result = ExportLedger(rows_, format, fileName);
    if (!result.Ok()) {
        showError(result.error);
        return;
    }
    // CutCellsNote is appended to the row count and the native path of the file.
    services_.dialogs.Information(
        this,
        QStringLiteral("已导出支票登记簿 %1 行到“%2”。").arg(result.rows).arg(QDir::toNativeSeparators(fileName))
            + result.CutCellsNote(),
        QStringLiteral("提示"));
}
