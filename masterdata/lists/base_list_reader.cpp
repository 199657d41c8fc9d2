/*
 * Reads base lists for pick boxes and keeps them per store, code and company. A request by code
 * alone is first turned into a definition, then goes the same way: the entry's stamp decides
 * whether the kept rows still stand or the list is read again.
 */
#include "masterdata/lists/base_list_reader.h"

#include "database/connection.h"
#include "database/routines/tables_status.h"
#include "services/data/text_helpers.h"

namespace kavon::masterdata {

QStringList base_list_snapshot::names() const
{
    QStringList out;
    out.reserve(qsizetype(entries.size()));
    for (const list_entry& e : entries)
        out << e.name;
    return out;
}

std::shared_ptr<const base_list_snapshot> base_lists::use(connection& conn, const list_definition& list, int company)
{
    // The company is part of the key, so rows of one company don't answer for another.
    const auto key = std::make_tuple(int(list.store), list.code, company);
    auto it = lists_.find(key);
    if (it == lists_.end())
        it = lists_.emplace(key, entry{pick_list_stamp(routines::base_list_status_name(list.store_name(), list.code)), {}})
                 .first;
    entry& e = it->second;
    // The time is taken before the read: a save landing meanwhile shows as a
    // change at the next use.
    if (!e.rows)
        e.stamp.take(conn, company);
    else if (!e.stamp.refresh(conn, company))
        return e.rows;
    // The snapshot is filled while nobody else holds it; a changed list gets a new one, and boxes
    // holding the old rows are not disturbed.
    auto snapshot = std::make_shared<base_list_snapshot>();
    snapshot->entries = list_repository(conn).read(list, company);
    for (list_entry& row : snapshot->entries)
        row.name = trim_blanks(row.name);
    e.rows = std::move(snapshot);
    return e.rows;
}

std::shared_ptr<const base_list_snapshot> base_lists::use(connection& conn, list_store store, int code, int company)
{
    if (const list_definition* list = find_list(store, code))
        return use(conn, *list, company);
    // A plain one-column list in name order.
    for (const auto& d : plain_)
        if (d->store == store && d->code == code)
            return use(conn, *d, company);
    // Kept for the next call with the same store and code, so one definition is built for each
    // pair.
    auto d = std::make_unique<list_definition>(list_definition{
        "", store, code, "", window_kind::child, "", nullptr, false, false, 0, 0, 100, load_order::explain,
        radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false,
        true});
    plain_.push_back(std::move(d));
    return use(conn, *plain_.back(), company);
}

} // namespace kavon::masterdata
