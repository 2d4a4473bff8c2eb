// ZAVuve: the cheque writer.
#include "ChequePrintPipeline.h"
#include "Dialogs.h"
#include "EntryForms.h"
#include "PrinterCalibrationForm.h"
#include "Services.h"
#include "StartUp.h"
#include "uBaseData.h"
#include "uDB.h"
#include "uQuery.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    // The registry is keyed by caption, and a later Register with the same caption replaces the
    // earlier factory.
    FormRegistry registry;
    // Each printing form prints through a report object of its own.
    for (const ChequeType &type : ChequeTypes::All())
        registry.Register(type.caption,
                          [&type](Services &s, QWidget *parent) { return CreateEntryForm(type, s, parent); });
    // The query form is built through CreateFormWithChequePrinting, so it gets printing like the
    // entry forms.
    registry.Register(TfrmQuery::Caption(), &CreateFormWithChequePrinting<TfrmQuery>);
    registry.Register(TfrmBase::Caption(), [](Services &s, QWidget *parent) { return new TfrmBase(s, parent); });
    registry.Register(TfrmDB::Caption(), [](Services &s, QWidget *parent) { return new TfrmDB(s, parent); });
    registry.Register(PrinterCalibrationForm::Caption(),
                      [](Services &, QWidget *parent) { return new PrinterCalibrationForm(parent); });
    // app, dialogs and registry live on main's stack for the whole run, so the references the main
    // window and its forms keep stay valid.
    return RunProgram(app, dialogs, registry);
}
