#pragma once
// The base data pages of the company's own accounts (付款账户) and of the cheque books
// registered for them (支票登记), each a list on the left and the editors of one row
// beside it. What they store goes through DrawerAccountStore and ChequeBookStore.
#include "kit/Services.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class DrawerAccountPage : public QWidget {
    Q_OBJECT
public:
    explicit DrawerAccountPage(Services &services, QWidget *parent = nullptr);

    // Reads the list anew. False, after saying why, when it could not be read.
    bool LoadList();

    QTableWidget *accountGrid;
    QLineEdit *edtDrawerBank;
    QLineEdit *edtDrawerAccount;
    QLineEdit *edtDrawerBankCode;
    QList<QCheckBox *> usedFor;   // per cheque type, in the registry's order
    QList<QCheckBox *> defaultOf; // per cheque type: the type's default account
    QPushButton *btnDelAccount;
    QPushButton *btnSaveAccount;

public Q_SLOTS:
    void accountGridDblClick();
    void btnSaveAccountClick();
    void btnDelAccountClick();

private:
    void reset();

    Services &services_;
    qint64 editedId_ = 0; // the account in the editors, 0 for a new one
};

class ChequeBookPage : public QWidget {
    Q_OBJECT
public:
    explicit ChequeBookPage(Services &services, QWidget *parent = nullptr);

    // Reads the list and the accounts anew. False, after saying why, when they could not
    // be read.
    bool LoadList();

    QTableWidget *bookGrid;
    QComboBox *cbbBookAccount;
    QComboBox *cbbBookType;
    QLineEdit *edtFirstNumber;
    QSpinBox *edtBookCount;
    QLabel *lblBookRange; // the last number and the width, as typed
    QPushButton *btnDelBook;
    QPushButton *btnSaveBook;

public Q_SLOTS:
    void btnSaveBookClick();
    void btnDelBookClick();

private:
    // The cheque types of the chosen account, kept with its item.
    static constexpr int AccountTypesRole = Qt::UserRole + 1;
    QStringList accountTypes() const;
    // Chooses the account's first type when the type chosen is not one of its types.
    void offerAccountType();
    void showRange();

    Services &services_;
};
