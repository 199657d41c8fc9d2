/*
 * Turns two compiled-in text tables into lookup data: the ordered list of grantable keys and the
 * map from a key to what it switches. Each table is parsed on first use and kept in a
 * function-local static for later calls. A malformed table is thrown as std::runtime_error, and
 * since the static is then not set, the next call parses again.
 */
#include "access/right_keys.h"
#include "database/data_lines.h"
#include "access/access_resources.h"

#include "services/login_state.h"

#include <QHash>
#include <stdexcept>

namespace kavon {

const QStringList& grantable_right_keys()
{
    static const QStringList keys = [] {
        QStringList out;
        for (QString line : read_access_resource(QStringLiteral("right_keys.txt")).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                out << line;
        }
        if (out.size() > right_key_slot_count)
            throw std::runtime_error("right-key table longer than its slots");
        return out;
    }();
    return keys;
}

void fill_right_keys(login_state& state)
{
    // A copy, so the padding does not touch the shared list. With 311 keys, 59 empty slots are
    // added.
    QStringList table = grantable_right_keys();
    while (table.size() < right_key_slot_count)
        table << QString();
    state.right_keys = table;
}

const std::vector<right_effect>& right_effects()
{
    static const std::vector<right_effect> effects = [] {
        std::vector<right_effect> out;
        for_each_data_line(read_access_resource(QStringLiteral("effects.tsv")), [&](int n, const QStringList& f) {
            if (f.size() != 3)
                throw std::runtime_error("effects line " + std::to_string(n) + ": three fields expected");
            right_target_kind kind;
            if (f[1] == QLatin1String("item"))
                kind = right_target_kind::menu_item;
            else if (f[1] == QLatin1String("menu"))
                kind = right_target_kind::module_menu;
            else if (f[1] == QLatin1String("toolbar"))
                kind = right_target_kind::toolbar_control;
            else if (f[1] == QLatin1String("flag"))
                kind = right_target_kind::flag;
            else
                throw std::runtime_error("effects line " + std::to_string(n) + ": unknown kind");
            // Stored upper-case because find_right_effect upper-cases what it looks for; a key
            // kept in lower case would not be found.
            out.push_back({f[0].trimmed().toUpper(), kind, f[2].trimmed()});
        });
        return out;
    }();
    return effects;
}

const right_effect* find_right_effect(const QString& key)
{
    static const QHash<QString, const right_effect*> index = [] {
        QHash<QString, const right_effect*> h;
        // The pointers stay valid because the vector is not changed once built. If a key stands
        // twice, the later line wins.
        for (const auto& e : right_effects())
            h.insert(e.key, &e);
        return h;
    }();
    return index.value(key.toUpper(), nullptr);
}

} // namespace kavon
