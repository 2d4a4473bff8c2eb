/*
 * Runs the words, date-words and digits subcommands with fixed arguments and checks what each
 * prints. Each data row's arguments go through admin, and the run's standard output, error text
 * and exit code are compared. Good input must give exactly the expected text, nothing on the error
 * stream, and exit code 0. Bad input must give exit code 2, nothing on standard output, and a
 * single line of error text.
 */
#include "admin/tests/AdminProcess.h"

#include <QTest>

// The words, date-words and digits subcommands of zavuve-admin, run as a user would.
class TestAdminWording : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prints_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        // Per these rows, "--" lets a leading minus reach words as a number, not an option. A
        // third decimal place of exactly half, as in 0.285, comes out as 贰角捌分, so no 9 fen.
        QTest::newRow("words") << QStringList{"words", "1234.50"} << "壹仟贰佰叁拾肆元伍角整\n";
        QTest::newRow("words negative") << QStringList{"words", "-5"} << "负伍元整\n";
        QTest::newRow("words after --") << QStringList{"words", "--", "-123.45"} << "负壹佰贰拾叁元肆角伍分\n";
        QTest::newRow("words half") << QStringList{"words", "0.285"} << "贰角捌分\n";
        // A day comes out with a leading 零. Year digits are read one by one: 2012 becomes 贰零壹贰.
        QTest::newRow("date-words day") << QStringList{"date-words", "30", "d"} << "零叁拾\n";
        QTest::newRow("date-words year") << QStringList{"date-words", "2012", "y"} << "贰零壹贰\n";
        // Digits prints eleven columns on two lines, padded in front with "·". 1234.5 is filled
        // out to cents as 123450 after ￥. For the whole amount 100, the Chinese line shows "· ·"
        // in the cent columns where the figure line has 0 0.
        QTest::newRow("digits") << QStringList{"digits", "1234.5"}
                                << "· · · · ￥ 1 2 3 4 5 0\n· · · · / 壹 贰 叁 肆 伍 零\n";
        QTest::newRow("digits whole") << QStringList{"digits", "100"}
                                      << "· · · · · ￥ 1 0 0 0 0\n· · · · · / 壹 零 零 · ·\n";
    }
    void prints()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const Run run = admin(args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, out);
        QCOMPARE(run.code, 0);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("words not a number") << QStringList{"words", "12元"};
        QTest::newRow("words missing") << QStringList{"words"};
        QTest::newRow("words two") << QStringList{"words", "1", "2"};
        QTest::newRow("date-words not digits") << QStringList{"date-words", "七", "d"};
        QTest::newRow("date-words no type") << QStringList{"date-words", "7"};
        QTest::newRow("digits negative") << QStringList{"digits", "-5"};
        QTest::newRow("digits two points") << QStringList{"digits", "1.2.3"};
        QTest::newRow("digits no digit") << QStringList{"digits", "."};
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        const Run run = admin(args);
        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, QString());
        // Exactly one newline, and it ends the text: the error is a single line.
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY(run.err.endsWith(u'\n'));
    }
};

QTEST_GUILESS_MAIN(TestAdminWording)
#include "tst_admin_wording.moc"
