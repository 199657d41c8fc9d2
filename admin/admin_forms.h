#pragma once
#include <QStringList>
#include <functional>

namespace kavon {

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
} // namespace admin

} // namespace kavon
