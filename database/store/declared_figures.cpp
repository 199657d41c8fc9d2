// Sums, extremes and counts over the rows a declared query selects.
#include <QSqlQuery>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_query.h"

namespace kavon::store {

QString declared_query::figures_sql(const std::vector<std::pair<figure, QString>>& items, QVariantList& params) const
{
    QStringList select;
    for (const auto& [what, name] : items) {
        if (what == figure::count) {
            select << QStringLiteral("COUNT(*)");
            continue;
        }
        const column_def& summed = column(name);
        const QString c = summed.name;
        switch (what) {
        case figure::sum:
            // A whole-number sum read as one on both engines (a server's
            // sum of bigint is a decimal, read as a double) and refused
            // past 64 bits.
            select << (summed.type.is_integer() ? QStringLiteral("CAST(SUM(%1) AS BIGINT)") : QStringLiteral("SUM(%1)")).arg(c);
            break;
        case figure::min: select << QStringLiteral("MIN(%1)").arg(c); break;
        case figure::max: select << QStringLiteral("MAX(%1)").arg(c); break;
        case figure::count: break;
        }
    }
    if (select.isEmpty())
        return {};
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + from_where(params);
}

QVariantList declared_query::figures(const std::vector<std::pair<figure, QString>>& items) const
{
    QVariantList out;
    QVariantList params;
    const QString sql = figures_sql(items, params);
    if (sql.isEmpty())
        return out;
    QSqlQuery q = conn_->exec(sql, params);
    const bool found = q.next();
    for (int i = 0; i < int(items.size()); ++i) {
        const QVariant v = found ? q.value(i) : QVariant();
        out << (v.isNull() ? QVariant() : v);
    }
    return out;
}

} // namespace kavon::store
