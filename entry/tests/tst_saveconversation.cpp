// The save conversation with no form: what it refuses and why, the questions it asks
// about a number already used and about a row someone else changed, and a row deleted
// meanwhile, on a real register with the recording dialogs answering.
#include "core/ChequeTypes.h"
#include "data/ChequeLog.h"
#include "entry/SaveConversation.h"
#include "testing/RecordingDialogs.h"
#include "testing/TestDatabase.h"

#include <QTest>

namespace {
ChequeRecord cheque(const QString &number, const QString &payee, const QString &amount = QStringLiteral("100"))
{
    ChequeRecord c;
    c.date = QDate(2026, 12, 1);
    c.number = number;
    c.type = ChequeTypes::Transfer().type;
    c.account = QStringLiteral("11001018800053012345");
    c.amount = amount;
    c.payee = payee;
    return c;
}

struct Fixture {
    TestDatabase db;
    RecordingDialogs dialogs;
    SaveConversation talk{db.data, dialogs, nullptr};
    ChequeStore store{db.data};

    ChequeRecord stored(ChequeRecord c)
    {
        c.id = store.Insert(c);
        return c;
    }
    int rows() { return db.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"))->value(0).toInt(); }
};

const QString NumberUsed =
    QStringLiteral("提示：支票号码10503320已经用过：\n2026年12月01日，收款人：甲\n是否仍然保存？");
const QString ChangedByOthers =
    QStringLiteral("这张支票在您读入之后已被他人修改。\n是否用您填写的内容覆盖？\n选“否”将重新读入已保存的支票。");
}

class TestSaveConversation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<QString>("storedAmount"); // the row's amount; empty for a new cheque
        QTest::addColumn<bool>("storedVoid");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("amountRequired");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message"); // empty: stored

        const QString askForAmount = QStringLiteral("提示：请输入金额！");
        QTest::newRow("new cheque") << QString() << false << "1"
                                    << "12.5" << true << QString() << QString();
        QTest::newRow("edit") << "100" << false << "1"
                              << "12.5" << true << QString() << QString();
        QTest::newRow("void row") << "100" << true << "1"
                                  << "12.5" << true << QString() << u"提示：该支票已作废，不能修改！"_qs;
        QTest::newRow("amount taken away") << "100" << false << "1"
                                           << "0" << false << "JE" << askForAmount;
        QTest::newRow("printed before any amount") << "0" << false << "1"
                                                   << "0" << false << QString() << QString();
        QTest::newRow("saved without amount") << QString() << false << "1"
                                              << "0" << true << "JE" << askForAmount;
        QTest::newRow("printed without amount") << QString() << false << "1"
                                                << "0" << false << QString() << QString();
        // A number is asked for once the register keeps numbers (the stored row has one).
        QTest::newRow("no number, nothing numbered") << QString() << false << ""
                                                     << "12.5" << true << QString() << QString();
        QTest::newRow("number taken away") << "100" << false << ""
                                           << "12.5" << true << "ZPHM" << u"提示：请输入支票号码！"_qs;
        QTest::newRow("control character") << QString() << false << "105\u202e03"
                                           << "0" << true << "ZPHM" << u"提示：支票号码中不能有控制字符！"_qs;
    }
    void refusals()
    {
        QFETCH(QString, storedAmount);
        QFETCH(bool, storedVoid);
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(bool, amountRequired);
        QFETCH(QString, column);
        QFETCH(QString, message);
        Fixture f;
        ChequeRecord face = cheque(number, u"甲"_qs, amount);
        if (!storedAmount.isEmpty()) {
            face.id = f.stored(cheque(QStringLiteral("1"), u"甲"_qs, storedAmount)).id;
            if (storedVoid)
                QVERIFY(f.store.Void(face.id, u"写错"_qs, u"乙"_qs));
        }
        const std::optional<SaveRefusal> refusal = f.talk.Refusal(face, amountRequired);
        QCOMPARE(refusal.has_value(), !message.isEmpty());
        if (refusal) {
            QCOMPARE(refusal->message, message);
            QCOMPARE(refusal->column, column);
        }
        QVERIFY(f.dialogs.messages.isEmpty()); // the form says it
    }

    // A new cheque with a number already used is stored only after Yes; an edit that
    // keeps its number is not asked about again.
    void numberUsed_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void numberUsed()
    {
        QFETCH(bool, yes);
        Fixture f;
        f.stored(cheque(QStringLiteral("10503320"), u"甲"_qs));
        f.dialogs.answers = {yes};
        const SaveConversation::Outcome outcome = f.talk.Store(cheque(QStringLiteral("10503320"), u"乙"_qs), {});
        QCOMPARE(f.dialogs.texts(), QStringList{NumberUsed});
        QCOMPARE(outcome.declined, !yes);
        QVERIFY(!outcome.reread);
        QCOMPARE(outcome.id > 0, yes);
        QCOMPARE(f.rows(), yes ? 2 : 1);
        if (!yes)
            return;

        f.dialogs.clear();
        ChequeRecord edit = *f.store.Load(outcome.id);
        const ChequeRecord loaded = edit;
        edit.amount = QStringLiteral("200");
        QCOMPARE(f.talk.Store(edit, loaded).id, outcome.id);
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.store.Load(outcome.id)->amount.toDouble(), 200.0);
    }

    // A printed cheque is stored again only unchanged; a change asks to void it and
    // reissue the changed cheque under the next number, and anything but a reason keeps it.
    void printedChequeIsVoidedAndReissued_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("reason"); // empty: the reason's box is cancelled
        QTest::newRow("No keeps it") << false << QString();
        QTest::newRow("Yes, no reason") << true << QString();
        QTest::newRow("Yes, with a reason") << true << u"金额写错"_qs;
    }
    void printedChequeIsVoidedAndReissued()
    {
        QFETCH(bool, yes);
        QFETCH(QString, reason);
        Fixture f;
        const ChequeRecord printed = f.stored(cheque(QStringLiteral("00000110"), u"甲"_qs, u"3200.5"_qs));
        QVERIFY(ChequeLog(f.db.data).RecordPrint(printed.id, u"乙"_qs, u"LQ-630K"_qs));
        QCOMPARE(f.talk.Store(printed, printed).id, printed.id); // to be printed again
        QVERIFY(f.dialogs.messages.isEmpty());

        ChequeRecord changed = printed;
        changed.amount = QStringLiteral("500");
        changed.payee = u"丙"_qs;
        f.dialogs.answers = {yes};
        if (!reason.isEmpty())
            f.dialogs.typedTexts = {reason};
        const SaveConversation::Outcome outcome = f.talk.Store(changed, printed);
        QCOMPARE(f.dialogs.messages.first().text,
                 u"支票00000110已打印，打印出的支票不能修改：\n金额：3200.5 → 500\n收款人：甲 → 丙\n\n"
                 u"选“是”作废并重开：作废该支票（要输入作废原因），按修改后的内容开一张新支票；"
                 u"选“否”取消，保留已打印的支票。"_qs);
        const ChequeRecord old = *f.store.Load(printed.id);
        QCOMPARE(QStringList({old.number, old.amount, old.payee}),
                 QStringList({u"00000110"_qs, u"3200.5"_qs, u"甲"_qs}));
        QCOMPARE(f.store.State(printed.id).isVoid, !reason.isEmpty());
        if (reason.isEmpty()) {
            QCOMPARE(outcome.id, 0);
            QVERIFY(outcome.declined);
            QCOMPARE(f.rows(), 1);
            return;
        }
        QCOMPARE(f.db.data.OpenQuery(u"select VoidReason from BCheckList where ID = ?"_qs, {printed.id})
                     ->value(0)
                     .toString(),
                 reason);
        QVERIFY(outcome.id > printed.id);
        QCOMPARE(outcome.number, u"00000111"_qs);
        const ChequeRecord reissued = *f.store.Load(outcome.id);
        QCOMPARE(QStringList({reissued.number, reissued.amount, reissued.payee, reissued.account}),
                 QStringList({u"00000111"_qs, u"500"_qs, u"丙"_qs, printed.account}));
    }

    // Someone else changed the row after it was read: Yes writes over it, No leaves it and
    // has the form read it in again.
    void changedElsewhere_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void changedElsewhere()
    {
        QFETCH(bool, overwrite);
        Fixture f;
        const ChequeRecord loaded = f.stored(cheque(QStringLiteral("1"), u"甲"_qs));
        ChequeRecord theirs = loaded;
        theirs.payee = u"丙"_qs;
        QVERIFY(f.store.Update(theirs));
        ChequeRecord mine = loaded;
        mine.amount = QStringLiteral("300");
        f.dialogs.answers = {overwrite};

        const SaveConversation::Outcome outcome = f.talk.Store(mine, loaded);
        QCOMPARE(f.dialogs.texts(), QStringList{ChangedByOthers});
        QCOMPARE(outcome.id, overwrite ? loaded.id : 0);
        QCOMPARE(outcome.declined, !overwrite);
        QCOMPARE(outcome.reread, !overwrite);
        QCOMPARE(f.store.Load(loaded.id)->payee, overwrite ? u"甲"_qs : u"丙"_qs);
    }

    // A row deleted since it was read (by the query form, or by closing a form when it had
    // no amount) is stored anew, not reported as saved while nothing was written.
    void deletedElsewhere_data()
    {
        QTest::addColumn<bool>("asLoaded");
        QTest::newRow("edit of the row as read") << true;
        QTest::newRow("row stored without amount") << false;
    }
    void deletedElsewhere()
    {
        QFETCH(bool, asLoaded);
        Fixture f;
        const ChequeRecord loaded = f.stored(cheque(QStringLiteral("1"), u"甲"_qs));
        QVERIFY(f.store.Delete(loaded.id, u"乙"_qs));
        const SaveConversation::Outcome outcome =
            f.talk.Store(loaded, asLoaded ? std::optional<ChequeRecord>(loaded) : std::nullopt);
        QVERIFY(outcome.id > 0);
        QVERIFY(!outcome.declined);
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.store.Load(outcome.id)->payee, u"甲"_qs);
    }
};

QTEST_GUILESS_MAIN(TestSaveConversation)
#include "tst_saveconversation.moc"
