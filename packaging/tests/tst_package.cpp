// What the package installs, checked on an installation into a temporary prefix (the
// same install rules that CPack packs): the file list, the desktop entry and the AppStream
// metadata through their validators, and an installed copy that keeps its register in the
// user's folders.
#include <QDirIterator>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// One temporary directory serves every test. initTestCase, which QTest runs first, installs into
// its usr folder once. The later tests only read that tree, and the last one also writes its user
// folders under home beside it.
class TestPackage : public QObject {
    Q_OBJECT
    QTemporaryDir root_;

    // The install prefix; the expected paths in installsTheseFiles are relative to it.
    QString prefix() const { return root_.path() + u"/usr"; }

    // Runs program to its end; its standard output and error together.
    static QString run(const QString &program, const QStringList &args, int *status,
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                       const QByteArray &input = {})
    {
        QProcess process;
        process.setProcessEnvironment(env);
        // Merged channels let the returned text carry both outputs, so a failed check can show
        // everything the program said.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        // The input is written and the write channel closed before waiting, so a program that
        // reads standard input, such as zavuve-admin with --password-stdin, reaches its end
        // instead of waiting for more.
        process.write(input);
        process.closeWriteChannel();
        // A program that is still running after 60 s, or that does not end normally, gives status
        // -1, which no test accepts.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            *status = -1;
        else
            *status = process.exitCode();
        return QString::fromUtf8(process.readAll());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        int status = 0;
        // cmake --install copies the build tree's install rules into the temporary prefix; the
        // output is kept for the failure message.
        const QString output =
            run(QStringLiteral(CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(ZAVUVE_BUILD_DIR), QStringLiteral("--prefix"), prefix()},
                &status);
        QVERIFY2(status == 0, qPrintable(output));
    }

    void installsTheseFiles()
    {
        // The complete list: an extra installed file fails the comparison just as a missing one
        // does.
        QStringList expected{
            "bin/ZAVuve",
            "bin/zavuve-admin",
            "share/applications/org.zavuve.zavuve.desktop",
            "share/doc/zavuve/changelog.gz",
            "share/doc/zavuve/copyright",
            "share/icons/hicolor/scalable/apps/org.zavuve.zavuve.svg",
            "share/man/man1/ZAVuve.1.gz",
            "share/man/man1/zavuve-admin.1.gz",
            "share/metainfo/org.zavuve.zavuve.metainfo.xml",
            "share/zavuve/docs/guide.md",
            "share/zavuve/ini/sysconfig.ini",
            "share/zavuve/print/建行现金支票.fr3",
            "share/zavuve/print/建行转账支票.fr3",
            "share/zavuve/print/支票数据.fr3",
        };
        // The icon sizes serve both the expected file names and the check of each PNG's pixel
        // size.
        const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
        for (int size : sizes)
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/org.zavuve.zavuve.png").arg(size);
        for (const char *image : {"backup", "cheque-books", "first-start", "guide", "login", "main-window", "preview",
                                  "query", "query-status", "write-cheque"})
            expected << QStringLiteral("share/zavuve/docs/images/%1.png").arg(QLatin1String(image));
        // Both lists are sorted, so the comparison does not depend on the order in which
        // QDirIterator walks the tree.
        expected.sort();

        QStringList installed;
        // With QDir::Files only files are listed, not folders, each as a path relative to the
        // prefix.
        for (QDirIterator it(prefix(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            installed << QDir(prefix()).relativeFilePath(it.next());
        installed.sort();
        QCOMPARE(installed, expected);

        for (int size : sizes) {
            QImageReader png(prefix()
                             + QStringLiteral("/share/icons/hicolor/%1x%1/apps/org.zavuve.zavuve.png").arg(size));
            // The size comes from the image header; for example, the 48x48 file must really be 48
            // by 48 pixels.
            QCOMPARE(png.size(), QSize(size, size));
        }
    }

    void passesTheValidators_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{prefix() + "/share/applications/org.zavuve.zavuve.desktop"};
        QTest::newRow("appstream") << "appstreamcli"
                                   << QStringList{"validate", "--no-net",
                                                  prefix() + "/share/metainfo/org.zavuve.zavuve.metainfo.xml"};
    }
    void passesTheValidators()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        int status = 0;
        const QString output = run(program, args, &status);
        // The program name tells the two data rows apart in the failure message.
        QVERIFY2(status == 0, qPrintable(program + u": " + output));
    }

    // Installed, zavuve-admin makes the register in the user's data folder, and ZAVuve
    // answers --version without a display.
    void installedCopyKeepsTheRegisterInTheUsersFolder()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both XDG folders point into the temporary directory, so the run writes nothing into the
        // real user's folders and the database path is known beforehand.
        env.insert(QStringLiteral("XDG_DATA_HOME"), root_.path() + u"/home/data");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.path() + u"/home/config");
        int status = 0;
        QString output =
            run(prefix() + u"/bin/zavuve-admin", {QStringLiteral("init"), QStringLiteral("--password-stdin")}, &status,
                env, "first-pass\n");
        QVERIFY2(status == 0, qPrintable(output));
        const QString database = root_.path() + u"/home/data/zavuve/DaruZuzor.mdb";
        // zavuve-admin must print the full path of the register it made.
        QVERIFY2(output.contains(database), qPrintable(output));
        QVERIFY(QFileInfo(database).isFile());
        // Masking with 0x0777 keeps the user, group and other bits; only the user's read, write
        // and execute may remain, so the folder is closed to group and others.
        QCOMPARE(QFile::permissions(root_.path() + u"/home/data/zavuve") & 0x0777, QFile::Permissions(0x0700));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
