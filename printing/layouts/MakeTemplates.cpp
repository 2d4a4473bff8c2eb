// make-cheque-templates: writes the cheque template files from the built-in layouts.
//
//   make-cheque-templates OUTDIR
//
// writes OUTDIR/建行转账支票.fr3 and OUTDIR/建行现金支票.fr3, the files that
// printing/templates/ holds and that the build installs into the program's print/ folder.
#include "printing/ChequeLayouts.h"
#include "report/ReportFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        err << "usage: make-cheque-templates OUTDIR\n";
        return 2;
    }
    const QDir out(args.first());
    QDir().mkpath(out.path());
    for (auto kind : {ChequeLayouts::Kind::Transfer, ChequeLayouts::Kind::Cash}) {
        const auto &layout = ChequeLayouts::ForKind(kind);
        const QString file = out.filePath(QFileInfo(layout.templateFile).fileName());
        QString error;
        if (!WriteTemplateFile(file, layout.report, &error)) {
            err << error << "\n";
            return 1;
        }
    }
    return 0;
}
