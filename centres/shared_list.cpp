#include "centres/shared_list.h"

#include "centres/centre_kind.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::centres {

std::vector<QStringList> shared_columns(connection& conn, login_state& state, lookup_list list,
                                        const QStringList& columns)
{
    const std::shared_ptr<const lookup_rows> rows = kit::session_lookup(conn, state).snapshot(conn, list);
    std::vector<QStringList> out;
    out.reserve(rows->rows.size());
    for (size_t i = 0; i < rows->rows.size(); ++i) {
        QStringList row;
        for (const QString& column : columns)
            row << rows->value(i, column).toString().trimmed();
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::pair<QString, QString>> shared_pairs(connection& conn, login_state& state, lookup_list list,
                                                      const QString& code_column, const QString& name_column)
{
    std::vector<std::pair<QString, QString>> out;
    for (QStringList& row : shared_columns(conn, state, list, {code_column, name_column}))
        out.emplace_back(std::move(row[0]), std::move(row[1]));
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
