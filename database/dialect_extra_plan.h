#pragma once

namespace kavon {

class connection;

// Whether the engine's planner takes a subquery's ORDER BY as the order of
// its rows, so that an outer ORDER BY of the same column over it (a first
// match among the first n rows of an index's order) reads the rows as they
// come and stops at the first (the server); false where it gathers and
// sorts them again (the embedded engine), so such a walk is better written
// as a range of the index bounded by its n-th key.
bool keeps_subquery_order(const connection& conn);

} // namespace kavon
