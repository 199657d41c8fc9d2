/*
 * Answers questions about the posts a user holds in a company with single reads of kavon_adari.
 * Nothing is cached, so each call sees the table as it is then.
 */
#include "documents/posts/user_posts.h"

#include "database/connection.h"

namespace kavon::documents {

std::vector<int> active_post_alarm_times(connection& conn, short company, const QString& user_name)
{
    std::vector<int> out;
    // The name is bound before the company because the placeholders stand in that order here; the
    // other two queries have them reversed.
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT alarm_time FROM kavon_adari "
                                                          "WHERE name = ? AND active = 0 AND company = ?"),
                                           {user_name, company}))
        out.push_back(r.at(0).toInt());
    return out;
}

bool holds_active_post(connection& conn, short company, const QString& user_name)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM kavon_adari WHERE active = 0 AND company = ? AND name = ? LIMIT 1"),
                       {int(company), user_name})
        .isValid();
}

int first_post_alarm_time(connection& conn, short company, const QString& user_name)
{
    // No matching row gives an invalid value, which toInt() turns into 0, so a stored interval of
    // 0 looks the same as holding no post.
    return conn.scalar(QStringLiteral("SELECT alarm_time FROM kavon_adari WHERE company = ? AND name = ? LIMIT 1"),
                       {company, user_name})
        .toInt();
}

} // namespace kavon::documents
