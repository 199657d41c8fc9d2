#include "database/store/usage_registry.h"

#include "database/connection.h"
#include "database/store/declared_query.h"

namespace kavon::store {

const std::vector<usage_registry>& usage_domains();   // usage_domains.cpp

const usage_registry& usage_registry::domain(const QString& name)
{
    for (const usage_registry& d : usage_domains())
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw db_error(-44, QStringLiteral("usage_registry"), QStringLiteral("no usage domain %1").arg(name));
}

QStringList usage_registry::domains()
{
    QStringList out;
    for (const usage_registry& d : usage_domains())
        out << d.name();
    return out;
}

std::optional<QString> usage_registry::first_use(connection& conn, const QVariant& value,
                                                 std::optional<qint64> company) const
{
    for (const usage_place& place : places_) {
        // The code alone first: with the company (or a kind) beside it an
        // engine without statistics may walk that column's index instead,
        // and most codes asked about are used nowhere.
        declared_query probe(conn, place.table);
        probe.equal(place.column, value);
        if (!probe.exists())
            continue;
        declared_query q(conn, place.table);
        q.equal(place.column, value);
        for (const auto& [column, v] : place.conditions)
            q.equal(column, v);
        if (company && !place.company_column.isEmpty())
            q.equal(place.company_column, *company);
        // Whether the code is used at all is asked first: ordering by the
        // detail would let the engine walk the detail's index over every row.
        if (!q.exists())
            continue;
        if (place.detail_column.isEmpty())
            return place.message;
        if (!place.detail_table.isEmpty()) {
            const routines::record_set keys =
                q.select(place.detail_keys).order_by(place.detail_keys.first()).limit(1).rows();
            if (keys.empty())
                continue;
            declared_query header(conn, place.detail_table);
            for (const QString& key : place.detail_keys)
                header.equal(key, keys.value(0, key));
            if (company && !place.company_column.isEmpty())
                header.equal(place.company_column, *company);
            return place.message + header.select({place.detail_column}).limit(1).scalar().toString();
        }
        const QVariant detail = q.select({place.detail_column}).order_by(place.detail_column).limit(1).scalar();
        if (detail.isValid())
            return place.message + detail.toString();
    }
    return std::nullopt;
}

std::optional<QString> first_use(connection& conn, const QString& domain, const QVariant& value,
                                 std::optional<qint64> company)
{
    return usage_registry::domain(domain).first_use(conn, value, company);
}

} // namespace kavon::store
