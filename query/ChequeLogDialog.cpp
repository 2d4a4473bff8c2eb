/*
 * Builds a read-only dialog that shows one cheque's log entries as a table, one row per entry in
 * the order the caller passes them, with only a close button. The table is filled once, here, and
 * is never updated.
 */
#include "query/ChequeLogDialog.h"

#include "export/ChequeExport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

ChequeLogDialog::ChequeLogDialog(const QString &chequeNumber, const QList<ChequeLogEntry> &entries, QWidget *parent)
    : QDialog(parent)
    , table_(new QTableWidget(int(entries.size()), 5, this))
{
    setObjectName(QStringLiteral("ChequeLogDialog"));
    // With this attribute, closing the dialog frees it and its table, so a pointer from Entries()
    // must not be kept after the dialog closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印记录 - 支票号码 %1").arg(chequeNumber));
    resize(640, 300);

    table_->setObjectName(QStringLiteral("tblLog"));
    table_->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作"), QStringLiteral("操作员"),
                                       QStringLiteral("打印机、文件、原因或修改"), QStringLiteral("金额")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < entries.size(); ++row) {
        const ChequeLogEntry &entry = entries.at(row);
        // The amount goes through AmountInFen and then FenText, so every row shows it in the same
        // fen-based text rather than as the raw stored value.
        const QStringList cells{entry.time, entry.kind, entry.operatorName, entry.target,
                                FenText(AmountInFen(entry.amount))};
        for (int column = 0; column < cells.size(); ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    table_->resizeColumnsToContents();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    if (entries.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("该支票还没有打印或导出过。"), this));
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
}
