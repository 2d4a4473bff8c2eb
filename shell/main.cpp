// ZAVuve: the cheque writer.
#include "ChequePrintPipeline.h"
#include "Dialogs.h"
#include "Services.h"
#include "StartUp.h"
#include "uBaseData.h"
#include "uDB.h"
#include "uQuery.h"
#include "uWritePrice.h"
#include "WriteNote.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    FormRegistry registry;
    // Each entry form prints through a report object of its own.
    registry.Register(TForm2::Caption(), &CreateFormWithChequePrinting<TForm2>);
    registry.Register(TfrmJSPrice::Caption(), &CreateFormWithChequePrinting<TfrmJSPrice>);
    registry.Register(TfrmQuery::Caption(), &CreateFormWithChequePrinting<TfrmQuery>);
    registry.Register(TfrmBase::Caption(), [](Services &s, QWidget *parent) { return new TfrmBase(s, parent); });
    registry.Register(TfrmDB::Caption(), [](Services &s, QWidget *parent) { return new TfrmDB(s, parent); });
    return RunProgram(app, dialogs, registry);
}
