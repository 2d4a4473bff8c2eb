// The exported list read back as a spreadsheet reads it: the same cheques, order, columns
// and texts as the register, amounts exact to the fen, and files written whole or not at all.
#include "core/AppEnvironment.h"
#include "data/ChequeLog.h"
#include "export/ChequeExport.h"
#include "testing/ExportReader.h"
#include "testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The date every listed cheque carries. filter() spans only this day.
const QDate Day(2026, 12, 1);
// The header row in grid order. Index 5 (amount) and index 11 (status) become columns F and L in
// the workbook's total formula.
const QStringList GridColumns = {QStringLiteral("出票日期"), QStringLiteral("支票号码"), QStringLiteral("支票类型"),
                                 QStringLiteral("开户银行"), QStringLiteral("银行账号"), QStringLiteral("金额"),
                                 QStringLiteral("收款人"),   QStringLiteral("附加信息"), QStringLiteral("用途"),
                                 QStringLiteral("密码"),     QStringLiteral("行号"),     QStringLiteral("状态"),
                                 QStringLiteral("作废原因"), QStringLiteral("作废人"),   QStringLiteral("作废时间")};
// The clock is pinned to this instant while the cheque is voided, so the export's void time can be
// compared as text.
const QDateTime VoidedAt(QDate(2026, 12, 13), QTime(10, 30));

// The register: texts a spreadsheet could misread, amounts a double could blur.
struct Register {
    // Owns the database connection and the folder the exported files go into.
    TestDatabase db;
    QList<ChequeRecord> listed; // in the list's order, newest first
    // Each entry is four cells appended after the eleven record cells in cells(): status, void
    // reason, voided by, void time.
    QList<QStringList> states;  // of each listed cheque: status, void reason, by, time
    // Built from whole fen, never from doubles, so 99999999.99 plus 12345678.91 keeps its last
    // digit.
    QString totalText;          // the sum of the listed amounts but the void one, "1234.50"

    Register()
    {
        // amount is the text stored in the database. amountText is how the grid shows it, always
        // with two decimals; "1234.5" is stored and "1234.50" is expected.
        struct Row {
            const char *number, *payee, *remark, *purpose, *amount, *amountText;
        };
        // Each row aims at a hazard: quotes, commas, a line break, formula starters, a leading
        // zero, padding spaces, and amounts at both ends of the range.
        const Row rows[] = {
            {"00012345", "他说\"你好\"", "甲,乙", "货款", "0.01", "0.01"},
            {"10000002", "=SUM(A1:A2)", "第一行\n第二行", "+86 运费", "12345678.91", "12345678.91"},
            {"10000003", "-5", "@cmd", "'已有引号", "0.29", "0.29"},
            {"10000004", "华东建材有限公司", "", "差旅费", "1234.5", "1234.50"},
            {"10000005", " 前后空格 ", "\"", "货款", "99999999.99", "99999999.99"},
        };
        // Running total in fen of every listed amount. The voided one is taken out later.
        qint64 fen = 0;
        for (const Row &row : rows) {
            ChequeRecord cheque{0,
                                Day,
                                QString::fromUtf8(row.number),
                                QStringLiteral("建行转账支票"),
                                QStringLiteral("建设银行"),
                                QStringLiteral("31001"),
                                QStringLiteral("admin"),
                                QString::fromUtf8(row.amount),
                                QString::fromUtf8(row.payee),
                                QString::fromUtf8(row.remark),
                                QString::fromUtf8(row.purpose),
                                QStringLiteral("1234567890123456"),
                                QStringLiteral("105290036005"),
                                QString()};
            // Insert gives back the new row's id, which the print log and Void need.
            cheque.id = ChequeStore(db.data).Insert(cheque);
            QVERIFY(cheque.id > 0);
            // Swapped in only after the insert, so the database holds the raw amount and cells()
            // shows the grid's two-decimal form.
            cheque.amount = QString::fromUtf8(row.amountText);
            // Prepending turns insertion order into the list's newest-first order. listed.at(0) is
            // 10000005, and listed.at(3) is the second row, 10000002.
            listed.prepend(cheque);
            // The state of a cheque that was never printed or voided.
            states.prepend({QStringLiteral("未打印"), {}, {}, {}});
            // Dropping the dot gives fen only because amountText always has two decimals. For
            // example, "1234.50" gives 123450, where "1234.5" would give 12345.
            fen += QString(cheque.amount).remove(u'.').toLongLong();
        }
        // The second cheque printed twice, the third printed and voided.
        SetNow(VoidedAt);
        // Two prints of one cheque make its status read "已打印 2 次" (printed twice).
        ChequeLog log(db.data);
        QVERIFY(log.RecordPrint(listed.at(3).id, u"甲"_qs, u"p"_qs)
                && log.RecordPrint(listed.at(3).id, u"甲"_qs, u"p"_qs));
        QVERIFY(log.RecordPrint(listed.at(2).id, u"甲"_qs, u"p"_qs));
        // listed.at(2) is 10000003, whose 0.29 is why 29 fen leave the total below.
        QVERIFY(ChequeStore(db.data).Void(listed.at(2).id, u"填错,重开"_qs, u"乙"_qs));
        SetNow({});
        states[3].first() = QStringLiteral("已打印 2 次");
        states[2] = QStringList{u"已作废"_qs, u"填错,重开"_qs, u"乙"_qs, u"2026-12-13 10:30:00"_qs};
        fen -= 29;
        // The five amounts make 11234691370 fen; less 29 that is 11234691341, written
        // "112346913.41". The %1 padding keeps 5 fen as ".05".
        totalText = QString::number(fen / 100) + u'.' + QStringLiteral("%1").arg(fen % 100, 2, 10, QLatin1Char('0'));
        // Left out of the list: another day, no amount.
        ChequeRecord other = listed.first();
        other.date = Day.addDays(1);
        ChequeStore(db.data).Insert(other);
        other.date = Day;
        other.amount = QStringLiteral("0");
        ChequeStore(db.data).Insert(other);
    }

    // A one-day filter on Day with every text field empty.
    ChequeFilter filter() const { return {Day, Day, false, {}, {}, {}, {}}; }
    QString file(const QString &name) const { return db.dir.filePath(name); }

    // The cells of a listed cheque as the grid shows them, amount with two decimals.
    QStringList cells(int row) const
    {
        const ChequeRecord &c = listed.at(row);
        // The eleven record cells in grid order, followed by the four state cells: fifteen in all,
        // one per GridColumns entry.
        return QStringList{c.date.toString(Qt::ISODate),
                           c.number,
                           c.type,
                           c.bankName,
                           c.account,
                           c.amount,
                           c.payee,
                           c.remark,
                           c.purpose,
                           c.password,
                           c.lineCode}
               + states.at(row);
    }
};

// Whether a number cell reads back as the amount: the same double a spreadsheet gets from
// the amount's decimal text (the cell may spell it with more digits near 10^8).
bool sameNumber(const QString &cell, const QString &amount)
{
    // An empty or non-numeric cell sets ok to false, so it never matches, not even an amount of
    // "0". The left side of && runs first, so ok is set before it is read.
    bool ok = false;
    return cell.toDouble(&ok) == amount.toDouble() && ok;
}

QString column(int index)
{
    // One letter only, which covers A to O for the fifteen grid columns.
    return QString(QChar(u'A' + index));
}
}

class tst_ChequeExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvReadsBackAsTheRegister();
    void workbookReadsBackAsTheRegister();
    void filtersAndEmptyList();
    void badTargets_data();
    void badTargets();
    void longTextsAreCutToFitAWorkbook();
};

void tst_ChequeExport::csvReadsBackAsTheRegister()
{
    Register reg;
    const QString name = reg.file(QStringLiteral("list.csv"));
    const ExportResult result = ExportChequeList(reg.db.data, reg.filter(), ExportFormat::Csv, name);
    QVERIFY2(result.Ok(), qPrintable(result.error));
    QCOMPARE(result.rows, reg.listed.size());

    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The mask covers the group and other permission bits, so the file must be readable by its
    // owner alone.
    QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are the byte-order mark checked above and are skipped before parsing.
    const QList<QStringList> records = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    // Header plus one record per cheque. The remark with a line break must stay inside one quoted
    // record, or the count grows.
    QCOMPARE(records.size(), reg.listed.size() + 1);
    QCOMPARE(records.first(), GridColumns);
    for (int row = 0; row < reg.listed.size(); ++row) {
        QStringList shown;
        for (const QString &cell : records.at(row + 1))
            shown << Unguarded(cell);
        QCOMPARE(shown, reg.cells(row));
    }
    // What a spreadsheet would run is written with the guard; the rest as it stands.
    QVERIFY(bytes.contains(",'=SUM(A1:A2),"));
    // "-5" and "@cmd" get the guard. "'已有引号" already starts with a quote and is written as it
    // stands, without a second one.
    QVERIFY(bytes.contains(",'-5,'@cmd,'已有引号,"));
    QVERIFY(bytes.contains(",'+86 运费,"));
    // Inner quotes are doubled and the whole field is quoted. The comma in "甲,乙" forces quoting
    // even without a quote.
    QVERIFY(bytes.contains(",\"他说\"\"你好\"\"\",\"甲,乙\","));
    // The amount is written as bare text with all its digits and no guard.
    QVERIFY(bytes.contains(",12345678.91,"));
}

void tst_ChequeExport::workbookReadsBackAsTheRegister()
{
    Register reg;
    const QString name = reg.file(QStringLiteral("list.xlsx"));
    const ExportResult result = ExportChequeList(reg.db.data, reg.filter(), ExportFormat::Xlsx, name);
    QVERIFY2(result.Ok(), qPrintable(result.error));
    QCOMPARE(QFile(name).permissions() & 0x0077, QFileDevice::Permissions());

    // An empty result means the entry could not be read from the archive.
    const QByteArray sheet = Unzipped(name, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY2(!sheet.isEmpty(), "the workbook does not unzip");
    const QMap<QString, SheetCell> cells = SheetCells(sheet);
    // Row 1 is the header, one text cell per grid column.
    for (int col = 0; col < GridColumns.size(); ++col)
        QCOMPARE(cells.value(column(col) + u'1').value, GridColumns.at(col));

    const int dateColumn = 0, amountColumn = GridColumns.indexOf(QStringLiteral("金额"));
    for (int row = 0; row < reg.listed.size(); ++row) {
        const QStringList expected = reg.cells(row);
        const QString line = QString::number(row + 2);
        for (int col = 0; col < expected.size(); ++col) {
            const SheetCell cell = cells.value(column(col) + line);
            if (col == dateColumn) {
                // No type attribute plus a style means a number shown through a format. SheetDate
                // turns that serial number back into a date.
                QVERIFY(cell.type.isEmpty() && cell.style != 0);
                QCOMPARE(SheetDate(cell.value).toString(Qt::ISODate), expected.at(col));
            } else if (col == amountColumn) {
                QVERIFY(cell.type.isEmpty() && cell.style != 0);
                QVERIFY2(sameNumber(cell.value, expected.at(col)), qPrintable(cell.value));
            } else if (!expected.at(col).isEmpty()) {
                // Text stays text, a leading '=' included: nothing in it is a formula.
                QCOMPARE(cell.type, QStringLiteral("inlineStr"));
                // Guards against a text such as "=SUM(A1:A2)" being stored as a formula.
                QVERIFY(cell.formula.isEmpty());
                QCOMPARE(cell.value, expected.at(col));
            }
        }
    }

    const QString totalLine = QString::number(reg.listed.size() + 2);
    QCOMPARE(cells.value(u'A' + totalLine).value, QStringLiteral("合计"));
    const SheetCell total = cells.value(column(amountColumn) + totalLine);
    // With five cheques this is SUMIF(L2:L6,"<>已作废",F2:F6): amounts in F are summed wherever the
    // status in L is not "void".
    QCOMPARE(total.formula, QStringLiteral("SUMIF(L2:L%1,\"<>已作废\",F2:F%1)").arg(reg.listed.size() + 1));
    // The cached result must equal the fen-exact total, so a spreadsheet that does not recalculate
    // still shows it.
    QVERIFY2(sameNumber(total.value, reg.totalText), qPrintable(total.value));
    // A frozen pane split after one row keeps the header in view.
    QVERIFY(sheet.contains("state=\"frozen\"") && sheet.contains("ySplit=\"1\""));
    const QByteArray styles = Unzipped(name, QStringLiteral("xl/styles.xml"));
    QVERIFY(styles.contains("formatCode=\"#,##0.00\""));
    QVERIFY(styles.contains("formatCode=\"yyyy-mm-dd\""));
}

void tst_ChequeExport::filtersAndEmptyList()
{
    Register reg;
    ChequeFilter filter = reg.filter();
    filter.textFilters = true;
    // Only "=SUM(A1:A2)" contains this text. It checks that the filter matches the stored payee,
    // not the guarded CSV form.
    filter.payee = QStringLiteral("=SUM");
    QString name = reg.file(QStringLiteral("one.csv"));
    ExportResult result = ExportChequeList(reg.db.data, filter, ExportFormat::Csv, name);
    QVERIFY(result.Ok());
    QCOMPARE(result.rows, 1);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Header plus the one matching cheque.
    QCOMPARE(ParseCsv(QString::fromUtf8(file.readAll().mid(3))).size(), 2);

    // No cheque: the header and a total of nothing.
    filter.payee = QStringLiteral("nobody");
    name = reg.file(QStringLiteral("none.xlsx"));
    result = ExportChequeList(reg.db.data, filter, ExportFormat::Xlsx, name);
    QVERIFY2(result.Ok(), qPrintable(result.error));
    QCOMPARE(result.rows, 0);
    const QMap<QString, SheetCell> cells = SheetCells(Unzipped(name, QStringLiteral("xl/worksheets/sheet1.xml")));
    // With no cheque the total row sits directly under the header and sums to 0.
    QCOMPARE(cells.value(QStringLiteral("A2")).value, QStringLiteral("合计"));
    QCOMPARE(cells.value(QStringLiteral("F2")).value, QStringLiteral("0"));
}

void tst_ChequeExport::badTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("format");
    QTest::newRow("missing folder") << QStringLiteral("no/such/folder/list.csv") << int(ExportFormat::Csv);
    QTest::newRow("missing folder, workbook") << QStringLiteral("no/such/folder/list.xlsx") << int(ExportFormat::Xlsx);
    // An empty name makes reg.file give the test folder itself, which the export must refuse.
    QTest::newRow("a folder") << QString() << int(ExportFormat::Xlsx);
}

void tst_ChequeExport::badTargets()
{
    QFETCH(QString, target);
    QFETCH(int, format);
    Register reg;
    const QString name = reg.file(target);
    // Taken before the export so that a leftover partial file would show up as a new entry.
    const QStringList before = QDir(reg.db.folder()).entryList(QDir::Files);
    const ExportResult result = ExportChequeList(reg.db.data, reg.filter(), ExportFormat(format), name);
    QVERIFY(!result.Ok());
    QVERIFY2(result.error.contains(QStringLiteral("无法写入文件")), qPrintable(result.error));
    QCOMPARE(result.rows, 0);
    QCOMPARE(QDir(reg.db.folder()).entryList(QDir::Files), before);

    // With the connection closed, List fails, and no file may appear.
    reg.db.data.CloseDB();
    QVERIFY(!ExportChequeList(reg.db.data, reg.filter(), ExportFormat::Csv, reg.file(QStringLiteral("x.csv"))).Ok());
    QVERIFY(!QFile::exists(reg.file(QStringLiteral("x.csv"))));
}

void tst_ChequeExport::longTextsAreCutToFitAWorkbook()
{
    // A text as long as a cell holds stays whole; a longer one is cut, never inside a
    // character outside the basic plane, and marked; the CSV keeps every character.
    Register reg;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // CutMark is six characters long, so keep is 32761.
    const qsizetype keep = 32767 - CutMark.size();
    const QString fits = QString(32767, u'满');
    // The surrogate pair takes the characters at indices 32760 and 32761. A plain cut at 32761
    // would keep only its first half, so the cut has to back off to 32760. The text is 40000
    // characters long.
    const QString tooLong = QString(keep - 1, u'长') + emoji + QString(40000 - keep - 1, u'长');
    ChequeRecord cheque = reg.listed.first();
    cheque.remark = fits;
    QVERIFY(ChequeStore(reg.db.data).Insert(cheque) > 0);
    cheque.remark = tooLong;
    cheque.purpose = tooLong;
    // One copy fits exactly and one is too long in both remark and purpose. Both copies fall on
    // Day, so they join the list.
    QVERIFY(ChequeStore(reg.db.data).Insert(cheque) > 0);

    const QString name = reg.file(QStringLiteral("long.xlsx"));
    const ExportResult result = ExportChequeList(reg.db.data, reg.filter(), ExportFormat::Xlsx, name);
    QVERIFY2(result.Ok(), qPrintable(result.error));
    // The remark and the purpose of the long cheque. The one that fits exactly is not counted.
    QCOMPARE(result.cutCells, 2);
    QVERIFY(result.CutCellsNote().contains(QStringLiteral("2 个单元格")));
    QStringList remarks;
    const QMap<QString, SheetCell> cells = SheetCells(Unzipped(name, QStringLiteral("xl/worksheets/sheet1.xml")));
    for (int row = 2; row < reg.listed.size() + 4; ++row)
        remarks << cells.value(u'H' + QString::number(row)).value;
    QVERIFY(remarks.contains(fits));
    // 32760 characters of "长" and then the mark: the whole pair is dropped, not split.
    QVERIFY(remarks.contains(QString(keep - 1, u'长') + CutMark));

    const ExportResult csv = ExportChequeList(reg.db.data, reg.filter(), ExportFormat::Csv, reg.file(u"long.csv"_qs));
    QVERIFY(csv.Ok());
    QCOMPARE(csv.cutCells, 0);
    QFile file(reg.file(u"long.csv"_qs));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The CSV writes the 40000-character text whole. Nothing in it needs guarding or quoting.
    QVERIFY(QString::fromUtf8(file.readAll()).contains(tooLong));
}

// The tests open no window, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_ChequeExport)
#include "tst_chequeexport.moc"
