/*
 * Ties the calls listed in KAVON_CURL_CALLS to libcurl.so.4 for late loading.
 */
#include "sending/curl_calls.h"

#include "database/db_error.h"

namespace kavon::curl {

KAVON_LATE_LIBRARY(KAVON_CURL_CALLS, "libcurl.so.4")

} // namespace kavon::curl
