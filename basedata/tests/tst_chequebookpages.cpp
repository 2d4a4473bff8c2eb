// The drawer account and cheque book pages of the base data form, driven through their
// widgets against a real database.
#include "ChequeBookPages.h"
#include "ChequeBooks.h"
#include "ChequeStore.h"
#include "ChequeTypes.h"
#include "DrawerAccounts.h"
#include "RecordingDialogs.h"
#include "RecordingWorkArea.h"
#include "TestDatabase.h"
#include "uBaseData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString Transfer = ChequeTypes::Transfer().type;
const QString Cash = ChequeTypes::Cash().type;

struct Fixture {
    TestDatabase db;
    RecordingDialogs dialogs;
    RecordingWorkArea area;
    Services services{db.data, dialogs, area};
    QPointer<TfrmBase> form;

    Fixture()
    {
        form = new TfrmBase(services);
        form->resize(971, 536);
        form->show();
    }
    ~Fixture() { delete form; }

    DrawerAccountPage &accounts() { return *form->accountPage; }
    ChequeBookPage &books() { return *form->bookPage; }

    // Types an account into the editors, used for and the default of the given types.
    void typeAccount(const QString &bank, const QString &number, const QStringList &used, const QStringList &defaults)
    {
        accounts().edtDrawerBank->setText(bank);
        accounts().edtDrawerAccount->setText(number);
        // The usedFor and defaultOf boxes follow the order of ChequeTypes::All(), so box i stands
        // for All()[i].type. Every box is set, so ticks left from an earlier entry are cleared
        // when their type is not listed.
        for (int i = 0; i < accounts().usedFor.size(); ++i) {
            accounts().usedFor[i]->setChecked(used.contains(ChequeTypes::All()[i].type));
            accounts().defaultOf[i]->setChecked(defaults.contains(ChequeTypes::All()[i].type));
        }
    }

    // findData looks the type key up in the combo's item data and gives -1 when it is absent. The
    // QVERIFY records that failure, but it returns only from this helper, not from the calling
    // test.
    void chooseBookType(const QString &type)
    {
        books().cbbBookType->setCurrentIndex(books().cbbBookType->findData(type));
        QVERIFY(books().cbbBookType->currentIndex() >= 0);
    }

    // Gives one string per column, empty where the cell has no item, so rows with blank cells
    // still compare position by position.
    QStringList cells(QTableWidget *grid, int row)
    {
        QStringList result;
        for (int c = 0; c < grid->columnCount(); ++c)
            result << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return result;
    }
};

}

class TestChequeBookPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tabs 3 and 4 are the account and book pages, and a fresh database lists nothing on either.
    void pagesOfTheBaseDataForm()
    {
        Fixture f;
        QCOMPARE(f.form->PageControl1->tabText(3), u"付款账户"_qs);
        QCOMPARE(f.form->PageControl1->tabText(4), u"支票登记"_qs);
        QCOMPARE(f.accounts().accountGrid->rowCount(), 0);
        QCOMPARE(f.books().bookGrid->rowCount(), 0);
    }

    // Saved accounts are listed with their types; a later default takes the type over.
    void accountsAreSavedWithOneDefaultPerType()
    {
        Fixture f;
        f.typeAccount(u"建行朝阳支行"_qs, u"11001018800053012345"_qs, {Transfer, Cash}, {Transfer, Cash});
        f.accounts().btnSaveAccount->click();
        // The spaces around this bank name are trimmed on save, as row 1 shows. Making this
        // account the Transfer default takes that type from the first account, which stays default
        // only for Cash.
        f.typeAccount(u" 建行西城支行 "_qs, u"222"_qs, {Transfer}, {Transfer});
        f.accounts().edtDrawerBankCode->setText(u"105100000017"_qs);
        f.accounts().btnSaveAccount->click();
        // No recorded message means both saves passed every check.
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.accounts().accountGrid->rowCount(), 2);
        // Columns are bank, account number, bank code, types used and default types. The first
        // account was saved without a bank code, so that cell is empty.
        QCOMPARE(f.cells(f.accounts().accountGrid, 0),
                 QStringList({u"建行朝阳支行"_qs, u"11001018800053012345"_qs, u""_qs, u"现金支票、转账支票"_qs, u"现金支票"_qs}));
        QCOMPARE(f.cells(f.accounts().accountGrid, 1),
                 QStringList({u"建行西城支行"_qs, u"222"_qs, u"105100000017"_qs, u"转账支票"_qs, u"转账支票"_qs}));
        QVERIFY(f.accounts().edtDrawerBank->text().isEmpty()); // ready for the next one

        // Loaded by a double click, changed and saved over its row.
        f.accounts().accountGrid->setCurrentCell(0, 0);
        f.accounts().accountGridDblClick();
        QCOMPARE(f.accounts().edtDrawerAccount->text(), u"11001018800053012345"_qs);
        // Finds the Cash box by scanning All() in the same order as the boxes. This relies on Cash
        // being in that list.
        int cash = 0;
        while (ChequeTypes::All()[cash].type != Cash)
            ++cash;
        QVERIFY(f.accounts().defaultOf[cash]->isChecked());
        f.accounts().usedFor[cash]->setChecked(false); // takes the default with it
        f.accounts().btnSaveAccount->click();
        // Dropping the Cash use also dropped the Cash default, so no account is default for Cash.
        // The count stays at two because the save wrote over the loaded row instead of adding one.
        QVERIFY(!DrawerAccountStore(f.db.data).DefaultFor(ChequeTypes::Cash().type));
        QCOMPARE(DrawerAccountStore(f.db.data).All().size(), 2);
        // The book page offers the accounts.
        QCOMPARE(f.books().cbbBookAccount->count(), 2);
    }

    void accountRefusals_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("message");
        // The bank here is a single space, which counts as missing, so blank is judged after
        // trimming.
        QTest::newRow("no bank") << " " << "333" << QStringList{Transfer} << "提示：请输入开户银行和银行账号！";
        QTest::newRow("no account") << "建行" << "" << QStringList{Transfer} << "提示：请输入开户银行和银行账号！";
        QTest::newRow("no type") << "建行" << "333" << QStringList() << "提示：请选择该账户用于哪种支票！";
        // This row reuses the stored number 111 with another type, so a duplicate is judged by the
        // account number alone.
        QTest::newRow("account twice") << "建行" << "111" << QStringList{Cash} << "提示：该银行账号已经存在！";
    }
    void accountRefusals()
    {
        QFETCH(QString, bank);
        QFETCH(QString, number);
        QFETCH(QStringList, used);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(DrawerAccountStore(f.db.data).Save({0, u"建行朝阳支行"_qs, u"111"_qs, {}, {ChequeTypes::Transfer().type}, {}}));
        f.typeAccount(bank, number, used, {});
        f.accounts().btnSaveAccount->click();
        // Exactly one prompt, with the expected text. Nothing new is stored, and the typed number
        // stays in its editor.
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(DrawerAccountStore(f.db.data).All().size(), 1);
        QCOMPARE(f.accounts().edtDrawerAccount->text(), number); // kept to correct
    }

    // An account with a cheque book keeps it; without, it goes after a Yes.
    void deletingAnAccount()
    {
        Fixture f;
        DrawerAccountStore store(f.db.data);
        const qint64 id = store.Save({0, u"建行"_qs, u"111"_qs, {}, {Transfer}, {}});
        // The book ties the account, so deleting it must be refused.
        const qint64 book = ChequeBookStore(f.db.data).Insert({0, id, Transfer, u"0101"_qs, 25});
        f.accounts().LoadList();
        f.accounts().accountGrid->setCurrentCell(0, 0);
        f.accounts().accountGridDblClick();
        f.dialogs.answers = {true};
        f.accounts().btnDelAccount->click();
        // The refusal is the only text, so the book check comes before any confirmation is asked,
        // even with a Yes queued.
        QCOMPARE(f.dialogs.texts(), QStringList{u"提示：该账户已登记支票簿，请先删除其支票簿！"_qs});
        QCOMPARE(store.All().size(), 1);

        QVERIFY(ChequeBookStore(f.db.data).Delete(book));
        f.dialogs.clear();
        // With the book gone, the delete asks for confirmation and, answered Yes, removes the
        // account from the store and from the grid.
        f.accounts().btnDelAccount->click();
        QCOMPARE(f.dialogs.texts(), QStringList{u"确定要删除该付款账户？"_qs});
        QCOMPARE(store.All().size(), 0);
        QCOMPARE(f.accounts().accountGrid->rowCount(), 0);
    }

    // A registered book is listed with its last number and the numbers used of it.
    void registersACheckBook()
    {
        Fixture f;
        const QString type = Transfer;
        // The account is used for and default of Transfer, so the book page offers it first, shown
        // as bank, two spaces, number.
        const qint64 account = DrawerAccountStore(f.db.data).Save({0, u"建行朝阳支行"_qs, u"111"_qs, {}, {type}, {type}});
        ChequeRecord used;
        used.type = type;
        used.account = u"111"_qs;
        used.number = u"00000102"_qs;
        used.amount = u"1"_qs;
        // This cheque, 00000102 on account 111, falls inside the book registered below, so the
        // book's used count is 1.
        QVERIFY(ChequeStore(f.db.data).Insert(used) > 0);
        QCOMPARE(f.books().cbbBookAccount->currentText(), u"建行朝阳支行  111"_qs);

        f.chooseBookType(type);
        f.books().edtFirstNumber->setText(u"00000101"_qs);
        // With the default count of 25, the last number is 101 + 24 = 125, padded back to the
        // first number's 8 digits.
        QCOMPARE(f.books().lblBookRange->text(), u"至 00000125，号码8位"_qs);
        f.books().btnSaveBook->click();
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.cells(f.books().bookGrid, 0),
                 QStringList({u"建行朝阳支行  111"_qs, u"转账支票"_qs, u"00000101"_qs, u"00000125"_qs, u"25"_qs, u"1"_qs}));
        const QList<ChequeBook> books = ChequeBookStore(f.db.data).All();
        QCOMPARE(books.size(), 1);
        QCOMPARE(books.first().accountId, account);
        QVERIFY(f.books().edtFirstNumber->text().isEmpty());
        // The screenshot is taken only when the variable names a folder, and that folder must
        // already exist.
        if (const QString shots = qEnvironmentVariable("ZAVUVE_SHOTS"); !shots.isEmpty()) {
            f.form->PageControl1->setCurrentWidget(&f.books());
            QVERIFY(f.form->grab().save(shots + u"/cheque-books.png"));
        }

        f.books().bookGrid->setCurrentCell(0, 0);
        f.dialogs.answers = {true};
        f.books().btnDelBook->click();
        QCOMPARE(f.dialogs.texts(), QStringList{u"确定要删除该支票簿？"_qs});
        QCOMPARE(f.books().bookGrid->rowCount(), 0);
    }

    void bookRefusals_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        // Each row is typed against a stored book 0101 to 0125 of the same type and account.
        QTest::newRow("letters") << "A101" << 25 << "提示：起始号码只能是数字（至多18位）！";
        // 990 + 24 = 1014 needs four digits, one more than the first number has.
        QTest::newRow("past the width") << "990" << 25 << "提示：支票号码超出了起始号码的位数！";
        // The new range 0120 to 0144 shares 0120 to 0125 with the stored book.
        QTest::newRow("overlaps the book") << "0120" << 25 << "提示：号码与已登记的支票簿0101至0125重叠！";
        // The new range 0090 to 0139 wholly contains the stored book, which also counts as an
        // overlap.
        QTest::newRow("inside the book") << "0090" << 50 << "提示：号码与已登记的支票簿0101至0125重叠！";
    }
    void bookRefusals()
    {
        QFETCH(QString, first);
        QFETCH(int, count);
        QFETCH(QString, message);
        Fixture f;
        const QString type = Transfer;
        const qint64 account = DrawerAccountStore(f.db.data).Save({0, u"建行"_qs, u"111"_qs, {}, {type}, {}});
        QVERIFY(ChequeBookStore(f.db.data).Insert({0, account, type, u"0101"_qs, 25}) > 0);
        f.chooseBookType(type);
        f.books().edtFirstNumber->setText(first);
        // The count is set after the first number. Test 187 shows that the last number is derived
        // from both.
        f.books().edtBookCount->setValue(count);
        f.books().btnSaveBook->click();
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        // Still only the stored book, so a refused save writes nothing.
        QCOMPARE(ChequeBookStore(f.db.data).All().size(), 1);
    }

    void bookNeedsAnAccount()
    {
        Fixture f;
        // The database has no account, so the save is refused with one prompt even though a valid
        // first number is typed.
        f.books().edtFirstNumber->setText(u"0101"_qs);
        f.books().btnSaveBook->click();
        QCOMPARE(f.dialogs.texts(), QStringList{u"提示：请先登记付款账户！"_qs});
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChequeBookPages)
#include "tst_chequebookpages.moc"
