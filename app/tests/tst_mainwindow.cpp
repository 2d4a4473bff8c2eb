// The main window with real widgets on a test database: the work area's tabs, the
// navigation items and leaving the program.
#include "app/Help.h"
#include "app/MainWindow.h"
#include "app/NavBar.h"
#include "app/Placeholder.h"
#include "app/StartUp.h"
#include "core/AppEnvironment.h"
#include "core/ChequeTypes.h"
#include "testing/RecordingDialogs.h"
#include "testing/TestDatabase.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Tab captions of the work forms, which are also the titles the window looks forms up by; Query is
// the one caption the tests register a real form for.
const QString Transfer = QStringLiteral("转账支票");
const QString Cash = QStringLiteral("现金支票");
const QString Query = QStringLiteral("支票查询");
const QString Base = QStringLiteral("基础数据");
const QString DB = QStringLiteral("数据库管理");

// A registered work form, as the other folders make them: it counts its instances and
// its closing checks, and closes through its own button. What is typed into its edit is
// unsaved input, which it lets go or keeps as the test says.
class ProbeForm : public QWidget, public UnsavedInput {
public:
    // Live ProbeForm objects; cleanup expects zero once the window is freed, so each form must go
    // with or before the window.
    static inline int instances = 0;
    // Incremented in closeEvent; leaving expects it to stay 0 on exit.
    static inline int closeChecks = 0;
    // What SaveOrDiscardInput answers: true lets the input go, false keeps it and, as leaving
    // shows, keeps the window open.
    static inline bool inputMayGo = true;
    static inline QStringList asked; // "<front form's caption> <form's caption>" per question

    // Any text in the edit counts as unsaved input.
    bool HasUnsavedInput() const override { return !edit->text().isEmpty(); }
    // Records which form stood in front of the stack when asked, followed by its own title, so a
    // test can see the form was brought forward first; the cast is null-checked since the parent
    // need not be a stack.
    bool SaveOrDiscardInput() override
    {
        auto *stack = qobject_cast<QStackedWidget *>(parentWidget());
        asked << (stack ? stack->currentWidget()->windowTitle() : QString()) + u' ' + windowTitle();
        return inputMayGo;
    }

    ProbeForm(Services &services, QWidget *parent)
        : QWidget(parent)
        , services(services)
    {
        ++instances;
        setWindowTitle(Query);
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(btnClose);
        // The tab is removed before close, which with WA_DeleteOnClose frees the form, so on this
        // path no tab is left pointing at a freed form.
        QObject::connect(btnClose, &QPushButton::clicked, this, [this] {
            this->services.workArea.RemoveFormTab(windowTitle());
            close();
        });
    }
    ~ProbeForm() override { --instances; }

    Services &services;
    QLineEdit *edit = new QLineEdit(this);
    QPushButton *btnClose = new QPushButton(QStringLiteral("关闭"), this);

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeChecks;
        QWidget::closeEvent(event);
    }
};

// Probe forms hand out their button directly; other forms, such as the placeholders, are searched
// for a child named btnClose.
QPushButton *closeButtonOf(QWidget *form)
{
    if (auto *probe = dynamic_cast<ProbeForm *>(form))
        return probe->btnClose;
    return form->findChild<QPushButton *>(QStringLiteral("btnClose"));
}
}

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ProbeForm::instances = 0;
        ProbeForm::closeChecks = 0;
        ProbeForm::inputMayGo = true;
        ProbeForm::asked.clear();
        // The operator shown in status panel 1 as 操作员：张三.
        session = Session{QStringLiteral("1"), QStringLiteral("张三")};
        db = std::make_unique<TestDatabase>();
        dialogs = std::make_unique<RecordingDialogs>();
        registry = std::make_unique<FormRegistry>();
        // Only the cheque query caption gets a factory; every other navigation caption opens a
        // TfrmPlaceholder, as navigationItems checks.
        registry->Register(Query, [](Services &services, QWidget *parent) { return new ProbeForm(services, parent); });
        window = std::make_unique<TfrmMain>(db->data, *dialogs, session, *registry);
        window->show();
        // The Transfer form opens when the window is first shown, so each test starts from one
        // tab.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The window goes first because it is built over the data, dialogs, session and registry;
        // freeing it must also free every ProbeForm.
        window.reset();
        registry.reset();
        dialogs.reset();
        db.reset();
        QCOMPARE(ProbeForm::instances, 0);
    }

    // A change of the base data (the operator renaming himself) reaches the status bar.
    void statusBarFollowsTheOperatorsName()
    {
        session.CurrentUserName = QStringLiteral("张三丰");
        Q_EMIT db->data.BaseDataChanged();
        // QTRY_COMPARE lets the change reach the status bar through events still to be processed.
        QTRY_COMPARE(window->StatusText(1), QStringLiteral("操作员：张三丰"));
    }

    void afterShowTheTransferChequeFormIsOpen()
    {
        QCOMPARE(window->TabCaptions(), QStringList{Transfer});
        QCOMPARE(window->TabSet1->currentIndex(), 0);
        QWidget *form = window->WorkForm(Transfer);
        QVERIFY(qobject_cast<TfrmPlaceholder *>(form));
        QCOMPARE(form->windowTitle(), Transfer);
        QCOMPARE(window->WorkForms->currentWidget(), form);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isWindow());

        QCOMPARE(window->StatusText(0), QStringLiteral("Tavrel支票打印管理系统"));
        QCOMPARE(window->StatusText(1), QStringLiteral("操作员：张三"));
        QVERIFY(!window->StatusText(2).isEmpty());

        // Showing the window again (after a minimise) opens nothing more.
        window->hide();
        window->show();
        QCOMPARE(window->TabCaptions(), QStringList{Transfer});

        // When this environment variable names a file, a screenshot with two tabs is saved there;
        // otherwise the step is left out.
        const QString shot = qEnvironmentVariable("ZAVUVE_SCREENSHOT");
        if (!shot.isEmpty()) {
            window->OpenNavForm(Cash);
            window->OpenNavForm(Transfer);
            window->grab().save(shot);
        }
    }

    void layout()
    {
        QCOMPARE(window->windowTitle(), AppTitle);
        // Fixed pixel sizes of the window, navigation panel, tab strip and the three status panels
        // below.
        QCOMPARE(window->size(), QSize(1059, 601));
        QCOMPARE(window->Panel1->width(), 169);
        QCOMPARE(window->TabSet1->height(), 19);
        // The tab strip sits below the stacked work forms, not above them.
        QVERIFY(window->TabSet1->geometry().top() >= window->WorkForms->geometry().bottom());
        const QList<QLabel *> panels{window->statusBar()->findChild<QLabel *>(QStringLiteral("StatusPanel0")),
                                     window->statusBar()->findChild<QLabel *>(QStringLiteral("StatusPanel1")),
                                     window->statusBar()->findChild<QLabel *>(QStringLiteral("StatusPanel2"))};
        QCOMPARE(panels[0]->width(), 300);
        QCOMPARE(panels[1]->width(), 150);
        QCOMPARE(panels[2]->width(), 50);

        // Groups and items, top to bottom.
        QStringList seen;
        for (TNavBarGroup *group : window->dxNavBar1->Groups()) {
            QStringList items;
            for (TNavBarItem *item : group->Items())
                items << item->objectName() + u'=' + item->text();
            seen << group->objectName() + u'=' + group->Caption() + u'[' + items.join(u',') + u']';
        }
        // Each entry reads objectName=caption[item=text,...], groups and items in navigation
        // order.
        QCOMPARE(seen, (QStringList{"CheckList=支票打印[dxAddPrice=现金支票,dxAddAccPrice=转账支票]",
                                    "CheckQuery=支票查询[dxCheckQuery=支票查询,dxLedger=支票登记簿]",
                                    "BaseData=系统管理[dxBase=基础数据,dxDB=数据库管理,dxCalibration=打印校准]",
                                    "EXT=退出系统[dxExit=退出]"}));
        QCOMPARE(window->dxNavBar1->ActiveGroup()->objectName(), QStringLiteral("CheckList"));
        for (TNavBarGroup *group : window->dxNavBar1->Groups())
            for (TNavBarItem *item : group->Items())
                QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
    }

    void groupsFoldExceptTheExitGroup()
    {
        const auto groups = window->dxNavBar1->Groups();
        TNavBarGroup *checkList = groups[0];
        TNavBarGroup *exit = groups[3];
        const int nextTop = groups[1]->y();
        // Folding hides the group's items and, once the layout settles, pulls the next group up;
        // unfolding puts it back at the same y.
        QTest::mouseClick(checkList->Header(), Qt::LeftButton);
        QVERIFY(!checkList->Expanded());
        QVERIFY(!checkList->Items()[0]->isVisible());
        QTRY_VERIFY(groups[1]->y() < nextTop); // the groups below move up
        QTest::mouseClick(checkList->Header(), Qt::LeftButton);
        QVERIFY(checkList->Expanded());
        QVERIFY(checkList->Items()[0]->isVisible());
        QTRY_COMPARE(groups[1]->y(), nextTop);

        // The exit group stays open after both a header click and a direct SetExpanded(false).
        QVERIFY(!exit->Collapsible());
        QTest::mouseClick(exit->Header(), Qt::LeftButton);
        exit->SetExpanded(false);
        QVERIFY(exit->Expanded());
        QVERIFY(exit->Items()[0]->isVisible());
    }

    void navigationItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("registered");
        QTest::newRow("cash cheque") << "dxAddPrice" << Cash << false;
        QTest::newRow("transfer cheque, already open") << "dxAddAccPrice" << Transfer << false;
        QTest::newRow("cheque query, registered") << "dxCheckQuery" << Query << true;
        QTest::newRow("cheque book ledger") << "dxLedger" << QStringLiteral("支票登记簿") << false;
        QTest::newRow("base data") << "dxBase" << Base << false;
        QTest::newRow("database") << "dxDB" << DB << false;
        QTest::newRow("printer calibration") << "dxCalibration" << QStringLiteral("打印校准") << false;
    }
    void navigationItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(bool, registered);

        auto *button = window->dxNavBar1->findChild<TNavBarItem *>(item);
        QVERIFY(button);
        // Each item is clicked twice; the second click, made with the first tab selected, must
        // bring the existing form forward rather than open another.
        for (int click = 0; click < 2; ++click) {
            if (click == 1)
                window->TabSet1->setCurrentIndex(0); // another form in front, when there is one
            QTest::mouseClick(button, Qt::LeftButton);

            QCOMPARE(window->TabCaptions().count(caption), 1);
            // Transfer is open from the start, so its item adds no tab; every other item adds
            // exactly one.
            QCOMPARE(window->TabCaptions().size(), caption == Transfer ? 1 : 2);
            QCOMPARE(window->TabSet1->tabText(window->TabSet1->currentIndex()), caption);
            QWidget *form = window->WorkForm(caption);
            QCOMPARE(window->WorkForms->currentWidget(), form);
            QVERIFY(form->isVisible());
            QCOMPARE(form->windowTitle(), caption);
            QCOMPARE(form->parentWidget(), window->WorkForms);
            if (registered) {
                QCOMPARE(ProbeForm::instances, 1);
                auto *probe = dynamic_cast<ProbeForm *>(form);
                QVERIFY(probe);
                // The registered factory receives Services whose work area is the window and whose
                // data is the test database.
                QCOMPARE(&probe->services.workArea, static_cast<WorkArea *>(window.get()));
                QCOMPARE(&probe->services.data, &db->data);
            } else {
                QVERIFY(qobject_cast<TfrmPlaceholder *>(form));
                // Counts placeholders with this title among all the window's children, to catch a
                // second one even outside the stack.
                int placeholders = 0;
                for (auto *p : window->findChildren<TfrmPlaceholder *>())
                    placeholders += p->windowTitle() == caption;
                QCOMPARE(placeholders, 1);
            }
        }
    }

    void tabClickBringsItsFormForward()
    {
        window->OpenNavForm(Cash);
        QCOMPARE(window->WorkForms->currentWidget(), window->WorkForm(Cash));
        QCOMPARE(window->TabCaptions(), (QStringList{Transfer, Cash}));

        // Clicking the first tab's centre selects it and shows its form in the stack, hiding the
        // Cash form.
        QTest::mouseClick(window->TabSet1, Qt::LeftButton, {}, window->TabSet1->tabRect(0).center());
        QCOMPARE(window->TabSet1->currentIndex(), 0);
        QCOMPARE(window->WorkForms->currentWidget(), window->WorkForm(Transfer));
        QVERIFY(window->WorkForm(Transfer)->isVisible());
        QVERIFY(!window->WorkForm(Cash)->isVisible());
        // The keyboard follows the form to the front.
        QVERIFY(window->WorkForm(Transfer)->isAncestorOf(window->focusWidget()));
    }

    void theKeyboardReturnsToWhereItWasInAForm()
    {
        window->dxCheckQueryClick();
        auto *probe = dynamic_cast<ProbeForm *>(window->WorkForm(Query));
        // Opening a form puts the keyboard on its first control.
        QCOMPARE(window->focusWidget(), probe->edit); // its first control
        probe->btnClose->setFocus();
        window->ShowFormTab(Transfer);
        QVERIFY(window->WorkForm(Transfer)->isAncestorOf(window->focusWidget()));
        window->ShowFormTab(Query);
        // Coming back to a tab returns the focus to the control that last had it there, not to the
        // first control.
        QCOMPARE(window->focusWidget(), probe->btnClose);
    }

    void secondInstanceIsDiscarded()
    {
        window->dxCheckQueryClick();
        QWidget *open = window->WorkForm(Query);
        // A second ProbeForm made outside the window, to test OpenWorkForm's duplicate check.
        QPointer<QWidget> second = new ProbeForm(dynamic_cast<ProbeForm *>(open)->services, window->WorkForms);
        QCOMPARE(ProbeForm::instances, 2);
        // With a form already open under this caption, OpenWorkForm returns that one and deletes
        // the new one, so the stack keeps only Transfer and Query.
        QCOMPARE(window->OpenWorkForm(second, Query), open);
        QVERIFY(second.isNull());
        QCOMPARE(ProbeForm::instances, 1);
        QCOMPARE(window->WorkForms->count(), 2);
        QCOMPARE(window->TabCaptions().count(Query), 1);
    }

    void closingAFormBringsTheNextForward_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QStringList>("tabsAfter");
        QTest::addColumn<QString>("frontAfter");

        const QStringList all{Transfer, Cash, Query, Base};
        // Tabs before closing are Transfer, Cash, Query, Base. Closing the selected form selects
        // its right neighbour, or the new last tab when it was last; closing another keeps the
        // selection.
        QTest::newRow("selected in the middle: the right neighbour")
            << Cash << Cash << QStringList{Transfer, Query, Base} << Query;
        QTest::newRow("selected registered form") << Query << Query << QStringList{Transfer, Cash, Base} << Base;
        QTest::newRow("selected first: the new first")
            << Transfer << Transfer << QStringList{Cash, Query, Base} << Cash;
        QTest::newRow("selected last: the new last") << Base << Base << QStringList{Transfer, Cash, Query} << Query;
        QTest::newRow("another than the selected: selection stays")
            << Cash << Base << QStringList{Transfer, Cash, Query} << Cash;
    }
    void closingAFormBringsTheNextForward()
    {
        QFETCH(QString, selected);
        QFETCH(QString, closed);
        QFETCH(QStringList, tabsAfter);
        QFETCH(QString, frontAfter);

        window->OpenNavForm(Cash);
        window->dxCheckQueryClick();
        window->dxBaseClick();
        window->ShowFormTab(selected);
        QCOMPARE(window->WorkForms->currentWidget(), window->WorkForm(selected));

        QPointer<QWidget> form = window->WorkForm(closed);
        QTest::mouseClick(closeButtonOf(form), Qt::LeftButton);
        // QTRY_VERIFY processes events until the QPointer clears, so a deletion deferred to the
        // event loop still passes.
        QTRY_VERIFY(form.isNull()); // it freed itself

        QCOMPARE(window->TabCaptions(), tabsAfter);
        QCOMPARE(window->TabSet1->tabText(window->TabSet1->currentIndex()), frontAfter);
        QCOMPARE(window->WorkForms->currentWidget(), window->WorkForm(frontAfter));
        QVERIFY(window->WorkForm(frontAfter)->isVisible());
        QVERIFY(!window->WorkForm(closed));
        QCOMPARE(window->WorkForms->count(), tabsAfter.size());
    }

    void closingEveryFormLeavesAnEmptyWorkArea()
    {
        window->OpenNavForm(Cash);
        window->dxCheckQueryClick();
        // Closes whichever form is in front until no tab is left, waiting for each one to be
        // freed.
        while (window->TabSet1->count() > 0) {
            QPointer<QWidget> front = window->WorkForms->currentWidget();
            QTest::mouseClick(closeButtonOf(front), Qt::LeftButton);
            QTRY_VERIFY(front.isNull());
        }
        // With no tabs the current index is -1 and the stack is empty.
        QCOMPARE(window->TabSet1->currentIndex(), -1);
        QCOMPARE(window->WorkForms->count(), 0);
        QVERIFY(!window->WorkForm(Transfer));

        // The navigation opens a fresh form in the empty work area.
        window->OpenNavForm(Transfer);
        QCOMPARE(window->TabCaptions(), QStringList{Transfer});
        QVERIFY(window->WorkForm(Transfer)->isVisible());
    }

    void aFormFreedWithoutRemovingItsTabTakesTheTabAlong()
    {
        window->OpenNavForm(Cash);
        // Deleting the widget without RemoveFormTab still drops its tab and brings the Transfer
        // form forward.
        delete window->WorkForm(Cash);
        QCOMPARE(window->TabCaptions(), QStringList{Transfer});
        QCOMPARE(window->WorkForms->currentWidget(), window->WorkForm(Transfer));
        window->OpenNavForm(Cash); // and it can be opened again
        QCOMPARE(window->TabCaptions(), (QStringList{Transfer, Cash}));
    }

    // What a crash left of an older version's preview is gone when the program starts again.
    void startingRemovesUnfinishedCheques()
    {
        // The window from init is freed so that the rows exist before the next window starts.
        window.reset();
        const QString insert = QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, JE) values (?, ?, ?, ?)");
        // Row 10001 has amount 0 and 10002 has 12.5; after the new window is shown only the row
        // with an amount remains.
        QVERIFY(db->data.ExecCommand(insert, {QDate(2026, 12, 13), "10001", ChequeTypes::Transfer().type, 0}));
        QVERIFY(db->data.ExecCommand(insert, {QDate(2026, 12, 13), "10002", ChequeTypes::Transfer().type, 12.5}));
        window = std::make_unique<TfrmMain>(db->data, *dialogs, session, *registry);
        window->show();
        QCOMPARE(db->data.OpenQuery(QStringLiteral("select ZPHM from BCheckList"))->value(0).toString(), u"10002"_qs);
        QCOMPARE(db->data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->value(0).toInt(), 1);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("throughExitItem");
        QTest::addColumn<bool>("databaseGone");
        QTest::addColumn<bool>("inputMayGo");
        QTest::newRow("No keeps everything") << false << false << false << true;
        QTest::newRow("No from the exit item") << false << true << false << true;
        QTest::newRow("Yes removes unfinished cheques") << true << false << false << true;
        QTest::newRow("Yes from the exit item") << true << true << false << true;
        // The database is closed before the question, so the cheque deletion cannot succeed, yet
        // the window still closes.
        QTest::newRow("Yes ends even when the delete fails") << true << false << true << true;
        // Yes to the exit question, but the form refuses to drop its input, so the window stays
        // open.
        QTest::newRow("Yes, but a form keeps its input") << true << false << false << false;
    }
    void leaving()
    {
        QFETCH(bool, yes);
        QFETCH(bool, throughExitItem);
        QFETCH(bool, databaseGone);
        QFETCH(bool, inputMayGo);
        ProbeForm::inputMayGo = inputMayGo;
        // The window closes only on Yes, and then only if the form lets its input go.
        const bool leaves = yes && inputMayGo;

        const QString insert =
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, JE, SKR) values (?, ?, ?, ?, ?)");
        const QDate day(2026, 12, 13);
        const QString transferType = QStringLiteral("建行转账支票");
        const QString cashType = QStringLiteral("建行现金支票");
        // 10001 and 10002 have amount 0, one of each cheque type; 10003 and 10004 have amounts.
        // Leaving is expected to keep only 10003 and 10004.
        QVERIFY(db->data.ExecCommand(insert, {day, "10001", transferType, 0, "甲公司"}));
        QVERIFY(db->data.ExecCommand(insert, {day, "10002", cashType, 0, "乙公司"}));
        QVERIFY(db->data.ExecCommand(insert, {day, "10003", transferType, 1250.5, "丙公司"}));
        QVERIFY(db->data.ExecCommand(insert, {day, "10004", cashType, 0.01, "丁公司"}));

        window->dxCheckQueryClick();
        auto *probe = dynamic_cast<ProbeForm *>(window->WorkForm(Query));
        // Typed text makes the query form report unsaved input.
        QTest::keyClicks(probe->edit, QStringLiteral("unsaved"));
        // Opening Cash last puts it in front, so the query form is behind when the question comes.
        window->OpenNavForm(Cash);
        QPointer<QWidget> transfer = window->WorkForm(Transfer);
        QPointer<QWidget> cash = window->WorkForm(Cash);
        QPointer<QWidget> query = probe;
        if (databaseGone)
            db->data.CloseDB();

        // The recorded dialogs answer the one exit question with this value.
        dialogs->answers = {yes};
        if (throughExitItem)
            QTest::mouseClick(window->dxNavBar1->findChild<TNavBarItem *>(QStringLiteral("dxExit")), Qt::LeftButton);
        else
            window->close();

        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].kind, QStringLiteral("question"));
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("确定要退出系统吗，请注意备份数据！"));
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("提示"));
        QCOMPARE(window->isVisible(), !leaves);
        QCOMPARE(ProbeForm::closeChecks, 0); // the forms' own closing checks never run
        // After the exit question, the form with unsaved input settles it, in front.
        QCOMPARE(ProbeForm::asked, yes ? QStringList{Query + u' ' + Query} : QStringList{});

        // With the database closed the rows cannot be read back, so only the freeing of every form
        // is checked.
        if (databaseGone) {
            QVERIFY(transfer.isNull() && cash.isNull() && query.isNull());
            return;
        }
        auto rows = db->data.OpenQuery(QStringLiteral("select ZPHM from BCheckList order by ZPHM"));
        QStringList numbers;
        // The loop starts at the row the query already stands on, then steps with next.
        for (bool ok = rows->isValid(); ok; ok = rows->next())
            numbers << rows->value(0).toString();
        if (leaves) {
            // Leaving deleted the two zero-amount rows and freed all three forms with their tabs.
            QCOMPARE(numbers, (QStringList{"10003", "10004"}));
            QVERIFY(transfer.isNull() && cash.isNull() && query.isNull());
            QCOMPARE(window->TabSet1->count(), 0);
        } else {
            // Staying, on No or because the form kept its input, deletes no rows: the cheques go
            // only when the window actually closes.
            QCOMPARE(numbers, (QStringList{"10001", "10002", "10003", "10004"}));
            QCOMPARE(window->TabCaptions(), (QStringList{Transfer, Query, Cash}));
            QVERIFY(transfer && cash && query);
            QCOMPARE(probe->edit->text(), QStringLiteral("unsaved"));
            // After Yes the query form was brought forward to settle its input and stays in front;
            // on No the Cash form stays in front.
            QCOMPARE(window->WorkForms->currentWidget(), yes ? query.data() : cash.data());
        }
    }

    // Last: the translation stays installed for the rest of the process.
    // 帮助: the About box names the version and the register; F1 opens the guide from the
    // program's docs/ folder, or says where it was looked for.
    void helpMenu()
    {
        // The About box text must include ProgramVersion() and the database path.
        window->findChild<QAction *>(QStringLiteral("actAbout"))->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages.first().caption, QStringLiteral("关于"));
        for (const QString &part : {ProgramVersion(), db->path()})
            QVERIFY2(dialogs->lastText().contains(part), qPrintable(dialogs->lastText()));

        // With no guide yet, F1 shows a message naming the path where docs/guide.md was looked
        // for.
        QTest::keyClick(window.get(), Qt::Key_F1);
        QCOMPARE(dialogs->messages.size(), 2);
        QVERIFY2(dialogs->lastText().contains(db->folder() + u"docs/guide.md"), qPrintable(dialogs->lastText()));

        QVERIFY(QDir().mkpath(db->folder() + u"docs"));
        QFile guide(db->folder() + u"docs/guide.md");
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("# 用户指南\n\n第一次启动\n");
        guide.close();
        // F1 pressed on a work form also opens help; with the guide written, a HelpWindow shows
        // it, its Markdown heading without the '#'.
        QTest::keyClick(window->WorkForm(Transfer), Qt::Key_F1);
        auto *help = window->findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
        QVERIFY2(help->Browser->toPlainText().startsWith(QStringLiteral("用户指南")),
                 qPrintable(help->Browser->toPlainText()));
    }

    void qtButtonsReadInChinese()
    {
        // InstallQtTranslations reports success; afterwards Qt's own buttons read in Chinese, as
        // the Cancel button's 取消.
        QVERIFY(InstallQtTranslations());
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    }

    // Calendars and the file dialog's dates follow the program's locale, not the system's.
    void calendarsAndDatesReadInChinese()
    {
        const QLocale system;
        // An English default first, so the checks below can pass only through UseChineseLocale and
        // not because the machine is set to Chinese.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        UseChineseLocale();
        QDateEdit picker;
        picker.setCalendarPopup(true);
        // monthName(11) is 十一月 (November); the short dayName(1) is 周一 (Monday).
        QCOMPARE(picker.calendarWidget()->locale().monthName(11), QStringLiteral("十一月"));
        QCOMPARE(picker.calendarWidget()->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
        // The short date format must not use the English month abbreviation.
        QVERIFY(!QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat).contains(QStringLiteral("Dec")));
        // Restores the saved default so later code sees the machine's locale again.
        QLocale::setDefault(system);
    }

private:
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<FormRegistry> registry;
    Session session;
    // Declared last, so it would be destroyed before the objects it is built over; cleanup frees
    // it first explicitly as well.
    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
