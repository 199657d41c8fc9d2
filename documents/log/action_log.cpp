/*
 * Hands one row for `kavon_carbar_control` to the shared log-row writer, packing the connection,
 * the company and the acting user into the login which that writer takes.
 */
#include "documents/log/action_log.h"

#include "database/store/log_rows.h"

namespace kavon::documents {

const QString action_log_table = QStringLiteral("kavon_carbar_control");

void write_action_log(connection& conn, short company, int user_serial, const QString& user_name,
                      const QString& amal, const QString& attach, const QString& stamp)
{
    store::add_log_row(store::login{.conn = &conn, .company = company, .actor = {user_serial, user_name, company}},
                       action_log_table, amal, attach, stamp);
}

} // namespace kavon::documents
