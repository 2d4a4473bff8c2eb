#pragma once
// The main window: navigation bar on the left, the work area with the open work forms
// and their tab strip on the right, and the status bar. It is the WorkArea that the
// work forms are docked in: one form per caption, shown one at a time under its tab.
#include "kit/Services.h"

#include <QHash>
#include <QMainWindow>

class HelpWindow;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTabBar;
class TNavBar;

class TfrmMain : public QMainWindow, public WorkArea {
    Q_OBJECT
public:
    // The work forms get the session of the logged-in operator.
    TfrmMain(TDataConnect &data, Dialogs &dialogs, Session &session, const FormRegistry &registry,
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    // WorkArea
    QWidget *OpenWorkForm(QWidget *form, const QString &caption) override;
    void ShowFormTab(const QString &caption) override;
    void RemoveFormTab(const QString &caption) override;

    // What a navigation item does (a cheque type's item with the type's caption): creates
    // the form of caption from the registry (or its placeholder), docks it unless one is
    // open, and brings it to the front under its tab.
    QWidget *OpenNavForm(const QString &caption);
    // The docked form of caption, or nullptr.
    QWidget *WorkForm(const QString &caption) const;
    // The captions of the tabs, in order.
    QStringList TabCaptions() const;
    QString StatusText(int panel) const;

    QWidget *Panel1;
    QSplitter *Splitter1;
    QWidget *Panel2;
    QStackedWidget *WorkForms; // the docked forms, above the tab strip
    QTabBar *TabSet1;
    TNavBar *dxNavBar1;

public Q_SLOTS:
    void TabSet1Click();
    void dxCheckQueryClick();
    void dxBaseClick();
    void dxLedgerClick();
    void dxDBClick();
    void dxCalibrationClick();
    void dxExitClick();
    // The user guide (F1) and the About box, under the 帮助 menu.
    void ShowHelp();
    void ShowAbout();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    bool FormCloseQuery();
    void buildNavBar();
    void buildStatusBar();
    void buildHelpMenu();
    int tabIndex(const QString &caption) const;
    void formDestroyed(QObject *form);
    void focusInto(QWidget *form);
    // Frees every docked form at once, without the forms' own closing checks.
    void destroyWorkForms();

    TDataConnect &data_;
    Dialogs &dialogs_;
    const FormRegistry &registry_;
    Services services_;
    QHash<QString, QWidget *> forms_; // docked forms by caption; dropped when a form is freed
    QLabel *statusPanels_[3] = {};
    bool shown_ = false;
    HelpWindow *help_ = nullptr;
};
