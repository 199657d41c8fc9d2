#pragma once
#include "database/store/member_collections.h"

namespace kavon {
class connection;
}

namespace kavon::companies {

// A company collection: a named group of companies of the year database,
// one `company_collection` row per member company. Collections belong to
// no company; their codes run 1, 2, 3 ... over the whole table.
using collection_member = store::collection_member;
using company_collection = store::member_collection;

// How the company collections are stored: the member is the company code
// (a number), named from `company`; a line whose company does not exist is
// not stored.
store::collection_decl company_collection_decl();

class company_collections : public store::member_collections {
public:
    explicit company_collections(connection& conn);
};

} // namespace kavon::companies
