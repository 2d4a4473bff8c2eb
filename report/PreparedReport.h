#pragma once
// Pages built from a layout and its data, ready to draw: every object with its final
// text and its place on the page in millimetres.
#include "report/ReportModel.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

struct PreparedItem {
    ReportObject::Kind kind = ReportObject::Kind::Text;
    QString name;
    QRectF rectMm; // on the page, from the paper's top left corner
    bool printable = true;
    QString text;       // text objects: the expanded text
    ReportObject style; // font, colours, alignment, frame, picture data of the object
    QImage picture;     // picture objects: the decoded image
};

struct PreparedPage {
    QSizeF sizeMm;
    bool landscape = false;
    QList<PreparedItem> items;

    // The first item of that name, or nullptr.
    const PreparedItem *Find(const QString &name) const
    {
        for (const PreparedItem &item : items)
            if (item.name == name)
                return &item;
        return nullptr;
    }
};

// How prepared pages go to the printer, from the report's options.
struct PrintSettings {
    int copies = 1;
    bool showPrintDialog = true;
    QString printer;
};

struct PreparedReport : PrintSettings {
    QList<PreparedPage> pages;
    bool IsEmpty() const { return pages.isEmpty(); }
};
