/*
 * Picks out a server's year databases and upgrades them one after another, collecting one outcome
 * per name in the order given. A failure inside one upgrade is turned into that outcome's error
 * text, so the remaining databases still get their turn.
 */
#include "database/year_upgrade_run.h"

#include <QRegularExpression>
#include <algorithm>

#include "database/connection.h"

namespace kavon {

QStringList listed_year_databases(const QStringList& names)
{
    static const QRegularExpression year_name(QStringLiteral("^account([0-9]{4})$"));
    QStringList out;
    for (const QString& name : names) {
        const auto m = year_name.match(name.trimmed());
        // The pattern alone would let "account0000" through; the number test drops it.
        if (m.hasMatch() && m.captured(1).toInt() > 0)
            out << name.trimmed();
    }
    // Prefix and length are the same in each name, so text order is year order: "account1403"
    // comes before "account1402".
    std::sort(out.begin(), out.end(), std::greater<QString>());
    out.removeDuplicates();
    return out;
}

QStringList server_year_databases(const server_entry& server, int timeout_seconds)
{
    QStringList names;
    for (const QString& year : year_store::years(server, timeout_seconds))
        names << year_store::database_name(year);
    return listed_year_databases(names);
}

std::vector<year_upgrade_outcome> upgrade_year_databases(const server_entry& server, const QStringList& databases,
                                                         int timeout_seconds, const upgrade_options& options,
                                                         const std::function<void(const QString&)>& progress)
{
    std::vector<year_upgrade_outcome> out;
    for (const QString& database : databases) {
        year_upgrade_outcome result;
        result.database = database;
        if (progress)
            progress(database);
        try {
            const QString year = database.right(4);
            // Rebuilding the name from its last four characters rejects longer names:
            // "account14021" yields "4021", and "account4021" differs from it.
            if (!year_store::valid_year(year) || year_store::database_name(year) != database)
                throw db_error(-10, QStringLiteral("year"), QStringLiteral("not a year database"));
            if (!year_store::exists(server, year, timeout_seconds))
                throw db_error(-11, QStringLiteral("year"), QStringLiteral("the database does not exist"));
            // The connection lives inside the try block, so it is closed before the next database,
            // also when the upgrade throws.
            auto conn = year_store::open(server, year, timeout_seconds);
            upgrade_schema(*conn, options);
            result.ok = true;
        } catch (const db_error& e) {
            result.error = e.description();
        } catch (const std::exception& e) {
            result.error = QString::fromUtf8(e.what());
        }
        out.push_back(result);
    }
    return out;
}

} // namespace kavon
