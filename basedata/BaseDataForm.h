#pragma once
// The base data form: the operators who may log in, the cheque purposes, the payees, the
// drawer accounts and the cheque books, one page each, with a list on the left and the
// editors of one row on the right.
#include "kit/Services.h"

#include <QWidget>
#include <memory>

class ChequeBookPage;
class DBGrid;
class DrawerAccountPage;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBase(Services &services, QWidget *parent = nullptr);
    ~TfrmBase() override;

    // The fixed caption under which the main window docks the form.
    static QString Caption();

    // Components, by the names the handlers use.
    QFrame *Panel1;
    QPushButton *Button6; // "关闭"
    QTabWidget *PageControl1;

    // "操作员"
    DBGrid *dbUserGrid;
    QLineEdit *edtUserID; // hidden: the key of the loaded row, empty for a new row
    QLineEdit *edtUser;
    QLineEdit *edtPwd;
    QPlainTextEdit *edtRemark;
    QPushButton *btnDelUser;
    QPushButton *btnUserSave;

    // "支票用途"
    DBGrid *dbUseGrid;
    QLineEdit *edtUse;
    QPushButton *btnSaveUse;
    QLineEdit *edtUseID;
    QPushButton *btnDelUse;

    // "支票收款单位"
    DBGrid *dbSKRGrid;
    QLineEdit *edtSKR;
    QLineEdit *edtKHYH;
    QLineEdit *edtYHZH;
    QPlainTextEdit *edtSRemark;
    QPushButton *Button2; // "保存"
    QLineEdit *edtSKRID;
    QPushButton *btnDelSKR;

    DrawerAccountPage *accountPage; // "付款账户"
    ChequeBookPage *bookPage;       // "支票登记"

public Q_SLOTS:
    void FormShow();
    void dbUserGridDblClick();
    void dbUseGridDblClick();
    void dbSKRGridDblClick();
    void btnUserSaveClick();
    void btnSaveUseClick();
    void Button2Click();
    void btnDelUserClick();
    void btnDelUseClick();
    void btnDelSKRClick();
    void Button6Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Page;

    void buildOperatorPage();
    void buildPurposePage();
    void buildPayeePage();

    bool loadList(Page &page);
    void loadRow(Page &page);
    void save(Page &page);
    void saveOperator();
    void showSaved(Page &page, const QString &id);
    void remove(Page &page);
    // Deletes the operator with key id once the cashier agrees; false when it was not deleted.
    bool removeOperator(qlonglong id);
    void resetPage(Page &page);
    void showDatabaseError(const QString &message);
    void showWriteFailure(const QString &message);

    Services &services_;
    std::unique_ptr<Page> operators_;
    std::unique_ptr<Page> purposes_;
    std::unique_ptr<Page> payees_;
};
