#pragma once
#include <QString>
#include <optional>

namespace kavon {

// Passwords of outside accounts (mail, SMS panel, fax) at rest: sealed
// (secretbox) with the installation key, the file `kavon.key` in the data
// root: 32 random bytes, owner-only, made by the first sealing when missing.
// Every station of one organisation holds the same key, carried from one to
// the others with export_installation_key / import_installation_key.
//
// Sealed text: "kvs1:" and the base64 of nonce + box. An empty secret stays
// empty. Sealing fails (db_error) when the key cannot be made or read.
QString seal_outside_secret(const QString& plain);
// Only the code that uses the account (sending mail, SMS, fax) opens a
// secret. nullopt when the text was not sealed with this installation's key
// (or this station has no key yet: opening never makes one); `why` then gets
// key_differs_message for the user.
std::optional<QString> open_outside_secret(const QString& sealed, QString* why = nullptr);

QString installation_key_path();

// Said when a stored secret does not open with this station's key: the
// stations of one organisation must share one key, carried by the two
// commands of the administrator's tool.
inline const QString key_differs_message = QStringLiteral(
    " رمز حساب (ايميل ، پيامک يا فاکس) با کليد اين ايستگاه باز نميشود ؛ همه ايستگاههاي يک سازمان بايد يک کليد داشته "
    "باشند . در ايستگاهي که رمز در آن ثبت شده فرمان kavon-admin secret-key export FILE و در اين ايستگاه فرمان "
    "kavon-admin secret-key import FILE را اجرا نماييد ، يا رمز را دوباره ثبت نماييد ");

// The organisation key carried between stations: one text line naming its
// form, the key in base64 and a checksum of it. Export writes the file
// owner-only (the key is made first when this station has none); import
// checks the whole file and only then replaces this station's key, so a
// malformed file changes nothing. False with the reason in `error`.
bool export_installation_key(const QString& file, QString* error = nullptr);
bool import_installation_key(const QString& file, QString* error = nullptr);

} // namespace kavon
