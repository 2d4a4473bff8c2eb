#pragma once
// Writing a file whole or not at all: the writer fills a new owner-only file beside the
// target, which takes the target's name only once the writer has succeeded.
#include <QString>
#include <functional>

// write receives the name of the temporary file (created, empty, mode 0600) and returns an
// error message, or empty text on success. Returns an error message for the cashier, or
// empty text when fileName now holds what write wrote. On failure nothing is left behind
// and a file that was already under fileName is untouched.
QString WriteWholeFile(const QString &fileName, const std::function<QString(const QString &temporary)> &write);
