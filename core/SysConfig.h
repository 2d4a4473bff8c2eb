#pragma once
// The program's configuration file.
#include <QString>

// Value of KEY in section "SYSCONFIG" of the configuration file (ConfigFile()); empty when
// the file, the section or the key is missing. Reads the file anew on every call.
QString ReadSysConfig(const QString &key);
