#include "parties/party_settings.h"

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/settings_row.h"

namespace kavon::parties {

namespace {

store::login login_of(connection& conn, short company)
{
    store::login who;
    who.conn = &conn;
    who.company = company;
    return who;
}

party_settings from_row(const store::declared_row& r)
{
    return party_settings{int(r.value(QStringLiteral("serial_width")).toLongLong()),
                          r.value(QStringLiteral("active")).toInt() != 0};
}

} // namespace

const store::settings_decl& party_settings_row()
{
    static const store::settings_decl d = [] {
        store::settings_decl decl;
        decl.table = QStringLiteral("File_setup");
        decl.columns = {QStringLiteral("serial_width"), QStringLiteral("active")};
        return decl;
    }();
    return d;
}

party_settings read_party_settings(connection& conn, short company)
{
    const store::settings_decl& d = party_settings_row();
    return from_row(store::settings_row(d, login_of(conn, company)).peek());
}

party_settings open_party_settings(connection& conn, short company)
{
    const store::settings_decl& d = party_settings_row();
    return from_row(store::settings_row(d, login_of(conn, company)).load());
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
    const store::settings_decl& d = party_settings_row();
    store::settings_row(d, login_of(conn, company))
        .save({{QStringLiteral("serial_width"), qint64(settings.serial_width)},
               {QStringLiteral("active"), settings.active_only ? 1 : 0}});
}

} // namespace kavon::parties
