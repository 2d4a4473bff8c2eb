#pragma once
// The main window's work area as the work forms see it: forms are docked one per
// caption and shown under a tab.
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
