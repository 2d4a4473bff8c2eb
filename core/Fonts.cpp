#include "core/Fonts.h"

namespace {
// The Windows faces that layouts and forms name, by the installed face that stands in for them.
const QStringList songFaces = {QStringLiteral("宋体"),        QStringLiteral("新宋体"),
                               QStringLiteral("SimSun"),      QStringLiteral("NSimSun"),
                               QStringLiteral("仿宋"),        QStringLiteral("仿宋_GB2312"),
                               QStringLiteral("FangSong"),    QStringLiteral("楷体"),
                               QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                               QStringLiteral("黑体"),        QStringLiteral("SimHei"),
                               QStringLiteral("微软雅黑"),    QStringLiteral("Microsoft YaHei")};
const QStringList sansFaces = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                               QStringLiteral("Tahoma"),        QStringLiteral("Arial"),
                               QStringLiteral("Verdana"),       QStringLiteral("Segoe UI"),
                               QStringLiteral("MS Shell Dlg"),  QStringLiteral("MS Shell Dlg 2")};

// Chinese text in a Latin face falls back to the Song face.
QStringList sansFamilies()
{
    // Order is preference: DejaVu Sans first, the Song face only for characters it lacks.
    return {SansFace, SongFace};
}

QFont installedFont(const QStringList &families, int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies(families);
    // Pixels, not points, so forms keep their character height whatever the screen's resolution.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
} // namespace

QFont SongFont(int pixelHeight, bool bold)
{
    return installedFont({SongFace}, pixelHeight, bold);
}

QFont SansFont(int pixelHeight, bool bold)
{
    return installedFont(sansFamilies(), pixelHeight, bold);
}

QFont ProgramFont()
{
    QFont font;
    font.setFamilies(sansFamilies());
    // Points here, unlike the pixel sizes of SongFont and SansFont.
    font.setPointSize(8);
    return font;
}

QStringList CommonLayoutFaces()
{
    return {QStringLiteral("宋体"), QStringLiteral("黑体"),  QStringLiteral("楷体"),
            QStringLiteral("仿宋"), QStringLiteral("Arial"), QStringLiteral("Times New Roman")};
}

QString MapFontFamily(const QString &fontName)
{
    const QString name = fontName.trimmed();
    // Trimmed and compared case-insensitively, so " simsun " gives SongFace.
    if (songFaces.contains(name, Qt::CaseInsensitive))
        return SongFace;
    if (sansFaces.contains(name, Qt::CaseInsensitive))
        return SansFace;
    // Serif and monospace faces are in neither list, so they are mapped one by one here.
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Serif");
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans Mono");
    // Any other name passes through unchanged, e.g. "Times" stays "Times".
    return name.isEmpty() ? SongFace : name;
}

void InstallFontSubstitutions()
{
    // Only the two lists are registered; Times New Roman and Courier New get no substitution here.
    for (const QString &face : songFaces)
        QFont::insertSubstitution(face, SongFace);
    for (const QString &face : sansFaces)
        QFont::insertSubstitutions(face, sansFamilies());
}
