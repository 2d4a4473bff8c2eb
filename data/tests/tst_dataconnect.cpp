#include "core/AppEnvironment.h"
#include "data/ChequeStore.h"
#include "data/DataConnect.h"
#include "data/RegisterCopy.h"
#include "data/Schema.h"
#include "data/ServerConnection.h"
#include "data/SideConnection.h"
#include "testing/TestDatabase.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace {
QStringList rows(QSqlDatabase db, const QString &sql)
{
    QStringList result;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList row;
        for (int column = 0; column < q.record().count(); ++column)
            row << q.value(column).toString() + u'/' + QString::number(q.value(column).typeId());
        result << row.join(u'|');
    }
    return result;
}

// Points the configuration at a database of the test server, the settings changed by change.
template<typename Change> void configureServer(const QString &folder, const QString &databaseName, Change change)
{
    ServerSettings server = TestDatabase::Server(databaseName);
    change(server);
    WriteFile(folder + u"/ini/sysconfig.ini", ("[SYSCONFIG]\nDriver=QPSQL\nHost=" + server.host + "\nDatabaseName="
                                               + server.databaseName + "\nUser=" + server.user + "\n")
                                                  .toUtf8());
    SetProgramFolder(folder);
}

// A statement on the test server's maintenance database.
void onServer(const QString &sql)
{
    QCOMPARE(TestDatabase::RunOnServer(sql), QString());
}

void createOurs(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QCOMPARE(Schema::CreateDatabaseFile(path, QStringLiteral("pw")), QString());
}
}

class TestDataConnect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SetProgramFolder({}); }

    // Where the database file is looked for, from ini/sysconfig.ini beside the program.
    void findsDatabase_data()
    {
        QTest::addColumn<QString>("ini"); // {other} stands for a second folder; empty: no ini file
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<bool>("inOther");
        QTest::addColumn<QString>("expected"); // "program", "other" or "none"

        QTest::newRow("no ini, file beside program") << "" << true << false << "program";
        QTest::newRow("no ini, no file") << "" << false << false << "none";
        QTest::newRow("folder without separator") << "AccessDBPath={other}" << true << true << "other";
        QTest::newRow("folder with separator") << "AccessDBPath={other}/" << false << true << "other";
        QTest::newRow("-1 switches the folder off")
            << "AccessDBPath={other}\nCHKAccessDBPath=-1" << true << true << "program";
        QTest::newRow("-1 with blanks") << "AccessDBPath={other}\nCHKAccessDBPath=\"  -1 \"" << true << true
                                        << "program";
        QTest::newRow("0 keeps the folder") << "AccessDBPath={other}\nCHKAccessDBPath=0" << true << true << "other";
        QTest::newRow("1 keeps the folder") << "AccessDBPath={other}\nCHKAccessDBPath=1" << true << true << "other";
        QTest::newRow("text keeps the folder")
            << "AccessDBPath={other}\nCHKAccessDBPath=yes" << true << true << "other";
        QTest::newRow("blank folder means program") << "AccessDBPath=\nCHKAccessDBPath=0" << true << false << "program";
        QTest::newRow("file missing in configured folder") << "AccessDBPath={other}" << true << false << "none";
    }
    void findsDatabase()
    {
        QFETCH(QString, ini);
        QFETCH(bool, inProgram);
        QFETCH(bool, inOther);
        QFETCH(QString, expected);

        QTemporaryDir program, other, elsewhere;
        SetProgramFolder(program.path());
        if (!ini.isEmpty())
            WriteFile(program.filePath(QStringLiteral("ini/sysconfig.ini")),
                      ("[SYSCONFIG]\n" + QString(ini).replace(QStringLiteral("{other}"), other.path()) + "\n")
                          .toUtf8());
        if (inProgram)
            createOurs(program.filePath(QStringLiteral("DaruZuzor.mdb")));
        if (inOther)
            createOurs(other.filePath(QStringLiteral("DaruZuzor.mdb")));

        // The working folder plays no part.
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        TDataConnect data;
        const QString connString = data.GetConnString();
        const bool connected = data.ConnectDB();
        QDir::setCurrent(oldCurrent);

        QCOMPARE(data.DBName, QStringLiteral("DaruZuzor.mdb"));
        if (expected == u"none") {
            QCOMPARE(connString, QString());
            QVERIFY(!connected);
            return;
        }
        QVERIFY(connected);
        const QString file = QFileInfo(data.ConnectedFile()).canonicalFilePath();
        const QString folder = expected == u"program" ? program.path() : other.path();
        QCOMPARE(file, QFileInfo(folder + QStringLiteral("/DaruZuzor.mdb")).canonicalFilePath());
        QVERIFY(connString.contains(QStringLiteral(";Data Source=")));
        // A configured folder always gets a separator of its own, even after one of the user's.
        if (ini.contains(QStringLiteral("{other}/")) && expected == u"other")
            QVERIFY(connString.contains(QStringLiteral("//DaruZuzor.mdb")));
    }

    void passwordComesFromConfiguration()
    {
        QTemporaryDir program;
        SetProgramFolder(program.path());
        WriteFile(program.filePath(QStringLiteral("ini/sysconfig.ini")), "[SYSCONFIG]\nDBPassword=s3cret\n");
        createOurs(program.filePath(QStringLiteral("DaruZuzor.mdb")));
        TDataConnect data;
        QCOMPARE(ConnStringValue(data.GetConnString(), QStringLiteral("Database Password")), QStringLiteral("s3cret"));
    }

    // A new database holds password hashes and payment codes: owner only, whatever the umask.
    void createdDatabaseIsOwnerOnly()
    {
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("DaruZuzor.mdb"));
        const mode_t umaskBefore = ::umask(022);
        createOurs(path);
        ::umask(umaskBefore);
        QCOMPARE(QFile::permissions(path)
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        TDataConnect data;
        QVERIFY(data.ConnectFile(path)); // an ordinary database of this program
    }

    // The data module only opens a database of this program and never creates one.
    void refusesFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // LastError, before the file's path
        const QString notOurs = QStringLiteral("不是本系统可以打开的数据库");
        QTest::newRow("missing") << "missing"
                                 << "找不到数据库文件";
        QTest::newRow("text file") << "text" << notOurs;
        QTest::newRow("empty file") << "empty" << notOurs;
        QTest::newRow("foreign sqlite") << "foreign" << notOurs;
        QTest::newRow("newer version") << "newer" << notOurs;
        QTest::newRow("folder") << "folder"
                                << "数据库文件是一个文件夹，不是文件";
        QTest::newRow("fifo") << "fifo"
                              << "数据库文件不是普通文件（是设备、管道或套接字）";
    }
    void refusesFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir program;
        SetProgramFolder(program.path());
        const QString path = program.filePath(QStringLiteral("DaruZuzor.mdb"));
        if (kind == u"folder" || kind == u"fifo") {
            WriteFile(program.filePath(QStringLiteral("ini/sysconfig.ini")), "[SYSCONFIG]\n"); // portable
            QVERIFY(kind == u"folder" ? QDir().mkdir(path) : ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == u"text")
            WriteFile(path, "Standard Jet DB\nnot really a database\n");
        else if (kind == u"empty")
            WriteFile(path, "");
        else if (kind == u"foreign" || kind == u"newer") {
            if (kind == u"newer")
                createOurs(path);
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(kind == u"foreign" ? QStringLiteral("create table t (x)")
                                                  : QStringLiteral("pragma user_version = 99")));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        }
        const QByteArray before = QFileInfo(path).isFile() ? [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();

        TDataConnect data;
        QVERIFY(!data.ConnectDB());
        QVERIFY(!data.IsConnected());
        // The path the configuration leads to (a folder without the file counts as installed).
        QCOMPARE(data.LastError(), reason + u"（" + QDir::toNativeSeparators(data.DatabasePath()) + u"）");
        QCOMPARE(data.WithLastError(QStringLiteral("连接数据库失败！")), u"连接数据库失败！\n" + data.LastError());
        QCOMPARE(QFile::exists(path), kind != u"missing");
        if (QFileInfo(path).isFile()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }

    // A refused statement leaves the reason, in words, with the file it concerns.
    void failedStatementsSayWhy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("locked by another program") << "locked"
                                                   << "数据库正被其他程序使用（已锁定），请稍后再试";
        QTest::newRow("disk full") << "full"
                                   << "磁盘已满";
        QTest::newRow("read-only") << "readonly"
                                   << "数据库文件是只读的";
        QTest::newRow("refused by the engine") << "refused"
                                               << "数据库错误：no such table: NoSuchTable";
        QTest::newRow("not connected") << "closed"
                                       << "数据库未连接";
    }
    void failedStatementsSayWhy()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        if (TestDatabase::OnServer() && cause != u"refused" && cause != u"closed")
            QSKIP("a cause that only a file has");
        TestDatabase t;
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(t.path());
        QVERIFY(other.open());
        QSqlQuery otherQuery(other);
        QString table = QStringLiteral("YTList");
        QString path = u"（" + QDir::toNativeSeparators(t.path()) + u"）";
        if (cause == u"locked") {
            QVERIFY(otherQuery.exec(QStringLiteral("begin immediate"))); // another writer holds the file
        } else if (cause == u"full") {
            QVERIFY(t.data.ExecCommand(QStringLiteral("pragma max_page_count = 1")));
            // SQLite refuses to shrink below the pages in use: the file is full as it stands.
        } else if (cause == u"readonly") {
            QVERIFY(t.data.ExecCommand(QStringLiteral("pragma query_only = 1")));
        } else if (cause == u"refused") {
            table = QStringLiteral("NoSuchTable");
            if (TestDatabase::OnServer()) {
                reason = QStringLiteral("数据库服务器错误：relation \"nosuchtable\" does not exist");
                path = u"（" + t.data.Location() + u"）";
            }
        } else {
            t.data.CloseDB();
            path.clear();
        }

        QVERIFY(!t.data.ExecCommand(u"insert into " + table + u" (YT) values (?)", {QString(20000, u'x')}));
        QCOMPARE(t.data.LastError(), reason + path);
        QCOMPARE(t.data.WithLastError(QStringLiteral("保存失败！")), u"保存失败！\n" + reason + path);

        otherQuery.exec(QStringLiteral("rollback"));
        otherQuery = QSqlQuery();
        other.close();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        if (cause == u"closed")
            return;
        // The next statement that goes through leaves no reason behind.
        t.data.ExecCommand(QStringLiteral("pragma query_only = 0"));
        t.data.ExecCommand(QStringLiteral("pragma max_page_count = 1000000"));
        QVERIFY(t.data.ExecCommand(QStringLiteral("insert into YTList (YT) values ('x')")));
        QVERIFY(t.data.LastError().isEmpty());
        QCOMPARE(t.data.WithLastError(QStringLiteral("保存失败！")), QStringLiteral("保存失败！"));
    }

    // A register of an older version is upgraded when opened: a safety copy of it beside it,
    // owner-only, every row kept, the search index filled, the accounts and cheque books
    // empty, no cheque void and an empty log; opening it again changes nothing.
    void upgradesAnOlderRegister_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
    }
    void upgradesAnOlderRegister()
    {
        QFETCH(int, version);
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("DaruZuzor.mdb"));
        const QString dump = QStringLiteral("select ID, CPRQ, ZPHM, ZPLX, JE, SKR, YT, HH from BCheckList"
                                            " union all select ID, UserName, Psw, Remark, 0, 0, 0, 0 from QNUser");
        QStringList before;
        {
            SideConnection file(path);
            QCOMPARE(Schema::CreateVersion(file.db(), version), QString());
            QSqlQuery q(file.db());
            QVERIFY(q.exec(QStringLiteral("insert into QNUser (UserName, Psw) values ('admin', 'hash')")));
            QVERIFY(
                q.exec(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, JE, SKR, YT, HH) values"
                                      " ('2026-12-13', '10503320', '建行转账支票', 12.5, '华东建材', '货款', '105'),"
                                      " ('2026-12-14', '10503321', '建行现金支票', 0, null, 'it''s %_', null)")));
            before = rows(file.db(), dump);
        }
        const QByteArray original = ReadFile(path);

        TDataConnect data;
        QVERIFY(data.ConnectFile(path));
        QCOMPARE(Schema::FileVersion(data.database()), Schema::Version);
        QCOMPARE(rows(data.database(), dump), before);
        ChequeFilter filter;
        filter.begin = QDate(2026, 1, 1);
        filter.end = QDate(2026, 12, 31);
        filter.textFilters = true;
        filter.payee = u"华东"_qs;
        QCOMPARE(ChequeStore(data).Totals(filter, {false, true, false}).rows, qint64(1)); // by the index
        for (const char *table : {"DrawerAccount", "DrawerAccountType", "ChequeBook"})
            QCOMPARE(data.OpenQuery(u"select count(*) from "_qs + QLatin1String(table))->value(0).toInt(), 0);
        QCOMPARE(rows(data.database(), u"select count(*) from ChequeLog union all select count(*) from BCheckList"
                                       u" where VoidReason is null and VoidBy is null and VoidTime is null"_qs),
                 QStringList({u"0/4"_qs, u"2/4"_qs}));
        QCOMPARE(ChequeStore(data).List(filter)->value(u"状态"_qs).toString(), u"未打印"_qs);

        const QStringList copies =
            QDir(program.path()).entryList({QStringLiteral("DaruZuzor.mdb.v%1-*.bak").arg(version)});
        QCOMPARE(copies.size(), 1);
        const QString copy = program.filePath(copies.first());
        QCOMPARE(ReadFile(copy), original);
        QCOMPARE(QFile::permissions(copy)
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());

        data.CloseDB();
        const QByteArray upgraded = ReadFile(path);
        QVERIFY(data.ConnectFile(path));
        data.CloseDB();
        QCOMPARE(ReadFile(path), upgraded);
        QCOMPARE(QDir(program.path()).entryList({QStringLiteral("*.bak*")}).size(), 1);
    }

    // A server password in the configuration is worth a warning while others can read it.
    void passwordInAReadableConfiguration_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        QTest::newRow("readable by others") << QByteArray("DBPassword=s3cret") << 0644 << true;
        QTest::newRow("readable by the group") << QByteArray("DBPassword=s3cret") << 0640 << true;
        QTest::newRow("the owner's only") << QByteArray("DBPassword=s3cret") << 0600 << false;
        QTest::newRow("no password there") << QByteArray("DBPassword=") << 0644 << false;
    }
    void passwordInAReadableConfiguration()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, mode);
        QFETCH(bool, warned);
        QTemporaryDir program;
        const QString config = program.filePath(QStringLiteral("ini/sysconfig.ini"));
        WriteFile(config, "[SYSCONFIG]\nDriver=QPSQL\n" + ini + "\n");
        QCOMPARE(::chmod(QFile::encodeName(config).constData(), mode_t(mode)), 0);
        SetProgramFolder(program.path());
        QCOMPARE(!PasswordFileWarning().isEmpty(), warned);
        QVERIFY(!PasswordFileWarning().contains(u"s3cret"));
    }

    // A register on the server is refused with the server's reason, as the login shows it.
    void serverConnectionsSayWhy_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such database") << "database"
                                          << "服务器上没有这个数据库：";
        QTest::newRow("no server there") << "host"
                                         << "无法连接到数据库服务器：";
        QTest::newRow("unknown user") << "user"
                                      << "服务器拒绝了登录（用户名或密码不对）：";
        QTest::newRow("an empty database") << "empty"
                                           << "不是本系统可以打开的数据库（";
    }
    void serverConnectionsSayWhy()
    {
        QFETCH(QString, setting);
        QFETCH(QString, reason);
        if (!TestDatabase::OnServer())
            QSKIP("needs the test server");
        QTemporaryDir program;
        const QString empty = QStringLiteral("zavuve_test_empty");
        onServer(u"drop database if exists " + empty);
        onServer(u"create database " + empty);
        configureServer(program.path(), setting == u"empty" ? empty : QStringLiteral("zavuve_no_such_db"),
                        [&](ServerSettings &server) {
                            if (setting == u"host")
                                server.host = program.path();
                            if (setting == u"user")
                                server.user = QStringLiteral("nobody");
                        });
        TDataConnect data;
        QVERIFY(!data.ConnectDB());
        QVERIFY(!data.IsConnected());
        QVERIFY2(data.WithLastError(QStringLiteral("连接数据库失败！")).startsWith(u"连接数据库失败！\n" + reason),
                 qPrintable(data.LastError()));
        onServer(u"drop database " + empty);
    }

    // Created once, upgraded in place from an older version, refused when newer; the tables
    // answer to their names in lower case.
    void serverRegisterVersions()
    {
        if (!TestDatabase::OnServer())
            QSKIP("needs the test server");
        TestDatabase t;
        QVERIFY(Schema::CreateOnServer(t.data.database(), QStringLiteral("pw")).contains(u"already holds"));
        QCOMPARE(t.data.OpenQuery(QStringLiteral("select count(*) from \"qnuser\""))->value(0).toInt(), 1);

        const QString older = QStringLiteral("zavuve_test_older");
        onServer(u"drop database if exists " + older);
        onServer(u"create database " + older);
        {
            const ServerSideConnection server(TestDatabase::Server(older));
            QCOMPARE(Schema::CreateVersion(server.db(), 1), QString());
            QSqlQuery q(server.db());
            QVERIFY(q.exec(QStringLiteral("insert into BCheckList (CPRQ, ZPHM, JE) values ('2026-12-13', '1', 12.5)")));
        }
        QTemporaryDir program;
        configureServer(program.path(), older, [](ServerSettings &) {});
        TDataConnect data;
        QVERIFY2(data.ConnectDB(), qPrintable(data.LastError()));
        QVERIFY(data.OnServer());
        QCOMPARE(Schema::FileVersion(data.database()), Schema::Version);
        QCOMPARE(data.OpenQuery(QStringLiteral("select ZPHM, JE from BCheckList"))->value(1).toDouble(), 12.5);
        QVERIFY(QDir(program.path()).entryList({QStringLiteral("*.bak*")}).isEmpty());

        QVERIFY(data.ExecCommand(QStringLiteral("update ZavuveSchema set Version = Version + 1")));
        QVERIFY(!data.Reconnect());
        QVERIFY(data.LastError().startsWith(u"不是本系统可以打开的数据库"));
        onServer(u"drop database " + older + u" with (force)");
    }

    // A file register moves to an empty server database whole, keys kept, new keys after
    // them; a copy that fails half-way leaves the server database empty.
    void copiesAFileRegisterToTheServer_data()
    {
        QTest::addColumn<QString>("spoiled"); // what keeps the register from the server, if anything
        QTest::newRow("whole register") << QString();
        QTest::newRow("a row the server refuses") << "a cheque's date";
        QTest::newRow("a table with other columns") << "ChequeLog";
    }
    void copiesAFileRegisterToTheServer()
    {
        QFETCH(QString, spoiled);
        if (!TestDatabase::OnServer())
            QSKIP("needs the test server");
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("DaruZuzor.mdb"));
        createOurs(path);
        TDataConnect file;
        QVERIFY(file.ConnectFile(path));
        ChequeStore fileStore(file);
        ChequeRecord cheque;
        cheque.date = QDate(2026, 12, 13);
        cheque.type = u"建行转账支票"_qs;
        cheque.payee = u"华东 'x' %_"_qs;
        QList<qint64> keys;
        for (const QString &amount : {u"1234.5"_qs, u"0.01"_qs, u"99999999.99"_qs, u"7"_qs}) {
            cheque.amount = amount;
            cheque.number = amount;
            keys << fileStore.Insert(cheque);
        }
        QVERIFY(fileStore.Delete(keys.takeAt(1), u"admin"_qs)); // a gap in the keys
        QVERIFY(file.ExecCommand(QStringLiteral("insert into YTList (YT) values ('货款'), ('差旅费')")));
        if (spoiled == u"a cheque's date")
            QVERIFY(
                file.ExecCommand(QStringLiteral("update BCheckList set CPRQ = 'no date' where ID = ?"), {keys.last()}));
        if (spoiled == u"ChequeLog") {
            QVERIFY(file.ExecCommand(QStringLiteral("drop table ChequeLog")));
            QVERIFY(file.ExecCommand(QStringLiteral("create table ChequeLog (ID integer primary key, Note text)")));
        }

        const QString target = QStringLiteral("zavuve_test_copy");
        onServer(u"drop database if exists " + target);
        onServer(u"create database " + target);
        configureServer(program.path(), target, [](ServerSettings &) {});
        {
            const ServerSideConnection server(TestDatabase::Server(target));
            const RegisterCopyResult copy = CopyRegisterToServer(file.database(), server.db());
            QCOMPARE(copy.error.isEmpty(), spoiled.isEmpty());
            if (!spoiled.isEmpty()) {
                QVERIFY(server.db().tables().isEmpty());
                QCOMPARE(copy.error.contains(u"表 ChequeLog 缺少列"), spoiled == u"ChequeLog");
                return onServer(u"drop database " + target + u" with (force)");
            }
            QVERIFY2(copy.summary.contains(u"BCheckList: 3"), qPrintable(copy.summary));
            QVERIFY(CopyRegisterToServer(file.database(), server.db()).error.contains(u"already holds"));
        }
        TDataConnect shared;
        QVERIFY2(shared.ConnectDB(), qPrintable(shared.LastError()));
        ChequeStore sharedStore(shared);
        for (qint64 key : keys) {
            const ChequeRecord copied = *sharedStore.Load(key);
            QCOMPARE(copied.amount, fileStore.Load(key)->amount);
            QCOMPARE(copied.payee, cheque.payee);
            QCOMPARE(copied.date, cheque.date);
        }
        QVERIFY(sharedStore.Insert(cheque) > keys.last());
        QCOMPARE(shared.OpenQuery(QStringLiteral("select count(*) from QNUser"))->value(0).toInt(), 1);
        shared.CloseDB();
        onServer(u"drop database " + target);
    }

    void queriesAndCommands()
    {
        TestDatabase t;
        QVariant id;
        QVERIFY(t.data.ExecCommand(QStringLiteral("insert into YTList (YT) values (?)"),
                                   {QStringLiteral("差旅费 'x' %_")}, &id));
        QVERIFY(id.toLongLong() > 0);
        auto q = t.data.OpenQuery(QStringLiteral("select YT from YTList where ID = ?"), {id});
        QVERIFY(q->isValid());
        QCOMPARE(q->value(0).toString(), QStringLiteral("差旅费 'x' %_"));

        // A rejected statement answers false and changes nothing.
        QVERIFY(!t.data.ExecCommand(QStringLiteral("insert into YTList (NoSuchColumn) values (?)"), {1}));
        QVERIFY(!t.data.ExecCommand(QStringLiteral("update YTList set YT = 'x' where")));
        auto count = t.data.OpenQuery(QStringLiteral("select count(*) from YTList"));
        QCOMPARE(count->value(0).toInt(), 1);
        // An update that matches nothing still ran.
        QVERIFY(
            t.data.ExecCommand(QStringLiteral("update YTList set YT = ? where ID = ?"), {QStringLiteral("y"), 999}));

        try {
            t.data.OpenQuery(QStringLiteral("select * from NoSuchTable"));
            QFAIL("OpenQuery did not raise");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive));
        }

        t.data.CloseDB();
        t.data.CloseDB(); // closing twice is harmless
        QVERIFY(!t.data.ExecCommand(QStringLiteral("delete from YTList")));
        QVERIFY(t.data.Reconnect());
        QCOMPARE(t.data.OpenQuery(QStringLiteral("select count(*) from YTList"))->value(0).toInt(), 1);
    }

    // A connection beside the open one, made on a thread of its own, works on the same
    // register; on a file, a statement there stops once it is told to.
    void connectionBesideStopsWhenTold()
    {
        TestDatabase t;
        QVERIFY(t.data.ExecCommand(QStringLiteral("insert into YTList (YT) values ('货款')")));
        const QString name = t.data.ConnectionName();
        const bool onFile = !TestDatabase::OnServer();
        std::atomic_bool stop = false;
        QString seen, stopped;
        std::thread beside([&] {
            TDataConnect side;
            if (!side.ConnectBeside(name)) {
                seen = side.LastError();
                return;
            }
            seen = side.OpenQuery(QStringLiteral("select YT from YTList"))->value(0).toString();
            if (!onFile)
                return;
            side.StopWhen(&stop);
            stop = true;
            try {
                side.OpenQuery(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n"
                                              " where i < 100000000) select count(*) from n"));
            } catch (const DatabaseError &error) {
                stopped = error.message();
            }
        });
        beside.join();
        QCOMPARE(seen, u"货款"_qs);
        if (onFile)
            QVERIFY2(stopped.contains(u"interrupt"_qs, Qt::CaseInsensitive), qPrintable(stopped));
    }
};

QTEST_GUILESS_MAIN(TestDataConnect)
#include "tst_dataconnect.moc"
