#pragma once
// The transfer cheque entry form: a China Construction Bank transfer cheque, stored
// with the type "建行转账支票".
#include "ChequeForm.h"

class TForm2 : public TChequeForm {
    Q_OBJECT
public:
    TForm2(Services &services, ChequePrinting *printing, QWidget *parent = nullptr);

    static QString Caption() { return QStringLiteral("转账支票"); }
    static QString Type() { return QStringLiteral("建行转账支票"); }

public Q_SLOTS:
    void edtMoneyWCHSEnter() { AmountBoxEnter(); }
    void edtMoneyWCHSExit() { AmountBoxExit(); }
    void edtMoneyWCHSKeyPress(QChar &key) { key = AmountBoxKeyPress(key); }
};
