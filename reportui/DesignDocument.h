#pragma once
// The document the designer edits: the report's layout, the selection and the undo
// stack. Every edit goes through here as one undo command; the canvas and the property
// panel only show the document and call these operations.
#include "report/Report.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>

class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(Report &report, QObject *parent = nullptr);

    Report &GetReport() { return report_; }
    ReportPage *Page(); // the page being designed, or nullptr for an empty report
    QUndoStack *UndoStack() { return &undo_; }
    bool IsModified() const { return !undo_.isClean(); }

    // Objects by name, with where they sit: the origin (pixels) that their rectangle is
    // relative to on the page (the band's top for band objects).
    const ReportObject *Object(const QString &name) const;
    QPointF OriginOf(const QString &name) const;
    QStringList ObjectNames() const; // in drawing order
    // The topmost object whose rectangle holds the point (page pixels), or "".
    QString ObjectAt(const QPointF &pagePx) const;
    QString UniqueName(const QString &prefix) const;
    // Every object but the page's background, a picture that does not print (the drawn
    // cheque): what select-all, the rubber band and the whole-layout shift take.
    QStringList ForegroundObjectNames() const;
    // The objects other than the background whose rectangles meet pagePx (page pixels).
    QStringList ObjectsMeeting(const QRectF &pagePx) const;
    // How undo texts name objects: “金额” by the data field an object shows, else by its
    // text (shortened), else by its name; several as “金额”等 3 个对象.
    static QString Label(const ReportObject &object);
    QString Describe(const QStringList &names) const;

    // ---- Selection ----
    QStringList Selection() const { return selection_; }
    void SetSelection(const QStringList &names);
    void Select(const QString &name) { SetSelection(name.isEmpty() ? QStringList() : QStringList{name}); }
    // Selects every object but the background.
    void SelectAll();

    // ---- Edits (each one undo step) ----
    // Moves the selected objects; nudges (arrow keys) merge into one step while the same
    // objects are nudged one after another.
    void MoveSelection(const QPointF &deltaPx, bool nudge = false);
    void SetGeometry(const QString &name, const QRectF &rectPx);
    // Moves the selection, or every object but the background when nothing is selected,
    // by deltaMm as one undo step ("整体偏移").
    void ShiftObjects(const QPointF &deltaMm);
    // Replaces an object by a changed copy (any property, also the name). Changes with
    // the same non-empty mergeKey one after another are one undo step (typing a text).
    void ChangeObject(const QString &name, const ReportObject &changed, const QString &what,
                      const QString &mergeKey = QString());
    // Adds a text object on the page and selects it; returns its name.
    QString AddTextObject(const QRectF &rectPx, const QString &text = QString());
    void DeleteSelection();
    // Puts "[expression]" into the selected text object at position (at its end when
    // position is -1 or past the end), or into a new object when no text object is selected.
    void InsertExpression(const QString &expression, int position = -1);

    // ---- Saving ----
    bool Save(const QString &fileName, QString *error);

    // ---- Used by the undo commands only ----
    void ReplaceObject(const QString &name, const ReportObject &object);
    void SetRects(const QStringList &names, const QList<QRectF> &rectsPx);
    // A rectangle with the binary noise of sums taken off values of five decimals, so
    // that edited positions stay as short in the file as they were.
    static QRectF Tidy(const QRectF &rectPx);
    struct Place {
        int band = -1;
        int index = 0;
    }; // band -1: the page's own objects
    Place Take(const QString &name, ReportObject *object);
    void Insert(const Place &place, const ReportObject &object);

Q_SIGNALS:
    void Changed();
    void SelectionChanged();

private:
    ReportObject *Find(const QString &name, Place *place = nullptr);
    const ReportObject *Find(const QString &name, Place *place = nullptr) const;

    Report &report_;
    QStringList selection_;
    QUndoStack undo_;
};
