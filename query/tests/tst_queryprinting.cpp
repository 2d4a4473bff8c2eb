// Printing from the query form on the real pipeline and the shipped templates: a stored
// cheque with the layout of its type, and the list with "print/支票数据.fr3", over
// several pages and when it is empty.
#include "core/AppEnvironment.h"
#include "kit/Services.h"
#include "printing/ChequeReport.h"
#include "printing/ListLayout.h"
#include "printing/ListReport.h"
#include "printing/PrinterSettings.h"
#include "printui/ChequePrintPipeline.h"
#include "printui/ListPrintPipeline.h"
#include "query/ChequeListModel.h"
#include "query/QueryForm.h"
#include "report/ReportFile.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingReportUi.h"
#include "testing/RecordingWorkArea.h"
#include "testing/TestDatabase.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

namespace {

// Fixed current day handed to SetToday, so every date range, heading and ordering in these tests
// comes out the same on each run.
const QDate today(2026, 12, 13);
// Stored in the MM column of every cheque the fixture inserts; listOverSeveralPages then checks
// that no printed item contains it.
const QString Password = QStringLiteral("9876543210123456");

struct Fixture {
    TestDatabase db;
    RecordingDialogs dialogs;
    RecordingWorkArea workArea;
    Session session;
    // Members are built in declaration order, so the database, dialogs, work area and session all
    // exist before Services and both pipelines take references to them, and ui exists before its
    // address is handed to the pipelines.
    Services services{db.data, dialogs, workArea, session};
    RecordingReportUi ui;
    ListPrintPipeline pipeline{db.data, dialogs, &ui};
    ChequePrintPipeline chequePrinting{db.data, dialogs, session, &ui};
    TfrmQuery *form = nullptr;

    Fixture()
    {
        SetToday(today);
        // QFile::copy does not create directories, so the print folder must exist before the
        // templates are copied into it.
        QDir().mkpath(db.folder() + u"print");
        QFile::copy(QStringLiteral(LIST_TEMPLATES_DIR "/支票数据.fr3"), db.folder() + ListLayout::TemplateFile);
        // Each cheque type's layout is stored under the type's own name, which is what
        // reprintUsesTheLayoutOfTheChequesType expects as type + ".fr3".
        for (const QString &name : {QStringLiteral("建行转账支票.fr3"), QStringLiteral("建行现金支票.fr3")})
            QFile::copy(QStringLiteral(CHEQUE_TEMPLATES_DIR "/") + name, db.folder() + u"print/" + name);
    }
    // The form was built on services and the pipelines, which are destroyed only after this body
    // runs, so it is deleted first. SetToday is then cleared so the fixed day does not leak into
    // later tests.
    ~Fixture()
    {
        delete form;
        SetToday({});
    }

    void cheque(const QDate &date, const QString &number, const QString &amount,
                const QString &type = QStringLiteral("建行转账支票"))
    {
        // Every column except date, number, type, amount and password is the same for each cheque.
        // A failed QVERIFY here returns only from this helper; the calling test keeps running.
        QVERIFY(db.data.ExecCommand(
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                           " values (?, ?, ?, '中国建设银行上海分行', '31001500210050012345', 'admin',"
                           " ?, '华东建材有限公司', '加急', '货款', ?, '105290036005')"),
            {date, number, type, amount, Password}));
    }

    TfrmQuery *showForm()
    {
        // The form is kept in the fixture so that the destructor deletes it.
        form = new TfrmQuery(services, &chequePrinting);
        form->SetListPrinting(&pipeline);
        form->show();
        return form;
    }

    // Shows the form, lists from..today and prints the list.
    const RecordingReportUi::Call *printList(const QDate &from)
    {
        showForm();
        form->dtBegin->setDate(from);
        form->Button6Click();
        form->Button3Click();
        // Null when no preview was recorded, for example when the list template is missing.
        return ui.Last(RecordingReportUi::Call::Kind::Preview);
    }
};

QStringList texts(const PreparedReport &report, const QString &name)
{
    // Items are collected page by page in item order, so the result follows the printed order
    // across all pages.
    QStringList found;
    for (const PreparedPage &page : report.pages)
        for (const PreparedItem &item : page.items)
            if (item.name == name)
                found << item.text;
    return found;
}

}

class tst_QueryPrinting : public QObject {
    Q_OBJECT
    QTemporaryDir config_; // the user's printer choices
private Q_SLOTS:
    // Points XDG_CONFIG_HOME at the temporary directory for the whole run, so the printer choice
    // that batchPrint stores stays out of the real user's configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); }
    void reprintUsesTheLayoutOfTheChequesType_data();
    void reprintUsesTheLayoutOfTheChequesType();
    void shippedTemplateIsTheLayout();
    void listOverSeveralPages();
    void emptyList();
    void missingTemplate();
    void streamedPagesEqualWholePreparation();
    void totalIsExact();
    void batchPrint_data();
    void batchPrint();
};

void tst_QueryPrinting::reprintUsesTheLayoutOfTheChequesType_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("transfer") << QStringLiteral("建行转账支票");
    QTest::newRow("cash") << QStringLiteral("建行现金支票");
}

void tst_QueryPrinting::reprintUsesTheLayoutOfTheChequesType()
{
    QFETCH(QString, type);
    Fixture f;
    f.cheque(today, QStringLiteral("10203040"), QStringLiteral("1234.50"), type);
    // With a single stored cheque, Button2Click prints that one; exactly one preview and no dialog
    // message are expected.
    f.showForm();
    f.form->Button2Click();
    const RecordingReportUi::Call *preview = f.ui.Last(RecordingReportUi::Call::Kind::Preview);
    QVERIFY(preview);
    QCOMPARE(f.ui.calls.size(), 1);
    QVERIFY(f.dialogs.messages.isEmpty());
    // The layout is picked by the cheque's type, so the transfer and cash rows must open different
    // template files.
    QCOMPARE(QFileInfo(preview->fileName).fileName(), type + u".fr3");
    QCOMPARE(preview->pages.pages.size(), 1);
}

void tst_QueryPrinting::shippedTemplateIsTheLayout()
{
    ReportLayout shipped;
    QString error;
    // Reads the shipped file, not the copy in the fixture's folder.
    QVERIFY2(ReadTemplateFile(QStringLiteral(LIST_TEMPLATES_DIR "/支票数据.fr3"), &shipped, &error), qPrintable(error));
    // Run make-list-template after changing ListLayout.
    QVERIFY(shipped == ListLayout::Build());
}

void tst_QueryPrinting::listOverSeveralPages()
{
    Fixture f;
    // The range covers 30 days ending today; with i / 2, two cheques fall on each day, and the
    // last pair lands on today.
    const QDate from = today.addDays(-29);
    for (int i = 0; i < 60; ++i)
        f.cheque(from.addDays(i / 2), QStringLiteral("1020%1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("%1.%2").arg(1000 + i).arg(i % 100, 2, 10, QLatin1Char('0')));
    // Dated one day before the range, it must be left out: otherwise the count would be 61 and its
    // amount would change the sum.
    f.cheque(from.addDays(-1), QStringLiteral("99999999"), QStringLiteral("5")); // before the range
    const RecordingReportUi::Call *preview = f.printList(from);
    QVERIFY(preview);
    QVERIFY(f.dialogs.messages.isEmpty());
    const PreparedReport &pages = preview->pages;
    QVERIFY(pages.pages.size() >= 2);
    const int count = int(pages.pages.size());

    // Every page: the heading with the range and its number, and the column headings.
    for (int p = 0; p < count; ++p) {
        const PreparedPage &page = pages.pages.at(p);
        QCOMPARE(page.Find(u"Title"_qs)->text, QStringLiteral("支票清单"));
        QCOMPARE(page.Find(u"DateRange"_qs)->text, QStringLiteral("出票日期：2026-11-14 至 2026-12-13"));
        // Each page shows its own 1-based number together with the final page count.
        QCOMPARE(page.Find(u"PageNo"_qs)->text, QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(count));
        QCOMPARE(page.Find(u"Head6"_qs)->text, QStringLiteral("金额"));
    }

    // One line per listed cheque, newest first, every one of them although the grid
    // fetched only the first batch.
    const QStringList numbers = texts(pages, u"Cell2"_qs);
    QCOMPARE(numbers.size(), 60);
    QCOMPARE(numbers.first(), QStringLiteral("10200059"));
    QCOMPARE(numbers.last(), QStringLiteral("10200000"));
    // The newest cheque is i = 59, whose amount "1059.59" is printed with a thousands separator as
    // 1,059.59.
    QCOMPARE(texts(pages, u"Cell6"_qs).first(), QStringLiteral("1,059.59"));
    QCOMPARE(texts(pages, u"Cell1"_qs).first(), QStringLiteral("2026-12-13"));

    // The payment password is never printed.
    for (const PreparedPage &page : pages.pages)
        for (const PreparedItem &item : page.items)
            QVERIFY2(!item.text.contains(Password), qPrintable(item.name));

    // The count and the sum come once, at the end.
    QCOMPARE(texts(pages, u"Count"_qs), QStringList{u"合计：共 60 张支票（其中作废 0 张）"_qs});
    // The sum item must exist on the last page before its text is read.
    QVERIFY(pages.pages.last().Find(u"Sum"_qs));
    // 1000..1059 yuan plus 0.00..0.59 yuan.
    QCOMPARE(pages.pages.last().Find(u"Sum"_qs)->text, QStringLiteral("61,787.70"));

    // Optional: when LIST_PNG_DIR is set, each page is written out as list-N.png for visual
    // checking. The last argument is passed through as given.
    const QByteArray dir = qgetenv("LIST_PNG_DIR");
    if (!dir.isEmpty())
        for (int p = 0; p < count; ++p)
            f.ui.RenderToPng(*preview, p, QString::fromLocal8Bit(dir) + u"/list-" + QString::number(p + 1) + u".png",
                             100);
}

void tst_QueryPrinting::emptyList()
{
    Fixture f;
    // Forty days old, so the today-only range below contains no cheques.
    f.cheque(today.addDays(-40), QStringLiteral("1"), QStringLiteral("5"));
    const RecordingReportUi::Call *preview = f.printList(today);
    QVERIFY(preview);
    // An empty list still yields one page, carrying the heading, a zero count and a 0.00 sum.
    QCOMPARE(preview->pages.pages.size(), 1);
    QVERIFY(texts(preview->pages, u"Cell2"_qs).isEmpty());
    QCOMPARE(texts(preview->pages, u"Count"_qs), QStringList{u"合计：共 0 张支票（其中作废 0 张）"_qs});
    QCOMPARE(texts(preview->pages, u"Sum"_qs), QStringList{u"0.00"_qs});
}

void tst_QueryPrinting::missingTemplate()
{
    Fixture f;
    QFile::remove(f.db.folder() + ListLayout::TemplateFile);
    // With the template removed, no preview is recorded, so printList returns null and one warning
    // that names the file is shown.
    QVERIFY(!f.printList(today));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, QStringLiteral("warning"));
    QVERIFY(f.dialogs.lastText().contains(u"支票数据.fr3"_qs));
}

void tst_QueryPrinting::streamedPagesEqualWholePreparation()
{
    Fixture f;
    const QDate from = today.addDays(-9);
    // Ten cheques a day over ten days. The amount is i * 37 + 1 with i % 10 as its single decimal
    // digit; for example, i = 12 gives "445.2".
    for (int i = 0; i < 100; ++i)
        f.cheque(from.addDays(i / 10), QString::number(5000 + i), QStringLiteral("%1.%2").arg(i * 37 + 1).arg(i % 10));
    ChequeFilter filter;
    filter.begin = from;
    filter.end = today;

    // Every row in the grid's model and every page prepared in memory, as the list was
    // printed before it was streamed.
    PreparedReport whole;
    {
        ListReport report(f.db.data);
        QCOMPARE(report.Prepare(filter), QString());
        ChequeListModel model;
        model.setList(f.db.data, filter);
        // The model's totals are awaited before the report is bound to it and prepared.
        model.waitForTotals();
        ChequeReport::ReportData(f.db.data).BindModel(&model);
        QVERIFY2(report.report().PrepareReport(), qPrintable(report.report().ErrorString()));
        whole = report.report().Prepared();
    }
    QCOMPARE(whole.pages.size(), 4);

    ListReport streamed(f.db.data);
    QCOMPARE(streamed.Prepare(filter), QString());
    // All 100 rows are counted before any page is requested.
    QCOMPARE(streamed.Rows(), 100);
    PageStream &pages = streamed.pages();
    QCOMPARE(pages.PageCount(), whole.pages.size());
    // The last page first (the rows before it read, not laid out), then from the first
    // again: the list's statement is run afresh.
    for (int index : {3, 0, 1, 2}) {
        const PreparedPage *page = pages.Page(index);
        QVERIFY2(page, qPrintable(pages.ErrorString()));
        QCOMPARE(page->items.size(), whole.pages.at(index).items.size());
        for (int i = 0; i < page->items.size(); ++i) {
            const PreparedItem &item = page->items.at(i);
            const PreparedItem &expected = whole.pages.at(index).items.at(i);
            // Name and text are joined into one string so that a mismatch reports both.
            QCOMPARE(item.name + u' ' + item.text, expected.name + u' ' + expected.text);
            QCOMPARE(item.rectMm, expected.rectMm);
        }
    }
    // Page 3 is requested again after pages 0 to 2 and must still carry the final count.
    QCOMPARE(pages.Page(3)->Find(u"Count"_qs)->text, QStringLiteral("合计：共 100 张支票（其中作废 0 张）"));
}

void tst_QueryPrinting::totalIsExact()
{
    // Added as doubles, two thousand amounts of 0.10 and 0.20 drift off the fen. A void
    // cheque is listed, marked, and left out of the total.
    Fixture f;
    // The recursive select yields i = 0..1999, giving 2000 cheques numbered by i; even rows get
    // 0.2 and odd rows 0.1.
    QVERIFY(f.db.data.ExecCommand(
        QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH)"
                       " with recursive n(i) as (select 0 union all select i + 1 from n where i < 1999)"
                       " select ?, i, '建行转账支票', '', '', 'admin', case i % 2 when 0 then 0.2 else 0.1 end,"
                       " '', '', '', '', '' from n"),
        {today}));
    // Cheque number 0 is an even row, so the voided amount is 0.2.
    QVERIFY(f.db.data.ExecCommand(
        QStringLiteral("update BCheckList set VoidReason = '写错', VoidBy = 'admin', VoidTime = ? where ZPHM = '0'"),
        {today}));
    ListReport report(f.db.data);
    ChequeFilter filter;
    filter.begin = filter.end = today;
    QCOMPARE(report.Prepare(filter), QString());
    const PreparedPage *last = report.pages().Page(report.pages().PageCount() - 1);
    QVERIFY(last);
    // 1000 × 0.2 + 1000 × 0.1 = 300.00; the void 0.20 is left out, giving 299.80 to the fen.
    QCOMPARE(last->Find(u"Sum"_qs)->text, QStringLiteral("299.80"));
    QCOMPARE(last->Find(u"Count"_qs)->text, QStringLiteral("合计：共 2000 张支票（其中作废 1 张）"));
    QStringList voidRows;
    for (int p = 0; p < report.pages().PageCount(); ++p)
        for (const PreparedItem &item : report.pages().Page(p)->items)
            if (item.name == u"Cell11"_qs && item.text != u"未打印"_qs)
                voidRows << item.text;
    QCOMPARE(voidRows, QStringList{u"已作废"_qs});
}

void tst_QueryPrinting::batchPrint_data()
{
    QTest::addColumn<int>("printsBeforeFailure"); // -1: the printer never fails
    QTest::addColumn<bool>("answer");
    // Each row pairs a failure point (cheques printed before the printer fails) with the answer to
    // the confirmation question.
    QTest::newRow("all printed") << -1 << true;
    QTest::newRow("fails at the third") << 2 << true;
    QTest::newRow("fails at the first") << 0 << true;
    QTest::newRow("answered no") << -1 << false;
}

void tst_QueryPrinting::batchPrint()
{
    QFETCH(int, printsBeforeFailure);
    QFETCH(bool, answer);
    Fixture f;
    const QStringList numbers{"1001", "1002", "1003", "1004"};
    const QStringList types{"建行转账支票", "建行现金支票", "建行现金支票", "建行转账支票"};
    for (int i = 0; i < numbers.size(); ++i)
        f.cheque(today, numbers.at(i), QString::number(i + 1), types.at(i));
    // The cash cheques print on their type's own printer, the others on the layout's.
    PrinterSettings::SetPrinterForChequeType(types.at(1), u"LQ-630K"_qs);
    f.ui.printers = {u"LQ-630K"_qs};
    f.showForm();
    // Ctrl+A selects every grid row, so Button2Click prints a batch rather than one cheque.
    QTest::keyClick(f.form->DBAdvGrid1, Qt::Key_A, Qt::ControlModifier); // select all
    f.ui.printsBeforeFailure = printsBeforeFailure;
    // Queued reply to the confirmation question that Button2Click asks first.
    f.dialogs.answers << answer;
    f.form->Button2Click();

    // The first message is always the confirmation question, even when the batch later fails.
    QCOMPARE(f.dialogs.messages.first().text, QStringLiteral("确定打印选中的 4 张支票吗？"));
    // In list order, newest first, each with its own type's layout and amount.
    const QStringList capitals{"肆元整", "叁元整", "贰元整", "壹元整"};
    // No prints when answered no, all 4 when the printer never fails, otherwise exactly the number
    // allowed before failure; for example, 2 in the "fails at the third" row.
    const int printed = !answer ? 0 : printsBeforeFailure < 0 ? 4 : printsBeforeFailure;
    QCOMPARE(f.ui.calls.size(), printed);
    for (int i = 0; i < printed; ++i) {
        const RecordingReportUi::Call &call = f.ui.calls.at(i);
        QCOMPARE(call.kind, RecordingReportUi::Call::Kind::Print);
        // Batch printing sends each cheque without showing a print dialog.
        QVERIFY(!call.printDialog);
        QCOMPARE(QFileInfo(call.fileName).fileName(), types.at(3 - i) + u".fr3");
        // Cheques print newest first, so call i belongs to types.at(3 - i); only the cash type
        // goes to LQ-630K.
        QCOMPARE(call.pages.printer, types.at(3 - i) == types.at(1) ? u"LQ-630K"_qs : u"预设"_qs);
        QStringList all;
        for (const PreparedItem &item : call.pages.pages.first().items)
            all << item.text;
        // Call 0 is cheque 1004, amount 4, so its page must contain the amount in words from
        // capitals.at(0).
        QVERIFY2(all.join(u' ').contains(capitals.at(i)), qPrintable(all.join(u' ')));
    }
    if (!answer) {
        // Answering no leaves only the confirmation question; nothing is printed.
        QCOMPARE(f.dialogs.messages.size(), 1);
    } else if (printsBeforeFailure < 0) {
        // The summary names each printer used, in the order first used.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("已打印 4 张支票（打印机：预设、LQ-630K）。"));
    } else {
        QCOMPARE(f.dialogs.messages.last().kind, QStringLiteral("warning"));
        // With printed = 2, the third cheque, number 1002 (numbers.at(1)), is reported with the
        // no-printer reason, followed by 2 printed and 2 not printed.
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("第 %1 张支票（号码 %2）没有打印：%3\n已打印 %4 张，其余 %5 张没有打印。")
                     .arg(printed + 1)
                     .arg(numbers.at(3 - printed), NoPrinterMessage())
                     .arg(printed)
                     .arg(4 - printed));
    }
}

QTEST_MAIN(tst_QueryPrinting)
#include "tst_queryprinting.moc"
