#pragma once
#include <QString>

#include "database/store/register_store.h"

namespace kavon::store {

// A further row of the write in progress in the activity log `table` (the
// system log's first six columns): the rows of one action that share its
// stamp, one per referred line, or the same row again in a module's log.
// Joins the caller's transaction; an empty stamp reads the server's.
void add_log_row(const login& who, const QString& table, const QString& amal, const QString& attach,
                 const QString& stamp);

} // namespace kavon::store
