// What may be done with a stored cheque, by its state: every answer of the rules, for the
// states a cheque passes through (gone, written, printed, void before or after printing).
#include "data/ChequePolicy.h"

#include <QTest>

namespace {
const QString Delete = QStringLiteral("您确定要删除选择行的数据吗？");
const QString AlreadyVoid = QStringLiteral("提示：该支票已经作废！");
const QString NeedsNoVoid = QStringLiteral("提示：该支票还没有打印，不需要作废；不用的支票可以删除。");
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

        // A row deleted meanwhile: the register has nothing to void; the forms answer as for
        // a cheque never printed.
        QTest::newRow("gone") << false << 0 << false << QString() << false << NeedsNoVoid << Delete << false;
        QTest::newRow("written") << true << 0 << false << QString() << true << NeedsNoVoid << Delete << false;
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
