/*
 * Constructs the main window, keeping references to its data, dialogs and registry, which must
 * outlive it.
 */
#include "ZAVuves.h"

TfrmMain::TfrmMain(TDataConnect &data, Dialogs &dialogs, const FormRegistry &registry, QWidget *parent)
    : QMainWindow(parent)
    , data_(data)
    , dialogs_(dialogs)
    , registry_(registry)
{
    setWindowTitle(AppTitle);
    resize(1059, 601);
}
