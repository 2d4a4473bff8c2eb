/*
 * Compares type.form with the FormName of the transfer form and then the cash form, and builds the
 * first match with no printing object of its own; any other name gives nullptr.
 */
#include "entry/EntryForms.h"

#include "entry/CashChequeForm.h"
#include "entry/TransferChequeForm.h"

TChequeForm *CreateEntryForm(const ChequeType &type, Services &services, QWidget *parent)
{
    if (type.form == QLatin1String(TForm2::FormName))
        return new TForm2(services, nullptr, parent, type);
    if (type.form == QLatin1String(TfrmJSPrice::FormName))
        return new TfrmJSPrice(services, nullptr, parent, type);
    return nullptr;
}
