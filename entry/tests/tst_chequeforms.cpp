// The transfer and cash cheque entry forms, driven as the cashier drives them, against a
// real database in a temporary program folder.
#include "core/AppEnvironment.h"
#include "data/BaseDataTable.h"
#include "data/ChequeBooks.h"
#include "data/DrawerAccounts.h"
#include "entry/CashChequeForm.h"
#include "entry/ChequeWidgets.h"
#include "entry/TransferChequeForm.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingWorkArea.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// Records each Run call with its action, cheque id, type and owner window instead of printing, so
// tests can count and inspect them; PrintQuietly returns a default QuietPrint.
class RecordingPrinting : public ChequePrinting {
public:
    struct Call {
        ChequeAction action;
        qint64 id;
        QString type;
        QWidget *owner;
    };
    QList<Call> calls;
    void Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *owner) override
    {
        calls.append({action, chequeId, chequeType, owner});
    }
    QuietPrint PrintQuietly(qint64, const QString &, QWidget *) override { return {}; }
};

// Everything one test needs, built fresh in init and dropped in cleanup. services is built from
// the members declared above it, so their order of declaration matters.
struct Fixture {
    TestDatabase db;
    RecordingDialogs dialogs;
    RecordingWorkArea workArea;
    RecordingPrinting printing;
    // The second argument is the operator name that a save writes to CPR, as
    // saveOnLoadedChequeRewritesTypeAndOperator checks.
    Session session{QStringLiteral("1"), QStringLiteral("操作员甲")};
    Services services{db.data, dialogs, workArea, session};
};

// The forms take this as today in every test (SetToday in init); the capital date boxes and the
// day-before check in the keyboard test follow from it.
const QDate today(2026, 12, 13);
// Names of the two data rows used by tests that run once per form; typeOf maps each name to the
// cheque type stored in ZPLX.
const QString transfer = QStringLiteral("transfer");
const QString cash = QStringLiteral("cash");

QString typeOf(const QString &kind)
{
    return kind == transfer ? ChequeTypes::Transfer().type : ChequeTypes::Cash().type;
}

// Sends text as typed characters to whatever has the focus (QTest's own key clicks
// carry Latin-1 only).
void typeText(const QString &text)
{
    // The focused widget is looked up again for each character, because a key may move the focus.
    // Each character goes out as a press and release carrying Key_unknown and the character as its
    // text.
    for (QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Return goes to whatever has the focus; enterWalksTheTabOrder shows where the forms then move the
// focus.
void pressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
}

// Reads row 1 of the grid, the value row under the header, as ten characters, with a dot for each
// empty cell, the same shape the data tables expect.
QString grid(TDigitGrid *g)
{
    QString row;
    for (int col = 0; col < TDigitGrid::ColCount; ++col)
        row += g->Cell(col, 1).isEmpty() ? QStringLiteral(".") : g->Cell(col, 1);
    return row;
}

} // namespace

// Each test opens real forms over a fresh fixture. The forms are tracked by QPointer so that
// cleanup deletes only those a test did not close itself.
class TestChequeForms : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;
    QList<QPointer<TChequeForm>> forms;

    // The form gets the recording printing object and is shown. The test waits until it is the
    // active window, because focus and key tests need that; a window that does not activate only
    // gives a warning.
    TChequeForm *open(const QString &kind)
    {
        TChequeForm *form = kind == transfer ? static_cast<TChequeForm *>(new TForm2(fx->services, &fx->printing))
                                             : new TfrmJSPrice(fx->services, &fx->printing);
        forms << form;
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("form did not become active");
        return form;
    }
    // A missing control stops the run with qFatal, since every later call on a null widget would
    // crash anyway.
    template<typename T> T *child(TChequeForm *form, const QString &name)
    {
        T *widget = form->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit *edit(TChequeForm *form, const QString &name) { return child<QLineEdit>(form, name); }
    // The two forms name their amount box differently: edtMoneyWCHS on the transfer form,
    // edtMoneyCHS on the cash form.
    QLineEdit *amountBox(TChequeForm *form)
    {
        return edit(form,
                    qobject_cast<TForm2 *>(form) ? QStringLiteral("edtMoneyWCHS") : QStringLiteral("edtMoneyCHS"));
    }
    QComboBox *combo(TChequeForm *form, const QString &name) { return child<QComboBox>(form, name); }
    TDigitGrid *digitGrid(TChequeForm *form) { return child<TDigitGrid>(form, QStringLiteral("AdvStringGrid1")); }

    // Types figures into the amount box and leaves it, as the cashier does.
    void enterAmount(TChequeForm *form, const QString &figures)
    {
        // Selecting everything makes the typed figures replace the last amount, and an empty
        // amount is a Backspace over that selection. Moving the focus to cbbUse afterwards is what
        // makes the form take the figures in.
        QLineEdit *box = amountBox(form);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        if (figures.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeText(figures);
        combo(form, QStringLiteral("cbbUse"))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // a refusal is said once the focus has moved
    }

    // where is added to the SQL text as it stands, so callers pass fixed conditions only; the
    // default counts every row of BCheckList.
    int rowCount(const QString &where = QStringLiteral("1 = 1"))
    {
        auto query = fx->db.data.OpenQuery(u"select count(*) from BCheckList where " + where);
        return query->value(0).toInt();
    }
    // Writes a whole cheque row without any form, number No.0001, with distinct drawer, payee and
    // stub payee values, so load tests can see which columns a form reads and which it rewrites;
    // returns the new ID.
    qint64 insertRow(const QString &type, double amount, const QString &hh = QString())
    {
        QVariant id;
        fx->db.data.ExecCommand(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ,"
                                               " YT, MM, HH, CGSKR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {QDate(2026, 3, 7), QStringLiteral("No.0001"), type, QStringLiteral("建行东城支行"),
                                 QStringLiteral("6222001"), QStringLiteral("旧操作员"), amount,
                                 QStringLiteral("甲公司"), QStringLiteral("备注"), QStringLiteral("货款"),
                                 QStringLiteral("9876"), hh, QStringLiteral("存根收款人")},
                                &id);
        return id.toLongLong();
    }
    // Every column of the row by name; the map is empty when no row has that ID, which tests use
    // to see that a row was removed.
    QVariantMap storedRow(qint64 id)
    {
        auto query = fx->db.data.OpenQuery(QStringLiteral("select * from BCheckList where ID = ?"), {id});
        QVariantMap row;
        if (query->isValid())
            for (int i = 0; i < query->record().count(); ++i)
                row[query->record().fieldName(i)] = query->value(i);
        return row;
    }
    // The shared data table for tests that run once for each form kind.
    static void addKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("transfer") << transfer;
        QTest::newRow("cash") << cash;
    }

private Q_SLOTS:
    // Every test starts with one payee, with bank and account, and one purpose in the base data;
    // the payee and purpose boxes list these.
    void init()
    {
        fx = std::make_unique<Fixture>();
        SetToday(today);
        fx->db.data.ExecCommand(QStringLiteral("insert into SKRList (SKR, KHYH, YHZH) values (?, ?, ?)"),
                                {QStringLiteral("甲公司"), QStringLiteral("工行"), QStringLiteral("111")});
        fx->db.data.ExecCommand(QStringLiteral("insert into YTList (YT) values (?)"), {QStringLiteral("货款")});
    }
    // Forms are deleted before the fixture whose services and database they were built with;
    // SetToday({}) ends the fixed today.
    void cleanup()
    {
        for (const QPointer<TChequeForm> &form : forms)
            delete form.data();
        forms.clear();
        SetToday({});
        fx.reset();
    }

    // Each row runs for both kinds. figures is the value as the form keeps it once accepted:
    // leading zeros and a trailing point are dropped, so 007.1 becomes 7.1 and 12. becomes 12.
    void amountFillsGridStubAndWording_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QString>("figures");
        for (const QString &kind : {transfer, cash}) {
            // newRow returns a reference to the row's stream; the lambda returns its address so
            // each row can be named by kind and label.
            auto row = [&kind](const char *name) {
                return &QTest::newRow(qPrintable(kind + u' ' + QLatin1String(name)));
            };
            *row("1234.5") << kind << "1234.5"
                           << "....123450"
                           << "壹仟贰佰叁拾肆元伍角整"
                           << "1234.5";
            *row("100") << kind << "100"
                        << ".....10000"
                        << "壹佰元整"
                        << "100";
            *row("0.05") << kind << "0.05"
                         << ".......005"
                         << "伍分"
                         << "0.05";
            *row("largest") << kind << "99999999.99"
                            << "9999999999"
                            << "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"
                            << "99999999.99";
            *row("leading zeros") << kind << "007.1"
                                  << ".......710"
                                  << "柒元壹角整"
                                  << "7.1";
            *row("trailing point") << kind << "12."
                                   << "......1200"
                                   << "壹拾贰元整"
                                   << "12";
        }
    }
    void amountFillsGridStubAndWording()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        TChequeForm *form = open(kind);
        enterAmount(form, typed);

        // After the box is left, it shows the wording, while edtMoney and the stub's edtCPrice
        // hold the plain figures, and the header row keeps its place names.
        QTEST(grid(digitGrid(form)), "digits");
        QTEST(amountBox(form)->text(), "wording");
        QTEST(edit(form, QStringLiteral("edtMoney"))->text(), "figures");
        QTEST(edit(form, QStringLiteral("edtCPrice"))->text(), "figures");
        QCOMPARE(digitGrid(form)->Cell(0, 0), QStringLiteral("千"));
        QVERIFY(fx->dialogs.messages.isEmpty());
        // Back in the box the cashier edits figures, not the wording.
        amountBox(form)->setFocus(Qt::TabFocusReason);
        QTEST(amountBox(form)->text(), "figures");
    }

    void shorterAmountEmptiesHigherPlaces()
    {
        // Each accepted amount rewrites the whole value row: after 12345, entering 12 empties the
        // three upper places instead of leaving them behind.
        TChequeForm *form = open(transfer);
        enterAmount(form, QStringLiteral("12345"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral("...1234500"));
        enterAmount(form, QStringLiteral("12"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral("......1200"));
    }

    void emptyBoxKeepsAmountButIsNotSaved()
    {
        // Emptying the box is not an amount of zero. The last accepted 1234.5 stays in edtMoney,
        // the stub and the grid, and nothing is said until a save is tried.
        TChequeForm *form = open(cash);
        enterAmount(form, QStringLiteral("1234.5"));
        enterAmount(form, QString());
        QCOMPARE(amountBox(form)->text(), QString());
        QCOMPARE(edit(form, QStringLiteral("edtMoney"))->text(), QStringLiteral("1234.5"));
        QCOMPARE(edit(form, QStringLiteral("edtCPrice"))->text(), QStringLiteral("1234.5"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral("....123450"));
        QVERIFY(fx->dialogs.messages.isEmpty());

        // The box shows nothing while 1234.5 would be stored: refused.
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("提示：金额不能为空，请输入金额！")});
        QCOMPARE(rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), amountBox(form)); // back in the box, still empty
        QVERIFY(amountBox(form)->text().isEmpty());
        // Printing is refused in the same way: nothing reaches the printing object and no row is
        // written.
        form->Button2Click();
        QVERIFY(fx->printing.calls.isEmpty());
        QCOMPARE(rowCount(), 0);

        // The refusal left the focus in the amount box, so 88 is typed there, and the save takes
        // it without the box being left.
        typeText(QStringLiteral("88"));
        fx->dialogs.clear();
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(rowCount(QStringLiteral("JE = 88")), 1);
    }

    void refusedAmountKeepsTheLastOne_data()
    {
        // Each text is one the key filter would stop a key at a time; inserting it whole reaches
        // the check that runs when the box is left.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("nine integer digits") << "123456789"
                                             << "提示：金额不能超过8位整数（最大99999999.99元），请重新输入！";
        QTest::newRow("three decimals") << "1.239"
                                        << "提示：金额最多只能有两位小数（角、分），请重新输入！";
        QTest::newRow("pasted letters") << "12a"
                                        << "提示：金额只能由数字和一个小数点组成，请重新输入！";
        QTest::newRow("point alone") << "."
                                     << "提示：金额只能由数字和一个小数点组成，请重新输入！";
    }
    void refusedAmountKeepsTheLastOne()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TChequeForm *form = open(transfer);
        enterAmount(form, QStringLiteral("56.78"));
        QLineEdit *box = amountBox(form);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        box->insert(text); // as a paste would put it, past the key filter
        combo(form, QStringLiteral("cbbUse"))->setFocus(Qt::TabFocusReason);

        // QTRY_COMPARE waits, because the refusal is shown only after the focus change is
        // processed.
        QTRY_COMPARE(fx->dialogs.texts(), QStringList{message});
        // The refused text stays in the box for correcting, while the accepted 56.78 stays in
        // edtMoney and the grid.
        QCOMPARE(box->text(), text);
        QCOMPARE(edit(form, QStringLiteral("edtMoney"))->text(), QStringLiteral("56.78"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral("......5678"));

        // Neither saved nor printed while the box shows what would not be stored.
        fx->dialogs.clear();
        form->Button1Click();
        form->Button3Click();
        // Save and preview each show the same refusal, and SaveCheque returns 0 without writing.
        QCOMPARE(fx->dialogs.texts(), (QStringList{message, message}));
        QCOMPARE(rowCount(), 0);
        QVERIFY(fx->printing.calls.isEmpty());
        QCOMPARE(form->SaveCheque(), 0);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // A second point is dropped without a beep; each letter, sign, blank or full-width digit
        // beeps once, so 1a-2+ and a blank give four beeps.
        QTest::newRow("transfer digits and one point") << transfer << "12.3.4"
                                                       << "12.34" << 0;
        QTest::newRow("cash letters and signs") << cash << "1a-2+ "
                                                << "12" << 4;
        QTest::newRow("transfer full-width digit") << transfer << "１2"
                                                   << "2" << 1;
    }
    void keyFilter()
    {
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        TChequeForm *form = open(kind);
        amountBox(form)->setFocus(Qt::TabFocusReason);
        typeText(keys);
        QCOMPARE(amountBox(form)->text(), text);
        QTEST(fx->dialogs.beeps, "beeps");
        // Backspace passes the filter and does not beep, so the count stays as it was.
        QTest::keyClick(amountBox(form), Qt::Key_Backspace);
        QCOMPARE(amountBox(form)->text(), text.chopped(1));
        QTEST(fx->dialogs.beeps, "beeps");
    }

    void typingOverTheSelectedAmount()
    {
        // Entering the box selects the last amount: a point typed over it starts the new
        // one, while a point left outside the selection still counts.
        TChequeForm *form = open(transfer);
        enterAmount(form, QStringLiteral("12.5"));
        // The point of .5 is typed over the selected 12.5, so it is the only point, and the
        // accepted amount becomes 0.5.
        enterAmount(form, QStringLiteral(".5"));
        QCOMPARE(edit(form, QStringLiteral("edtMoney"))->text(), QStringLiteral("0.5"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral(".......050"));

        QLineEdit *box = amountBox(form);
        box->setFocus(Qt::TabFocusReason);
        box->setSelection(0, 1); // the "0" of "0.5"
        typeText(QStringLiteral("."));
        // The point after the selection still counts, so the typed point is dropped, and, as with
        // a second point in keyFilter, nothing beeps.
        QCOMPARE(box->text(), QStringLiteral("0.5"));
        QCOMPARE(fx->dialogs.beeps, 0);
    }

    void printingStoresOnceThenUpdates()
    {
        TChequeForm *form = open(transfer);
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.42"));
        enterAmount(form, QStringLiteral("300"));
        // The first print stores the cheque and passes the new id to printing; the id is also
        // written into edtID.
        form->Button2Click();
        QCOMPARE(rowCount(), 1);
        QCOMPARE(fx->printing.calls.size(), 1);
        const qint64 id = fx->printing.calls.at(0).id;
        QVERIFY(id > 0);
        QCOMPARE(fx->printing.calls.at(0).action, ChequeAction::Print);
        QCOMPARE(fx->printing.calls.at(0).type, ChequeTypes::Transfer().type);
        QCOMPARE(fx->printing.calls.at(0).owner, form);
        QCOMPARE(edit(form, QStringLiteral("edtID"))->text(), QString::number(id));

        enterAmount(form, QStringLiteral("350.5"));
        // Preview and design work on the same row and first write the new amount 350.5 into it; no
        // second row appears.
        form->Button3Click();
        form->Button5Click();
        QCOMPARE(rowCount(), 1);
        QCOMPARE(fx->printing.calls.size(), 3);
        QCOMPARE(fx->printing.calls.at(1).action, ChequeAction::Preview);
        QCOMPARE(fx->printing.calls.at(2).action, ChequeAction::Design);
        QCOMPARE(fx->printing.calls.at(2).id, id);
        QCOMPARE(storedRow(id).value(QStringLiteral("JE")).toDouble(), 350.5);
        QVERIFY(fx->dialogs.messages.isEmpty()); // printing saves without a word

        // A save after printing updates that row and reports success, still with one row.
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(rowCount(), 1);
    }

    void saveOnLoadedChequeRewritesTypeAndOperator_data() { addKinds(); }
    void saveOnLoadedChequeRewritesTypeAndOperator()
    {
        QFETCH(QString, kind);
        // The row has another type and a line code, so the save shows which columns the form
        // rewrites and which it keeps.
        const qint64 id = insertRow(QStringLiteral("其他支票"), 88.8, QStringLiteral("105100"));
        TChequeForm *form = open(kind);
        QVERIFY(form->LoadCheque(QString::number(id)));
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("No.0001"));
        QCOMPARE(edit(form, QStringLiteral("edtCNoteCOde"))->text(), QStringLiteral("No.0001"));
        QCOMPARE(edit(form, QStringLiteral("edtCMan"))->text(), QStringLiteral("甲公司")); // SKR, not CGSKR
        QCOMPARE(edit(form, QStringLiteral("edtCDate"))->text(), QStringLiteral("2026年03月07日"));
        QCOMPARE(edit(form, QStringLiteral("edtMonth"))->text(), QStringLiteral("零叁"));
        QCOMPARE(amountBox(form)->text(), QStringLiteral("捌拾捌元捌角整"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral("......8880"));
        QCOMPARE(child<QPlainTextEdit>(form, QStringLiteral("mmContent"))->toPlainText(), QStringLiteral("备注"));
        QCOMPARE(edit(form, QStringLiteral("edtID"))->text(), QString::number(id));

        edit(form, QStringLiteral("edtPassword"))->setText(QStringLiteral("1111"));
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(rowCount(), 1);
        const QVariantMap row = storedRow(id);
        // The save rewrites ZPLX to the form's own type, CPR to the signed-in operator and CGSKR
        // to the payee, while the date and amount stay.
        QCOMPARE(row.value(QStringLiteral("ZPLX")).toString(), typeOf(kind));
        QCOMPARE(row.value(QStringLiteral("CPR")).toString(), QStringLiteral("操作员甲"));
        QCOMPARE(row.value(QStringLiteral("MM")).toString(), QStringLiteral("1111"));
        QCOMPARE(row.value(QStringLiteral("CGSKR")).toString(), QStringLiteral("甲公司"));
        QCOMPARE(row.value(QStringLiteral("CPRQ")).toDate(), QDate(2026, 3, 7));
        QCOMPARE(row.value(QStringLiteral("JE")).toDouble(), 88.8);
        // The cash form has no line code: it neither reads nor writes HH.
        QCOMPARE(row.value(QStringLiteral("HH")).toString(), QStringLiteral("105100"));
        if (kind == cash)
            QVERIFY(!form->findChild<QLineEdit *>(QStringLiteral("edtLineCode")));
    }

    void saveClearsTheForm_data() { addKinds(); }
    void saveClearsTheForm()
    {
        QFETCH(QString, kind);
        TChequeForm *form = open(kind);
        // Today is moved after the form opened; the date boxes after the save show the new day, so
        // clearing reads today again.
        SetToday(QDate(2027, 1, 5));
        for (const char *name : {"edtNoteCode", "edtBankName", "edtBankCode", "edtPassword"})
            edit(form, QString::fromLatin1(name))->setText(QStringLiteral("x"));
        combo(form, QStringLiteral("cbbSKR"))->setEditText(QStringLiteral("乙公司"));
        enterAmount(form, QStringLiteral("12.5"));
        child<QPlainTextEdit>(form, QStringLiteral("mmContent"))->setPlainText(QStringLiteral("memo"));
        form->Button1Click();
        QCOMPARE(rowCount(), 1);

        // After a successful save every entry box and the stub are empty, and edtMoney reads 0.
        // The payee box keeps only its list item, the grid keeps its header, and the focus is back
        // on the number.
        for (const char *name : {"edtNoteCode", "edtBankName", "edtBankCode", "edtPassword", "edtCMan", "edtCNoteCOde",
                                 "edtCPrice", "edtCUse", "edtID"})
            QVERIFY2(edit(form, QString::fromLatin1(name))->text().isEmpty(), name);
        QVERIFY(amountBox(form)->text().isEmpty());
        QCOMPARE(edit(form, QStringLiteral("edtMoney"))->text(), QStringLiteral("0"));
        QVERIFY(combo(form, QStringLiteral("cbbSKR"))->currentText().isEmpty());
        QCOMPARE(combo(form, QStringLiteral("cbbSKR"))->count(), 1);
        QVERIFY(child<QPlainTextEdit>(form, QStringLiteral("mmContent"))->toPlainText().isEmpty());
        QCOMPARE(grid(digitGrid(form)), QStringLiteral(".........."));
        QCOMPARE(digitGrid(form)->Cell(9, 0), QStringLiteral("分"));
        QCOMPARE(edit(form, QStringLiteral("edtYear"))->text(), QStringLiteral("贰零贰柒"));
        QCOMPARE(edit(form, QStringLiteral("edtMonth"))->text(), QStringLiteral("零壹"));
        QCOMPARE(edit(form, QStringLiteral("edtDay"))->text(), QStringLiteral("零伍"));
        QCOMPARE(edit(form, QStringLiteral("edtCDate"))->text(), QStringLiteral("2027年01月05日"));
        QCOMPARE(QApplication::focusWidget(), edit(form, QStringLiteral("edtNoteCode")));
    }

    void saveRefusesAChequeWithoutAmount_data()
    {
        QTest::addColumn<QString>("kind");
        // A dash means the box was never typed in; 0 and 0.00 count as no amount, the same as an
        // untouched box.
        QTest::addColumn<QString>("amount"); // typed into the box; "-" for nothing typed
        QTest::addColumn<bool>("previewFirst");
        QTest::newRow("transfer, nothing typed") << transfer << "-" << false;
        QTest::newRow("cash, nothing typed") << cash << "-" << false;
        QTest::newRow("transfer, 0") << transfer << "0" << false;
        QTest::newRow("cash, 0.00") << cash << "0.00" << false;
        QTest::newRow("transfer, previewed without amount") << transfer << "-" << true;
    }
    void saveRefusesAChequeWithoutAmount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(bool, previewFirst);
        QPointer<TChequeForm> form = open(kind);
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.9"));
        if (amount != u"-")
            enterAmount(form, amount);
        if (previewFirst) {
            // Printing, previewing and designing an empty form keep working on a row
            // without an amount.
            form->Button3Click();
            QCOMPARE(fx->printing.calls.size(), 1);
            // The preview stored a row with JE 0; the refused save must leave the row count as it
            // was after it.
            QCOMPARE(rowCount(QStringLiteral("JE = 0")), 1);
        }
        const int rows = rowCount();

        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("提示：请输入金额！")});
        QCOMPARE(rowCount(), rows);
        // The refusal puts the focus in the amount box, so the 5 typed below lands there and the
        // number typed earlier stays.
        QCOMPARE(QApplication::focusWidget(), amountBox(form));
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("No.9"));

        // Given an amount, the same cheque saves (over the previewed row, if any).
        typeText(QStringLiteral("5"));
        fx->dialogs.clear();
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(rowCount(), 1);
        QCOMPARE(rowCount(QStringLiteral("JE = 5 and ZPHM = 'No.9'")), 1);
    }

    // Printing may store a new cheque without an amount, but never takes the amount of a
    // stored one: closing would remove it as a row that never got one.
    void storedChequeKeepsItsAmount_data()
    {
        QTest::addColumn<QString>("stored"); // "loaded" from the query, or "printed" with an amount
        QTest::addColumn<QString>("amount"); // typed over the stored one
        QTest::addColumn<ChequeAction>("action");
        QTest::addColumn<QString>("message");
        const QString noAmount = QStringLiteral("提示：请输入金额！");
        QTest::newRow("loaded, 0, preview") << "loaded"
                                            << "0" << ChequeAction::Preview << noAmount;
        QTest::newRow("loaded, 0.00, print") << "loaded"
                                             << "0.00" << ChequeAction::Print << noAmount;
        QTest::newRow("printed, 0, design") << "printed"
                                            << "0" << ChequeAction::Design << noAmount;
        QTest::newRow("loaded, emptied, preview")
            << "loaded"
            << "" << ChequeAction::Preview << QStringLiteral("提示：金额不能为空，请输入金额！");
    }
    void storedChequeKeepsItsAmount()
    {
        QFETCH(QString, stored);
        QFETCH(QString, amount);
        QFETCH(ChequeAction, action);
        QFETCH(QString, message);
        QPointer<TChequeForm> form = open(transfer);
        // Either way the form ends up holding a stored row with 88.8; the print calls are cleared
        // so that only the later action is counted.
        if (stored == u"loaded") {
            QVERIFY(form->LoadCheque(QString::number(insertRow(ChequeTypes::Transfer().type, 88.8))));
        } else {
            enterAmount(form, QStringLiteral("88.8"));
            QVERIFY(form->PrepareChequePrint(ChequeAction::Print));
            fx->printing.calls.clear();
        }
        const qint64 id = edit(form, QStringLiteral("edtID"))->text().toLongLong();
        const QVariantMap row = storedRow(id);
        QCOMPARE(row.value(QStringLiteral("JE")).toDouble(), 88.8);

        enterAmount(form, amount);
        // PrepareChequePrint returns false on the refusal and makes no printing call; SaveCheque
        // is refused too, and the row compares equal column by column.
        QVERIFY(!form->PrepareChequePrint(action));
        QCOMPARE(fx->dialogs.texts(), QStringList{message});
        QVERIFY(fx->printing.calls.isEmpty());
        QCOMPARE(QApplication::focusWidget(), amountBox(form));
        QCOMPARE(form->SaveCheque(), 0);
        QCOMPARE(storedRow(id), row);

        // Closing lets the typed amount go and the stored cheque stay.
        fx->dialogs.choices = {Dialogs::Choice::No};
        form->Button4Click();
        // The form deletes itself later; delivering the deferred deletes lets the QPointer turn
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        QCOMPARE(storedRow(id), row);
    }

    // Another cashier saved the loaded cheque meanwhile: the save asks, and either writes
    // over it (and asks no more) or reads the stored cheque in and writes nothing.
    void editOfAChequeSomeoneElseChanged_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("overwrite") << true;
        QTest::newRow("read the stored cheque in") << false;
    }
    void editOfAChequeSomeoneElseChanged()
    {
        QFETCH(bool, overwrite);
        const qint64 id = insertRow(ChequeTypes::Transfer().type, 10);
        TChequeForm *form = open(transfer);
        QVERIFY(form->LoadCheque(QString::number(id)));
        // A second connection changes the payee, as another cashier would, so the row no longer
        // matches what the form loaded.
        TDataConnect other;
        QVERIFY(other.ConnectDB());
        QVERIFY(other.ExecCommand(QStringLiteral("update BCheckList set SKR = ? where ID = ?"), {u"乙公司"_qs, id}));

        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.0002"));
        // answers feed the Question calls in order: true overwrites, false declines, and the
        // stored cheque is read in.
        fx->dialogs.answers = {overwrite};
        // SaveCheque returns the id when it wrote the row and 0 when the stored cheque was read in
        // instead.
        QCOMPARE(form->SaveCheque(), overwrite ? id : 0);
        QCOMPARE(fx->dialogs.messages.size(), 1);
        QCOMPARE(fx->dialogs.messages[0].kind, QStringLiteral("question"));
        QVERIFY(fx->dialogs.messages[0].text.contains(u"已被他人修改"));
        const QVariantMap row = storedRow(id);
        QCOMPARE(row.value(QStringLiteral("ZPHM")).toString(), overwrite ? u"No.0002"_qs : u"No.0001"_qs);
        QCOMPARE(row.value(QStringLiteral("SKR")).toString(), overwrite ? u"甲公司"_qs : u"乙公司"_qs);
        // Either way the form shows the row as stored: what it wrote, or what it read in.
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), row.value(QStringLiteral("ZPHM")).toString());
        QCOMPARE(combo(form, QStringLiteral("cbbSKR"))->currentText(), row.value(QStringLiteral("SKR")).toString());

        // What this form wrote or read in last is the loaded cheque now.
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.0003"));
        QCOMPARE(form->SaveCheque(), id);
        // Still a single message: the second save asks no question.
        QCOMPARE(fx->dialogs.messages.size(), 1);
        QCOMPARE(storedRow(id).value(QStringLiteral("ZPHM")).toString(), QStringLiteral("No.0003"));
    }

    // Voided by someone else while the form holds it: neither saving nor printing writes
    // over it.
    void aChequeVoidedMeanwhileIsNotChanged()
    {
        const qint64 id = insertRow(ChequeTypes::Transfer().type, 10);
        TChequeForm *form = open(transfer);
        QVERIFY(form->LoadCheque(QString::number(id)));
        QVERIFY(ChequeStore(fx->db.data).Void(id, u"写错"_qs, u"乙"_qs));
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.0002"));

        // Clicking the buttons goes through their signals, so the wiring is checked as well. Both
        // give the void refusal, the row keeps No.0001 and the form keeps the typed No.0002.
        child<QPushButton>(form, QStringLiteral("Button1"))->click();
        child<QPushButton>(form, QStringLiteral("Button2"))->click();
        QCOMPARE(fx->dialogs.texts(), QStringList(2, u"提示：该支票已作废，不能修改！"_qs));
        QVERIFY(fx->printing.calls.isEmpty());
        QCOMPARE(storedRow(id).value(QStringLiteral("ZPHM")).toString(), QStringLiteral("No.0001"));
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("No.0002"));
    }

    void loadingAnUnknownIdChangesNothing()
    {
        const qint64 id = insertRow(ChequeTypes::Transfer().type, 10);
        TChequeForm *form = open(transfer);
        QVERIFY(form->LoadCheque(QString::number(id)));
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("typed"));
        // An id with no row, a text that is not a number, and one shaped like an SQL condition all
        // fail without touching the form or showing a message.
        for (const QString &unknown : {QString::number(id + 100), QStringLiteral("abc"), QStringLiteral("1 or 1=1")}) {
            QVERIFY(!form->LoadCheque(unknown));
            QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("typed"));
            QCOMPARE(edit(form, QStringLiteral("edtID"))->text(), QString::number(id));
            QCOMPARE(amountBox(form)->text(), QStringLiteral("壹拾元整"));
        }
        QVERIFY(fx->dialogs.messages.isEmpty());
    }

    void payeeGoesToTheStubOnly()
    {
        TChequeForm *form = open(cash);
        QComboBox *payee = combo(form, QStringLiteral("cbbSKR"));
        QCOMPARE(payee->count(), 1);
        QVERIFY(payee->currentText().isEmpty());
        edit(form, QStringLiteral("edtBankName"))->setText(QStringLiteral("typed bank"));

        // Choosing the listed payee and leaving the box copies the payee to the stub's edtCMan,
        // but not its bank or account into the drawer boxes.
        payee->setFocus(Qt::TabFocusReason);
        payee->setCurrentIndex(0);
        amountBox(form)->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit(form, QStringLiteral("edtCMan"))->text(), QStringLiteral("甲公司"));
        QCOMPARE(edit(form, QStringLiteral("edtBankName"))->text(), QStringLiteral("typed bank"));
        QVERIFY(edit(form, QStringLiteral("edtBankCode"))->text().isEmpty());

        payee->setFocus(Qt::TabFocusReason);
        // A new payee typed and confirmed with Enter reaches the stub but is not added to the
        // box's list.
        payee->lineEdit()->selectAll();
        typeText(QStringLiteral("丙公司"));
        pressEnter();
        QCOMPARE(edit(form, QStringLiteral("edtCMan"))->text(), QStringLiteral("丙公司"));
        QCOMPARE(payee->count(), 1);
        const qint64 id = form->SaveCheque();
        QCOMPARE(storedRow(id).value(QStringLiteral("SKR")).toString(), QStringLiteral("丙公司"));
    }

    void baseDataReachTheOpenForm()
    {
        TChequeForm *form = open(cash);
        QComboBox *payee = combo(form, QStringLiteral("cbbSKR"));
        QComboBox *purpose = combo(form, QStringLiteral("cbbUse"));
        payee->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("乙"));
        auto items = [](QComboBox *box) {
            QStringList texts;
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
            return texts;
        };

        QVariant id;
        // The insert through BaseDataTable reaches the open form's payee list at once, while the
        // typed text and the focus stay, the way ReplaceComboItems keeps them.
        QVERIFY(BaseDataTable::Payees(fx->db.data).Insert({{QStringLiteral("SKR"), QStringLiteral("乙公司")}}, &id));
        QCOMPARE(items(payee), (QStringList{QStringLiteral("甲公司"), QStringLiteral("乙公司")}));
        QCOMPARE(payee->currentText(), QStringLiteral("乙")); // what is typed stays
        QVERIFY(payee->hasFocus());

        auto purposes = BaseDataTable::Purposes(fx->db.data);
        // Renaming the only purpose replaces the purpose list, and the purpose box, which had
        // nothing typed, stays empty.
        QVERIFY(purposes.Update(purposes.RowsNamed(QStringLiteral("货款"))->value(0).toLongLong(),
                                {{QStringLiteral("YT"), QStringLiteral("运费")}}));
        QCOMPARE(items(purpose), QStringList{QStringLiteral("运费")});
        QVERIFY(purpose->currentText().isEmpty());
        QVERIFY(form->HasUnsavedInput()); // the typed payee is still unsaved input
    }

    void buttonsCompleteTheFieldBeingTyped()
    {
        TChequeForm *form = open(transfer);
        edit(form, QStringLiteral("edtNoteCode"))->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("No.7"));
        // Clicking print takes in the number being typed, which then appears on the stub as well.
        form->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
        QCOMPARE(edit(form, QStringLiteral("edtCNoteCOde"))->text(), QStringLiteral("No.7"));

        amountBox(form)->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("77.7"));
        // A click does not take the focus from the box; the save accepts its figures.
        form->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(rowCount(QStringLiteral("JE = 77.7")), 1);
    }

    void acceleratorOfThePrintButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("prints");
        // The transfer print caption has no mnemonic, so Alt+P prints nothing there; the cash
        // form's prints once.
        QTest::newRow("transfer has none") << transfer << 0;
        QTest::newRow("cash prints with Alt+P") << cash << 1;
    }
    void acceleratorOfThePrintButton()
    {
        QFETCH(QString, kind);
        QFETCH(int, prints);
        open(kind);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        QTest::qWait(300); // a mnemonic clicks its button after a short animation
        QCOMPARE(fx->printing.calls.size(), prints);
    }

    void failedSaveKeepsTheContent()
    {
        TChequeForm *form = open(transfer);
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("kept"));
        enterAmount(form, QStringLiteral("10"));
        // With the connection closed, printing fails without a message, and the save reports the
        // data module's error; the form keeps its text and gets no id.
        fx->db.data.CloseDB();
        form->Button2Click();
        QVERIFY(fx->printing.calls.isEmpty());
        QVERIFY(fx->dialogs.messages.isEmpty());
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存失败！\n数据库未连接")});
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("kept"));
        QVERIFY(edit(form, QStringLiteral("edtID"))->text().isEmpty());
    }

    void rowDeletedMeanwhileIsStoredAgain()
    {
        TChequeForm *form = open(transfer);
        // SaveCheque stores the untouched form, with no amount typed.
        const qint64 first = form->SaveCheque();
        QVERIFY(first > 0);
        // Every row is deleted behind the form; the next save finds the row gone and stores it
        // anew, instead of reporting a save that wrote nothing.
        fx->db.data.ExecCommand(QStringLiteral("delete from BCheckList"));
        const qint64 second = form->SaveCheque();
        QVERIFY(second > 0);
        QCOMPARE(rowCount(), 1);
    }

    void datePickerShowsCapitals()
    {
        TChequeForm *form = open(cash);
        QCOMPARE(edit(form, QStringLiteral("edtYear"))->text(), QStringLiteral("贰零贰陆"));
        QCOMPARE(edit(form, QStringLiteral("edtMonth"))->text(), QStringLiteral("壹拾贰"));
        QCOMPARE(edit(form, QStringLiteral("edtDay"))->text(), QStringLiteral("壹拾叁"));
        auto *picker = child<TChequeDatePicker>(form, QStringLiteral("dtpDate"));
        // The picker is only its drop-down button, 22 pixels wide.
        QCOMPARE(picker->width(), 22);
        picker->setFocus(Qt::TabFocusReason);
        // Up moves the date one day forward, which edtDay shows in capitals.
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(edit(form, QStringLiteral("edtDay"))->text(), QStringLiteral("壹拾肆"));

        QTest::mouseClick(picker, Qt::LeftButton);
        QVERIFY(picker->IsCalendarVisible());
        QCalendarWidget *calendar = picker->Calendar();
        calendar->setSelectedDate(QDate(2027, 10, 20));
        // Emitting activated is what Enter or a double click in the calendar does; the picker
        // takes the date and closes the popup.
        Q_EMIT calendar->activated(calendar->selectedDate());
        QVERIFY(!picker->IsCalendarVisible());
        // A whole ten such as 10 or 20 gets a leading 零 before the tens word, while 12 or 13 have
        // none.
        QCOMPARE(edit(form, QStringLiteral("edtMonth"))->text(), QStringLiteral("零壹拾"));
        QCOMPARE(edit(form, QStringLiteral("edtDay"))->text(), QStringLiteral("零贰拾"));
        QCOMPARE(edit(form, QStringLiteral("edtCDate"))->text(), QStringLiteral("2027年10月20日"));
        const qint64 id = form->SaveCheque();
        QCOMPARE(storedRow(id).value(QStringLiteral("CPRQ")).toDate(), QDate(2027, 10, 20));
    }

    void enterWalksTheTabOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("order");
        // The cash form has no line code box, so after the password comes the memo.
        const QStringList head{"edtNoteCode", "edtBankName", "edtBankCode", "dtpDate", "cbbSKR"};
        QTest::newRow("transfer") << transfer
                                  << head
                                         + QStringList{"edtMoneyWCHS", "cbbUse", "edtPassword", "edtLineCode",
                                                       "mmContent"};
        QTest::newRow("cash, password straight to memo")
            << cash << head + QStringList{"edtMoneyCHS", "cbbUse", "edtPassword", "mmContent"};
    }
    void enterWalksTheTabOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, order);
        open(kind);
        // The form opens with the focus on edtNoteCode, the first name in order, and each Enter
        // must move exactly one step.
        QStringList walked{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            pressEnter();
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, order);
        // The memo keeps Enter for a new line; Tab leads on through the buttons to the
        // capital date boxes and the grid, skipping the disabled stub.
        pressEnter();
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("mmContent"));
        QStringList rest;
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            rest << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(rest, (QStringList{"Button1", "Button2", "Button5", "Button3", "Button4", "edtYear", "edtMonth",
                                    "edtDay", "AdvStringGrid1", "edtNoteCode"}));
    }

    void chequeTypedWithTheKeyboardAlone_data() { addKinds(); }
    void chequeTypedWithTheKeyboardAlone()
    {
        QFETCH(QString, kind);
        TChequeForm *form = open(kind);
        // Only typing and Enter are used, starting from the number box that has the focus on
        // opening; each Enter moves along the order checked in enterWalksTheTabOrder.
        typeText(QStringLiteral("10203040"));
        pressEnter();
        typeText(QStringLiteral("建行西城支行"));
        pressEnter();
        typeText(QStringLiteral("6227 0001"));
        pressEnter();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // the day before
        pressEnter();
        typeText(QStringLiteral("乙公司"));
        pressEnter();
        typeText(QStringLiteral("2580.06"));
        pressEnter();
        typeText(QStringLiteral("差旅费"));
        pressEnter();
        typeText(QStringLiteral("4321"));
        pressEnter();
        if (kind == transfer) {
            typeText(QStringLiteral("105100000017"));
            pressEnter();
        }
        typeText(QStringLiteral("第一行"));
        // In the memo, Enter makes a new line instead of moving on, so Tab is needed to reach the
        // save button, which Enter then presses.
        pressEnter();
        typeText(QStringLiteral("第二行"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
        pressEnter(); // presses 保存(&S)

        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
        auto query = fx->db.data.OpenQuery(QStringLiteral("select ID from BCheckList"));
        QVERIFY(query->isValid());
        const qint64 id = query->value(0).toLongLong();
        const QVariantMap row = storedRow(id);
        QCOMPARE(row.value(QStringLiteral("ZPHM")).toString(), QStringLiteral("10203040"));
        QCOMPARE(row.value(QStringLiteral("CPRQ")).toDate(), today.addDays(-1));
        QCOMPARE(row.value(QStringLiteral("JE")).toDouble(), 2580.06);
        // The payee typed on the face is also stored as the stub payee CGSKR.
        QCOMPARE(row.value(QStringLiteral("CGSKR")).toString(), QStringLiteral("乙公司"));
        QCOMPARE(row.value(QStringLiteral("BZ")).toString(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(row.value(QStringLiteral("ZPLX")).toString(), typeOf(kind));
        QCOMPARE(row.value(QStringLiteral("HH")).toString(),
                 kind == transfer ? QStringLiteral("105100000017") : QString());

        // Loading the stored row back shows every field as typed, the amount as wording and in the
        // grid, and the day before today in capitals.
        QVERIFY(form->LoadCheque(QString::number(id)));
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("10203040"));
        QCOMPARE(edit(form, QStringLiteral("edtBankName"))->text(), QStringLiteral("建行西城支行"));
        QCOMPARE(edit(form, QStringLiteral("edtBankCode"))->text(), QStringLiteral("6227 0001"));
        QCOMPARE(combo(form, QStringLiteral("cbbSKR"))->currentText(), QStringLiteral("乙公司"));
        QCOMPARE(combo(form, QStringLiteral("cbbUse"))->currentText(), QStringLiteral("差旅费"));
        QCOMPARE(edit(form, QStringLiteral("edtPassword"))->text(), QStringLiteral("4321"));
        QCOMPARE(amountBox(form)->text(), QStringLiteral("贰仟伍佰捌拾元零陆分"));
        QCOMPARE(grid(digitGrid(form)), QStringLiteral("....258006"));
        QCOMPARE(edit(form, QStringLiteral("edtDay"))->text(), QStringLiteral("壹拾贰"));
        QCOMPARE(child<QPlainTextEdit>(form, QStringLiteral("mmContent"))->toPlainText(),
                 QStringLiteral("第一行\n第二行"));
    }

    void closingRemovesOnlyItsOwnZeroRows()
    {
        // Two rows without an amount, one of each type, and a cash row with an amount exist before
        // either form opens.
        const qint64 zeroTransfer = insertRow(ChequeTypes::Transfer().type, 0);
        const qint64 zeroCash = insertRow(ChequeTypes::Cash().type, 0);
        const qint64 paidCash = insertRow(ChequeTypes::Cash().type, 5);
        QPointer<TChequeForm> transferForm = open(transfer);
        QPointer<TChequeForm> cashForm = open(cash);

        // Closing the cash form removes only the amount-less rows of its own type. The transfer
        // row and the paid cash row stay, and the work area is told the cash form's caption.
        cashForm->findChild<QPushButton *>(QStringLiteral("Button4"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cashForm);
        QCOMPARE(fx->workArea.removed, QStringList{QStringLiteral("现金支票")});
        QVERIFY(storedRow(zeroCash).isEmpty());
        QVERIFY(!storedRow(zeroTransfer).isEmpty());
        QVERIFY(!storedRow(paidCash).isEmpty());

        // Closing the transfer form then removes the transfer row without an amount, which leaves
        // only the paid cash row.
        transferForm->findChild<QPushButton *>(QStringLiteral("Button4"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!transferForm);
        QCOMPARE(fx->workArea.removed, (QStringList{QStringLiteral("现金支票"), QStringLiteral("转账支票")}));
        QVERIFY(storedRow(zeroTransfer).isEmpty());
        QCOMPARE(rowCount(), 1);
    }

    void closingAsksAboutUnsavedInput_data()
    {
        QTest::addColumn<QString>("input"); // what the cashier did before closing
        QTest::addColumn<bool>("asks");
        // No question when there are only blanks, a freshly loaded cheque, the loaded amount
        // retyped with other figures, or a saved or previewed cheque with an amount. A preview
        // without an amount still counts as unsaved.
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("blanks in the number") << "blanks" << false;
        QTest::newRow("a number") << "number" << true;
        QTest::newRow("figures still in the amount box") << "typing amount" << true;
        QTest::newRow("another date") << "date" << true;
        QTest::newRow("a memo") << "memo" << true;
        QTest::newRow("a line code") << "line code" << true;
        QTest::newRow("a cheque loaded") << "loaded" << false;
        QTest::newRow("a loaded cheque's payee changed") << "loaded payee" << true;
        QTest::newRow("a loaded cheque's amount retyped alike") << "loaded same amount" << false;
        QTest::newRow("saved") << "saved" << false;
        QTest::newRow("previewed with an amount") << "previewed" << false;
        QTest::newRow("previewed without an amount") << "previewed empty" << true;
    }
    void closingAsksAboutUnsavedInput()
    {
        QFETCH(QString, input);
        QFETCH(bool, asks);
        // This stored row is only loaded in the loaded cases; for the others it just sits in the
        // table.
        const qint64 stored = insertRow(ChequeTypes::Transfer().type, 88.8);
        QPointer<TChequeForm> form = open(transfer);
        if (input == u"blanks") {
            edit(form, QStringLiteral("edtNoteCode"))->setFocus(Qt::TabFocusReason);
            typeText(QStringLiteral("  "));
        } else if (input == u"number" || input == u"previewed empty") {
            edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.1"));
        } else if (input == u"typing amount" || input == u"saved" || input == u"previewed") {
            amountBox(form)->setFocus(Qt::TabFocusReason);
            typeText(QStringLiteral("12"));
        } else if (input == u"date") {
            child<TChequeDatePicker>(form, QStringLiteral("dtpDate"))->SetDate(today.addDays(1));
        } else if (input == u"memo") {
            child<QPlainTextEdit>(form, QStringLiteral("mmContent"))->setPlainText(QStringLiteral("memo"));
        } else if (input == u"line code") {
            edit(form, QStringLiteral("edtLineCode"))->setText(QStringLiteral("105"));
        } else if (input.startsWith(u"loaded")) {
            QVERIFY(form->LoadCheque(QString::number(stored)));
            if (input == u"loaded payee")
                combo(form, QStringLiteral("cbbSKR"))->setEditText(QStringLiteral("乙公司"));
            if (input == u"loaded same amount")
                enterAmount(form, QStringLiteral("88.80"));
        }
        if (input == u"saved")
            form->Button1Click();
        if (input.startsWith(u"previewed"))
            form->Button3Click();
        fx->dialogs.clear();
        const QString number = edit(form, QStringLiteral("edtNoteCode"))->text();

        // Cancel keeps the form open when the question is put, so the form surviving with nothing
        // removed from the work area shows that it asked.
        fx->dialogs.choices = {Dialogs::Choice::Cancel};
        form->findChild<QPushButton *>(QStringLiteral("Button4"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(form.isNull(), !asks);
        QCOMPARE(fx->workArea.removed.isEmpty(), asks);
        if (!asks) {
            QVERIFY(fx->dialogs.messages.isEmpty());
            return;
        }
        QCOMPARE(fx->dialogs.messages.size(), 1);
        QCOMPARE(fx->dialogs.messages[0].kind, QStringLiteral("choice"));
        QCOMPARE(fx->dialogs.messages[0].text, QStringLiteral("是否保存对转账支票的修改？"));
        QCOMPARE(fx->dialogs.messages[0].caption, QStringLiteral("提示"));
        QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), number); // kept as it was
        QVERIFY(form->HasUnsavedInput());
    }

    void answersToTheCloseQuestion_data()
    {
        QTest::addColumn<Dialogs::Choice>("choice");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("messages"); // after the question
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("rows");
        // Yes saves before closing, and a refused save keeps the form open; No closes without a
        // row, and Cancel keeps the form.
        QTest::newRow("yes saves and closes") << Dialogs::Choice::Yes << "66" << QStringList{"保存成功！"} << true << 1;
        QTest::newRow("yes, refused, stays")
            << Dialogs::Choice::Yes << "" << QStringList{"提示：请输入金额！"} << false << 0;
        QTest::newRow("no closes without saving") << Dialogs::Choice::No << "66" << QStringList{} << true << 0;
        QTest::newRow("cancel stays") << Dialogs::Choice::Cancel << "66" << QStringList{} << false << 0;
    }
    void answersToTheCloseQuestion()
    {
        QFETCH(Dialogs::Choice, choice);
        QFETCH(QString, amount);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        QPointer<TChequeForm> form = open(cash);
        edit(form, QStringLiteral("edtNoteCode"))->setText(QStringLiteral("No.2"));
        if (!amount.isEmpty())
            enterAmount(form, amount);

        fx->dialogs.choices = {choice};
        form->Button4Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The question names the form's caption; any later messages come from the save that Yes
        // started.
        QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("是否保存对现金支票的修改？")} + messages);
        QCOMPARE(form.isNull(), closes);
        QCOMPARE(fx->workArea.removed.isEmpty(), !closes);
        QTEST(rowCount(QStringLiteral("ZPHM = 'No.2'")), "rows");
        if (!closes)
            QCOMPARE(edit(form, QStringLiteral("edtNoteCode"))->text(), QStringLiteral("No.2"));
    }

    void controlCharactersAreRefusedInCodes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: stored as typed
        // Number, account, password and line code refuse control and direction-format characters,
        // even a tab inside. Blanks and tabs at the ends are trimmed, full-width text passes, and
        // the bank name takes any text.
        QTest::newRow("number, right-to-left override")
            << "edtNoteCode" << QStringLiteral("No.1\u202E23") << "提示：支票号码中不能有控制字符！";
        QTest::newRow("account, bell") << "edtBankCode" << QStringLiteral("6222\a001")
                                       << "提示：出票人账号中不能有控制字符！";
        QTest::newRow("account, tab inside")
            << "edtBankCode" << QStringLiteral("6222\t001") << "提示：出票人账号中不能有控制字符！";
        QTest::newRow("password, right-to-left mark")
            << "edtPassword" << QStringLiteral("12\u200F34") << "提示：密码中不能有控制字符！";
        QTest::newRow("line code, isolate")
            << "edtLineCode" << QStringLiteral("105\u2066100") << "提示：行号中不能有控制字符！";
        QTest::newRow("line code, arabic letter mark")
            << "edtLineCode" << QStringLiteral("105\u061C100") << "提示：行号中不能有控制字符！";
        QTest::newRow("number, blanks and tabs around are trimmed")
            << "edtNoteCode" << QStringLiteral("\t No.1 \t") << "";
        QTest::newRow("number, full-width and Chinese text") << "edtNoteCode" << QStringLiteral("№１２三") << "";
        QTest::newRow("bank name is free text") << "edtBankName" << QStringLiteral("建行\u202E支行") << "";
    }
    void controlCharactersAreRefusedInCodes()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TChequeForm *form = open(transfer);
        enterAmount(form, QStringLiteral("10"));
        edit(form, field)->setText(text);

        // Print first, then save: each is refused with the same message naming the field, and the
        // focus goes to that field.
        form->Button2Click(); // print
        form->Button1Click(); // save
        if (message.isEmpty()) {
            QCOMPARE(fx->dialogs.texts(), QStringList{QStringLiteral("保存成功！")});
            QCOMPARE(rowCount(), 1);
            return;
        }
        QCOMPARE(fx->dialogs.texts(), (QStringList{message, message}));
        QVERIFY(fx->printing.calls.isEmpty());
        QCOMPARE(rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), edit(form, field));
        QCOMPARE(form->SaveCheque(), 0);
    }

    void oddTextIsStoredAsTyped_data() { addKinds(); }
    void oddTextIsStoredAsTyped()
    {
        QFETCH(QString, kind);
        TChequeForm *form = open(kind);
        // Quotes, semicolons, percent signs, backslashes and SQL-like text reach their columns
        // unchanged, apart from blanks trimmed at the ends.
        const QString quote = QStringLiteral("O'Brien \"甲\" 公司");
        const QString injection = QStringLiteral("x', CPR = 'hacker'); drop table BCheckList; --");
        const QString percent = QStringLiteral("100% _\\n #2026/01/01#");
        edit(form, QStringLiteral("edtNoteCode"))->setText(u"  " + injection + u"  ");
        edit(form, QStringLiteral("edtBankName"))->setText(quote);
        edit(form, QStringLiteral("edtBankCode"))->setText(percent);
        combo(form, QStringLiteral("cbbSKR"))->setEditText(QStringLiteral("'"));
        combo(form, QStringLiteral("cbbUse"))->setEditText(QStringLiteral("''"));
        edit(form, QStringLiteral("edtPassword"))->setText(QStringLiteral("\t密'码\t"));
        child<QPlainTextEdit>(form, QStringLiteral("mmContent"))
            ->setPlainText(QStringLiteral("\n  第一行'\n第二行;  \n"));
        // The session's operator name is trimmed too before it is stored as CPR.
        fx->session.CurrentUserName = QStringLiteral(" 操作员'乙 ");

        const qint64 id = form->SaveCheque();
        QVERIFY(id > 0);
        const QVariantMap row = storedRow(id);
        QCOMPARE(row.value(QStringLiteral("ZPHM")).toString(), injection);
        QCOMPARE(row.value(QStringLiteral("KHYH")).toString(), quote);
        QCOMPARE(row.value(QStringLiteral("YHZH")).toString(), percent);
        QCOMPARE(row.value(QStringLiteral("SKR")).toString(), QStringLiteral("'"));
        QCOMPARE(row.value(QStringLiteral("YT")).toString(), QStringLiteral("''"));
        QCOMPARE(row.value(QStringLiteral("MM")).toString(), QStringLiteral("密'码"));
        // The memo is trimmed as a whole, at both ends only; the line break inside it stays.
        QCOMPARE(row.value(QStringLiteral("BZ")).toString(), QStringLiteral("第一行'\n第二行;"));
        QCOMPARE(row.value(QStringLiteral("CPR")).toString(), QStringLiteral("操作员'乙"));
        QCOMPARE(rowCount(), 1);

        // Loaded back, the form shows the stored texts, and saving again changes nothing.
        QVERIFY(form->LoadCheque(QString::number(id)));
        QCOMPARE(edit(form, QStringLiteral("edtBankName"))->text(), quote);
        QCOMPARE(form->SaveCheque(), id);
        QVariantMap reloaded = row;
        reloaded[QStringLiteral("CGSKR")] = QStringLiteral("'"); // loading puts the payee on the stub
        QCOMPARE(storedRow(id), reloaded);
    }
    // The company's account and the next cheque number are offered when the form opens
    // and again after each save, from the registered account and its cheque book.
    void accountAndNumberAfterASave_data() { addKinds(); }
    // A usual branch name beside the accounts' arrow, a ten-character payee on the stub, and
    // every caption apart from the value beside it.
    void longValuesAndCaptionsSeenWhole_data() { addKinds(); }
    void longValuesAndCaptionsSeenWhole()
    {
        QFETCH(QString, kind);
        const QString bank = u"中国建设银行北京朝阳支行"_qs;
        const QString type = typeOf(kind);
        // With the type in both of its type lists, this account is the one the form offers, so the
        // long branch name opens in edtBankName.
        QVERIFY(DrawerAccountStore(fx->db.data).Save({0, bank, u"11001018800053012345"_qs, {}, {type}, {type}}) > 0);
        TChequeForm *form = open(kind);

        QLineEdit *bankName = edit(form, u"edtBankName"_qs);
        QCOMPARE(bankName->text(), bank);
        // With the cursor at the end, the left edge still maps to position 0: the whole name fits
        // without scrolling.
        bankName->setCursorPosition(bank.size());
        QCOMPARE(bankName->cursorPositionAt(QPoint(6, bankName->height() / 2)), 0);

        QComboBox *payee = combo(form, u"cbbSKR"_qs);
        payee->setFocus(Qt::TabFocusReason);
        typeText(u"北京华东建材有限公司"_qs);
        combo(form, u"cbbUse"_qs)->setFocus(Qt::TabFocusReason);
        QLineEdit *stubPayee = edit(form, u"edtCMan"_qs);
        QCOMPARE(stubPayee->text(), u"北京华东建材有限公司"_qs);
        // The ten characters on the stub are shown whole: their width in the box's font is within
        // the box width less 4 pixels.
        QVERIFY(QFontMetricsF(stubPayee->font()).horizontalAdvance(stubPayee->text()) <= stubPayee->width() - 4);

        const QList<std::pair<const char *, const char *>> captions{{"Label4", "edtCDate"},
                                                                    {"Label5", "edtCMan"},
                                                                    {"Label9", "edtYear"},
                                                                    {"Label22", "edtBankName"},
                                                                    {"Label23", "edtBankCode"},
                                                                    {"Label13", "cbbSKR"}};
        for (const auto &[caption, value] : captions) {
            auto *label = child<QLabel>(form, QString::fromLatin1(caption));
            const QWidget *field = child<QWidget>(form, QString::fromLatin1(value));
            // Each caption's text must end at least one pixel before its value box begins, which
            // is the 3-pixel gap less 2 pixels of allowance.
            const qreal captionEnd = label->x() + QFontMetricsF(label->font()).horizontalAdvance(label->text());
            QVERIFY2(captionEnd + 3 <= field->x() + 2, caption);
        }
    }

    void accountAndNumberAfterASave()
    {
        QFETCH(QString, kind);
        const QString type = typeOf(kind);
        DrawerAccountStore accounts(fx->db.data);
        // The main account gets a book of three leaves starting at 00000101; the second account is
        // registered for the type but is not the one offered.
        const qint64 main = accounts.Save({0, u"建行朝阳支行"_qs, u"11001018800053012345"_qs, {}, {type}, {type}});
        QVERIFY(accounts.Save({0, u"建行西城支行"_qs, u"222"_qs, {}, {type}, {}}) > 0);
        QVERIFY(ChequeBookStore(fx->db.data).Insert({0, main, type, u"00000101"_qs, 3}) > 0);

        TChequeForm *form = open(kind);
        auto shows = [&](const QString &number) {
            QCOMPARE(edit(form, u"edtBankName"_qs)->text(), u"建行朝阳支行"_qs);
            QCOMPARE(edit(form, u"edtBankCode"_qs)->text(), u"11001018800053012345"_qs);
            QCOMPARE(edit(form, u"edtNoteCode"_qs)->text(), number);
            QCOMPARE(edit(form, u"edtCNoteCOde"_qs)->text(), number);
            QVERIFY(!form->HasUnsavedInput());
        };
        // The account and number are offered on opening and again after the save, where the next
        // leaf is 00000102.
        shows(u"00000101"_qs);
        enterAmount(form, u"12.5"_qs);
        form->Button1Click();
        QCOMPARE(fx->dialogs.lastText(), u"保存成功！"_qs);
        shows(u"00000102"_qs);
        // When the environment variable names a folder, a picture of the transfer form after the
        // save is written there; when it is unset, nothing is written.
        if (const QString shots = qEnvironmentVariable("ZAVUVE_SHOTS"); !shots.isEmpty() && kind == transfer)
            QVERIFY(form->grab().save(shots + u"/entry-after-save.png"));

        // A number typed by hand further on; the book has none after it.
        edit(form, u"edtNoteCode"_qs)->setText(u"00000103"_qs);
        enterAmount(form, u"7"_qs);
        form->Button1Click();
        QCOMPARE(fx->dialogs.texts(),
                 QStringList(
                     {u"保存成功！"_qs, u"保存成功！"_qs,
                      u"提示：支票号码00000101至00000103的支票簿已用完，请在基础数据的支票登记中登记新的支票簿！"_qs}));
        shows(QString());
        // Both saves stored the main account's name and number.
        QCOMPARE(rowCount(u"YHZH = '11001018800053012345' and KHYH = '建行朝阳支行'"_qs), 2);
    }

    // Choosing another account from the bank box fills both boxes, and its line code where
    // the box has none, and the number the form offered follows the account's book; without
    // accounts the box offers none.
    void choosingAnAccountFillsBoth()
    {
        TChequeForm *form = open(transfer);
        auto *choose = form->findChild<QAction *>(u"chooseDrawerAccount"_qs);
        QVERIFY(choose);
        // With no account registered, the choose action is hidden and the bank box is empty.
        QVERIFY(!choose->isVisible());
        QVERIFY(edit(form, u"edtBankName"_qs)->text().isEmpty());

        DrawerAccountStore accounts(fx->db.data);
        const QString type = ChequeTypes::Transfer().type;
        QVERIFY(accounts.Save({0, u"建行朝阳支行"_qs, u"111"_qs, {}, {type}, {type}}) > 0);
        const qint64 other = accounts.Save({0, u"建行西城支行"_qs, u"222"_qs, u"105100000017"_qs, {type}, {}});
        QVERIFY(ChequeBookStore(fx->db.data).Insert({0, other, type, u"0501"_qs, 25}) > 0);
        QVERIFY(choose->isVisible()); // told by the accounts' store
        // The form was not typed on: it takes up the new default account at once.
        QCOMPARE(edit(form, u"edtBankName"_qs)->text(), u"建行朝阳支行"_qs);
        QCOMPARE(edit(form, u"edtBankCode"_qs)->text(), u"111"_qs);
        QVERIFY(!form->HasUnsavedInput());

        choose->trigger();
        auto *menu = form->findChild<QMenu *>(u"drawerAccountMenu"_qs);
        QVERIFY(menu);
        // Both accounts are listed; choosing entry 1 fills the name and account, the first number
        // of that account's book, and its line code into the empty line code box.
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger();
        QCOMPARE(edit(form, u"edtBankName"_qs)->text(), u"建行西城支行"_qs);
        QCOMPARE(edit(form, u"edtBankCode"_qs)->text(), u"222"_qs);
        QCOMPARE(edit(form, u"edtNoteCode"_qs)->text(), u"0501"_qs);
        QCOMPARE(edit(form, u"edtLineCode"_qs)->text(), u"105100000017"_qs);
        menu->close();

        edit(form, u"edtLineCode"_qs)->setText(u"105100000099"_qs); // typed for this cheque: it stays
        choose->trigger();
        menu = form->findChildren<QMenu *>(u"drawerAccountMenu"_qs).last(); // the first may linger closed
        menu->actions().at(1)->trigger();
        QCOMPARE(edit(form, u"edtLineCode"_qs)->text(), u"105100000099"_qs);
        menu->close();
    }

    // Without a cheque book the number saved counts up in its width; nothing else changes.
    void numberCountsUpWithoutABook()
    {
        TChequeForm *form = open(cash);
        // With no book, 00199 counts up to 00200 in the same five digits, and a cash form opened
        // afterwards offers that number as well.
        edit(form, u"edtNoteCode"_qs)->setText(u"00199"_qs);
        enterAmount(form, u"3"_qs);
        form->Button1Click();
        QCOMPARE(edit(form, u"edtNoteCode"_qs)->text(), u"00200"_qs);
        QVERIFY(edit(form, u"edtBankName"_qs)->text().isEmpty());
        // A form opened later, as after a restart, counts on too.
        QCOMPARE(edit(open(cash), u"edtNoteCode"_qs)->text(), u"00200"_qs);
        QVERIFY(edit(form, u"edtBankCode"_qs)->text().isEmpty());
    }

    // A number stored already for the type is stored again only after a Yes; the question
    // names the other cheque's date and payee.
    void duplicateNumberAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes stores") << true;
        QTest::newRow("no stores nothing") << false;
    }
    void duplicateNumberAsksFirst()
    {
        QFETCH(bool, yes);
        insertRow(ChequeTypes::Transfer().type, 5); // No.0001 to 甲公司 on 2026-03-07
        insertRow(ChequeTypes::Cash().type, 5);     // the other type does not count
        TChequeForm *form = open(transfer);
        edit(form, u"edtNoteCode"_qs)->setText(u"No.0001"_qs);
        enterAmount(form, u"9"_qs);
        fx->dialogs.answers = {yes};
        // A single question, listing the transfer row's date and payee; the cash row with the same
        // number is not listed.
        QCOMPARE(form->SaveCheque() > 0, yes);
        QCOMPARE(fx->dialogs.messages.size(), 1);
        QCOMPARE(fx->dialogs.messages.first().kind, u"question"_qs);
        QCOMPARE(fx->dialogs.lastText(),
                 u"提示：支票号码No.0001已经用过：\n2026年03月07日，收款人：甲公司\n是否仍然保存？"_qs);
        // The count covers both types: the two inserted rows, plus the new one after a Yes.
        QCOMPARE(rowCount(u"ZPHM = 'No.0001'"_qs), yes ? 3 : 2);

        // Stored again with its number, the cheque is not asked about a second time; after
        // a No, Save says nothing more and keeps the cheque on the form.
        fx->dialogs.clear();
        fx->dialogs.answers = {false};
        // After Yes the form was cleared and offers No.0002, so this save ends with a notice, not
        // a question. After No, the cheque with No.0001 is still on the form and is asked about
        // again.
        form->Button1Click();
        QCOMPARE(fx->dialogs.messages.size(), 1);
        QCOMPARE(fx->dialogs.messages.first().kind, yes ? u"notice"_qs : u"question"_qs);
        QCOMPARE(edit(form, u"edtNoteCode"_qs)->text(), yes ? u"No.0002"_qs : u"No.0001"_qs);
    }
};

QTEST_MAIN(TestChequeForms)
#include "tst_chequeforms.moc"
