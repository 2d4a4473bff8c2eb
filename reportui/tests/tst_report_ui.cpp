// The ReportUi seam and its recording double, the preview window and the designer.
#include "report/ReportFile.h"
#include "reportui/DesignCommands.h"
#include "reportui/DesignerWindow.h"
#include "reportui/PreviewWindow.h"
#include "testing/RecordingReportUi.h"
#include "testing/ReportFixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

class TestReportUi : public QObject {
    Q_OBJECT
private:
    // Temporary folder shared by every test function for the life of the test object. LoadCheque
    // writes each named template here only once, so a later load under the same name reads back
    // whatever a test saved there.
    QTemporaryDir dir_;

    // Keeps the data and the report in one heap object. The address handed to AddDataset stays the
    // same while the unique_ptr moves out to the caller.
    struct Loaded {
        ChequeData data;
        Report report;
    };
    // A cheque template on disk, loaded into a report with data and functions.
    std::unique_ptr<Loaded> LoadCheque(const QString &fileName)
    {
        // The cheque functions and the handler are set up before the template loads, and the
        // dataset is added before it as well.
        auto loaded = std::make_unique<Loaded>();
        RegisterChequeFunctions(loaded->report);
        loaded->report.SetUserFunctionHandler(FakeHandler);
        loaded->report.AddDataset(&loaded->data.dataset);
        const QString path = dir_.filePath(fileName);
        // The layout is written only when the file is absent. Calling LoadCheque again with a name
        // a test has saved to (design.fr3) therefore loads the saved edits, not a fresh
        // ChequeLayout.
        if (!QFile::exists(path)) {
            QString error;
            WriteTemplateFile(path, ChequeLayout(), &error);
        }
        loaded->report.LoadFromFile(path);
        return loaded;
    }
    // Position and size in millimetres of a named item on the first prepared page. QList::value(0)
    // gives a default page when nothing is prepared, and a missing item gives an empty QRectF.
    static QRectF MmOf(const Report &report, const QString &name)
    {
        // pages.value(0) rather than pages[0], so an empty prepared report is not indexed out of
        // range.
        const PreparedItem *item = report.Prepared().pages.value(0).Find(name);
        return item ? item->rectMm : QRectF();
    }

private Q_SLOTS:
    // RecordingReportUi stands in for the real print, preview and design calls. It records each
    // call with its pages so the test can inspect and render them.
    void recordingDoubleRecordsAndRenders()
    {
        auto cheque = LoadCheque(QStringLiteral("record.fr3"));
        Report &report = cheque->report;
        RecordingReportUi ui;
        // Print before PrepareReport has nothing to hand over, so the status is NothingToPrint
        // rather than a recorded call.
        QCOMPARE(ui.Print(report, nullptr).status, PrintOutcome::Status::NothingToPrint); // not prepared
        QVERIFY(report.PrepareReport());
        QVERIFY(ui.Print(report, nullptr).Printed());
        ui.ShowPreview(report, nullptr);
        QCOMPARE(ui.Count(RecordingReportUi::Call::Kind::Print), 1);
        // Last returns the most recent recorded call of that kind; its fields hold what the real
        // printer would have been given.
        const auto *print = ui.Last(RecordingReportUi::Call::Kind::Print);
        QVERIFY(!print->printDialog); // the template switches the dialog off
        QCOMPARE(print->fileName, dir_.filePath(QStringLiteral("record.fr3")));
        // The recorded pages carry the formatted text, so the amount field shows the currency sign
        // and thousands separator.
        QCOMPARE(print->pages.pages[0].Find(QStringLiteral("Memo6"))->text, QStringLiteral("￥1,234.50"));

        // With printerInstalled false the double behaves like a machine without a printer. Print
        // fails with the same NoPrinterMessage the real UI gives, and the failed attempt is not
        // recorded, so the count stays at 1.
        ui.printerInstalled = false;
        const PrintOutcome none = ui.Print(report, nullptr);
        QCOMPARE(none.status, PrintOutcome::Status::Failed);
        QCOMPARE(none.message, NoPrinterMessage());
        QCOMPARE(ui.Count(RecordingReportUi::Call::Kind::Print), 1);

        const QString png = dir_.filePath(QStringLiteral("print.png"));
        // The recorded print is rendered at 96 dpi. The chosen pixel lies where only the template
        // background would appear, so white shows the background was left off.
        QVERIFY(ui.RenderToPng(*print, 0, png, 96));
        const QImage paper(png);
        QCOMPARE(QColor(paper.pixel(450, 170)), QColor(Qt::white)); // background does not print
        const QString pdf = dir_.filePath(QStringLiteral("preview.pdf"));
        QVERIFY(ui.RenderToPdf(*ui.Last(RecordingReportUi::Call::Kind::Preview), pdf));
        // A size over 1000 bytes is only a rough sign that the preview's pages were drawn into the
        // PDF.
        QVERIFY(QFileInfo(pdf).size() > 1000);

        bool designed = false;
        // designerAction replaces the designer window. Design hands it the report, and the lambda
        // records whether the layout has exactly one page.
        ui.designerAction = [&](Report &r) { designed = r.Layout().pages.size() == 1; };
        ui.Design(report, nullptr);
        QVERIFY(designed);
    }

    void realPrintWithoutPrinterGivesAMessage()
    {
        // The test only makes sense without a default printer; with one, QtReportUi would really
        // print, so the test is skipped.
        if (!QPrinterInfo::availablePrinters().isEmpty() && !QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        auto cheque = LoadCheque(QStringLiteral("noprinter.fr3"));
        QVERIFY(cheque->report.PrepareReport());
        // QtReportUi is the real implementation, here expected to fail with the same message as
        // the double.
        QtReportUi ui;
        const PrintOutcome outcome = ui.Print(cheque->report, nullptr);
        QCOMPARE(outcome.status, PrintOutcome::Status::Failed);
        QCOMPARE(outcome.message, NoPrinterMessage());
    }

    // Three prepared pages of 100 × 50 mm, each with one text item "T" naming its own page number,
    // so the export can be checked page by page.
    void previewNavigatesZoomsAndExports()
    {
        PreparedReport pages;
        for (int i = 0; i < 3; ++i) {
            PreparedPage page;
            page.sizeMm = QSizeF(100, 50);
            PreparedItem item;
            item.name = QStringLiteral("T");
            item.rectMm = QRectF(10, 10, 60, 10);
            item.text = QStringLiteral("第%1页").arg(i + 1);
            page.items << item;
            pages.pages << page;
        }
        PreviewWindow window(pages);
        // A new preview starts at 100 % on the first page. The page label is 1-based and gives the
        // total.
        QCOMPARE(window.Zoom(), 1.0);
        QCOMPARE(window.PageText(), QStringLiteral("第 1 页 / 共 3 页"));
        // ShowPage clamps rather than refusing: 5 becomes the last index, 2, and -1 becomes 0.
        window.ShowPage(5);
        QCOMPARE(window.CurrentPage(), 2);
        window.ShowPage(-1);
        QCOMPARE(window.CurrentPage(), 0);
        window.ShowPage(1);
        // SetZoomPercent takes a percentage, so 200 becomes a factor of 2.0 and shows as "200%".
        window.SetZoomPercent(200);
        QCOMPARE(window.Zoom(), 2.0);
        QCOMPARE(window.ZoomText(), QStringLiteral("200%"));
        // A zoom between the listed ones (zoom in from 100 %) shows as it is.
        window.SetZoomPercent(125);
        QCOMPARE(window.ZoomText(), QStringLiteral("125%"));
        window.SetZoomPercent(200);
        QString error;
        const QString pdf = dir_.filePath(QStringLiteral("pages.pdf"));
        QVERIFY2(window.ExportPdfTo(pdf, &error), qPrintable(error));
        // ExportPngTo writes one image per page, deriving each name from the given one. With three
        // pages the last is pages_3.png.
        QVERIFY2(window.ExportPngTo(dir_.filePath(QStringLiteral("pages.png")), &error), qPrintable(error));
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("pages_3.png"))));
        // pdftotext is optional. When it is on the PATH, the check confirms the Chinese page texts
        // come out of the PDF as text for both the first and the last page.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            p.waitForFinished();
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(text.contains(QStringLiteral("第1页")) && text.contains(QStringLiteral("第3页")),
                     qPrintable(text));
        }
    }

    // Rows for both export formats. Each target either reaches the database file (by name, through
    // "sub/..", through a symlink) or is its journal, and must be refused. A symlink to an
    // ordinary file must be written.
    void previewExportsOwnerOnlyNeverOverADatabase_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        for (const bool pdf : {true, false}) {
            const char *kind = pdf ? "PDF" : "PNG";
            QTest::addRow("%s, the register", kind) << pdf << QStringLiteral("register.mdb") << false;
            QTest::addRow("%s, through ..", kind) << pdf << QStringLiteral("sub/../register.mdb") << false;
            QTest::addRow("%s, a link to the register", kind) << pdf << QStringLiteral("to-register") << false;
            QTest::addRow("%s, the register's journal", kind) << pdf << QStringLiteral("register.mdb-journal") << false;
            QTest::addRow("%s, a link to another file", kind) << pdf << QStringLiteral("to-victim") << true;
        }
    }

    // The same folder check runs through whichever export the row names.
    void previewExportsOwnerOnlyNeverOverADatabase()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, target);
        QFETCH(bool, written);
        exportsOwnerOnlyNeverOverADatabase(target, written,
                                           [pdf](PreviewWindow &window, const QString &name, QString *error) {
                                               return pdf ? window.ExportPdfTo(name, error)
                                                          : window.ExportPngTo(name, error);
                                           });
    }

    // The print dialog's "print to file" likewise.
    void printToFileOwnerOnlyNeverOverADatabase_data()
    {
        // Fewer rows than the preview export: the plain name and the ".." path are left to the
        // export rows.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("a link to the register") << QStringLiteral("to-register") << false;
        QTest::newRow("the register's journal") << QStringLiteral("register.mdb-journal") << false;
        QTest::newRow("a link to another file") << QStringLiteral("to-victim") << true;
    }

    void printToFileOwnerOnlyNeverOverADatabase()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        // The PreviewWindow argument is unused here. A blank 100 × 50 mm page is printed through
        // PrintOn to a PDF QPrinter whose output file is the target. The outcome's message stands
        // in as the error, and Printed() as the result.
        exportsOwnerOnlyNeverOverADatabase(target, written, [](PreviewWindow &, const QString &name, QString *error) {
            PreparedReport report;
            report.pages << PreparedPage{};
            report.pages.first().sizeMm = QSizeF(100, 50);
            PreparedPages pages(report);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(name);
            // An identity transform, so the page is drawn without any extra scaling or offset.
            const PrintOutcome outcome = PrintOn(printer, pages, QTransform());
            *error = outcome.message;
            return outcome.Printed();
        });
    }

private:
    using Exporting = std::function<bool(PreviewWindow &, const QString &name, QString *error)>;
    // In a folder with a register (a file in SQLite's format), another file and a link to
    // each, exporting to target writes it (owner-only, a link replaced) or refuses it, and
    // neither the register nor the other file changes.
    void exportsOwnerOnlyNeverOverADatabase(const QString &target, bool written, const Exporting &exporting)
    {
        // A fresh folder for each row, so files and links left by an earlier row cannot affect
        // this one.
        QTemporaryDir dir;
        // The 16-byte header string that SQLite database files begin with, its closing NUL
        // included, padded with 4080 zero bytes to a 4096-byte file.
        const QByteArray registerBytes = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0');
        for (const auto &[name, bytes] :
             {std::pair{"register.mdb", registerBytes}, std::pair{"victim.txt", QByteArray("mine")}}) {
            QFile file(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        // The "sub" folder must exist so that "sub/../register.mdb" resolves through a real
        // directory to the register.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // Two links: one to the register, which must be refused, and one to the ordinary file,
        // which must be replaced rather than written through.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("register.mdb")), dir.filePath(QStringLiteral("to-register"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("victim.txt")), dir.filePath(QStringLiteral("to-victim"))));
        PreparedReport pages;
        pages.pages << PreparedPage{};
        pages.pages.first().sizeMm = QSizeF(100, 50);
        PreviewWindow window(pages);

        const QString name = dir.filePath(target);
        QString error;
        // The export must succeed exactly when the row expects it to.
        QCOMPARE(exporting(window, name, &error), written);
        // An error message must be set exactly when the export refused, so a refusal is never
        // silent and a success leaves no message.
        QVERIFY2(written == error.isEmpty(), qPrintable(error));
        QFile registerFile(dir.filePath(QStringLiteral("register.mdb")));
        QVERIFY(registerFile.open(QIODevice::ReadOnly));
        // The register must be byte for byte unchanged in every row, including the rows that were
        // written.
        QCOMPARE(registerFile.readAll(), registerBytes);
        QFile victim(dir.filePath(QStringLiteral("victim.txt")));
        QVERIFY(victim.open(QIODevice::ReadOnly));
        // victim.txt keeps "mine" even when to-victim is written, which shows the link was
        // replaced rather than followed.
        QCOMPARE(victim.readAll(), QByteArray("mine"));
        if (written) {
            QVERIFY(!QFileInfo(name).isSymLink());
            // 0x0077 covers the group and other permission bits of QFileDevice::Permissions. None
            // of them may be set, so only the owner can read the new file.
            QCOMPARE(QFile::permissions(name) & 0x0077, QFileDevice::Permissions());
        }
    }

private Q_SLOTS:
    // A report built in code rather than loaded, fed through a PageStream instead of a fully
    // prepared report.
    void previewOfStreamedPagesExportsThemAll()
    {
        ChequeData data;
        // The fixture's rows are cleared first, so exactly 25 rows are printed.
        data.model.removeRows(0, data.model.rowCount());
        for (int i = 1; i <= 25; ++i)
            data.AddRow(QDate(2012, 1, i), i, QStringLiteral("收款人%1").arg(i), QString());
        Report report;
        report.AddDataset(&data.dataset);
        ReportPage page;
        // With 8 mm rows, 80 mm holds ten of them. 25 rows therefore fill pages of 10, 10 and 5,
        // giving the three pages checked below.
        page.heightMm = 100; // 80 mm between the margins: ten rows a page
        ReportBand rows;
        rows.type = ReportBand::Type::MasterData;
        rows.dataSet = QStringLiteral("票据数据");
        // Band height is stored in pixels, while the page height above is in millimetres; MmToPx
        // converts 8 mm.
        rows.height = units::MmToPx(8);
        rows.objects << TextAt(QStringLiteral("Row"), 0, 0, 80, 8, QStringLiteral("[票据数据.\"收款人\"]"));
        page.bands << rows;
        report.Layout().pages << page;
        PageStream pages(report);

        PreviewWindow window(pages);
        // The label already shows the total of three pages when the preview opens on the first
        // page.
        QCOMPARE(window.PageText(), QStringLiteral("第 1 页 / 共 3 页"));
        // Jumping to the last page and back must leave the preview on page 0, and the export
        // afterwards must still hold all pages.
        window.ShowPage(2);
        window.ShowPage(0);
        QCOMPARE(window.CurrentPage(), 0);
        QString error;
        const QString pdf = dir_.filePath(QStringLiteral("streamed.pdf"));
        QVERIFY2(window.ExportPdfTo(pdf, &error), qPrintable(error));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            p.waitForFinished();
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            // 25 payee names in all, one per row, across the three pages.
            QCOMPARE(text.count(QStringLiteral("收款人")), 25);
            QCOMPARE(text.count(u'\f'), 3); // one form feed after each page
        }
    }

    void documentMovesResizesUndoesAndSaves()
    {
        auto cheque = LoadCheque(QStringLiteral("design.fr3"));
        Report &report = cheque->report;
        // DesignDocument edits the loaded report's layout through its undo stack.
        DesignDocument doc(report);
        const QRectF start = doc.Object(QStringLiteral("Memo6"))->rect;

        // A drag: one step.
        doc.Select(QStringLiteral("Memo6"));
        // A plain MoveSelection is one undo step. With the second argument true (a nudge),
        // consecutive nudges of the same object merge into a single further step, so the count
        // goes from 1 to 2, not 4.
        doc.MoveSelection(QPointF(units::MmToPx(2), units::MmToPx(1)));
        QCOMPARE(doc.Object(QStringLiteral("Memo6"))->rect, start.translated(units::MmToPx(2), units::MmToPx(1)));
        QCOMPARE(doc.UndoStack()->count(), 1);
        // Three nudges of the same object: one more step.
        for (int i = 0; i < 3; ++i)
            doc.MoveSelection(QPointF(1, 0), true);
        QCOMPARE(doc.UndoStack()->count(), 2);
        // The first undo drops the merged nudges and the second the drag. The redo re-applies the
        // drag, leaving the document modified and Memo6 moved by (2 mm, 1 mm).
        doc.UndoStack()->undo();
        QCOMPARE(doc.Object(QStringLiteral("Memo6"))->rect, start.translated(units::MmToPx(2), units::MmToPx(1)));
        doc.UndoStack()->undo();
        QCOMPARE(doc.Object(QStringLiteral("Memo6"))->rect, start);
        doc.UndoStack()->redo();
        QVERIFY(doc.IsModified());

        // Moves are undone bit for bit, and a moved position of five decimals keeps five
        // (117.16543 + 21 is not saved as 138.16543000000001).
        ReportObject odd = *doc.Object(QStringLiteral("Memo2"));
        // x = 117.16543 and y = 0.1 + 0.2, a double that is not exactly 0.3. ChangeObject records
        // this placement as an undo step labelled "place".
        odd.rect.moveTopLeft(QPointF(117.16543, 0.1 + 0.2));
        doc.ChangeObject(odd.name, odd, QStringLiteral("place"));
        doc.Select(odd.name);
        doc.MoveSelection(QPointF(21, 3));
        // QCOMPARE on QPointF is fuzzy, so this accepts 3.3 for 0.1 + 0.2 + 3. The next check is
        // strict: the shortest decimal form of x must be exactly "138.16543".
        QCOMPARE(doc.Object(odd.name)->rect.topLeft(), QPointF(138.16543, 3.3));
        QCOMPARE(QString::number(doc.Object(odd.name)->rect.left(), 'g', QLocale::FloatingPointShortest),
                 QStringLiteral("138.16543"));
        // The == on doubles is exact, unlike the fuzzy QPointF compare above. Undo must therefore
        // give back the earlier value itself.
        doc.UndoStack()->undo();
        QCOMPARE(doc.Object(odd.name)->rect.topLeft(), QPointF(117.16543, 0.1 + 0.2));
        QVERIFY(doc.Object(odd.name)->rect.top() == 0.1 + 0.2); // exactly, not merely close
        // This second undo drops the "place" change, so Memo2 is back where the template put it.
        doc.UndoStack()->undo();
        doc.Select(QStringLiteral("Memo6"));

        // Resize through a handle ends in one geometry change.
        QRectF bigger = doc.Object(QStringLiteral("Memo6"))->rect;
        // Widened by 5 mm. The whole resize must arrive as one SetGeometry step.
        bigger.setWidth(bigger.width() + units::MmToPx(5));
        doc.SetGeometry(QStringLiteral("Memo6"), bigger);
        QCOMPARE(doc.Object(QStringLiteral("Memo6"))->rect, bigger);

        // Property edit: rename, undo renames back.
        ReportObject renamed = *doc.Object(QStringLiteral("Memo6"));
        renamed.name = QStringLiteral("Amount");
        // A rename updates the selection to the new name.
        doc.ChangeObject(QStringLiteral("Memo6"), renamed, QStringLiteral("rename"));
        QCOMPARE(doc.Selection(), QStringList{QStringLiteral("Amount")});
        ReportObject clash = renamed;
        // Renaming onto a name already in use is refused: Amount still exists, and the single undo
        // that follows reverts the earlier rename, showing the refused change added no step.
        clash.name = QStringLiteral("Memo2"); // taken: refused
        doc.ChangeObject(QStringLiteral("Amount"), clash, QStringLiteral("rename"));
        QVERIFY(doc.Object(QStringLiteral("Amount")));
        doc.UndoStack()->undo();
        QVERIFY(doc.Object(QStringLiteral("Memo6")));
        QVERIFY(!doc.Object(QStringLiteral("Amount")));

        // Add, delete, undo restores in place.
        const QStringList before = doc.ObjectNames();
        // The added text object comes out named Memo1 and becomes the selection.
        const QString added = doc.AddTextObject(QRectF(10, 10, 100, 20), QStringLiteral("新字段"));
        QCOMPARE(added, QStringLiteral("Memo1"));
        QCOMPARE(doc.Selection(), QStringList{added});
        // InsertExpression wraps the expression in square brackets and adds it to the selected
        // object's text, here after "新字段".
        doc.InsertExpression(QStringLiteral("票据数据.\"用途\""));
        QCOMPARE(doc.Object(added)->text, QStringLiteral("新字段[票据数据.\"用途\"]"));
        // The first undo removes the insertion and the second the object itself. The object list
        // then matches the earlier one, and the selection is empty because the selected object is
        // gone.
        doc.UndoStack()->undo();
        doc.UndoStack()->undo();
        QCOMPARE(doc.ObjectNames(), before);
        QVERIFY(doc.Selection().isEmpty());
        doc.SetSelection({QStringLiteral("Memo2"), QStringLiteral("Memo5")});
        // Deleting two objects is one step: a single undo restores both, in their original order
        // in ObjectNames.
        doc.DeleteSelection();
        QVERIFY(!doc.Object(QStringLiteral("Memo2")) && !doc.Object(QStringLiteral("Memo5")));
        doc.UndoStack()->undo();
        QCOMPARE(doc.ObjectNames(), before);

        // Save, and the next load prints the field where it was moved.
        QString error;
        // Saving to the report's own file clears the modified flag. LoadCheque then finds the file
        // present and loads it rather than writing a new layout.
        QVERIFY2(doc.Save(report.FileName(), &error), qPrintable(error));
        QVERIFY(!doc.IsModified());
        auto again = LoadCheque(QStringLiteral("design.fr3"));
        QVERIFY(again->report.PrepareReport());
        const QRectF moved = MmOf(again->report, QStringLiteral("Memo6"));
        // The kept changes are the drag of (2 mm, 1 mm) and the 5 mm widening. Since 27, 65 and 35
        // are expected, the template's Memo6 was at 25 mm, 64 mm and 30 mm wide.
        QVERIFY(qAbs(moved.left() - 27) < 1e-6 && qAbs(moved.top() - 65) < 1e-6);
        QVERIFY(qAbs(moved.width() - 35) < 1e-6);
        QCOMPARE(again->report.Prepared().pages[0].Find(QStringLiteral("Memo6"))->text, QStringLiteral("￥1,234.50"));
    }

    // Rows for DesignDocument::Label: data field, text, and the label expected inside “ ”.
    void undoLabelNamesWhatTheUserSees_data()
    {
        QTest::addColumn<QString>("dataField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        // A bound data field gives the field name.
        QTest::newRow("bound field") << "收款人"
                                     << "[票据数据.\"收款人\"]"
                                     << "“收款人”";
        // A field in a text gives the field name, surrounding blanks ignored.
        QTest::newRow("field in a text") << ""
                                         << "    [票据数据.\"收款人\"]"
                                         << "“收款人”";
        // A field inside a function argument written as <...> gives the field name.
        QTest::newRow("field in a function") << ""
                                             << "[getNumStr(<票据数据.\"金额\">,-2)]"
                                             << "“金额”";
        // Plain text with no field gives the text itself.
        QTest::newRow("caption") << ""
                                 << "中国建设银行"
                                 << "“中国建设银行”";
        // A caption over two lines gives the lines joined by a space and cut short with an
        // ellipsis.
        QTest::newRow("long caption, two lines") << ""
                                                 << "本支票付款期限\n自出票之日起十天"
                                                 << "“本支票付款期限 自出票…”";
        // Text that is only blanks falls back to the object's name.
        QTest::newRow("no field, no text") << ""
                                           << " \n "
                                           << "“Memo28”";
        // An expression without a data field gives the bracketed text unchanged.
        QTest::newRow("expression without field") << ""
                                                  << "[Page#]"
                                                  << "“[Page#]”";
    }

    void undoLabelNamesWhatTheUserSees()
    {
        QFETCH(QString, dataField);
        QFETCH(QString, text);
        QFETCH(QString, label);
        // The rectangle plays no part in the label; only the text, the data field and the name do.
        ReportObject o = ReportObject::MakeText(QStringLiteral("Memo28"), QRectF(0, 0, 10, 5), text);
        o.dataField = dataField;
        QCOMPARE(DesignDocument::Label(o), label);
    }

    // Each undo text combines a verb with the Label of the object concerned.
    void undoTextsNameTheFields()
    {
        auto cheque = LoadCheque(QStringLiteral("undotexts.fr3"));
        DesignDocument doc(cheque->report);
        QUndoStack &stack = *doc.UndoStack();
        doc.Select(QStringLiteral("Memo6"));
        doc.MoveSelection(QPointF(3, 0));
        QCOMPARE(stack.undoText(), QStringLiteral("移动“金额”"));
        // Nudges after the move merge into it, so the undo text stays the move's.
        doc.MoveSelection(QPointF(1, 0), true);
        doc.MoveSelection(QPointF(1, 0), true);
        QCOMPARE(stack.undoText(), QStringLiteral("移动“金额”"));
        doc.SetGeometry(QStringLiteral("Memo6"), QRectF(10, 10, 50, 20));
        QCOMPARE(stack.undoText(), QStringLiteral("改变“金额”的位置和大小"));
        doc.SetSelection({QStringLiteral("Memo5"), QStringLiteral("Memo6")});
        doc.MoveSelection(QPointF(0, 2));
        // With two objects selected, the text names the first by its label and adds the count.
        QCOMPARE(stack.undoText(), QStringLiteral("移动“收款人”等 2 个对象"));
        doc.DeleteSelection();
        QCOMPARE(stack.undoText(), QStringLiteral("删除“收款人”等 2 个对象"));
        doc.AddTextObject(QRectF(10, 10, 100, 20), QStringLiteral("中国建设银行"));
        QCOMPARE(stack.undoText(), QStringLiteral("添加“中国建设银行”"));
        doc.InsertExpression(QStringLiteral("票据数据.\"用途\""));
        // The insert text names the object by its new caption and quotes the inserted expression
        // with its brackets.
        QCOMPARE(stack.undoText(), QStringLiteral("在“中国建设银行”中插入 [票据数据.\"用途\"]"));
    }

    // The toolbar's buttons stay where they are whatever the undo stack holds, so that a
    // click meant for one never lands on another; what undo and redo would do is the tooltip.
    void designerToolbarKeepsItsPlaces()
    {
        auto cheque = LoadCheque(QStringLiteral("toolbar.fr3"));
        // A DesignerWindow shown on screen, so its toolbar widgets have real geometry to compare.
        DesignerWindow window(cheque->report);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DesignDocument &doc = window.Document();
        auto *bar = window.findChild<QToolBar *>();
        QVERIFY(bar);
        // Actions are keyed by their visible text, which must therefore stay fixed.
        QMap<QString, QAction *> actions;
        for (QAction *a : bar->actions())
            actions[a->text()] = a;
        QVERIFY(actions.contains(QStringLiteral("撤销")) && actions.contains(QStringLiteral("关闭")));
        // The geometry of each toolbar button in order, compared against the starting layout after
        // every change.
        auto places = [&] {
            QList<QRect> rects;
            for (QAction *a : bar->actions())
                rects << bar->widgetForAction(a)->geometry();
            return rects;
        };
        const QList<QRect> start = places();
        const int closeX = bar->widgetForAction(actions[QStringLiteral("关闭")])->x();
        QAction *undo = actions[QStringLiteral("撤销")];
        QAction *redo = actions[QStringLiteral("重做")];
        // A freshly loaded document has nothing to undo or redo.
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        doc.Select(QStringLiteral("Memo5"));
        doc.MoveSelection(QPointF(5, 5));
        doc.SetGeometry(QStringLiteral("Memo5"), QRectF(20, 20, 300, 40));
        QTest::qWait(1); // the toolbar lays its buttons out again on the next turn of the event loop
        QCOMPARE(bar->widgetForAction(actions[QStringLiteral("关闭")])->x(), closeX);
        QCOMPARE(places(), start);
        // The button text stays the plain word. What undo would do goes only into the tooltip, so
        // the button's width and everything after it keep their places.
        QCOMPARE(undo->text(), QStringLiteral("撤销"));
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->toolTip(), QStringLiteral("撤销 改变“收款人”的位置和大小"));

        // After each trigger the buttons keep their places, and both tooltips name the step they
        // would act on.
        undo->trigger();
        QCOMPARE(places(), start);
        QCOMPARE(undo->toolTip(), QStringLiteral("撤销 移动“收款人”"));
        QCOMPARE(redo->text(), QStringLiteral("重做"));
        QCOMPARE(redo->toolTip(), QStringLiteral("重做 改变“收款人”的位置和大小"));
        undo->trigger();
        // Once everything is undone, undo is disabled again and its tooltip falls back to the bare
        // word.
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        QCOMPARE(undo->toolTip(), QStringLiteral("撤销"));
        QCOMPARE(places(), start);
        // Discard leaves the document unmodified (as the later test shows) before the window
        // closes.
        window.Discard();
        window.close();
    }

    // Lining a whole layout up: Ctrl+A and the rubber band leave the background out,
    // Shift+arrow moves by 1 mm, and a typed shift is one undo step.
    void designerMovesManyObjects()
    {
        // In this template Picture1 is the background. Every other object counts as foreground,
        // and there must be at least five.
        auto cheque = LoadCheque(QStringLiteral("many.fr3"));
        DesignerWindow window(cheque->report);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DesignDocument &doc = window.Document();
        DesignCanvas *canvas = window.Canvas();
        QStringList foreground = doc.ObjectNames();
        foreground.removeAll(QStringLiteral("Picture1"));
        QVERIFY(foreground.size() >= 5);
        QList<QRectF> start;
        for (const QString &name : doc.ObjectNames())
            start << doc.Object(name)->rect;
        // True when every object except Picture1 has moved by deltaPx from its start, within 1e-6
        // px, while Picture1 has not moved. The start list is taken in ObjectNames order, so the
        // two lists line up.
        const auto movedBy = [&](QPointF deltaPx) {
            const QStringList names = doc.ObjectNames();
            for (int i = 0; i < names.size(); ++i) {
                const QPointF expected = names[i] == QStringLiteral("Picture1") ? QPointF() : deltaPx;
                if ((doc.Object(names[i])->rect.topLeft() - expected - start[i].topLeft()).manhattanLength() > 1e-6)
                    return false;
            }
            return true;
        };

        canvas->setFocus();
        // Ctrl+A selects the foreground only, in ObjectNames order.
        QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(doc.Selection(), foreground);
        // Shift+Left moves the whole selection 1 mm left, converted to pixels.
        QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(movedBy(QPointF(-units::MmToPx(1), 0)));
        doc.UndoStack()->undo();
        QVERIFY(movedBy({}));

        // "整体偏移" with nothing selected moves all but the background; one undo puts it back.
        doc.SetSelection({});
        const int steps = doc.UndoStack()->index();
        // ShiftObjects takes millimetres: (-1.5, 2.3) mm becomes MmToPx of each, and the undo
        // index rises by exactly one.
        doc.ShiftObjects(QPointF(-1.5, 2.3));
        QCOMPARE(doc.UndoStack()->index(), steps + 1);
        QVERIFY(movedBy(QPointF(units::MmToPx(-1.5), units::MmToPx(2.3))));
        doc.UndoStack()->undo();
        QVERIFY(movedBy({}));
        // After the undo every rectangle, Picture1's included, must equal its start exactly.
        for (int i = 0; i < doc.ObjectNames().size(); ++i)
            QCOMPARE(doc.Object(doc.ObjectNames()[i])->rect, start[i]); // bit for bit

        // A drag over the background selects what the band meets, not the background.
        const QRectF memo13 = doc.Object(QStringLiteral("Memo13"))->rect;
        // The rubber band runs from 4 px above and left of Memo13's corner to 4 px below and
        // right, an 8 × 8 area in document coordinates. ToWidget converts these to canvas pixels.
        const QPointF from = canvas->ToWidget(memo13.topLeft() - QPointF(4, 4));
        const QPointF to = canvas->ToWidget(memo13.topLeft() + QPointF(4, 4));
        QTest::mousePress(canvas, Qt::LeftButton, {}, from.toPoint());
        // A hand-built move event carries the held left button, which the canvas needs to see a
        // drag in progress.
        QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to.toPoint());
        // The band selects whatever ObjectsMeeting returns for the same 8 × 8 area: Memo13, but
        // not the background under it.
        QCOMPARE(doc.Selection(), doc.ObjectsMeeting(QRectF(memo13.topLeft() - QPointF(4, 4), QSizeF(8, 8))));
        QVERIFY(doc.Selection().contains(QStringLiteral("Memo13")));
        QVERIFY(!doc.Selection().contains(QStringLiteral("Picture1")));
    }

    void designerWindowKeysMouseAndPanel()
    {
        auto cheque = LoadCheque(QStringLiteral("window.fr3"));
        DesignerWindow window(cheque->report);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DesignDocument &doc = window.Document();
        DesignCanvas *canvas = window.Canvas();
        // Memo13 lies over the picture, so the click below tests which of the two is hit.
        const QRectF start = doc.Object(QStringLiteral("Memo13"))->rect;

        // Click on the field selects it (not the picture under it); arrows nudge by 0.1 mm.
        const QPoint inMemo13 = canvas->ToWidget(start.center()).toPoint();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, inMemo13);
        QCOMPARE(doc.Selection(), QStringList{QStringLiteral("Memo13")});
        // Each arrow nudges by 0.1 mm. Two Right and one Down give (0.2 mm, 0.1 mm), and the three
        // nudges merge into one step.
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        const QPointF nudged(units::MmToPx(0.2), units::MmToPx(0.1));
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->rect, start.translated(nudged));
        QCOMPARE(doc.UndoStack()->count(), 1);

        // A drag of 10 pixels moves it by 10 pixels in one step.
        const QPointF from = canvas->ToWidget(doc.Object(QStringLiteral("Memo13"))->rect.center());
        // Sends a mouse event directly with the given buttons held, so the press, move and release
        // sequence can be checked between events.
        auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
            QMouseEvent e(type, pos, canvas->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(canvas, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPointF(5, 0), Qt::LeftButton);
        send(QEvent::MouseMove, from + QPointF(10, 0), Qt::LeftButton);
        // Moves during the drag do not change the document. The 10-pixel move is applied only on
        // release, as one more step.
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->rect, start.translated(nudged)); // not until release
        send(QEvent::MouseButtonRelease, from + QPointF(10, 0), Qt::NoButton);
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->rect, start.translated(nudged + QPointF(10, 0)));
        QCOMPARE(doc.UndoStack()->count(), 2);

        // The property panel shows millimetres and moves the object to a typed position.
        auto boxes = window.findChildren<QDoubleSpinBox *>();
        QVERIFY(boxes.size() >= 4);
        boxes[0]->setValue(100); // left
        QVERIFY(qAbs(doc.Object(QStringLiteral("Memo13"))->rectMm().left() - 100) < 1e-9);
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->rect.top(), start.top() + nudged.y()); // untouched

        // Typing a text is one undo step.
        const int steps = doc.UndoStack()->count();
        auto *text = window.findChild<QPlainTextEdit *>();
        QVERIFY(text);
        // Three keystrokes make one undo step, and undoing it removes all three. Checking for no
        // 'a' assumes Memo13's original text contains none.
        QTest::keyClicks(text, QStringLiteral("abc"));
        QVERIFY(doc.Object(QStringLiteral("Memo13"))->text.contains(QStringLiteral("abc")));
        QCOMPARE(doc.UndoStack()->count(), steps + 1);
        doc.UndoStack()->undo();
        QVERIFY(!doc.Object(QStringLiteral("Memo13"))->text.contains(u'a'));

        // The font: typed, or picked from the list; each is one step.
        QComboBox *font = nullptr;
        for (QComboBox *box : window.findChildren<QComboBox *>())
            if (box->isEditable() && box->findText(QStringLiteral("宋体")) >= 0)
                font = box;
        QVERIFY(font);
        const QString firstFont = doc.Object(QStringLiteral("Memo13"))->fontName;
        QCOMPARE(font->currentText(), firstFont);
        // A typed font takes effect on Return.
        font->lineEdit()->selectAll();
        QTest::keyClicks(font->lineEdit(), QStringLiteral("SimHei"));
        QTest::keyClick(font->lineEdit(), Qt::Key_Return);
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->fontName, QStringLiteral("SimHei"));
        const int arial = font->findText(QStringLiteral("Arial"));
        font->setCurrentIndex(arial);
        // setCurrentIndex does not emit activated, so the test emits it as a user's pick would.
        Q_EMIT font->activated(arial);
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->fontName, QStringLiteral("Arial"));
        doc.UndoStack()->undo();
        // Undo also updates the combo box, not just the document.
        QCOMPARE(font->currentText(), QStringLiteral("SimHei"));
        doc.UndoStack()->undo();
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->fontName, firstFont);

        // A field chosen in the list goes in where the cursor is in the text box; a
        // registered function is listed under its category with its description.
        auto *tree = window.findChild<QTreeWidget *>();
        QVERIFY(tree);
        const QString before = doc.Object(QStringLiteral("Memo13"))->text;
        // The window must be active before the text box can hold focus, so the cursor position in
        // it counts.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        text->setFocus();
        QVERIFY(text->hasFocus());
        text->moveCursor(QTextCursor::Start);
        // The cursor ends up after the first character, which is where the field is expected to
        // go.
        QTest::keyClick(text, Qt::Key_Right);
        const auto purpose = tree->findItems(QStringLiteral("用途"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(purpose.size(), 1);
        // Activating the field item inserts it at the cursor, splitting the text after its first
        // character.
        Q_EMIT tree->itemActivated(purpose.first(), 0);
        const QString field = QStringLiteral("[票据数据.\"用途\"]");
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->text, before.left(1) + field + before.mid(1));
        const auto money = tree->findItems(QStringLiteral("MoneyConvert"), Qt::MatchStartsWith | Qt::MatchRecursive);
        QCOMPARE(money.size(), 1);
        // A registered function is listed under the custom-function category. Selecting it shows
        // its description in the label named "description".
        QCOMPARE(money.first()->parent()->text(0), QStringLiteral("自定义函数"));
        tree->setCurrentItem(money.first());
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("description"))
                    ->text()
                    .endsWith(QStringLiteral("小写金额转大写。 ")));
        // The function call, with a placeholder argument, goes in right after the field just
        // inserted, because the cursor moved past it.
        Q_EMIT tree->itemActivated(money.first(), 0);
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->text,
                 before.left(1) + field + QStringLiteral("[MoneyConvert(<参数1>)]") + before.mid(1));
        doc.UndoStack()->undo();
        doc.UndoStack()->undo();
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->text, before);

        // When REPORT_DESIGNER_SHOT is set, a picture of the window is saved to that path.
        const QString shot = qEnvironmentVariable("REPORT_DESIGNER_SHOT");
        if (!shot.isEmpty())
            window.grab().save(shot);
        // Save writes to the report's file, and reading it back shows the typed 100 mm. The check
        // expects the fifth object on the first page to be Memo13.
        QVERIFY(window.Save());
        ReportLayout saved;
        QString error;
        QVERIFY(ReadTemplateFile(cheque->report.FileName(), &saved, &error));
        QVERIFY(qAbs(saved.pages[0].objects[4].rectMm().left() - 100) < 1e-9);

        // Edits after the save that are discarded leave the report as saved.
        doc.Select(QStringLiteral("Memo2"));
        // A delete after the save, then Discard: the report's layout must equal what was saved,
        // and the document must be unmodified.
        doc.DeleteSelection();
        window.Discard();
        QVERIFY(cheque->report.Layout() == saved);
        QVERIFY(!doc.IsModified());

        // Deleted while a handle is dragged: the drag ends, nothing breaks, undo brings it back.
        doc.Select(QStringLiteral("Memo13"));
        const QRectF moved = doc.Object(QStringLiteral("Memo13"))->rect;
        // OriginOf gives the offset that places the object's rectangle on the page. The handle
        // used is the middle of its right edge.
        const QRectF onPage = moved.translated(doc.OriginOf(QStringLiteral("Memo13")));
        const QPointF handle = canvas->ToWidget(QPointF(onPage.right(), onPage.center().y()));
        send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
        send(QEvent::MouseMove, handle + QPointF(5, 0), Qt::LeftButton);
        // Delete arrives in the middle of the handle drag. The later move and release must not act
        // on the deleted object.
        QTest::keyClick(canvas, Qt::Key_Delete);
        send(QEvent::MouseMove, handle + QPointF(10, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, handle + QPointF(10, 0), Qt::NoButton);
        QVERIFY(!doc.Object(QStringLiteral("Memo13")));
        doc.UndoStack()->undo();
        // Undo restores the rectangle as it was before the drag, so the interrupted resize left no
        // change.
        QCOMPARE(doc.Object(QStringLiteral("Memo13"))->rect, moved);
        window.close();
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs each private slot as a
// test in declaration order, feeding each _data slot's rows to its test.
QTEST_MAIN(TestReportUi)
#include "tst_report_ui.moc"
