// Enter-as-Tab over a small entry form with real widgets.
#include "entry/Tabenter.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Tab order: edtA, cbbB, dtpC, mmD, edtDisabled (disabled), edtClickOnly (no tab stop),
// edtE, btnOK.
struct Form : QWidget {
    QLineEdit *edtA = new QLineEdit(this);
    QComboBox *cbbB = new QComboBox(this);
    QDateEdit *dtpC = new QDateEdit(QDate(2026, 12, 13), this);
    QPlainTextEdit *mmD = new QPlainTextEdit(this);
    QLineEdit *edtDisabled = new QLineEdit(this);
    QLineEdit *edtClickOnly = new QLineEdit(this);
    QLineEdit *edtE = new QLineEdit(this);
    QPushButton *btnOK = new QPushButton(QStringLiteral("确定"), this);
    // The filter under test, parented to the form; these tests expect it to act only on the form's
    // own controls, and they switch it through its EnterAsTab property.
    TkEnterAsTab *kEnterAsTab1 = new TkEnterAsTab(this);

    Form()
    {
        auto *layout = new QVBoxLayout(this);
        // Each control gets the object name that the data rows pass to findChild, and each
        // adjacent pair is chained with setTabOrder, so the focus chain runs exactly in list order
        // from edtA to btnOK.
        const QList<QWidget *> order{edtA, cbbB, dtpC, mmD, edtDisabled, edtClickOnly, edtE, btnOK};
        const QStringList names{"edtA", "cbbB", "dtpC", "mmD", "edtDisabled", "edtClickOnly", "edtE", "btnOK"};
        for (int i = 0; i < order.size(); ++i) {
            order[i]->setObjectName(names[i]);
            layout->addWidget(order[i]);
            if (i > 0)
                setTabOrder(order[i - 1], order[i]);
        }
        // An editable combo has its own line edit, yet the "combo to date" row expects Enter to
        // move on from it; the two items give openComboListTakesEnter a second index to pick.
        cbbB->setEditable(true);
        cbbB->addItems({QStringLiteral("办公用品"), QStringLiteral("差旅费")});
        // Both stay in the chain but take no Tab focus, which the skipping rows rely on; setFocus
        // still works on a ClickFocus widget, so a row can start from edtClickOnly.
        edtDisabled->setEnabled(false);
        edtClickOnly->setFocusPolicy(Qt::ClickFocus);
    }
};

// A widget outside the form, earlier and later in the window's focus chain, that
// Enter must never reach.
struct Window : QWidget {
    QLineEdit *outsideBefore = new QLineEdit(this);
    Form *form = new Form;
    QLineEdit *outsideAfter = new QLineEdit(this);
    Window()
    {
        form->setParent(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(outsideBefore);
        layout->addWidget(form);
        layout->addWidget(outsideAfter);
        // These links put the outside edits directly before edtA and after btnOK in the window's
        // chain, so following that chain alone would land on them; the wrapping rows and tests
        // show that Enter stays inside the form.
        setTabOrder(outsideBefore, form->edtA);
        setTabOrder(form->btnOK, outsideAfter);
    }
};
}

class TestTabEnter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a freshly shown, active window, because key clicks and focus changes only
    // take effect in the active window; cleanup deletes it, so a hidden combo, a read-only memo or
    // a disabled button never carries over into the next test.
    void init()
    {
        window = new Window;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    // Each row gives the focused control by object name, the key and modifiers as ints for the
    // data table, and the control expected to hold focus afterwards.
    void moves_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");

        const int enter = Qt::Key_Return;
        const int none = Qt::NoModifier;
        QTest::newRow("edit to combo") << "edtA" << enter << none << "cbbB";
        QTest::newRow("keypad Enter too") << "edtA" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "cbbB";
        QTest::newRow("combo to date") << "cbbB" << enter << none << "dtpC";
        QTest::newRow("date to memo") << "dtpC" << enter << none << "mmD";
        QTest::newRow("memo keeps Enter") << "mmD" << enter << none << "mmD";
        QTest::newRow("memo keeps Shift+Enter") << "mmD" << enter << int(Qt::ShiftModifier) << "mmD";
        QTest::newRow("skips disabled and click-only") << "edtClickOnly" << enter << none << "edtE";
        QTest::newRow("edit to button") << "edtE" << enter << none << "btnOK";
        QTest::newRow("button is pressed, stays") << "btnOK" << enter << none << "btnOK";
        QTest::newRow("back from combo") << "cbbB" << enter << int(Qt::ShiftModifier) << "edtA";
        QTest::newRow("back skips disabled and click-only") << "edtE" << enter << int(Qt::ShiftModifier) << "mmD";
        // Shift+Enter on the first control wraps to btnOK within the form, never to outsideBefore,
        // which precedes edtA in the window's chain.
        QTest::newRow("back wraps to the last") << "edtA" << enter << int(Qt::ShiftModifier) << "btnOK";
        // Ctrl or Alt with Enter leaves focus where it was, and Ctrl+Enter on the button does not
        // click it: moves expects a click only for plain Enter on btnOK.
        QTest::newRow("Ctrl+Enter moves nothing") << "edtA" << enter << int(Qt::ControlModifier) << "edtA";
        QTest::newRow("Alt+Enter moves nothing") << "dtpC" << enter << int(Qt::AltModifier) << "dtpC";
        QTest::newRow("Ctrl+Enter on a button") << "btnOK" << enter << int(Qt::ControlModifier) << "btnOK";
        QTest::newRow("other keys untouched") << "edtA" << int(Qt::Key_A) << none << "edtA";
    }
    void moves()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);

        Form *form = window->form;
        auto *from = form->findChild<QWidget *>(start);
        from->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), from);
        QSignalSpy pressed(form->btnOK, &QPushButton::clicked);
        // edtA holds known text so the last check can tell whether a key reached it: Key_A must
        // type through to "12a", while any Enter must leave "12".
        form->edtA->setText(QStringLiteral("12"));
        // The memo keeps both plain and Shift+Enter, and the check below expects exactly one line
        // break added in either case.
        const QString memoBefore = form->mmD->toPlainText();

        QTest::keyClick(from, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        const bool enterKey = key == Qt::Key_Return || key == Qt::Key_Enter;
        QCOMPARE(pressed.count(), start == "btnOK" && modifiers == Qt::NoModifier ? 1 : 0);
        // The memo got its line break; every other Enter was used up.
        QCOMPARE(form->mmD->toPlainText(), start == "mmD" ? memoBefore + u'\n' : memoBefore);
        QCOMPARE(form->edtA->text(), start == "edtA" && !enterKey ? QStringLiteral("12a") : QStringLiteral("12"));
    }

    // With btnOK disabled, edtE is the last enabled stop, so Enter there wraps to edtA rather than
    // leaving the form for outsideAfter.
    void wrapsFromTheLastControlToTheFirst()
    {
        // With the button as the last control, Enter presses it; a last edit wraps.
        Form *form = window->form;
        form->btnOK->setEnabled(false);
        form->edtE->setFocus();
        QTest::keyClick(form->edtE, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->edtA);
    }

    // The returnPressed spy stays at zero: the key is consumed before the line edit could emit the
    // signal.
    void enterInAnEditIsUsedUp()
    {
        // The edit never sees the key, so its own Enter handling does not run.
        Form *form = window->form;
        QSignalSpy returned(form->edtA, &QLineEdit::returnPressed);
        form->edtA->setFocus();
        QTest::keyClick(form->edtA, Qt::Key_Return);
        QCOMPARE(returned.count(), 0);
    }

    // The first check confirms that the filter starts switched on, so the change is real; switched
    // off, focus stays put and returnPressed fires once.
    void switchedOffEnterKeepsItsMeaning()
    {
        Form *form = window->form;
        QVERIFY(form->kEnterAsTab1->EnterAsTab());
        form->kEnterAsTab1->setProperty("EnterAsTab", false);
        QSignalSpy returned(form->edtA, &QLineEdit::returnPressed);
        form->edtA->setFocus();
        QTest::keyClick(form->edtA, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->edtA);
        QCOMPARE(returned.count(), 1);
    }

    // While the combo's list is open, Enter picks the highlighted item and closes the list without
    // moving focus; QTRY_VERIFY waits because the popup opens and closes through events.
    void openComboListTakesEnter()
    {
        Form *form = window->form;
        form->cbbB->setFocus();
        form->cbbB->setCurrentIndex(0);
        form->cbbB->showPopup();
        QAbstractItemView *list = form->cbbB->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(form->cbbB->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), form->cbbB);
        // With the list closed, Enter moves on again.
        QTest::keyClick(form->cbbB, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->dtpC);
    }

    void openCalendarTakesEnter()
    {
        Form *form = window->form;
        form->dtpC->setCalendarPopup(true);
        form->dtpC->setFocus();
        // The click lands six pixels in from the right edge at mid height, aiming at the drop-down
        // arrow that opens the calendar popup.
        QTest::mouseClick(form->dtpC, Qt::LeftButton, {}, QPoint(form->dtpC->width() - 6, form->dtpC->height() / 2));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget *days = form->dtpC->calendarWidget()->focusProxy();
        // Right moves the selected day from the 13th to the 14th and Return accepts it, so the
        // date changes by one day and focus returns to the date edit, not past it.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(form->dtpC->date(), QDate(2026, 12, 14));
        QCOMPARE(QApplication::focusWidget(), form->dtpC);
    }

    // A read-only memo passes Enter on like an edit, reaching edtE past the disabled and
    // click-only edits; the keepsEnter property then lets edtE keep Enter for itself.
    void readOnlyMemoAndOptOut()
    {
        Form *form = window->form;
        form->mmD->setReadOnly(true);
        form->mmD->setFocus();
        QTest::keyClick(form->mmD, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->edtE);

        form->edtE->setProperty("keepsEnter", true);
        QSignalSpy returned(form->edtE, &QLineEdit::returnPressed);
        QTest::keyClick(form->edtE, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->edtE);
        QCOMPARE(returned.count(), 1);
    }

    void controlsOutsideTheFormAreLeftAlone()
    {
        // Enter in the window's own edit is none of the filter's business.
        QSignalSpy returned(window->outsideBefore, &QLineEdit::returnPressed);
        window->outsideBefore->setFocus();
        QTest::keyClick(window->outsideBefore, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window->outsideBefore);
        QCOMPARE(returned.count(), 1);
    }

    // A hidden combo is passed over, so Enter in edtA goes straight to dtpC.
    void hiddenControlsAreSkipped()
    {
        Form *form = window->form;
        form->cbbB->hide();
        form->edtA->setFocus();
        QTest::keyClick(form->edtA, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->dtpC);
    }

private:
    Window *window = nullptr;
};

// QTEST_MAIN, unlike the guiless main of the save conversation tests, builds the full application
// that real widgets and focus need.
QTEST_MAIN(TestTabEnter)
#include "tst_tabenter.moc"
