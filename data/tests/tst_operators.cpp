// The operators service on a real register, with no window: what a save refuses and where
// the cashier corrects it, the namesakes the login chooses between, and the guards that
// keep someone able to log in.
#include "data/Operators.h"
#include "data/Passwords.h"
#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {
// Shared expected message for every row where a single quote in the name or the password is
// refused.
const QString Quote = QStringLiteral("提示：操作员和登录密码中不能有单引号（'）！");
}

class TestOperators : public QObject {
    Q_OBJECT
private:
    // Recreated for each test function and each data row by init and cleanup, so no row sees
    // another row's operators.
    std::unique_ptr<TestDatabase> db;

    // Inserts straight into the table, bypassing Operators and its checks, with the password
    // stored through Passwords::Hash. Returns the new ID through ExecCommand's out parameter.
    qlonglong add(const QString &name, const QString &password)
    {
        QVariant id;
        // QVERIFY returns from the enclosing function, which a value-returning helper cannot do,
        // so the check sits in a void lambda. A failed insert is still recorded, and the empty id
        // then yields 0.
        [&] {
            QVERIFY(db->data.ExecCommand(QStringLiteral("insert into QNUser (UserName, Psw) values (?, ?)"),
                                         {name, Passwords::Hash(password)}, &id));
        }();
        return id.toLongLong();
    }
    // Every row as "name|remark", oldest first, and whether each stored password is unchanged.
    QStringList rows()
    {
        QStringList result;
        auto query = db->data.OpenQuery(QStringLiteral("select UserName, Remark from QNUser order by ID"));
        // The loop tests isValid before the first next(), so the query comes back already on its
        // first row; an empty table gives an empty list.
        for (bool row = query->isValid(); row; row = query->next())
            result << query->value(0).toString() + u'|' + query->value(1).toString();
        return result;
    }
    // rows() leaves out Psw, so the stored hash is read separately to prove a refused save left
    // bob's password alone.
    QString storedPassword(qlonglong id)
    {
        return db->data.OpenQuery(QStringLiteral("select Psw from QNUser where ID = ?"), {id})->value(0).toString();
    }

private Q_SLOTS:
    // The database is opened with admin's login password, which deleteKeepsSomeoneToLogIn later
    // uses to log in as admin.
    void init() { db = std::make_unique<TestDatabase>(QStringLiteral("admin-pass")); }
    void cleanup() { db.reset(); }

    // The register holds admin and bob; "bob" edits bob, "new" adds an operator.
    void save_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: saved
        // Which field the refusal points the cashier back to; ignored for rows that save.
        QTest::addColumn<bool>("onPassword");
        QTest::addColumn<QString>("loginPassword"); // the password that logs in afterwards

        // Both the name and the password are trimmed before saving: " carol " is stored as carol,
        // and "  c pw " then logs in as "c pw".
        QTest::newRow("new, trimmed") << "new"
                                      << " carol "
                                      << "  c pw "
                                      << "" << false << "c pw";
        QTest::newRow("new, blank name") << "new"
                                         << "   "
                                         << "pw"
                                         << "提示：请输入操作员！" << false << "";
        QTest::newRow("new, quote in name") << "new"
                                            << "o'neil"
                                            << "pw" << Quote << false << "";
        QTest::newRow("new, quote in password") << "new"
                                                << "carol"
                                                << "p'w" << Quote << true << "";
        QTest::newRow("new, no password") << "new"
                                          << "carol"
                                          << ""
                                          << "提示：请输入登录密码！" << true << "";
        QTest::newRow("new, blanks for a password") << "new"
                                                    << "carol"
                                                    << "   "
                                                    << "提示：请输入登录密码！" << true << "";
        // The namesake check ignores letter case, so ADMIN clashes with the existing admin.
        QTest::newRow("new, namesake in other letters") << "new"
                                                        << "ADMIN"
                                                        << "pw"
                                                        << "提示：该操作员已经存在！" << false << "";
        // On an edit, an empty password keeps the old hash, so bob-pw still logs in. On an add,
        // the same empty password is refused.
        QTest::newRow("rename, keeps the password") << "bob"
                                                    << "robert"
                                                    << ""
                                                    << "" << false << "bob-pw";
        // Bob's own row is left out of the namesake check, so changing only the case of his name
        // is allowed.
        QTest::newRow("rename, own name in other letters") << "bob"
                                                           << "BOB"
                                                           << ""
                                                           << "" << false << "bob-pw";
        QTest::newRow("rename, new password") << "bob"
                                              << "bob"
                                              << " new "
                                              << "" << false << "new";
        QTest::newRow("rename onto a namesake") << "bob"
                                                << "Admin"
                                                << ""
                                                << "提示：该操作员已经存在！" << false << "";
        // The quote rule on passwords applies to edits as well as adds.
        QTest::newRow("rename, quote in password") << "bob"
                                                   << "bob"
                                                   << "'" << Quote << true << "";
    }
    void save()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, onPassword);
        QFETCH(QString, loginPassword);

        const qlonglong bob = add(QStringLiteral("bob"), QStringLiteral("bob-pw"));
        const QString bobsPassword = storedPassword(bob);
        const QStringList before = rows();
        // Only rows named bob edit bob's row; nullopt asks Save to add a new operator.
        const std::optional<qlonglong> id = row == u"bob" ? std::optional(bob) : std::nullopt;
        Session session;
        Operators operators(db->data);

        // The remark is passed with surrounding blanks; a successful save must store it trimmed.
        const Operators::Outcome outcome = operators.Save({name, password, QStringLiteral(" 备注 ")}, id, session);
        // A refusal must write nothing: every name and remark, and bob's stored hash, must match
        // what they were before the call.
        if (!message.isEmpty()) {
            QVERIFY(outcome.refusal);
            QCOMPARE(outcome.refusal->message, message);
            QCOMPARE(outcome.refusal->field, onPassword ? Operators::Field::Password : Operators::Field::Name);
            QVERIFY(!outcome.written);
            QCOMPARE(rows(), before);
            QCOMPARE(storedPassword(bob), bobsPassword);
            return;
        }
        QVERIFY(!outcome.refusal);
        QVERIFY(outcome.written);
        if (id)
            QCOMPARE(outcome.id, bob);
        // last() serves both cases, because bob was inserted after admin and any new row gets a
        // higher ID.
        QCOMPARE(rows().last(), name.trimmed() + u"|备注");
        // Logs in with the name as typed, untrimmed, and the session must then point at the saved
        // row.
        QVERIFY(operators.LogIn(name, loginPassword, session));
        QCOMPARE(session.CurrentUserID, QString::number(outcome.id));
    }

    // Names match in any letters; among namesakes the oldest whose password matches logs in,
    // under the name as typed.
    void logInChoosesAmongNamesakes()
    {
        // Three namesakes: the first and third share a password, and the second has its own.
        const qlonglong first = add(QStringLiteral("Bob"), QStringLiteral("same"));
        const qlonglong second = add(QStringLiteral("BOB"), QStringLiteral("other"));
        add(QStringLiteral("bob"), QStringLiteral("same"));
        Operators operators(db->data);
        // Find ignores case and returns the oldest namesake.
        QCOMPARE(operators.Find(QStringLiteral("bob")), first);
        QCOMPARE(operators.Find(QStringLiteral("nobody")), std::nullopt);

        Session session;
        // first and third both match "same". The oldest wins, and the stored name is the trimmed
        // text as typed, not Bob.
        QVERIFY(operators.LogIn(QStringLiteral(" bOb "), QStringLiteral("same"), session));
        QCOMPARE(session.CurrentUserID, QString::number(first));
        QCOMPARE(session.CurrentUserName, QStringLiteral("bOb"));
        // Only the second row has "other", so a match is sought across namesakes rather than
        // stopping at the oldest.
        QVERIFY(operators.LogIn(QStringLiteral("bob"), QStringLiteral("other"), session));
        QCOMPARE(session.CurrentUserID, QString::number(second));

        // A refused login leaves the session as it was.
        QVERIFY(!operators.LogIn(QStringLiteral("bob"), QStringLiteral("wrong"), session));
        // The quote refuses the login even though the password matches the namesakes.
        QVERIFY(!operators.LogIn(QStringLiteral("bob'"), QStringLiteral("same"), session));
        QCOMPARE(session.CurrentUserID, QString::number(second));
    }

    // Delete keeps its guards itself, whatever a form asked before.
    void deleteKeepsSomeoneToLogIn_data()
    {
        QTest::addColumn<QString>("loggedIn"); // admin, bob or nobody
        // When set, admin is removed first, so bob is the only operator left.
        QTest::addColumn<bool>("bobAlone");
        QTest::addColumn<QString>("message"); // empty: deleted

        QTest::newRow("another operator") << "admin" << false << "";
        QTest::newRow("nobody logged in") << "" << false << "";
        QTest::newRow("the one logged in") << "bob" << false << "提示：当前登录的操作员不能删除！";
        // Nobody is logged in here, so only the last-operator guard can refuse.
        QTest::newRow("the last one left") << "" << true << "提示：最后一个操作员不能删除！";
    }
    void deleteKeepsSomeoneToLogIn()
    {
        QFETCH(QString, loggedIn);
        QFETCH(bool, bobAlone);
        QFETCH(QString, message);

        const qlonglong bob = add(QStringLiteral("bob"), QStringLiteral("bob-pw"));
        if (bobAlone)
            QVERIFY(db->data.ExecCommand(QStringLiteral("delete from QNUser where UserName = 'admin'")));
        Operators operators(db->data);
        Session session;
        if (!loggedIn.isEmpty())
            QVERIFY(operators.LogIn(loggedIn, loggedIn == u"bob" ? u"bob-pw"_qs : u"admin-pass"_qs, session));
        const QStringList before = rows();

        // DeleteRefusal is asked, but Delete runs regardless, so Delete must refuse on its own
        // with the same message.
        const std::optional<Operators::Refusal> refusal = operators.DeleteRefusal(bob, session);
        const Operators::Outcome outcome = operators.Delete(bob, session);
        QCOMPARE(refusal.has_value(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(refusal->message, message);
            QCOMPARE(outcome.refusal->message, message);
            QVERIFY(!outcome.written);
            QCOMPARE(rows(), before);
            return;
        }
        QVERIFY(outcome.written);
        // After a delete, only the admin row with its stored remark remains.
        QCOMPARE(rows(), QStringList{u"admin|系统管理员"_qs});
    }
};

// Supplies main, which runs every private slot in turn and calls init and cleanup around each data
// row.
QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
