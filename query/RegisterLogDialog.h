#pragma once
// The log of the whole register, deleted cheques included: every print, reprint, export,
// change, void and deletion logged in a stretch of days, narrowed to a cheque number and
// a kind of row.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class TDataConnect;

class RegisterLogDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the rows logged today.
    RegisterLogDialog(TDataConnect &data, QWidget *parent = nullptr);

    // Reads the rows that the filter boxes ask for.
    void Search();

    QDateEdit *dtBegin;
    QDateEdit *dtEnd;
    QLineEdit *edtNumber;
    QComboBox *cbbKind; // the first item, 全部, keeps every kind
    QTableWidget *Entries() const { return table_; }

private:
    TDataConnect &data_;
    QTableWidget *table_;
    QLabel *error_; // why the rows could not be read, while they could not
};
