#pragma once
// The locks a register declares, for what writes against its records
// without being a save of the register (a page, a file).
#include <vector>

#include "database/store/declared_store.h"

namespace kavon {
class connection;
}

namespace kavon::store {

struct register_decl;

// The locks of the register's numbering scopes for `company` (its company
// column added), in the form every write of the register takes them first:
// what a change hanging on one of its records (its pages, its files) takes
// first as well.
std::vector<scope_lock> numbering_locks(const register_decl& decl, short company);
// Takes them inside the caller's transaction, in the store's order, until
// it ends (a check that must see the register's records as its writes
// leave them).
void lock_numbering(connection& conn, const register_decl& decl, short company);

} // namespace kavon::store
