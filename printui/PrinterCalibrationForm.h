#pragma once
// "打印校准": the work form in which the cashier chooses the printer of each cheque type,
// lines a printer up with the cheque form (offset and scale, typed, nudged, or computed
// from two readings of the test page), prints the test page and saves.
#include "kit/WorkForms.h"
#include "printing/PrinterCalibration.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

class PrinterCalibrationForm : public QWidget {
    Q_OBJECT
public:
    explicit PrinterCalibrationForm(QWidget *parent = nullptr);
    static QString Caption() { return WorkForms::Calibration; }

    // The printer being calibrated, and the calibration as the form shows it.
    QString Printer() const;
    void SelectPrinter(const QString &printer);
    PrinterCalibration Shown() const;
    void Show(const PrinterCalibration &calibration);
    // The last result or refusal, as the form shows it.
    QString Status() const;

    // The buttons' commands.
    void Nudge(double dxMm, double dyMm);
    void Compute();
    bool Save();
    void Reset();
    void PrintTestPage();

private:
    void loadPrinter();
    void chequePrinterChosen(int chequeIndex);
    void setStatus(const QString &text, bool refused);
    QDoubleSpinBox *spin(const QString &name, double min, double max, const QString &suffix);

    QComboBox *printer_;
    QList<QComboBox *> chequePrinters_; // one per cheque type, in ChequeTypes::All() order
    QDoubleSpinBox *offsetX_, *offsetY_, *scaleX_, *scaleY_;
    QDoubleSpinBox *readAX_, *readAY_, *readBX_, *readBY_;
    QLabel *status_;
};
