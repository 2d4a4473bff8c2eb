/*
 * Lets the cashier pick a printer for each cheque type and set each printer's calibration, an
 * offset in millimetres and a scale in percent, kept by PrinterSettings. The four offset and scale
 * boxes hold the calibration being worked on. loadPrinter fills them from the saved values when
 * the printer changes, Nudge and Compute change them, PrintTestPage prints with them unsaved, and
 * only Save or Reset writes them to PrinterSettings. Compute turns the measured crosshair
 * positions into a new calibration, starting from the shown one, so the test page should have been
 * printed with the values still shown. A type's printer choice is saved as soon as it is picked.
 */
#include "printui/PrinterCalibrationForm.h"

#include "core/ChequeTypes.h"
#include "printing/PrinterSettings.h"
#include "printing/TestPage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString DefaultPrinterText = QStringLiteral("系统默认打印机");

// The types come in ChequeTypes::All order. chequePrinterChosen builds this list again to index
// it, so it must give the same order as when the boxes were built.
QStringList chequeTypes()
{
    QStringList types;
    for (const ChequeType &type : ChequeTypes::All())
        types << type.type;
    return types;
}

// The printers to choose from: the installed ones, then those that are gone but still
// have a calibration, marked.
void fillPrinters(QComboBox *box)
{
    const QStringList installed = PrinterSettings::InstalledPrinters();
    for (const QString &name : installed)
        box->addItem(name, name);
    for (const QString &name : PrinterSettings::CalibratedPrinters())
        if (!installed.contains(name))
            box->addItem(name + QStringLiteral("（未安装）"), name);
}
}

PrinterCalibrationForm::PrinterCalibrationForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrinterCalibrationForm"));
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);

    auto *help = new QLabel(QStringLiteral(
        "每台打印机进纸位置略有不同。校准后，所有支票和清单在这台打印机上整体移动（和缩放），模板不用改。\n"
        "1. 选择打印机，按“打印测试页”，用空白纸（支票大小）或作废支票打印。\n"
        "2. 用直尺量出十字 A、B 的中心离纸张左边（横）和上边（竖）各多少毫米，填入读数，按“计算”。\n"
        "3. 按“保存”，再打印一张测试页核对：十字应落在标注的位置上。也可以直接输入或微调偏移：正数向右、向下。"));
    help->setWordWrap(true);
    layout->addWidget(help);

    auto *printers = new QGroupBox(QStringLiteral("打印机"));
    auto *printerForm = new QFormLayout(printers);
    printer_ = new QComboBox;
    printer_->setObjectName(QStringLiteral("cbPrinter"));
    fillPrinters(printer_);
    printerForm->addRow(QStringLiteral("校准的打印机："), printer_);
    const QStringList types = chequeTypes();
    for (int i = 0; i < types.size(); ++i) {
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("cbPrinter_") + types[i]);
        // The first item, with an empty string as data, means the system default printer.
        box->addItem(DefaultPrinterText, QString());
        fillPrinters(box);
        const QString chosen = PrinterSettings::PrinterForChequeType(types[i]);
        // A saved choice that is neither installed nor calibrated is still listed, marked, so the
        // box can show it.
        if (!chosen.isEmpty() && box->findData(chosen) < 0)
            box->addItem(chosen + QStringLiteral("（未安装）"), chosen);
        // An empty saved choice selects the default item, whose data is an empty string.
        box->setCurrentIndex(box->findData(chosen));
        // This is connected after the saved choice is selected, so loading it does not write it
        // back; every later change saves at once.
        connect(box, &QComboBox::currentIndexChanged, this, [this, i] { chequePrinterChosen(i); });
        chequePrinters_ << box;
        printerForm->addRow(types[i] + QStringLiteral("打印到："), box);
    }
    layout->addWidget(printers);

    auto *offsets = new QGroupBox(QStringLiteral("偏移和缩放"));
    auto *grid = new QGridLayout(offsets);
    // The offset boxes run from -MaxOffsetMm to MaxOffsetMm and the scale boxes over the allowed
    // percent range, so Shown() never returns a value outside those ranges.
    const double maxMm = PrinterCalibration::MaxOffsetMm;
    const double minPercent = PrinterCalibration::MinScalePercent, maxPercent = PrinterCalibration::MaxScalePercent;
    offsetX_ = spin(QStringLiteral("edtOffsetX"), -maxMm, maxMm, QStringLiteral(" 毫米"));
    offsetY_ = spin(QStringLiteral("edtOffsetY"), -maxMm, maxMm, QStringLiteral(" 毫米"));
    scaleX_ = spin(QStringLiteral("edtScaleX"), minPercent, maxPercent, QStringLiteral(" %"));
    scaleY_ = spin(QStringLiteral("edtScaleY"), minPercent, maxPercent, QStringLiteral(" %"));
    grid->addWidget(new QLabel(QStringLiteral("横向偏移（向右为正）：")), 0, 0);
    grid->addWidget(offsetX_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("纵向偏移（向下为正）：")), 1, 0);
    grid->addWidget(offsetY_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("横向缩放：")), 0, 3);
    grid->addWidget(scaleX_, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("纵向缩放：")), 1, 3);
    grid->addWidget(scaleY_, 1, 4);
    // Each arrow moves the offset by 0.1 mm along one axis. Negative values move left or up,
    // matching the sign rule in the help text.
    const struct {
        Qt::ArrowType arrow;
        const char *tip;
        double dx, dy;
    } nudges[] = {
        {Qt::LeftArrow, "向左 0.1 毫米", -0.1, 0},
        {Qt::RightArrow, "向右 0.1 毫米", 0.1, 0},
        {Qt::UpArrow, "向上 0.1 毫米", 0, -0.1},
        {Qt::DownArrow, "向下 0.1 毫米", 0, 0.1},
    };
    auto *arrows = new QHBoxLayout;
    for (const auto &n : nudges) {
        auto *button = new QToolButton;
        button->setArrowType(n.arrow);
        button->setToolTip(QString::fromUtf8(n.tip));
        connect(button, &QToolButton::clicked, this, [this, n] { Nudge(n.dx, n.dy); });
        arrows->addWidget(button);
    }
    arrows->addStretch();
    grid->addLayout(arrows, 2, 1);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(5, 1);
    layout->addWidget(offsets);

    auto *readings = new QGroupBox(QStringLiteral("测试页读数（毫米，从纸张左边和上边量起）"));
    auto *readGrid = new QGridLayout(readings);
    // Readings are accepted from 0 to 300 mm, measured from the paper's left and top edges.
    readAX_ = spin(QStringLiteral("edtReadAX"), 0, 300, QString());
    readAY_ = spin(QStringLiteral("edtReadAY"), 0, 300, QString());
    readBX_ = spin(QStringLiteral("edtReadBX"), 0, 300, QString());
    readBY_ = spin(QStringLiteral("edtReadBY"), 0, 300, QString());
    const auto nominal = [](QPointF p) {
        return QStringLiteral("（应为横 %1、竖 %2）").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
    };
    readGrid->addWidget(new QLabel(QStringLiteral("十字 A  横：")), 0, 0);
    readGrid->addWidget(readAX_, 0, 1);
    readGrid->addWidget(new QLabel(QStringLiteral("竖：")), 0, 2);
    readGrid->addWidget(readAY_, 0, 3);
    readGrid->addWidget(new QLabel(nominal(TestPage::CrosshairA)), 0, 4);
    readGrid->addWidget(new QLabel(QStringLiteral("十字 B  横：")), 1, 0);
    readGrid->addWidget(readBX_, 1, 1);
    readGrid->addWidget(new QLabel(QStringLiteral("竖：")), 1, 2);
    readGrid->addWidget(readBY_, 1, 3);
    readGrid->addWidget(new QLabel(nominal(TestPage::CrosshairB)), 1, 4);
    auto *compute = new QPushButton(QStringLiteral("计算"));
    compute->setObjectName(QStringLiteral("btnCompute"));
    connect(compute, &QPushButton::clicked, this, &PrinterCalibrationForm::Compute);
    readGrid->addWidget(compute, 0, 5, 2, 1);
    readGrid->setColumnStretch(6, 1);
    // The readings start at the crosshairs' nominal positions, so pressing Compute before
    // measuring works from readings equal to the nominal ones.
    readAX_->setValue(TestPage::CrosshairA.x());
    readAY_->setValue(TestPage::CrosshairA.y());
    readBX_->setValue(TestPage::CrosshairB.x());
    readBY_->setValue(TestPage::CrosshairB.y());
    layout->addWidget(readings);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto *buttons = new QHBoxLayout;
    // Save returns bool, so it does not fit the void member-pointer type of command; its entry
    // holds nullptr and is connected separately below.
    const struct {
        const char *name, *text;
        void (PrinterCalibrationForm::*command)();
    } commands[] = {
        {"btnTestPage", "打印测试页", &PrinterCalibrationForm::PrintTestPage},
        {"btnSave", "保存", nullptr},
        {"btnReset", "恢复为不校准", &PrinterCalibrationForm::Reset},
    };
    for (const auto &c : commands) {
        auto *button = new QPushButton(QString::fromUtf8(c.text));
        button->setObjectName(QLatin1String(c.name));
        if (c.command)
            connect(button, &QPushButton::clicked, this, c.command);
        else
            connect(button, &QPushButton::clicked, this, &PrinterCalibrationForm::Save);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->addStretch();

    // This is connected before SelectPrinter, so a change of selection loads that printer's
    // calibration. The explicit loadPrinter call covers the case where the selection does not
    // change and no signal fires.
    connect(printer_, &QComboBox::currentIndexChanged, this, &PrinterCalibrationForm::loadPrinter);
    SelectPrinter(PrinterSettings::DefaultPrinter());
    loadPrinter();
}

// Every box shows one decimal and steps by 0.1, the same step as the nudge arrows, and setValue
// clamps to the range.
QDoubleSpinBox *PrinterCalibrationForm::spin(const QString &name, double min, double max, const QString &suffix)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(suffix);
    box->setMinimumWidth(100);
    return box;
}

QString PrinterCalibrationForm::Printer() const
{
    // Returns empty when nothing is selected, since index -1 has no data.
    return printer_->currentData().toString();
}

void PrinterCalibrationForm::SelectPrinter(const QString &printer)
{
    // A non-empty printer missing from the list is added. An empty one is not, so unless some item
    // has empty data, findData returns -1 and the selection is cleared, leaving Printer() empty.
    if (printer_->findData(printer) < 0 && !printer.isEmpty())
        printer_->addItem(printer, printer);
    printer_->setCurrentIndex(printer_->findData(printer));
}

PrinterCalibration PrinterCalibrationForm::Shown() const
{
    return {offsetX_->value(), offsetY_->value(), scaleX_->value(), scaleY_->value()};
}

void PrinterCalibrationForm::Show(const PrinterCalibration &calibration)
{
    offsetX_->setValue(calibration.offsetXMm);
    offsetY_->setValue(calibration.offsetYMm);
    scaleX_->setValue(calibration.scaleXPercent);
    scaleY_->setValue(calibration.scaleYPercent);
}

QString PrinterCalibrationForm::Status() const
{
    return status_->text();
}

void PrinterCalibrationForm::setStatus(const QString &text, bool refused)
{
    // Refusals show in dark red; any other text resets the style to the default.
    status_->setStyleSheet(refused ? QStringLiteral("color: #b00000;") : QString());
    status_->setText(text);
}

void PrinterCalibrationForm::loadPrinter()
{
    // The calibration is read even for an empty name; the status then reports that no printer is
    // installed instead of describing it.
    Show(PrinterSettings::Calibration(Printer()));
    setStatus(Printer().isEmpty() ? QStringLiteral("系统中没有安装打印机：装好打印机后再来校准。")
                                  : QStringLiteral("“%1”的校准：%2").arg(Printer(), Shown().Describe()),
              false);
}

void PrinterCalibrationForm::chequePrinterChosen(int chequeIndex)
{
    // Writes at once, with an empty name for the system default, whether or not Save is ever
    // pressed.
    PrinterSettings::SetPrinterForChequeType(chequeTypes().at(chequeIndex),
                                             chequePrinters_.at(chequeIndex)->currentData().toString());
}

void PrinterCalibrationForm::Nudge(double dxMm, double dyMm)
{
    // setValue clamps at the box range, so repeated nudges stop at the offset limit.
    offsetX_->setValue(offsetX_->value() + dxMm);
    offsetY_->setValue(offsetY_->value() + dyMm);
}

void PrinterCalibrationForm::Compute()
{
    // The nominal and measured crosshair positions go in together with the shown calibration, the
    // one the test page was printed with.
    const CalibrationFromReadings result = ComputeCalibration(Shown(), {TestPage::CrosshairA, TestPage::CrosshairB,
                                                                        QPointF(readAX_->value(), readAY_->value()),
                                                                        QPointF(readBX_->value(), readBY_->value())});
    // A refusal is shown in red and leaves the boxes unchanged.
    if (!result.refusal.isEmpty()) {
        setStatus(result.refusal, true);
        return;
    }
    Show(result.calibration);
    setStatus(QStringLiteral("算出的校准：%1%2。按“保存”后再打印一张测试页核对。")
                  .arg(result.calibration.Describe(),
                       result.scaled ? QStringLiteral("（两个读数之差说明打印机进纸有伸缩，已同时算出缩放）")
                                     : QString()),
              false);
}

bool PrinterCalibrationForm::Save()
{
    // Without a selected printer, nothing is stored.
    if (Printer().isEmpty()) {
        setStatus(QStringLiteral("提示：请先选择打印机！"), true);
        return false;
    }
    // PrinterSettings may refuse the values; its reason is shown, and false tells the caller that
    // nothing was stored.
    if (const QString refusal = PrinterSettings::SetCalibration(Printer(), Shown()); !refusal.isEmpty()) {
        setStatus(refusal, true);
        return false;
    }
    setStatus(QStringLiteral("已保存“%1”的校准：%2").arg(Printer(), Shown().Describe()), false);
    return true;
}

void PrinterCalibrationForm::Reset()
{
    // The boxes are reset to a default-constructed calibration first. If Save then refuses, the
    // boxes stay reset but the stored calibration is unchanged.
    Show(PrinterCalibration());
    Save();
}

void PrinterCalibrationForm::PrintTestPage()
{
    if (Printer().isEmpty()) {
        setStatus(QStringLiteral("提示：请先选择打印机！"), true);
        return;
    }
    // The test page uses the shown, possibly unsaved calibration, so the values can be checked on
    // paper before Save.
    const QString error = TestPage::Print(Printer(), Shown().Placement());
    setStatus(error.isEmpty() ? QStringLiteral("测试页已送到“%1”（按当前显示的校准打印）。").arg(Printer()) : error,
              !error.isEmpty());
}
