#include "entry/Tabenter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

TkEnterAsTab::TkEnterAsTab(QWidget *form)
    : QObject(form)
    , form_(form)
{
    // The application sees a key before the focused control does, wherever on the form
    // that control sits (also inside compound widgets such as an editable combo box).
    qApp->installEventFilter(this);
}

bool TkEnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !enterAsTab_ || !form_)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Only the key as it reaches the focused control; a key that a control passed on to
    // its parents was already offered to it.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || watched != focused || !form_->isAncestorOf(focused))
        return false;
    return handleEnter(focused, key);
}

bool TkEnterAsTab::handleEnter(QWidget *focused, QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (auto *button = qobject_cast<QAbstractButton *>(focused)) {
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return false;
        // A push button is pressed by Enter, as on any dialog; the focus stays on it.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && button->isEnabled())
            button->click();
        return true;
    }
    if (TakesEnter(focused))
        return false;
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget *next = NextControl(form_, focused, !(mods & Qt::ShiftModifier));
        if (next && next != focused)
            next->setFocus(Qt::TabFocusReason);
    }
    return true; // used up: no character reaches the control
}

bool TkEnterAsTab::TakesEnter(const QWidget *widget)
{
    if (widget->property("keepsEnter").toBool())
        return true;
    // An open drop-down list or calendar picks its entry with Enter.
    if (QApplication::activePopupWidget())
        return true;
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return !memo->isReadOnly();
    if (auto *memo = qobject_cast<const QTextEdit *>(widget))
        return !memo->isReadOnly();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->view() && combo->view()->isVisible();
    return false;
}

namespace {
bool TakesTabFocus(QWidget *form, QWidget *w)
{
    return w != form && form->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(form)
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}
}

QWidget *TkEnterAsTab::NextControl(QWidget *form, QWidget *from, bool forward)
{
    if (!form)
        return nullptr;
    QWidget *start = from ? from : form;
    // The focus chain is circular over the whole window; only the form's controls count,
    // so walking it once round wraps from the last control to the first.
    QWidget *w = start;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (TakesTabFocus(form, w))
            return w;
    } while (w && w != start);
    return from;
}
