#pragma once
#include <QString>
#include <optional>

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

// Whether a finalised (for goods requests: approved) document of the
// company holds `code`, looked at in the fixed order of the code change's
// check; the text naming the first such document, nullopt when none does.
// Narrower than the use check: only documents that are final, in fewer
// tables. Writes nothing.
std::optional<QString> final_use(connection& conn, const centre_kind& kind, int company, const QString& code);

} // namespace kavon::centres
