/*
 * Defines the listed libsodium calls, loaded late from libsodium.so.23.
 */
#include "access/sodium_calls.h"

namespace kavon::sodium {

KAVON_LATE_LIBRARY(KAVON_SODIUM_CALLS, "libsodium.so.23")

} // namespace kavon::sodium
