#pragma once
// The cash cheque entry form: the transfer cheque face without the bank line code,
// placed a little differently.
#include "entry/ChequeForm.h"

class TfrmJSPrice : public TChequeForm {
    Q_OBJECT
public:
    static constexpr const char *FormName = "frmJSPrice";

    // type: the cheque type written on this face (the registry names the form for it).
    TfrmJSPrice(Services &services, ChequePrinting *printing, QWidget *parent = nullptr,
                const ChequeType &type = ChequeTypes::Cash());
};
