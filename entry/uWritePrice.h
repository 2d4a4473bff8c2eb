#pragma once
// The cash cheque entry form: the transfer cheque face without the bank line code,
// stored with the type "建行现金支票".
#include "ChequeForm.h"

class TfrmJSPrice : public TChequeForm {
    Q_OBJECT
public:
    TfrmJSPrice(Services &services, ChequePrinting *printing, QWidget *parent = nullptr);

    static QString Caption() { return QStringLiteral("现金支票"); }
    static QString Type() { return QStringLiteral("建行现金支票"); }

public Q_SLOTS:
    void edtMoneyCHSEnter() { AmountBoxEnter(); }
    void edtMoneyCHSExit() { AmountBoxExit(); }
    void edtMoneyCHSKeyPress(QChar &key) { key = AmountBoxKeyPress(key); }
};
