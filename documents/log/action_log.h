#pragma once
#include <QString>

namespace kavon {
class connection;
}

namespace kavon::documents {

// The automation's action log `kavon_carbar_control`: its table, and one
// row written inside the caller's transaction. `stamp` is the server's
// moment when the caller already read it; empty: read here.
extern const QString action_log_table;
void write_action_log(connection& conn, short company, int user_serial, const QString& user_name,
                      const QString& amal, const QString& attach, const QString& stamp = {});

} // namespace kavon::documents
