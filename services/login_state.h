#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace kavon {

class connection;
class lookup_lists;

// Who is logged in, where, and with which folders: one object, built by the
// login and by a company or fiscal-year change, handed to whatever needs it.
// Field names follow the system's own vocabulary.
struct login_state {
    // Values as they stand before login.
    login_state();

    short current_company = 1;
    QString current_fiscal_year;
    int current_user_serial = 1;
    QString current_user_name;
    QString current_user_computer;
    QString current_company_name;
    QString company_header_1;
    QString company_header_2;
    QString company_header_3;
    QString company_logo_path;
    short zoom_percent = 0;
    short background_setting = 0;
    QString backup_folder;
    QString today_persian;
    QString edition_code = QStringLiteral("KAVON");
    QString grid_layout_folder;
    QString print_layout_folder;
    QString file_transfer_folder;
    QString temp_folder;
    short replication_present = 0;
    short alarm_interval_minutes = 0;
    short alarm_tick_count = 0;
    QString backup_hour;
    QString server_name;
    QString login_server_text;
    QString login_timeout_text = QStringLiteral("0");
    QString backup_server_name;
    QString connect_timeout_text;
    QString year_list_line;
    QString invalid_value_message;
    bool show_print_time = true;
    std::array<QString, 12> month_names;
    std::array<QString, 12> month_lengths;
    long open_voucher_serial = 0;
    long open_sale_document = 0;
    QStringList right_keys;
    short dialog_answer = 0;

    // Marker files found at start-up.
    bool single_company_mode = false;   // "password.txt"
    bool cinema_marker = false;         // "cinema.txt"
    bool velmora_marker = false;        // "velmora.txt"

    // The one shared connection of the session (null before login).
    std::shared_ptr<kavon::connection> shared_connection;
    // The shared pick lists of the session (loaded at login and at every
    // company or year change).
    std::shared_ptr<kavon::lookup_lists> lookup;

    // Month lengths as they are after login (Esfand's length follows the
    // calendar of the fiscal year).
    void fill_month_lengths();
};

// The process's current login state. Screens receive it from their opener;
// this accessor exists for the few places (timers, toolbar) that act on
// whatever session is current.
login_state& current_login();

} // namespace kavon
