/*
 * Instantiates the late-loaded SQLite calls and names the library file.
 */
#include "database/sqlite_calls.h"

namespace kavon::lite {

KAVON_LATE_LIBRARY(KAVON_SQLITE_CALLS, "libsqlite3.so.0")

} // namespace kavon::lite
