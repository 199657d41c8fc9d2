#pragma once
#include <QString>
#include <optional>

namespace kavon {
class connection;
}

namespace kavon::store {

// Whether a finalised (for goods requests: approved) document of the
// company holds `code` in `column` (`center` a centre's code, `projeh` a
// project's), looked at in the fixed order of a code change's check; the
// text naming the first such document, nullopt when none does. Narrower
// than the use check: only documents that are final, in fewer tables.
// Writes nothing.
std::optional<QString> final_use(connection& conn, const QString& column, int company, const QString& code);

} // namespace kavon::store
