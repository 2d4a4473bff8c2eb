// zavuve-admin books: the register of cheque books, every leaf of every registered book with
// what became of it, on standard output or written to a CSV file or an Excel workbook.
#include "admin/Commands.h"

#include "data/ChequeLedger.h"
#include "data/DataConnect.h"
#include "export/ChequeExport.h"

#include <QDir>

// Rejects operands and the pair --csv with --xlsx, connects, and reads every ledger row. It then
// prints the rows to standard output, or hands them to ExportLedger when one of the two file
// options is given. It returns ExitDone, ExitFailed or ExitWrongUsage.
int BooksCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("books"));
    command.AddDatabaseOption();
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("写成 CSV 文件"), QStringLiteral("FILE"));
    const QCommandLineOption xlsx(QStringLiteral("xlsx"), QStringLiteral("写成 Excel 工作簿"), QStringLiteral("FILE"));
    command.AddOptions({csv, xlsx});
    // Parse returns -1 to go on; any status from 0 upward (help printed, or a usage error) ends
    // the command with that status.
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (!command.Operands().isEmpty())
        return command.UsageError(u"多余的参数“" + command.Operands().first() + u"”", io);
    // Giving neither option is allowed; it prints the table to standard output below.
    if (command.parser.isSet(csv) && command.parser.isSet(xlsx))
        return command.UsageError(QStringLiteral("--csv 和 --xlsx 只能给一个"), io);

    TDataConnect data;
    if (!command.Connect(data, io))
        return ExitFailed;
    QList<LedgerRow> ledger;
    try {
        // A DatabaseError from reading the ledger becomes a one-line failure with ExitFailed,
        // before anything is printed.
        ledger = ChequeLedger(data).Rows();
    } catch (const DatabaseError &e) {
        return command.Failure(e.message(), io);
    }
    if (!command.parser.isSet(csv) && !command.parser.isSet(xlsx)) {
        // The nine header columns follow the order of the fields joined for each row below. Fields
        // are joined as they stand, without quoting.
        io.out << "账号\t支票类型\t支票簿\t支票号码\t状态\t出票日期\t收款人\t金额\t备注\n";
        for (const LedgerRow &row : ledger)
            io.out << QStringList{row.account, row.type,        row.book,
                                  row.number,  row.StateText(), row.date.toString(Qt::ISODate),
                                  row.payee,   row.amount,      row.note}
                          .join(u'\t')
                   << "\n";
        return ExitDone;
    }
    const bool toCsv = command.parser.isSet(csv);
    // toCsv picks the option and the format together, so the file named by --csv is always written
    // as CSV, and the one named by --xlsx as a workbook.
    const QString fileName = command.parser.value(toCsv ? csv : xlsx);
    const ExportResult result = ExportLedger(ledger, toCsv ? ExportFormat::Csv : ExportFormat::Xlsx, fileName);
    if (!result.Ok())
        return command.Failure(result.error, io);
    io.out << QStringLiteral("已导出支票登记簿 %1 行到 %2\n").arg(result.rows).arg(QDir::toNativeSeparators(fileName));
    // The cut-cells note goes to standard error after the success line, and the status stays
    // ExitDone.
    if (const QString note = result.CutCellsNote(); !note.isEmpty())
        io.err << note << "\n";
    return ExitDone;
}
