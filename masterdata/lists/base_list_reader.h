#pragma once
#include <QStringList>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_repository.h"
#include "services/data/pick_lists.h"

namespace kavon {
class connection;
}

namespace kavon::masterdata {

// One base list as pick boxes offer it: the entries in the list's load
// order, names trimmed.
struct base_list_snapshot {
    std::vector<list_entry> entries;
    QStringList names() const;
};

// The reader every screen fills its pick boxes from. A list is read at its
// first use and again only when its change time moved (a save by any user
// stamps it), so an open screen sees another user's change at its next use
// at the cost of one small query. Snapshots are shared and never change: a
// box keeps the one it holds until it asks again.
class base_lists {
public:
    // The list of a list screen.
    std::shared_ptr<const base_list_snapshot> use(connection& conn, const list_definition& list, int company);
    // A list that no screen edits (read by code only), ordered by name.
    std::shared_ptr<const base_list_snapshot> use(connection& conn, list_store store, int code, int company);
    // Forgets every list (a change of company or fiscal year).
    void forget() { lists_.clear(); }

private:
    struct entry {
        pick_list_stamp stamp;
        std::shared_ptr<const base_list_snapshot> rows;
    };
    std::map<std::tuple<int, int, int>, entry> lists_;
    std::vector<std::unique_ptr<list_definition>> plain_;   // lists read by code only
};

} // namespace kavon::masterdata
