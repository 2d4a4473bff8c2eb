#pragma once
// Reads exported lists back as a spreadsheet would: CSV records by RFC 4180, and the cells of
// a workbook's first sheet from its XML (the workbook is unzipped with the unzip program).
#include <QDate>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The records of CSV text (the byte-order mark already taken off).
inline QList<QStringList> ParseCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString cell;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                cell += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u',') {
            record << cell, cell.clear(), any = true;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            record << cell, records << record, record.clear(), cell.clear(), any = false, ++i;
        } else {
            cell += c, any = true;
        }
    }
    if (any)
        records << (record << cell);
    return records;
}

// What a spreadsheet shows for a CSV cell that was guarded against running as a formula.
inline QString Unguarded(const QString &cell)
{
    return cell.size() > 1 && cell.front() == u'\'' && QStringLiteral("=+-@\t\r").contains(cell.at(1)) ? cell.mid(1)
                                                                                                       : cell;
}

// One member of a zip file; empty when unzip fails.
inline QByteArray Unzipped(const QString &zipFile, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zipFile, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

struct SheetCell {
    QString type;    // the cell's t attribute: "inlineStr", "s", "str", or empty for a number
    QString value;   // the text of an inline string, or the <v> text
    QString formula; // the <f> text
    int style = 0;
};

// The cells of a sheet's XML by reference ("A1").
inline QMap<QString, SheetCell> SheetCells(const QByteArray &xml)
{
    QMap<QString, SheetCell> cells;
    QXmlStreamReader reader(xml);
    QString ref;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"c") {
            ref = reader.attributes().value(QStringLiteral("r")).toString();
            cells[ref].type = reader.attributes().value(QStringLiteral("t")).toString();
            cells[ref].style = reader.attributes().value(QStringLiteral("s")).toInt();
        } else if (reader.name() == u"v" || reader.name() == u"t") {
            cells[ref].value = reader.readElementText();
        } else if (reader.name() == u"f") {
            cells[ref].formula = reader.readElementText();
        }
    }
    return cells;
}

// A spreadsheet's day number as a date (day 1 is 1900-01-01, counted with the 1900 leap day).
inline QDate SheetDate(const QString &serial)
{
    return QDate(1899, 12, 30).addDays(serial.toLongLong());
}
