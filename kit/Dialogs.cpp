/*
 * Implements Dialogs with Qt's message boxes, save dialog and input dialog. Every method that
 * opens a box first creates an ActiveWindowKeeper, which notes the window that has the keyboard.
 * When the method returns, after the modal box has closed, the keeper gives the keyboard back to
 * that window. Beep opens nothing, so it has no keeper.
 */
#include "kit/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace {
// Gives the keyboard back to the window that had it once a box closes. A window manager
// does this by itself; without one the window stays inactive, and its fields then get no
// focus events (the entry forms copy a field to the stub when the focus leaves it).
class ActiveWindowKeeper {
public:
    // The active window is taken before the box is built, because once the box is shown it is the
    // active window itself.
    ActiveWindowKeeper()
        : window_(QApplication::activeWindow())
    {
    }
    ~ActiveWindowKeeper()
    {
        // QPointer is null if the window was deleted while the box was open. A window that was
        // hidden, or that is active again already, is left alone.
        if (window_ && window_->isVisible() && !window_->isActiveWindow())
            window_->activateWindow();
    }

private:
    // A guarded pointer, so the destructor never touches a window that was destroyed while the box
    // was open.
    QPointer<QWidget> window_;
};
}

void QtDialogs::Notice(const QString &text)
{
    ActiveWindowKeeper keeper;
    // There is no owner parameter, so the box is parented to whatever window is active and
    // captioned with AppTitle.
    QMessageBox box(QMessageBox::NoIcon, AppTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void QtDialogs::Information(QWidget *owner, const QString &text, const QString &caption)
{
    ActiveWindowKeeper keeper;
    QMessageBox::information(owner, caption, text);
}

void QtDialogs::Plain(QWidget *owner, const QString &text, const QString &caption)
{
    ActiveWindowKeeper keeper;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtDialogs::Question(QWidget *owner, const QString &text, const QString &caption)
{
    ActiveWindowKeeper keeper;
    // No is the default button, so Enter without a choice answers false.
    return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

Dialogs::Choice QtDialogs::YesNoCancel(QWidget *owner, const QString &text, const QString &caption)
{
    ActiveWindowKeeper keeper;
    // Yes is the default button here, unlike Question.
    switch (QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Choice::Yes;
    case QMessageBox::No:
        return Choice::No;
    // Escape or closing the box gives QMessageBox::Cancel or another value, and every such value
    // is reported as Cancel.
    default:
        return Choice::Cancel;
    }
}

void QtDialogs::Warning(QWidget *owner, const QString &text, const QString &caption)
{
    ActiveWindowKeeper keeper;
    QMessageBox::warning(owner, caption, text);
}

void QtDialogs::Beep()
{
    QApplication::beep();
}

QString QtDialogs::SaveFileName(QWidget *owner, const QString &caption, const QString &suggestedName,
                                const QString &filter)
{
    ActiveWindowKeeper keeper;
    // Returns an empty string when cancelled, as the interface promises.
    return QFileDialog::getSaveFileName(owner, caption, suggestedName, filter);
}

std::optional<QString> QtDialogs::AskText(QWidget *owner, const QString &label, const QString &caption)
{
    ActiveWindowKeeper keeper;
    bool ok = false;
    const QString text = QInputDialog::getText(owner, caption, label, QLineEdit::Normal, QString(), &ok);
    // A confirmed empty line is still a value. Only a cancelled dialog gives nullopt.
    return ok ? std::optional<QString>(text) : std::nullopt;
}
