#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/session.h"

namespace kavon {
class connection;
struct login_state;
enum class lookup_list;
}

namespace kavon::centres {

struct centre_kind;

// The session's shared centre (project) pick list as code and name pairs,
// in its order (by name; active entries only when the company's setting
// says so). Read again when the register changed since it was read.
std::vector<std::pair<QString, QString>> shared_list(connection& conn, login_state& state, const centre_kind& kind);

// One page of it: the entries whose code or name is `typed`, whose code
// begins with it or whose name holds its words (lookup_lists::page); with
// `exact`, only those whose code or name is `typed`.
std::vector<std::pair<QString, QString>> shared_page(connection& conn, login_state& state, const centre_kind& kind,
                                                     const QString& typed, bool exact = false);

using kit::shared_columns;
using kit::shared_pairs;

// The name the shared list gives an exact code; nullopt when it holds none.
std::optional<QString> shared_name(const std::vector<std::pair<QString, QString>>& list, const QString& code);

} // namespace kavon::centres
