#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace kavon {

struct login_state;
class connection;

// Start-up steps before the login form: markers, program folders and the
// login state's values for the time before login.
void prepare_before_login(login_state& state);

// The program folders below the data root, made when missing.
QStringList program_folders();
void make_program_folders();

// The one-in-ten reminder after login: `draw` gives an integer 0..9 (seeded
// from the clock in the program, fixed in tests); returns the messages to show.
QStringList occasional_reminders(const login_state& state, const std::function<int()>& draw);

// After-login values read from the year database: the backup hour.
void read_after_login(connection& conn, login_state& state);

// The financial dashboard opens once per user: true when the user's flag
// asks for it. mark_dashboard_seen() sets the flag on every row of the user.
bool dashboard_due(connection& conn, const login_state& state);
void mark_dashboard_seen(connection& conn, const login_state& state);

// The Exit command's question and its logout row.
QString exit_question();
void write_logout(connection& conn, const login_state& state);

} // namespace kavon
