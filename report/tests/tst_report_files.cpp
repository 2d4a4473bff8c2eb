// Template files: writing, reading back, hand-written files and damaged ones.
#include "report/ReportFile.h"
#include "testing/ReportFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFiles : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test function of this object and is removed with it; Path
    // builds file names inside it.
    QTemporaryDir dir_;
    QString Path(const QString &name) const { return dir_.filePath(name); }
    void Write(const QString &name, const QByteArray &data) const
    {
        QFile f(Path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private Q_SLOTS:
    void roundTripKeepsLayoutAndBytes()
    {
        ReportLayout layout = ChequeLayout();
        ReportBand band;
        band.type = ReportBand::Type::MasterData;
        band.name = QStringLiteral("MasterData1");
        // 18.89765 px is about 5 mm at 3.7795 px per mm.
        band.height = 18.89765;
        band.dataSet = QStringLiteral("票据数据");
        // The text holds &, <, >, quotes and a newline, which writing must escape and reading
        // restore.
        band.objects << TextAt(QStringLiteral("Memo30"), 0, 0, 30, 5, QStringLiteral("a & <b> \"c\"\nline 2"));
        layout.pages.first().bands << band;
        const QByteArray first = WriteTemplate(layout);
        ReportLayout read;
        QString error;
        QVERIFY2(ReadTemplate(first, &read, &error), qPrintable(error));
        QCOMPARE(read.pages.size(), 1);
        QCOMPARE(read.pages.first().objects.size(), layout.pages.first().objects.size());
        // Objects are compared one by one first so that a failure names the object, then the whole
        // layout.
        for (int i = 0; i < read.pages.first().objects.size(); ++i)
            QVERIFY2(read.pages.first().objects[i] == layout.pages.first().objects[i],
                     qPrintable(layout.pages.first().objects[i].name));
        QVERIFY(read == layout);
        // Writing the layout that was read must give byte-identical text.
        QCOMPARE(WriteTemplate(read), first);
        // 94.48825 px is about 25 mm and 181.41744 px about 48 mm; the check pins the exact digits
        // written for such positions.
        QVERIFY(first.contains("left=\"94.48825\" top=\"181.41744\""));
    }

    void handWrittenTemplate()
    {
        // Page width and height are millimetres here, while object positions and sizes are pixels.
        const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report version="1" showPrintDialog="false" copies="1" printer="预设" previewZoom="100">
 <DataSets>
  <DataSet name="票据数据"/>
 </DataSets>
 <Page name="Page1" width="240" height="90.8" orientation="portrait" leftMargin="0" topMargin="0" rightMargin="0" bottomMargin="0" fontName="宋体" fontSize="12" fontColor="#000000">
  <Text name="Memo1" left="52.91342" top="132.28355" width="154.96073" height="41.57483" fontSize="10">[票据数据."附加信息"]</Text>
  <Text name="Memo2" left="94.48825" top="181.41744" width="37.7953" height="18.89765" fontSize="10" hAlign="center" vAlign="center" dateFormat="yyyy">[票据数据."出票日期"]</Text>
  <Text name="Memo13" left="325.03958" top="117.16543" width="332.59864" height="18.89765">[MoneyConvert(&lt;票据数据."金额"&gt;)]</Text>
 </Page>
</Report>
)";
        ReportLayout layout;
        QString error;
        QVERIFY2(ReadTemplate(text, &layout, &error), qPrintable(error));
        // Writing must reproduce the hand-written bytes, so values taken from the page, such as
        // Memo13's font size, are left out again.
        QCOMPARE(WriteTemplate(layout), text);
        const ReportPage &page = layout.pages.first();
        QCOMPARE(page.objects.size(), 3);
        QCOMPARE(page.objects[0].fontName, QStringLiteral("宋体")); // from the page
        QCOMPARE(page.objects[0].fontSize, 10.0);
        // Memo13 has no fontSize, so it takes the page's 12.
        QCOMPARE(page.objects[2].fontSize, 12.0);
        // The &lt; and &gt; entities are decoded into angle brackets.
        QCOMPARE(page.objects[2].text, QStringLiteral("[MoneyConvert(<票据数据.\"金额\">)]"));
        QCOMPARE(page.objects[1].displayFormat.format, QStringLiteral("yyyy"));
        // 52.91342 px / 3.7795 = 14 mm and 132.28355 px / 3.7795 = 35 mm, both within 1e-4 mm.
        QVERIFY(qAbs(page.objects[0].rectMm().left() - 14) < 1e-4);
        QVERIFY(qAbs(page.objects[0].rectMm().top() - 35) < 1e-4);
        QVERIFY(!layout.options.showPrintDialog);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        // A page start tag shared by the rows whose fault lies in a child element.
        const QByteArray page = "<Page width=\"240\" height=\"90.8\">";
        QTest::newRow("empty") << QByteArray() << "第 ";
        QTest::newRow("not xml") << QByteArray("PK\x03\x04 binary") << "第 1 行";
        QTest::newRow("other xml") << QByteArray("<html><body/></html>") << "<html>";
        // The Text element is cut off on the third line, so the error points there.
        QTest::newRow("truncated") << QByteArray("<Report>\n" + page + "\n<Text name=\"A\" left=\"1\"") << "第 3 行";
        QTest::newRow("unknown element") << QByteArray("<Report>\n" + page + "\n<Memo name=\"A\"/></Page></Report>")
                                         << "<Memo>";
        QTest::newRow("unknown attribute") << QByteArray(
            "<Report>\n" + page
            + "\n<Text name=\"A\" left=\"1\" top=\"1\" width=\"1\" height=\"1\" colour=\"red\"/></Page></Report>")
                                           << "colour";
        // A comma is accepted neither as a decimal point nor as a group separator.
        QTest::newRow("bad number") << QByteArray(
            "<Report>\n" + page
            + "\n<Text name=\"A\" left=\"1,5\" top=\"1\" width=\"1\" height=\"1\"/></Page></Report>")
                                    << "1,5";
        QTest::newRow("missing size") << QByteArray("<Report>\n" + page
                                                    + "\n<Text name=\"A\" left=\"1\" top=\"1\"/></Page></Report>")
                                      << "width";
        QTest::newRow("bad alignment") << QByteArray(
            "<Report>\n" + page
            + "\n<Text name=\"A\" left=\"1\" top=\"1\" width=\"1\" height=\"1\" hAlign=\"middle\"/></Page></Report>")
                                       << "middle";
        QTest::newRow("bad picture") << QByteArray("<Report>\n" + page
                                                   + "\n<Picture name=\"P\" left=\"1\" top=\"1\" width=\"1\" "
                                                     "height=\"1\">!!notbase64!!</Picture></Page></Report>")
                                     << "base64";
        QTest::newRow("picture not an image") << QByteArray(
            "<Report>\n" + page
            + "\n<Picture name=\"P\" left=\"1\" top=\"1\" width=\"1\" height=\"1\">aGVsbG8=</Picture></Page></Report>")
                                              << "图像";
        QTest::newRow("duplicate name") << QByteArray(
            "<Report>\n" + page
            + "\n<Text name=\"A\" left=\"1\" top=\"1\" width=\"1\" height=\"1\"/>\n<Text name=\"A\" left=\"1\" "
              "top=\"1\" width=\"1\" height=\"1\"/></Page></Report>")
                                        << "重复";
        QTest::newRow("grouped number") << QByteArray(
            "<Report>\n" + page
            + "\n<Text name=\"A\" left=\"1,234\" top=\"1\" width=\"1\" height=\"1\"/></Page></Report>")
                                        << "1,234";
        // An oversized page is refused, and the message must mention 5000.
        QTest::newRow("page too large") << QByteArray("<Report>\n<Page width=\"1e9\" height=\"90.8\"/></Report>")
                                        << "5000";
        // nan and inf, in any letter case, are refused for page sizes, margins and object
        // positions, and the message quotes the value.
        QTest::newRow("page width nan") << QByteArray("<Report>\n<Page width=\"nan\" height=\"90.8\"/></Report>")
                                        << "nan";
        QTest::newRow("page height infinite")
            << QByteArray("<Report>\n<Page width=\"240\" height=\"inf\"/></Report>") << "inf";
        QTest::newRow("margin nan") << QByteArray(
            "<Report>\n<Page width=\"240\" height=\"90.8\" leftMargin=\"NaN\"/></Report>")
                                    << "NaN";
        QTest::newRow("object at infinity")
            << QByteArray("<Report>\n" + page
                          + "\n<Text name=\"A\" left=\"-inf\" top=\"1\" width=\"1\" height=\"1\"/></Page></Report>")
            << "-inf";
        QTest::newRow("text after root") << QByteArray("<Report></Report><Report/>") << "第 1 行";
    }

    void badFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        // Each row writes its bytes to the same bad.fr3, replacing the file from the previous row.
        Write(QStringLiteral("bad.fr3"), data);
        Report report;
        RegisterChequeFunctions(report);
        report.Layout().pages << ReportPage();                         // something to be emptied
        QVERIFY(report.LoadFromFile(Path(QStringLiteral("bad.fr3")))); // it existed
        const QString error = report.ErrorString();
        QVERIFY2(error.contains(QStringLiteral("bad.fr3")), qPrintable(error));
        // Every error carries a line and column position besides the file name and the reason.
        QVERIFY2(error.contains(QStringLiteral("行")) && error.contains(QStringLiteral("列")), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A failed load leaves an empty layout and no file name but keeps the four registered
        // functions.
        QVERIFY(report.Layout().pages.isEmpty());
        QVERIFY(report.FileName().isEmpty());
        QCOMPARE(report.Functions().size(), 4);
    }

    void loadEmptiesFirstAndKeepsFunctions()
    {
        Report report;
        RegisterChequeFunctions(report);
        report.SetLayout(ChequeLayout());
        report.SetFileName(QStringLiteral("earlier.fr3"));
        // A missing file returns false with no error text, unlike a damaged one, which returns
        // true with an error.
        QVERIFY(!report.LoadFromFile(Path(QStringLiteral("missing.fr3"))));
        QVERIFY(report.ErrorString().isEmpty());
        QVERIFY(report.Layout() == ReportLayout());
        QVERIFY(report.FileName().isEmpty());
        QCOMPARE(report.Functions().size(), 4);
        QCOMPARE(report.Functions()[1].name, QStringLiteral("MoneyConvert"));
        QCOMPARE(report.Functions()[3].argumentCount, 2);

        QVERIFY(report.PrepareReport()); // an empty report prepares to no pages
        QVERIFY(report.Prepared().IsEmpty());

        report.SetLayout(ChequeLayout());
        QVERIFY2(report.SaveToFile(Path(QStringLiteral("cheque.fr3"))), qPrintable(report.ErrorString()));
        report.Clear();
        QVERIFY(report.LoadFromFile(Path(QStringLiteral("cheque.fr3"))));
        QVERIFY2(report.ErrorString().isEmpty(), qPrintable(report.ErrorString()));
        // A successful load records the full path as the file name.
        QCOMPARE(report.FileName(), Path(QStringLiteral("cheque.fr3")));
        QVERIFY(report.Layout() == ChequeLayout());
    }

    void saveFailureIsReported()
    {
        Report report;
        report.SetLayout(ChequeLayout());
        // A folder that does not exist makes the save fail, and the error names the file.
        QVERIFY(!report.SaveToFile(Path(QStringLiteral("no/such/folder/x.fr3"))));
        QVERIFY(report.ErrorString().contains(QStringLiteral("x.fr3")));
    }

    // "Save as" onto a link to the register is refused; onto a link to another file, it
    // takes the link's name and leaves that file alone.
    void saveNeverOverARegisterNorThroughALink()
    {
        // The first 16 bytes are the SQLite file header, followed by 100 zero bytes.
        const QByteArray registerBytes = QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0');
        Write(QStringLiteral("DaruZuzor.mdb"), registerBytes);
        Write(QStringLiteral("other.fr3"), "mine");
        QVERIFY(QFile::link(Path(QStringLiteral("DaruZuzor.mdb")), Path(QStringLiteral("to-register.fr3"))));
        QVERIFY(QFile::link(Path(QStringLiteral("other.fr3")), Path(QStringLiteral("to-other.fr3"))));
        QString error;
        // Writing through the link to the database file is refused, with 数据库 in the message.
        QVERIFY(!WriteTemplateFile(Path(QStringLiteral("to-register.fr3")), ChequeLayout(), &error));
        QVERIFY2(error.contains(QStringLiteral("数据库")), qPrintable(error));
        // Through the link to other.fr3 the write succeeds, and the link itself is replaced by a
        // regular file.
        QVERIFY2(WriteTemplateFile(Path(QStringLiteral("to-other.fr3")), ChequeLayout(), &error), qPrintable(error));
        QVERIFY(!QFileInfo(Path(QStringLiteral("to-other.fr3"))).isSymLink());
        // Both link targets must still hold their original bytes.
        for (const auto &[name, bytes] :
             {std::pair{"DaruZuzor.mdb", registerBytes}, std::pair{"other.fr3", QByteArray("mine")}}) {
            QFile file(Path(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
    }
};

QTEST_MAIN(TestFiles)
#include "tst_report_files.moc"
