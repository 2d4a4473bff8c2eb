// ZAVuve: the cheque writer.
#include "app/StartUp.h"
#include "basedata/BaseDataForm.h"
#include "core/AppEnvironment.h"
#include "entry/EntryForms.h"
#include "kit/Dialogs.h"
#include "kit/Services.h"
#include "maintenance/DatabaseForm.h"
#include "printui/ChequePrintPipeline.h"
#include "printui/ListPrintPipeline.h"
#include "printui/PrinterCalibrationForm.h"
#include "query/LedgerForm.h"
#include "query/QueryForm.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {
// --help and --version are answered before any window, so they need no display.
bool asksOnlyForText(int argc, char *argv[])
{
    // Scans each argument after the program name, so a text-only option anywhere on the line is
    // enough; for example `--bogus --version` still takes the QCoreApplication path, and the
    // parser then judges the whole line there.
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (qstrcmp(argv[i], option) == 0)
                return true;
    // With no text-only option, the caller builds a QApplication, which needs a display platform.
    return false;
}

// Prints the help or the version and ends the process, or ends it on an unknown option;
// returns when the program is to start.
void processCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    // The description is the text --help prints, with the title filled in for %1.
    parser.setApplicationDescription(QStringLiteral("%1：填写、保存、查询和打印建设银行转账支票与现金支票。\n"
                                                    "按 F1 打开用户指南。")
                                         .arg(AppTitle));
    parser.addHelpOption();
    parser.addVersionOption();
    // For help and version, process() prints the text and ends the process; an unknown option
    // makes it print an error and end with status 1, the status the command-line test expects.
    parser.process(app);
}
}

int main(int argc, char *argv[])
{
    // The name and version are set before either application object, because --version prints
    // them.
    QCoreApplication::setApplicationName(QStringLiteral("ZAVuve"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    if (asksOnlyForText(argc, argv)) {
        // A QCoreApplication opens no window, so these options answer with no display; the return
        // below is reached only if process() returns.
        QCoreApplication app(argc, argv);
        processCommandLine(app);
        return 0;
    }
    // Unknown options reach this point, so the full application has to start before the parser
    // refuses them.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zavuve.zavuve"));
    processCommandLine(app);
    QtDialogs dialogs;
    FormRegistry registry;
    // Each printing form prints through a pipeline, and so a report object, of its own.
    registry.pipelines = {[](Services &s, QObject *owner) -> ChequePrinting * {
                              return new ChequePrintPipeline(s.data, s.dialogs, s.session, nullptr, owner);
                          },
                          [](Services &s, QObject *owner) -> ListPrinting * {
                              return new ListPrintPipeline(s.data, s.dialogs, nullptr, owner);
                          }};
    // Each factory keeps a reference to an element of ChequeTypes::All(), so that element has to
    // stay valid as long as the registry can create forms.
    for (const ChequeType &type : ChequeTypes::All())
        registry.Register(type.caption,
                          [&type](Services &s, QWidget *parent) { return CreateEntryForm(type, s, parent); });
    registry.Register(TfrmQuery::Caption(),
                      [](Services &s, QWidget *parent) { return new TfrmQuery(s, nullptr, parent); });
    registry.Register(TfrmLedger::Caption(), [](Services &s, QWidget *parent) { return new TfrmLedger(s, parent); });
    registry.Register(TfrmBase::Caption(), [](Services &s, QWidget *parent) { return new TfrmBase(s, parent); });
    registry.Register(TfrmDB::Caption(), [](Services &s, QWidget *parent) { return new TfrmDB(s, parent); });
    // The calibration form is built from its parent alone and takes no services.
    registry.Register(PrinterCalibrationForm::Caption(),
                      [](Services &, QWidget *parent) { return new PrinterCalibrationForm(parent); });
    // Whatever RunProgram returns becomes the process's exit code.
    return RunProgram(app, dialogs, registry);
}
