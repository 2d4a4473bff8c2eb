#pragma once
// The main window: navigation bar, work area with its tab strip, status bar.
#include "Services.h"

#include <QMainWindow>

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(TDataConnect &data, Dialogs &dialogs, const FormRegistry &registry, QWidget *parent = nullptr);

private:
    TDataConnect &data_;
    Dialogs &dialogs_;
    const FormRegistry &registry_;
};
