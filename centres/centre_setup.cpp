/*
 * Reads and writes one on/off setting per company, kept in the setup table that belongs to a
 * centre kind. Both directions build the same declaration and the same login, so a saved value is
 * read back from the same table and company.
 */
#include "centres/centre_setup.h"

#include "centres/centre_kind.h"
#include "database/connection.h"
#include "database/store/settings_row.h"

namespace kavon::centres {

namespace {
QString table_of(const centre_kind& kind) { return kind.table + QStringLiteral("_setup"); }
}

centre_setup::centre_setup(connection& conn, const centre_kind& kind, int company)
    : conn_(conn), kind_(kind), company_(company)
{
}

namespace {

store::login login_of(connection& conn, int company)
{
    store::login who;
    who.conn = &conn;
    who.company = short(company);
    return who;
}

} // namespace

store::settings_decl centre_setup_row(const centre_kind& kind)
{
    store::settings_decl d;
    d.table = table_of(kind);
    d.columns = {QStringLiteral("active")};
    return d;
}

bool centre_setup::active_only()
{
    const store::settings_decl d = centre_setup_row(kind_);
    // A null value turns into 0 through toInt() and so reads as off; a number other than 0 reads
    // as on.
    return store::settings_row(d, login_of(conn_, company_)).load().value(QStringLiteral("active")).toInt() != 0;
}

void centre_setup::set_active_only(bool on)
{
    const store::settings_decl d = centre_setup_row(kind_);
    store::settings_row(d, login_of(conn_, company_)).save({{QStringLiteral("active"), on ? 1 : 0}});
}

} // namespace kavon::centres
