#pragma once
#include <QString>

class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
}

namespace kavon::kit {

class log_screen;

// A log screen's print form: the listed rows as a register (row number,
// date and time, user, action, description) under its title, the screen's
// first and last date and chosen user in its header fields `mdate1`,
// `mdate2`, `mcarbar` after the labels ": از تاريخ", ": تا تاريخ",
// ": نام كاربر".
struct log_print_form {
    QString name;    // the form's name, also its layout file's
    QString title;
};
print_form_def log_print_def(const log_print_form& form);

// The header texts of a log screen: its two dates as its boxes show them
// and its chosen user's trimmed name (empty for every user).
struct log_print_header {
    QString mdate1, mdate2, mcarbar;
};
log_print_header log_print_header_of(const log_screen& screen);

// The print form over the screen's listed rows, in its preview window;
// null (nothing shown) while the grid lists nothing.
QWidget* show_log_print(const log_screen& screen, const report_context& context, const log_print_form& form);

} // namespace kavon::kit
