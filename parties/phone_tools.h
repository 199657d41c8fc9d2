#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "parties/person_store.h"

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::parties {

// The maintenance tools of the legal-person screen work only while the
// marker file exists in the data root, and only for an administrator.
bool maintenance_tools_offered(const QString& data_root, const login_state& state);

// "tel.txt": one phone line per text line in the system code page, the
// number, then optionally a tab and the place. nullopt when the file is
// missing or unreadable.
std::optional<std::vector<person_phone>> read_phone_list(const QString& path);

// Deletes a number from the phone lines of every person of the company in
// one transaction with its system-log row; the count of lines removed.
// nullopt (nothing done) for an empty number or a user without the
// administrator right.
std::optional<int> delete_phone_everywhere(connection& conn, const login_state& state, const QString& number);

} // namespace kavon::parties
