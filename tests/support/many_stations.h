#pragma once
#include <exception>
#include <functional>

#include "database/connection.h"

namespace kavon::test {

// Stations 1 to `stations` working on the database of `params` at once,
// each a thread on a connection of its own: `work` runs with the station's
// connection and number; what a station throws (opening its connection
// included) goes to `failed` with its number, on that station's thread.
// Returns once every station has ended, with the seconds they took.
double run_stations(const connection_params& params, int stations,
                    const std::function<void(connection&, int station)>& work,
                    const std::function<void(int station, const std::exception&)>& failed);

// The referral lines of the company's incoming letters that have lost their
// cartable item, and the items that have lost their line.
int referral_orphans(connection& conn, short company = 1);

} // namespace kavon::test
