#pragma once
#include <QString>
#include <optional>

namespace kavon {

// Passwords of outside accounts (mail, SMS panel, fax) at rest: sealed
// (secretbox) with the installation key, the file `kavon.key` in the data
// root: 32 random bytes, owner-only, made when missing. Every client of one
// organisation is set up with the same key file.
//
// Sealed text: "kvs1:" and the base64 of nonce + box. An empty secret stays
// empty. Sealing fails (db_error) when the key cannot be made or read.
QString seal_outside_secret(const QString& plain);
// Only the code that uses the account (sending mail, SMS, fax) opens a
// secret. nullopt when the text was not sealed with this installation's key.
std::optional<QString> open_outside_secret(const QString& sealed);

QString installation_key_path();

} // namespace kavon
