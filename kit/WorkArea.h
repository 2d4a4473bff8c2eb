#pragma once
// The main window's work area as the work forms see it: forms are docked one per
// caption and shown under a tab.
//
// Docked forms are pages of a stack: a form is hidden while another one is in front
// and shown again when its tab comes forward, so its showEvent runs every time. Work
// that belongs to the first showing only (filling lists, resetting dates) needs a flag.
// A docked form is borderless, has WA_DeleteOnClose set, and its close button calls
// RemoveFormTab with its caption before it closes itself.
#include <QString>

class QWidget;

class WorkArea {
public:
    virtual ~WorkArea() = default;
    // Docks form under caption, unless a form with that caption is open already, in
    // which case form is discarded. Returns the form that is now open under caption.
    virtual QWidget *OpenWorkForm(QWidget *form, const QString &caption) = 0;
    // Brings the tab and form of caption to the front.
    virtual void ShowFormTab(const QString &caption) = 0;
    // Removes the tab of caption; another open form takes its place.
    virtual void RemoveFormTab(const QString &caption) = 0;
};

// A work form that can hold typed input not stored yet. The main window lets each such
// form settle it before the program ends, as the form does before it closes.
class UnsavedInput {
public:
    virtual bool HasUnsavedInput() const = 0;
    // When the form holds input that is not stored, asks whether to save it and does as
    // told. True when the input may go (saved, discarded, or there was none); false when
    // the form must stay as it is (the user cancelled, or the save was refused).
    virtual bool SaveOrDiscardInput() = 0;

protected:
    ~UnsavedInput() = default;
};
