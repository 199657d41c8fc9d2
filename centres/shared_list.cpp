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

std::optional<QString> shared_name(const std::vector<std::pair<QString, QString>>& list, const QString& code)
{
    for (const auto& [c, name] : list)
        if (c == code)
            return name;
    return std::nullopt;
}

} // namespace kavon::centres
