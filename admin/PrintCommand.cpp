// zavuve-admin print: a stored cheque through the print pipeline, with the layout of its type.
#include "Commands.h"

#include "ChequePrintJob.h"
#include "ChequeReport.h"
#include "ChequeStore.h"
#include "DConnect.h"
#include "Render.h"
#include "ReportUi.h"


namespace {
// Takes "OPTION VALUE" out of args; false when the value is missing.
bool takeValue(QStringList &args, const QString &option, QString *value, CommandIo &io)
{
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return true;
    if (at + 1 >= args.size()) {
        io.err << option << " needs a file name\n";
        return false;
    }
    *value = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

constexpr double PngDpi = 200;
}

int PrintCommand(const QStringList &arguments, CommandIo &io)
{
    QStringList args = arguments;
    QString dbPath, pdfFile, pngFile;
    if (!takeValue(args, QStringLiteral("--db"), &dbPath, io) || !takeValue(args, QStringLiteral("--pdf"), &pdfFile, io)
        || !takeValue(args, QStringLiteral("--png"), &pngFile, io))
        return 2;
    const bool background = args.removeAll(QStringLiteral("--background")) > 0;
    bool idOk = false;
    const qint64 id = args.size() == 1 ? args.first().toLongLong(&idOk) : 0;
    if (!idOk || id <= 0) {
        io.err << "print needs the id of one stored cheque\n";
        return 2;
    }

    TDataConnect data;
    if (dbPath.isEmpty())
        dbPath = data.DatabasePath();
    if (!data.ConnectFile(dbPath)) {
        io.err << "print: " << dbPath << " is not a database of this program\n";
        return 1;
    }
    Report report;
    ChequeReport::SetUpFormReport(report);
    ChequePrintJob job(data, report);
    QString type;
    try {
        type = ChequeStore(data).TypeOf(id);
    } catch (const DatabaseError &e) {
        io.err << "print: " << e.message() << "\n";
        return 1;
    }
    if (type.isEmpty()) {
        io.err << "print: there is no cheque " << id << "\n";
        return 1;
    }
    if (job.Prepare(id, type) != ChequePrintJob::Outcome::Ready) {
        io.err << "print: " << job.Error() << "\n";
        return 1;
    }
    if (background) {
        for (ReportPage &page : report.Layout().pages)
            for (ReportObject &object : page.objects)
                if (object.kind == ReportObject::Kind::Picture)
                    object.printable = true;
    }
    report.Layout().options.showPrintDialog = false;
    if (!report.PrepareReport()) {
        io.err << "print: " << report.ErrorString() << "\n";
        return 1;
    }

    QString error;
    if (!pdfFile.isEmpty() && !ExportPdf(report.Prepared(), pdfFile, RenderTarget::Paper, &error)) {
        io.err << "print: " << error << "\n";
        return 1;
    }
    if (!pngFile.isEmpty() && !ExportPng(report.Prepared(), 0, pngFile, PngDpi, RenderTarget::Paper, &error)) {
        io.err << "print: " << error << "\n";
        return 1;
    }
    if (!pdfFile.isEmpty() || !pngFile.isEmpty()) {
        io.out << type << " " << id << " rendered\n";
        return 0;
    }

    const PrintOutcome printed = PrintPreparedReport(report.Prepared(), false, nullptr);
    if (!printed.Printed()) {
        io.err << "print: " << printed.message << "\n";
        return 1;
    }
    io.out << type << " " << id << " sent to the default printer\n";
    return 0;
}
