#pragma once
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kavon {

struct login_state;
class connection;

// Qt's own texts (standard buttons, context menus, file and colour dialogs)
// in Persian, from Qt's translation folder, and where that lacks a text,
// from the program's own translation; false when Qt's file is missing.
bool install_qt_translation();

// The program's own window icon (the first letter of its name on the
// colours of the main window's background card), drawn at run time when
// it is first asked for.
QIcon program_icon();

// Runs `then` once, from the event loop, after `window` has been painted
// for the first time: what the program needs only after the login is made
// while the login window is already on the screen.
void after_first_paint(QWidget& window, std::function<void()> then);

// Start-up steps before the login form: markers, program folders and the
// login state's values for the time before login.
void prepare_before_login(login_state& state);

// The program folders below the data root, made when missing.
QStringList program_folders();
void make_program_folders();

// The one-in-ten reminder after login: `draw` gives an integer 0..9 (seeded
// from the clock in the program, fixed in tests); returns the messages to show.
// `encryption` gives the encryption report for a user who may see it, empty
// while the year databases are protected or for any other user.
QStringList occasional_reminders(const login_state& state, const std::function<int()>& draw,
                                 const std::function<QString()>& encryption = {});

// After-login values read from the year database: the backup hour.
void read_after_login(connection& conn, login_state& state);

// The financial dashboard opens once per user: true when the user's flag
// asks for it. mark_dashboard_seen() sets the flag on every row of the user.
bool dashboard_due(connection& conn, const login_state& state);
void mark_dashboard_seen(connection& conn, const login_state& state);

// The steps after the login that read or write the year database, in this
// order: the settings (read_after_login), showing the main window, the inbox
// alert's set-up, the dashboard (opened when the screen exists, the user
// holds its right and it is due; its flag spent only when it opened). A
// database error in one step is reported through the error reporter and
// the next step still runs: the program stays up.
struct after_login_steps {
    std::function<void()> show_window;
    std::function<void(connection&)> set_up_inbox_alert;
    std::function<bool()> dashboard_exists;
    // True when the dashboard opened.
    std::function<bool()> open_dashboard;
};
void run_after_login(connection& conn, login_state& state, const after_login_steps& steps);

// The Exit command's question and its logout row.
QString exit_question();
void write_logout(connection& conn, const login_state& state);

} // namespace kavon
