#pragma once
// The embedded store's library, loaded when the first embedded database is
// opened (database/late_library.h): the login window shows before it is
// mapped. Qt's SQLite driver, itself loaded with the first connection,
// maps the same library, so these calls reach the handle the driver
// holds. Each is written lite::sqlite3_name(...).
#include <mutex>
#include <sqlite3.h>

#include "database/db_error.h"
#include "database/late_library.h"

namespace kavon::lite {

#define KAVON_SQLITE_CALLS(X)                                                                                          \
    X(sqlite3_backup_finish) X(sqlite3_backup_init) X(sqlite3_backup_pagecount) X(sqlite3_backup_remaining)            \
    X(sqlite3_backup_step) X(sqlite3_bind_blob64) X(sqlite3_bind_double) X(sqlite3_bind_int64)                         \
    X(sqlite3_bind_null) X(sqlite3_bind_text) X(sqlite3_close) X(sqlite3_column_bytes) X(sqlite3_column_count)        \
    X(sqlite3_column_double) X(sqlite3_column_int)                                                                     \
    X(sqlite3_column_text) X(sqlite3_column_type) X(sqlite3_config) X(sqlite3_create_collation_v2)                     \
    X(sqlite3_create_function_v2) X(sqlite3_errcode) X(sqlite3_errmsg) X(sqlite3_exec) X(sqlite3_finalize)             \
    X(sqlite3_free) X(sqlite3_get_autocommit) X(sqlite3_get_auxdata) X(sqlite3_interrupt) X(sqlite3_limit)             \
    X(sqlite3_malloc) X(sqlite3_open_v2) X(sqlite3_prepare_v2) X(sqlite3_progress_handler) X(sqlite3_reset)            \
    X(sqlite3_result_error_nomem) X(sqlite3_result_int) X(sqlite3_result_text) X(sqlite3_result_value)                 \
    X(sqlite3_set_auxdata) X(sqlite3_sleep) X(sqlite3_step) X(sqlite3_value_bytes) X(sqlite3_value_int64)              \
    X(sqlite3_value_text) X(sqlite3_value_type)

KAVON_LATE_CALLS(KAVON_SQLITE_CALLS)

} // namespace kavon::lite
