#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace kavon {

class connection;
struct login_state;
struct user_record;

// Registers the administration screens with the main window's form
// registry: "company", "company_collection", "carbar", "carbar_control",
// "company_change" and "new_daftar".
void register_admin_forms();
// Registers the print forms of the administration's registers (their list
// grids as registers); called by register_admin_forms().
void register_admin_prints();

// The first run of a year database, called by the login on the session's
// connection: with no company yet the company screen, then the user screen,
// each modal; with companies but no user only the user screen. The screens
// may change what they show without any right only while the database has
// no company (company screen) or no user (user screen).
void open_first_run_forms(bool company_first);

namespace admin {
// How the main window enters the service mode (its tools menu shown and
// the user screen's item enabled); set by the shell at start-up, called by
// the system information screen's service code.
void set_service_mode_entry(std::function<void()> entry);
// Where the server copy reads the server list from; set by the shell at
// start-up.
void set_server_list_source(std::function<QStringList()> source);
// What a company or year change does to the shared pick lists besides
// reloading them as the login does; set by the shell at start-up.
void set_session_lists_reload(std::function<void(connection&, login_state&)> load_lookup_lists);

// What the login takes of the administration: the companies of the year
// database (serial and name, in the register's order), whether there is any,
// and the session of `user` in `company` built apart from `current` (the
// company's name and headers, the user's own values and folders).
std::vector<std::pair<short, QString>> login_companies(connection& conn);
bool any_company(connection& conn);
login_state login_session(connection& conn, const login_state& current, short company, const user_record& user);
// The keyboard-layout probe of this client, and whether the company's
// system log holds clients of both layouts (the midday warning).
QString keyboard_probe();
bool mixed_keyboard_clients(connection& conn, short company);
} // namespace admin

} // namespace kavon
