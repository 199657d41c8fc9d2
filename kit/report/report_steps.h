#pragma once
// A run of steps in a fixed order that each read the database (a
// dashboard's figures): a step that fails is named in `failed`, what it
// would have filled stays as it was and the steps after it still run.
#include <vector>

#include "database/db_error.h"

namespace kavon::kit {

// Runs `work` as step `step`; false when it failed (named in `failed`).
template <typename Step, typename Work>
bool run_step(std::vector<Step>& failed, Step step, Work&& work)
{
    try {
        work();
        return true;
    } catch (const db_error&) {
        failed.push_back(step);
        return false;
    }
}

} // namespace kavon::kit
