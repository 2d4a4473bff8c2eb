// The cheque query form over a small register in a temporary program folder: which
// cheques it lists, and what its buttons do with the current row.
#include "core/AppEnvironment.h"
#include "data/ChequeLog.h"
#include "entry/CashChequeForm.h"
#include "entry/TransferChequeForm.h"
#include "kit/ListPrinting.h"
#include "printui/ChequePrintPipeline.h"
#include "query/ChequeListModel.h"
#include "query/ChequeLogDialog.h"
#include "query/QueryForm.h"
#include "query/RegisterLogDialog.h"
#include "testing/RecordingDialogs.h"
#include "testing/TestDatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>

#include <memory>

using IdList = QList<qint64>;

namespace {

// The Fixture passes this date to SetToday, and the destructor resets it with an empty date. Dates
// and file names compared in the tests (2026-12-13, 2026-12-10) are worked out from it.
const QDate today(2026, 12, 13);
const QString Transfer = QStringLiteral("建行转账支票");
// Two cheque types with separate entry forms, so tests can check that each row is routed and
// previewed with its own type.
const QString Cash = QStringLiteral("建行现金支票");

// Docks one form per caption, as the main window does, and records what it was asked in
// order (the shared RecordingWorkArea keeps no forms).
class DockingWorkArea : public WorkArea {
public:
    // Records every request in order as "open <caption>", "show <caption>" or "remove <caption>",
    // so a test can compare the whole sequence.
    QStringList calls;
    // QPointer entries read as null once a form is deleted elsewhere, so the destructor's delete
    // on them does nothing instead of freeing twice.
    QMap<QString, QPointer<QWidget>> forms;

    ~DockingWorkArea() override
    {
        for (const QPointer<QWidget> &form : std::as_const(forms))
            delete form.data();
    }
    // Keeps only the first form opened for a caption. A later form for the same caption is deleted
    // and the kept one is returned, so a caller must go on with the returned widget, not the one
    // it passed in.
    QWidget *OpenWorkForm(QWidget *form, const QString &caption) override
    {
        calls << u"open " + caption;
        if (QWidget *open = forms.value(caption)) {
            // Reopening the very widget already kept must not delete it.
            if (open != form)
                delete form;
            return open;
        }
        forms[caption] = form;
        return form;
    }
    void ShowFormTab(const QString &caption) override { calls << u"show " + caption; }
    void RemoveFormTab(const QString &caption) override { calls << u"remove " + caption; }
};

// Stands in for cheque printing and records each call as "<action as int> <id> <type>". A preview
// of cash cheque 2 reads as the int of ChequeAction::Preview, then 2, then 建行现金支票.
class RecordingPrinting : public ChequePrinting {
public:
    QStringList calls;
    void Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *) override
    {
        calls << QStringLiteral("%1 %2 %3").arg(int(action)).arg(chequeId).arg(chequeType);
    }
    // A quiet print is recorded as a Print through Run and reports a fixed printer name with an
    // empty second field.
    QuietPrint PrintQuietly(qint64 chequeId, const QString &chequeType, QWidget *owner) override
    {
        Run(ChequeAction::Print, chequeId, chequeType, owner);
        return {u"LQ-630K"_qs, {}};
    }
};

// Counts list-print runs and keeps the last filter handed over, so a test can check which list
// would have been printed.
class RecordingListPrinting : public ListPrinting {
public:
    int runs = 0;
    ChequeFilter filter;
    void Run(const ChequeFilter &listed, QWidget *) override
    {
        ++runs;
        filter = listed;
    }
};

// Members are built in declaration order, so services on its line gets an already-built db.data,
// dialogs, workArea and session. They are destroyed in reverse, after the destructor body has
// deleted the form.
struct Fixture {
    TestDatabase db;
    RecordingDialogs dialogs;
    DockingWorkArea workArea;
    RecordingPrinting printing;
    RecordingListPrinting listPrinting;
    Session session;
    Services services{db.data, dialogs, workArea, session};
    // A QPointer because the form can be deleted before the fixture, by its own close or by a
    // test; the destructor deletes only what is left.
    QPointer<TfrmQuery> form;

    Fixture()
    {
        // Pins the day first, then seeds three purposes and two payees in the order the combo-box
        // checks expect.
        SetToday(today);
        exec("insert into YTList (YT) values ('货款'), ('运费'), ('差旅费')");
        exec("insert into SKRList (SKR) values ('华东建材有限公司'), ('本单位')");
    }
    ~Fixture()
    {
        // The form is deleted while the database and recorders still exist; then the pinned day is
        // cleared.
        delete form.data();
        SetToday({});
    }

    void exec(const char *sql, const QVariantList &values = {})
    {
        // On a failed command QVERIFY2 records the failure with the SQL as its message and returns
        // from this helper only.
        QVERIFY2(db.data.ExecCommand(QString::fromUtf8(sql), values), sql);
    }

    // A stored cheque; amount is bound as given (a number, a text, or null).
    qint64 cheque(const QDate &date, const QVariant &amount, const QString &type = Transfer,
                  const QString &number = QStringLiteral("10000001"),
                  const QVariant &payee = QStringLiteral("收款单位"), const QString &purpose = QStringLiteral("货款"))
    {
        QVariant id;
        // The amount is bound as given, so tests can store numbers, texts, empty text or null. The
        // new row's id comes back through the last argument.
        db.data.ExecCommand(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ,"
                                           " YT, MM, HH) values (?, ?, ?, '建设银行', '31001', 'admin', ?, ?, '', ?,"
                                           " '1234567890123456', '105290036005')"),
                            {date, number, type, amount, payee, purpose}, &id);
        // If the insert fails, id stays invalid and the call returns 0.
        return id.toLongLong();
    }

    // The form on its first list; unless counted is off, with that list counted.
    TfrmQuery *show(bool counted = true)
    {
        // Built with the recording printer, and its list printing is swapped for the recorder
        // before the first show.
        form = new TfrmQuery(services, &printing);
        form->SetListPrinting(&listPrinting);
        form->show();
        // waitForTotals blocks until the background count is in, so rowCount covers the whole
        // list. show(false) lets a test watch the first page alone.
        if (counted)
            form->ListModel()->waitForTotals();
        return form;
    }

    IdList listed() const
    {
        // Ids in display order, read from the Id column, which the grid hides but the model still
        // serves.
        ChequeListModel *model = form->ListModel();
        IdList ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->text(row, ChequeListModel::Id).toLongLong();
        return ids;
    }

    void selectId(qint64 id)
    {
        ChequeListModel *model = form->ListModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->text(row, ChequeListModel::Id).toLongLong() == id) {
                // The current index is set on the Date column, since the Id column is hidden in
                // the grid.
                form->DBAdvGrid1->setCurrentIndex(model->index(row, ChequeListModel::Date));
                return;
            }
        }
        // QFAIL ends this helper with a failure when the id is not on the list on show.
        QFAIL("row not listed");
    }

    bool exists(qint64 id)
    {
        // Checks the store directly, not the list, so a row filtered out of view still counts.
        auto query = db.data.OpenQuery(QStringLiteral("select count(*) from BCheckList where ID = ?"), {id});
        return query->value(0).toInt() == 1;
    }
};

}

class tst_Query : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstShowListsTodaysChequesOnly();
    void listAndGrid();
    void filters_data();
    void filters();
    void enterInAFilterRunsTheQuery();
    void databaseErrorKeepsTheList();
    void edit_data();
    void edit();
    void editAsksAboutUnsavedInput_data();
    void editAsksAboutUnsavedInput();
    void editDoesNothingWithoutAChequeRow();
    void deleteAsks_data();
    void deleteAsks();
    void printPreviewsWithTheRowsOwnType();
    void printOnAnEmptyList();
    void printList();
    void closeRemovesTheTab();
    void selectAllTakesEveryListedCheque();
    void exportWritesTheListOnShow_data();
    void exportWritesTheListOnShow();
    void voidAndDeleteRules_data();
    void voidAndDeleteRules();
    void statusTotalsAndLog();
    void registerLogKeepsDeletedCheques();
    void shortAndLongListsTotalAlike();
    void headerClickSortsEveryPage();
    void pagesFollowTheKeysSeen();
    void refreshKeepsTheCurrentCheque_data();
    void refreshKeepsTheCurrentCheque();
    void unreadablePageSaysSoOnce();
};

void tst_Query::firstShowListsTodaysChequesOnly()
{
    Fixture f;
    // Of these eight cheques only a (100) and b (the text 0.01) are listed: yesterday's,
    // tomorrow's, zero, negative, empty-text and null amounts are all left out.
    const qint64 a = f.cheque(today, 100);
    f.cheque(today.addDays(-1), 200);
    f.cheque(today.addDays(1), 300);
    f.cheque(today, 0);
    f.cheque(today, -5);
    f.cheque(today, QString());
    f.cheque(today, QVariant());
    const qint64 b = f.cheque(today, QStringLiteral("0.01"), Cash);

    f.form = new TfrmQuery(f.services, &f.printing);
    // Whatever the editors hold before the first showing, the first list is today's.
    f.form->dtBegin->setDate(QDate(2000, 1, 1));
    f.form->edtZPHM->setText(QStringLiteral("no such number"));
    f.form->show();
    QCOMPARE(f.form->dtBegin->date(), today);
    QCOMPARE(f.form->dtEnd->date(), today);
    // Newest first: b was inserted after a, so it comes first.
    QCOMPARE(f.listed(), (IdList{b, a}));
    QCOMPARE(f.dialogs.messages.size(), 0);

    // The combo boxes offer the base data in stored order and start blank.
    QCOMPARE(f.form->cbbUse->count(), 3);
    QCOMPARE(f.form->cbbUse->itemText(0), QStringLiteral("货款"));
    QCOMPARE(f.form->cbbUse->itemText(2), QStringLiteral("差旅费"));
    QCOMPARE(f.form->cbbSKR->count(), 2);
    QCOMPARE(f.form->cbbSKR->itemText(0), QStringLiteral("华东建材有限公司"));
    QVERIFY(f.form->cbbSKR->currentText().isEmpty());
    QVERIFY(f.form->cbbUse->currentText().isEmpty());

    // Coming back to the form (another tab was in front) keeps what the cashier set.
    f.form->dtBegin->setDate(today.addDays(-1));
    // After Button6Click the list follows the new begin date. Hiding and showing again then stands
    // for switching tabs: dates and combo items are neither reset nor added to twice.
    f.form->Button6Click();
    f.form->hide();
    f.form->show();
    QCOMPARE(f.form->dtBegin->date(), today.addDays(-1));
    QCOMPARE(f.form->cbbUse->count(), 3);
}

void tst_Query::listAndGrid()
{
    Fixture f;
    // Five pages, the last one short, and a cheque the list leaves out.
    const int count = 4 * ChequeListModel::PageSize + 88;
    f.cheque(today, 0);
    // One transaction around the inserts, so they are committed together.
    QVERIFY(f.db.data.database().transaction());
    for (int i = 0; i < count; ++i)
        f.cheque(today, 1000 + i, Transfer, QStringLiteral("%1").arg(20000000 + i));
    QVERIFY(f.db.data.database().commit());
    f.show(false);

    // The first page shows at once while the list is counted on a thread of its own; then
    // the grid grows to the whole list, and the status line says how long it is.
    ChequeListModel *model = f.form->ListModel();
    // Before the count finishes, the model exposes one page and the status line says counting is
    // under way.
    QCOMPARE(model->rowCount(), ChequeListModel::PageSize);
    QCOMPARE(f.form->lblTotals->text(), u"正在统计…"_qs);
    // QTRY polls the event loop until the counted total arrives and the grid grows.
    QTRY_COMPARE(model->rowCount(), count);
    QVERIFY2(f.form->lblTotals->text().startsWith(QStringLiteral("共 %1 张支票（其中作废 0 张）").arg(count)),
             qPrintable(f.form->lblTotals->text()));
    // A count that comes in after the next query is left aside.
    f.form->Button6Click();
    QVERIFY(model->countingTotals());
    f.form->dtBegin->setDate(today.addDays(1));
    f.form->dtEnd->setDate(today.addDays(1));
    f.form->Button6Click();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(f.form->lblTotals->text(), u"共 0 张支票（其中作废 0 张），未作废合计 0.00 元"_qs);
    f.form->dtBegin->setDate(today);
    f.form->dtEnd->setDate(today);
    f.form->Button6Click();
    model->waitForTotals();
    QCOMPARE(model->rowCount(), count);

    QTableView *grid = f.form->DBAdvGrid1;
    QVERIFY(grid->isColumnHidden(ChequeListModel::Id));
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Sixteen columns in model order; the enum values used below index into this order.
    const QStringList headers = {u"id"_qs,       u"出票日期"_qs, u"支票号码"_qs, u"支票类型"_qs,
                                 u"开户银行"_qs, u"银行账号"_qs, u"金额"_qs,     u"收款人"_qs,
                                 u"附加信息"_qs, u"用途"_qs,     u"密码"_qs,     u"行号"_qs,
                                 u"状态"_qs,     u"作废原因"_qs, u"作废人"_qs,   u"作废时间"_qs};
    QCOMPARE(model->columnCount(), headers.size());
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    QCOMPARE(model->text(0, ChequeListModel::Date), QStringLiteral("2026-12-13"));
    // Row 0 is the last cheque inserted, so its amount is 1000 + count − 1, shown with two
    // decimals.
    QCOMPARE(model->text(0, ChequeListModel::Amount), QStringLiteral("%1.00").arg(1000 + count - 1));

    // Ctrl+End reaches the oldest cheque; every row on the way reads as stored, whether
    // its page is read from the end, after its neighbour or from the start.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), count - 1);
    QCOMPARE(model->text(count - 1, ChequeListModel::Number), QStringLiteral("20000000"));
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), 0);
    // Read backwards from the end, and from the middle page onwards.
    for (const bool backwards : {true, false}) {
        ChequeFilter todays;
        todays.begin = todays.end = today;
        ChequeListModel fresh;
        fresh.setList(f.db.data, todays);
        fresh.waitForTotals();
        QCOMPARE(fresh.rowCount(), count);
        QList<int> rows;
        for (int row = 0; row < count; ++row)
            rows << (backwards ? count - 1 - row : (2 * ChequeListModel::PageSize + row) % count);
        for (const int row : rows)
            QCOMPARE(fresh.text(row, ChequeListModel::Number), QStringLiteral("%1").arg(20000000 + count - 1 - row));
    }

    // The newest cheque is the active row; the marker follows the current row.
    QCOMPARE(grid->currentIndex().row(), 0);
    // The vertical header marks only the current row with ▶, and that row's cells are bold; other
    // rows carry no font role.
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("▶"));
    grid->setCurrentIndex(model->index(2, ChequeListModel::Amount));
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QString());
    QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("▶"));
    QVERIFY(model->data(model->index(2, ChequeListModel::Payee), Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->data(model->index(0, ChequeListModel::Payee), Qt::FontRole).isValid());

    // A column width the cashier set survives the next query.
    grid->setColumnWidth(ChequeListModel::Payee, 234);
    f.form->Button6Click();
    QCOMPARE(grid->columnWidth(ChequeListModel::Payee), 234);
    QVERIFY(grid->isColumnHidden(ChequeListModel::Id));
}

void tst_Query::filters_data()
{
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<IdList>("expected"); // ids of the fixture below, newest first

    // d1 is ten days back, d2 five days back and d3 today. The ids in the rows below are those of
    // the cheques inserted in filters().
    const QDate d1 = today.addDays(-10), d2 = today.addDays(-5), d3 = today;
    const QString none;
    // Both bounds are inclusive.
    QTest::newRow("range inclusive") << d1 << d2 << none << none << none << IdList{9, 8, 7, 6, 5, 4, 3, 2, 1};
    QTest::newRow("one day") << d3 << d3 << none << none << none << IdList{10};
    // An inverted range is no error, only an empty list.
    QTest::newRow("begin after end") << d2 << d1 << none << none << none << IdList{};
    QTest::newRow("everything") << d1 << d3 << none << none << none << IdList{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // A number matches on any part of it: 000 is found in 00001, 00002 and 00010.
    QTest::newRow("number part") << d1 << d3 << u"000"_qs << none << none << IdList{10, 2, 1};
    QTest::newRow("number trimmed") << d1 << d3 << u" 00001 "_qs << none << none << IdList{1};
    QTest::newRow("payee") << d1 << d3 << none << u"建材"_qs << none << IdList{10, 1};
    QTest::newRow("purpose") << d1 << d3 << none << none << u"运费"_qs << IdList{2};
    // The filters are combined. 000 leaves {10, 2, 1}; 建材 narrows that to {10, 1}; both of those
    // are 货款, so {10, 1} remains.
    QTest::newRow("filters together") << d1 << d3 << u"000"_qs << u"建材"_qs << u"货款"_qs << IdList{10, 1};
    // Blanks are a filter too: they keep every row whose column holds a value.
    QTest::newRow("payee of blanks") << d1 << d3 << none << u"   "_qs << none << IdList{10, 9, 8, 7, 6, 5, 4, 3, 1};
    // Special characters are taken literally. A quote finds only O'Brien; % finds only 押金100%, not
    // every row; 12_4 finds 12_45 but not 12345; A\B does not find AxB. The quoted SQL text finds
    // nothing and raises no error.
    QTest::newRow("quote") << d1 << d3 << none << u"O'Brien"_qs << none << IdList{3};
    QTest::newRow("lone quote") << d1 << d3 << none << u"'"_qs << none << IdList{3};
    QTest::newRow("percent literal") << d1 << d3 << none << none << u"100%"_qs << IdList{4};
    QTest::newRow("percent alone") << d1 << d3 << none << none << u"%"_qs << IdList{4};
    QTest::newRow("underscore literal") << d1 << d3 << u"12_4"_qs << none << none << IdList{5};
    QTest::newRow("backslash literal") << d1 << d3 << none << u"A\\B"_qs << none << IdList{7};
    QTest::newRow("sql text") << d1 << d3 << none << u"x' or '1'='1"_qs << none << IdList{};
}

void tst_Query::filters()
{
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(QString, number);
    QFETCH(QString, payee);
    QFETCH(QString, purpose);
    QFETCH(IdList, expected);

    Fixture f;
    const QDate d1 = today.addDays(-10), d2 = today.addDays(-5);
    // The trailing numbers are the ids expected in filters_data, so the table is assumed to number
    // a fresh database from 1 in insert order.
    f.cheque(d1, 10, Transfer, u"00001"_qs, u"华东建材有限公司"_qs, u"货款"_qs); // 1
    f.cheque(d1, 10, Transfer, u"00002"_qs, QVariant(), u"运费"_qs);             // 2: no payee
    f.cheque(d1, 10, Transfer, u"55555"_qs, u"O'Brien"_qs, u"货款"_qs);          // 3
    f.cheque(d2, 10, Transfer, u"66666"_qs, u"某公司"_qs, u"押金100%"_qs);       // 4
    f.cheque(d2, 10, Cash, u"12_45"_qs, u"某公司"_qs, u"1000元"_qs);             // 5
    f.cheque(d2, 10, Cash, u"12345"_qs, u"某公司"_qs, u"1000元"_qs);             // 6
    f.cheque(d2, 10, Cash, u"77777"_qs, u"A\\B"_qs, u"货款"_qs);                 // 7
    f.cheque(d2, 10, Cash, u"88888"_qs, u"AxB"_qs, u"货款"_qs);                  // 8
    f.cheque(d2, 10, Cash, u"99999"_qs, u"某公司"_qs, u"货款"_qs);               // 9
    f.cheque(today, 10, Transfer, u"00010"_qs, u"西南建材"_qs, u"货款"_qs);      // 10
    // Same number, payee and purpose as cheque 1, but zero and negative amounts keep them off
    // every list.
    f.cheque(d1, 0, Transfer, u"00001"_qs, u"华东建材有限公司"_qs, u"货款"_qs);  // never listed
    f.cheque(d2, -1, Transfer, u"00001"_qs, u"华东建材有限公司"_qs, u"货款"_qs); // never listed
    f.show();

    f.form->dtBegin->setDate(begin);
    f.form->dtEnd->setDate(end);
    f.form->edtZPHM->setText(number);
    // The combo boxes are editable and filter on the text typed, not on a chosen item.
    f.form->cbbSKR->setEditText(payee);
    f.form->cbbUse->setEditText(purpose);
    f.form->Button6Click();
    QCOMPARE(f.dialogs.messages.size(), 0);
    QCOMPARE(f.listed(), expected);
}

void tst_Query::enterInAFilterRunsTheQuery()
{
    Fixture f;
    const qint64 a = f.cheque(today.addDays(-1), 1, Transfer, u"111"_qs, u"甲公司"_qs);
    const qint64 b = f.cheque(today.addDays(-1), 1, Transfer, u"222"_qs, u"乙公司"_qs);
    f.show();
    // The first showing lists only today, and both cheques are dated yesterday.
    QVERIFY(f.listed().isEmpty());
    f.form->dtBegin->setDate(today.addDays(-1));
    // Return in the number box runs the query with the begin date set just above.
    QTest::keyClick(f.form->edtZPHM, Qt::Key_Return);
    QCOMPARE(f.listed(), (IdList{b, a}));
    f.form->cbbSKR->setEditText(u"甲"_qs);
    // Return in the payee combo's own line edit runs the query too, here narrowing to 甲公司.
    QTest::keyClick(f.form->cbbSKR->lineEdit(), Qt::Key_Return);
    QCOMPARE(f.listed(), IdList{a});
}

void tst_Query::databaseErrorKeepsTheList()
{
    Fixture f;
    const qint64 id = f.cheque(today, 1);
    f.show();
    // With the connection closed, the next query fails: exactly one warning, and the list already
    // on show is kept.
    f.db.data.CloseDB();
    f.form->Button6Click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, QStringLiteral("warning"));
    QCOMPARE(f.listed(), IdList{id});
}

void tst_Query::edit_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("alreadyOpen");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("transfer, form closed") << Transfer << false << false;
    QTest::newRow("transfer, form open") << Transfer << true << false;
    QTest::newRow("cash, form closed") << Cash << false << false;
    QTest::newRow("cash, form open") << Cash << true << false;
    QTest::newRow("cash, double click") << Cash << true << true;
}

void tst_Query::edit()
{
    QFETCH(QString, type);
    QFETCH(bool, alreadyOpen);
    QFETCH(bool, doubleClick);

    Fixture f;
    // The real pipeline factory, so the test can check that an entry form opened from the query
    // builds a pipeline of its own.
    f.services.pipelines.cheque = [](Services &s, QObject *owner) -> ChequePrinting * {
        return new ChequePrintPipeline(s.data, s.dialogs, s.session, nullptr, owner);
    };
    const qint64 other = f.cheque(today, 5, type, u"11111111"_qs);
    const qint64 wanted = f.cheque(today, 6, type, u"22222222"_qs);
    // A cheque of the other type, which must not be the one opened.
    f.cheque(today, 7, type == Transfer ? Cash : Transfer, u"33333333"_qs);
    const QString caption = type == Transfer ? ChequeTypes::Transfer().caption : ChequeTypes::Cash().caption;

    QPointer<QWidget> open;
    if (alreadyOpen) {
        // The entry form is opened under the caption the query uses and loaded with another
        // cheque. The recorded calls are then cleared, so only the query's own requests are
        // compared.
        QWidget *entry = type == Transfer ? static_cast<QWidget *>(new TForm2(f.services, &f.printing))
                                          : new TfrmJSPrice(f.services, &f.printing);
        open = f.workArea.OpenWorkForm(entry, caption);
        static_cast<TChequeForm *>(entry)->LoadCheque(QString::number(other));
        f.workArea.calls.clear();
    }

    f.show();
    f.selectId(wanted);
    if (doubleClick)
        f.form->DBAdvGrid1DblClick();
    else
        f.form->Button5Click();

    // Editing asks the work area to open the caption and then to show it, in that order.
    QCOMPARE(f.workArea.calls, (QStringList{u"open " + caption, u"show " + caption}));
    QWidget *form = f.workArea.forms.value(caption);
    QVERIFY(form);
    // An entry form already open is reused and loaded with the wanted cheque, not replaced.
    if (alreadyOpen)
        QCOMPARE(form, open.data());
    QVERIFY(type == Transfer ? qobject_cast<TForm2 *>(form) != nullptr : qobject_cast<TfrmJSPrice *>(form) != nullptr);
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("edtID"))->text(), QString::number(wanted));
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("edtNoteCode"))->text(), QStringLiteral("22222222"));
    // Only the one entry form exists: a second one was never kept.
    QCOMPARE(f.workArea.forms.size(), 1);
    // An entry form opened here prints through a pipeline of its own, not through the
    // query form's, which goes when the query form closes.
    if (!alreadyOpen) {
        QVERIFY(form->findChild<ChequePrintPipeline *>());
        // Deleting the query form must leave the entry form's pipeline alive.
        delete f.form.data();
        QVERIFY(form->findChild<ChequePrintPipeline *>());
    }
}

void tst_Query::editAsksAboutUnsavedInput_data()
{
    QTest::addColumn<Dialogs::Choice>("choice");
    QTest::addColumn<QString>("number"); // the open form's cheque number afterwards
    QTest::addColumn<QString>("stored"); // the number stored with the cheque typed over
    // Yes saves the typed number over cheque 11111111 and then loads the wanted cheque. No drops
    // the typed number and loads. Cancel keeps the form with its typed number and leaves the store
    // unchanged.
    QTest::newRow("yes saves, then loads") << Dialogs::Choice::Yes << "22222222"
                                           << "typed";
    QTest::newRow("no lets the input go") << Dialogs::Choice::No << "22222222"
                                          << "11111111";
    QTest::newRow("cancel keeps the form as it was") << Dialogs::Choice::Cancel << "typed"
                                                     << "11111111";
}

void tst_Query::editAsksAboutUnsavedInput()
{
    QFETCH(Dialogs::Choice, choice);
    Fixture f;
    const qint64 other = f.cheque(today, 5, Transfer, u"11111111"_qs);
    const qint64 wanted = f.cheque(today, 6, Transfer, u"22222222"_qs);
    auto *entry = new TForm2(f.services, &f.printing);
    // Opened under its own window title. The query finds it under that caption, as the question
    // asked below shows.
    f.workArea.OpenWorkForm(entry, entry->windowTitle());
    entry->LoadCheque(QString::number(other));
    // Typing into the number box gives the form unsaved input, which makes the edit ask first.
    entry->findChild<QLineEdit *>(QStringLiteral("edtNoteCode"))->setText(u"typed"_qs);

    f.show();
    f.selectId(wanted);
    f.dialogs.choices = {choice};
    f.form->Button5Click();

    QCOMPARE(f.dialogs.messages.first().kind, QStringLiteral("choice"));
    QCOMPARE(f.dialogs.messages.first().text, QStringLiteral("是否保存对转账支票的修改？"));
    QTEST(entry->findChild<QLineEdit *>(QStringLiteral("edtNoteCode"))->text(), "number");
    QTEST(f.db.data.OpenQuery(u"select ZPHM from BCheckList where ID = ?"_qs, {other})->value(0).toString(), "stored");
    // Unsaved input remains only after Cancel.
    QCOMPARE(entry->HasUnsavedInput(), choice == Dialogs::Choice::Cancel);
}

void tst_Query::editDoesNothingWithoutAChequeRow()
{
    Fixture f;
    f.show();
    // With an empty list the edit does nothing.
    f.form->Button5Click(); // empty list
    f.cheque(today, 5, u"其他支票"_qs);
    f.form->Button6Click();
    QCOMPARE(f.listed().size(), 1);
    // The type 其他支票 has no entry form; the row is listed, yet nothing is opened or recorded.
    f.form->Button5Click(); // a type no entry form writes
    QVERIFY(f.workArea.calls.isEmpty());
    QVERIFY(f.workArea.forms.isEmpty());
}

void tst_Query::deleteAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_Query::deleteAsks()
{
    QFETCH(bool, yes);
    Fixture f;
    const qint64 keep = f.cheque(today, 1, Transfer, u"111"_qs);
    const qint64 target = f.cheque(today, 2, Transfer, u"222"_qs);
    const qint64 filteredOut = f.cheque(today, 3, Transfer, u"999"_qs);
    f.show();
    f.selectId(target);
    // The list after a deletion is run with the text filters.
    f.form->edtZPHM->setText(u"2"_qs);
    f.dialogs.answers = {yes};
    f.form->Button7Click();

    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, QStringLiteral("question"));
    // The question names number, payee and amount, the amount shown as ¥2.00.
    QCOMPARE(f.dialogs.messages.first().text, u"支票 222（收款单位，¥2.00）\n\n您确定要删除选择行的数据吗？"_qs);
    QCOMPARE(f.dialogs.messages.first().caption, QStringLiteral("提示"));
    QCOMPARE(f.exists(target), !yes);
    QVERIFY(f.exists(keep));
    QVERIFY(f.exists(filteredOut));
    QCOMPARE(f.listed(), yes ? IdList{} : (IdList{filteredOut, target, keep}));

    // On an empty list the question still comes, and nothing changes.
    if (yes) {
        f.dialogs.clear();
        f.dialogs.answers = {true};
        // The question is still asked on an empty list; answering Yes deletes none of the
        // remaining cheques.
        f.form->Button7Click();
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(f.exists(keep));
        QVERIFY(f.exists(filteredOut));
    }
}

void tst_Query::printPreviewsWithTheRowsOwnType()
{
    Fixture f;
    const qint64 transfer = f.cheque(today, 1, Transfer);
    const qint64 cash = f.cheque(today, 2, Cash);
    f.show();
    f.selectId(cash);
    // One selected row with Button2Click previews it, passing the row's own type: the cash row as
    // Cash and the transfer row as Transfer.
    f.form->Button2Click();
    f.selectId(transfer);
    f.form->Button2Click();
    const int preview = int(ChequeAction::Preview);
    QCOMPARE(f.printing.calls, (QStringList{QStringLiteral("%1 %2 %3").arg(preview).arg(cash).arg(Cash),
                                            QStringLiteral("%1 %2 %3").arg(preview).arg(transfer).arg(Transfer)}));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void tst_Query::printOnAnEmptyList()
{
    Fixture f;
    // Dated yesterday, so the first list is empty.
    f.cheque(today.addDays(-1), 1);
    f.show();
    f.form->Button2Click();
    QVERIFY(f.printing.calls.isEmpty());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, QStringLiteral("notice"));
    QCOMPARE(f.dialogs.messages.first().text, QStringLiteral("提示：请选择有效的数据行！"));

    // The list print still runs: the layout decides what an empty list prints.
    f.form->Button3Click();
    QCOMPARE(f.listPrinting.runs, 1);
}

void tst_Query::printList()
{
    Fixture f;
    f.show();
    f.form->dtBegin->setDate(today.addDays(-3));
    f.form->cbbSKR->setEditText(QStringLiteral("建材"));
    f.form->Button6Click();
    // Filters changed after the query do not reach the list printed: it is the list on show.
    f.form->dtEnd->setDate(today.addDays(5));
    f.form->cbbSKR->setEditText(QStringLiteral("本单位"));
    f.form->Button3Click();
    QCOMPARE(f.listPrinting.runs, 1);
    // The filter handed over is that of the last query (three days back to today, payee 建材), not
    // the later edits.
    QCOMPARE(f.listPrinting.filter.begin, today.addDays(-3));
    QCOMPARE(f.listPrinting.filter.end, today);
    QVERIFY(f.listPrinting.filter.textFilters);
    QCOMPARE(f.listPrinting.filter.payee, QStringLiteral("建材"));
}

void tst_Query::closeRemovesTheTab()
{
    Fixture f;
    f.show();
    f.form->Button4Click();
    // Closing asks only to remove the 支票查询 tab; the form is gone once queued events have run.
    QCOMPARE(f.workArea.calls, QStringList{u"remove 支票查询"_qs});
    QTRY_VERIFY(f.form.isNull());
}

void tst_Query::selectAllTakesEveryListedCheque()
{
    Fixture f;
    // Three hundred rows, more than one page, so selecting all has to cover rows on pages not yet
    // read.
    for (int i = 0; i < 300; ++i)
        f.cheque(today, 1);
    f.show();
    // The grid reads the list in pages; select all still takes every listed cheque.
    QTest::keyClick(f.form->DBAdvGrid1, Qt::Key_A, Qt::ControlModifier);
    f.form->Button2Click(); // answered No
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("确定打印选中的 300 张支票吗？"));
    QVERIFY(f.printing.calls.isEmpty());
}

void tst_Query::exportWritesTheListOnShow_data()
{
    QTest::addColumn<bool>("csv");
    QTest::newRow("CSV") << true;
    QTest::newRow("Excel") << false;
}

void tst_Query::exportWritesTheListOnShow()
{
    QFETCH(bool, csv);
    Fixture f;
    // With the filter set below (three days back, payee containing 甲), only 10000001 and 10000002
    // are exported: 10000003 is paid to 乙公司, and 10000004 is nine days back.
    f.cheque(today.addDays(-1), 1, Transfer, QStringLiteral("10000001"), QStringLiteral("甲公司"));
    f.cheque(today.addDays(-2), 2, Cash, QStringLiteral("10000002"), QStringLiteral("甲公司"));
    f.cheque(today.addDays(-1), 3, Transfer, QStringLiteral("10000003"), QStringLiteral("乙公司"));
    f.cheque(today.addDays(-9), 4, Transfer, QStringLiteral("10000004"), QStringLiteral("甲公司"));
    f.show();
    f.form->dtBegin->setDate(today.addDays(-3));
    f.form->cbbSKR->setEditText(QStringLiteral("甲"));
    f.form->Button6Click();
    // Filters changed after the query do not change what is exported.
    f.form->cbbSKR->setEditText(QString());
    f.dialogs.clear();

    QPushButton *button = csv ? f.form->btnExportCsv : f.form->btnExportExcel;
    const QString suffix = csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    // No file is queued, so the save dialog is cancelled. Its suggested name carries the query's
    // dates, 2026-12-10 to 2026-12-13, and the suffix of the format.
    button->click(); // cancelled
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, QStringLiteral("save"));
    QCOMPARE(f.dialogs.messages.first().caption, csv ? QStringLiteral("导出CSV") : QStringLiteral("导出Excel"));
    QVERIFY(f.dialogs.messages.first().text.endsWith(u"/支票清单_2026-12-10_2026-12-13" + suffix));

    // A name typed without its suffix gets it.
    f.dialogs.savedFiles << f.db.folder() + QStringLiteral("对账");
    button->click();
    QCOMPARE(f.dialogs.messages.last().kind, QStringLiteral("information"));
    QVERIFY2(f.dialogs.lastText().startsWith(QStringLiteral("已导出 2 张支票")), qPrintable(f.dialogs.lastText()));
    QFile file(f.db.folder() + u"对账" + suffix);
    QVERIFY(file.exists());
    if (csv) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // In the CSV, 10000002 (two days back) comes before 10000001 (one day back).
        QVERIFY(text.indexOf(QStringLiteral("10000002")) < text.indexOf(QStringLiteral("10000001")));
        QVERIFY(!text.contains(QStringLiteral("10000003")) && !text.contains(QStringLiteral("10000004")));
    }

    // A file that cannot be written is a warning.
    f.dialogs.savedFiles << f.db.folder() + u"no/such/folder/list" + suffix;
    button->click();
    QCOMPARE(f.dialogs.messages.last().kind, QStringLiteral("warning"));
    QVERIFY(f.dialogs.lastText().contains(QStringLiteral("无法写入文件")));
}

void tst_Query::voidAndDeleteRules_data()
{
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("deleteButton"); // 删除, else 作废
    // choices answers the three-way questions in turn and typed answers the reason prompts; asked
    // is the expected order of message kinds.
    QTest::addColumn<QList<Dialogs::Choice>>("choices");
    QTest::addColumn<QStringList>("typed"); // the void reasons typed; none: cancelled
    QTest::addColumn<QStringList>("asked"); // the kinds of the messages shown
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("isVoid");
    using C = Dialogs::Choice;
    const QList<C> none;
    // An unprinted cheque can still be voided, after the one reason prompt.
    QTest::newRow("void an unprinted cheque")
        << false << false << none << QStringList{u"金额写错"_qs} << QStringList{u"ask"_qs} << true << true;
    // U+202E counts as a control character, so the reason is refused with a notice and the cheque
    // stays unvoided.
    QTest::newRow("void with a control character in the reason")
        << true << false << none << QStringList{u"金额\u202E写错"_qs} << QStringList{u"ask"_qs, u"notice"_qs} << true
        << false;
    // The reason is trimmed; the VoidReason column later reads 金额写错 with no spaces.
    QTest::newRow("void with a reason") << true << false << none << QStringList{u" 金额写错 "_qs}
                                        << QStringList{u"ask"_qs} << true << true;
    // A reason of spaces only counts as none and is refused.
    QTest::newRow("void without a reason")
        << true << false << none << QStringList{u"  "_qs} << QStringList{u"ask"_qs, u"notice"_qs} << true << false;
    // With nothing queued for the prompt, the prompt counts as cancelled.
    QTest::newRow("void cancelled") << true << false << none << QStringList() << QStringList{u"ask"_qs} << true
                                    << false;
    // Deleting a printed cheque first asks a three-way question. Yes voids it instead, with a
    // reason prompt; No deletes it; Cancel leaves it as it is.
    QTest::newRow("delete printed: void instead") << true << true << QList<C>{C::Yes} << QStringList{u"金额写错"_qs}
                                                  << QStringList{u"choice"_qs, u"ask"_qs} << true << true;
    QTest::newRow("delete printed: delete")
        << true << true << QList<C>{C::No} << QStringList() << QStringList{u"choice"_qs} << false << false;
    QTest::newRow("delete printed: cancel")
        << true << true << QList<C>{C::Cancel} << QStringList() << QStringList{u"choice"_qs} << true << false;
}

// A printed cheque is voided rather than deleted, with a reason; an unprinted one needs no
// void. A deletion is logged with the cheque's number, amount and payee.
void tst_Query::voidAndDeleteRules()
{
    QFETCH(bool, printed);
    QFETCH(bool, deleteButton);
    QFETCH(QList<Dialogs::Choice>, choices);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, asked);
    QFETCH(bool, exists);
    QFETCH(bool, isVoid);
    Fixture f;
    f.session.CurrentUserName = u"出纳甲"_qs;
    // 12.5 shows as ¥12.50 in questions, but the deletion log keeps the text 12.5.
    const qint64 id = f.cheque(today, 12.5, Transfer, u"222"_qs);
    ChequeLog log(f.db.data);
    // One recorded print, which gives the delete question its line saying the cheque was printed
    // once.
    if (printed)
        QVERIFY(log.RecordPrint(id, u"出纳甲"_qs, u"p"_qs));
    f.show();
    f.selectId(id);
    f.dialogs.choices = choices;
    f.dialogs.typedTexts = typed;
    // Presses 删除 or 作废 as the row asks; the reasons and choices are queued above.
    deleteButton ? f.form->Button7Click() : f.form->btnVoidClick();

    QStringList kinds;
    for (const auto &m : f.dialogs.messages)
        kinds << m.kind;
    QCOMPARE(kinds, asked);
    // Every question names the cheque it acts on.
    const QString name = u"222（收款单位，¥12.50）"_qs;
    if (deleteButton)
        QVERIFY2(f.dialogs.messages.first().text.startsWith(u"支票 "_qs + name + u"\n\n该支票已打印 1 次。"),
                 qPrintable(f.dialogs.messages.first().text));
    for (const auto &m : f.dialogs.messages)
        if (m.kind == u"ask")
            QVERIFY2(m.text.startsWith(u"作废支票 "_qs + name + u"？"), qPrintable(m.text));
    QCOMPARE(f.exists(id), exists);
    // The void state is read only while the row still exists.
    QCOMPARE(exists && log.State(id).isVoid, isVoid);
    const QList<ChequeLogEntry> entries = log.Entries(id);
    if (!exists) {
        QCOMPARE(entries.last().kind, ChequeLogKind::Deletion);
        QCOMPARE(entries.last().operatorName, u"出纳甲"_qs);
        QCOMPARE(QStringList({entries.last().number, entries.last().amount, entries.last().payee}),
                 QStringList({u"222"_qs, u"12.5"_qs, u"收款单位"_qs}));
    }
    if (isVoid) {
        // The only cheque is row 0, which after the void shows the trimmed reason and the
        // session's user.
        QCOMPARE(f.form->ListModel()->text(0, ChequeListModel::VoidReason), u"金额写错"_qs);
        QCOMPARE(f.form->ListModel()->text(0, ChequeListModel::VoidBy), u"出纳甲"_qs);
        // A void cheque is not opened for editing.
        f.dialogs.clear();
        // A void cheque is refused for editing with one notice, and no entry form is opened.
        f.form->Button5Click();
        QCOMPARE(f.dialogs.texts(), QStringList{u"提示：该支票已作废，不能修改！"_qs});
        QVERIFY(f.workArea.forms.isEmpty());
        // It is deleted after a plain question that says it is void.
        f.dialogs.clear();
        f.dialogs.answers = {true};
        // Deleting a void cheque asks one plain yes/no question, which says it is void, and the
        // Yes removes the row.
        f.form->Button7Click();
        QCOMPARE(f.dialogs.texts(),
                 QStringList{u"支票 "_qs + name + u"\n\n该支票已作废。您确定要删除选择行的数据吗？"});
        QVERIFY(!f.exists(id));
    }
}

// The status column and the status line: void rows greyed and left out of the sum; the log
// opens from the status cell and from 打印记录; printing printed cheques again says so.
void tst_Query::statusTotalsAndLog()
{
    Fixture f;
    // 0.1 and 0.2 sum to 0.30 for the status line; the 100 on the voided cheque is left out.
    const qint64 plain = f.cheque(today, 0.1, Transfer, u"1"_qs);
    const qint64 twice = f.cheque(today, 0.2, Transfer, u"2"_qs);
    const qint64 voided = f.cheque(today, 100, Transfer, u"3"_qs);
    ChequeLog log(f.db.data);
    // Two prints by two operators give the status 已打印 2 次, and two log rows whose second is the
    // reprint by 乙.
    QVERIFY(log.RecordPrint(twice, u"甲"_qs, u"p"_qs) && log.RecordPrint(twice, u"乙"_qs, u"q"_qs));
    QVERIFY(log.RecordPrint(voided, u"甲"_qs, u"p"_qs));
    QVERIFY(ChequeStore(f.db.data).Void(voided, u"x"_qs, u"甲"_qs));
    f.show();

    ChequeListModel *model = f.form->ListModel();
    QCOMPARE(f.listed(), (IdList{voided, twice, plain}));
    QCOMPARE(QStringList({model->text(0, ChequeListModel::Status), model->text(1, ChequeListModel::Status),
                          model->text(2, ChequeListModel::Status)}),
             QStringList({u"已作废"_qs, u"已打印 2 次"_qs, u"未打印"_qs}));
    // The void row's text is gray; other rows carry no foreground role.
    QCOMPARE(model->index(0, ChequeListModel::Payee).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QVERIFY(!model->index(1, ChequeListModel::Payee).data(Qt::ForegroundRole).isValid());
    QCOMPARE(f.form->lblTotals->text(), u"共 3 张支票（其中作废 1 张），未作废合计 0.30 元"_qs);

    // A double click on the Status column opens the cheque's log dialog instead of an entry form,
    // so nothing reaches the work area.
    f.form->DBAdvGrid1->setCurrentIndex(model->index(1, ChequeListModel::Status));
    f.form->DBAdvGrid1DblClick();
    auto *dialog = f.form->findChild<ChequeLogDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->Entries()->rowCount(), 2);
    QCOMPARE(dialog->Entries()->item(1, 1)->text(), u"重打"_qs);
    QCOMPARE(dialog->Entries()->item(1, 2)->text(), u"乙"_qs);
    dialog->close();
    QVERIFY(f.workArea.calls.isEmpty()); // the status cell opens no entry form

    // Printing several asks once and says how many were printed before or are void.
    QTest::keyClick(f.form->DBAdvGrid1, Qt::Key_A, Qt::ControlModifier);
    f.form->Button2Click();
    // Printing the three asks once. Two have recorded prints (twice and voided), and one is void.
    QCOMPARE(f.dialogs.lastText(), u"确定打印选中的 3 张支票吗？\n其中 2 张已打印过，1 张已作废。"_qs);
}

// 操作记录 shows the log of every cheque, one deleted since among them, narrowed by number.
void tst_Query::registerLogKeepsDeletedCheques()
{
    Fixture f;
    const qint64 deleted = f.cheque(today, 12.5, Transfer, u"00000105"_qs);
    f.cheque(today, 3, Transfer, u"00000106"_qs);
    // The deletion is logged with operator 甲; the cheque row is gone, but its log row stays.
    QVERIFY(ChequeStore(f.db.data).Delete(deleted, u"甲"_qs));
    f.show();
    QTest::mouseClick(f.form->btnRegisterLog, Qt::LeftButton);
    auto *dialog = f.form->findChild<RegisterLogDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    // The range comes from Now().date(), not from the fixed date the cheques carry.
    dialog->dtBegin->setDate(Now().date());
    dialog->dtEnd->setDate(Now().date());
    dialog->Search();
    // Cheque 00000106 was never printed, so the deletion is the only log row in range.
    QCOMPARE(dialog->Entries()->rowCount(), 1);
    QCOMPARE(dialog->Entries()->item(0, 1)->text(), u"删除"_qs);
    QCOMPARE(dialog->Entries()->item(0, 3)->text(), u"00000105"_qs);
    QCOMPARE(dialog->Entries()->item(0, 6)->text(), u"12.50"_qs);
    dialog->edtNumber->setText(u"00000106"_qs);
    // Narrowed to 00000106, which has no log rows, the table is empty.
    dialog->Search();
    QCOMPARE(dialog->Entries()->rowCount(), 0);
}

// A list within one page is totalled from its rows, a longer one counted on a thread of
// its own: both agree with the store's totals to the fen, void cheques left out.
void tst_Query::shortAndLongListsTotalAlike()
{
    Fixture f;
    // Awkward amounts, from half-fen values (1234.565, 0.005) and a text (12.30) to 99999999.99,
    // so both ways of totalling must agree to the fen.
    for (const QVariant &amount : {QVariant(0.1), QVariant(0.07), QVariant(10005.07), QVariant(99999999.99),
                                   QVariant(1234.565), QVariant(u"12.30"_qs), QVariant(0.005)})
        f.cheque(today, amount);
    // One voided 3.33, so the voided count is 1 in both passes and its amount is kept out of the
    // sum.
    QVERIFY(ChequeStore(f.db.data).Void(f.cheque(today, 3.33), u"x"_qs, u"甲"_qs));
    ChequeFilter todays;
    todays.begin = todays.end = today;
    // The first pass fits in one page, so no background count starts; the second adds a full page,
    // and the count runs on a thread.
    for (const bool longList : {false, true}) {
        if (longList) {
            QVERIFY(f.db.data.database().transaction());
            for (int i = 0; i < ChequeListModel::PageSize; ++i)
                f.cheque(today, 0.01 * (i + 1));
            QVERIFY(f.db.data.database().commit());
        }
        ChequeListModel model;
        model.setList(f.db.data, todays);
        QCOMPARE(model.countingTotals(), longList);
        model.waitForTotals();
        ChequeStore store(f.db.data);
        // The store's own totals over the same filter and plan are the reference both passes are
        // checked against.
        const ListTotals expected = store.Totals(todays, store.Plan(todays));
        QCOMPARE(model.rowCount(), int(expected.rows));
        QCOMPARE(model.totals().rows, expected.rows);
        QCOMPARE(model.totals().voided, qint64(1));
        QCOMPARE(model.totals().fen, expected.fen);
    }
}

// A click on a header sorts the whole list by that column, every page in order with no
// row lost or repeated; a second click turns it round.
void tst_Query::headerClickSortsEveryPage()
{
    Fixture f;
    const int count = 2 * ChequeListModel::PageSize + 10;
    QVERIFY(f.db.data.database().transaction());
    for (int i = 0; i < count; ++i)
        f.cheque(today, 1 + (i * 7) % 13, Transfer, QString::number(i));
    QVERIFY(f.db.data.database().commit());
    f.show();
    const QString totals = f.form->lblTotals->text();
    ChequeListModel *model = f.form->ListModel();
    QHeaderView *header = f.form->DBAdvGrid1->horizontalHeader();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Changing the sort indicator re-sorts the whole list; waitForTotals waits for it to be
        // counted again.
        header->setSortIndicator(ChequeListModel::Amount, order);
        model->waitForTotals();
        QCOMPARE(model->rowCount(), count);
        QList<QPair<double, qint64>> shown;
        // From the end first, so that pages are read counted from both ends.
        for (int row = count - 1; row >= 0; --row)
            shown.prepend({model->text(row, ChequeListModel::Amount).toDouble(),
                           model->text(row, ChequeListModel::Id).toLongLong()});
        QList<QPair<double, qint64>> sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        // Pairs sorted by amount then id, reversed for descending order, so ties must be ordered
        // by id in the same direction as the sort.
        if (order == Qt::DescendingOrder)
            std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(shown, sorted);
        const IdList ids = f.listed();
        // As many distinct ids as rows: no row lost or repeated across pages.
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), count);
        // Sorting does not change the totals in the status line.
        QCOMPARE(f.form->lblTotals->text(), totals);
    }
}

// Rows another cashier writes or deletes between two page reads neither repeat nor skip
// a row of the newest-first list: the next page follows the last key seen.
void tst_Query::pagesFollowTheKeysSeen()
{
    Fixture f;
    const int count = 2 * ChequeListModel::PageSize + 10;
    QVERIFY(f.db.data.database().transaction());
    IdList ids; // newest first
    for (int i = 0; i < count; ++i)
        ids.prepend(f.cheque(today, 1 + i, Transfer, QString::number(i)));
    QVERIFY(f.db.data.database().commit());
    ChequeFilter todays;
    todays.begin = todays.end = today;
    ChequeListModel model;
    model.setList(f.db.data, todays);
    model.waitForTotals();
    const int last = ChequeListModel::PageSize - 1;
    // Reading this row loads the first page only.
    QCOMPARE(model.text(last, ChequeListModel::Id).toLongLong(), ids.at(last));

    {
        // A second connection writes two newer cheques between page reads. The block closes it
        // before the next page is read.
        TDataConnect other;
        QVERIFY(other.ConnectDB());
        QVERIFY(other.ExecCommand(QStringLiteral("insert into BCheckList (CPRQ, ZPLX, JE) values (?, ?, 5), (?, ?, 6)"),
                                  {today, Transfer, today, Transfer}));
    }
    // The second page still starts after the last key seen, so its rows match the ids from before
    // the insert.
    for (int row = last + 1; row < 2 * ChequeListModel::PageSize; ++row)
        QCOMPARE(model.text(row, ChequeListModel::Id).toLongLong(), ids.at(row));
}

void tst_Query::refreshKeepsTheCurrentCheque_data()
{
    QTest::addColumn<bool>("deleteButton"); // 删除, else 作废
    QTest::newRow("void") << false;
    QTest::newRow("delete") << true;
}

// 作废 and 删除 show the list again on the cheque the cashier was at, though another
// cashier has written a newer cheque meanwhile (one row down); after a deletion, on the
// next older one.
void tst_Query::refreshKeepsTheCurrentCheque()
{
    QFETCH(bool, deleteButton);
    Fixture f;
    // One page plus 40 rows, so the current cheque sits on the second page.
    const int count = ChequeListModel::PageSize + 40;
    QVERIFY(f.db.data.database().transaction());
    IdList ids; // newest first
    for (int i = 0; i < count; ++i)
        ids.prepend(f.cheque(today, 1 + i, Transfer, QString::number(i)));
    QVERIFY(f.db.data.database().commit());
    const int row = ChequeListModel::PageSize + 5;
    // Printed, so 删除 asks the three-way question, and the queued No deletes all the same. 作废 takes
    // the queued reason.
    QVERIFY(ChequeLog(f.db.data).RecordPrint(ids.at(row), u"甲"_qs, u"p"_qs));
    f.show();
    f.selectId(ids.at(row));
    // A newer cheque written after the show pushes every row down by one.
    f.cheque(today, 7);
    f.dialogs.choices = {Dialogs::Choice::No}; // delete the printed cheque all the same
    f.dialogs.typedTexts = {u"写错"_qs};
    deleteButton ? f.form->Button7Click() : f.form->btnVoidClick();

    const qint64 current = f.form->CurrentId().toLongLong();
    // After a void the same cheque stays current; after a deletion the next older one does. Either
    // way it sits at row + 1, below the new cheque.
    QCOMPARE(current, deleteButton ? ids.at(row + 1) : ids.at(row));
    QCOMPARE(f.form->DBAdvGrid1->currentIndex().row(), row + 1);
}

// A page that cannot be read (its table dropped under the list) is said once, and its rows
// say they could not be read instead of showing as empty cheques.
void tst_Query::unreadablePageSaysSoOnce()
{
    Fixture f;
    const int count = 3 * ChequeListModel::PageSize;
    QVERIFY(f.db.data.database().transaction());
    for (int i = 0; i < count; ++i)
        f.cheque(today, 1 + i, Transfer, QString::number(i));
    QVERIFY(f.db.data.database().commit());
    // Showing waits for the count, and only the first page has been read.
    f.show();
    ChequeListModel *model = f.form->ListModel();
    {
        TDataConnect other;
        QVERIFY(other.ConnectDB());
        // A second connection drops the table, so every page not yet read fails to load.
        QVERIFY(other.ExecCommand(QStringLiteral("drop table BCheckList")));
    }
    const QString first = model->text(0, ChequeListModel::Number);
    // Rows on unread pages, including the second page read twice, show the placeholder date and an
    // empty id, never an empty cheque.
    for (const int row : {ChequeListModel::PageSize, count - 1, ChequeListModel::PageSize + 1}) {
        QCOMPARE(model->text(row, ChequeListModel::Date), u"（无法读取）"_qs);
        QCOMPARE(model->text(row, ChequeListModel::Id), QString());
    }
    QCOMPARE(model->text(0, ChequeListModel::Number), first); // the page read before stays
    // The warning is not shown during the reads. It comes from the event loop, once, and further
    // event processing adds no second one.
    QVERIFY(f.dialogs.messages.isEmpty());                    // not in the middle of a paint
    QTRY_COMPARE(f.dialogs.messages.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, u"warning"_qs);
    QVERIFY2(f.dialogs.messages.first().text.startsWith(u"提示：支票列表有些行无法读取"_qs),
             qPrintable(f.dialogs.messages.first().text));
}

QTEST_MAIN(tst_Query)
#include "tst_query.moc"
