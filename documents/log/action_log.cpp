#include "documents/log/action_log.h"

#include "database/module_log.h"

namespace kavon::documents {

const QString action_log_table = QStringLiteral("kavon_carbar_control");

void write_action_log(connection& conn, short company, int user_serial, const QString& user_name,
                      const QString& amal, const QString& attach, const QString& stamp)
{
    companies::write_log_row_to(conn, action_log_table, {user_serial, user_name, company}, company, amal, attach,
                                stamp);
}

} // namespace kavon::documents
