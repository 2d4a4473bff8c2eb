#pragma once
// The cheque query form: lists the stored cheques by issue date, number, payee and
// purpose, sorted by a column the cashier clicks, with their count and total; reopens,
// reprints, voids or deletes them, shows a cheque's print log, or prints the list.
#include "data/ChequeStore.h"
#include "export/ChequeExport.h"

#include <QWidget>
#include <memory>

class BaseDataTable;
class ChequeListModel;
class ChequePrinting;
class ListPrinting;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct Services;

class TfrmQuery : public QWidget {
    Q_OBJECT
public:
    TfrmQuery(Services &services, ChequePrinting *printing, QWidget *parent = nullptr);
    ~TfrmQuery() override;

    static QString Caption();

    // The pipeline that prints the list (borrowed); by default the form makes its own.
    void SetListPrinting(ListPrinting *listPrinting) { listPrinting_ = listPrinting; }

    // Runs the list's query with the dates of dtBegin and dtEnd and, when textFilters is
    // on, the three text filters. On a database error the error is shown and the grid
    // keeps the list it had; returns whether the list was replaced.
    bool DoQuery(bool textFilters);

    // Handlers, named after their controls.
    void FormShow();
    void Button6Click(); // 查询
    void Button5Click(); // 编辑
    // On the status column: the cheque's log; elsewhere: 编辑.
    void DBAdvGrid1DblClick();
    void Button7Click(); // 删除
    void btnVoidClick(); // 作废
    void btnLogClick();  // 打印记录
    void Button2Click(); // 打印
    void Button3Click(); // 打印列表
    void Button4Click(); // 关闭
    void btnExportExcelClick();
    void btnExportCsvClick();

    // The list shown, and the id and cheque type of the grid's current row (empty when none).
    ChequeListModel *ListModel() const { return model_; }
    QString CurrentId() const;
    QString CurrentType() const;
    // The current row's cheque as a question names it (ChequePolicy::ChequeName).
    QString CurrentChequeName() const;

    QWidget *Panel1;
    QPushButton *Button5;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button7;
    QPushButton *Button4;
    QPushButton *btnExportExcel;
    QPushButton *btnExportCsv;
    QPushButton *btnVoid;
    QPushButton *btnLog;
    QPushButton *btnRegisterLog; // 操作记录, the log of the whole register
    QGroupBox *GroupBox1;
    QDateEdit *dtBegin;
    QDateEdit *dtEnd;
    QLineEdit *edtZPHM;
    QComboBox *cbbSKR;
    QComboBox *cbbUse;
    QPushButton *Button6;
    QTableView *DBAdvGrid1;
    QLabel *lblTotals; // the status line: count and sum of the list

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    // The purposes and payees the filters offer, read anew.
    void fillNameLists();
    void fillComboBox(QComboBox *box, BaseDataTable names);
    void ReprintCheque(const QString &id, const QString &chequeType);
    // The selected rows of the grid, top to bottom.
    QList<int> SelectedRows() const;
    // Prints the cheques of rows in order after one question; stops at the first failure.
    void PrintSelected(const QList<int> &rows);
    void PrepareListPrint();
    // Writes the list on show to a file the cashier chooses.
    void ExportList(ExportFormat format);
    // Shows the list of filter, in the order the cashier chose; false after a database
    // error, which is shown.
    bool showList(const ChequeFilter &filter);
    // The status line: the list's count and sum, or that they are being counted.
    void showTotals();
    // The filter of the editors, with the text filters when textFilters is on.
    ChequeFilter editorFilter(bool textFilters) const;
    // Shows the list of filter with the current cheque still current: in the newest-first
    // order on its own row or, when it is gone, on the row of the cheque that was below it;
    // in a list sorted by a column, on the row it was on.
    void refreshList(const ChequeFilter &filter);
    void SortList(int column, Qt::SortOrder order);
    // Voids the cheque of id after asking its reason.
    void VoidCheque(qint64 id);
    void setupColumns(const QList<int> &widths);
    void reportError(const QString &message);

    Services &services_;
    ChequePrinting *printing_;
    ListPrinting *listPrinting_ = nullptr;
    ChequeListModel *model_;
    bool shown_ = false;
};
