// The base data form driven through its widgets against a real database, the drawer
// account and cheque book pages among them.
#include "basedata/BaseDataForm.h"
#include "basedata/ChequeBookPages.h"
#include "basedata/DBGrid.h"
#include "core/ChequeTypes.h"
#include "data/ChequeBooks.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"
#include "data/Operators.h"
#include "data/Passwords.h"
#include "data/Session.h"
#include "kit/WorkArea.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingWorkArea.h"
#include "testing/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Type keys of the transfer and cash cheque types. The account and book pages match check boxes,
// combo data and stored rows by these keys, so the tests use them rather than display names.
const QString Transfer = ChequeTypes::Transfer().type;
const QString Cash = ChequeTypes::Cash().type;

// One page of the form as the tests drive it.
struct PageUi {
    // Index of the page in PageControl1. load and doubleClickHeader switch to it first, so the
    // grid is on the visible page and its cells have real rectangles to click.
    int tab;
    DBGrid *grid;
    QLineEdit *id;
    QLineEdit *name;
    QPushButton *save;
    QPushButton *del;
    // Table and name column that the database checks read through column() and row(). They are
    // spliced into the SQL text, so they must be plain identifiers.
    QString table;
    QString nameColumn;
    // Expected dialog texts. They are compared whole against what RecordingDialogs recorded, so a
    // change in wording on the form must be made here too.
    QString emptyMessage;
    QString duplicateMessage;
    QString deleteQuestion;
    QLineEdit *password = nullptr; // operators only: a new one needs a password
};

// Each test builds its own Fixture, so every test starts from a fresh database, empty recorders
// and a newly shown form. services is declared after db, dialogs, area and session because it is
// built from references to them.
struct Fixture {
    TestDatabase db;
    RecordingDialogs dialogs;
    RecordingWorkArea area;
    Session session;
    Services services{db.data, dialogs, area, session};
    // A QPointer goes null once the form is deleted. The close test can then check that the form
    // freed itself, and the destructor's delete of a null pointer does nothing.
    QPointer<TfrmBase> form;

    Fixture()
    {
        form = new TfrmBase(services);
        // A real size and show() give the grids geometry. visualRect, the clicks at fixed points
        // and the viewport height used in the header test depend on it.
        form->resize(890, 560);
        form->show();
    }
    ~Fixture() { delete form; }

    // Maps a page name to its widgets and expectations. The braces fill PageUi in field order, and
    // only the operators entry supplies the trailing password editor, so the others keep nullptr.
    PageUi page(const QString &which) const
    {
        TfrmBase *f = form;
        if (which == u"operators")
            return {0,
                    f->dbUserGrid,
                    f->edtUserID,
                    f->edtUser,
                    f->btnUserSave,
                    f->btnDelUser,
                    "QNUser",
                    "UserName",
                    "提示：请输入操作员！",
                    "提示：该操作员已经存在！",
                    "确定要删除该操作员？",
                    f->edtPwd};
        if (which == u"purposes")
            return {1,
                    f->dbUseGrid,
                    f->edtUseID,
                    f->edtUse,
                    f->btnSaveUse,
                    f->btnDelUse,
                    "YTList",
                    "YT",
                    "提示：请输入用途！",
                    "提示：该用途已经存在！",
                    "确定要删除该用途？"};
        // Any name other than "operators" or "purposes" lands here, on the payees page at tab 2.
        return {2,
                f->dbSKRGrid,
                f->edtSKRID,
                f->edtSKR,
                f->Button2,
                f->btnDelSKR,
                "SKRList",
                "SKR",
                "提示：请输入收款人！",
                "提示：该收款人已经存在！",
                "确定要删除该收款人？"};
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        // QVERIFY2 returns only from this helper on failure. The failure is still recorded with
        // the SQL and the database's last error, but the calling test keeps running.
        QVERIFY2(db.data.ExecCommand(sql, values), qPrintable(sql + u": " + db.data.LastError()));
    }

    // The values of one column, in key order; null reads as "<null>".
    QStringList column(const QString &table, const QString &name)
    {
        QStringList result;
        // Sorting by ID keeps rows in insertion order. For example, rows inserted as A then B read
        // back as [A, B], and a rename keeps its position in the list.
        auto query = db.data.OpenQuery(u"select " + name + u" from " + table + u" order by ID");
        // The query already stands on its first row, so the loop reads before it advances. An
        // empty result fails isValid at once and yields an empty list.
        for (bool ok = query->isValid(); ok; ok = query->next())
            result << (query->value(0).isNull() ? QStringLiteral("<null>") : query->value(0).toString());
        return result;
    }

    QSqlRecord row(const QString &table, const QString &nameColumn, const QString &name)
    {
        // The name is bound as a parameter. Only the first matching row is read, and no match
        // gives an empty QSqlRecord, which tests detect with isEmpty or get null values from.
        auto query = db.data.OpenQuery(u"select * from " + table + u" where " + nameColumn + u" = ?", {name});
        return query->isValid() ? query->record() : QSqlRecord();
    }

    int rowOf(const PageUi &p, const QString &name) const
    {
        // Searches column 1, the visible name column; column 0 is the hidden ID. The match is on
        // display text and returns the first hit, or -1 when the grid no longer lists the name.
        for (int r = 0; r < p.grid->model()->rowCount(); ++r)
            if (p.grid->model()->index(r, 1).data().toString() == name)
                return r;
        return -1;
    }

    // Double clicks the name cell of the row listing name, as the user would.
    void load(const PageUi &p, const QString &name)
    {
        // The grid must be on the current tab to be visible before its cell can be located and
        // clicked.
        form->PageControl1->setCurrentIndex(p.tab);
        const int r = rowOf(p, name);
        QVERIFY2(r >= 0, qPrintable(name));
        // QTest sends a lone double-click event to a widget; a real one follows a press.
        const QPoint cell = p.grid->visualRect(p.grid->model()->index(r, 1)).center();
        QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(p.grid->viewport(), Qt::LeftButton, {}, cell);
    }

    // Double clicks the column header: acts on the current row.
    void doubleClickHeader(const PageUi &p)
    {
        form->PageControl1->setCurrentIndex(p.tab);
        // A point near the left of the header strip. The hidden ID column takes no width, so it
        // falls on the name column's header, which the grid's event filter also turns into
        // DblClick.
        QTest::mouseDClick(p.grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    }

    // Both accessors dereference the form. They are only valid while the form is alive, which is
    // not the case after the close test's deferred delete.
    DrawerAccountPage &accounts() { return *form->accountPage; }
    ChequeBookPage &books() { return *form->bookPage; }

    // Types an account into the editors, used for and the default of the given types.
    void typeAccount(const QString &bank, const QString &number, const QStringList &used, const QStringList &defaults)
    {
        accounts().edtDrawerBank->setText(bank);
        accounts().edtDrawerAccount->setText(number);
        // usedFor and defaultOf run parallel to ChequeTypes::All() by index. Every box is set
        // explicitly, so types missing from the lists are unchecked and earlier state does not
        // leak in.
        for (int i = 0; i < accounts().usedFor.size(); ++i) {
            accounts().usedFor[i]->setChecked(used.contains(ChequeTypes::All()[i].type));
            accounts().defaultOf[i]->setChecked(defaults.contains(ChequeTypes::All()[i].type));
        }
    }

    void chooseBookType(const QString &type)
    {
        // findData returns -1 when the combo does not offer the type. That empties the selection
        // and fails the check that follows.
        books().cbbBookType->setCurrentIndex(books().cbbBookType->findData(type));
        QVERIFY(books().cbbBookType->currentIndex() >= 0);
    }

    QStringList cells(QTableWidget *grid, int row)
    {
        QStringList result;
        for (int c = 0; c < grid->columnCount(); ++c)
            result << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return result;
    }
};

// Shared by the data functions of the tests that run once per page. addPageRows supplies one row
// for each of the three pages.
void addPageColumn()
{
    QTest::addColumn<QString>("page");
}

void addPageRows()
{
    QTest::newRow("operators") << "operators";
    QTest::newRow("purposes") << "purposes";
    QTest::newRow("payees") << "payees";
}

}

class TestBaseData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each _data slot fills the table that QtTest feeds, row by row, to the slot of the same name
    // without the suffix.
    void listsShowTheirColumns_data();
    void listsShowTheirColumns();
    void insertsANewRowAndRefusesItsDuplicate_data();
    void insertsANewRowAndRefusesItsDuplicate();
    void refusesABlankName_data();
    void refusesABlankName();
    void renameToAnExistingName_data();
    void renameToAnExistingName();
    void renamingTheLoggedInOperator();
    void operatorsKeepSomeoneToLogIn_data();
    void operatorsKeepSomeoneToLogIn();
    void storesOddCharactersExactly();
    void nullColumnsKeepTheEditorsText();
    void vanishedRowTurnsTheNextSaveIntoAnInsert_data();
    void vanishedRowTurnsTheNextSaveIntoAnInsert();
    void doubleClickOnAnEmptyGridDoesNothing();
    void headerDoubleClickLoadsTheCurrentRow();
    void adminKeepsItsNameAndCannotBeDeleted();
    void adminLockLastsUntilASaveOrADelete();
    void otherLetterCaseIsNotProtected();
    void passwordIsKeptOrReplaced();
    void savedOperatorsLogIn();
    void operatorRefusesAQuoteTheLoginWouldRefuse_data();
    void operatorRefusesAQuoteTheLoginWouldRefuse();
    void newOperatorNeedsAPassword_data();
    void newOperatorNeedsAPassword();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void failedSaveKeepsTheEditors_data();
    void failedSaveKeepsTheEditors();
    void refusedListQueryIsShown();
    void closeButtonRemovesTheTabAndFreesTheForm();
    void accountsAreSavedWithOneDefaultPerType();
    void accountRefusals_data();
    void accountRefusals();
    void deletingAnAccount();
    void registersACheckBook();
    void bookRefusals_data();
    void bookRefusals();
    void bookNeedsAnAccount();
};

void TestBaseData::listsShowTheirColumns_data()
{
    addPageColumn();
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");
    // The widths start with the hidden ID column's 0. That column is checked with isColumnHidden,
    // not by width. The payees list gives four widths for five columns, so its last column's width
    // is not checked.
    QTest::newRow("operators") << "operators" << QStringList{"ID", "操作员", "附加说明"} << QList<int>{0, 100, 150};
    QTest::newRow("purposes") << "purposes" << QStringList{"ID", "用途"} << QList<int>{0, 200};
    QTest::newRow("payees") << "payees" << QStringList{"ID", "收款单位", "银行账号", "开户银行", "附加说明"}
                            << QList<int>{0, 200, 100, 100};
}

void TestBaseData::listsShowTheirColumns()
{
    QFETCH(QString, page);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    Fixture f;
    const PageUi p = f.page(page);
    QStringList shown;
    for (int c = 0; c < p.grid->model()->columnCount(); ++c)
        shown << p.grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shown, headers); // the password column is never listed
    QVERIFY(p.grid->isColumnHidden(0));
    // Starts at 1 because column 0 is hidden and its width is not meaningful.
    for (int c = 1; c < widths.size(); ++c)
        QCOMPARE(p.grid->columnWidth(c), widths[c]);
    // Only the payee list lets the user drag column borders; the other two keep fixed columns.
    QCOMPARE(p.grid->horizontalHeader()->sectionResizeMode(1),
             page == u"payees" ? QHeaderView::Interactive : QHeaderView::Fixed);
    // On a freshly shown form nothing is loaded, so delete is disabled and the ID editor stays
    // hidden.
    QVERIFY(!p.del->isEnabled());
    QVERIFY(p.id->isHidden());
}

void TestBaseData::insertsANewRowAndRefusesItsDuplicate_data()
{
    addPageColumn();
    addPageRows();
}

void TestBaseData::insertsANewRowAndRefusesItsDuplicate()
{
    QFETCH(QString, page);
    Fixture f;
    const PageUi p = f.page(page);
    // Counted from the table rather than assumed zero, because the test database may already hold
    // rows, such as the seeded admin operator.
    const int before = f.column(p.table, p.nameColumn).size();

    // Surrounding blanks test trimming: the stored name, the grid cell and the duplicate check all
    // use "Kasse Nord".
    p.name->setText(QStringLiteral("  Kasse Nord  "));
    if (p.password)
        p.password->setText(QStringLiteral("pw"));
    p.save->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.column(p.table, p.nameColumn).size(), before + 1);
    QCOMPARE(f.column(p.table, p.nameColumn).last(), QStringLiteral("Kasse Nord"));
    // The list is reloaded with the new row current, the editors wait for the next row.
    QCOMPARE(p.grid->CellText(1), QStringLiteral("Kasse Nord"));
    QVERIFY(p.name->text().isEmpty());
    QVERIFY(p.id->text().isEmpty());
    QVERIFY(!p.del->isEnabled());
    QCOMPARE(f.form->focusWidget(), p.name);

    // The same name in other letter case is a duplicate too.
    f.form->setFocus();
    p.name->setText(QStringLiteral("KASSE NORD"));
    p.save->click();
    QCOMPARE(f.dialogs.texts(), QStringList{p.duplicateMessage});
    // The duplicate refusal is recorded as a "notice", not a warning.
    QCOMPARE(f.dialogs.messages.last().kind, QStringLiteral("notice"));
    QCOMPARE(f.column(p.table, p.nameColumn).size(), before + 1);
    QCOMPARE(p.name->text(), QStringLiteral("KASSE NORD"));
    QCOMPARE(f.form->focusWidget(), p.name);
}

void TestBaseData::refusesABlankName_data()
{
    addPageColumn();
    QTest::addColumn<QString>("name");
    for (const char *page : {"operators", "purposes", "payees"}) {
        // Both an empty name and one of blanks only must be refused, which gives two rows for each
        // of the three pages.
        QTest::addRow("%s empty", page) << page << "";
        QTest::addRow("%s blanks", page) << page << "   ";
    }
}

void TestBaseData::refusesABlankName()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    Fixture f;
    const PageUi p = f.page(page);
    const QStringList before = f.column(p.table, p.nameColumn);
    p.name->setText(name);
    p.save->click();
    QCOMPARE(f.dialogs.texts(), QStringList{p.emptyMessage});
    // Comparing the whole column shows nothing was inserted or changed, not just that the count
    // held.
    QCOMPARE(f.column(p.table, p.nameColumn), before);
    QCOMPARE(f.form->focusWidget(), p.name);
}

void TestBaseData::renameToAnExistingName_data()
{
    addPageColumn();
    QTest::addColumn<bool>("accepted");
    // An operator's name is a login: two alike would leave the login guessing.
    QTest::newRow("operators") << "operators" << false;
    QTest::newRow("purposes") << "purposes" << true;
    QTest::newRow("payees") << "payees" << true;
}

void TestBaseData::renameToAnExistingName()
{
    QFETCH(QString, page);
    QFETCH(bool, accepted);
    Fixture f;
    const PageUi p = f.page(page);
    // Rows are inserted behind the form's back. FormShow reloads the lists so the grids show them
    // before load() looks for a name.
    f.exec(u"insert into " + p.table + u" (" + p.nameColumn + u") values ('Anna')");
    f.exec(u"insert into " + p.table + u" (" + p.nameColumn + u") values ('Bob')");
    f.form->FormShow();
    const QStringList before = f.column(p.table, p.nameColumn);

    f.load(p, QStringLiteral("Bob"));
    QCOMPARE(p.name->text(), QStringLiteral("Bob"));
    QVERIFY(p.del->isEnabled());
    // Differs from the other row only in letter case. Operators treat it as a duplicate; the other
    // pages accept it and store it as typed.
    p.name->setText(QStringLiteral("ANNA"));
    p.save->click();
    if (accepted) {
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.column(p.table, p.nameColumn),
                 QStringList(before).replaceInStrings(QStringLiteral("Bob"), QStringLiteral("ANNA")));
        return;
    }
    QCOMPARE(f.dialogs.texts(), QStringList{p.duplicateMessage});
    QCOMPARE(f.column(p.table, p.nameColumn), before);
    QCOMPARE(p.name->text(), QStringLiteral("ANNA"));

    // Its own name in other letters is no one else's.
    f.dialogs.clear();
    // A case change of the row's own name must not count as a duplicate, so the duplicate check
    // has to leave the edited row out.
    p.name->setText(QStringLiteral("BOB"));
    p.save->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.column(p.table, p.nameColumn),
             QStringList(before).replaceInStrings(QStringLiteral("Bob"), QStringLiteral("BOB")));
}

void TestBaseData::operatorsKeepSomeoneToLogIn_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("message");
    // Two refusals: deleting the operator the session is logged in as, and deleting the only
    // operator left.
    QTest::newRow("the one logged in") << "loggedIn"
                                       << "提示：当前登录的操作员不能删除！";
    QTest::newRow("the last one left") << "last"
                                       << "提示：最后一个操作员不能删除！";
}

void TestBaseData::operatorsKeepSomeoneToLogIn()
{
    QFETCH(QString, deleted);
    QFETCH(QString, message);
    Fixture f;
    f.exec(QStringLiteral("insert into QNUser (UserName) values ('甲')"));
    f.exec(QStringLiteral("insert into QNUser (UserName) values ('乙')"));
    // The ID of the second operator is read from the first row of the query and kept as a string,
    // in the form the session stores it.
    const QString loggedIn =
        f.db.data.OpenQuery(QStringLiteral("select ID from QNUser where UserName = '乙'"))->value(0).toString();
    if (deleted == u"last")
        f.exec(QStringLiteral("delete from QNUser where UserName <> '甲'"));
    else
        f.session.CurrentUserID = loggedIn;
    f.form->FormShow();
    const QStringList before = f.column("QNUser", "UserName");

    const PageUi p = f.page(QStringLiteral("operators"));
    f.load(p, deleted == u"last" ? QStringLiteral("甲") : QStringLiteral("乙"));
    // A Yes is queued in case a question is asked. The single recorded text then proves that the
    // refusal came first and no question was shown.
    f.dialogs.answers = {true};
    p.del->click();
    QCOMPARE(f.dialogs.texts(), QStringList{message}); // refused before the question
    QCOMPARE(f.column("QNUser", "UserName"), before);
    QVERIFY(p.del->isEnabled());
}

void TestBaseData::storesOddCharactersExactly()
{
    Fixture f;
    // Quotes, percent, underscore, backslash, an SQL comment and a statement separator. Each must
    // be stored and read back character for character on the pages that allow them.
    const QString name = QStringLiteral("O'Brien \"&\" 100%_\\ 财务'部");
    const QString remark = QStringLiteral("it's 'quoted'\n第二行 -- ; drop table YTList");

    // An operator's name and password hold no single quote (the login refuses one).
    const QString operatorName = QStringLiteral("\"&\" 100%_\\ 财务部");
    // The name is padded with blanks and the remark with a leading newline and trailing blanks.
    // The stored values are trimmed at both ends, while the newline inside the remark survives.
    f.form->edtUser->setText(u"  " + operatorName + u"  ");
    f.form->edtPwd->setText(QStringLiteral("pa\"ss% _"));
    f.form->edtRemark->setPlainText(u"\n" + remark + u"  ");
    f.form->btnUserSave->click();
    QSqlRecord user = f.row("QNUser", "UserName", operatorName);
    QVERIFY(!user.isEmpty());
    QCOMPARE(user.value("Remark").toString(), remark);
    // The stored password is checked through Passwords::Verify, not by text, because Psw is
    // compared only through Verify.
    QVERIFY(Passwords::Verify(user.value("Psw").toString(), QStringLiteral("pa\"ss% _")));

    f.form->edtUse->setText(name);
    f.form->btnSaveUse->click();
    QCOMPARE(f.column("YTList", "YT"), QStringList{name});

    f.form->edtSKR->setText(name);
    // The bank is stored without its surrounding blanks, while the blanks inside the account
    // number are kept as typed.
    f.form->edtKHYH->setText(QStringLiteral(" 建设银行'北京'分行 "));
    f.form->edtYHZH->setText(QStringLiteral("1100 '0000' 1234"));
    f.form->edtSRemark->setPlainText(remark);
    f.form->Button2->click();
    const QSqlRecord payee = f.row("SKRList", "SKR", name);
    QCOMPARE(payee.value("KHYH").toString(), QStringLiteral("建设银行'北京'分行"));
    QCOMPARE(payee.value("YHZH").toString(), QStringLiteral("1100 '0000' 1234"));
    QCOMPARE(payee.value("Remark").toString(), remark);
    QVERIFY(f.dialogs.messages.isEmpty());

    // And they come back into the editors unchanged; a duplicate with quotes is still found.
    const PageUi payees = f.page("payees");
    f.load(payees, name);
    QCOMPARE(f.form->edtSKR->text(), name);
    QCOMPARE(f.form->edtSRemark->toPlainText(), remark);
    // Clearing the ID makes the next save an insert of the same name, which must still be found as
    // a duplicate despite the quotes.
    f.form->edtSKRID->clear();
    f.form->Button2->click();
    QCOMPARE(f.dialogs.texts(), QStringList{payees.duplicateMessage});
}

void TestBaseData::nullColumnsKeepTheEditorsText()
{
    Fixture f;
    // Null columns in each table, to see which editors a null overwrites when a row is loaded.
    f.exec("insert into QNUser (UserName, Psw, Remark) values ('bob', null, null)");
    f.exec("insert into YTList (YT) values (null)");
    f.exec("insert into SKRList (SKR, KHYH, YHZH, Remark) values (null, null, null, null)");
    f.exec("insert into SKRList (SKR, KHYH, YHZH, Remark) values ('乙方', null, '6222', null)");
    f.form->FormShow();

    // Text typed before loading. Afterwards it shows which editors the loaded row replaced and
    // which it left alone.
    f.form->edtUser->setText("typed");
    f.form->edtPwd->setText("secret");
    f.form->edtRemark->setPlainText("kept remark");
    f.load(f.page("operators"), "bob");
    QCOMPARE(f.form->edtUser->text(), QStringLiteral("bob"));
    QCOMPARE(f.form->edtRemark->toPlainText(), QStringLiteral("kept remark"));
    QVERIFY(f.form->edtPwd->text().isEmpty()); // a typed password never carries over to another row

    // A null purpose empties its editor.
    f.form->edtUse->setText("typed");
    f.form->PageControl1->setCurrentIndex(1);
    // The handler is called directly on row 0, the null-named row, since a click by name cannot
    // aim at a cell with empty text.
    f.form->dbUseGrid->setCurrentIndex(f.form->dbUseGrid->model()->index(0, 1));
    f.form->dbUseGridDblClick();
    QVERIFY(f.form->edtUse->text().isEmpty());
    // The ID editor is filled even though the name is null, which shows the row was loaded.
    QVERIFY(!f.form->edtUseID->text().isEmpty());

    // A null payee name empties its editor; the other null columns keep what the editors held.
    f.form->edtSKR->setText("typed");
    f.form->edtKHYH->setText("bank kept");
    f.form->edtYHZH->setText("account kept");
    f.form->edtSRemark->setPlainText("remark kept");
    f.form->PageControl1->setCurrentIndex(2);
    f.form->dbSKRGrid->setCurrentIndex(f.form->dbSKRGrid->model()->index(0, 1));
    f.form->dbSKRGridDblClick();
    QVERIFY(f.form->edtSKR->text().isEmpty());
    QCOMPARE(f.form->edtKHYH->text(), QStringLiteral("bank kept"));
    QCOMPARE(f.form->edtYHZH->text(), QStringLiteral("account kept"));
    QCOMPARE(f.form->edtSRemark->toPlainText(), QStringLiteral("remark kept"));

    // On the second payee the non-null account number overwrites its editor, while the null bank
    // leaves the bank editor as it was.
    f.load(f.page("payees"), "乙方");
    QCOMPARE(f.form->edtSKR->text(), QStringLiteral("乙方"));
    QCOMPARE(f.form->edtKHYH->text(), QStringLiteral("bank kept"));
    QCOMPARE(f.form->edtYHZH->text(), QStringLiteral("6222"));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestBaseData::vanishedRowTurnsTheNextSaveIntoAnInsert_data()
{
    addPageColumn();
    addPageRows();
}

void TestBaseData::vanishedRowTurnsTheNextSaveIntoAnInsert()
{
    QFETCH(QString, page);
    Fixture f;
    const PageUi p = f.page(page);
    f.exec(u"insert into " + p.table + u" (" + p.nameColumn + u") values ('旧')");
    f.form->FormShow();
    f.load(p, QStringLiteral("旧"));
    QVERIFY(!p.id->text().isEmpty());

    // The row is deleted behind the grid without a reload, so the grid still offers it.
    f.exec(u"delete from " + p.table + u" where " + p.nameColumn + u" = '旧'");
    f.load(p, QStringLiteral("旧")); // the grid still lists it
    // Loading finds no row: the ID is cleared and the name editor keeps the grid's text. An empty
    // ID then makes the next save an insert.
    QVERIFY(p.id->text().isEmpty());
    QCOMPARE(p.name->text(), QStringLiteral("旧"));
    QVERIFY(!p.del->isEnabled()); // nothing loaded, nothing to delete

    p.name->setText(QStringLiteral("新"));
    if (p.password)
        p.password->setText(QStringLiteral("pw"));
    p.save->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.column(p.table, p.nameColumn).contains(QStringLiteral("新")));
}

void TestBaseData::doubleClickOnAnEmptyGridDoesNothing()
{
    Fixture f;
    // Operators are left out because their list always holds at least the seeded admin.
    for (const char *page : {"purposes", "payees"}) {
        const PageUi p = f.page(page);
        QCOMPARE(p.grid->RowCount(), 0);
        p.name->setText("typed");
        f.form->PageControl1->setCurrentIndex(p.tab);
        // A double click on empty viewport space with no press before it. DblClick is reported,
        // but with no current row the handler must change nothing.
        QTest::mouseDClick(p.grid->viewport(), Qt::LeftButton, {}, QPoint(60, 60));
        f.doubleClickHeader(p);
        QCOMPARE(p.name->text(), QStringLiteral("typed"));
        QVERIFY(p.id->text().isEmpty());
        QVERIFY(!p.del->isEnabled());
    }
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestBaseData::headerDoubleClickLoadsTheCurrentRow()
{
    Fixture f;
    f.exec("insert into YTList (YT) values ('货款')");
    f.exec("insert into YTList (YT) values ('工资')");
    f.form->FormShow();
    const PageUi p = f.page("purposes");
    f.doubleClickHeader(p); // the first row is current after a load
    QCOMPARE(p.name->text(), QStringLiteral("货款"));

    const int second = f.rowOf(p, QStringLiteral("工资"));
    // A click selects the second row, and the double click lands near the bottom of the tall
    // viewport, below both rows. The current row is loaded even though no cell was hit.
    QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {},
                      p.grid->visualRect(p.grid->model()->index(second, 1)).center());
    QTest::mouseDClick(p.grid->viewport(), Qt::LeftButton, {}, QPoint(100, p.grid->viewport()->height() - 5));
    QCOMPARE(p.name->text(), QStringLiteral("工资"));
}

void TestBaseData::adminKeepsItsNameAndCannotBeDeleted()
{
    Fixture f; // admin's password is "admin-pass"
    const PageUi p = f.page("operators");
    // Loading admin disables the name editor and leaves the password editor empty. Delete is
    // enabled but refused when clicked.
    f.load(p, "admin");
    QCOMPARE(f.form->edtUser->text(), QStringLiteral("admin"));
    QVERIFY(!f.form->edtUser->isEnabled());
    QVERIFY(f.form->edtPwd->text().isEmpty());
    QVERIFY(f.form->btnDelUser->isEnabled());

    f.dialogs.answers = {true};
    f.form->btnDelUser->click();
    QCOMPARE(f.dialogs.texts(), QStringList{"提示：管理员不能删除！"});
    // The queued answer was not consumed, so the refusal came without the confirmation question.
    QCOMPARE(f.dialogs.answers.size(), 1); // no question was asked
    QVERIFY(f.column("QNUser", "UserName").contains("admin"));
    f.dialogs.clear();

    // The blanks around the new password are trimmed, so "n3w\"Secret" is what must verify.
    f.form->edtPwd->setText(" n3w\"Secret ");
    f.form->edtRemark->setPlainText("出纳主管");
    f.form->btnUserSave->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    const QSqlRecord admin = f.row("QNUser", "UserName", "admin");
    QVERIFY(Passwords::Verify(admin.value("Psw").toString(), "n3w\"Secret"));
    QVERIFY(!Passwords::Verify(admin.value("Psw").toString(), "admin-pass"));
    QCOMPARE(admin.value("Remark").toString(), QStringLiteral("出纳主管"));
    // Only admin remains, so the save updated admin in place rather than adding a row.
    QCOMPARE(f.column("QNUser", "UserName"), QStringList{"admin"});
    // After a successful save the editors reset for a new entry: the name is editable again,
    // delete is disabled and focus returns to the name editor.
    QVERIFY(f.form->edtUser->isEnabled());
    QVERIFY(!f.form->btnDelUser->isEnabled());
    QCOMPARE(f.form->focusWidget(), f.form->edtUser);
}

// The logged-in operator renamed in the base data stays the session's operator under the
// new name; renaming another leaves the session alone.
void TestBaseData::renamingTheLoggedInOperator()
{
    Fixture f;
    f.exec(QStringLiteral("insert into QNUser (UserName) values ('甲')"));
    f.exec(QStringLiteral("insert into QNUser (UserName) values ('乙')"));
    f.session.CurrentUserID =
        f.db.data.OpenQuery(QStringLiteral("select ID from QNUser where UserName = '乙'"))->value(0).toString();
    f.session.CurrentUserName = QStringLiteral("乙");
    f.form->FormShow();
    const PageUi p = f.page(QStringLiteral("operators"));
    f.load(p, QStringLiteral("甲"));
    f.form->edtUser->setText(QStringLiteral("甲一"));
    f.form->btnUserSave->click();
    // Renaming a different operator must not change the session's name.
    QCOMPARE(f.session.CurrentUserName, QStringLiteral("乙"));
    f.load(p, QStringLiteral("乙"));
    f.form->edtUser->setText(QStringLiteral("乙二"));
    f.form->btnUserSave->click();
    // The session matches the renamed row by ID, so it takes the new name.
    QCOMPARE(f.session.CurrentUserName, QStringLiteral("乙二"));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestBaseData::adminLockLastsUntilASaveOrADelete()
{
    Fixture f;
    f.exec("insert into QNUser (UserName, Remark) values ('bob', '')");
    f.exec("insert into QNUser (UserName, Remark) values ('carol', '')");
    f.form->FormShow();
    const PageUi p = f.page("operators");

    f.load(p, "admin");
    // Loading another row after admin leaves the name editor disabled. Only a save or a delete
    // lifts the lock, as the next lines check.
    f.load(p, "bob");
    QCOMPARE(f.form->edtUser->text(), QStringLiteral("bob"));
    QVERIFY(!f.form->edtUser->isEnabled());
    f.form->btnUserSave->click();
    QVERIFY(f.form->edtUser->isEnabled());

    f.load(p, "admin");
    f.load(p, "carol");
    QVERIFY(!f.form->edtUser->isEnabled());
    f.dialogs.answers = {true};
    f.form->btnDelUser->click();
    QCOMPARE(f.dialogs.texts(), QStringList{"确定要删除该操作员？"});
    // Deleting the second operator after a Yes removes it and leaves admin and the first one.
    QCOMPARE(f.column("QNUser", "UserName"), (QStringList{"admin", "bob"}));
    QVERIFY(f.form->edtUser->isEnabled());
    QCOMPARE(f.form->focusWidget(), f.form->edtUser);
}

void TestBaseData::otherLetterCaseIsNotProtected()
{
    Fixture f;
    // Only the exact lowercase name is protected. A capitalised one stays editable and can be
    // deleted like any other operator.
    f.exec("insert into QNUser (UserName) values ('Admin')");
    f.form->FormShow();
    f.load(f.page("operators"), "Admin");
    QVERIFY(f.form->edtUser->isEnabled());
    f.dialogs.answers = {true};
    f.form->btnDelUser->click();
    QCOMPARE(f.dialogs.texts(), QStringList{"确定要删除该操作员？"});
    QCOMPARE(f.column("QNUser", "UserName"), QStringList{"admin"});
}

void TestBaseData::passwordIsKeptOrReplaced()
{
    Fixture f;
    const PageUi p = f.page("operators");
    // Reads the stored password column of the named operator, for use with Passwords::Verify.
    auto stored = [&](const QString &name) { return f.row("QNUser", "UserName", name).value("Psw").toString(); };

    f.form->edtUser->setText("bob");
    // Padded with blanks, which are trimmed before storing, so "p1" verifies.
    f.form->edtPwd->setText("  p1  ");
    f.form->btnUserSave->click();
    QVERIFY(Passwords::Verify(stored("bob"), "p1"));

    f.load(p, "bob");
    // A loaded row never fills the password editor. Saving with it empty keeps the stored password
    // while other columns are updated.
    QVERIFY(f.form->edtPwd->text().isEmpty());
    f.form->edtRemark->setPlainText("新备注");
    f.form->btnUserSave->click();
    QVERIFY(Passwords::Verify(stored("bob"), "p1"));
    QCOMPARE(f.row("QNUser", "UserName", "bob").value("Remark").toString(), QStringLiteral("新备注"));

    f.load(p, "bob");
    // A non-empty password replaces the stored one, and the old one stops verifying.
    f.form->edtPwd->setText("p2");
    f.form->btnUserSave->click();
    QVERIFY(Passwords::Verify(stored("bob"), "p2"));
    QVERIFY(!Passwords::Verify(stored("bob"), "p1"));

    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.form->edtPwd->echoMode() == QLineEdit::Password);
}

namespace {
// Logs in through the login dialog on the form's database; the name logged in, or empty.
QString logIn(Fixture &f, const QString &name, const QString &password)
{
    // A separate Session keeps the login attempt from touching the fixture's session.
    Session session;
    // The return value of LogIn is ignored; success is read from the name the session was given.
    Operators(f.db.data).LogIn(name, password, session);
    return session.CurrentUserName;
}
}

void TestBaseData::savedOperatorsLogIn()
{
    Fixture f;
    const PageUi p = f.page("operators");

    f.form->edtUser->setText(QStringLiteral(" 张会计 "));
    f.form->edtPwd->setText(QStringLiteral(" 新 密码1 "));
    f.form->btnUserSave->click();
    // Only the outer blanks are trimmed. The password with its inner space logs in, and the same
    // text without that space does not.
    QCOMPARE(logIn(f, QStringLiteral("张会计"), QStringLiteral("新 密码1")), QStringLiteral("张会计"));
    QCOMPARE(logIn(f, QStringLiteral("张会计"), QStringLiteral("新密码1")), QString());

    // The administrator's password changed here is the one the login accepts.
    f.load(p, QStringLiteral("admin"));
    f.form->edtPwd->setText(QStringLiteral("changed"));
    f.form->btnUserSave->click();
    QCOMPARE(logIn(f, QStringLiteral("admin"), QStringLiteral("changed")), QStringLiteral("admin"));
    // After the change, the old admin password no longer logs in.
    QCOMPARE(logIn(f, QStringLiteral("admin"), QStringLiteral("admin-pass")), QString());
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestBaseData::operatorRefusesAQuoteTheLoginWouldRefuse_data()
{
    QTest::addColumn<bool>("loadAdmin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("focusOnPassword");
    // A quote in the name sends focus to the name editor. A quote in the password, whether for a
    // new operator or for the loaded admin, sends focus to the password editor.
    QTest::newRow("new, quote in name") << false << "o'brien"
                                        << "pw" << false;
    QTest::newRow("new, quote in password") << false << "obrien"
                                            << "p'w" << true;
    QTest::newRow("admin, quote in new password") << true << "admin"
                                                  << "ad'min" << true;
}

void TestBaseData::operatorRefusesAQuoteTheLoginWouldRefuse()
{
    QFETCH(bool, loadAdmin);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, focusOnPassword);

    Fixture f;
    // Activating the window lets focus be observed. The focus check below is skipped when no
    // widget has focus at all.
    f.form->activateWindow();
    if (loadAdmin)
        f.load(f.page("operators"), QStringLiteral("admin"));
    const QStringList before = f.column("QNUser", "UserName");
    const QString storedAdmin = f.row("QNUser", "UserName", "admin").value("Psw").toString();

    // With admin loaded, the name editor keeps "admin", which matches the row's name column
    // checked below.
    if (!loadAdmin)
        f.form->edtUser->setText(name);
    f.form->edtPwd->setText(password);
    f.form->btnUserSave->click();

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("提示：操作员和登录密码中不能有单引号（'）！")});
    QCOMPARE(f.column("QNUser", "UserName"), before);
    // The refusal must leave admin's stored password unchanged, and the old password still logs in
    // afterwards.
    QCOMPARE(f.row("QNUser", "UserName", "admin").value("Psw").toString(), storedAdmin);
    QCOMPARE(f.form->edtPwd->text(), password); // nothing typed is lost
    QCOMPARE(f.form->edtUser->text(), name);
    if (QApplication::focusWidget())
        QCOMPARE(QApplication::focusWidget(), focusOnPassword ? f.form->edtPwd : f.form->edtUser);
    QCOMPARE(logIn(f, QStringLiteral("admin"), QStringLiteral("admin-pass")), QStringLiteral("admin"));
}

void TestBaseData::newOperatorNeedsAPassword_data()
{
    QTest::addColumn<QString>("password");
    // Blanks only count as no password, just like an empty editor.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void TestBaseData::newOperatorNeedsAPassword()
{
    QFETCH(QString, password);
    Fixture f;
    f.form->activateWindow();
    const QStringList before = f.column("QNUser", "UserName");
    f.form->edtUser->setText(QStringLiteral("出纳"));
    f.form->edtPwd->setText(password);
    f.form->btnUserSave->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("提示：请输入登录密码！")});
    QCOMPARE(f.column("QNUser", "UserName"), before);
    QCOMPARE(f.form->edtUser->text(), QStringLiteral("出纳"));
    if (QApplication::focusWidget())
        QCOMPARE(QApplication::focusWidget(), f.form->edtPwd);
}

void TestBaseData::deleteAsksFirst_data()
{
    addPageColumn();
    addPageRows();
}

void TestBaseData::deleteAsksFirst()
{
    QFETCH(QString, page);
    Fixture f;
    const PageUi p = f.page(page);
    f.exec(u"insert into " + p.table + u" (" + p.nameColumn + u") values ('甲')");
    f.form->FormShow();
    f.load(p, QStringLiteral("甲"));

    // The first answer is No. Exactly one question with the page's text and caption is asked, and
    // the row and editors stay as they were.
    f.dialogs.answers = {false};
    p.del->click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].kind, QStringLiteral("question"));
    QCOMPARE(f.dialogs.messages[0].text, p.deleteQuestion);
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("提示"));
    QVERIFY(f.column(p.table, p.nameColumn).contains(QStringLiteral("甲")));
    QCOMPARE(p.name->text(), QStringLiteral("甲"));
    QVERIFY(p.del->isEnabled());

    // With Yes the row leaves both the table and the grid. The editors are cleared, delete is
    // disabled and focus returns to the name editor.
    f.dialogs.answers = {true};
    p.del->click();
    QVERIFY(!f.column(p.table, p.nameColumn).contains(QStringLiteral("甲")));
    QCOMPARE(f.rowOf(p, QStringLiteral("甲")), -1);
    QVERIFY(p.name->text().isEmpty());
    QVERIFY(p.id->text().isEmpty());
    QVERIFY(!p.del->isEnabled());
    QCOMPARE(f.form->focusWidget(), p.name);
}

void TestBaseData::failedSaveKeepsTheEditors_data()
{
    addPageColumn();
    QTest::addColumn<QString>("event");
    for (const char *page : {"operators", "purposes", "payees"}) {
        // Update and insert failures for each page, six rows in all. The update rows load a row
        // first.
        QTest::addRow("%s update", page) << page << "update";
        QTest::addRow("%s insert", page) << page << "insert";
    }
}

void TestBaseData::failedSaveKeepsTheEditors()
{
    QFETCH(QString, page);
    QFETCH(QString, event);
    // Skipped on a server database, because the refusal relies on SQLite trigger syntax.
    SKIP_ON_SERVER("the refusal is an SQLite trigger");
    Fixture f;
    const PageUi p = f.page(page);
    f.exec(u"insert into " + p.table + u" (" + p.nameColumn + u") values ('甲')");
    // The trigger aborts every update or insert on the table with the engine message 'refused',
    // which appears in the expected warning.
    f.exec(u"create trigger refuse before " + event + u" on " + p.table
           + u" begin select raise(abort, 'refused'); end");
    f.form->FormShow();
    // The update case loads the row to get its ID. The insert case leaves the ID empty, so the
    // save inserts.
    if (event == u"update")
        f.load(p, QStringLiteral("甲"));
    const QString id = p.id->text();
    const QStringList before = f.column(p.table, p.nameColumn);

    p.name->setText(QStringLiteral("乙"));
    if (p.password)
        p.password->setText(QStringLiteral("pw"));
    p.save->click();
    // The words stay; the engine's reason and the file follow on a second line.
    QCOMPARE(f.dialogs.texts(), QStringList{u"保存失败！\n数据库错误：refused（" + f.db.path() + u"）"});
    QCOMPARE(f.dialogs.messages[0].kind, QStringLiteral("warning"));
    QCOMPARE(f.column(p.table, p.nameColumn), before);
    QCOMPARE(p.name->text(), QStringLiteral("乙"));
    // The ID editor is unchanged too, so a retry repeats the same kind of save.
    QCOMPARE(p.id->text(), id);
}

void TestBaseData::refusedListQueryIsShown()
{
    Fixture f;
    // Dropping the purposes table makes its list query fail on the next FormShow. The dialogs are
    // cleared so only that call's messages are counted.
    f.exec("drop table YTList");
    f.dialogs.clear();
    f.form->FormShow();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].kind, QStringLiteral("warning"));
    QVERIFY2(f.dialogs.messages[0].text.contains("YTList"), qPrintable(f.dialogs.messages[0].text));
    // The other lists still load.
    QCOMPARE(f.form->dbUserGrid->RowCount(), 1);
}

void TestBaseData::closeButtonRemovesTheTabAndFreesTheForm()
{
    Fixture f;
    // The caption is both the window title and the name under which the work area removes the tab.
    QCOMPARE(TfrmBase::Caption(), QStringLiteral("基础数据"));
    QCOMPARE(f.form->windowTitle(), TfrmBase::Caption());
    QCOMPARE(f.form->PageControl1->currentIndex(), 0);
    QCOMPARE(f.form->PageControl1->tabText(0), QStringLiteral("操作员"));
    QCOMPARE(f.form->PageControl1->tabText(1), QStringLiteral("支票用途"));
    QCOMPARE(f.form->PageControl1->tabText(2), QStringLiteral("支票收款单位"));
    QCOMPARE(f.form->PageControl1->tabText(3), QStringLiteral("付款账户"));
    QCOMPARE(f.form->PageControl1->tabText(4), QStringLiteral("支票登记"));

    // Clicking close removes the tab under the form's caption. The form is deleted only once
    // deferred deletes are processed, after which the QPointer reads null.
    QTest::mouseClick(f.form->Button6, Qt::LeftButton);
    QCOMPARE(f.area.removed, QStringList{"基础数据"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.form.isNull());
}

// Saved accounts are listed with their types; a later default takes the type over.
void TestBaseData::accountsAreSavedWithOneDefaultPerType()
{
    Fixture f;
    // The first account is used for and the default of both types.
    f.typeAccount(u"建行朝阳支行"_qs, u"11001018800053012345"_qs, {Transfer, Cash}, {Transfer, Cash});
    f.accounts().btnSaveAccount->click();
    // The second account claims the transfer default, so the first keeps only the cash default.
    // The bank name is padded to check trimming.
    f.typeAccount(u" 建行西城支行 "_qs, u"222"_qs, {Transfer}, {Transfer});
    f.accounts().edtDrawerBankCode->setText(u"105100000017"_qs);
    f.accounts().btnSaveAccount->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.accounts().accountGrid->rowCount(), 2);
    // Columns: bank, account number, bank code, types used for, types it is default of. The first
    // account has no bank code.
    QCOMPARE(f.cells(f.accounts().accountGrid, 0), QStringList({u"建行朝阳支行"_qs, u"11001018800053012345"_qs, u""_qs,
                                                                u"现金支票、转账支票"_qs, u"现金支票"_qs}));
    QCOMPARE(f.cells(f.accounts().accountGrid, 1),
             QStringList({u"建行西城支行"_qs, u"222"_qs, u"105100000017"_qs, u"转账支票"_qs, u"转账支票"_qs}));
    QVERIFY(f.accounts().edtDrawerBank->text().isEmpty()); // ready for the next one

    // Loaded by a double click, changed and saved over its row.
    f.accounts().accountGrid->setCurrentCell(0, 0);
    f.accounts().accountGridDblClick();
    QCOMPARE(f.accounts().edtDrawerAccount->text(), u"11001018800053012345"_qs);
    // Finds the position of the cash type in ChequeTypes::All(), since the check boxes are indexed
    // the same way.
    int cash = 0;
    while (ChequeTypes::All()[cash].type != Cash)
        ++cash;
    QVERIFY(f.accounts().defaultOf[cash]->isChecked());
    f.accounts().usedFor[cash]->setChecked(false); // takes the default with it
    f.accounts().btnSaveAccount->click();
    // No account is the cash default anymore, and the count of two shows the save updated the row
    // rather than adding one.
    QVERIFY(!DrawerAccountStore(f.db.data).DefaultFor(ChequeTypes::Cash().type));
    QCOMPARE(DrawerAccountStore(f.db.data).All().size(), 2);
    // The book page offers the accounts.
    QCOMPARE(f.books().cbbBookAccount->count(), 2);
}

void TestBaseData::accountRefusals_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QString>("message");
    // Blanks count as no bank. The last row reuses number "111", already saved below for another
    // type, so a number is a duplicate whatever its types.
    QTest::newRow("no bank") << " "
                             << "333" << QStringList{Transfer} << "提示：请输入开户银行和银行账号！";
    QTest::newRow("no account") << "建行"
                                << "" << QStringList{Transfer} << "提示：请输入开户银行和银行账号！";
    QTest::newRow("no type") << "建行"
                             << "333" << QStringList() << "提示：请选择该账户用于哪种支票！";
    QTest::newRow("account twice") << "建行"
                                   << "111" << QStringList{Cash} << "提示：该银行账号已经存在！";
}

void TestBaseData::accountRefusals()
{
    QFETCH(QString, bank);
    QFETCH(QString, number);
    QFETCH(QStringList, used);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(
        DrawerAccountStore(f.db.data).Save({0, u"建行朝阳支行"_qs, u"111"_qs, {}, {ChequeTypes::Transfer().type}, {}}));
    f.typeAccount(bank, number, used, {});
    f.accounts().btnSaveAccount->click();
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(DrawerAccountStore(f.db.data).All().size(), 1);
    // The editors keep what was typed, so the user can correct it.
    QCOMPARE(f.accounts().edtDrawerAccount->text(), number); // kept to correct
}

// An account with a cheque book keeps it; without, it goes after a Yes.
void TestBaseData::deletingAnAccount()
{
    Fixture f;
    DrawerAccountStore store(f.db.data);
    const qint64 id = store.Save({0, u"建行"_qs, u"111"_qs, {}, {Transfer}, {}});
    // A book of 25 cheques starting at "0101" on the account. LoadList is needed because both rows
    // were added behind the page.
    const qint64 book = ChequeBookStore(f.db.data).Insert({0, id, Transfer, u"0101"_qs, 25});
    f.accounts().LoadList();
    f.accounts().accountGrid->setCurrentCell(0, 0);
    f.accounts().accountGridDblClick();
    f.dialogs.answers = {true};
    f.accounts().btnDelAccount->click();
    // With a book registered the delete is refused and no question is asked.
    QCOMPARE(f.dialogs.texts(), QStringList{u"提示：该账户已登记支票簿，请先删除其支票簿！"_qs});
    QCOMPARE(store.All().size(), 1);

    // Once the book is gone, the same delete goes through after the question.
    QVERIFY(ChequeBookStore(f.db.data).Delete(book));
    f.dialogs.clear();
    f.accounts().btnDelAccount->click();
    QCOMPARE(f.dialogs.texts(), QStringList{u"确定要删除该付款账户？"_qs});
    QCOMPARE(store.All().size(), 0);
    QCOMPARE(f.accounts().accountGrid->rowCount(), 0);
}

// A registered book is listed with its last number and the numbers used of it.
void TestBaseData::registersACheckBook()
{
    Fixture f;
    const QString type = Transfer;
    const qint64 account = DrawerAccountStore(f.db.data).Save({0, u"建行朝阳支行"_qs, u"111"_qs, {}, {type}, {type}});
    // A cheque numbered 00000102 on the account's number and type. It falls inside the book
    // registered below and counts as one used.
    ChequeRecord used;
    used.type = type;
    used.account = u"111"_qs;
    used.number = u"00000102"_qs;
    used.amount = u"1"_qs;
    QVERIFY(ChequeStore(f.db.data).Insert(used) > 0);
    // The book page offers the new account as bank and number joined by two spaces, and preselects
    // that account's default type.
    QCOMPARE(f.books().cbbBookAccount->currentText(), u"建行朝阳支行  111"_qs);
    QCOMPARE(f.books().cbbBookType->currentData().toString(), type); // the account's own type

    f.chooseBookType(type);
    f.books().edtFirstNumber->setText(u"00000101"_qs);
    // With first number 00000101 and the default count of 25, the last is 101 + 25 − 1 = 125,
    // padded to the first number's 8 digits.
    QCOMPARE(f.books().lblBookRange->text(), u"至 00000125，号码8位"_qs);
    f.books().btnSaveBook->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    // The book row reads: account, type name, first, last, count 25 and 1 used, the cheque
    // 00000102 recorded above.
    QCOMPARE(f.cells(f.books().bookGrid, 0),
             QStringList({u"建行朝阳支行  111"_qs, u"转账支票"_qs, u"00000101"_qs, u"00000125"_qs, u"25"_qs, u"1"_qs}));
    const QList<ChequeBook> books = ChequeBookStore(f.db.data).All();
    QCOMPARE(books.size(), 1);
    QCOMPARE(books.first().accountId, account);
    QVERIFY(f.books().edtFirstNumber->text().isEmpty());
    // When the environment variable is set, a picture of the book page is saved into the directory
    // it names.
    if (const QString shots = qEnvironmentVariable("ZAVUVE_SHOTS"); !shots.isEmpty()) {
        f.form->PageControl1->setCurrentWidget(&f.books());
        QVERIFY(f.form->grab().save(shots + u"/cheque-books.png"));
    }

    // Selects the listed book, then deletes it after a Yes.
    f.books().bookGrid->setCurrentCell(0, 0);
    f.dialogs.answers = {true};
    f.books().btnDelBook->click();
    QCOMPARE(f.dialogs.texts(), QStringList{u"确定要删除该支票簿？"_qs});
    QCOMPARE(f.books().bookGrid->rowCount(), 0);
}

void TestBaseData::bookRefusals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    // Against the registered book 0101–0125. "990" plus 25 reaches 1014, which needs more than 3
    // digits. "0120" plus 25 runs to 0144 and overlaps the book. "0090" plus 50 covers 0090–0139,
    // enclosing it. The account is not used for cash.
    QTest::newRow("letters") << "A101" << 25 << Transfer << "提示：起始号码只能是数字（至多18位）！";
    QTest::newRow("past the width") << "990" << 25 << Transfer << "提示：支票号码超出了起始号码的位数！";
    QTest::newRow("overlaps the book") << "0120" << 25 << Transfer << "提示：号码与已登记的支票簿0101至0125重叠！";
    QTest::newRow("inside the book") << "0090" << 50 << Transfer << "提示：号码与已登记的支票簿0101至0125重叠！";
    QTest::newRow("a type the account is not for") << "0201" << 25 << Cash << "提示：该付款账户没有登记用于这种支票！";
}

void TestBaseData::bookRefusals()
{
    QFETCH(QString, first);
    QFETCH(int, count);
    QFETCH(QString, type);
    QFETCH(QString, message);
    Fixture f;
    const qint64 account = DrawerAccountStore(f.db.data).Save({0, u"建行"_qs, u"111"_qs, {}, {Transfer}, {}});
    QVERIFY(ChequeBookStore(f.db.data).Insert({0, account, Transfer, u"0101"_qs, 25}) > 0);
    f.chooseBookType(type);
    f.books().edtFirstNumber->setText(first);
    // The count is set explicitly, since two rows depend on it.
    f.books().edtBookCount->setValue(count);
    f.books().btnSaveBook->click();
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    // Every refusal leaves just the one book registered.
    QCOMPARE(ChequeBookStore(f.db.data).All().size(), 1);
}

void TestBaseData::bookNeedsAnAccount()
{
    Fixture f;
    // With no account registered, saving a book is refused before its number is checked.
    f.books().edtFirstNumber->setText(u"0101"_qs);
    f.books().btnSaveBook->click();
    QCOMPARE(f.dialogs.texts(), QStringList{u"提示：请先登记付款账户！"_qs});
}

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestBaseData)
#include "tst_basedata.moc"
