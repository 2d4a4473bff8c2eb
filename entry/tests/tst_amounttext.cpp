// The amount box apart from the form: what the face shows of an accepted amount, and
// why typed text may not be stored as the accepted amount.
#include "entry/AmountText.h"

#include <QTest>

// Each _data slot fills a table, and the slot of the same name runs once per row; QTEST compares a
// value with the column of that name.
class TestAmountText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void face_data()
    {
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("grid"); // the ten cells, "." for a blank one
        QTest::addColumn<QString>("wording");

        // The last two cells hold the decimals, and each cell to the left is one place higher. So
        // 100 puts 1,0,0 in the three places up to the yuan, 0 in both decimals, and leaves five
        // cells blank.
        QTest::newRow("whole yuan") << "100"
                                    << ".....10000"
                                    << "壹佰元整";
        QTest::newRow("one decimal is jiao") << "1234.5"
                                             << "....123450"
                                             << "壹仟贰佰叁拾肆元伍角整";
        // With no yuan, the cells from the yuan down still show: 0.05 leaves seven cells blank and
        // shows 0,0,5, and the wording names only the fen.
        QTest::newRow("fen only") << "0.05"
                                  << ".......005"
                                  << "伍分";
        // A trailing point counts as no decimals, so 7. fills like 7.00.
        QTest::newRow("trailing point") << "7."
                                        << ".......700"
                                        << "柒元整";
        QTest::newRow("every place") << "99999999.99"
                                     << "9999999999"
                                     << "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
    }
    void face()
    {
        QFETCH(QString, figures);
        // FaceOfAmount needs no widget; blank cells become dots so that the whole row compares as
        // one string.
        const AmountFace face = FaceOfAmount(figures);
        QCOMPARE(face.grid.size(), 10);
        QString grid;
        for (const QString &cell : face.grid)
            grid += cell.isEmpty() ? QStringLiteral(".") : cell;
        QTEST(grid, "grid");
        QTEST(face.wording, "wording");
    }

    void typedProblem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("problem");

        // Blanks around the typed text are ignored when it is matched against the accepted amount.
        QTest::newRow("as accepted") << " 12.5 "
                                     << "12.5" << QString();
        QTest::newRow("typed anew") << "13"
                                    << "12.5"
                                    << "提示：请确认金额！";
        // Matching is on the text, not on the value: 12.50 against 12.5 still asks for
        // confirmation.
        QTest::newRow("same value, other figures") << "12.50"
                                                   << "12.5"
                                                   << "提示：请确认金额！";
        // An emptied box is a problem only when an amount had been accepted; an accepted 0 counts
        // as none.
        QTest::newRow("emptied, none before") << ""
                                              << "0" << QString();
        QTest::newRow("emptied over an amount") << "  "
                                                << "12.5"
                                                << "提示：金额不能为空，请输入金额！";
        // A format refusal is reported ahead of the mismatch: 1.234 differs from 12.5, but the
        // third decimal is named.
        QTest::newRow("refused") << "1.234"
                                 << "12.5"
                                 << "提示：金额最多只能有两位小数（角、分），请重新输入！";
    }
    void typedProblem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        QTEST(TypedAmountProblem(typed, accepted), "problem");
    }
};

QTEST_GUILESS_MAIN(TestAmountText)
#include "tst_amounttext.moc"
