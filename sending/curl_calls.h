#pragma once
// The transfer library mail goes out through, loaded when the first mail
// is sent (database/late_library.h): the program starts without it and the
// many libraries it brings. Each call is written curl::curl_name(...).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <mutex>
// The header names two of its calls again as macros; here they are calls.
#undef curl_easy_setopt
#undef curl_easy_getinfo

#include "database/late_library.h"

namespace kavon::curl {

#define KAVON_CURL_CALLS(X)                                                                                            \
    X(curl_easy_cleanup) X(curl_easy_getinfo) X(curl_easy_init) X(curl_easy_perform) X(curl_easy_setopt)              \
    X(curl_easy_strerror) X(curl_global_init) X(curl_mime_addpart) X(curl_mime_data) X(curl_mime_encoder)             \
    X(curl_mime_filedata) X(curl_mime_filename) X(curl_mime_free) X(curl_mime_headers) X(curl_mime_init)               \
    X(curl_mime_type) X(curl_slist_append) X(curl_slist_free_all)

KAVON_LATE_CALLS(KAVON_CURL_CALLS)

} // namespace kavon::curl
