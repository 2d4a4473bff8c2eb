#pragma once
// The query form's list of cheques written out for a spreadsheet: the same cheques, order
// and columns as the grid, as CSV (UTF-8 with a byte-order mark, RFC 4180 quoting) or as an
// Excel workbook (typed dates and amounts, a header row that stays in view, a total row
// that leaves out the void cheques).
#include "data/ChequeLedger.h"
#include "data/ChequeStore.h"

#include <QDate>
#include <QString>

class TDataConnect;

enum class ExportFormat { Csv, Xlsx };

struct ExportResult {
    int rows = 0;     // cheques written
    QString error;    // for the cashier; empty when the file was written
    int cutCells = 0; // texts longer than a workbook's cell holds, cut to fit
    bool Ok() const { return error.isEmpty(); }
    // What the cashier is told besides the number of cheques: the cells that were cut, if any.
    QString CutCellsNote() const;
};

// What a text longer than a workbook's cell holds (32,767 characters) ends with once cut.
inline const QString CutMark = QStringLiteral("…（已截断）");

// The file name the save dialog suggests, e.g. "支票清单_2026-12-01_2026-12-13.xlsx".
QString DefaultExportName(const QDate &from, const QDate &to, ExportFormat format);

// Writes the cheques that ChequeStore::List gives for filter to fileName, whole or not at
// all, owner-only. Fails on a database error or a file that cannot be written.
ExportResult ExportChequeList(TDataConnect &data, const ChequeFilter &filter, ExportFormat format,
                              const QString &fileName);

// The register of cheque books (ChequeLedger::Rows) written to fileName the same way, one
// row per ledger row, whole or not at all, owner-only.
ExportResult ExportLedger(const QList<LedgerRow> &ledger, ExportFormat format, const QString &fileName);

// An amount as the database gives it (a number on SQLite, a number or a decimal text on a
// server) in whole fen: a decimal text is read digit by digit, a number rounded to the fen.
qint64 AmountInFen(const QVariant &amount);
// Whole fen as decimal text with two decimals, "1234.50".
QString FenText(qint64 fen);

// How a text cell is written to CSV: a text that a spreadsheet would take for a formula
// (starting with '=', '+', '-', '@', a tab or a carriage return) gets a leading "'", and a
// text with a comma, quote or line break is quoted with its quotes doubled.
QString CsvText(const QString &text);
