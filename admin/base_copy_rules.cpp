/*
 * Tests the input of the three copy kinds, opens the database each one names and runs the copy
 * with its log row. The company copy stays on one connection, while the year and server copies
 * open a second one through open_target(). run_copy() parses the company code and opens the target
 * without testing them again, so check_target() and check_chosen() have to pass first. The source
 * of the server list is shared by the whole program and set through set_server_list_source().
 */
#include "admin/base_copy_rules.h"

#include <QDir>
#include <QFileInfo>

#include "admin/admin_forms.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/logged_write.h"
#include "database/system_log.h"
#include "database/year_store.h"
#include "services/login_state.h"

namespace kavon::admin {

namespace {

const QString year_missing = QStringLiteral(" سال مورد نظر وارد نشده است ");
const QString no_connection = QStringLiteral(" اشکالي وجود دارد .... امکان ارتباط با سرور مورد نظر وجود ندارد ");

std::function<QStringList()>& server_list_source()
{
    static std::function<QStringList()> source;
    return source;
}

int timeout_of(const login_state& state)
{
    return state.connect_timeout_text.toInt();
}

// The target of the server copy: a data folder of the embedded store (a
// path), or a database server entry.
bool is_folder(const QString& target)
{
    return target.trimmed().startsWith(QLatin1Char('/'));
}

// A folder target becomes one SQLite file per year: /srv/data with year 1402 gives the name
// year_store makes for 1402 plus .sqlite inside /srv/data. Nothing is opened or checked here.
connection_params server_params(const login_state& state, const copy_input& input)
{
    const QString year = input.target_year.trimmed();
    if (is_folder(input.target_server)) {
        connection_params p;
        p.engine = engine_kind::sqlite;
        p.database = QDir(input.target_server.trimmed()).filePath(year_store::database_name(year)
                                                                    + QStringLiteral(".sqlite"));
        return p;
    }
    return year_store::params(server_entry::parse(input.target_server), year, timeout_of(state));
}

bool server_year_exists(const login_state& state, const copy_input& input)
{
    // For a folder the file itself is asked for, since SQLite by default creates a missing
    // database when it is opened.
    if (is_folder(input.target_server))
        return QFileInfo::exists(server_params(state, input).database);
    return year_store::exists(server_entry::parse(input.target_server), input.target_year.trimmed(),
                              timeout_of(state));
}

// Serves the year and server copies only; the company copy works on the connection it already has.
// The year copy keeps the session's server and changes just the year. The caller owns the result.
std::unique_ptr<connection> open_target(login_state& state, const copy_input& input)
{
    if (input.kind == copy_kind::year)
        return year_store::open(server_entry::parse(state.server_name), input.target_year.trimmed(),
                                timeout_of(state));
    return connection::open(server_params(state, input));
}

bool company_exists(connection& conn, int code)
{
    return conn.scalar(QStringLiteral("SELECT serial FROM company WHERE serial = ?"), {code}).isValid();
}

} // namespace

QString copy_form_name(copy_kind kind)
{
    switch (kind) {
    case copy_kind::year: return QStringLiteral("new_year");
    case copy_kind::company: return QStringLiteral("new_year_company");
    case copy_kind::server: return QStringLiteral("new_server");
    }
    return {};
}

QString copy_form_caption(copy_kind kind)
{
    switch (kind) {
    case copy_kind::year: return QStringLiteral("فرم انتقال اطلاعات پايه به سال مالي ديگر & امكانات");
    case copy_kind::company: return QStringLiteral("فرم انتقال اطلاعات پايه به شركت فعال ديگر & امكانات");
    case copy_kind::server: return QStringLiteral("فرم انتقال اطلاعات پايه به سرور ديگر & امكانات");
    }
    return {};
}

// Returns the first refusal, with the box to focus if there is one, or nothing when the target is
// accepted. The tests run from the boxes to the database, and the later ones lean on the earlier:
// an empty text would turn into 0 in toInt().
std::optional<copy_refusal> check_target(login_state& state, const copy_input& input)
{
    const QString year = input.target_year.trimmed();
    switch (input.kind) {
    case copy_kind::year:
        if (year.isEmpty())
            return copy_refusal{year_missing, QStringLiteral("mnew_year")};
        // Compared as numbers, so 1402 and 01402 are the same year. A text that is no number
        // becomes 0 and is left to valid_year(), which stands before exists() so that no lookup is
        // made for a year it rejects.
        if (year.toInt() == state.current_fiscal_year.trimmed().toInt())
            return copy_refusal{QStringLiteral(" سال مورد نظر نميتواند سال جاري باشد "), QStringLiteral("mnew_year")};
        if (!year_store::valid_year(year)
            || !year_store::exists(server_entry::parse(state.server_name), year, timeout_of(state)))
            return copy_refusal{QStringLiteral(" سال مورد نظر وجود ندارد "), QStringLiteral("mnew_year")};
        return std::nullopt;
    case copy_kind::company: {
        const QString code = input.company_code.trimmed();
        if (code.isEmpty())
            return copy_refusal{QStringLiteral(" شركت مورد نظر وارد نشده است "), QStringLiteral("list_company")};
        if (code.toInt() == state.current_company)
            return copy_refusal{QStringLiteral(" شركت مورد نظر نميتواند شركت جاري باشد "),
                                QStringLiteral("list_company")};
        if (!company_exists(*state.shared_connection, code.toInt()))
            return copy_refusal{QStringLiteral(" شركت مورد نظر تعريف نشده است "), QStringLiteral("list_company")};
        return std::nullopt;
    }
    case copy_kind::server: {
        const QString server = input.target_server.trimmed();
        if (server.isEmpty())
            return copy_refusal{QStringLiteral(" سرور مورد نظر وارد نشده است "), QStringLiteral("mnew_server")};
        if (server.compare(state.server_name.trimmed(), Qt::CaseInsensitive) == 0)
            return copy_refusal{QStringLiteral(" سرور مورد نظر نميتواند سرور جاري باشد "), QStringLiteral("mnew_year")};
        if (year.isEmpty())
            return copy_refusal{year_missing, QStringLiteral("mnew_year")};
        // The tests that reach the other server share one catch: a db_error from any of them is
        // reported as no connection, with no box to focus.
        try {
            if (!year_store::valid_year(year) || !server_year_exists(state, input))
                return copy_refusal{QStringLiteral(" سال مورد نظر وجود ندارد "), QStringLiteral("mnew_year")};
            // list_companies() depends on this test standing after the year's: a refusal returned
            // earlier concerns the server or the year.
            if (input.company_text.trimmed().isEmpty())
                return copy_refusal{QStringLiteral(" شركت مورد نظر وارد نشده است "), QStringLiteral("list_company")};
            auto target = open_target(state, input);
            if (!company_exists(*target, input.company_code.trimmed().toInt()))
                return copy_refusal{QStringLiteral(" شركت مورد نظر بر روي سرور مورد نظر تعريف نشده است "),
                                    QStringLiteral("list_company")};
        } catch (const db_error&) {
            return copy_refusal{no_connection, QString()};
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Kept apart from check_target() because the company copy asks its first question between the two.
std::optional<copy_refusal> check_chosen(const copy_input& input)
{
    if (input.keys.isEmpty())
        return copy_refusal{copy_texts::nothing_chosen, QString()};
    return std::nullopt;
}

copy_report run_copy(login_state& state, const copy_input& input)
{
    return run_copy(state, input, *state.shared_connection, unwatched_progress());
}

copy_report run_copy(login_state& state, const copy_input& input, connection& source, work_progress& progress)
{
    copy_request request;
    request.kind = input.kind;
    request.keys = input.keys;
    request.source_company = state.current_company;
    // The year copy has no company box, so its code is empty and this becomes 0.
    request.target_company = short(input.company_code.trimmed().toInt());
    request.all_companies = input.all_companies;
    const companies::log_actor actor{state.current_user_serial, state.current_user_name, state.current_company};
    const QString company = QString::number(state.current_company);
    const QString year = state.current_fiscal_year.trimmed();

    if (input.kind == copy_kind::company) {
        // The copy and its log row commit together.
        const store::login who{.conn = &source, .company = state.current_company, .actor = actor};
        // The same connection is source and target here; only the two company numbers in the
        // request tell the sides apart.
        return store::logged_write<copy_report>(
            who, QString(), [&](connection& conn) { return copy_base_data(conn, conn, request, progress); },
            store::write_log{QStringLiteral("انتقال اطلاعات پايه"),
                             QStringLiteral(" انتقال اطلاعات پايه كد شركت و سال فعال از ") + company + QStringLiteral(" - ")
                                 + year + QStringLiteral(" به شركت ") + input.company_text.trimmed(),
                             {}});
    }
    // The copy goes into another database; the log row of the source is
    // written once it is done.
    const store::login who{.conn = &source, .company = state.current_company, .actor = actor};
    // With company 3 and years 1402 and 1403 the year copy's row quotes 3 - 1402 and 3 - 1403: the
    // company is the same on both sides.
    const store::write_log log =
        input.kind == copy_kind::year
            ? store::write_log{QStringLiteral("انتقال اطلاعات پايه"),
                               QStringLiteral(" انتقال اطلاعات كد شركت و سال فعال از ") + company
                                   + QStringLiteral(" - ") + year + QStringLiteral(" به كد شركت و سال ") + company
                                   + QStringLiteral(" - ") + input.target_year.trimmed(),
                               {}}
            : store::write_log{QStringLiteral("انتقال"),
                               QStringLiteral(" انتقال اطلاعات از سرور فعال ") + state.server_name.trimmed()
                                   + QStringLiteral(" به سرور ") + input.target_server.trimmed(),
                               {}};
    return store::logged_after<copy_report>(
        who,
        [&] {
            // The target connection is local to this step and goes when it returns; the log row is
            // written on the source connection.
            auto target = open_target(state, input);
            const copy_report report = copy_base_data(source, *target, request, progress);
            progress.check_stop();
            return report;
        },
        log);
}

// conn only borrows: it points at the session's connection or at other, which must stay alive
// until the rows are read. A db_error goes to the caller, and list_companies() turns it into a
// notice.
std::vector<std::pair<QString, int>> target_companies(login_state& state, const copy_input& input)
{
    std::unique_ptr<connection> other;
    connection* conn = state.shared_connection.get();
    if (input.kind == copy_kind::server) {
        other = open_target(state, input);
        conn = other.get();
    }
    std::vector<std::pair<QString, int>> out;
    for (const QVariantList& r : conn->rows(QStringLiteral("SELECT name, serial FROM company ORDER BY serial")))
        out.emplace_back(r.value(0).toString().trimmed(), r.value(1).toInt());
    return out;
}

QStringList copy_years(login_state& state)
{
    QStringList years = year_store::years(server_entry::parse(state.server_name), timeout_of(state));
    std::reverse(years.begin(), years.end());
    return years;
}

void set_server_list_source(std::function<QStringList()> source)
{
    server_list_source() = std::move(source);
}

// Leaves out the session's own server by the same trimmed, case-blind comparison as
// check_target(), so nothing offered is refused as the current server. With srv1 current, the
// source's SRV1, srv2 and a blank entry give srv2 alone. Without a source the list is empty.
QStringList offered_servers(const login_state& state)
{
    QStringList out;
    if (!server_list_source())
        return out;
    for (const QString& s : server_list_source()())
        if (!s.trimmed().isEmpty() && s.trimmed().compare(state.server_name.trimmed(), Qt::CaseInsensitive) != 0)
            out << s.trimmed();
    return out;
}

} // namespace kavon::admin
