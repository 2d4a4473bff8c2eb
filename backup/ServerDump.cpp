#include "backup/ServerDump.h"

#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace ServerDump {

namespace {
// The client program from the search path, or from the PostgreSQL 15 folder.
QString program(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/15/bin")})
                           : found;
}

// Runs a client program on the server of settings; the error text is empty on success.
QString run(const QString &name, const QStringList &arguments, const ServerSettings &server, QString *output = nullptr)
{
    const QString path = program(name);
    if (path.isEmpty())
        return u"找不到 " + name + u"，请安装 postgresql-client-15";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char *, const QString &> settings[] = {{"PGHOST", server.host},
                                                                 {"PGPORT", server.port},
                                                                 {"PGDATABASE", server.databaseName},
                                                                 {"PGUSER", server.user},
                                                                 {"PGSSLMODE", server.sslMode},
                                                                 {"PGPASSWORD", server.password}};
    for (const auto &[variable, value] : settings) {
        if (!value.isEmpty())
            environment.insert(QLatin1String(variable), value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return name + u"：" + process.errorString();
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitCode() != 0) {
        const QString reason = QString::fromUtf8(process.readAllStandardError()).trimmed().section(u'\n', 0, 0);
        return name + u"：" + (reason.isEmpty() ? QStringLiteral("failed") : reason);
    }
    return {};
}

// The dump file as pg_restore must get it: a name starting with '-' would read as an option.
QString dumpArgument(const QString &source)
{
    return QFileInfo(source).absoluteFilePath();
}
}

QString Dump(const ServerSettings &server, const QString &target)
{
    // Owner-only from the first byte; pg_dump writes into the file as it finds it.
    const QString part = target + u".part";
    QFile::remove(part);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return part + u"：" + file.errorString();
    file.close();
    QString error =
        run(QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file"), part},
            server);
    if (error.isEmpty() && QFile::exists(target) && !QFile::remove(target))
        error = target + u"：不能替换";
    if (error.isEmpty() && !QFile::rename(part, target))
        error = target + u"：不能写入";
    if (!error.isEmpty())
        QFile::remove(part);
    return error;
}

QString CheckDump(const QString &source)
{
    QString contents;
    if (const QString error =
            run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dumpArgument(source)}, {}, &contents);
        !error.isEmpty())
        return error;
    // The table of the program's marks is what tells a register from another database.
    const QString notOurs = QStringLiteral("不是本系统数据库的备份");
    if (!contents.contains(u" TABLE public zavuveschema ", Qt::CaseInsensitive))
        return notOurs;
    // Its row gives the version, whose tables and columns the dump's statements must create.
    const auto script = [&source](const QStringList &options, QString *text) {
        return run(QStringLiteral("pg_restore"),
                   options + QStringList{QStringLiteral("--file=-"), dumpArgument(source)}, {}, text);
    };
    QString marks;
    QString statements;
    if (const QString error = script({QStringLiteral("--data-only"), QStringLiteral("--table=zavuveschema")}, &marks);
        !error.isEmpty())
        return error;
    if (const QString error = script({QStringLiteral("--schema-only")}, &statements); !error.isEmpty())
        return error;
    static const QRegularExpression marksRow(
        QStringLiteral("^COPY public\\.zavuveschema \\(applicationid, version\\) FROM stdin;\n(\\d+)\t(\\d+)$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch row = marksRow.match(marks);
    const int version = row.captured(2).toInt();
    if (!row.hasMatch() || row.captured(1).toLongLong() != Schema::ApplicationId || version < 1
        || version > Schema::Version)
        return notOurs;
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE public\\.(\\w+) \\(\\n(.*?)\\n\\);$"),
                                                QRegularExpression::MultilineOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    Schema::TableColumns found;
    for (const QRegularExpressionMatch &table : createTable.globalMatch(statements)) {
        QStringList &columns = found[table.captured(1)];
        for (const QString &line : table.captured(2).split(u'\n'))
            columns << line.trimmed().section(u' ', 0, 0).remove(u'"');
    }
    return Schema::MissingFrom(found, version, QStringLiteral("QPSQL"));
}

QString Restore(const ServerSettings &server, const QString &source, const QStringList &registerTables)
{
    if (const QString refusal = CheckDump(source); !refusal.isEmpty())
        return refusal;
    // pg_restore's whole script, then psql runs it after dropping every table of the
    // register, all in one transaction: a table the dump lacks (one an older version did not
    // have) is made anew by the upgrade, never kept with the replaced register's rows.
    QTemporaryFile script; // owner-only, removed at the end
    if (!script.open())
        return u"不能建立临时文件：" + script.errorString();
    if (const QString error =
            run(QStringLiteral("pg_restore"),
                {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                 u"--file="_qs + script.fileName(), dumpArgument(source)},
                {});
        !error.isEmpty())
        return error;
    return run(QStringLiteral("psql"),
               {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                QStringLiteral("--single-transaction"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                u"--command=drop table if exists "_qs + registerTables.join(u", ") + u" cascade",
                u"--file="_qs + script.fileName(), u"--dbname="_qs + server.databaseName},
               server);
}

}
