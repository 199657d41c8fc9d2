#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// Code and name pairs of any shared list of the session (the accounts ...).
std::vector<std::pair<QString, QString>> shared_pairs(connection& conn, login_state& state, lookup_list list,
                                                      const QString& code_column, const QString& name_column);

// The given columns of every row of a shared list of the session, as text
// trimmed, in the list's order.
std::vector<QStringList> shared_columns(connection& conn, login_state& state, lookup_list list,
                                        const QStringList& columns);

// The name the shared list gives an exact code; nullopt when it holds none.
std::optional<QString> shared_name(const std::vector<std::pair<QString, QString>>& list, const QString& code);

} // namespace kavon::centres
