#pragma once
// The cheque log: one row per print, reprint, PDF or PNG export, change, void and deletion
// of a cheque, with who did it, when, to which printer or file (for a change: what it
// changed from what to what; for a void: why), and the cheque's number, amount, payee and
// type as they were then, so that the row outlives its cheque.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class TDataConnect;

// What a row of the log records (its Kind).
namespace ChequeLogKind {
inline const QString Print = QStringLiteral("打印");
inline const QString Reprint = QStringLiteral("重打");
inline const QString ExportPdf = QStringLiteral("导出PDF");
inline const QString ExportPng = QStringLiteral("导出PNG");
inline const QString Void = QStringLiteral("作废");
inline const QString Deletion = QStringLiteral("删除");
inline const QString BlankVoid = QStringLiteral("空白作废"); // a leaf voided without a cheque (ChequeLedger)
inline const QString Change = QStringLiteral("修改");
}

struct ChequeLogEntry {
    QString kind;
    QString operatorName;
    QString time;   // "yyyy-MM-dd HH:mm:ss"
    QString target; // printer or file; the fields a change changed; the reason of a void; empty for a deletion
    QString number;
    QString amount; // as stored, e.g. "1234.5"
    QString payee;
    QString type;
};

// Which rows of the whole register's log to show: logged from begin to end (inclusive
// days), of the cheque number and of the kind where these are not empty.
struct ChequeLogFilter {
    QDate begin;
    QDate end;
    QString number;
    QString kind;
};

// What decides the questions before a stored cheque is printed or deleted.
struct ChequeState {
    bool exists = false;
    int prints = 0; // prints and reprints logged
    bool isVoid = false;
};

class ChequeLog {
public:
    explicit ChequeLog(TDataConnect &data)
        : data_(data)
    {
    }

    // Records a print of the cheque on printer: a reprint when one was logged before. False
    // when the database refused it; nothing is logged for a key without a cheque.
    bool RecordPrint(qint64 chequeId, const QString &operatorName, const QString &printer);
    // Records an export (ChequeLogKind::ExportPdf or ExportPng) of the cheque to file.
    bool RecordExport(qint64 chequeId, const QString &kind, const QString &operatorName, const QString &file);
    // The rows of one cheque, oldest first. Throws DatabaseError.
    QList<ChequeLogEntry> Entries(qint64 chequeId);
    // The rows of every cheque, deleted ones too, that the filter keeps, oldest first.
    // Throws DatabaseError.
    QList<ChequeLogEntry> Entries(const ChequeLogFilter &filter);
    // Asks the cheque store. Throws DatabaseError.
    ChequeState State(qint64 chequeId);

    // The number of prints and reprints logged for the cheque whose key is the SQL
    // expression chequeKey, as a subquery.
    static QString PrintCount(const QString &chequeKey);
    // The time as the log and the void columns store it, "yyyy-MM-dd HH:mm:ss", from Now().
    static QString Timestamp();
    // A stored time as text: ISO text on SQLite, a date-time on a server.
    static QString TimeText(const QVariant &stored);

private:
    QList<ChequeLogEntry> entries(const QString &condition, const QVariantList &values);

    TDataConnect &data_;
};
