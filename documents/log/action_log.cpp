#include "documents/log/action_log.h"

#include "database/connection.h"
#include "database/system_log.h"

namespace kavon::documents {

const QString action_log_sql = QStringLiteral(
    "INSERT INTO kavon_carbar_control (datetime, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)");

void write_action_log(connection& conn, short company, int user_serial, const QString& user_name,
                      const QString& amal, const QString& attach, const QString& stamp)
{
    const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    conn.exec(action_log_sql, {stamp.isEmpty() ? companies::server_stamp(conn) : stamp, user_serial, text(user_name),
                               text(amal), text(attach.left(500)), company});
}

} // namespace kavon::documents
