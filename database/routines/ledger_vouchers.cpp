/*
 * Derives the latest and the next voucher numbers of a company from MAX queries on hasab_sanad.
 */
#include "database/routines/ledger_vouchers.h"

#include "database/connection.h"

namespace kavon::routines {

std::optional<latest_voucher> hasab_max_min_date(connection& conn, short company)
{
    const auto rows =
        conn.rows(QStringLiteral("SELECT MAX(serial), MAX(date) FROM hasab_sanad WHERE company = ?"), {company});
    // MAX without GROUP BY gives one row even when nothing matches, so a company without vouchers
    // shows as a null date, not as an empty result.
    if (rows.empty() || rows.front()[1].isNull())
        return std::nullopt;
    return latest_voucher{rows.front()[0].toLongLong(), rows.front()[1].toString()};
}

qint64 next_voucher_tracking(connection& conn, short company)
{
    // MAX over no rows is null, which toLongLong() reads as 0, so the first number is 1; after 41
    // comes 42.
    return conn.scalar(QStringLiteral("SELECT MAX(paygir) FROM hasab_sanad WHERE company = ?"), {company}).toLongLong() + 1;
}

qint64 next_voucher_of_date(connection& conn, short company, const QString& date)
{
    return conn.scalar(QStringLiteral("SELECT MAX(radif_date) FROM hasab_sanad WHERE company = ? AND date = ?"),
                       {company, date})
               .toLongLong()
           + 1;
}

} // namespace kavon::routines
