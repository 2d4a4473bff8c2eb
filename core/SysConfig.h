#pragma once
// The program's configuration file.
#include <QString>

// Value of KEY in section "SYSCONFIG" of the configuration file (ConfigFile()); empty when
// the file, the section or the key is missing, or the file cannot be read. Reads the file anew on every call.
QString ReadSysConfig(const QString &key);

// Why the configuration file is there but cannot be read (not a regular file, too large,
// unreadable), naming it; empty when it reads or is missing. The program and zavuve-admin
// stop on it: every key would read empty, and the register would be looked for elsewhere.
QString SysConfigProblem();
