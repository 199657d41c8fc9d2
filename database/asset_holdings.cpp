#include "database/asset_holdings.h"

#include <QStringList>
#include <QVariantList>

#include "database/connection.h"
#include "database/empty_date.h"

namespace kavon {

QString holding_place_column(holding_place place)
{
    switch (place) {
    case holding_place::center: return QStringLiteral("center");
    case holding_place::projeh: return QStringLiteral("projeh");
    case holding_place::stock: return QStringLiteral("stock");
    case holding_place::moavan: return QStringLiteral("moavan");
    case holding_place::adareh: return QStringLiteral("adareh");
    case holding_place::shoab: return QStringLiteral("shoab");
    case holding_place::building: return QStringLiteral("building");
    case holding_place::room: return QStringLiteral("room");
    case holding_place::person: return QStringLiteral("person");
    }
    return QStringLiteral("center");
}

asset_holdings_result asset_holdings(connection& conn, const holdings_request& r)
{
    QStringList where{QStringLiteral("s.company = ?"), QStringLiteral("s.%1 = ?").arg(holding_place_column(r.place))};
    QVariantList values{int(r.company), r.value.trimmed()};
    if (!is_blank_date(r.from)) {
        where << QStringLiteral("s.date >= ?");
        values << r.from;
    }
    if (!is_blank_date(r.to)) {
        where << QStringLiteral("s.date <= ?");
        values << r.to;
    }
    const QString owner = r.classes == holding_classes::item ? QStringLiteral("p") : QStringLiteral("s");
    if (!r.tabag.trimmed().isEmpty()) {
        where << QStringLiteral("%1.tabag = ?").arg(owner);
        values << r.tabag.trimmed();
    }
    if (!r.band.trimmed().isEmpty()) {
        where << QStringLiteral("%1.band = ?").arg(owner);
        values << r.band.trimmed();
    }
    if (!r.moein.trimmed().isEmpty()) {
        where << QStringLiteral("s.moein = ?");
        values << r.moein.trimmed();
    }
    // The sums are cast back to whole numbers: a server sums 64-bit values
    // into decimals.
    const QString sql = QStringLiteral("SELECT s.part, p.name, p.unit, COUNT(*), CAST(SUM(s.kharid_price) AS BIGINT), "
                                       "CAST(SUM(s.tamam) AS BIGINT) "
                                       "FROM amval_sanad s JOIN stock_part p ON p.company = s.company AND p.number = s.part "
                                       "WHERE %1 GROUP BY s.part, p.name, p.unit ORDER BY s.part, p.name, p.unit")
                            .arg(where.join(QStringLiteral(" AND ")));
    asset_holdings_result out;
    for (const QVariantList& row : conn.rows(sql, values)) {
        holding_line line;
        line.part = row.value(0).toString();
        line.name = row.value(1).toString();
        line.unit = row.value(2).toString();
        line.quantity = row.value(3).toLongLong();
        line.kharid = row.value(4).toLongLong();
        line.tamam = row.value(5).toLongLong();
        line.fee = line.quantity ? line.kharid / line.quantity : 0;
        out.totals.quantity += line.quantity;
        out.totals.kharid += line.kharid;
        out.totals.tamam += line.tamam;
        out.lines.push_back(std::move(line));
    }
    return out;
}

} // namespace kavon
