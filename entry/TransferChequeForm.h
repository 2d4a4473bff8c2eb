#pragma once
// The transfer cheque entry form: a China Construction Bank transfer cheque, with the
// bank line code.
#include "entry/ChequeForm.h"

class TForm2 : public TChequeForm {
    Q_OBJECT
public:
    static constexpr const char *FormName = "Form2";

    // type: the cheque type written on this face (the registry names the form for it).
    TForm2(Services &services, ChequePrinting *printing, QWidget *parent = nullptr,
           const ChequeType &type = ChequeTypes::Transfer());
};
