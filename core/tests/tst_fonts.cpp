/*
 * Checks that, once InstallFontSubstitutions has run, the Windows face names used by forms and
 * layouts resolve to installed faces. It checks this at two levels: MapFontFamily's own
 * name-to-face mapping, and the family QFontInfo reports for fonts built by SongFont, SansFont,
 * ProgramFont or from a Windows name. Both checks are table driven, with one row per name, and
 * rely on the substitutions being installed once before any test function runs.
 */
#include "core/Fonts.h"

#include <QFontInfo>
#include <QTest>

// The Windows faces forms and layouts name come out as the installed faces.
class TestFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test function; the rows that build a QFont from a Windows name depend
    // on it.
    void initTestCase() { InstallFontSubstitutions(); }

    void mapsLayoutFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("face");
        QTest::newRow("宋体") << "宋体"
                              << "AR PL UMing CN";
        QTest::newRow("SimSun") << "SimSun"
                                << "AR PL UMing CN";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                       << "DejaVu Sans";
        QTest::newRow("Tahoma") << "Tahoma"
                                << "DejaVu Sans";
        // Lower-case "arial" still maps, so the lookup ignores letter case.
        QTest::newRow("Arial") << "arial"
                               << "DejaVu Sans";
        // A name that is only a blank falls back to the song face.
        QTest::newRow("empty") << " "
                               << "AR PL UMing CN";
        QTest::newRow("other") << "DejaVu Serif"
                               << "DejaVu Serif";
    }
    void mapsLayoutFaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, face);
        QCOMPARE(MapFontFamily(name), face);
    }

    // What the font machinery actually picks: the form fonts, and a face named as Windows
    // names it once the substitutions are installed.
    void drawsWithInstalledFaces_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("face");
        QTest::newRow("song") << SongFont(13) << "AR PL UMing CN";
        QTest::newRow("sans") << SansFont(11, true) << "DejaVu Sans";
        QTest::newRow("program") << ProgramFont() << "DejaVu Sans";
        QTest::newRow("宋体 by name") << QFont(QStringLiteral("宋体")) << "AR PL UMing CN";
        QTest::newRow("Tahoma by name") << QFont(QStringLiteral("Tahoma")) << "DejaVu Sans";
    }
    void drawsWithInstalledFaces()
    {
        QFETCH(QFont, font);
        QFETCH(QString, face);
        QCOMPARE(QFontInfo(font).family(), face);
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
