#pragma once
// Backup and restore of a register on a server: PostgreSQL's own pg_dump and pg_restore in
// their custom format. The programs get their arguments as a list, never through a shell,
// and the password only in their environment.
#include "data/ServerConnection.h"

#include <QString>

namespace ServerDump {
// Writes a dump of the server database to the file target, through a part file that is the
// owner's alone and renamed when complete. Returns an error text, empty on success.
QString Dump(const ServerSettings &server, const QString &target);
// Empty when source is a dump of a register of this program, at its version or an older
// one, that creates every table and column of that version; otherwise the reason.
QString CheckDump(const QString &source);
// Replaces the register in the server database by the dump in source, in one transaction:
// every one of registerTables is dropped, also those the dump does not hold; on an error the
// database is as it was. Returns an error text.
QString Restore(const ServerSettings &server, const QString &source, const QStringList &registerTables);
}
