/*
 * Moves the login session to another company of the same year, or to a company in another year's
 * database. Both changes check the user, build a complete new login_state and its rights beside
 * the running one, bring the schema current, and log the change in the database they move to. Only
 * then does take_over replace the caller's state, so a refusal or a database error before that
 * point leaves the old session in force. The hooks let the caller watch the steps, replace the
 * upgrade, and refresh the window and its lists.
 */
#include "admin/session_switch.h"

#include <QDir>
#include <algorithm>

#include "access/password_hash.h"
#include "access/right_keys.h"
#include "access/user_repository.h"
#include "access/user_rights.h"
#include "database/maintenance/replication.h"
#include "database/system_log.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/dialect.h"
#include "database/schema_builder.h"
#include "database/store/logged_write.h"
#include "database/year_store.h"
#include "services/login_state.h"

namespace kavon::session {

namespace {

// An SQL NULL becomes an empty string.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Announces the step about to run. A hook that throws db_error stops the change just as a failure
// of the step itself would.
void step(const switch_hooks& hooks, const QString& name)
{
    if (hooks.before_step)
        hooks.before_step(name);
}

void upgrade(const switch_hooks& hooks, connection& conn, short company)
{
    // An installed hook replaces upgrade_schema entirely and is not told the company.
    if (hooks.upgrade) {
        hooks.upgrade(conn);
        return;
    }
    // The whole upgrade; its company-scoped repairs mend the chosen company.
    upgrade_options options;
    options.company = company;
    upgrade_schema(conn, options);
}


// The user's alert interval: the first post of the user in the company
// whose alert is on.
short alarm_interval(connection& conn, short company, const QString& user_name)
{
    // Posts without an interval or with both alert flags off are passed over: if serial 3 has
    // alarm_time 0 and serial 5 has 10 with alarm_fori set, the result is 10. No matching post
    // gives 0.
    const QVariant minutes = conn.scalar(
        QStringLiteral("SELECT alarm_time FROM kavon_adari WHERE company = ? AND name = ? AND alarm_time <> 0 "
                       "AND (alarm_all = 1 OR alarm_fori = 1) ORDER BY serial LIMIT 1"),
        {company, user_name});
    return minutes.isValid() ? short(minutes.toInt()) : short(0);
}

login_state session_for(const login_state& current, connection& conn, short company, const company_row& row,
                        const user_record& user)
{
    // session_for_user sets the alert interval to 0, since it has no connection to read it from;
    // the next line puts in the real value.
    login_state next = session_for_user(current, company, row, user);
    next.alarm_interval_minutes = alarm_interval(conn, company, user.name);
    return next;
}

switch_result refusal(switch_result::outcome why, const QString& message)
{
    switch_result r;
    r.result = why;
    r.message = message;
    return r;
}

// The steps that build the new session, then the change's row in the
// system log of the database it works in, as its user, once they returned.
using built_session = std::pair<login_state, rights_result>;
built_session logged_switch(connection& conn, short company, const user_record& user, const QString& text,
                            const std::function<built_session()>& steps)
{
    // The actor is the user just checked, in the company being entered; the caller's state still
    // describes the session being left.
    const store::login who{.conn = &conn, .company = company, .actor = {user.serial, user.name, company}};
    return store::logged_after<built_session>(who, steps, store::write_log{companies::log_words::change, text, {}});
}

// After every step succeeded: the new session takes over.
void take_over(login_state& state, login_state next, rights_result rights, const switch_hooks& hooks)
{
    // The state goes first, because the hooks below work on the new session: the lists are read
    // through its connection, which after a year change is the target's.
    state = std::move(next);
    current_rights().set(rights);
    if (hooks.apply_rights_to_window)
        hooks.apply_rights_to_window(rights);
    // The lists are caches of the new session: a failure to read them is
    // reported, and the change stands.
    if (hooks.load_lookup_lists && state.shared_connection) {
        try {
            hooks.load_lookup_lists(*state.shared_connection, state);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
}

} // namespace

std::optional<company_row> read_company(connection& conn, short company)
{
    const auto rows = conn.rows(QStringLiteral("SELECT name, description1, description2, description3, arm "
                                               "FROM company WHERE serial = ? ORDER BY name"),
                                {company});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.front();
    // The values are taken by position, so the column order of the SELECT and the order here must
    // change together.
    return company_row{text(r[0]), text(r[1]), text(r[2]), text(r[3]), text(r[4])};
}

login_state session_for_user(const login_state& current, short company, const company_row& row,
                             const user_record& user)
{
    // Starting from a copy carries over whatever is not assigned below, such as the server name,
    // the fiscal year and the connection; a year change replaces the last two itself. current is
    // not modified, so the running session stays usable if a later step fails.
    login_state next = current;
    next.current_company = company;
    next.current_company_name = row.name;
    next.company_header_1 = row.header_1;
    next.company_header_2 = row.header_2;
    next.company_header_3 = row.header_3;
    next.company_logo_path = row.logo;
    next.current_user_serial = user.serial;
    next.current_user_name = user.name;
    next.current_user_computer = user.settings.computer_name;
    next.backup_folder = user.settings.backup_place;
    next.zoom_percent = short(user.settings.zarib_resize);
    next.background_setting = short(user.settings.background_set);
    next.alarm_interval_minutes = 0;
    next.alarm_tick_count = 1;

    const QString instance = server_entry::parse(current.server_name).instance_name();
    const QDir root(data_root::path());
    // With instance SRV and user serial 7 this gives layout_report/SRV-7: grid layouts are kept
    // per user, while the print and export folders are shared by all users of the instance.
    next.grid_layout_folder = root.filePath(QStringLiteral("layout_report/") + instance + u'-'
                                            + QString::number(user.serial));
    next.print_layout_folder = root.filePath(QStringLiteral("layout_print/") + instance);
    next.file_transfer_folder = root.filePath(QStringLiteral("export_place/") + instance);
    // mkpath creates missing parents and accepts a folder that exists, so this can run on each
    // change.
    for (const QString& folder : {next.grid_layout_folder, next.print_layout_folder, next.file_transfer_folder})
        QDir().mkpath(folder);
    // Keys already in the session are kept. They must be present before the callers pass them to
    // compute_rights.
    if (next.right_keys.isEmpty())
        fill_right_keys(next);
    return next;
}

std::vector<company_choice> companies(connection& conn)
{
    std::vector<company_choice> out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT serial, name FROM company ORDER BY serial")))
        out.push_back({short(r[0].toInt()), text(r[1])});
    return out;
}

QStringList year_list(const login_state& state)
{
    QStringList years;
    const server_entry server = server_entry::parse(state.server_name);
    try {
        // The list is fetched whole before the loop starts, so a failed read is reported and
        // returns an empty list. An entry that counts as 0 is left out.
        for (const QString& year : year_store::years(server, state.connect_timeout_text.toInt()))
            if (year_store::valid_year(year) && year.toInt() > 0)
                years << year;
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Sorted as text, newest first: 1403, 1402, 1399.
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

switch_result change_company(login_state& state, short company, const QString& user_name, const QString& password,
                             const switch_hooks& hooks)
{
    // A serial of 0 or below means that no company was chosen.
    if (company <= 0 || !state.shared_connection)
        return refusal(switch_result::outcome::no_company, texts::no_company);
    connection& conn = *state.shared_connection;
    try {
        step(hooks, QStringLiteral("check"));
        user_repository users(conn);
        // The name is trimmed but the password is checked exactly as typed.
        const login_check check = users.check_login(company, user_name.trimmed(), password);
        if (check.outcome == login_outcome::refused)
            return refusal(switch_result::outcome::refused, texts::wrong_password);
        if (check.outcome == login_outcome::disabled)
            return refusal(switch_result::outcome::disabled, texts::disabled_user);
        // A valid user does not prove that the company has a row, and the new session needs its
        // name, headers and logo.
        const std::optional<company_row> row = read_company(conn, company);
        if (!row)
            return refusal(switch_result::outcome::no_company, texts::no_company);

        // The log text takes the old company's name from state, which is still unchanged here. The
        // next and rights inside the lambda are its own; they reach these two names through the
        // returned pair.
        auto [next, rights] = logged_switch(
            conn, company, *check.user,
            QStringLiteral(" تغيير شركت فعال از ") + state.current_company_name.trimmed() + QStringLiteral(" به شركت ")
                + row->name.trimmed(),
            [&] {
                step(hooks, QStringLiteral("state"));
                // The connection and the fiscal year carry over from state, as a company change
                // stays in the same database.
                login_state next = session_for(state, conn, company, *row, *check.user);
                step(hooks, QStringLiteral("rights"));
                rights_result rights = compute_rights(next.right_keys, users.menu_keys(check.user->serial, company));
                step(hooks, QStringLiteral("upgrade"));
                upgrade(hooks, conn, company);
                step(hooks, QStringLiteral("log"));
                return built_session{std::move(next), std::move(rights)};
            });
        take_over(state, std::move(next), std::move(rights), hooks);
    } catch (const db_error& e) {
        report_db_error(e);
        // The error has just been reported, so the refusal carries no text and the form shows
        // nothing further.
        return refusal(switch_result::outcome::failed, {});
    }
    switch_result done;
    done.result = switch_result::outcome::switched;
    done.message = texts::company_changed;
    return done;
}

switch_result change_fiscal_year(login_state& state, const QString& year_text, short company,
                                 const QString& user_name, const QString& password, const switch_hooks& hooks)
{
    const QString year = year_text.trimmed();
    // A blank year changes nothing: without a company it is refused as no_company, otherwise an
    // untouched result without a message goes back.
    if (year.isEmpty())
        return company <= 0 ? refusal(switch_result::outcome::no_company, texts::no_company) : switch_result{};
    const server_entry server = server_entry::parse(state.server_name);
    const int timeout = state.connect_timeout_text.toInt();
    try {
        // The format is tested first, so text that is not a year is never used to look for a
        // database. A lookup that fails is answered like a missing year.
        if (!year_store::valid_year(year) || !year_store::exists(server, year, timeout))
            return refusal(switch_result::outcome::no_year, texts::no_year);
    } catch (const db_error&) {
        return refusal(switch_result::outcome::no_year, texts::no_year);
    }
    // Tested after the year, so when both are wrong the user hears about the year.
    if (company <= 0)
        return refusal(switch_result::outcome::no_company, texts::no_company);

    // The target stays apart from state until take_over; every return before that leaves the
    // session on its present connection.
    std::shared_ptr<connection> target;
    try {
        target = year_store::open(server, year, timeout);
    } catch (const db_error&) {
        return refusal(switch_result::outcome::no_year, texts::no_year);
    }
    try {
        // The user is checked before anything in the target is built or
        // changed, so a refused attempt leaves the target as it was. A
        // target without user or company table has no users either.
        step(hooks, QStringLiteral("check"));
        const dialect& engine = target->sql();
        if (!engine.table_exists(*target, QStringLiteral("carbar"))
            || !engine.table_exists(*target, QStringLiteral("company"))) {
            burn_password_check(password);   // same answer time as a wrong password
            return refusal(switch_result::outcome::refused, texts::no_user_in_year);
        }
        user_repository users(*target);
        // Still empty after the try below means that the name and password matched but the full
        // check could not run on the old layout; it is then made up after the upgrade.
        std::optional<login_check> check;
        try {
            check = users.check_login(company, user_name.trimmed(), password);
        } catch (const db_error&) {
            // The target's user rows predate the current layout: only the
            // name and password can be read before it is brought current.
            if (!users.credentials_match(company, user_name.trimmed(), password))
                return refusal(switch_result::outcome::refused, texts::no_user_in_year);
        }
        // With a full answer at hand, a refused or disabled user and a missing company are all
        // turned away before the upgrade touches the target.
        if (check) {
            if (check->outcome == login_outcome::refused)
                return refusal(switch_result::outcome::refused, texts::no_user_in_year);
            if (check->outcome == login_outcome::disabled)
                return refusal(switch_result::outcome::disabled, texts::disabled_user);
            if (!read_company(*target, company))
                return refusal(switch_result::outcome::no_company, texts::no_company);
        }

        // Brought current before it is read further, as the login does with
        // the year it opens.
        step(hooks, QStringLiteral("upgrade"));
        upgrade(hooks, *target, company);
        // credentials_match vouched only for the name and password. The full check can now tell
        // whether the user is disabled, and it supplies the user record needed below.
        if (!check) {
            check = users.check_login(company, user_name.trimmed(), password);
            if (check->outcome == login_outcome::refused)
                return refusal(switch_result::outcome::refused, texts::no_user_in_year);
            if (check->outcome == login_outcome::disabled)
                return refusal(switch_result::outcome::disabled, texts::disabled_user);
        }
        // Read after the upgrade even if it was found before: the deferred path has not tested the
        // company yet, and the upgrade's repairs may have altered the row.
        const std::optional<company_row> row = read_company(*target, company);
        if (!row)
            return refusal(switch_result::outcome::no_company, texts::no_company);

        auto [next, rights] = logged_switch(
            *target, company, *check->user,
            QStringLiteral(" تغيير شركت و سال فعال از ") + state.current_company_name.trimmed() + QStringLiteral(" - ")
                + state.current_fiscal_year.trimmed() + QStringLiteral(" به شركت و سال ") + row->name.trimmed()
                + QStringLiteral(" - ") + year,
            [&] {
                step(hooks, QStringLiteral("state"));
                login_state next = session_for(state, *target, company, *row, *check->user);
                // session_for copied the year and connection of the session being left, so both
                // are replaced here. Sharing ownership of target keeps it open after this function
                // returns.
                next.current_fiscal_year = year;
                next.shared_connection = target;
                next.replication_present = maintenance::replication_marker(*target);
                next.fill_month_lengths();
                step(hooks, QStringLiteral("rights"));
                rights_result rights = compute_rights(next.right_keys, users.menu_keys(check->user->serial, company));
                step(hooks, QStringLiteral("log"));
                return built_session{std::move(next), std::move(rights)};
            });
        switch_result done;
        // Must be taken before take_over overwrites state, which would drop its hold on the old
        // connection. The caller decides how long to keep it.
        done.retired_connection = state.shared_connection;
        take_over(state, std::move(next), std::move(rights), hooks);
        done.result = switch_result::outcome::switched;
        done.message = texts::year_changed;
        return done;
    } catch (const db_error& e) {
        // Also reached when credentials_match throws inside the handler above, since that handler
        // lies within this try block.
        report_db_error(e);
        return refusal(switch_result::outcome::failed, {});
    }
}

} // namespace kavon::session
