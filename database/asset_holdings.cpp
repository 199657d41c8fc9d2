#include "database/asset_holdings.h"

#include <QStringList>
#include <QVariantList>
#include <utility>

#include "database/connection.h"
#include "database/dialect.h"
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
    // A centre's or a project's cards are read through the index led by
    // the company, the place and the item that holds their dates and
    // prices, whatever the sampled statistics make of the dates.
    const QString held = r.place == holding_place::center   ? QStringLiteral("company_center_held")
                         : r.place == holding_place::projeh ? QStringLiteral("company_project_held")
                                                            : QString();
    QStringList where{QStringLiteral("s.company = ?"), QStringLiteral("s.%1 = ?").arg(holding_place_column(r.place))};
    QVariantList values{int(r.company), r.value.trimmed()};
    const bool from = !is_blank_date(r.from), to = !is_blank_date(r.to);
    if (!held.isEmpty() && (from || to)) {
        // The dates are tested on each entry of the place's stretch of that
        // index, never sought: a range of them would have the embedded
        // engine skip through every company, place and item of the index
        // to the dates instead.
        where << conn.sql().row_tested_range_sql(QStringLiteral("s.date"), from, to);
    } else {
        if (from)
            where << QStringLiteral("s.date >= ?");
        if (to)
            where << QStringLiteral("s.date <= ?");
    }
    if (from)
        values << r.from;
    if (to)
        values << r.to;
    // The item's class and group are its row's in `stock_part`: the cards
    // of the items of that class.
    const bool item_classes = r.classes == holding_classes::item;
    QStringList items;
    QVariantList item_values;
    for (const auto& [column, value] : {std::pair{QStringLiteral("tabag"), r.tabag.trimmed()},
                                        std::pair{QStringLiteral("band"), r.band.trimmed()}}) {
        if (value.isEmpty())
            continue;
        if (item_classes) {
            items << QStringLiteral("i.%1 = ?").arg(column);
            item_values << value;
        } else {
            where << QStringLiteral("s.%1 = ?").arg(column);
            values << value;
        }
    }
    if (!items.isEmpty()) {
        where << QStringLiteral("s.part IN (SELECT i.number FROM stock_part i WHERE i.company = ? AND %1)")
                     .arg(items.join(QStringLiteral(" AND ")));
        values << int(r.company) << item_values;
    }
    if (!r.moein.trimmed().isEmpty()) {
        where << QStringLiteral("s.moein = ?");
        values << r.moein.trimmed();
    }
    values << int(r.company);
    // The cards summed by item first, along the index led by the company,
    // the place and the item that holds their dates and prices, then named
    // by their items (a card whose item is not there is not counted). The
    // sums are cast back to whole numbers: a server sums 64-bit values
    // into decimals.
    const QString cards = held.isEmpty() ? QStringLiteral("amval_sanad s")
                                         : conn.sql().through_index_sql(QStringLiteral("amval_sanad"), QStringLiteral("s"), held);
    const QString sql = QStringLiteral("SELECT x.part, p.name, p.unit, x.n, x.k, x.t FROM (SELECT s.part AS part, COUNT(*) AS n, "
                                       "CAST(SUM(s.kharid_price) AS BIGINT) AS k, CAST(SUM(s.tamam) AS BIGINT) AS t "
                                       "FROM %2 WHERE %1 GROUP BY s.part) x "
                                       "JOIN stock_part p ON p.company = ? AND p.number = x.part "
                                       "ORDER BY x.part, p.name, p.unit")
                            .arg(where.join(QStringLiteral(" AND ")), cards);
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
