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

// The two screens that edit the company's settings row: the automation's
// (`kavon_auto_setup`) and the secretariat's (`kavon_setup`). Each owns its
// own columns of the one row and keeps the others'.
enum class settings_edition { automation, secretariat };

// The settings row of a company (`kavon_setup`).
struct automation_settings {
    int check_no_daftar = 1;      // register mode: the automation offers 1, 2, 3; the secretariat 0 to 5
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
// The right of the secretariat's settings menu item.
inline const QString secretariat_setup_right = QStringLiteral("menu_kavon_setup");

namespace settings_texts {
inline const QString log_attach = QStringLiteral(" تنظيمات سيستم کاونخانه ");
inline const QString tablo_too_long = QStringLiteral(" متن تابلوي اعلانات بيش از 100 حرف است .... ذخيره امكان پذير نيست ");
} // namespace settings_texts

// The register mode the automation's save writes: the ticked box (1, 2 or
// 3); with none ticked, a stored mode of the secretariat edition (4, 5)
// stays, any other becomes 1.
int register_mode_to_store(int ticked, int stored);
// The register mode the secretariat's save writes: the ticked box, 0 to 5
// (0: none ticked, which the letter screens then refuse to number).
int secretariat_mode_to_store(int ticked);

// The company's settings row as the settings page owns it: every column
// but `delete_arja` (shown and kept); a save writes the edit flags and
// `check_base_copy` as 0 and the register mode through
// register_mode_to_store; the log row goes to the automation's log.
const store::settings_decl& automation_settings_row();
// The company's settings row as the secretariat's page owns it: the
// register mode 0 to 5, the report-date pair, the two outgoing switches,
// the date control, the first numbers and the notice board; the edit flags
// and `check_base_copy` written 0; `delete_arja` and the automation's typed
// number switches (`in_nameh_*`) kept as stored.
const store::settings_decl& secretariat_settings_row();
const store::settings_decl& settings_row_of(settings_edition edition);

// Reads and writes the settings row of one company as one edition's screen
// owns it. Both editions refuse a first number below 1 (an empty box or
// one that is not digits only reads 0), naming its box.
class automation_settings_store {
public:
    automation_settings_store(connection& conn, short company, settings_edition edition = settings_edition::automation)
        : conn_(conn), company_(company), edition_(edition) {}

    // The company's row; a row of defaults is stored first when there is none.
    automation_settings load();
    // The company's row without storing one: the table's defaults when
    // there is none (a report reads so).
    automation_settings peek() const;
    // Writes the edition's columns (the edit flags and `check_base_copy` 0,
    // the others as stored) and the log row, in one transaction. Returns a
    // refusal text (nothing written) or an empty text.
    QString save(const automation_settings& settings, const companies::log_actor& actor);

private:
    connection& conn_;
    short company_;
    settings_edition edition_;
};

} // namespace kavon::secretariat
