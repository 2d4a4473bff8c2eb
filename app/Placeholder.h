#pragma once
// The stand-in for a work form that the program does not register: it carries the
// caption under which the form would open and a close button, so the work area
// behaves as with the real form.
#include <QWidget>

class QPushButton;
class WorkArea;

class TfrmPlaceholder : public QWidget {
    Q_OBJECT
public:
    TfrmPlaceholder(const QString &caption, WorkArea &workArea, QWidget *parent = nullptr);

    QPushButton *btnClose;

public Q_SLOTS:
    // Removes the form's tab and closes the form, which frees itself.
    void btnCloseClick();

private:
    WorkArea &workArea_;
};
