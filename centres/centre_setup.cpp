#include "centres/centre_setup.h"

#include "centres/centre_kind.h"
#include "database/connection.h"

namespace kavon::centres {

namespace {
QString table_of(const centre_kind& kind) { return kind.table + QStringLiteral("_setup"); }
}

centre_setup::centre_setup(connection& conn, const centre_kind& kind, int company)
    : conn_(conn), kind_(kind), company_(company)
{
}

bool centre_setup::active_only()
{
    const QString table = table_of(kind_);
    const QString read = QStringLiteral("SELECT active FROM %1 WHERE company = ? LIMIT 1").arg(table);
    QVariant v = conn_.scalar(read, {company_});
    if (!v.isValid()) {
        conn_.exec(QStringLiteral("INSERT INTO %1 (company) VALUES (?)").arg(table), {company_});
        v = conn_.scalar(read, {company_});
    }
    return v.toInt() != 0;
}

void centre_setup::set_active_only(bool on)
{
    conn_.exec(QStringLiteral("UPDATE %1 SET active = ? WHERE company = ?").arg(table_of(kind_)), {on ? 1 : 0, company_});
}

} // namespace kavon::centres
