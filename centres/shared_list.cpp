#include "centres/shared_list.h"

#include "centres/centre_kind.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::centres {

std::vector<std::pair<QString, QString>> shared_pairs(connection& conn, login_state& state, lookup_list list,
                                                      const QString& code_column, const QString& name_column)
{
    const std::shared_ptr<const lookup_rows> rows = kit::session_lookup(conn, state).snapshot(conn, list);
    std::vector<std::pair<QString, QString>> out;
    out.reserve(rows->rows.size());
    for (size_t i = 0; i < rows->rows.size(); ++i)
        out.emplace_back(rows->value(i, code_column).toString().trimmed(), rows->value(i, name_column).toString().trimmed());
    return out;
}

std::vector<std::pair<QString, QString>> shared_list(connection& conn, login_state& state, const centre_kind& kind)
{
    return shared_pairs(conn, state,
                        kind.use_column == QLatin1String("center") ? lookup_list::center : lookup_list::projeh,
                        kind.code_column, kind.name_column);
}

std::optional<QString> shared_name(const std::vector<std::pair<QString, QString>>& list, const QString& code)
{
    for (const auto& [c, name] : list)
        if (c == code)
            return name;
    return std::nullopt;
}

} // namespace kavon::centres
