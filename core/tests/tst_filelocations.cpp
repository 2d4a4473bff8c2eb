// Where the configuration, the layouts and the database lie: beside the program (portable) or
// in the share folder and the user's XDG folders (installed).
#include "core/AppEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each data row creates empty files under one temporary root, with the program folder and both XDG
// folders pointed into it, then checks every path function against the expected locations.
class TestFileLocations : public QObject {
    Q_OBJECT
    QTemporaryDir root_;

    // "{bin}", "{share}", "{config}" and "{data}" stand for the program folder, the shipped
    // folder beside it and the user's two XDG folders.
    QString expand(QString text) const
    {
        const QString r = root_.path();
        // Plain text replacement; each placeholder ends in '/', as the functions' folders do, so
        // "{share}ini/sysconfig.ini" becomes root/usr/share/zavuve/ini/sysconfig.ini.
        return text.replace(QStringLiteral("{bin}"), r + u"/usr/bin/")
            .replace(QStringLiteral("{share}"), r + u"/usr/share/zavuve/")
            .replace(QStringLiteral("{config}"), r + u"/home/.config/zavuve/")
            .replace(QStringLiteral("{data}"), r + u"/home/.local/share/zavuve/");
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(root_.isValid());
        // Removes the previous row's files, the root itself included, which mkpath then recreates
        // with usr/bin.
        QVERIFY(QDir(root_.path()).removeRecursively());
        QVERIFY(QDir().mkpath(root_.path() + u"/usr/bin"));
        // So that QStandardPaths resolves the user's configuration and data folders under the
        // root.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_.path() + u"/home/.config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_.path() + u"/home/.local/share"));
        // The shipped folder follows from this as root/usr/share/zavuve/ through "../share".
        SetProgramFolder(root_.path() + u"/usr/bin");
    }
    // Returns ProgramFolder to the executable's folder once each row is done.
    void cleanup() { SetProgramFolder({}); }

    void decidesWhereFilesLie_data()
    {
        QTest::addColumn<QStringList>("files"); // files that exist
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("editedLayout");

        // Present in most rows, as an installed copy would have them.
        const QStringList shipped{"{share}ini/sysconfig.ini", "{share}print/a.fr3"};
        QTest::newRow("installed, first start") << shipped << false << "{share}ini/sysconfig.ini"
                                                << "{data}"
                                                << "{share}print/a.fr3"
                                                << "{data}print/a.fr3";
        QTest::newRow("installed, configured")
            << shipped + QStringList{"{config}sysconfig.ini", "{data}DaruZuzor.mdb"} << false << "{config}sysconfig.ini"
            << "{data}"
            << "{share}print/a.fr3"
            << "{data}print/a.fr3";
        // The edited copy in the data folder wins over the shipped one.
        QTest::newRow("installed, edited layout preferred over the shipped one")
            << shipped + QStringList{"{data}print/a.fr3"} << false << "{share}ini/sysconfig.ini"
            << "{data}"
            << "{data}print/a.fr3"
            << "{data}print/a.fr3";
        // Only an edit of the same name takes its place; print/b.fr3 leaves print/a.fr3 shipped.
        QTest::newRow("installed, an edit of another layout")
            << shipped + QStringList{"{data}print/b.fr3"} << false << "{share}ini/sysconfig.ini"
            << "{data}"
            << "{share}print/a.fr3"
            << "{data}print/a.fr3";
        // The user's folders play no part in a portable copy.
        const QStringList user{"{config}sysconfig.ini", "{data}DaruZuzor.mdb", "{data}print/a.fr3"};
        // The user's files all exist here, yet every answer points beside the program.
        QTest::newRow("portable by its configuration")
            << shipped + user + QStringList{"{bin}ini/sysconfig.ini"} << true << "{bin}ini/sysconfig.ini"
            << "{bin}"
            << "{bin}print/a.fr3"
            << "{bin}print/a.fr3";
        // No configuration exists at all here; ConfigFile still names the one beside the program,
        // as both its candidates are that same path.
        QTest::newRow("portable by its database")
            << user + QStringList{"{bin}DaruZuzor.mdb"} << true << "{bin}ini/sysconfig.ini"
            << "{bin}"
            << "{bin}print/a.fr3"
            << "{bin}print/a.fr3";
        // A folder at the configuration's name does not count as a configuration, so the copy
        // stays installed.
        QTest::newRow("a folder named like the configuration is no configuration")
            << shipped + QStringList{"{bin}ini/sysconfig.ini/x"} << false << "{share}ini/sysconfig.ini"
            << "{data}"
            << "{share}print/a.fr3"
            << "{data}print/a.fr3";
    }
    void decidesWhereFilesLie()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, portable);
        QFETCH(QString, config);
        QFETCH(QString, dataFolder);
        QFETCH(QString, layout);
        QFETCH(QString, editedLayout);

        for (const QString &name : files) {
            const QString path = expand(name);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            // Opening for writing creates an empty file; only existence matters to the functions
            // under test.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(IsPortable(), portable);
        QCOMPARE(ConfigFile(), expand(config));
        QCOMPARE(DataFolder(), expand(dataFolder));
        QCOMPARE(LayoutFile(QStringLiteral("print/a.fr3")), expand(layout));
        QCOMPARE(EditedLayoutFile(QStringLiteral("print/a.fr3")), expand(editedLayout));
        // The expected paths are derived here from the portable column rather than from extra data
        // columns.
        QCOMPARE(UserConfigFile(), expand(portable ? "{bin}ini/sysconfig.ini" : "{config}sysconfig.ini"));
        QCOMPARE(UserGuideFile(), expand(portable ? "{bin}docs/guide.md" : "{share}docs/guide.md"));
        QCOMPARE(DefaultConfigFile(), expand(portable ? "{bin}ini/sysconfig.ini" : "{share}ini/sysconfig.ini"));
    }
};

QTEST_GUILESS_MAIN(TestFileLocations)
#include "tst_filelocations.moc"
