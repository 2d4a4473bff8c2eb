#pragma once
// Operator passwords are kept as salted Argon2id hashes, never as typed.
#include <QString>

namespace Passwords {
// A new salted hash of password, in the self-describing text form of libsodium.
QString Hash(const QString &password);
// True when password matches stored; the comparison takes constant time.
bool Verify(const QString &stored, const QString &password);
// A random password of letters and digits for a new database.
QString Generate(int length = 12);
}
