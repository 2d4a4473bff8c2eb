#pragma once
// The part files that a backup or restore writes a database copy into before it takes its
// place: beside the target, hidden and without the ".mdb" ending, so that no file list offers
// a half-written copy. An interrupted copy leaves one behind, which RemoveLeftovers finds.
#include <QString>

namespace PartFiles {
// A new part file name beside target.
QString For(const QString &target);
// Removes the file at path and the journals SQLite keeps beside it.
void RemoveWithJournals(const QString &path);
// True when a journal lies beside the database file at path.
bool HasJournal(const QString &path);
// Removes from folder the part files (and their journals) that an interrupted backup or
// restore left, except those another process is still writing.
void RemoveLeftovers(const QString &folder);
}
