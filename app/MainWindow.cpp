/*
 * Main window: a navigation bar on the left and, on the right, a stack of docked work forms above
 * a tab strip. forms_ maps each caption to its docked form, and the tabs carry the same captions.
 * TabSet1Click looks a form up by tab text and brings it to the front. Navigation items open forms
 * through the registry, or a placeholder when it has none. A form that is destroyed removes its
 * map entry and its tab through formDestroyed. Closing asks the user, lets forms with unsaved
 * input save or discard it, backs up, removes unfinished cheques and destroys the forms.
 */
#include "app/MainWindow.h"

#include "app/Help.h"
#include "app/NavBar.h"
#include "app/NavIcons.h"
#include "app/Placeholder.h"
#include "core/AppEnvironment.h"
#include "core/ChequeTypes.h"
#include "data/ChequeStore.h"
#include "kit/WorkForms.h"
#include "maintenance/ExitBackup.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The tab strip under the work area: slanted tabs hanging from a line, the selected one
// in the colour of the form above it and joined to it.
class TabStrip : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Text width plus 30 leaves room for the slanted sides; 18 high fits the 19-pixel strip.
    QSize tabSizeHint(int index) const override { return {fontMetrics().horizontalAdvance(tabText(index)) + 30, 18}; }
    // Tabs never shrink below their text; the strip scrolls instead.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent *) override
    {
        const QColor line(0x7f, 0x9d, 0xb9);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0xdf, 0xe6, 0xf0));
        p.setPen(line);
        // Drawn at half a pixel so that the one-pixel line stays sharp with antialiasing.
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
        const int current = currentIndex();
        auto drawTab = [&](int i) {
            const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 0, -0.5, -0.5);
            const bool selected = i == current;
            QPainterPath path;
            // A trapezoid: full width at the top line, inset 6 pixels on each side at the bottom.
            path.moveTo(r.left(), r.top());
            path.lineTo(r.left() + 6, r.bottom());
            path.lineTo(r.right() - 6, r.bottom());
            path.lineTo(r.right(), r.top());
            p.setPen(line);
            p.setBrush(selected ? palette().color(QPalette::Window) : QColor(0xc9, 0xd6, 0xe8));
            p.drawPath(path);
            if (selected) { // open towards the form above
                // Painting the top edge in the window colour hides the line there, so the selected
                // tab merges into the form.
                p.setPen(QPen(palette().color(QPalette::Window), 1.5));
                p.drawLine(QPointF(r.left() + 1, r.top() + 0.5), QPointF(r.right() - 1, r.top() + 0.5));
            }
            p.setPen(selected ? QColor(0x10, 0x10, 0x10) : QColor(0x30, 0x40, 0x55));
            p.drawText(r, Qt::AlignCenter, tabText(i));
        };
        // Unselected tabs first and the selected one last, so it lies over its neighbours.
        for (int i = 0; i < count(); ++i)
            if (i != current)
                drawTab(i);
        if (current >= 0)
            drawTab(current);
    }
};

// The work area's backdrop, seen when no form is open.
class WorkStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xee, 0xf2, 0xf8));
        // The program title shows only while no form is visible.
        if (!currentWidget() || !currentWidget()->isVisible()) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * 1.8);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0xc5, 0xd2, 0xe4));
            p.drawText(rect(), Qt::AlignCenter, AppTitle);
        }
        QStackedWidget::paintEvent(event);
    }
};
}

TfrmMain::TfrmMain(TDataConnect &data, Dialogs &dialogs, Session &session, const FormRegistry &registry,
                   QWidget *parent)
    : QMainWindow(parent)
    , data_(data)
    , dialogs_(dialogs)
    , registry_(registry)
    , services_{data, dialogs, *this, session, registry.pipelines}
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppTitle);
    setWindowIcon(NavIcons::Program());

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(4);

    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(100);
    dxNavBar1 = new TNavBar(Panel1);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    auto *panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->addWidget(dxNavBar1);

    Panel2 = new QWidget(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    WorkForms = new WorkStack(Panel2);
    WorkForms->setObjectName(QStringLiteral("WorkForms"));
    TabSet1 = new TabStrip(Panel2);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    // One pixel taller than a tab, leaving room for the top line.
    TabSet1->setFixedHeight(19);
    TabSet1->setExpanding(false);
    TabSet1->setDrawBase(false);
    TabSet1->setUsesScrollButtons(true);
    TabSet1->setElideMode(Qt::ElideNone);
    TabSet1->setFocusPolicy(Qt::NoFocus);
    // Removing the current tab selects its right neighbour, or the new last tab.
    TabSet1->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    // currentChanged handles a new selection; tabBarClicked also handles clicks on the tab already
    // selected, so such a click still brings its form forward and focuses it.
    connect(TabSet1, &QTabBar::currentChanged, this, &TfrmMain::TabSet1Click);
    connect(TabSet1, &QTabBar::tabBarClicked, this, &TfrmMain::TabSet1Click);
    auto *panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(0);
    panel2Layout->addWidget(WorkForms, 1);
    panel2Layout->addWidget(TabSet1);

    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // 169 pixels for the navigation bar, the rest of the 1059-pixel width for the work area.
    Splitter1->setSizes({169, 1059 - 169});
    setCentralWidget(Splitter1);

    buildNavBar();
    buildStatusBar();
    buildHelpMenu();

    resize(1059, 601);
    // Centred on the primary screen when there is one; otherwise the position is left as it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TfrmMain::~TfrmMain()
{
    // The forms go first, while the tab strip and the list they report to still exist.
    destroyWorkForms();
}

void TfrmMain::buildNavBar()
{
    auto *checkList = dxNavBar1->AddGroup(QStringLiteral("CheckList"), QStringLiteral("支票打印"));
    // One item per cheque type; the caption is captured by value and names the form to open.
    for (const ChequeType &type : ChequeTypes::All()) {
        TNavBarItem *item = dxNavBar1->AddItem(checkList, type.navItem, type.caption, NavIcons::Cheque(type.icon));
        connect(item, &QAbstractButton::clicked, this, [this, caption = type.caption] { OpenNavForm(caption); });
    }
    auto *checkQuery = dxNavBar1->AddGroup(QStringLiteral("CheckQuery"), QStringLiteral("支票查询"));
    auto *baseData = dxNavBar1->AddGroup(QStringLiteral("BaseData"), QStringLiteral("系统管理"));
    auto *ext = dxNavBar1->AddGroup(QStringLiteral("EXT"), QStringLiteral("退出系统"), false);

    // The remaining items as a table of group, object name, caption, icon and handler, connected
    // in a single loop.
    const struct {
        TNavBarGroup *group;
        const char *name;
        QString caption;
        QIcon icon;
        void (TfrmMain::*handler)();
    } items[] = {
        {checkQuery, "dxCheckQuery", WorkForms::Query, NavIcons::ChequeQuery(), &TfrmMain::dxCheckQueryClick},
        {checkQuery, "dxLedger", WorkForms::Ledger, NavIcons::ChequeQuery(), &TfrmMain::dxLedgerClick},
        {baseData, "dxBase", WorkForms::BaseData, NavIcons::BaseData(), &TfrmMain::dxBaseClick},
        {baseData, "dxDB", WorkForms::Database, NavIcons::Database(), &TfrmMain::dxDBClick},
        {baseData, "dxCalibration", WorkForms::Calibration, NavIcons::Calibration(), &TfrmMain::dxCalibrationClick},
        {ext, "dxExit", QStringLiteral("退出"), NavIcons::Exit(), &TfrmMain::dxExitClick},
    };
    for (const auto &item : items) {
        TNavBarItem *button = dxNavBar1->AddItem(item.group, QLatin1String(item.name), item.caption, item.icon);
        connect(button, &QAbstractButton::clicked, this, item.handler);
    }
}

void TfrmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Panel 0 holds the program name, 1 the operator and 2 the state, as FormShow fills them.
    const int widths[3] = {300, 150, 50};
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(3, 0, 3, 0);
        bar->addWidget(panel);
        statusPanels_[i] = panel;
    }
    // The logged-in operator may rename himself in the base data; queued, so that the
    // name is read once the save is over.
    connect(
        &data_, &TDataConnect::BaseDataChanged, this,
        [this] { statusPanels_[1]->setText(QStringLiteral("操作员：") + services_.session.CurrentUserName); },
        Qt::QueuedConnection);
}

void TfrmMain::buildHelpMenu()
{
    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    QAction *guide = help->addAction(QStringLiteral("用户指南(&G)"), this, &TfrmMain::ShowHelp);
    guide->setObjectName(QStringLiteral("actHelp"));
    // An application-wide shortcut, so it also works while the help window or a form has focus.
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(QStringLiteral("关于(&A)…"), this, &TfrmMain::ShowAbout)->setObjectName(QStringLiteral("actAbout"));
}

void TfrmMain::ShowHelp()
{
    const QString guide = UserGuideFile();
    if (!QFileInfo(guide).isFile()) {
        dialogs_.Warning(this, QStringLiteral("找不到用户指南：%1").arg(QDir::toNativeSeparators(guide)),
                         QStringLiteral("系统提示"));
        return;
    }
    // Created once and then reused; as a child of the main window it goes with it.
    if (!help_)
        help_ = new HelpWindow(guide, this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void TfrmMain::ShowAbout()
{
    // Shows the connected location when there is one, else the default database path.
    dialogs_.Information(this, AboutText(data_.IsConnected() ? data_.Location() : data_.DatabasePath()),
                         QStringLiteral("关于"));
}

// ---- the work area ----

QWidget *TfrmMain::OpenWorkForm(QWidget *form, const QString &caption)
{
    // With no form, returns whatever is docked under caption, or null.
    if (!form)
        return WorkForm(caption);
    // An empty caption files the form under its window title.
    const QString key = caption.isEmpty() ? form->windowTitle() : caption;
    if (QWidget *open = WorkForm(key)) {
        if (open != form)
            delete form; // a second instance is never shown
        return open;
    }
    // Docked borderless above the tab strip; it frees itself when it closes.
    form->setWindowFlags(Qt::Widget);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Gives the tab and the title the same text.
    if (form->windowTitle().isEmpty())
        form->setWindowTitle(key);
    // Keeps the backdrop's title from showing through the form.
    form->setAutoFillBackground(true);
    forms_.insert(key, form);
    // formDestroyed drops the map entry and the tab of a form that closes.
    connect(form, &QObject::destroyed, this, &TfrmMain::formDestroyed);
    WorkForms->addWidget(form);
    WorkForms->setCurrentWidget(form);
    form->show();
    return form;
}

void TfrmMain::ShowFormTab(const QString &caption)
{
    // A tab is added only for a caption that has a docked form.
    int index = tabIndex(caption);
    if (index < 0) {
        if (!WorkForm(caption))
            return; // nothing docked under that caption to list
        index = TabSet1->addTab(caption);
    }
    // Setting a new index runs TabSet1Click through currentChanged; for the index already current
    // it has to be called directly.
    if (TabSet1->currentIndex() != index)
        TabSet1->setCurrentIndex(index); // runs TabSet1Click
    else
        TabSet1Click();
}

void TfrmMain::RemoveFormTab(const QString &caption)
{
    // Removing the selected tab selects the one now at its place (or the new last one)
    // and brings its form forward through TabSet1Click.
    const int index = tabIndex(caption);
    // An unknown caption is ignored.
    if (index >= 0)
        TabSet1->removeTab(index);
}

void TfrmMain::TabSet1Click()
{
    const int index = TabSet1->currentIndex();
    if (index < 0)
        return;
    // The tab's text is the key into forms_.
    if (QWidget *form = WorkForm(TabSet1->tabText(index))) {
        WorkForms->setCurrentWidget(form);
        form->show();
        focusInto(form);
    }
}

void TfrmMain::focusInto(QWidget *form)
{
    // The keyboard follows the form to the front: to the control that had the focus in
    // it before, else to its first control. A form that placed the focus itself while it
    // was shown keeps it there.
    if (form->isAncestorOf(focusWidget()))
        return;
    QWidget *target = form->focusWidget();
    // The remembered widget is dropped when it is missing, the form itself, disabled or hidden.
    if (!target || target == form || !target->isEnabled() || !target->isVisibleTo(form)) {
        target = nullptr;
        // Walks the focus chain from the form until it comes back round, taking the first enabled,
        // visible descendant that accepts Tab focus and has no focus proxy.
        for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
            if (form->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(form)
                && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) {
                target = w;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

QWidget *TfrmMain::WorkForm(const QString &caption) const
{
    // Null for a caption with no docked form.
    return forms_.value(caption);
}

QStringList TfrmMain::TabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < TabSet1->count(); ++i)
        captions << TabSet1->tabText(i);
    return captions;
}

int TfrmMain::tabIndex(const QString &caption) const
{
    // The first tab with that text wins; -1 when none has it.
    for (int i = 0; i < TabSet1->count(); ++i)
        if (TabSet1->tabText(i) == caption)
            return i;
    return -1;
}

void TfrmMain::formDestroyed(QObject *form)
{
    // A form that went away without removing its tab must not leave a tab behind that
    // points at nothing.
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it.value() == form) {
            const QString caption = it.key();
            // The entry goes before the tab, because removing the tab can run TabSet1Click, which
            // would otherwise find the dying form.
            forms_.erase(it);
            RemoveFormTab(caption);
            return;
        }
    }
}

void TfrmMain::destroyWorkForms()
{
    // The map is emptied first, so tab changes during the deletions find no forms to show.
    const QList<QWidget *> forms = forms_.values();
    forms_.clear();
    for (QWidget *form : forms) {
        // Disconnected so that formDestroyed does not run for forms deleted here.
        disconnect(form, &QObject::destroyed, this, &TfrmMain::formDestroyed);
        delete form;
    }
    // Tabs are removed from the end until none are left.
    while (TabSet1->count() > 0)
        TabSet1->removeTab(TabSet1->count() - 1);
}

QString TfrmMain::StatusText(int panel) const
{
    // An index outside 0 to 2 gives an empty text.
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

// ---- navigation ----

QWidget *TfrmMain::OpenNavForm(const QString &caption)
{
    // An open form is reused; otherwise the registry's form, else a placeholder, is docked. Its
    // tab is shown in every case.
    QWidget *form = WorkForm(caption);
    if (!form) {
        form = registry_.Create(caption, services_, WorkForms);
        if (!form)
            form = new TfrmPlaceholder(caption, *this, WorkForms);
        form = OpenWorkForm(form, caption);
    }
    ShowFormTab(caption);
    return form;
}

void TfrmMain::dxCheckQueryClick()
{
    OpenNavForm(WorkForms::Query);
}

void TfrmMain::dxLedgerClick()
{
    OpenNavForm(WorkForms::Ledger);
}

void TfrmMain::dxBaseClick()
{
    OpenNavForm(WorkForms::BaseData);
}

void TfrmMain::dxDBClick()
{
    OpenNavForm(WorkForms::Database);
}

void TfrmMain::dxCalibrationClick()
{
    OpenNavForm(WorkForms::Calibration);
}

void TfrmMain::dxExitClick()
{
    close(); // through the closing check, like the window's close box
}

// ---- showing and closing ----

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs only on the first show.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    // Rows without an amount that a crash left behind go before any form counts numbers;
    // should it fail, they count for nothing all the same.
    ChequeStore(data_).RemoveUnfinished();
    // The work area starts with the transfer cheque form.
    OpenNavForm(ChequeTypes::Transfer().caption);
    statusPanels_[0]->setText(QStringLiteral("Tavrel支票打印管理系统"));
    statusPanels_[1]->setText(QStringLiteral("操作员：") + services_.session.CurrentUserName);
    statusPanels_[2]->setText(QStringLiteral("就绪"));
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TfrmMain::FormCloseQuery()
{
    // Declining here leaves everything untouched.
    if (!dialogs_.Question(this, QStringLiteral("确定要退出系统吗，请注意备份数据！"), QStringLiteral("提示")))
        return false;
    // Then each form with unsaved input, in front, asks what becomes of it; one that must
    // stay keeps the program open.
    for (const QString &caption : TabCaptions()) {
        auto *form = dynamic_cast<UnsavedInput *>(WorkForm(caption));
        if (!form || !form->HasUnsavedInput())
            continue;
        // The form is brought to the front before it asks.
        ShowFormTab(caption);
        if (!form->SaveOrDiscardInput())
            return false;
    }
    // The backup comes after the forms have saved what they keep.
    if (!BackUpAtExit(data_, dialogs_, this))
        return false;
    // Unfinished cheques of both kinds go; a failure here must not keep the program open.
    ChequeStore(data_).RemoveUnfinished();
    // The forms go before the close is accepted, while their tabs and the map still exist.
    destroyWorkForms();
    return true;
}
