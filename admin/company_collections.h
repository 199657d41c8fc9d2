#pragma once
#include "kit/collection/member_collections.h"

namespace kavon {
class connection;
}

namespace kavon::companies {

// A company collection: a named group of companies of the year database,
// one `company_collection` row per member company. Collections belong to
// no company; their codes run 1, 2, 3 ... over the whole table.
using collection_member = kit::collection_member;
using company_collection = kit::member_collection;

// How the company collections are stored: the member is the company code
// (a number), named from `company`; a line whose company does not exist is
// not stored.
kit::collection_decl company_collection_decl();

class company_collections : public kit::member_collections {
public:
    explicit company_collections(connection& conn);
};

} // namespace kavon::companies
