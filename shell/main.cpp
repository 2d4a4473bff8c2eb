// ZAVuve: the cheque writer.
#include "Dialogs.h"
#include "Services.h"
#include "StartUp.h"
#include "uBaseData.h"
#include "uDB.h"
#include "uWritePrice.h"
#include "WriteNote.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    FormRegistry registry;
    ChequePrinting *printing = nullptr;
    registry.Register(TForm2::Caption(), [=](Services &s, QWidget *parent) { return new TForm2(s, printing, parent); });
    registry.Register(TfrmJSPrice::Caption(),
                      [=](Services &s, QWidget *parent) { return new TfrmJSPrice(s, printing, parent); });
    registry.Register(TfrmBase::Caption(), [](Services &s, QWidget *parent) { return new TfrmBase(s, parent); });
    registry.Register(TfrmDB::Caption(), [](Services &s, QWidget *parent) { return new TfrmDB(s, parent); });
    return RunProgram(app, dialogs, registry);
}
