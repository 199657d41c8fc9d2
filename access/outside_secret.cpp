/*
 * Seals short secrets with libsodium's secretbox under the installation's key file, opens them
 * again, and carries that key between stations as a checksummed text line. Sealing and export go
 * through installation_key(), which makes the key file when it is missing; opening asks for the
 * key without making one. Key trouble is thrown as db_error: open_outside_secret turns it into
 * nullopt and export into false with a reason, while sealing lets it through. The key is read from
 * disk at each use, so an imported key takes effect with the next call.
 */
#include "access/outside_secret.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include "access/sodium_calls.h"
#include <unistd.h>

#include "database/data_root.h"
#include "database/db_error.h"
#include "database/whole_file.h"

namespace kavon {

namespace {

const QByteArray sealed_prefix("kvs1:");
const QByteArray key_file_word("KAVON-KEY 1");
constexpr qint64 key_file_limit = 4096;

[[noreturn]] void key_failure(const QString& why)
{
    throw db_error(-20, QStringLiteral("kavon.key"), why);
}

QByteArray read_key(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        key_failure(file.errorString());
    // One byte more than the key is asked for, so a longer file is noticed: 33 bytes read from a
    // 40-byte file fail the size test just as 31 from a short one do.
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        key_failure(QStringLiteral("the installation key is damaged"));
    return key;
}

// Makes the key file when it is missing. The key is written whole and synced
// under a private name first, then linked into place: a second client doing
// the same at that moment keeps the first key, and no half-written key is
// ever seen.
void make_key(const QString& path)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    sodium::randombytes_buf(key, sizeof key);
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        key_failure(QString::fromLocal8Bit(std::strerror(errno)));
    // write_fully gives 0 or an error number, and a failed fsync lands in the same variable. The
    // key in memory is wiped before either outcome is acted on.
    int write_error = write_fully(fd, reinterpret_cast<const char*>(key), qint64(sizeof key), path);
    if (write_error == 0 && ::fsync(fd) != 0)
        write_error = errno;
    const bool written = write_error == 0;
    sodium::sodium_memzero(key, sizeof key);
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        key_failure(is_disk_full(write_error) ? disk_full_text : QString::fromLocal8Bit(std::strerror(write_error)));
    }
    const int linked = ::link(temp.constData(), QFile::encodeName(path).constData());
    // Kept at once, because the unlink that follows may overwrite errno. EEXIST counts as success:
    // another client's key is in place and will be used.
    const int link_error = errno;
    ::unlink(temp.constData());
    if (linked != 0 && link_error != EEXIST)
        key_failure(QString::fromLocal8Bit(std::strerror(link_error)));
}

QByteArray installation_key(bool make_when_missing = true)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    if (sodium::sodium_init() < 0)
        key_failure(QStringLiteral("libsodium cannot start"));
    const QString path = installation_key_path();
    if (!QFile::exists(path)) {
        if (!make_when_missing)
            key_failure(QStringLiteral("this station has no key"));
        make_key(path);
    }
    // Read back from the file rather than handed over by make_key, so a client that lost the race
    // to link uses the winner's key.
    return read_key(path);
}

QByteArray key_checksum(const QByteArray& key)
{
    return QCryptographicHash::hash(key, QCryptographicHash::Blake2b_256).toHex().left(16);
}

bool refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

QString installation_key_path() { return data_root::file(QStringLiteral("kavon.key")); }

QString seal_outside_secret(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    const QByteArray key = installation_key();
    const QByteArray message = plain.toUtf8();
    // The nonce stands in front, then the 16-byte tag and the ciphertext. A 10-byte password gives
    // 24 + 16 + 10 = 50 bytes, 68 base64 characters and, with the prefix, 73 stored.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A nonce must not repeat under one key, so each sealing draws a new one; equal passwords
    // therefore give different sealed texts.
    sodium::randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    sodium::crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(sealed_prefix + out.toBase64());
}

std::optional<QString> open_outside_secret(const QString& sealed, QString* why)
{
    if (sealed.isEmpty())
        return QString();
    const auto not_opened = [why]() -> std::optional<QString> {
        if (why)
            *why = key_differs_message;
        return std::nullopt;
    };
    if (!sealed.startsWith(QLatin1String(sealed_prefix)))
        return not_opened();
    // Characters outside base64 are skipped by this decoding; damage shows up later, when the tag
    // does not verify.
    const QByteArray box = QByteArray::fromBase64(sealed.mid(sealed_prefix.size()).toLatin1());
    // Keeps the message size below from going negative; exactly 40 bytes is an empty message.
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return not_opened();
    QByteArray key;
    try {
        key = installation_key(false);
    } catch (const db_error&) {
        return not_opened();
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray message(box.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    // The length passed covers tag and ciphertext, not the nonce. Nonzero means the tag did not
    // verify: another key or altered text.
    if (sodium::crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(box.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData()))
        != 0)
        return not_opened();
    return QString::fromUtf8(message);
}

bool export_installation_key(const QString& file, QString* error)
{
    QByteArray key;
    try {
        key = installation_key();
    } catch (const db_error& e) {
        return refuse(error, e.description());
    }
    QByteArray line = key_file_word + ' ' + key.toBase64() + ' ' + key_checksum(key) + '\n';
    sodium::sodium_memzero(key.data(), size_t(key.size()));
    const bool written = write_whole_file(file, line, error, whole_file::access::owner_only);
    sodium::sodium_memzero(line.data(), size_t(line.size()));
    return written;
}

bool import_installation_key(const QString& file, QString* error)
{
    QByteArray text;
    if (!read_bounded_file(file, key_file_limit, text, error))
        return false;
    // The form name holds a blank itself, so a good line splits into four words: two of form, the
    // key and its checksum. A doubled blank would add an empty word and is refused.
    const QList<QByteArray> words = text.trimmed().split(' ');
    const auto malformed = [&] { return refuse(error, QStringLiteral("%1: not a key written by secret-key export").arg(file)); };
    if (words.size() != 4 || words.at(0) + ' ' + words.at(1) != key_file_word)
        return malformed();
    const auto decoded = QByteArray::fromBase64Encoding(words.at(2), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != int(crypto_secretbox_KEYBYTES) || key_checksum(decoded.decoded) != words.at(3))
        return malformed();
    QByteArray key = decoded.decoded;
    const bool written = write_whole_file(installation_key_path(), key, error, whole_file::access::owner_only);
    sodium::sodium_memzero(key.data(), size_t(key.size()));
    return written;
}

} // namespace kavon
