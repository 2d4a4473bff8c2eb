#pragma once
// The user guide in a window of its own, and the text of the About box.
#include <QWidget>

class QTextBrowser;

// Version, licence and where the register and the configuration lie.
QString AboutText(const QString &databasePath);

// Shows the Markdown guide at guideFile with its pictures; links to other pages of the
// guide open in place, web links in the browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &guideFile, QWidget *parent = nullptr);

    QTextBrowser *Browser;
};
