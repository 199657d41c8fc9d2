#pragma once
#include <QString>
#include <functional>

#include "database/connection.h"

class QThread;

namespace kavon::test {

// A second station working on the same database while the test holds a
// lock on its own connection: a thread opens a connection of its own and
// runs `work` on it. Returns once the work waits on the held lock (on
// PostgreSQL the server says so, on SQLite the busy handler ran) or has
// ended; the test then lets the lock go, waits for the thread
// and deletes it. What the work threw ends up in `failure`.
QThread* start_second_station(const connection_params& params, QString& failure,
                              std::function<void(connection&)> work);

// The test's station runs `mine` in a transaction of its own and, while it
// holds it, a second station starts `theirs`; then the transaction is
// committed and the second station's end awaited. False when it did not
// end within a minute.
bool while_first_holds(connection& conn, QString& failure, const std::function<void()>& mine,
                       std::function<void(connection&)> theirs);

} // namespace kavon::test
