/*
 * Runs pdftotext with -bbox, which prints every word of the PDF with its box in points, and turns
 * each matched word element into its text and a rectangle in millimetres. Tests can call
 * HavePdfToText first to skip when the tool is not on the path.
 */
#pragma once
// The words of a PDF page with their boxes in millimetres, read back with poppler's
// pdftotext -bbox.
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

struct PdfWord {
    QString text;
    QRectF mm;
};

inline bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QList<PdfWord> PdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // 72 points make an inch of 25.4 mm, so a point is about 0.3528 mm; xMin="72" becomes 25.4 mm.
    constexpr double MmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble() * MmPerPoint, m.captured(2).toDouble() * MmPerPoint);
        const QPointF bottomRight(m.captured(3).toDouble() * MmPerPoint, m.captured(4).toDouble() * MmPerPoint);
        words << PdfWord{m.captured(5), QRectF(topLeft, bottomRight)};
    }
    return words;
}
