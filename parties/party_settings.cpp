#include "parties/party_settings.h"

#include "database/connection.h"
#include "database/store/declared_query.h"

namespace kavon::parties {

namespace {

std::optional<party_settings> read_row(connection& conn, short company)
{
    const auto rows = store::declared_query(conn, QStringLiteral("file_setup"))
                          .select({QStringLiteral("serial_width"), QStringLiteral("active")})
                          .equal(QStringLiteral("company"), company)
                          .limit(1)
                          .rows();
    if (rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.rows().front();
    return party_settings{int(r[0].toLongLong()), r[1].toInt() != 0};
}

} // namespace

party_settings read_party_settings(connection& conn, short company)
{
    return read_row(conn, company).value_or(party_settings{});
}

party_settings open_party_settings(connection& conn, short company)
{
    if (std::optional<party_settings> s = read_row(conn, company))
        return *s;
    conn.exec(QStringLiteral("INSERT INTO file_setup (company) VALUES (?)"), {company});
    return read_party_settings(conn, company);
}

int allowed_width(connection& conn, short company, int loaded_width, int typed_width)
{
    if (typed_width == loaded_width)
        return typed_width;
    const bool has_person =
        store::declared_query(conn, QStringLiteral("file_person")).equal(QStringLiteral("company"), company).exists();
    return has_person ? loaded_width : typed_width;
}

void save_party_settings(connection& conn, short company, const party_settings& settings)
{
    conn.exec(QStringLiteral("UPDATE file_setup SET serial_width = ?, active = ? WHERE company = ?"),
              {qint64(settings.serial_width), settings.active_only ? 1 : 0, company});
}

} // namespace kavon::parties
