/*
 * Turns a server entry and a four-digit year into a database that can be opened, created, dropped
 * or looked for. An entry is parsed once into local or host and port; params() then picks the
 * engine and fills the connection settings, and the dialect of that engine or connection::open
 * does the work. Calls that take a server entry and a year check the year before building a name
 * from it. Calls that start from an open connection derive the other year's settings from its own,
 * so they need no server entry.
 */
#include "database/year_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "database/data_root.h"
#include "database/db_error.h"
#include "database/dialect.h"

namespace kavon {

// Empty text and "local" in any case mean the embedded store; host and port then keep their
// defaults.
server_entry server_entry::parse(const QString& text)
{
    server_entry s;
    s.text = text.trimmed();
    s.local = s.text.isEmpty() || s.text.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
    if (s.local)
        return s;
    const int colon = s.text.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? s.text.mid(colon + 1).toInt(&ok) : 0;
    // The port is split off only when it is a number from 1 to 65535 behind a non-empty host:
    // "db:5433" gives host "db" and port 5433. Otherwise, as with "db:99999", the whole text
    // becomes the host and the port stays 5432.
    if (colon > 0 && ok && port > 0 && port < 65536) {
        s.host = s.text.left(colon);
        s.port = port;
    } else {
        s.host = s.text;
    }
    return s;
}

QString server_entry::instance_name() const
{
    if (local)
        return QStringLiteral("local");
    // The port is part of the name even when it was not typed, so "db" and "db:5432" share the
    // folder "db_5432".
    QString name = host + u'_' + QString::number(port);
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("_"));
    // A leading dot would make a hidden or relative folder name and a leading dash reads as an
    // option to command-line tools, so "-db" on port 5432 becomes "_-db_5432".
    if (name.startsWith(u'.') || name.startsWith(u'-'))
        name.prepend(u'_');
    return name;
}

bool year_store::valid_year(const QString& year)
{
    static const QRegularExpression four(QStringLiteral("^[0-9]{4}$"));
    return four.match(year).hasMatch();
}

QString year_store::next_year(const QString& year)
{
    if (!valid_year(year.trimmed()))
        return {};
    // Padding to width 4 keeps leading zeros: "0999" gives "1000" and "0009" gives "0010".
    return QStringLiteral("%1").arg(year.trimmed().toInt() + 1, 4, 10, QLatin1Char('0'));
}

QString year_store::sqlite_path(const QString& year)
{
    return data_root::file(database_name(year) + QStringLiteral(".sqlite"));
}

// Guards the calls that put the year into a database name or file path; throws db_error -10 before
// anything is touched.
static void require_year(const QString& year)
{
    if (!year_store::valid_year(year))
        throw db_error(-10, QStringLiteral("year"), QStringLiteral("a fiscal year has exactly four digits"));
}

// Does not check the year itself; callers do so first. The timeout is set ahead of the branch, so
// both engines carry it.
connection_params year_store::params(const server_entry& server, const QString& year, int timeout_seconds)
{
    connection_params p;
    p.timeout_seconds = timeout_seconds;
    if (server.local) {
        p.engine = engine_kind::sqlite;
        p.database = sqlite_path(year);
        return p;
    }
    p.engine = engine_kind::postgres;
    p.host = server.host;
    p.port = server.port;
    p.database = database_name(year);
    // The login comes from the installation's settings, one for every server, not from the server
    // entry.
    p.user = installation_settings::value(QStringLiteral("sql_login_name"));
    p.password = installation_settings::value(QStringLiteral("sql_login_password"));
    return p;
}

bool year_store::exists(const server_entry& server, const QString& year, int timeout_seconds)
{
    require_year(year);
    const connection_params p = params(server, year, timeout_seconds);
    return dialect::make(p.engine)->database_exists(p);
}

std::unique_ptr<connection> year_store::open(const server_entry& server, const QString& year,
                                             int timeout_seconds, bool create_local)
{
    require_year(year);
    // Only the embedded store is checked beforehand, by its file; for a server entry create_local
    // has no effect.
    if (server.local && !QFile::exists(sqlite_path(year))) {
        if (!create_local)
            throw db_error(-11, QStringLiteral("connection"),
                           QStringLiteral("database %1 does not exist").arg(database_name(year)));
        create(server, year, timeout_seconds);
    }
    return connection::open(params(server, year, timeout_seconds));
}

void year_store::create(const server_entry& server, const QString& year, int timeout_seconds)
{
    require_year(year);
    // The name is ours (`account` + four digits, checked above), never user
    // text, so a server may have it spliced.
    const connection_params p = params(server, year, timeout_seconds);
    dialect::make(p.engine)->create_database(p);
}

void year_store::drop(const server_entry& server, const QString& year, int timeout_seconds)
{
    require_year(year);
    const connection_params p = params(server, year, timeout_seconds);
    dialect::make(p.engine)->drop_database(p);
}

QStringList year_store::years(const server_entry& server, int timeout_seconds)
{
    // params() needs some year to form a database name; this one only fills the place, since the
    // question is about the server's whole list.
    const connection_params p = params(server, QStringLiteral("0000"), timeout_seconds);
    return years_among(dialect::make(p.engine)->database_names(p));
}

QStringList year_store::years_among(const QStringList& database_names)
{
    QStringList out;
    static const QRegularExpression name(QStringLiteral("^account([0-9]{4})$"));
    for (const QString& database : database_names) {
        const auto m = name.match(database);
        if (m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

std::unique_ptr<connection> year_store::open_other_year(const connection& current, const QString& year)
{
    require_year(year);
    // Unlike open_present_year(), this does not ask first whether the year is there, so it never
    // returns nullptr for an absent one.
    return connection::open(current.sql().sibling_database(current.params(), database_name(year)));
}

// The settings of `year` beside the current one when the server holds it.
// Throws db_error when the server cannot be asked.
static std::optional<connection_params> present_year(const connection& current, const QString& year)
{
    if (!year_store::valid_year(year))
        return std::nullopt;
    connection_params params;
    // The try covers only the deriving of the settings. database_exists() below stays outside it,
    // so a server that cannot be asked is not mistaken for an absent year.
    try {
        params = current.sql().sibling_database(current.params(), year_store::database_name(year));
    } catch (const db_error&) {
        return std::nullopt;   // the embedded store has no file of that year
    }
    return current.sql().database_exists(params) ? std::optional(params) : std::nullopt;
}

std::unique_ptr<connection> year_store::open_present_year(const connection& current, const QString& year)
{
    const std::optional<connection_params> params = present_year(current, year);
    return params ? connection::open(*params) : nullptr;
}

bool year_store::other_year_exists(const connection& current, const QString& year)
{
    try {
        return present_year(current, year).has_value();
    } catch (const db_error&) {
        // Here a failed question also counts as no; a caller that must tell the two apart uses
        // open_present_year().
        return false;
    }
}

} // namespace kavon
