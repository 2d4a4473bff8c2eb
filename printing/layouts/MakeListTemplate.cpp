// make-list-template: writes the cheque list template from the built-in layout.
//
//   make-list-template OUTDIR
//
// writes OUTDIR/支票数据.fr3, the file that printing/templates/ holds and that the build
// installs into the program's print/ folder (run by hand after changing the layout).
#include "printing/ListLayout.h"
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
        err << "usage: make-list-template OUTDIR\n";
        return 2;
    }
    QDir().mkpath(args.first());
    const QString file = QDir(args.first()).filePath(QFileInfo(ListLayout::TemplateFile).fileName());
    QString error;
    if (!WriteTemplateFile(file, ListLayout::Build(), &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
