/*
 * Hashes passwords with libsodium and checks them against stored hashes. Both directions start the
 * library through init_sodium and prepare the typed text in the same way, so they work on the same
 * bytes. Failure to hash is thrown, while a stored hash that does not fit or match gives false.
 */
#include "access/password_hash.h"

#include "access/sodium_calls.h"

#include <QByteArray>
#include <mutex>
#include <stdexcept>

namespace kavon {
namespace {

void init_sodium()
{
    static std::once_flag once;
    // call_once leaves the flag unset when its function throws, so a failed start is tried again
    // by the next call.
    std::call_once(once, [] {
        if (sodium::sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

QByteArray prepared(const QString& clear)
{
    return clear.trimmed().toUtf8();
}

} // namespace

void prepare_password_checks()
{
    try {
        init_sodium();
    } catch (const std::exception&) {
        // Said again, and reported, by the first check.
    }
}

QString hash_password(const QString& clear)
{
    init_sodium();
    const QByteArray bytes = prepared(clear);
    char out[crypto_pwhash_STRBYTES];
    if (sodium::crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verify_password(const QString& stored_hash, const QString& clear)
{
    init_sodium();
    // Stored text may carry the blanks a fixed-width column pads with.
    const QByteArray hash = stored_hash.trimmed().toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a real hash has at most 127 characters;
    // blank or longer text is refused before libsodium sees it.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = prepared(clear);
    return sodium::crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

void burn_password_check(const QString& clear)
{
    // Made on the first call and kept. It comes from hash_password, so checking it runs with the
    // same limits as a real hash.
    static const QString decoy = [] {
        init_sodium();
        unsigned char noise[16];
        sodium::randombytes_buf(noise, sizeof noise);
        return hash_password(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(noise), sizeof noise).toHex()));
    }();
    (void)verify_password(decoy, clear);
}

int password_hash_max_length()
{
    return crypto_pwhash_STRBYTES - 1;
}

} // namespace kavon
