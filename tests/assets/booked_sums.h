#pragma once
// The depreciation sums the writers keep beside the rows, and the same
// sums added up from the rows: a test compares the two after each write.
#include <QStringList>

#include "tests/support/fixture_rows.h"

namespace kavon::test {

inline QStringList kept_booked_sums(connection& conn)
{
    return joined_rows(conn, QStringLiteral("SELECT company, date, moein, asset, booked FROM amval_asset_sums"
                                            " ORDER BY company, date, moein"));
}

inline QStringList booked_sums_of_rows(connection& conn)
{
    return joined_rows(conn, QStringLiteral("SELECT company, date, moein, SUM(asset), COUNT(*) FROM amval_asset"
                                            " WHERE asset <> 0 GROUP BY company, date, moein ORDER BY company, date, moein"));
}

// The same per month, place and the accounts of the finalised card each
// row was booked on, with the days the card was sold and scrapped (empty:
// it was not).
inline QStringList kept_line_sums(connection& conn)
{
    return joined_rows(conn, QStringLiteral("SELECT company, date, center, projeh, moein, moein_asset, taf_asset, sold,"
                                            " scrapped, asset, booked FROM amval_asset_line_sums"
                                            " ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9"));
}

inline QStringList line_sums_of_rows(connection& conn)
{
    return joined_rows(
        conn, QStringLiteral("SELECT r.company, r.date, r.center, r.projeh, c.moein, c.moein_asset, c.taf_asset,"
                             " CASE WHEN c.sale = 1 THEN c.sale_date ELSE '' END,"
                             " CASE WHEN c.asghat = 1 THEN c.asghat_date ELSE '' END, SUM(r.asset), COUNT(*)"
                             " FROM amval_asset r JOIN amval_sanad c ON c.company = r.company AND c.label = r.label"
                             " WHERE r.asset <> 0 AND c.final = '1' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9"
                             " ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9"));
}

} // namespace kavon::test
