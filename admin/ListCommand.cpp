// zavuve-admin list: the query form's list of cheques written to a CSV file, an Excel
// workbook or the printed list as PDF, for scheduled reports.
#include "Commands.h"

#include "ChequeExport.h"
#include "ChequeListModel.h"
#include "DConnect.h"
#include "ExportFile.h"
#include "ListPrintPipeline.h"
#include "Render.h"

#include <QCommandLineParser>
#include <QDir>

namespace {
const QString Name = QStringLiteral("list");

int wrongUsage(const QString &message, CommandIo &io)
{
    io.err << Name << "：" << message << "（用法：zavuve-admin list [--db PATH] --from YYYY-MM-DD --to YYYY-MM-DD"
           << " [--number TEXT] [--payee TEXT] [--purpose TEXT] (--csv FILE | --xlsx FILE | --pdf FILE)）\n";
    return 2;
}

int failed(const QString &message, CommandIo &io)
{
    io.err << Name << "：" << message << "\n";
    return 1;
}

// The printed list, as the query form's 打印列表 prepares it, as PDF pages; returns the
// number of cheques, or -1 with *error set.
int printListToPdf(TDataConnect &data, const ChequeFilter &filter, const QString &fileName, QString *error)
{
    ChequeListModel list;
    try {
        list.setQuery(std::move(*ChequeStore(data).List(filter)));
    } catch (const DatabaseError &e) {
        *error = e.message();
        return -1;
    }
    ListReport report(data);
    *error = report.Prepare(list, filter.begin, filter.end);
    if (error->isEmpty())
        *error = WriteWholeFile(fileName, [&report](const QString &temporary) {
            QString failed;
            ExportPdf(report.report().Prepared(), temporary, RenderTarget::Paper, &failed);
            return failed;
        });
    return error->isEmpty() ? list.rowCount() : -1;
}
}

int ListCommand(const QStringList &args, CommandIo &io)
{
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("数据库文件"), QStringLiteral("PATH"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("第一个出票日期"), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("最后一个出票日期"), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption number(QStringLiteral("number"), QStringLiteral("支票号码包含"), QStringLiteral("TEXT"));
    const QCommandLineOption payee(QStringLiteral("payee"), QStringLiteral("收款人包含"), QStringLiteral("TEXT"));
    const QCommandLineOption purpose(QStringLiteral("purpose"), QStringLiteral("用途包含"), QStringLiteral("TEXT"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("写成 CSV 文件"), QStringLiteral("FILE"));
    const QCommandLineOption xlsx(QStringLiteral("xlsx"), QStringLiteral("写成 Excel 工作簿"), QStringLiteral("FILE"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("打印成 PDF 文件"), QStringLiteral("FILE"));
    parser.addOptions({db, from, to, number, payee, purpose, csv, xlsx, pdf});
    if (!parser.parse(QStringList{Name} + args))
        return wrongUsage(parser.errorText(), io);
    if (!parser.positionalArguments().isEmpty())
        return wrongUsage(u"多余的参数“" + parser.positionalArguments().first() + u"”", io);

    ChequeFilter filter;
    for (const auto &[option, date] : {std::pair{&from, &filter.begin}, std::pair{&to, &filter.end}}) {
        if (!parser.isSet(*option))
            return wrongUsage(QStringLiteral("缺少 --%1").arg(option->names().first()), io);
        *date = QDate::fromString(parser.value(*option), Qt::ISODate);
        if (!date->isValid())
            return wrongUsage(QStringLiteral("“%1”不是 YYYY-MM-DD 格式的日期").arg(parser.value(*option)), io);
    }
    if (int(parser.isSet(csv)) + int(parser.isSet(xlsx)) + int(parser.isSet(pdf)) != 1)
        return wrongUsage(QStringLiteral("--csv、--xlsx、--pdf 要给且只给一个"), io);
    // The text filters apply as on the form after 查询: a filter left out lists everything.
    filter.textFilters = true;
    filter.number = parser.value(number);
    filter.payee = parser.value(payee);
    filter.purpose = parser.value(purpose);
    if (filter.begin > filter.end)
        return failed(QStringLiteral("开始日期 %1 晚于结束日期 %2").arg(parser.value(from), parser.value(to)), io);

    TDataConnect data;
    const QString path = parser.isSet(db) ? parser.value(db) : data.DatabasePath();
    if (!data.ConnectFile(path))
        return failed(QStringLiteral("“%1”不是本系统的数据库").arg(QDir::toNativeSeparators(path)), io);
    const QCommandLineOption &target = parser.isSet(csv) ? csv : parser.isSet(xlsx) ? xlsx : pdf;
    const QString fileName = parser.value(target);
    ExportResult result;
    if (&target == &pdf)
        result.rows = printListToPdf(data, filter, fileName, &result.error);
    else
        result = ExportChequeList(data, filter, &target == &csv ? ExportFormat::Csv : ExportFormat::Xlsx, fileName);
    if (!result.Ok())
        return failed(result.error, io);
    io.out << QStringLiteral("已导出 %1 张支票到 %2\n").arg(result.rows).arg(QDir::toNativeSeparators(fileName));
    return 0;
}
