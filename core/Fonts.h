#pragma once
// The faces the forms and layouts name as Windows names them (宋体, MS Sans Serif, Tahoma
// and the like) and the installed faces that stand in for them. Every face the code names
// comes from here; a layout file names its own.
#include <QFont>
#include <QLatin1String>
#include <QString>
#include <QStringList>

// The installed stand-ins: AR PL UMing for 宋体 and the other Chinese faces, DejaVu Sans
// for MS Sans Serif, Tahoma and the other Latin sans faces.
inline constexpr QLatin1String SongFace("AR PL UMing CN");
inline constexpr QLatin1String SansFace("DejaVu Sans");

// 宋体 at a character height in pixels, as the forms give it.
QFont SongFont(int pixelHeight, bool bold = false);
// MS Sans Serif or Tahoma at a character height in pixels, with the Song face for the
// Chinese characters the Latin face does not have.
QFont SansFont(int pixelHeight, bool bold = false);
// The program's default font: MS Sans Serif, 8 points.
QFont ProgramFont();
// The faces layouts name most, as they name them; the designer offers them first.
QStringList CommonLayoutFaces();

// The installed face for a font named in a layout or a form: 宋体 and the other Chinese
// faces to SongFace, MS Sans Serif, Tahoma, Arial and the like to SansFace; an empty name
// to SongFace, any other name unchanged.
QString MapFontFamily(const QString &fontName);
// Makes fonts that name those faces use the installed ones, once at start-up.
void InstallFontSubstitutions();
