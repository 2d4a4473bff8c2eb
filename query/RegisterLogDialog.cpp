/*
 * Shows rows of the cheque log between two dates in a read-only eight-column table, optionally
 * narrowed to a cheque number and to one kind of row. The constructor lays out the filter row, an
 * error label that stays hidden until a read fails, the table and a close button, then calls
 * Search once so the dialog opens on today's rows. Search turns the filter widgets into a
 * ChequeLogFilter, reads entries through ChequeLog over the connection held by reference, and
 * refills the table. A DatabaseError puts its message in the label instead.
 */
#include "query/RegisterLogDialog.h"

#include "core/AppEnvironment.h"
#include "data/ChequeLog.h"
#include "data/DataConnect.h"
#include "export/ChequeExport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// data_ is a reference, so the TDataConnect must outlive the dialog. The table starts with no rows
// and eight columns, matching the eight header labels and the eight cells Search writes per row.
RegisterLogDialog::RegisterLogDialog(TDataConnect &data, QWidget *parent)
    : QDialog(parent)
    , dtBegin(new QDateEdit(Today(), this))
    , dtEnd(new QDateEdit(Today(), this))
    , edtNumber(new QLineEdit(this))
    , cbbKind(new QComboBox(this))
    , data_(data)
    , table_(new QTableWidget(0, 8, this))
    , error_(new QLabel(this))
{
    setObjectName(QStringLiteral("RegisterLogDialog"));
    // Closing the dialog also deletes it, so a plain pointer kept elsewhere dangles once the
    // window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("操作记录"));
    resize(900, 420);

    for (QDateEdit *date : {dtBegin, dtEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // Index 0 must stay the catch-all item, because Search sends an empty kind only for index 0.
    // Every other item is a ChequeLogKind text, so the combo's current text is itself the kind
    // filtered on.
    cbbKind->addItems({QStringLiteral("全部"), ChequeLogKind::Print, ChequeLogKind::Reprint, ChequeLogKind::ExportPdf,
                       ChequeLogKind::ExportPng, ChequeLogKind::Change, ChequeLogKind::Void, ChequeLogKind::Deletion});
    auto *search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    connect(search, &QPushButton::clicked, this, &RegisterLogDialog::Search);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期"), this));
    filters->addWidget(dtBegin);
    filters->addWidget(new QLabel(QStringLiteral("=>"), this));
    filters->addWidget(dtEnd);
    filters->addWidget(new QLabel(QStringLiteral("支票号码"), this));
    filters->addWidget(edtNumber);
    filters->addWidget(new QLabel(QStringLiteral("操作"), this));
    filters->addWidget(cbbKind);
    filters->addWidget(search);
    filters->addStretch();

    table_->setObjectName(QStringLiteral("tblLog"));
    table_->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作"), QStringLiteral("操作员"),
                                       QStringLiteral("支票号码"), QStringLiteral("支票类型"), QStringLiteral("收款人"),
                                       QStringLiteral("金额"), QStringLiteral("打印机、文件、原因或修改")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // The last column holds the free text (printer, file, reason or change) and takes the width
    // left over.
    table_->horizontalHeader()->setStretchLastSection(true);
    error_->setWordWrap(true);
    error_->hide();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(error_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    // Both date edits start at Today(), so this first search lists only the rows logged today.
    Search();
}

void RegisterLogDialog::Search()
{
    // The number is trimmed before filtering. Picking index 6, ChequeLogKind::Void, passes that
    // text as the kind; picking index 0 passes an empty QString, which keeps every kind.
    const ChequeLogFilter filter{dtBegin->date(), dtEnd->date(), edtNumber->text().trimmed(),
                                 cbbKind->currentIndex() > 0 ? cbbKind->currentText() : QString()};
    QList<ChequeLogEntry> entries;
    // If Entries throws, entries stays empty, so the table below is cut to zero rows rather than
    // keeping the previous result next to the error.
    try {
        entries = ChequeLog(data_).Entries(filter);
        error_->hide();
    } catch (const DatabaseError &error) {
        error_->setText(error.message());
        error_->show();
    }
    // Rows past the new count are dropped; each kept cell gets a fresh item from setItem, which
    // replaces the item it held before.
    table_->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const ChequeLogEntry &e = entries.at(row);
        // The cell order must match the header labels. The amount goes through AmountInFen and
        // FenText; in the register-log test, a stored 12.5 shows as 12.50.
        const QStringList
            cells{e.time, e.kind, e.operatorName, e.number, e.type, e.payee, FenText(AmountInFen(e.amount)), e.target};
        for (int column = 0; column < cells.size(); ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // Column widths are refitted to the new contents after every search.
    table_->resizeColumnsToContents();
}
