/*
 * Wraps libsodium's password hashing and its random numbers, calling sodium_init before each use;
 * it returns 1 once already initialised, which passes the < 0 check. Hash and Verify turn the
 * QString into UTF-8 first.
 */
#include "data/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void ensureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}
}

namespace Passwords {

QString Hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Uses the interactive cost limits; the result is a NUL-terminated string that fits in
    // crypto_pwhash_STRBYTES.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool Verify(const QString &stored, const QString &password)
{
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    // An empty or overlong stored text is rejected first, so the verifier only sees a terminated
    // string within its size limit.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
           == 0;
}

QString Generate(int length)
{
    ensureSodium();
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString result;
    for (int i = 0; i < length; ++i)
        result += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return result;
}

}
