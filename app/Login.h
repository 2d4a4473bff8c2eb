#pragma once
// The login dialog: opens the database connection, lists the operators and admits a
// known name with its password.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;
class TDataConnect;
class Dialogs;
struct Session;

class Tfrmlogin : public QDialog {
    Q_OBJECT
public:
    // A successful login fills session.
    Tfrmlogin(TDataConnect &data, Dialogs &dialogs, Session &session, QWidget *parent = nullptr);

    // Connects and fills the operator list; false (after saying so) when the database
    // cannot be opened, in which case the dialog closes itself.
    bool FormShow();
    void btnOKClick();
    void btnCancelClick();

    QComboBox *RzComboBox1;
    QLineEdit *txtPWD;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QLabel *Label1;
    QLabel *Label2;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse();

    TDataConnect &data_;
    Dialogs &dialogs_;
    Session &session_;
    bool shown_ = false;
    bool painted_ = false;
};
