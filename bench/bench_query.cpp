// Times the cheque list's query on a register of one million cheques: the statement as the
// query form runs it through QtSql, the whole DoQuery of the form (up to the first screen
// of rows), and the same statements run by the sqlite3 shell on the same file.
//
// The register is built once into ZAVUVE_BENCH_CACHE (or $ZAVUVE_BENCH_DIR) and rebuilt
// only when the schema's tables or indexes change.
#include "ChequeListModel.h"
#include "ChequeStore.h"
#include "ChequeTypes.h"
#include "DConnect.h"
#include "RecordingDialogs.h"
#include "RecordingWorkArea.h"
#include "Schema.h"
#include "SideConnection.h"
#include "Services.h"
#include "uQuery.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int ChequeCount = 1'000'000;
// Five years of cheques, about 550 a day, ids rising with the issue date as they are written.
const QDate FirstDay(2022, 1, 1);
const QDate LastDay(2026, 12, 31);
// The day, month and year the benchmarks look at.
const QDate SampleDay(2026, 6, 15);
const QString SamplePayee = QStringLiteral("华东建材");
const QString SampleNumber = QStringLiteral("1054321");

const QStringList Payees = [] {
    const QStringList places = {u"华东"_qs, u"华北"_qs, u"华南"_qs, u"西南"_qs, u"东北"_qs,
                                u"江苏"_qs, u"浙江"_qs, u"上海"_qs, u"广州"_qs, u"成都"_qs};
    const QStringList trades = {u"建材"_qs, u"电子"_qs, u"物流"_qs, u"纺织"_qs, u"化工"_qs,
                                u"机械"_qs, u"食品"_qs, u"印刷"_qs, u"五金"_qs, u"医药"_qs};
    QStringList payees;
    for (const QString &place : places)
        for (const QString &trade : trades)
            payees << place + trade + u"有限公司";
    return payees;
}();
const QStringList Purposes = {u"货款"_qs, u"运费"_qs, u"工资"_qs, u"差旅费"_qs, u"办公用品"_qs,
                              u"房租"_qs, u"水电费"_qs, u"备用金"_qs, u"税款"_qs, u"往来款"_qs};
const QStringList Banks = {u"中国建设银行上海分行"_qs, u"中国建设银行北京分行"_qs, u"中国建设银行广州分行"_qs};

QString cacheFolder()
{
    const QByteArray env = qgetenv("ZAVUVE_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral(ZAVUVE_BENCH_CACHE) : QString::fromLocal8Bit(env);
}

QString registerPath()
{
    return cacheFolder() + u"/DaruZuzor.mdb";
}

// The tables and indexes as the schema creates them, to tell a stale cache file.
QString schemaSignature(QSqlDatabase db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select type, name, coalesce(sql, '') from sqlite_master"
                              " where name not like 'sqlite_%' order by name"));
    QString signature;
    while (query.next())
        signature += query.value(0).toString() + u'|' + query.value(1).toString() + u'|'
            + query.value(2).toString() + u'\n';
    return signature;
}

QString freshSchemaSignature()
{
    SideConnection memory(QStringLiteral(":memory:"));
    Schema::Create(memory.db());
    return schemaSignature(memory.db());
}

bool cacheIsCurrent(const QString &path)
{
    if (!QFile::exists(path))
        return false;
    SideConnection file(path);
    QSqlQuery count(file.db());
    return count.exec(QStringLiteral("select count(*) from BCheckList")) && count.next()
        && count.value(0).toInt() == ChequeCount && schemaSignature(file.db()) == freshSchemaSignature();
}

// One transaction and one prepared insert, so a million rows take seconds.
void buildRegister(const QString &path)
{
    QDir().mkpath(cacheFolder());
    QFile::remove(path);
    const QString error = Schema::CreateDatabaseFile(path, QStringLiteral("bench"));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        std::exit(1);
    }
    std::fprintf(stderr, "Building %d cheques in %s ...\n", ChequeCount, qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    {
        SideConnection file(path);
        QSqlDatabase db = file.db();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT,"
                                      " MM, HH, CGSKR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QRandomGenerator random(20261213);
        const qint64 days = FirstDay.daysTo(LastDay) + 1;
        for (int i = 0; i < ChequeCount; ++i) {
            const bool cash = random.bounded(4) == 0;
            const QString payee = Payees.at(random.bounded(Payees.size()));
            // About one row in a hundred has no amount: saved before an amount was accepted.
            const double amount = random.bounded(100) == 0 ? 0.0 : random.bounded(1, 10'000'000) / 100.0;
            insert.addBindValue(FirstDay.addDays(i * days / ChequeCount));
            insert.addBindValue(QStringLiteral("%1").arg(10'000'000 + i, 8, 10, QLatin1Char('0')));
            insert.addBindValue(cash ? ChequeTypes::Cash().type : ChequeTypes::Transfer().type);
            insert.addBindValue(Banks.at(random.bounded(Banks.size())));
            insert.addBindValue(QStringLiteral("3100150%1").arg(random.bounded(100'000'000), 8, 10, QLatin1Char('0')));
            insert.addBindValue(u"admin"_qs);
            insert.addBindValue(amount);
            insert.addBindValue(cash ? u"本单位"_qs : payee);
            insert.addBindValue(random.bounded(5) == 0 ? u"加急"_qs : QString());
            insert.addBindValue(Purposes.at(random.bounded(Purposes.size())));
            insert.addBindValue(QStringLiteral("%1").arg(random.generate64() % 10'000'000'000'000'000ULL, 16, 10,
                                                         QLatin1Char('0')));
            insert.addBindValue(cash ? QVariant() : QVariant(u"105290036005"_qs));
            insert.addBindValue(cash ? u"本单位"_qs : payee);
            if (!insert.exec()) {
                std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.lastError().text()));
                std::exit(1);
            }
        }
        db.commit();
    }
    std::fprintf(stderr, "Built in %.1f s\n", timer.elapsed() / 1000.0);
}

// The lists the cashier asks for most: one day, a month, a payee over a year, and a
// cheque number over every year.
ChequeFilter sampleFilter(int which)
{
    ChequeFilter filter;
    switch (which) {
    case 0:
        filter.begin = filter.end = SampleDay;
        break;
    case 1:
        filter.begin = QDate(SampleDay.year(), SampleDay.month(), 1);
        filter.end = filter.begin.addMonths(1).addDays(-1);
        break;
    case 2:
        filter.begin = QDate(SampleDay.year(), 1, 1);
        filter.end = QDate(SampleDay.year(), 12, 31);
        filter.textFilters = true;
        filter.payee = SamplePayee;
        break;
    default:
        // Looking a cheque up by part of its number over the whole register.
        filter.begin = FirstDay;
        filter.end = LastDay;
        filter.textFilters = true;
        filter.number = SampleNumber;
        break;
    }
    return filter;
}

const char *caseName(int which)
{
    static const char *const names[] = {"day", "month", "payee_year", "number_all_years"};
    return names[which];
}

// The statement with its values written in as SQL literals, for the shell.
QString inlined(const SqlStatement &statement)
{
    QString sql;
    int next = 0;
    bool inString = false;
    for (const QChar c : statement.sql) {
        if (c == u'\'')
            inString = !inString;
        if (c == u'?' && !inString) {
            const QVariant value = statement.values.at(next++);
            const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                                   : value.toString();
            sql += u'\'' + QString(text).replace(u"'"_qs, u"''"_qs) + u'\'';
        } else {
            sql += c;
        }
    }
    return sql;
}

struct Fixture {
    TDataConnect data;
    RecordingDialogs dialogs;
    RecordingWorkArea workArea;
    Services services{data, dialogs, workArea};

    Fixture()
    {
        if (!cacheIsCurrent(registerPath()))
            buildRegister(registerPath());
        if (!data.ConnectFile(registerPath())) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(registerPath()));
            std::exit(1);
        }
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// OpenQuery and every row read, as the list print reads them.
void BM_Statement_AllRows(benchmark::State &state)
{
    const SqlStatement statement = ChequeStore::ListStatement(sampleFilter(int(state.range(0))));
    int rows = 0;
    for (auto _ : state) {
        auto query = fixture().data.OpenQuery(statement.sql, statement.values);
        rows = 0;
        for (bool row = query->isValid(); row; row = query->next()) {
            for (int column = 0; column < 12; ++column)
                benchmark::DoNotOptimize(query->value(column));
            ++rows;
        }
    }
    state.SetLabel(caseName(int(state.range(0))));
    state.counters["rows"] = rows;
}

// The form's DoQuery: statement, model and grid, up to the first batch of rows the grid shows.
void BM_Form_DoQuery(benchmark::State &state)
{
    const ChequeFilter filter = sampleFilter(int(state.range(0)));
    TfrmQuery form(fixture().services, nullptr);
    form.dtBegin->setDate(filter.begin);
    form.dtEnd->setDate(filter.end);
    form.cbbSKR->setEditText(filter.payee);
    form.edtZPHM->setText(filter.number);
    for (auto _ : state) {
        if (!form.DoQuery(filter.textFilters))
            state.SkipWithError("DoQuery failed");
    }
    state.SetLabel(caseName(int(state.range(0))));
    state.counters["rows_fetched"] = form.ListModel()->rowCount();
}

// The sqlite3 shell on the same file: one process runs the statement Repeats times, output
// to /dev/null; the time of a process that runs nothing is taken off. read_MB is what
// one run reads from the file.
constexpr int Repeats = 10;

double shellSeconds(const QString &script)
{
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {registerPath()});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

void BM_Shell(benchmark::State &state)
{
    fixture();
    const QString header = QStringLiteral(".output /dev/null\n");
    const QString statement = inlined(ChequeStore::ListStatement(sampleFilter(int(state.range(0))))) + u";\n";
    QString script = header;
    for (int i = 0; i < Repeats; ++i)
        script += statement;
    // The shell's start-up and opening of the file, the least of a few runs.
    double baseline = 1e9;
    for (int i = 0; i < 5; ++i)
        baseline = std::min(baseline, shellSeconds(header + u"select 1;\n"));
    for (auto _ : state)
        state.SetIterationTime(std::max(0.0, shellSeconds(script) - baseline) / Repeats);
    state.SetLabel(caseName(int(state.range(0))));
    // What the statement reads from the file: what a cold cache or a slow disk pays for.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {registerPath()});
    shell.write((u".stats on\n" + statement).toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    for (const QByteArray &line : shell.readAllStandardOutput().split('\n'))
        if (line.startsWith("Bytes received by read():"))
            state.counters["read_MB"] = line.mid(line.indexOf(':') + 1).trimmed().toDouble() / 1e6;
}

}

BENCHMARK(BM_Statement_AllRows)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Form_DoQuery)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shell)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture(); // builds the register, if need be, before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
