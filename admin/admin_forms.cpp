/*
 * Makes the administration screens known to the form registry and gives the login what it needs
 * from this area. register_admin_forms() stores a factory under each screen name and also
 * registers the grid prints and the usage entries. open_first_run_forms() bypasses the registry
 * and builds the company and user screens itself, because no user is logged in yet. The functions
 * in the admin namespace pass the login's questions on to the company register, the session code
 * and the system information rules.
 */
#include "admin/admin_forms.h"
#include "admin/admin_usage.h"

#include <memory>

#include "access/user_repository.h"
#include "admin/backup_form.h"
#include "admin/base_copy_form.h"
#include "admin/carbar_control_form.h"
#include "admin/carbar_form.h"
#include "admin/company_collection_form.h"
#include "admin/company_form.h"
#include "admin/session_forms.h"
#include "kit/grid/grid_print.h"
#include "kit/opener.h"
#include "admin/update_database_form.h"
#include "admin/personal_settings_form.h"
#include "admin/system_info_form.h"
#include "admin/system_info_rules.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon {

void register_admin_forms()
{
    // The factories stored below run when a screen is opened, so each takes current_login() as it
    // stands at that moment, not at registration.
    form_registry& r = form_registry::instance();
    kit::add_record_screen<admin::company_form>(QStringLiteral("company"), false);
    kit::add_record_screen<admin::company_collection_form>(QStringLiteral("company_collection"), true);
    kit::add_record_screen<admin::carbar_form>(QStringLiteral("carbar"), false);
    r.add(QStringLiteral("carbar_control"), [](const form_args&) -> QWidget* {
        return new admin::carbar_control_form(current_login());
    });
    r.add(QStringLiteral("company_change"), [](const form_args&) -> QWidget* {
        return new admin::company_change_form(current_login());
    });
    r.add(QStringLiteral("new_daftar"), [](const form_args&) -> QWidget* {
        return new admin::new_daftar_form(current_login());
    });
    r.add(QStringLiteral("BACKUP_system"), [](const form_args&) -> QWidget* {
        return new admin::backup_form(current_login());
    });
    // One factory per kind; the kind is captured by value because the factory is called long after
    // the loop variable is gone.
    for (const copy_kind kind : {copy_kind::year, copy_kind::company, copy_kind::server})
        r.add(admin::copy_form_name(kind), [kind](const form_args&) -> QWidget* {
            auto* form = new admin::base_copy_form(kind, current_login());
            set_child_form(form);
            return form;
        });
    r.add(QStringLiteral("update_database"), [](const form_args&) -> QWidget* {
        return new admin::update_database_form(current_login());
    });
    r.add(QStringLiteral("information"), [](const form_args&) -> QWidget* {
        auto* form = new admin::system_info_form(current_login());
        set_child_form(form);
        return form;
    });
    r.add(QStringLiteral("information_riz"), [](const form_args&) -> QWidget* {
        return new admin::personal_settings_form(current_login());
    });
    register_admin_prints();
    register_admin_usage();
}

// The first name of each entry repeats a screen name from register_admin_forms(), so the two are
// changed together.
void register_admin_prints()
{
    // The registers of the administration print their list grids.
    kit::add_grid_print({QStringLiteral("company"), QStringLiteral("SSDBGrid2"), QStringLiteral("company_REP")});
    kit::add_grid_print({QStringLiteral("company_collection"), QStringLiteral("SSDBGrid2"),
                         QStringLiteral("company_collection_REP")});
    kit::add_grid_print({QStringLiteral("carbar"), QStringLiteral("SSDBGrid2"), QStringLiteral("carbar_REP")});
    kit::add_grid_print({QStringLiteral("carbar_control"), QStringLiteral("SSDBGrid1"), QStringLiteral("carbar_control_REP")});
}

void open_first_run_forms(bool company_first)
{
    // Before a user exists there is no session: the screens work on a state
    // of their own, on the session's connection when the login has opened
    // one, else on a connection to the server and year the login chose.
    login_state state = current_login();
    try {
        // A connection opened here is put into the local copy of the login state only. toInt()
        // gives 0 when the timeout text is not a number.
        if (!state.shared_connection)
            state.shared_connection = year_store::open(server_entry::parse(state.server_name),
                                                       state.current_fiscal_year,
                                                       state.connect_timeout_text.toInt());
        connection& conn = *state.shared_connection;
        if (company_first) {
            kit::screen_access access;
            // Asked of the database and not taken from company_first: if a company is already
            // stored, the screen opens under the ordinary right tests.
            access.first_run = !companies::company_register(conn).any();
            // The form is destroyed at the end of this block, before the user screen is built. The
            // state is declared outside the try and so outlives both forms.
            auto form = std::make_unique<admin::company_form>(state, access);
            show_form(form.get());
        }
        // Decided afresh, since the two screens can differ: with no company but one user stored,
        // the company screen gets first_run true and this one false.
        kit::screen_access access;
        access.first_run = !user_repository(conn).any_user();
        auto form = std::make_unique<admin::carbar_form>(state, access);
        show_form(form.get());
    } catch (const db_error& e) {
        // Also catches failures of the two queries and of the connection. An error in the company
        // step skips the user screen as well.
        report_db_error(e);
    }
}

namespace admin {

void set_session_lists_reload(std::function<void(connection&, login_state&)> load_lookup_lists)
{
    // set_session_hooks() takes the whole set, so the current hooks are read first and one is
    // replaced; starting from an empty set would drop the others.
    session::switch_hooks hooks = session_hooks();
    hooks.load_lookup_lists = std::move(load_lookup_lists);
    set_session_hooks(std::move(hooks));
}

std::vector<std::pair<short, QString>> login_companies(connection& conn)
{
    std::vector<std::pair<short, QString>> out;
    for (const companies::company_record& c : companies::company_register(conn).list())
        out.emplace_back(c.serial, c.name);
    return out;
}

bool any_company(connection& conn) { return companies::company_register(conn).any(); }

login_state login_session(connection& conn, const login_state& current, short company, const user_record& user)
{
    const auto row = session::read_company(conn, company);
    // A company without a row does not stop the login: the session is then built from a default
    // company_row.
    return session::session_for_user(current, company, row.value_or(session::company_row{}), user);
}

QString keyboard_probe() { return system_info::keyboard_probe(); }

bool mixed_keyboard_clients(connection& conn, short company)
{
    return system_info::mixed_keyboard_clients(conn, company);
}

} // namespace admin

} // namespace kavon
