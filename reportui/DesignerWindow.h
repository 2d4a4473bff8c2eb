#pragma once
// The modal report designer: the page with its objects in the middle, the bound data
// and the functions on the left, the selected object's properties on the right.
#include "reportui/DesignCanvas.h"
#include "reportui/DesignDocument.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Shows and edits the properties of the one selected object.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(DesignDocument &doc, QWidget *parent = nullptr);
    void FocusText();
    // Where the user put the cursor in the shown object's text, or -1 when they have not.
    int TextCursor() const { return cursorPlaced_ ? textCursorAt_ : -1; }
    void SetTextCursor(int position);

private:
    void Refresh();
    // what: the undo text, with %1 where the object is named.
    void Apply(const QString &what, const QString &mergeKey = QString());
    ReportObject Edited(const ReportObject &current) const;

    DesignDocument &doc_;
    bool refreshing_ = false;
    QString shownName_;         // the object the panel shows
    bool cursorPlaced_ = false; // the user put the cursor in its text
    int textCursorAt_ = 0;
    QLabel *kind_;
    QLineEdit *name_;
    QPlainTextEdit *text_;
    QDoubleSpinBox *left_, *top_, *width_, *height_;
    QComboBox *font_; // editable: the usual layout faces and the installed ones
    QDoubleSpinBox *fontSize_;
    QCheckBox *bold_, *wordWrap_, *printable_;
    QComboBox *hAlign_, *vAlign_, *formatKind_;
    QLineEdit *format_;
};

class DesignerWindow : public QDialog {
    Q_OBJECT
public:
    explicit DesignerWindow(Report &report, QWidget *parent = nullptr);

    DesignDocument &Document() { return doc_; }
    DesignCanvas *Canvas() { return canvas_; }
    // Saves to the report's file, or asks for one when it has none. False if not saved.
    bool Save();
    bool SaveAs();
    void Preview();
    // Forgets the edits made since the last save.
    void Discard();
    // "整体偏移…": asks for a shift in millimetres and moves the selection (or everything
    // but the background) by it.
    void AskShift();

protected:
    void reject() override;

private:
    bool SaveTo(const QString &file);
    void FillTree();
    void UpdateTitle();
    void TreeItemActivated(QTreeWidgetItem *item);

    DesignDocument doc_;
    ReportLayout saved_; // the layout as last loaded or saved
    DesignCanvas *canvas_;
    PropertyPanel *panel_;
    QTreeWidget *tree_;
    QLabel *description_;
};
