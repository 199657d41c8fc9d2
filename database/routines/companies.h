#pragma once
#include <optional>

#include "database/routines/routine.h"

namespace kavon::routines {

// Companies belong to the whole installation: no company narrows them.
struct company_filter {
    std::optional<int> serial;   // the company code
};

// `company` rows with every declared column, in ascending code order. With a
// navigation, the one company it steps to (key: `serial`).
record_set company_list(connection& conn, const company_filter& filter = {}, const navigation& nav = {});

// Company collections belong to no company; `company` in their rows is a
// member, not an owner.
struct company_collection_filter {
    std::optional<int> serial;    // the collection's code
    std::optional<int> company;   // collections that hold this member
};

// `company_collection` rows with every declared column, by code and then by
// `radif`, so a collection's members come back in the order they were
// saved. With a navigation, the rows of the one collection it steps to.
record_set company_collection_sp(connection& conn, const company_collection_filter& filter = {},
                                 const navigation& nav = {});

} // namespace kavon::routines
