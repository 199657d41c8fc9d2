#pragma once
#include <optional>

#include "database/routines/routine.h"

namespace kavon::routines {

// Users are listed across companies: the user screen steps through every
// user of the installation by code.
struct user_filter {
    std::optional<int> serial;    // the user code
    std::optional<int> company;   // rows granted within one company
};

// `carbar` rows (one per granted right) with every declared column, by user
// code, company and `radif`. With a navigation, every row of the one user it
// steps to (key: `serial`).
record_set carbar_list(connection& conn, const user_filter& filter = {}, const navigation& nav = {});

} // namespace kavon::routines
