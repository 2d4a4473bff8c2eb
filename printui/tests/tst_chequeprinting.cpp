// The print, preview and design commands of a printing form, through the real pipeline
// and a recording ReportUi.
#include "core/AppEnvironment.h"
#include "data/ChequeStore.h"
#include "printui/ChequePrintPipeline.h"
#include "report/ReportFile.h"
#include "testing/ChequeFixture.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingReportUi.h"

#include <QtTest>

namespace {
const QString Transfer = QStringLiteral("建行转账支票");
const QString Cash = QStringLiteral("建行现金支票");
using Kind = RecordingReportUi::Call::Kind;

QString textOf(const PreparedReport &pages, const char *name)
{
    if (pages.pages.isEmpty())
        return QStringLiteral("<no page>");
    const PreparedItem *item = pages.pages.first().Find(QString::fromLatin1(name));
    return item ? item->text : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}
}

class TestChequePrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<ChequeFixture> fixture_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    Session session_;
    std::unique_ptr<RecordingReportUi> ui_;
    std::unique_ptr<ChequePrintPipeline> pipeline_;

    QString transferTemplate() const { return fixture_->TemplatePath(Transfer + QStringLiteral(".fr3")); }

    // Moves the amount to 30 mm from the top in the designer and saves it there; the next
    // print puts it there.
    void moveAmountInDesignerThenPrint(qint64 id)
    {
        ui_->designerAction = [](Report &report) {
            for (ReportObject &o : report.Layout().pages.first().objects)
                if (o.name == QLatin1String("Memo13"))
                    o.rect.moveTop(units::MmToPx(30));
            QVERIFY(report.SaveToFile(report.FileName()));
        };
        pipeline_->Run(ChequeAction::Design, id, Transfer, nullptr);
        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        const PreparedItem *amount = ui_->Last(Kind::Print)->pages.pages.first().Find(QStringLiteral("Memo13"));
        QVERIFY(amount);
        QVERIFY(qAbs(amount->rectMm.top() - 30) < 0.01);
    }

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ChequeFixture>();
        dialogs_ = std::make_unique<RecordingDialogs>();
        ui_ = std::make_unique<RecordingReportUi>();
        session_ = {};
        pipeline_ = std::make_unique<ChequePrintPipeline>(fixture_->db.data, *dialogs_, session_, ui_.get());
    }
    void cleanup()
    {
        pipeline_.reset();
        fixture_.reset();
    }

    // Print goes straight to the printer, without the print dialog; preview and design
    // show the same cheque.
    void eachCommandShowsTheStoredCheque()
    {
        const qint64 id = fixture_->Store(StoredCheque());
        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        pipeline_->Run(ChequeAction::Preview, id, Transfer, nullptr);
        QString payeeInDesigner;
        ui_->designerAction = [&](Report &report) {
            QVERIFY(report.PrepareReport());
            payeeInDesigner = textOf(report.Prepared(), "Memo28");
        };
        pipeline_->Run(ChequeAction::Design, id, Transfer, nullptr);

        QCOMPARE(ui_->calls.size(), 3);
        const auto *print = ui_->Last(Kind::Print);
        QVERIFY(print);
        QVERIFY(!print->printDialog);
        QCOMPARE(print->fileName, transferTemplate());
        QCOMPARE(textOf(print->pages, "Memo13"), QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
        QCOMPARE(textOf(ui_->Last(Kind::Preview)->pages, "Memo14"), QStringLiteral("贰零壹贰"));
        QCOMPARE(ui_->Last(Kind::Design)->fileName, transferTemplate());
        QCOMPARE(payeeInDesigner, StoredCheque().payee);
        QVERIFY(dialogs_->messages.isEmpty());
    }

    // Every command binds the cheque it is given, whatever ran before.
    void everyCommandRebinds()
    {
        StoredCheque first, second;
        second.amount = QStringLiteral("88.00");
        second.type = Cash;
        const qint64 a = fixture_->Store(first);
        const qint64 b = fixture_->Store(second);
        pipeline_->Run(ChequeAction::Preview, a, Transfer, nullptr);
        pipeline_->Run(ChequeAction::Print, b, Cash, nullptr);
        pipeline_->Run(ChequeAction::Preview, a, Transfer, nullptr);
        QCOMPARE(ui_->calls.size(), 3);
        QCOMPARE(textOf(ui_->calls[0].pages, "Memo13"), QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
        QCOMPARE(textOf(ui_->calls[1].pages, "Memo13"), QStringLiteral("捌拾捌元整"));
        QCOMPARE(ui_->calls[1].fileName, fixture_->TemplatePath(Cash + QStringLiteral(".fr3")));
        QVERIFY(!ui_->calls[1].pages.pages.first().Find(QStringLiteral("Memo10")));
        QCOMPARE(textOf(ui_->calls[2].pages, "Memo13"), QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
    }

    void nothingStoredNothingDone()
    {
        for (ChequeAction action : {ChequeAction::Print, ChequeAction::Preview, ChequeAction::Design})
            pipeline_->Run(action, 0, Transfer, nullptr);
        QVERIFY(ui_->calls.isEmpty());
        QVERIFY(dialogs_->messages.isEmpty());
    }

    // A field moved in the designer and saved there is where the next print puts it.
    void designerEditTakesEffectInNextPrint() { moveAmountInDesignerThenPrint(fixture_->Store(StoredCheque())); }

    // An installed copy reads the shipped layout until the user edits it; the edit is saved
    // to the user's own folder and printed from there, the shipped file stays as installed.
    void installedCopySavesEditsInTheUsersFolder()
    {
        const qint64 id = fixture_->Store(StoredCheque());
        QTemporaryDir root;
        const QString shipped = root.filePath(QStringLiteral("usr/share/zavuve/print/")) + Transfer + u".fr3";
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/bin"))));
        QVERIFY(QDir().mkpath(QFileInfo(shipped).path()));
        QVERIFY(QFile::copy(transferTemplate(), shipped));
        SetProgramFolder(root.filePath(QStringLiteral("usr/bin")));
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
        const QString edited = root.filePath(QStringLiteral("data/zavuve/print/")) + Transfer + u".fr3";

        pipeline_->Run(ChequeAction::Preview, id, Transfer, nullptr);
        QCOMPARE(ui_->Last(Kind::Preview)->fileName, shipped);
        moveAmountInDesignerThenPrint(id);
        QCOMPARE(ui_->Last(Kind::Design)->fileName, edited);
        QCOMPARE(ui_->Last(Kind::Print)->fileName, edited);
        QFile original(transferTemplate()), kept(shipped);
        QVERIFY(original.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), original.readAll());
    }

    // Without its template, print and preview say which file is missing instead of
    // sending an empty page; the designer starts a layout that saves to that file.
    void missingTemplate()
    {
        const qint64 id = fixture_->Store(StoredCheque());
        QVERIFY(QFile::remove(transferTemplate()));

        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        pipeline_->Run(ChequeAction::Preview, id, Transfer, nullptr);
        QVERIFY(ui_->calls.isEmpty());
        QCOMPARE(dialogs_->messages.size(), 2);
        for (const auto &message : dialogs_->messages) {
            QCOMPARE(message.kind, QStringLiteral("warning"));
            QVERIFY2(message.text.contains(transferTemplate()), qPrintable(message.text));
        }

        ui_->designerAction = [](Report &report) { QVERIFY(report.SaveToFile(report.FileName())); };
        pipeline_->Run(ChequeAction::Design, id, Transfer, nullptr);
        const auto *design = ui_->Last(Kind::Design);
        QVERIFY(design);
        QCOMPARE(design->fileName, transferTemplate());
        QCOMPARE(design->layout.pages.size(), 1);
        QCOMPARE(design->layout.pages.first().widthMm, 240.0);
        QCOMPARE(design->layout.pages.first().heightMm, 90.8);
        QVERIFY(design->layout.pages.first().objects.isEmpty());
        ReportLayout saved;
        QString error;
        QVERIFY2(ReadTemplateFile(transferTemplate(), &saved, &error), qPrintable(error));
    }

    // Every print and export is logged under the operator; printing a cheque again, or a
    // void one, asks first, from the form and from the preview alike, and No prints nothing.
    // Printing many in a row asks nothing here (the query asks once for all).
    void printsAndExportsAreLoggedAndReprintsAsked()
    {
        session_.CurrentUserName = u"出纳甲"_qs;
        const qint64 id = fixture_->Store(StoredCheque());
        ChequeLog log(fixture_->db.data);
        auto kinds = [&] {
            QStringList logged;
            for (const ChequeLogEntry &e : log.Entries(id))
                logged << e.kind + u'|' + e.operatorName + u'|' + e.target;
            return logged;
        };
        const QString again = u"该支票已打印 1 次，确定要再次打印吗？"_qs;

        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        QCOMPARE(dialogs_->texts(), QStringList());
        dialogs_->answers << false;
        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        QCOMPARE(dialogs_->texts(), QStringList{again});
        QCOMPARE(ui_->Count(Kind::Print), 1);
        QCOMPARE(kinds(), QStringList{u"打印|出纳甲|预设"_qs});

        // The preview: exports, then a print after the question (answered Yes).
        ui_->previewAction = [](const PreviewHooks &hooks) {
            hooks.output({PreviewOutput::Kind::Pdf, u"/tmp/c.pdf"_qs});
            hooks.output({PreviewOutput::Kind::Png, u"/tmp/c.png"_qs});
            if (hooks.mayPrint(nullptr))
                hooks.output({PreviewOutput::Kind::Print, u"LQ-630K"_qs});
        };
        dialogs_->clear();
        dialogs_->answers << true;
        pipeline_->Run(ChequeAction::Preview, id, Transfer, nullptr);
        QCOMPARE(dialogs_->texts(), QStringList{again});
        QCOMPARE(kinds(), (QStringList{u"打印|出纳甲|预设"_qs, u"导出PDF|出纳甲|/tmp/c.pdf"_qs,
                                       u"导出PNG|出纳甲|/tmp/c.png"_qs, u"重打|出纳甲|LQ-630K"_qs}));

        QVERIFY(ChequeStore(fixture_->db.data).Void(id, u"写错"_qs, u"出纳甲"_qs));
        dialogs_->clear();
        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        QCOMPARE(dialogs_->texts(), QStringList{u"该支票已作废，确定还要打印吗？"_qs});
        QCOMPARE(ui_->Count(Kind::Print), 1);

        dialogs_->clear();
        QCOMPARE(pipeline_->PrintQuietly(id, Transfer, nullptr).error, QString());
        QCOMPARE(dialogs_->texts(), QStringList());
        QCOMPARE(kinds().mid(4), (QStringList{u"作废|出纳甲|写错"_qs, u"重打|出纳甲|预设"_qs}));
    }

    void noPrinterInstalled()
    {
        const qint64 id = fixture_->Store(StoredCheque());
        ui_->printerInstalled = false;
        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        QVERIFY(ui_->calls.isEmpty());
        QCOMPARE(dialogs_->messages.size(), 1);
        QVERIFY2(dialogs_->lastText().contains(NoPrinterMessage()), qPrintable(dialogs_->lastText()));
        auto row = fixture_->db.data.OpenQuery(QStringLiteral("select JE from BCheckList where ID = ?"), {id});
        QVERIFY(row->isValid());
    }

    // A template that cannot be read is reported, not printed as an empty page.
    void brokenTemplate()
    {
        const qint64 id = fixture_->Store(StoredCheque());
        QFile file(transferTemplate());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a template");
        file.close();
        pipeline_->Run(ChequeAction::Print, id, Transfer, nullptr);
        pipeline_->Run(ChequeAction::Design, id, Transfer, nullptr);
        QVERIFY(ui_->calls.isEmpty());
        QCOMPARE(dialogs_->messages.size(), 2);
    }
};

QTEST_MAIN(TestChequePrinting)
#include "tst_chequeprinting.moc"
