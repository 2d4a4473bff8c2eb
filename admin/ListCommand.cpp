// zavuve-admin list: the query form's list of cheques written to a CSV file, an Excel
// workbook or the printed list as PDF, for scheduled reports.
#include "admin/Commands.h"

#include "data/DataConnect.h"
#include "export/ChequeExport.h"
#include "printing/ListReport.h"
#include "report/Render.h"

#include <QDir>

namespace {
// The printed list, as the query form's 打印列表 prepares it, as PDF pages drawn one at a
// time; returns the number of cheques, or -1 with *error set.
int printListToPdf(TDataConnect &data, const ChequeFilter &filter, const QString &fileName, QString *error)
{
    // Prepare returns an empty string on success, and the PDF is written only then. The cheque
    // count is returned only when both steps left *error empty.
    ListReport report(data);
    *error = report.Prepare(filter);
    if (error->isEmpty())
        ExportPdf(report.pages(), fileName, RenderTarget::Paper, error);
    return error->isEmpty() ? report.Rows() : -1;
}
}

// Needs --from and --to and exactly one of --csv, --xlsx or --pdf. It builds a ChequeFilter, opens
// the database, and writes the list with the rows counted on standard output.
int ListCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("list"));
    command.AddDatabaseOption();
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("第一个出票日期"),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("最后一个出票日期"), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption number(QStringLiteral("number"), QStringLiteral("支票号码包含"), QStringLiteral("TEXT"));
    const QCommandLineOption payee(QStringLiteral("payee"), QStringLiteral("收款人包含"), QStringLiteral("TEXT"));
    const QCommandLineOption purpose(QStringLiteral("purpose"), QStringLiteral("用途包含"), QStringLiteral("TEXT"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("写成 CSV 文件"), QStringLiteral("FILE"));
    const QCommandLineOption xlsx(QStringLiteral("xlsx"), QStringLiteral("写成 Excel 工作簿"), QStringLiteral("FILE"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("打印成 PDF 文件"), QStringLiteral("FILE"));
    command.AddOptions({from, to, number, payee, purpose, csv, xlsx, pdf});
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (!command.Operands().isEmpty())
        return command.UsageError(u"多余的参数“" + command.Operands().first() + u"”", io);

    ChequeFilter filter;
    // Each pair points an option at the filter date it sets. Both dates are required in ISO form,
    // and a month of 13 gives an invalid QDate. The first missing or bad one stops with
    // ExitWrongUsage.
    for (const auto &[option, date] : {std::pair{&from, &filter.begin}, std::pair{&to, &filter.end}}) {
        if (!command.parser.isSet(*option))
            return command.UsageError(QStringLiteral("缺少 --%1").arg(option->names().first()), io);
        *date = QDate::fromString(command.parser.value(*option), Qt::ISODate);
        if (!date->isValid())
            return command
                .UsageError(QStringLiteral("“%1”不是 YYYY-MM-DD 格式的日期").arg(command.parser.value(*option)), io);
    }
    // The sum of the three flags must be exactly 1; none or two of them are usage errors.
    if (int(command.parser.isSet(csv)) + int(command.parser.isSet(xlsx)) + int(command.parser.isSet(pdf)) != 1)
        return command.UsageError(QStringLiteral("--csv、--xlsx、--pdf 要给且只给一个"), io);
    // The text filters apply as on the form after 查询: a filter left out lists everything.
    filter.textFilters = true;
    // An option that is not given yields an empty string.
    filter.number = command.parser.value(number);
    filter.payee = command.parser.value(payee);
    filter.purpose = command.parser.value(purpose);
    // A start after the end is reported as a failure (ExitFailed), not a usage error. It is
    // checked before any connection is opened.
    if (filter.begin > filter.end)
        return command.Failure(QStringLiteral("开始日期 %1 晚于结束日期 %2")
                                   .arg(filter.begin.toString(Qt::ISODate), filter.end.toString(Qt::ISODate)),
                               io);

    TDataConnect data;
    const QString path = command.Database();
    // On the server, Connect reports its own error. A file is opened directly so the message names
    // the path with native separators.
    if (command.UsesServer()) {
        if (!command.Connect(data, io))
            return ExitFailed;
    } else if (!data.ConnectFile(path)) {
        return command.Failure(QStringLiteral("“%1”不是本系统的数据库").arg(QDir::toNativeSeparators(path)), io);
    }
    // target refers to one of the three option objects. It is compared by address below to choose
    // the writer and format.
    const QCommandLineOption &target = command.parser.isSet(csv) ? csv : command.parser.isSet(xlsx) ? xlsx : pdf;
    const QString fileName = command.parser.value(target);
    ExportResult result;
    // PDF goes through the printed-list layout; CSV and Excel go through ExportChequeList.
    if (&target == &pdf)
        result.rows = printListToPdf(data, filter, fileName, &result.error);
    else
        result = ExportChequeList(data, filter, &target == &csv ? ExportFormat::Csv : ExportFormat::Xlsx, fileName);
    if (!result.Ok())
        return command.Failure(result.error, io);
    io.out << QStringLiteral("已导出 %1 张支票到 %2\n").arg(result.rows).arg(QDir::toNativeSeparators(fileName));
    // The cut-cells note goes to standard error after the success line; the status stays ExitDone.
    if (const QString note = result.CutCellsNote(); !note.isEmpty())
        io.err << note << "\n";
    return ExitDone;
}
