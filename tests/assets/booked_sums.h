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

} // namespace kavon::test
