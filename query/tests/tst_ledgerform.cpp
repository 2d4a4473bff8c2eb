// The 支票登记簿 page: the ledger on show, a blank leaf voided from it with its reason, and
// what it refuses to void.
#include "core/ChequeTypes.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"
#include "kit/Services.h"
#include "query/LedgerForm.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingWorkArea.h"
#include "testing/TestDatabase.h"

#include <QTableWidget>
#include <QTest>

class tst_LedgerForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets up one drawer account whose transfer book has three leaves from 0301, stores a cheque
    // on 0301, and checks the leaf states shown in the ledger grid. It then voids a blank leaf and
    // tries two voids that must be refused.
    void voidsABlankLeaf()
    {
        TestDatabase db;
        RecordingDialogs dialogs;
        RecordingWorkArea workArea;
        Session session;
        session.CurrentUserName = QStringLiteral("出纳甲");
        Services services{db.data, dialogs, workArea, session};
        const QString transfer = ChequeTypes::Transfer().type;
        DrawerAccount account{0, QStringLiteral("建行朝阳支行"), QStringLiteral("31001"), {}, {transfer}, {transfer}};
        // Save returns the new row id, which the book insert below needs as its account.
        account.id = DrawerAccountStore(db.data).Save(account);
        // The book starts at 0301 with three leaves, which gives the rows 0301, 0302 and 0303
        // compared below.
        QVERIFY(ChequeBookStore(db.data).Insert({0, account.id, transfer, QStringLiteral("0301"), 3}) > 0);
        ChequeRecord cheque;
        cheque.date = QDate(2026, 12, 13);
        cheque.number = QStringLiteral("0301");
        cheque.type = transfer;
        cheque.account = account.account;
        cheque.amount = QStringLiteral("10");
        QVERIFY(ChequeStore(db.data).Insert(cheque) > 0);

        TfrmLedger form(services);
        // Reads each row's number (column 3) and state (column 4), joined by one space, so a whole
        // ledger state is one list comparison.
        auto states = [&form] {
            QStringList shown;
            for (int r = 0; r < form.Grid()->rowCount(); ++r)
                shown << form.Grid()->item(r, 3)->text() + u' ' + form.Grid()->item(r, 4)->text();
            return shown;
        };
        QCOMPARE(states(), (QStringList{u"0301 已开未打印"_qs, u"0302 未用"_qs, u"0303 未用"_qs}));

        // A stored cheque is voided in the query, not here.
        form.Grid()->setCurrentCell(0, 3);
        // Row 0 is the stored cheque 0301: the click gives exactly one notice and voids nothing.
        form.btnVoidBlankClick();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, u"notice"_qs);

        dialogs.clear();
        form.Grid()->setCurrentCell(2, 3);
        dialogs.typedTexts = {u"打印机卡纸"_qs};
        // The queued typed text answers the reason question, so leaf 0303 is voided with the
        // reason 打印机卡纸.
        form.btnVoidBlankClick();
        QCOMPARE(dialogs.texts(), QStringList{u"作废空白支票 0303（建行转账支票）？\n\n作废原因："_qs});
        QCOMPARE(states(), (QStringList{u"0301 已开未打印"_qs, u"0302 未用"_qs, u"0303 空白作废"_qs}));
        // Once 0303 is void, the unused 0302 before it reads 跳号 in column 8, while 0303 shows its
        // reason there.
        QCOMPARE(form.Grid()->item(1, 8)->text(), u"跳号"_qs);
        QCOMPARE(form.Grid()->item(2, 8)->text(), u"打印机卡纸"_qs);

        // A reason with a control character is refused, and nothing changes.
        dialogs.clear();
        form.Grid()->setCurrentCell(1, 3);
        // The reason ends in an escape character (0x1b). It is refused with a notice, and row 1
        // (0302) still reads 未用.
        dialogs.typedTexts = {u"卡纸\x1b"_qs};
        form.btnVoidBlankClick();
        QCOMPARE(dialogs.lastText(), u"提示：作废原因中不能有控制字符！"_qs);
        QCOMPARE(form.Grid()->item(1, 4)->text(), u"未用"_qs);
    }
};

QTEST_MAIN(tst_LedgerForm)
#include "tst_ledgerform.moc"
