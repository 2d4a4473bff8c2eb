/*
 * Writes the register's cheque list, or a given ledger of cheque leaves, to a CSV or xlsx file
 * through one row-by-row TableWriter interface. ExportChequeList runs the list's own statement
 * forward only, derives the columns from the result record and streams each row to the writer,
 * while summing in fen the amounts of rows that are not void. ExportLedger feeds fixed columns
 * from LedgerRow values and asks for no total. A writer must see Header, then Row for each record,
 * then Finish once; each call returns an error text, empty on success, and the callers stop at the
 * first. Both exports write to the temporary name that WriteOutputFile passes them, report through
 * its callback whether that succeeded, and zero their counts on failure.
 */
#include "export/ChequeExport.h"

#include "core/OutputFile.h"
#include "data/DataConnect.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Columns of the list as ChequeStore::List names them, by what they hold.
const QString IdColumn = QStringLiteral("id");
// Only these two names are treated specially; every other column is written as text.
const QString DateColumn = QStringLiteral("出票日期");
const QString AmountColumn = QStringLiteral("金额");

// How a cell is written: a Date as a date, an Amount through whole fen, Text as a string.
enum class Kind { Date, Amount, Text };

struct Column {
    // For the list this indexes the query's record, so columns after the skipped id still read the
    // right value; for the ledger it indexes the row's value list.
    int field; // in the result set
    QString name;
    Kind kind;
};

// The two file formats behind one row-by-row interface. Each returns an error message,
// empty while all is well.
class TableWriter {
public:
    virtual ~TableWriter() = default;
    // Raised by XlsxWriter::fitted; CsvWriter never cuts, so it stays zero there.
    int cutCells = 0; // texts shortened to fit the format
    virtual QString Header(const QList<Column> &columns) = 0;
    // The row's value of each column by its field.
    virtual QString Row(const QList<Column> &columns, const std::function<QVariant(int field)> &value) = 0;
    // After the last row: rows written and the sum of their amounts.
    virtual QString Finish(const QList<Column> &columns, int rows, qint64 totalFen) = 0;
};

class CsvWriter : public TableWriter {
public:
    explicit CsvWriter(const QString &fileName)
        : file_(fileName)
    {
    }

    // Header opens and truncates the file, so it must come before any Row; the leading UTF-8
    // byte-order mark tells readers that look for one how the headers are encoded.
    QString Header(const QList<Column> &columns) override
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failed();
        QStringList cells;
        for (const Column &column : columns)
            cells << CsvText(column.name);
        return write("\xEF\xBB\xBF" + cells.join(u',').toUtf8());
    }

    // A non-null amount becomes fixed two-place text, e.g. "3200.5" → 320050 fen → "3200.50"; a
    // Date column whose value is no valid date falls back to text, and a null amount falls through
    // to an empty cell.
    QString Row(const QList<Column> &columns, const std::function<QVariant(int)> &valueOf) override
    {
        QStringList cells;
        for (const Column &column : columns) {
            const QVariant value = valueOf(column.field);
            const QDate date = column.kind == Kind::Date ? value.toDate() : QDate();
            if (column.kind == Kind::Amount && !value.isNull())
                cells << FenText(AmountInFen(value));
            else if (date.isValid())
                cells << date.toString(Qt::ISODate);
            else
                cells << CsvText(value.toString());
        }
        return write(cells.join(u',').toUtf8());
    }

    // CSV has no total row, so Finish only closes the file; the error is read after close because
    // buffered data is only flushed then.
    QString Finish(const QList<Column> &, int, qint64) override
    {
        file_.close();
        return file_.error() == QFileDevice::NoError ? QString() : failed();
    }

private:
    // One record and the line break that ends it (CRLF, as RFC 4180 has it).
    QString write(const QByteArray &record) { return file_.write(record + "\r\n") < 0 ? failed() : QString(); }

    QString failed() const { return QStringLiteral("写入失败（%1）").arg(file_.errorString()); }

    QFile file_;
};

// If the workbook cannot be created, book_ and sheet_ stay null, and both Header and Finish report
// that instead of writing.
class XlsxWriter : public TableWriter {
public:
    // Without totals, the sheet has no total row.
    XlsxWriter(const QString &fileName, const char *sheetName, bool totals)
        : totals_(totals)
    {
        // Constant memory: each row goes to disk as it is written, so a large register
        // takes no more memory than a small one.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // encodeName gives the name in the local 8-bit encoding that a C library opens files with.
        book_ = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
        if (!book_)
            return;
        sheet_ = workbook_add_worksheet(book_, sheetName);
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "yyyy-mm-dd");
        amount_ = workbook_add_format(book_);
        format_set_num_format(amount_, "#,##0.00");
        total_ = workbook_add_format(book_);
        format_set_num_format(total_, "#,##0.00");
        format_set_bold(total_);
    }

    // Closes a workbook only when Finish never did; Finish nulls book_ first, so the workbook is
    // never closed twice.
    ~XlsxWriter() override
    {
        if (book_)
            workbook_close(book_);
    }

    QString Header(const QList<Column> &columns) override
    {
        if (!sheet_)
            return QStringLiteral("无法创建工作簿");
        // Text columns are set 18 wide and date or amount columns 13; the names go in bold on row
        // 0, and the freeze keeps that row in view while scrolling.
        for (lxw_col_t col = 0; col < lxw_col_t(columns.size()); ++col) {
            const Column &column = columns.at(col);
            worksheet_set_column(sheet_, col, col, column.kind == Kind::Text ? 18 : 13, nullptr);
            if (const QString error = cell(worksheet_write_string(sheet_, 0, col, utf8(column.name), bold_));
                !error.isEmpty())
                return error;
        }
        worksheet_freeze_panes(sheet_, 1, 0);
        return {};
    }

    QString Row(const QList<Column> &columns, const std::function<QVariant(int)> &valueOf) override
    {
        // Row 0 is the header, so pre-incrementing puts the first record on row 1; after the last
        // record row_ is its row, which Finish relies on.
        ++row_;
        for (lxw_col_t col = 0; col < lxw_col_t(columns.size()); ++col) {
            const Column &column = columns.at(col);
            const QVariant value = valueOf(column.field);
            // The ledger passes a null amount for a leaf with no amount, which leaves the cell
            // blank rather than showing 0.00.
            if (column.kind == Kind::Amount && value.isNull())
                continue; // no amount: an empty cell
            const QDate date = column.kind == Kind::Date ? value.toDate() : QDate();
            lxw_error written;
            if (column.kind == Kind::Amount) {
                // Whole fen divided by 100 is the double nearest the amount, which the
                // workbook stores in enough digits to read back exactly.
                written = worksheet_write_number(sheet_, row_, col, double(AmountInFen(value)) / 100, amount_);
            } else if (date.isValid()) {
                lxw_datetime day{date.year(), uint8_t(date.month()), uint8_t(date.day()), 0, 0, 0};
                written = worksheet_write_datetime(sheet_, row_, col, &day, date_);
            } else {
                // The pointer from utf8 stays valid only until the next utf8 call, as buffer_ is
                // reused.
                written = worksheet_write_string(sheet_, row_, col, utf8(fitted(value.toString())), nullptr);
            }
            if (const QString error = cell(written); !error.isEmpty())
                return error;
        }
        return {};
    }

    QString Finish(const QList<Column> &columns, int rows, qint64 totalFen) override
    {
        if (!sheet_)
            return QStringLiteral("无法创建工作簿");
        // The total goes one row below the last record; with no records row_ is still 0, so it
        // lands on row 1.
        const lxw_row_t totalRow = row_ + 1;
        QString error = totals_ ? cell(worksheet_write_string(sheet_, totalRow, 0, "合计", bold_)) : QString();
        for (lxw_col_t col = 0; col < lxw_col_t(columns.size()) && error.isEmpty() && totals_; ++col) {
            if (columns.at(col).kind != Kind::Amount)
                continue;
            const double total = double(totalFen) / 100;
            // With no records, the range from row 1 to row_ would reach back to the header, so a
            // plain number is written instead.
            if (rows == 0) {
                error = cell(worksheet_write_number(sheet_, totalRow, col, total, total_));
                continue;
            }
            // A formula, so that the total follows a cell the accountant corrects, leaving
            // out the void cheques; its cached value is the exact sum, shown before any
            // recalculation.
            char range[32], statusRange[32];
            // For example, three records and an amount in column 7 give "H2:H4": rows here count
            // from 0, but A1 notation counts from 1.
            lxw_rowcol_to_range(range, 1, col, row_, col);
            const auto status = std::find_if(columns.begin(), columns.end(),
                                             [](const Column &c) { return c.name == ListColumn::Status; });
            QByteArray formula = "=SUM(" + QByteArray(range) + ")";
            if (status != columns.end()) {
                const lxw_col_t statusCol = lxw_col_t(status - columns.begin());
                lxw_rowcol_to_range(statusRange, 1, statusCol, row_, statusCol);
                // SUMIF adds only rows whose status cell differs from the void status text; a list
                // without a status column gets a plain SUM over every row.
                formula = "=SUMIF(" + QByteArray(statusRange) + ",\"<>" + ListColumn::VoidStatus.toUtf8() + "\","
                          + range + ")";
            }
            error = cell(worksheet_write_formula_num(sheet_, totalRow, col, formula.constData(), total_, total));
        }
        // Closing here is what writes the file; a cell error found earlier is still reported
        // before any close error.
        lxw_workbook *book = std::exchange(book_, nullptr);
        const lxw_error closed = workbook_close(book);
        if (!error.isEmpty())
            return error;
        return closed == LXW_NO_ERROR ? QString() : failed(closed);
    }

private:
    // Excel holds at most 32,767 UTF-16 units in a cell (libxlsxwriter counts code points,
    // never more): a longer text is cut, never split inside a surrogate pair, and marked.
    QString fitted(const QString &text)
    {
        // For example, a 40,000-unit text keeps 32767 minus the mark's length, then the mark; if
        // the last kept unit is a high surrogate it is dropped too, so no half pair remains.
        constexpr qsizetype CellLimit = 32767;
        if (text.size() <= CellLimit)
            return text;
        ++cutCells;
        qsizetype keep = CellLimit - CutMark.size();
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        return text.left(keep) + CutMark;
    }

    const char *utf8(const QString &text)
    {
        buffer_ = text.toUtf8();
        return buffer_.constData();
    }

    static QString cell(lxw_error error)
    {
        if (error == LXW_NO_ERROR)
            return {};
        // Past the sheet's last row the library reports this error, which gets its own message
        // pointing to a narrower query or to CSV.
        if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
            return QStringLiteral("清单超过 Excel 工作表的最大行数，请缩小查询范围或导出为 CSV");
        return failed(error);
    }

    static QString failed(lxw_error error)
    {
        return QStringLiteral("工作簿写入失败（%1）").arg(QString::fromUtf8(lxw_strerror(error)));
    }

    bool totals_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr, *date_ = nullptr, *amount_ = nullptr, *total_ = nullptr;
    lxw_row_t row_ = 0;
    QByteArray buffer_;
};

// The defaults serve the cheque list; the ledger passes its own sheet name and turns the totals
// off.
std::unique_ptr<TableWriter> makeWriter(ExportFormat format, const QString &fileName,
                                        const char *sheetName = "支票清单", bool totals = true)
{
    if (format == ExportFormat::Csv)
        return std::make_unique<CsvWriter>(fileName);
    return std::make_unique<XlsxWriter>(fileName, sheetName, totals);
}

// Every column of the list but the hidden id, in the grid's order.
QList<Column> listColumns(const QSqlRecord &record)
{
    // The id column is matched without regard to case and skipped, while the others keep their
    // record index as field.
    QList<Column> columns;
    for (int field = 0; field < record.count(); ++field) {
        const QString name = record.fieldName(field);
        if (name.compare(IdColumn, Qt::CaseInsensitive) == 0)
            continue;
        const Kind kind = name == DateColumn ? Kind::Date : name == AmountColumn ? Kind::Amount : Kind::Text;
        columns.append({field, name, kind});
    }
    return columns;
}
}

// The name joins the range's two ISO dates with the format's extension.
QString DefaultExportName(const QDate &from, const QDate &to, ExportFormat format)
{
    return QStringLiteral("支票清单_%1_%2.%3")
        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate),
             format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx"));
}

// Text is parsed as a decimal with no floating point: "12.5" gives yuan 12 and decimals "50" after
// padding, so 1250; "12." gives 1200. More than two decimals, a leading minus or unparsable text
// go by the double, e.g. "1.234" → 123.4 → 123; the minus is kept out because yuan * 100 + fen
// would add the fen with the wrong sign ("-1.5" would give -50).
qint64 AmountInFen(const QVariant &amount)
{
    if (amount.typeId() == QMetaType::QString || amount.typeId() == QMetaType::QByteArray) {
        const QString text = amount.toString().trimmed();
        const qsizetype point = text.indexOf(u'.');
        const QString decimals = point < 0 ? QString() : text.mid(point + 1);
        bool whole = false, fraction = decimals.isEmpty();
        const qint64 yuan = text.left(point < 0 ? text.size() : point).toLongLong(&whole);
        const qint64 fen = decimals.isEmpty() ? 0 : decimals.leftJustified(2, u'0').toLongLong(&fraction);
        if (whole && fraction && decimals.size() <= 2 && !text.startsWith(u'-'))
            return yuan * 100 + fen;
    }
    return qRound64(amount.toDouble() * 100);
}

// The sign is taken out first because % on a negative value gives a negative remainder: -1205
// becomes "-", 12 and "05", so "-12.05".
QString FenText(qint64 fen)
{
    const QString sign = fen < 0 ? QStringLiteral("-") : QString();
    fen = qAbs(fen);
    return sign + QString::number(fen / 100) + u'.' + QStringLiteral("%1").arg(fen % 100, 2, 10, QLatin1Char('0'));
}

// A text starting with = + - @, tab or CR gets a leading apostrophe, so a spreadsheet shows it as
// text instead of taking it as a formula; a cell with a comma, quote or line break is then quoted
// with inner quotes doubled, e.g. a"b → "a""b".
QString CsvText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString cell = !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
    if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r'))
        cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return cell;
}

ExportResult ExportChequeList(TDataConnect &data, const ChequeFilter &filter, ExportFormat format,
                              const QString &fileName)
{
    if (!data.IsConnected())
        return {0, QStringLiteral("数据库未连接")};
    // The list's own statement, read forward only: rows are written as they come and
    // none is kept.
    SqlStatement statement;
    try {
        // Planning can throw a DatabaseError; its message is returned with no rows and no file
        // written.
        statement = ChequeStore::ListStatement(filter, ChequeStore(data).Plan(filter));
    } catch (const DatabaseError &e) {
        return {0, e.message()};
    }
    QSqlQuery query(data.database());
    query.setForwardOnly(true);
    const bool ran = query.prepare(statement.sql);
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!(ran && query.exec()))
        return {0, query.lastError().text()};

    ExportResult result;
    WriteOutputFile(
        fileName,
        [&](const QString &temporary, QString *failed) {
            const QList<Column> columns = listColumns(query.record());
            std::unique_ptr<TableWriter> writer = makeWriter(format, temporary);
            QString error = writer->Header(columns);
            qint64 totalFen = 0;
            // Here indexOf gives -1 when the list has no void time column, and then every row's
            // amount counts toward the total.
            const int voidTime = query.record().indexOf(ListColumn::VoidTime);
            // The loop stops at the first writer error, yet a failed row is still counted; on any
            // failure the counts are reset below anyway.
            while (error.isEmpty() && query.next()) {
                error = writer->Row(columns, [&query](int field) { return query.value(field); });
                const bool isVoid = voidTime >= 0 && !query.value(voidTime).isNull();
                for (const Column &column : columns)
                    if (column.kind == Kind::Amount && !isVoid)
                        totalFen += AmountInFen(query.value(column.field));
                ++result.rows;
            }
            // next() returns false both at the end and on a failure, and only lastError tells the
            // two apart.
            if (error.isEmpty() && query.lastError().isValid())
                error = query.lastError().text();
            // Finish runs even after an error so the workbook gets closed; the earlier error takes
            // precedence over Finish's result.
            const QString finished = writer->Finish(columns, result.rows, totalFen);
            result.cutCells = writer->cutCells;
            *failed = error.isEmpty() ? finished : error;
            return failed->isEmpty();
        },
        &result.error);
    // A failed export reports no rows or cut cells, so the caller never shows counts for a file
    // that was not written.
    if (!result.Ok())
        result.rows = result.cutCells = 0;
    return result;
}

QString ExportResult::CutCellsNote() const
{
    // The note is empty unless a cell was cut, so it is only shown for xlsx files that needed it.
    if (cutCells == 0)
        return {};
    return QStringLiteral("其中 %1 个单元格的文字超过 Excel 单元格的上限（32767 个字符），已截断并以“%2”结尾。")
        .arg(cutCells)
        .arg(CutMark);
}

ExportResult ExportLedger(const QList<LedgerRow> &ledger, ExportFormat format, const QString &fileName)
{
    // Each column's field is its position in the row's value list built below.
    const QList<Column> columns{{0, QStringLiteral("账号"), Kind::Text},   {1, QStringLiteral("支票类型"), Kind::Text},
                                {2, QStringLiteral("支票簿"), Kind::Text}, {3, QStringLiteral("支票号码"), Kind::Text},
                                {4, ListColumn::Status, Kind::Text},       {5, DateColumn, Kind::Date},
                                {6, QStringLiteral("收款人"), Kind::Text}, {7, AmountColumn, Kind::Amount},
                                {8, QStringLiteral("备注"), Kind::Text}};
    ExportResult result;
    WriteOutputFile(
        fileName,
        [&](const QString &temporary, QString *failed) {
            // The ledger has no total: its void and unused leaves are what it is read for.
            std::unique_ptr<TableWriter> writer = makeWriter(format, temporary, "支票登记簿", false);
            QString error = writer->Header(columns);
            for (const LedgerRow &row : ledger) {
                if (!error.isEmpty())
                    break;
                // An empty amount becomes a null QVariant, so both writers leave the cell blank;
                // any other amount is text, which AmountInFen parses exactly.
                const QVariantList values{row.account,     row.type,
                                          row.book,        row.number,
                                          row.StateText(), row.date,
                                          row.payee,       row.amount.isEmpty() ? QVariant() : QVariant(row.amount),
                                          row.note};
                error = writer->Row(columns, [&values](int field) { return values.at(field); });
                ++result.rows;
            }
            // With totals off, the zero total is never written.
            const QString finished = writer->Finish(columns, result.rows, 0);
            result.cutCells = writer->cutCells;
            *failed = error.isEmpty() ? finished : error;
            return failed->isEmpty();
        },
        &result.error);
    if (!result.Ok())
        result.rows = result.cutCells = 0;
    return result;
}
