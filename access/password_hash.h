#pragma once
#include <QString>

namespace kavon {

// Passwords are kept only as argon2id hashes in libsodium's self-describing
// string form. Both sides trim surrounding blanks first, so "1234 " typed at
// login matches "1234" chosen on the user screen.
QString hash_password(const QString& clear);
bool verify_password(const QString& stored_hash, const QString& clear);

// Verifies against a fixed throw-away hash and returns false: lets a caller
// spend the same time on an unknown user as on a wrong password.
void burn_password_check(const QString& clear);

// Loads what hashing and checking a password need, so that the first check
// does not wait for it; what cannot be loaded is reported by that check.
void prepare_password_checks();

// Upper bound of a stored hash's length (the column must hold this much).
int password_hash_max_length();

} // namespace kavon
