#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "database/store/logged_write.h"
#include "database/work_progress.h"

namespace kavon {
class connection;
}

namespace kavon::store {

class usage_registry;

// Moves every use of the code `from` in the company to `to` through the
// domain's rewrite list (usage_registry::rewrites), in the caller's open
// transaction: a save that gives a record another key moves what hangs on
// it this way. Moving a code onto itself writes nothing. The places of one
// table that follow each other in the list are moved by one statement, each
// row read and written once. Each place is a unit of `progress`, a stop
// heard at each (work_stopped: the caller's transaction rolls back).
void rewrite_uses(connection& conn, const usage_registry& domain, short company, const QString& from,
                  const QString& to, work_progress& progress = unwatched_progress());

// A change of code as one write (logged_write): one transaction under the
// domain's lock; `inside`, when given, runs first under that lock (the
// checks that must still hold as the rows move: the old code there, the new
// one free) and a text it gives refuses the change with nothing written and
// no log row; then the rewrite, the change stamps and the log row. A failing
// statement rolls everything back and throws db_error. Returns the refusal,
// nullopt when done. The rewrite is a step of `progress`, a place a unit;
// a stop asked meanwhile ends it with nothing kept (work_stopped).
std::optional<QString> rewrite_code(const login& who, const QString& domain, const QString& from, const QString& to,
                                    const std::optional<write_log>& log, const std::vector<int>& stamps = {},
                                    const std::function<std::optional<QString>(connection&)>& inside = {},
                                    work_progress& progress = unwatched_progress());

// The step a code rewrite shows while it moves the uses.
inline const QString rewrite_step = QStringLiteral(" تغيير كد در جداول ");

} // namespace kavon::store
