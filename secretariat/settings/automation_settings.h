#pragma once
#include <QString>

namespace kavon {
class connection;
namespace companies {
struct log_actor;
}
namespace store {
struct settings_decl;
}
}

namespace kavon::secretariat {

// The automation's settings row of a company (`kavon_setup`).
struct automation_settings {
    int check_no_daftar = 1;      // register mode: 1, 2, 3 here; 4 and 5 are the secretariat edition's
    qint64 first_in = 1, first_out = 1, first_int = 1;
    bool in_nameh_in = false, in_nameh_out = false, in_nameh_int = false;
    bool control_date = false;
    int check_date_report = 1;    // 1: first and last document's dates; 2: the last one's
    bool check_clear_screen = true;
    bool check_radif_nameh = true;
    bool delete_arja = true;      // shown, never changed here
    QString tablo;                // notice board

    bool operator==(const automation_settings&) const = default;
};

// The right of the settings menu item; the screens it leads to (chart,
// posts) change data under it as well.
inline const QString automation_setup_right = QStringLiteral("menu_kavon_auto_setup");

namespace settings_texts {
inline const QString log_attach = QStringLiteral(" تنظيمات سيستم کاونخانه ");
inline const QString tablo_too_long = QStringLiteral(" متن تابلوي اعلانات بيش از 100 حرف است .... ذخيره امكان پذير نيست ");
} // namespace settings_texts

// The register mode a save writes: the ticked box (1, 2 or 3); with none
// ticked, a stored mode of the secretariat edition (4, 5) stays, any other
// becomes 1.
int register_mode_to_store(int ticked, int stored);

// The company's settings row as the settings page owns it: every column
// but `delete_arja` (shown and kept); a save writes the edit flags and
// `check_base_copy` as 0 and the register mode through
// register_mode_to_store; the log row goes to the automation's log.
const store::settings_decl& automation_settings_row();

// Reads and writes the settings row of one company.
class automation_settings_store {
public:
    automation_settings_store(connection& conn, short company) : conn_(conn), company_(company) {}

    // The company's row; a row of defaults is stored first when there is none.
    automation_settings load();
    // The company's row without storing one: the table's defaults when
    // there is none (a report reads so).
    automation_settings peek() const;
    // Writes every column (the edit flags and `check_base_copy` 0,
    // `delete_arja` as stored) and the log row, in one transaction. Returns
    // a refusal text (nothing written) or an empty text.
    QString save(const automation_settings& settings, const companies::log_actor& actor);

private:
    connection& conn_;
    short company_;
};

} // namespace kavon::secretariat
