#include "centres/shared_list.h"

#include "centres/centre_kind.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::centres {

std::vector<std::pair<QString, QString>> shared_list(connection& conn, login_state& state, const centre_kind& kind)
{
    return shared_pairs(conn, state,
                        kind.use_column == QLatin1String("center") ? lookup_list::center : lookup_list::projeh,
                        kind.code_column, kind.name_column);
}

std::vector<std::pair<QString, QString>> shared_page(connection& conn, login_state& state, const centre_kind& kind,
                                                     const QString& typed, bool exact)
{
    const lookup_list list = kind.use_column == QLatin1String("center") ? lookup_list::center : lookup_list::projeh;
    lookup_lists& lists = kit::session_lookup(conn, state);
    const auto rows = exact ? lists.exact(conn, list, typed) : lists.page(conn, list, typed);
    std::vector<std::pair<QString, QString>> out;
    for (size_t r = 0; r < rows->rows.size(); ++r)
        out.emplace_back(rows->value(r, kind.code_column).toString().trimmed(),
                         rows->value(r, kind.name_column).toString().trimmed());
    return out;
}

std::optional<QString> shared_name(const std::vector<std::pair<QString, QString>>& list, const QString& code)
{
    for (const auto& [c, name] : list)
        if (c == code)
            return name;
    return std::nullopt;
}

} // namespace kavon::centres
