#pragma once
#include <QSet>
#include <functional>
#include <vector>

#include "access/right_keys.h"
#include "access/rights_catalogue.h"
#include "access/user_repository.h"

namespace kavon::test {

// Every menu right as the user screen stores it with each of its boxes
// ticked: each catalogue row's caption and key, trimmed, in the
// catalogue's order; then a grantable key no row holds, under its key.
// `keep`, when given, leaves out a key it answers false for.
inline std::vector<user_menu_right> every_menu_right(const std::function<bool(const QString& key)>& keep = {})
{
    std::vector<user_menu_right> out;
    QSet<QString> keys;
    const auto add = [&](const QString& caption, const QString& key) {
        if (caption.isEmpty() || (keep && !keep(key)))
            return;
        out.push_back({caption, key});
        keys.insert(key);
    };
    for (const right_grid& grid : rights_catalogue::get().menu_grids())
        for (const right_row& row : grid.rows)
            add(row.caption.trimmed(), row.key.trimmed());
    for (const QString& key : grantable_right_keys())
        if (!keys.contains(key))
            add(key, key);
    return out;
}

} // namespace kavon::test
