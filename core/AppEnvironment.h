#pragma once
// Where the program lives and what day it is. Both come from here alone so that
// tests can point the program at a temporary folder and fix the date.
#include <QDate>
#include <QDateTime>
#include <QString>

// The folder that holds the executable, ini/, print/ and by default the database,
// with a trailing '/'.
QString ProgramFolder();
// Points ProgramFolder() elsewhere; an empty folder returns to the executable's own.
void SetProgramFolder(const QString &folder);

// ---- Where the files live ----
// Portable when the program's own folder holds ini/sysconfig.ini or the database DaruZuzor.mdb:
// configuration, layouts and the database lie beside the program (a copy on a stick, the build
// tree, a folder with just the program and its database). Installed otherwise:
// the shipped files lie in the share folder beside the program's bin/ (/usr/share/zavuve/),
// the user's own in the XDG folders (~/.config/zavuve/, ~/.local/share/zavuve/).
// Every folder below ends in '/'.
bool IsPortable();
// Where the shipped layouts and the default configuration lie.
QString ShippedFolder();
// The configuration as shipped.
QString DefaultConfigFile();
// The user's configuration file: where the first start writes it.
QString UserConfigFile();
// The configuration to read: the user's when there is one, otherwise the shipped default.
QString ConfigFile();
// The folder of the database when the configuration names none; backups go there by default.
QString DataFolder();
// A layout ("print/建行转账支票.fr3") to read: the user's edited copy when there is one,
// otherwise the shipped file.
QString LayoutFile(const QString &name);
// Where an edited layout is saved, so that LayoutFile finds it from then on.
QString EditedLayoutFile(const QString &name);
// The user guide (Markdown, its pictures beside it).
QString UserGuideFile();
// Makes folder when it is not there, with any missing parents; the folder itself is the
// owner's only (0700), as it holds registers, backups or the configuration. False when it
// cannot be made.
bool MakeOwnerOnlyFolder(const QString &folder);

// The program's version, "1.0.0".
QString ProgramVersion();

// Today's date on the local clock, unless a test fixed it.
QDate Today();
// Fixes Today(); an invalid date returns to the clock.
void SetToday(const QDate &date);

// The local date and time, unless a test fixed it; follows SetToday when only the date is fixed.
QDateTime Now();
// Fixes Now() (and with it Today()); an invalid value returns to the clock.
void SetNow(const QDateTime &now);
