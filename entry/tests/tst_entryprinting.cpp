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
#include <QLineEdit>
#include <QtTest>

namespace {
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
        ChequePrintPipeline pipeline(fixture.db.data, dialogs, session, &ui);
        std::unique_ptr<TChequeForm> form;
        if (cash)
            form = std::make_unique<TfrmJSPrice>(services, &pipeline);
        else
            form = std::make_unique<TForm2>(services, &pipeline);
        form->show();

        auto *amount =
            form->findChild<QLineEdit *>(cash ? QStringLiteral("edtMoneyCHS") : QStringLiteral("edtMoneyWCHS"));
        QVERIFY(amount);
        amount->setText(QStringLiteral("1234.5"));
        QCOMPARE(form->ShowAmount(), AmountCheck::Accepted);
        form->findChild<QComboBox *>(QStringLiteral("cbbSKR"))->setEditText(QStringLiteral("某某公司"));

        form->Button2Click(); // 打印
        form->Button3Click(); // 预览(&V)
        form->Button5Click(); // 打印设计
        QCOMPARE(ui.calls.size(), 3);
        const auto *print = ui.Last(RecordingReportUi::Call::Kind::Print);
        QVERIFY(print && !print->printDialog);
        QCOMPARE(textOf(print, "Memo13"), QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
        QCOMPARE(textOf(print, "Memo28"), QStringLiteral("某某公司"));
        QCOMPARE(textOf(print, "Memo23"), QStringLiteral("￥"));
        QCOMPARE(print->pages.pages.first().Find(QStringLiteral("Memo10")) == nullptr, cash);
        const QString file = fixture.TemplatePath(form->Kind().type + QStringLiteral(".fr3"));
        for (const auto &call : ui.calls)
            QCOMPARE(call.fileName, file);
        QCOMPARE(textOf(ui.Last(RecordingReportUi::Call::Kind::Preview), "Memo13"),
                 QStringLiteral("壹仟贰佰叁拾肆元伍角整"));

        // All three stored the same row.
        auto rows = fixture.db.data.OpenQuery(QStringLiteral("select count(*) from BCheckList"));
        QCOMPARE(rows->value(0).toInt(), 1);
    }
};

QTEST_MAIN(TestEntryPrinting)
#include "tst_entryprinting.moc"
