// zavuve-admin print: stored cheques through the print pipeline, each with the layout of its type.
#include "admin/Commands.h"

#include "data/ChequeLog.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"
#include "printing/ChequePrintJob.h"
#include "printing/ChequeReport.h"
#include "printing/PrintPages.h"
#include "printing/PrinterSettings.h"
#include "report/Render.h"

#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {
constexpr double PngDpi = 200;

// Who prints, as the cheque log names it: this program and the system user running it.
QString logOperator()
{
    const passwd *user = getpwuid(getuid());
    return QStringLiteral("zavuve-admin (%1)")
        .arg(user ? QString::fromLocal8Bit(user->pw_name) : QString::number(getuid()));
}

struct PreparedCheque {
    qint64 id = 0;
    QString type;
    PreparedReport pages;
    QString chosenPrinter; // --printer, else its type's printer; empty: the layout's
};

// Prepares the pages of one stored cheque with the layout of its type, for printer (empty:
// the printer its type prints on, else the layout's, "预设" being the default one), as
// the program prints it; returns why it cannot, empty when cheque->pages are ready.
QString prepareCheque(TDataConnect &data, bool background, const QString &printer, PreparedCheque *cheque)
{
    try {
        cheque->type = ChequeStore(data).TypeOf(cheque->id);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    if (cheque->type.isEmpty())
        return QStringLiteral("没有编号为 %1 的支票").arg(cheque->id);
    Report report;
    ChequeReport::SetUpFormReport(report);
    ChequePrintJob job(data, report);
    if (job.Prepare(cheque->id, cheque->type) != ChequePrintJob::Outcome::Ready)
        return job.Error();
    if (background) {
        for (ReportPage &page : report.Layout().pages)
            for (ReportObject &object : page.objects)
                if (object.kind == ReportObject::Kind::Picture)
                    object.printable = true;
    }
    cheque->chosenPrinter = printer.isEmpty() ? PrinterSettings::PrinterForChequeType(cheque->type) : printer;
    report.Layout().options.showPrintDialog = false;
    if (!cheque->chosenPrinter.isEmpty())
        report.Layout().options.printer = cheque->chosenPrinter;
    if (!report.PrepareReport())
        return report.ErrorString();
    cheque->pages = report.Prepared();
    return {};
}
}

int PrintCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("print"));
    command.AddDatabaseOption();
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("输出为 PDF 文件（每张支票一页），不打印"),
                                 QStringLiteral("FILE"));
    const QCommandLineOption png(QStringLiteral("png"), QStringLiteral("输出为 PNG 文件（只限一张支票），不打印"),
                                 QStringLiteral("FILE"));
    const QCommandLineOption background(QStringLiteral("background"), QStringLiteral("连同支票底图一起输出"));
    const QCommandLineOption printerOption(QStringLiteral("printer"),
                                           QStringLiteral(
                                               "打印到这台打印机，或按它的校准输出文件（默认为该类支票的打印机）"),
                                           QStringLiteral("PRINTER"));
    command.AddOptions({pdf, png, background, printerOption});
    command.parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("支票查询中的支票编号，可以给多个"),
                                         QStringLiteral("ID [ID...]"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    QList<PreparedCheque> cheques;
    for (const QString &operand : command.Operands()) {
        bool idOk = false;
        const qint64 id = operand.toLongLong(&idOk);
        if (!idOk || id <= 0)
            return command.UsageError(QStringLiteral("“%1”不是支票编号").arg(operand), io);
        cheques.append({id, {}, {}, {}});
    }
    if (cheques.isEmpty())
        return command.UsageError(QStringLiteral("需要已保存支票的编号"), io);
    const QString pdfFile = command.parser.value(pdf);
    const QString pngFile = command.parser.value(png);
    if (!pngFile.isEmpty() && cheques.size() > 1)
        return command.UsageError(QStringLiteral("--png 只能输出一张支票"), io);
    const QString printer = command.parser.value(printerOption);
    TDataConnect data;
    if (!command.Connect(data, io))
        return ExitFailed;
    // A cheque printed or written stays so; a log that could not be written is said.
    auto logged = [&](bool ok) {
        if (!ok)
            io.err << data.WithLastError(QStringLiteral("打印记录没有保存")) << "\n";
    };
    // Every cheque is prepared before anything prints or is written: an unknown id or a
    // bad template stops the job with nothing done.
    for (PreparedCheque &cheque : cheques)
        if (const QString error = prepareCheque(data, command.parser.isSet(background), printer, &cheque);
            !error.isEmpty())
            return command.Failure(error, io);

    if (!pdfFile.isEmpty() || !pngFile.isEmpty()) {
        // A file is rendered as the named printer would print it; without --printer, as it stands.
        const QTransform placement = printer.isEmpty() ? QTransform() : PrinterSettings::PlacementFor(printer);
        PreparedReport all = cheques.first().pages;
        for (const PreparedCheque &cheque : cheques.mid(1))
            all.pages += cheque.pages.pages;
        QString error;
        if (!pdfFile.isEmpty())
            ExportPdf(all, pdfFile, RenderTarget::Paper, &error, placement);
        if (error.isEmpty() && !pngFile.isEmpty())
            ExportPng(all, 0, pngFile, PngDpi, RenderTarget::Paper, &error, placement);
        if (!error.isEmpty())
            return command.Failure(error, io);
        for (const PreparedCheque &cheque : cheques) {
            for (const auto &[file, kind] :
                 {std::pair{pdfFile, ChequeLogKind::ExportPdf}, std::pair{pngFile, ChequeLogKind::ExportPng}})
                if (!file.isEmpty())
                    logged(ChequeLog(data).RecordExport(cheque.id, kind, logOperator(),
                                                        QFileInfo(file).absoluteFilePath()));
            io.out << cheque.type << " " << cheque.id << " rendered\n";
        }
        return ExitDone;
    }

    for (int done = 0; done < cheques.size(); ++done) {
        const PreparedCheque &cheque = cheques.at(done);
        const QString chosen = cheque.chosenPrinter;
        QString why;
        PrintOutcome printed;
        if (!chosen.isEmpty() && !PrinterSettings::InstalledPrinters().contains(chosen)) {
            why = PrinterSettings::MissingPrinterMessage(chosen);
        } else {
            printed = PrintPreparedReport(cheque.pages, PrinterSettings::PlacementFor);
            if (!printed.Printed())
                why = printed.message;
        }
        if (!why.isEmpty())
            return command.Failure(QStringLiteral("第 %1 张支票（编号 %2）没有打印：%4；已打印 %3 张")
                                       .arg(done + 1)
                                       .arg(cheque.id)
                                       .arg(done)
                                       .arg(why),
                                   io);
        logged(ChequeLog(data).RecordPrint(cheque.id, logOperator(), printed.printer));
        io.out << cheque.type << " " << cheque.id << " sent to " << printed.printer << "\n";
    }
    return ExitDone;
}
