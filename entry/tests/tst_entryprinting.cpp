// The entry forms' print, preview and design buttons through the real print pipeline:
// what the cashier typed is what the layout of the form's cheque type shows.
#include "entry/CashChequeForm.h"
#include "entry/TransferChequeForm.h"
#include "printui/ChequePrintPipeline.h"
#include "testing/ChequeFixture.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingReportUi.h"
#include "testing/RecordingWorkArea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
// Reads the text of the named item on the first prepared page, returning a visible placeholder
// instead of an empty string when there is no call, no pages or no such item, so a failing
// comparison shows which of these happened.
QString textOf(const RecordingReportUi::Call *call, const char *name)
{
    if (!call || call->pages.pages.isEmpty())
        return QStringLiteral("<nothing>");
    const PreparedItem *item = call->pages.pages.first().Find(QString::fromLatin1(name));
    return item ? item->text : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}
}

class TestEntryPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same body runs once for each form: false builds the transfer cheque form, true the cash
    // cheque form.
    void buttonsGoThroughThePipeline_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::newRow("transfer cheque form") << false;
        QTest::newRow("cash cheque form") << true;
    }

    void buttonsGoThroughThePipeline()
    {
        QFETCH(bool, cash);
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        RecordingWorkArea workArea;
        Session session;
        Services services{fixture.db.data, dialogs, workArea, session};
        RecordingReportUi ui;
        // The pipeline is handed the recording UI, so print, preview and design land in ui.calls
        // with their prepared pages instead of reaching a printer or a designer window.
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session, &ui);
        std::unique_ptr<TChequeForm> form;
        if (cash)
            form = std::make_unique<TfrmJSPrice>(services, &pipeline);
        else
            form = std::make_unique<TForm2>(services, &pipeline);
        form->show();

        // The two forms name their amount field differently.
        auto *amount =
            form->findChild<QLineEdit *>(cash ? QStringLiteral("edtMoneyCHS") : QStringLiteral("edtMoneyWCHS"));
        QVERIFY(amount);
        amount->setText(QStringLiteral("1234.5"));
        // The amount must be accepted before the buttons run; 1234.5 is what later appears on the
        // page as 壹仟贰佰叁拾肆元伍角整.
        QCOMPARE(form->ShowAmount(), AmountCheck::Accepted);
        form->findChild<QComboBox *>(QStringLiteral("cbbSKR"))->setEditText(QStringLiteral("某某公司"));

        form->Button2Click(); // 打印
        form->Button3Click(); // 预览(&V)
        form->Button5Click(); // 打印设计
        // Each of the three buttons adds exactly one recorded call.
        QCOMPARE(ui.calls.size(), 3);
        const auto *print = ui.Last(RecordingReportUi::Call::Kind::Print);
        // Printing from the form goes straight out, without a print dialog.
        QVERIFY(print && !print->printDialog);
        QCOMPARE(textOf(print, "Memo13"), QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
        QCOMPARE(textOf(print, "Memo28"), QStringLiteral("某某公司"));
        QCOMPARE(textOf(print, "Memo23"), QStringLiteral("￥"));
        // Memo10 is on the transfer layout's page but not on the cash one.
        QCOMPARE(print->pages.pages.first().Find(QStringLiteral("Memo10")) == nullptr, cash);
        // Every call, the design call included, opens the template named after the form's cheque
        // type plus .fr3.
        const QString file = fixture.TemplatePath(form->Kind().type + QStringLiteral(".fr3"));
        for (const auto &call : ui.calls)
            QCOMPARE(call.fileName, file);
        QCOMPARE(textOf(ui.Last(RecordingReportUi::Call::Kind::Preview), "Memo13"),
                 QStringLiteral("壹仟贰佰叁拾肆元伍角整"));

        // All three stored the same row.
        auto rows = fixture.db.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"));
        // Three buttons, but only one stored cheque row.
        QCOMPARE(rows->value(0).toInt(), 1);
    }

    // After 打印 the form says it holds a printed cheque; printed again unchanged it is a
    // reprint, changed and saved it is kept as printed (No) or voided and reissued.
    void aPrintedChequeOnTheFormIsNotChanged()
    {
        ChequeFixture fixture;
        RecordingDialogs dialogs;
        RecordingWorkArea workArea;
        Session session{QStringLiteral("1"), QStringLiteral("张三")};
        Services services{fixture.db.data, dialogs, workArea, session};
        RecordingReportUi ui;
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session, &ui);
        TForm2 form(services, &pipeline);
        form.show();
        auto *amount = form.findChild<QLineEdit *>(QStringLiteral("edtMoneyWCHS"));
        // Types figures into the amount field and checks that the form accepts them.
        auto setAmount = [&](const QString &figures) {
            amount->setText(figures);
            QCOMPARE(form.ShowAmount(), AmountCheck::Accepted);
        };
        form.findChild<QLineEdit *>(QStringLiteral("edtNoteCode"))->setText(QStringLiteral("00000110"));
        setAmount(QStringLiteral("3200.5"));
        form.findChild<QComboBox *>(QStringLiteral("cbbSKR"))->setEditText(QStringLiteral("广州南方印务"));
        // Each stored row becomes "number amount reason prints", where prints counts the 打印 and 重打
        // log entries. An empty void reason leaves two spaces, as in "00000110 3200.5  2".
        auto stored = [&] {
            QStringList rows;
            for (auto row = fixture.db.data.OpenQuery(QStringLiteral(
                     "select ZPHM, JE, VoidReason, (select count(*) from ChequeLog where ChequeID = BCheckList.ID"
                     " and Kind in ('打印', '重打')) from BCheckList order by ID"));
                 row->isValid(); row->next())
                rows << QStringLiteral("%1 %2 %3 %4")
                            .arg(row->value(0).toString())
                            .arg(row->value(1).toDouble())
                            .arg(row->value(2).toString(), row->value(3).toString());
            return rows;
        };

        form.Button2Click();
        auto *mark = form.findChild<QLabel *>(QStringLiteral("printedMark"));
        // After the first print, the label names the printed cheque's number.
        QCOMPARE(mark->text(), QStringLiteral("支票 00000110 已打印"));
        dialogs.answers = {true};
        // The reprint prompt is answered yes, so the log gains a second print entry while the row
        // stays single.
        form.Button2Click(); // asked by the print pipeline only
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("该支票已打印 1 次，确定要再次打印吗？")});
        QCOMPARE(stored(), QStringList{QStringLiteral("00000110 3200.5  2")});

        // The amount is changed on a cheque that has already been printed.
        setAmount(QStringLiteral("500"));
        dialogs.clear();
        form.Button1Click(); // No
        QVERIFY(dialogs.texts().first().startsWith(QStringLiteral("支票00000110已打印，打印出的支票不能修改")));
        // Answering no to the warning leaves the stored row as it was.
        QCOMPARE(stored(), QStringList{QStringLiteral("00000110 3200.5  2")});

        dialogs.answers = {true};
        dialogs.typedTexts = {QStringLiteral("金额写错")};
        // Answering yes and typing a reason voids the printed row with that reason. A new row is
        // issued under the next number, 00000111, with 500 and no prints, and the printed mark is
        // cleared.
        form.Button1Click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("保存成功！"));
        QCOMPARE(stored(),
                 (QStringList{QStringLiteral("00000110 3200.5 金额写错 2"), QStringLiteral("00000111 500  0")}));
        QCOMPARE(mark->text(), QString());
    }
};

QTEST_MAIN(TestEntryPrinting)
#include "tst_entryprinting.moc"
