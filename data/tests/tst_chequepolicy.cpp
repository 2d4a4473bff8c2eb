// What may be done with a stored cheque, by its state: every answer of the rules, for the
// states a cheque passes through (gone, written, printed, void before or after printing).
#include "data/ChequePolicy.h"

#include <QTest>

namespace {
const QString Delete = QStringLiteral("您确定要删除选择行的数据吗？");
const QString AlreadyVoid = QStringLiteral("提示：该支票已经作废！");
const QString Gone = QStringLiteral("提示：该支票已不在登记中！");
const QString VoidCannotChange = QStringLiteral("提示：该支票已作废，不能修改！");
}

class TestChequePolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("prints");
        QTest::addColumn<bool>("isVoid");
        QTest::addColumn<QString>("editRefusal");
        QTest::addColumn<bool>("mayBeVoided");
        QTest::addColumn<QString>("voidRefusal");
        QTest::addColumn<QString>("deletionQuestion");
        QTest::addColumn<bool>("offersVoid");

        // A row deleted meanwhile: the register has nothing to void.
        QTest::newRow("gone") << false << 0 << false << QString() << false << Gone << Delete << false;
        // A leaf written but never printed by the program is voided as well: it may have been
        // written by hand or spoiled.
        QTest::newRow("written") << true << 0 << false << QString() << true << QString() << Delete << false;
        QTest::newRow("printed twice")
            << true << 2 << false << QString() << true << QString()
            << u"该支票已打印 2 次。已打印的支票最好作废而不删除：作废的支票留在登记中，不计入合计。\n\n"
               u"选“是”作废该支票，选“否”仍然删除，选“取消”不做任何操作。"_qs
            << true;
        QTest::newRow("void, never printed")
            << true << 0 << true << VoidCannotChange << false << AlreadyVoid << u"该支票已作废。"_qs + Delete << false;
        QTest::newRow("void after printing")
            << true << 3 << true << VoidCannotChange << false << AlreadyVoid << u"该支票已作废。"_qs + Delete << false;
    }
    void answers()
    {
        QFETCH(bool, exists);
        QFETCH(int, prints);
        QFETCH(bool, isVoid);
        const ChequeState state{exists, prints, isVoid};
        QTEST(ChequePolicy::EditRefusal(state), "editRefusal");
        QTEST(ChequePolicy::MayBeVoided(state), "mayBeVoided");
        QTEST(ChequePolicy::VoidRefusal(state), "voidRefusal");
        const ChequePolicy::DeletionQuestion question = ChequePolicy::AskBeforeDeletion(state);
        QTEST(question.text, "deletionQuestion");
        QTEST(question.offersVoid, "offersVoid");
    }

    // The questions name the cheque they act on, its amount as the cashier writes it.
    void questionsNameTheCheque()
    {
        const QString name = ChequePolicy::ChequeName(u"00000105"_qs, u"华东建材"_qs, u"3200.5"_qs);
        QCOMPARE(name, u"00000105（华东建材，¥3,200.50）"_qs);
        QCOMPARE(ChequePolicy::ChequeName(u"7"_qs, u"甲"_qs, u"12345678.09"_qs), u"7（甲，¥12,345,678.09）"_qs);
        QVERIFY(ChequePolicy::VoidPrompt(name).startsWith(u"作废支票 00000105（华东建材，¥3,200.50）？"_qs));
        QCOMPARE(ChequePolicy::AskBeforeDeletion({true, 0, false}, name).text,
                 u"支票 00000105（华东建材，¥3,200.50）\n\n"_qs + Delete);
    }

    void voidReasons_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("refusal");
        const QString control = QStringLiteral("提示：作废原因中不能有控制字符！");
        QTest::newRow("plain") << u"金额写错，撕毁"_qs << QString();
        QTest::newRow("blank") << u"  "_qs << u"提示：请输入作废原因！"_qs;
        QTest::newRow("right-to-left override") << u"写错\u202E了"_qs << control;
        QTest::newRow("escape sequence") << u"\x1b[31m写错"_qs << control;
        QTest::newRow("line break") << u"写错\n了"_qs << control;
    }
    void voidReasons()
    {
        QFETCH(QString, reason);
        QTEST(ChequePolicy::VoidReasonRefusal(reason), "refusal");
    }

    // A printed cheque takes no change but may be stored as it is; an unprinted one takes any.
    void changes_data()
    {
        QTest::addColumn<int>("prints");
        QTest::addColumn<bool>("isVoid");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("refusal");
        const QStringList amount{u"金额：3200.5 → 500"_qs};
        const QString printed = u"提示：该支票已打印，不能修改！"_qs;
        QTest::newRow("written, changed") << 0 << false << amount << QString();
        QTest::newRow("printed, unchanged") << 1 << false << QStringList() << QString();
        QTest::newRow("printed, changed") << 1 << false << amount << printed;
        QTest::newRow("void, unchanged") << 0 << true << QStringList() << QString();
        QTest::newRow("void, changed") << 2 << true << amount << VoidCannotChange;
    }
    void changes()
    {
        QFETCH(int, prints);
        QFETCH(bool, isVoid);
        QFETCH(QStringList, changes);
        QTEST(ChequePolicy::ChangeRefusal({true, prints, isVoid}, changes), "refusal");
    }

    void aNumberIsRequiredOnlyWhereTheTypeIsNumbered()
    {
        const QString askForNumber = u"提示：请输入支票号码！"_qs;
        QCOMPARE(ChequePolicy::NumberRefusal({}, true), askForNumber);
        QCOMPARE(ChequePolicy::NumberRefusal(u"00000110"_qs, true), QString());
        QCOMPARE(ChequePolicy::NumberRefusal({}, false), QString());
    }
};

QTEST_GUILESS_MAIN(TestChequePolicy)
#include "tst_chequepolicy.moc"
