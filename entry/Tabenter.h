#pragma once
// Enter-as-Tab: installed on an entry form, it makes Enter move the focus through the
// form's controls in tab order as Tab does, so the cashier can walk the cheque face
// field after field with Enter.
//
//   Enter          next control that takes tab focus, wrapping around within the form
//   Shift+Enter    previous control, wrapping around
//   Ctrl/Alt+Enter used up, nothing moves
// Exceptions: a focused push button is pressed; an editable multi-line memo keeps Enter
// for a new line; an open combo or calendar list takes Enter; check boxes and radio
// buttons keep their ordinary handling; a widget whose dynamic property "keepsEnter" is
// true keeps Enter as well. Disabled, hidden and click-only controls are skipped.
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

class TkEnterAsTab : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool EnterAsTab READ EnterAsTab WRITE setEnterAsTab)
public:
    // Watches the keys of form and its descendants; the filter belongs to form.
    explicit TkEnterAsTab(QWidget *form);

    bool EnterAsTab() const { return enterAsTab_; }
    void setEnterAsTab(bool on) { enterAsTab_ = on; }

    // True when widget handles Enter itself, so the filter leaves the key to it.
    static bool TakesEnter(const QWidget *widget);
    // The control that Enter (forward) or Shift+Enter (back) moves to from `from` within
    // form; from itself (or nullptr) when no other control can take the focus.
    static QWidget *NextControl(QWidget *form, QWidget *from, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleEnter(QWidget *focused, QKeyEvent *key);

    QPointer<QWidget> form_;
    bool enterAsTab_ = true;
};
