#include "EntryForms.h"

#include "ChequePrintPipeline.h"
#include "WriteNote.h"
#include "uWritePrice.h"

TChequeForm *CreateEntryForm(const ChequeType &type, Services &services, QWidget *parent)
{
    if (type.form == QLatin1String(TForm2::FormName))
        return CreateFormWithChequePrinting<TForm2>(services, parent, type);
    if (type.form == QLatin1String(TfrmJSPrice::FormName))
        return CreateFormWithChequePrinting<TfrmJSPrice>(services, parent, type);
    return nullptr;
}
