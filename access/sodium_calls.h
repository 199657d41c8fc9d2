#pragma once
// The cryptography library, loaded with the first password hashed or
// checked and the first outside secret sealed or opened
// (database/late_library.h): the login window shows before it is mapped.
// Each call is written sodium::name(...).
#include <mutex>
#include <sodium.h>

#include "database/db_error.h"
#include "database/late_library.h"

namespace kavon::sodium {

#define KAVON_SODIUM_CALLS(X)                                                                                          \
    X(sodium_init) X(sodium_memzero) X(randombytes_buf) X(crypto_pwhash_str) X(crypto_pwhash_str_verify)               \
    X(crypto_secretbox_easy) X(crypto_secretbox_open_easy)

KAVON_LATE_CALLS(KAVON_SODIUM_CALLS)

} // namespace kavon::sodium
