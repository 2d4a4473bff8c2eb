#pragma once
// Printing the query form's list: ListReport lays it out, the preview shows it, and the
// cashier prints from there.
#include "kit/ListPrinting.h"

#include <QObject>
#include <memory>

class Dialogs;
class ReportUi;
class TDataConnect;

class ListPrintPipeline : public QObject, public ListPrinting {
    Q_OBJECT
public:
    // ui is borrowed; without one the pipeline uses the real preview window.
    ListPrintPipeline(TDataConnect &data, Dialogs &dialogs, ReportUi *ui = nullptr, QObject *parent = nullptr);
    ~ListPrintPipeline() override;

    void Run(const ChequeFilter &filter, QWidget *owner) override;

private:
    TDataConnect &data_;
    Dialogs &dialogs_;
    std::unique_ptr<ReportUi> ownUi_;
    ReportUi &ui_;
};
