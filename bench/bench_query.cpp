// Times the cheque list on a register of one million cheques, and sets it against the
// sqlite3 shell on the same file: the first screen of each search (DoQuery: count and
// first page) against the shell running the same statement, and the plain statement
// without the search index; the grid's way to the end of a long list; opening the
// register; backup and restore of the register against the shell's .backup and .restore;
// the login shown against a bare dialog of the same widgets, and the main window shown with
// the transfer cheque form. A table of ratios against the targets closes the run.
//
// With ZAVUVE_BENCH_PGHOST (a host or socket folder of a PostgreSQL server on which the user
// ZAVUVE_BENCH_PGUSER, by default "zavuve", may create databases; scripts/pg-test-server
// starts one) the first screens are timed on the server as well, on the same register
// copied there once into the database zavuve_bench.
//
// The register is built once into ZAVUVE_BENCH_CACHE (or $ZAVUVE_BENCH_DIR) and rebuilt
// only when the schema's tables or indexes change. Backups, restores and their safety
// copies go to temporary folders; the cached register is only read.
#include "app/Login.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"
#include "backup/DBMaintenance.h"
#include "core/AppEnvironment.h"
#include "core/ChequeTypes.h"
#include "core/Fonts.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"
#include "data/RegisterCopy.h"
#include "data/Schema.h"
#include "data/ServerConnection.h"
#include "data/SideConnection.h"
#include "entry/EntryForms.h"
#include "kit/Services.h"
#include "query/ChequeListModel.h"
#include "query/QueryForm.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingWorkArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int ChequeCount = 1'000'000;
// Five years of cheques, about 550 a day, ids rising with the issue date as they are written.
const QDate FirstDay(2022, 1, 1);
const QDate LastDay(2026, 12, 31);
// The day, month and year the benchmarks look at.
const QDate SampleDay(2026, 6, 15);
const QString SamplePayee = QStringLiteral("华东建材");
const QString SampleNumber = QStringLiteral("1054321");
// Two characters, which the trigram index cannot answer: the pair index does.
const QString SamplePayeePair = QStringLiteral("华东");
const QString SamplePurposePair = QStringLiteral("运费");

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
const QStringList Purposes = {u"货款"_qs, u"运费"_qs,   u"工资"_qs,   u"差旅费"_qs, u"办公用品"_qs,
                              u"房租"_qs, u"水电费"_qs, u"备用金"_qs, u"税款"_qs,   u"往来款"_qs};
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
        signature +=
            query.value(0).toString() + u'|' + query.value(1).toString() + u'|' + query.value(2).toString() + u'\n';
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
            insert.addBindValue(
                QStringLiteral("%1").arg(random.generate64() % 10'000'000'000'000'000ULL, 16, 10, QLatin1Char('0')));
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

// The lists the cashier asks for most: one day, a month, a payee over a year, a cheque
// number over every year, and two-character payee and purpose searches.
constexpr int CaseCount = 6;

ChequeFilter sampleFilter(int which)
{
    ChequeFilter filter;
    filter.begin = QDate(SampleDay.year(), 1, 1);
    filter.end = QDate(SampleDay.year(), 12, 31);
    filter.textFilters = which >= 2;
    switch (which) {
    case 0:
        filter.begin = filter.end = SampleDay;
        break;
    case 1:
        filter.begin = QDate(SampleDay.year(), SampleDay.month(), 1);
        filter.end = filter.begin.addMonths(1).addDays(-1);
        break;
    case 2:
        filter.payee = SamplePayee;
        break;
    case 3:
        // Looking a cheque up by part of its number over the whole register.
        filter.begin = FirstDay;
        filter.end = LastDay;
        filter.number = SampleNumber;
        break;
    case 4:
        filter.payee = SamplePayeePair;
        break;
    default:
        filter.begin = QDate(SampleDay.year(), SampleDay.month(), 1);
        filter.end = filter.begin.addMonths(1).addDays(-1);
        filter.purpose = SamplePurposePair;
        break;
    }
    return filter;
}

const char *caseName(int which)
{
    static const char *const names[] =
        {"day", "month", "payee_year", "number_all_years", "payee_pair_year", "purpose_pair_month"};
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
            const QString text =
                value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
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
    Session session;
    Services services{data, dialogs, workArea, session};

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

// Points the program folder at folder, whose ini/sysconfig.ini holds settings.
void configureProgram(const QString &folder, const QString &settings)
{
    QDir(folder).mkpath(QStringLiteral("ini"));
    QFile ini(folder + u"/ini/sysconfig.ini");
    if (ini.open(QIODevice::WriteOnly))
        ini.write((u"[SYSCONFIG]\n" + settings).toUtf8());
    ini.close();
    SetProgramFolder(folder);
}

// The same register on the server of ZAVUVE_BENCH_PGHOST, copied there when the database
// does not hold it yet; the program's configuration in a folder of its own points at it.
struct ServerFixture {
    QTemporaryDir program;
    TDataConnect data;
    RecordingDialogs dialogs;
    RecordingWorkArea workArea;
    Session session;
    Services services{data, dialogs, workArea, session};

    ServerFixture()
    {
        const ServerSettings server{qEnvironmentVariable("ZAVUVE_BENCH_PGHOST"),
                                    {},
                                    QStringLiteral("zavuve_bench"),
                                    qEnvironmentVariable("ZAVUVE_BENCH_PGUSER", QStringLiteral("zavuve")),
                                    {},
                                    {}};
        copyRegister(server);
        configureProgram(program.path(), u"Driver=QPSQL\nHost=" + server.host + u"\nDatabaseName=" + server.databaseName
                                             + u"\nUser=" + server.user + u'\n');
        if (!data.ConnectDB()) {
            std::fprintf(stderr, "cannot open the server register: %s\n", qPrintable(data.LastError()));
            std::exit(1);
        }
    }

    static void copyRegister(ServerSettings server)
    {
        const QString name = server.databaseName;
        {
            server.databaseName = QStringLiteral("postgres");
            const ServerSideConnection maintenance(server);
            QSqlQuery exists(maintenance.db());
            exists.exec(u"select 1 from pg_database where datname = '" + name + u'\'');
            if (!exists.next())
                QSqlQuery(maintenance.db()).exec(u"create database " + name);
        }
        server.databaseName = name;
        const ServerSideConnection target(server);
        if (Schema::IsOurs(target.db()))
            return;
        std::fprintf(stderr, "copying the register to the server...\n");
        const RegisterCopyResult copy = CopyRegisterToServer(fixture().data.database(), target.db());
        if (!copy.error.isEmpty()) {
            std::fprintf(stderr, "cannot copy the register to the server: %s\n", qPrintable(copy.error));
            std::exit(1);
        }
        QSqlQuery(target.db()).exec(QStringLiteral("analyze"));
    }
};

std::unique_ptr<ServerFixture> theServerFixture;

ServerFixture &serverFixture()
{
    if (!theServerFixture)
        theServerFixture = std::make_unique<ServerFixture>();
    return *theServerFixture;
}

// The list's statement as the program runs it: with the search index where its plan says
// so, or the plain statement.
SqlStatement listStatement(int which, bool asProgram)
{
    const ChequeFilter filter = sampleFilter(which);
    SearchPlan plan = asProgram ? ChequeStore(fixture().data).Plan(filter) : SearchPlan{};
    // The keys that the plan found in the index are asked for in the statement itself, so
    // that the shell's statement does the whole search.
    plan.candidates.reset();
    return ChequeStore::ListStatement(filter, plan);
}

// Whether the program's plan uses the search index for the case.
bool usesIndex(int which)
{
    const SearchPlan plan = ChequeStore(fixture().data).Plan(sampleFilter(which));
    return plan.number || plan.payee || plan.purpose;
}

// OpenQuery and every row read, as the list print reads them.
void BM_Statement_AllRows(benchmark::State &state)
{
    const SqlStatement statement = listStatement(int(state.range(0)), true);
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

// The form's DoQuery up to its first screen: the plan and the first page read, and the
// count of a longer list started. With `counted`, up to the count in as well (the scroll
// bar true and the status line's totals shown); without, the count's wait is not timed.
void firstScreen(benchmark::State &state, Services &services, const QString &label, bool counted = false)
{
    const ChequeFilter filter = sampleFilter(int(state.range(0)));
    TfrmQuery form(services, nullptr);
    form.dtBegin->setDate(filter.begin);
    form.dtEnd->setDate(filter.end);
    form.edtZPHM->setText(filter.number);
    form.cbbSKR->setEditText(filter.payee);
    form.cbbUse->setEditText(filter.purpose);
    for (auto _ : state) {
        if (!form.DoQuery(filter.textFilters))
            state.SkipWithError("DoQuery failed");
        if (!counted)
            state.PauseTiming();
        form.ListModel()->waitForTotals();
        if (!counted)
            state.ResumeTiming();
    }
    state.SetLabel(QString(QLatin1String(caseName(int(state.range(0)))) + label).toStdString());
    state.counters["rows"] = form.ListModel()->rowCount();
}

void BM_FirstScreen(benchmark::State &state)
{
    firstScreen(state, fixture().services, usesIndex(int(state.range(0))) ? u" (index)"_qs : QString());
}

void BM_FirstScreenCounted(benchmark::State &state)
{
    firstScreen(state, fixture().services, u" counted"_qs, true);
}

// The same on the server, which runs the plain statement.
void BM_FirstScreen_Server(benchmark::State &state)
{
    if (!qEnvironmentVariableIsSet("ZAVUVE_BENCH_PGHOST"))
        return state.SkipWithError("no server: set ZAVUVE_BENCH_PGHOST");
    firstScreen(state, serverFixture().services, u" (server)"_qs);
}

// Where the time goes: the plan (argument 1 = 0) and the first page with every value read
// (2), which the first screen waits for, and the totals (1), counted meanwhile on a thread
// for a list longer than a page.
constexpr const char *PartNames[] = {"plan", "totals", "first_page"};

void BM_FirstScreenPart(benchmark::State &state)
{
    const ChequeFilter filter = sampleFilter(int(state.range(0)));
    const int part = int(state.range(1));
    ChequeStore store(fixture().data);
    const SearchPlan plan = store.Plan(filter);
    for (auto _ : state) {
        if (part == 0)
            benchmark::DoNotOptimize(store.Plan(filter));
        else if (part == 1)
            benchmark::DoNotOptimize(store.Totals(filter, plan));
        else
            for (auto page = store.ListPage(filter, plan, {{}, false, 0, ChequeListModel::PageSize}); page->isValid();
                 page->next())
                for (int column = 0; column <= ChequeListModel::VoidTime; ++column)
                    benchmark::DoNotOptimize(page->value(column));
    }
    state.SetLabel(QStringLiteral("%1 %2")
                       .arg(QLatin1String(caseName(int(state.range(0)))), QLatin1String(PartNames[part]))
                       .toStdString());
}

// The sqlite3 shell on the same file: one process runs the statement Repeats times, output
// to /dev/null; the time of a process that runs nothing is taken off. Argument 1 is 1 for
// the statement as the program runs it, 0 for the plain statement without the search
// index (the same where the program's plan does not use it). read_MB is what one run
// reads from the file.
constexpr int Repeats = 10;

double shellSeconds(const QString &script, const QString &database = registerPath())
{
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {database});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

const QString ShellHeader = QStringLiteral(".output /dev/null\n");

// The shell's start-up and opening of the file, the least of a few runs.
double shellBaseline()
{
    double baseline = 1e9;
    for (int i = 0; i < 5; ++i)
        baseline = std::min(baseline, shellSeconds(ShellHeader + u"select 1;\n"));
    return baseline;
}

void BM_Shell(benchmark::State &state)
{
    fixture();
    const bool asProgram = state.range(1) != 0;
    const QString statement = inlined(listStatement(int(state.range(0)), asProgram)) + u";\n";
    QString script = ShellHeader;
    for (int i = 0; i < Repeats; ++i)
        script += statement;
    const double baseline = shellBaseline();
    for (auto _ : state)
        state.SetIterationTime(std::max(0.0, shellSeconds(script) - baseline) / Repeats);
    state.SetLabel(
        QStringLiteral("%1 %2")
            .arg(QLatin1String(caseName(int(state.range(0)))), asProgram ? u"as the program"_qs : u"plain"_qs)
            .toStdString());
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

// The grid on the list of every cheque: from the first screen to the end with Ctrl+End,
// one Page Down, the thumb dragged to the end and to the middle; timed up to the grid
// painted with the rows it shows.
constexpr const char *NavigationNames[] = {"ctrl_end", "page_down", "thumb_end", "thumb_middle"};

void BM_GridNavigation(benchmark::State &state)
{
    const int way = int(state.range(0));
    TfrmQuery form(fixture().services, nullptr);
    form.resize(1200, 700);
    form.show();
    form.dtBegin->setDate(FirstDay);
    form.dtEnd->setDate(LastDay);
    QTableView *grid = form.DBAdvGrid1;
    QScrollBar *bar = grid->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        form.DoQuery(false);               // a fresh list: only its first page is read
        form.ListModel()->waitForTotals(); // the end is where the count says
        QCoreApplication::processEvents(); // and the scroll bar has taken the count in
        grid->setFocus();
        grid->viewport()->repaint();
        state.ResumeTiming();
        switch (way) {
        case 0:
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            break;
        case 1:
            QTest::keyClick(grid, Qt::Key_PageDown);
            break;
        case 2:
            bar->setValue(bar->maximum());
            break;
        default:
            bar->setValue(bar->maximum() / 2);
            break;
        }
        // The rows the grid shows now, read as its paint would read them.
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - 1);
        for (int row = top; row >= 0 && row <= (bottom < 0 ? top : bottom); ++row)
            benchmark::DoNotOptimize(form.ListModel()->text(row, ChequeListModel::Number));
        grid->viewport()->repaint();
    }
    const int last = form.ListModel()->rowCount() - 1;
    if (way == 0 && form.ListModel()->text(last, ChequeListModel::Id).toInt() != 1)
        state.SkipWithError("the last row is not the oldest cheque");
    if (way >= 2 && grid->rowAt(grid->viewport()->height() - 1) < (way == 2 ? last : last / 2))
        state.SkipWithError("the thumb did not take the grid there");
    state.SetLabel(NavigationNames[way]);
    state.counters["rows"] = last + 1;
}

// Opening the register as the program does at start-up, checks and all.
void BM_OpenDatabase(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        TDataConnect data;
        if (!data.ConnectFile(registerPath()))
            state.SkipWithError("cannot open the register");
        data.CloseDB();
    }
}

void BM_ShellOpen(benchmark::State &state)
{
    fixture();
    for (auto _ : state)
        state.SetIterationTime(shellBaseline());
}

// Processor time of the child processes waited for so far (the shell's runs).
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A shell script run once an iteration on database; its real time less the shell's start
// and opening of a file, its processor time as the counter cpu_ms. after runs untimed.
void timeShell(benchmark::State &state, const QString &script, const QString &database,
               const std::function<void()> &after)
{
    const double baseline = shellBaseline();
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = childCpuSeconds();
        state.SetIterationTime(std::max(0.0, shellSeconds(script, database) - baseline));
        cpu += childCpuSeconds() - cpuBefore;
        after();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

// The program's backup of the register (SQLite's online backup, inline here where the form
// runs it on a thread of its own) into a temporary folder, against the shell's .backup of
// the same file. Each writes a fresh file of the register's size.
void BM_Backup(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString target = folder.filePath(u"backup.mdb"_qs);
    DBMaintenance maintenance(fixture().data);
    for (auto _ : state) {
        const bool done = maintenance.BackupTo(target).outcome == DBMaintenance::Outcome::Done;
        state.PauseTiming();
        if (!done)
            state.SkipWithError("the backup failed");
        QFile::remove(target);
        state.ResumeTiming();
    }
}

void BM_ShellBackup(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString target = folder.filePath(u"backup.mdb"_qs);
    timeShell(state, u".backup '" + target + u"'\n", registerPath(), [&] {
        if (!QFile::remove(target))
            state.SkipWithError("the shell wrote no backup");
    });
}

// A working register and a backup of it, both copies of the cached register made by the
// program's backup, in a temporary folder of their own.
struct RestoreFiles {
    QTemporaryDir folder;
    const QString working = folder.filePath(u"DaruZuzor.mdb"_qs);
    const QString backup = folder.filePath(u"backup.mdb"_qs);

    RestoreFiles()
    {
        DBMaintenance maintenance(fixture().data);
        for (const QString &target : {working, backup})
            if (maintenance.BackupTo(target).outcome != DBMaintenance::Outcome::Done) {
                std::fprintf(stderr, "cannot copy the register to %s\n", qPrintable(target));
                std::exit(1);
            }
    }
};

// The program's restore of the backup over the working register, with the data module
// connected to it as the form has it: the chosen file checked, copied in and checked again,
// a safety copy of the working file kept beside it (removed untimed), the connection opened
// again. The shell's .restore only copies.
void BM_Restore(benchmark::State &state)
{
    const RestoreFiles files;
    TDataConnect data;
    if (!data.ConnectFile(files.working))
        return state.SkipWithError("cannot open the working copy");
    DBMaintenance maintenance(data);
    for (auto _ : state) {
        const DBMaintenance::Result result = maintenance.Restore(files.backup);
        state.PauseTiming();
        if (result.outcome != DBMaintenance::Outcome::Done)
            state.SkipWithError("the restore failed");
        QFile::remove(result.safetyCopy);
        state.ResumeTiming();
    }
}

void BM_ShellRestore(benchmark::State &state)
{
    const RestoreFiles files;
    timeShell(state, u".restore '" + files.backup + u"'\n", files.working, [] {});
}

// Tells whether a window has painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// From the window made until it is shown, has painted, and is ready (after what it posts to
// itself on showing); its destruction is not timed.
void timeShown(
    benchmark::State &state, const std::function<QWidget *()> &make,
    const std::function<bool(QWidget &)> &ready = [](QWidget &) { return true; })
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(make());
        PaintWatch watch;
        window->installEventFilter(&watch);
        window->show();
        QElapsedTimer waited;
        waited.start();
        while (!(watch.painted && ready(*window)) && !waited.hasExpired(10'000))
            QCoreApplication::processEvents();
        state.PauseTiming();
        if (!watch.painted || !ready(*window))
            state.SkipWithError("the window was not shown and ready within 10 s");
        window.reset();
        state.ResumeTiming();
    }
}

// The login on the register that the configuration names: it opens the register and lists
// the operators once it is on screen. Timed until it has painted (argument 0), as the bare
// dialog is, and until that list is filled as well (1).
void BM_LoginShown(benchmark::State &state)
{
    fixture();
    const QTemporaryDir program;
    configureProgram(program.path(), u"AccessDBPath=" + cacheFolder() + u'\n');
    TDataConnect data;
    RecordingDialogs dialogs;
    Session session;
    const bool listed = state.range(0) != 0;
    timeShown(
        state, [&] { return new Tfrmlogin(data, dialogs, session); },
        [listed](QWidget &login) { return !listed || static_cast<Tfrmlogin &>(login).RzComboBox1->count() > 0; });
    SetProgramFolder({});
}

// A dialog with the login's size and widgets and nothing behind them.
void BM_BareDialogShown(benchmark::State &state)
{
    timeShown(state, [] {
        auto *dialog = new QDialog;
        dialog->setWindowTitle(u"登录验证"_qs);
        dialog->setFixedSize(271, 152);
        auto *name = new QComboBox(dialog);
        name->setEditable(true);
        name->setGeometry(92, 20, 157, 21);
        auto *password = new QLineEdit(dialog);
        password->setEchoMode(QLineEdit::Password);
        password->setGeometry(92, 60, 157, 21);
        (new QLabel(u"用户名："_qs, dialog))->setGeometry(16, 24, 48, 13);
        (new QLabel(u"密     码："_qs, dialog))->setGeometry(16, 64, 51, 13);
        (new QPushButton(u"确 定"_qs, dialog))->setGeometry(81, 104, 75, 25);
        (new QPushButton(u"放 弃"_qs, dialog))->setGeometry(177, 104, 75, 25);
        return dialog;
    });
}

// The main window after the login, as the program builds it: it opens the transfer cheque
// form when it is first shown.
void BM_MainWindowShown(benchmark::State &state)
{
    TDataConnect data;
    if (!data.ConnectFile(registerPath()))
        return state.SkipWithError("cannot open the register");
    RecordingDialogs dialogs;
    FormRegistry registry;
    for (const ChequeType &type : ChequeTypes::All())
        registry.Register(type.caption,
                          [&type](Services &s, QWidget *parent) { return CreateEntryForm(type, s, parent); });
    Session session{u"1"_qs, u"admin"_qs};
    timeShown(
        state, [&] { return new TfrmMain(data, dialogs, session, registry); },
        [](QWidget &window) {
            return static_cast<TfrmMain &>(window).WorkForm(ChequeTypes::Transfer().caption) != nullptr;
        });
}

// Keeps each benchmark's time per iteration in milliseconds for the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    QHash<QString, double> ms, cpuMs;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                const double toMs = benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                                    / benchmark::GetTimeUnitMultiplier(run.time_unit);
                const QString name = QString::fromStdString(run.benchmark_name());
                ms[name] = run.GetAdjustedRealTime() * toMs;
                // A shell's processor time is its own, counted apart.
                const auto shellCpu = run.counters.find("cpu_ms");
                cpuMs[name] = shellCpu != run.counters.end() ? shellCpu->second.value : run.GetAdjustedCPUTime() * toMs;
            }
    }

    // The ratios against the shell and the targets: first screen at most the shell's
    // time for the same statement and under 50 ms, the grid's end within 200 ms.
    void PrintRatios() const
    {
        // "first" is the first screen's real time and, in brackets, its processor time: on a
        // busy machine the two part. The shell's times are real times.
        // "counted" is the time until the count is in as well.
        std::printf("\n%-20s %18s %10s %10s %8s %8s  %-7s %10s %8s\n", "search", "first ms (cpu)", "shell ms",
                    "plain ms", "/shell", "/plain", "target", "counted ms", "/shell");
        for (int which = 0; which < CaseCount; ++which) {
            const QString name = QStringLiteral("BM_FirstScreen/%1").arg(which);
            const double first = value(ms, name);
            const double counted = value(ms, QStringLiteral("BM_FirstScreenCounted/%1").arg(which));
            const double shell = value(ms, QStringLiteral("BM_Shell/%1/1/manual_time").arg(which));
            const double plain = value(ms, QStringLiteral("BM_Shell/%1/0/manual_time").arg(which));
            std::printf("%-20s %8.2f (%7.2f) %10.2f %10.2f %8.2f %8.2f  %-7s %10.2f %8.2f\n", caseName(which), first,
                        value(cpuMs, name), shell, plain, first / shell, first / plain,
                        first <= shell && first < 50 ? "met" : "MISSED", counted, counted / shell);
        }
        if (ms.contains(QStringLiteral("BM_FirstScreen_Server/0"))) {
            std::printf("\n%-20s %10s %10s %8s\n", "search", "file ms", "server ms", "/file");
            for (int which = 0; which < CaseCount; ++which) {
                const double file = value(ms, QStringLiteral("BM_FirstScreen/%1").arg(which));
                const double server = value(ms, QStringLiteral("BM_FirstScreen_Server/%1").arg(which));
                std::printf("%-20s %10.2f %10.2f %8.2f\n", caseName(which), file, server, server / file);
            }
            std::printf("\n");
        }
        for (int way = 0; way < 4; ++way) {
            const QString name = QStringLiteral("BM_GridNavigation/%1/iterations:10").arg(way);
            const double real = value(ms, name);
            std::printf("grid %-15s %8.2f (%7.2f) ms %44s  %s\n", NavigationNames[way], real, value(cpuMs, name), "",
                        real < 200 ? "met" : "MISSED");
        }
        const double open = value(ms, QStringLiteral("BM_OpenDatabase"));
        const double shellOpen = value(ms, QStringLiteral("BM_ShellOpen/manual_time"));
        std::printf("open register        %12.2f ms, shell start and open %.2f ms, ratio %.2f\n", open, shellOpen,
                    open / shellOpen);
        // Real and, in brackets, processor time; the shell's real time without its start.
        const auto both = [this](const char *name) {
            const QString key = QLatin1String(name);
            return std::pair{value(ms, key), value(cpuMs, key)};
        };
        const auto [backup, backupCpu] = both("BM_Backup/iterations:3");
        const auto [shellBackup, shellBackupCpu] = both("BM_ShellBackup/iterations:3/manual_time");
        std::printf("backup               %12.2f (%.2f) ms, shell .backup %.2f (%.2f) ms, ratio %.2f\n", backup,
                    backupCpu, shellBackup, shellBackupCpu, backup / shellBackup);
        const auto [restore, restoreCpu] = both("BM_Restore/iterations:3");
        const auto [shellRestore, shellRestoreCpu] = both("BM_ShellRestore/iterations:3/manual_time");
        std::printf("restore              %12.2f (%.2f) ms (shell .restore %.2f (%.2f) ms, ratio %.2f)\n", restore,
                    restoreCpu, shellRestore, shellRestoreCpu, restore / shellRestore);
        const auto [login, loginCpu] = both("BM_LoginShown/0");
        const auto [listed, listedCpu] = both("BM_LoginShown/1");
        const auto [bare, bareCpu] = both("BM_BareDialogShown");
        std::printf(
            "login shown          %12.2f (%.2f) ms, bare dialog %.2f (%.2f) ms, ratio %.2f (target about 1.25)\n",
            login, loginCpu, bare, bareCpu, login / bare);
        std::printf("login with the register opened and its operators listed %.2f (%.2f) ms, ratio %.2f\n", listed,
                    listedCpu, listed / bare);
        const auto [mainWindow, mainWindowCpu] = both("BM_MainWindowShown");
        std::printf("main window with the transfer form %.2f (%.2f) ms\n", mainWindow, mainWindowCpu);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory          %12.1f MB\n", usage.ru_maxrss / 1024.0);
    }

private:
    static double value(const QHash<QString, double> &times, const QString &name)
    {
        return times.value(name, std::nan(""));
    }
};

}

BENCHMARK(BM_Statement_AllRows)->DenseRange(0, CaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen)->DenseRange(0, CaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenCounted)->DenseRange(0, CaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen_Server)->DenseRange(0, CaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenPart)
    ->ArgsProduct({benchmark::CreateDenseRange(0, CaseCount - 1, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shell)
    ->ArgsProduct({benchmark::CreateDenseRange(0, CaseCount - 1, 1), {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A few iterations: each starts from a fresh list of a million rows, which takes a while.
BENCHMARK(BM_GridNavigation)->DenseRange(0, 3)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
// Few iterations: each copies the whole register.
BENCHMARK(BM_Backup)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellBackup)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellRestore)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginShown)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDialogShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look the program starts with, which the windows are painted in.
    InstallQtTranslations();
    InstallFontSubstitutions();
    QApplication::setFont(ProgramFont());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture(); // builds the register, if need be, before anything is timed
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    theServerFixture.reset();
    theFixture.reset();
    return 0;
}
