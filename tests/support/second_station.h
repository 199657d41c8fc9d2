#pragma once
#include <QString>
#include <functional>

#include "database/connection.h"

class QThread;

namespace kavon::test {

// A second station working on the same database while the test holds a
// lock on its own connection: a thread opens a connection of its own and
// runs `work` on it. Returns once the work has had time to reach the held
// lock and wait there; the test then lets the lock go, waits for the thread
// and deletes it. What the work threw ends up in `failure`.
QThread* start_second_station(const connection_params& params, QString& failure,
                              std::function<void(connection&)> work);

} // namespace kavon::test
