// ZAVuve --help and --version answer on standard output without a display; anything else
// on the command line is refused before a window opens.
#include <QProcess>
#include <QTest>

// Each row starts the built program as a child process and checks its exit status and its output.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        // Row columns: the arguments, whether the offscreen platform is given, the expected exit
        // status, and a piece of text the output must contain.
        QTest::newRow("version") << QStringList{"--version"} << false << 0 << "ZAVuve " ZAVUVE_VERSION;
        QTest::newRow("help") << QStringList{"--help"} << false << 0 << "--version";
        QTest::newRow("help, short") << QStringList{"-h"} << false << 0 << "Tavrel支票管理系统";
        // Only the unknown option reaches QApplication, so only this row is given a platform; the
        // parser then refuses it with status 1.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 1 << "bogus";
    }
    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With both display variables gone, a row that ran without the offscreen platform could
        // not open a GUI, which shows that help and version need none.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        // The channels are merged so that the parser's error text, written to standard error, is
        // matched as well.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(ZAVUVE_PROGRAM), args);
        QVERIFY(program.waitForFinished(20000));
        const QString text = QString::fromUtf8(program.readAll());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == status, qPrintable(text));
        QVERIFY2(text.contains(output), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
