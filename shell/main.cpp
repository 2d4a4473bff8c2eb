// ZAVuve: the cheque writer.
#include "Dialogs.h"
#include "Services.h"
#include "StartUp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    FormRegistry registry;
    return RunProgram(app, dialogs, registry);
}
