#pragma once
// One undo command per kind of designer edit. Each keeps what it needs to go back.
#include "reportui/DesignDocument.h"

#include <QUndoCommand>

class MoveObjectsCommand : public QUndoCommand {
public:
    enum { NudgeId = 1 };
    MoveObjectsCommand(DesignDocument &doc, const QStringList &names, const QPointF &delta, bool nudge);
    void redo() override;
    // Puts back the rectangles as they were, bit for bit.
    void undo() override;
    int id() const override { return nudge_ ? NudgeId : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &doc_;
    QStringList names_;
    QList<QRectF> before_; // one per name
    QPointF delta_;
    bool nudge_;
};

class ChangeObjectCommand : public QUndoCommand {
public:
    enum { MergeId = 2 };
    // Changes with the same non-empty mergeKey in a row (typing a text) are one step.
    ChangeObjectCommand(DesignDocument &doc, const ReportObject &before, const ReportObject &after, const QString &what,
                        const QString &mergeKey = QString());
    void redo() override { doc_.ReplaceObject(before_.name, after_); }
    void undo() override { doc_.ReplaceObject(after_.name, before_); }
    int id() const override { return mergeKey_.isEmpty() ? -1 : MergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &doc_;
    ReportObject before_, after_;
    QString mergeKey_;
};

class AddObjectCommand : public QUndoCommand {
public:
    AddObjectCommand(DesignDocument &doc, const DesignDocument::Place &place, const ReportObject &object);
    void redo() override { doc_.Insert(place_, object_); }
    void undo() override;

private:
    DesignDocument &doc_;
    DesignDocument::Place place_;
    ReportObject object_;
};

class RemoveObjectCommand : public QUndoCommand {
public:
    RemoveObjectCommand(DesignDocument &doc, const QString &name, QUndoCommand *parent = nullptr);
    // The place is taken when the object goes, so that a macro of several removals
    // puts each back where it was.
    void redo() override { place_ = doc_.Take(object_.name, &object_); }
    void undo() override { doc_.Insert(place_, object_); }

private:
    DesignDocument &doc_;
    DesignDocument::Place place_;
    ReportObject object_;
};
