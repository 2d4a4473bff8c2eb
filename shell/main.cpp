// ZAVuve: the cheque writer.
#include "Dialogs.h"
#include "Services.h"
#include "StartUp.h"
#include "uBaseData.h"
#include "uDB.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    FormRegistry registry;
    registry.Register(TfrmBase::Caption(), [](Services &s, QWidget *parent) { return new TfrmBase(s, parent); });
    registry.Register(TfrmDB::Caption(), [](Services &s, QWidget *parent) { return new TfrmDB(s, parent); });
    return RunProgram(app, dialogs, registry);
}
