/*
 * Message boxes behind the Dialogs interface, built on QMessageBox. Notice uses the program title
 * and whichever window is active, while the others take owner and caption from the caller.
 * Question starts on No and answers true only for Yes.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

void QtDialogs::Notice(const QString &text)
{
    // The owner is whatever window is active at the time, possibly none.
    QMessageBox box(QMessageBox::NoIcon, AppTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void QtDialogs::Information(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox::information(owner, caption, text);
}

void QtDialogs::Plain(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtDialogs::Question(QWidget *owner, const QString &text, const QString &caption)
{
    // No is the default button, and any answer but Yes gives false.
    return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void QtDialogs::Warning(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox::warning(owner, caption, text);
}

void QtDialogs::Beep()
{
    QApplication::beep();
}
