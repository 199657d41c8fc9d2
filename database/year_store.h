#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "database/connection.h"

namespace kavon {

// One entry of the server list: `local` (the embedded store in the data
// root) or a PostgreSQL server `host` / `host:port`.
struct server_entry {
    QString text;       // as typed, trimmed
    bool local = true;
    QString host;
    int port = 5432;

    static server_entry parse(const QString& text);
    // Name of per-server folders: "local", else host and port made safe.
    QString instance_name() const;
};

// Year databases are `account` followed by exactly four digits.
class year_store {
public:
    static bool valid_year(const QString& year);
    // The fiscal year after `year` as four digits ("1402" -> "1403"); empty
    // for a text that is no year.
    static QString next_year(const QString& year);
    static QString database_name(const QString& year) { return QStringLiteral("account") + year; }
    // The embedded store's file for a year.
    static QString sqlite_path(const QString& year);

    static connection_params params(const server_entry& server, const QString& year, int timeout_seconds = 0);
    static bool exists(const server_entry& server, const QString& year, int timeout_seconds = 0);
    // Opens a year database. On `local` a missing file is created empty when
    // `create_local` is set (the embedded engine stands in for the
    // administrator who made the database on the server).
    static std::unique_ptr<connection> open(const server_entry& server, const QString& year,
                                            int timeout_seconds = 0, bool create_local = false);
    // Makes an empty year database (PostgreSQL: CREATE DATABASE, UTF-8, with
    // the Persian collation; local: an empty file). Throws when it exists.
    static void create(const server_entry& server, const QString& year, int timeout_seconds = 0);
    // Removes a year database whole (a restore that did not finish leaves
    // none behind); nothing when it is absent.
    static void drop(const server_entry& server, const QString& year, int timeout_seconds = 0);
    // Years present on the server, ascending.
    static QStringList years(const server_entry& server, int timeout_seconds = 0);
    // The years among database names, in their order: `account` followed
    // by exactly four digits; any other name is no year.
    static QStringList years_among(const QStringList& database_names);
    // A second connection on another year of the same server, for reads
    // across years (no statement ever spans two years).
    static std::unique_ptr<connection> open_other_year(const connection& current, const QString& year);
    // The same when the server holds `year`; nullptr for a text that is no
    // year or a year it does not hold. Throws db_error when the server
    // cannot be asked.
    static std::unique_ptr<connection> open_present_year(const connection& current, const QString& year);
    // Whether `year` has a database beside the current one (false for a
    // text that is no year).
    static bool other_year_exists(const connection& current, const QString& year);
    // Whether two connections' settings name one database: the same
    // engine, server and database (a year read beside the current one may
    // be the current one).
    static bool same_database(const connection_params& a, const connection_params& b)
    {
        return a.engine == b.engine && a.database == b.database && a.host == b.host && a.port == b.port;
    }
};

} // namespace kavon
