#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include "database/system_log.h"

namespace kavon {

class connection;
struct login_state;

// The rules of the system information screen, without widgets.
namespace system_info {

// The seven week days of the first-day list; row i is day number i + 1.
const QStringList& week_days();
// The list row of a stored day number; any other number shows the first.
QString week_day_text(int number);
// The number of a list text; a text not in the list gives 1.
int week_day_number(const QString& text);

int first_day_of_year(connection& conn);
// Stores the day of the list text in the one settings row; returns it.
int store_first_day_of_year(connection& conn, const QString& text);

// The zoom rows offered, and storing the chosen zoom on every row of the
// user and in the session (screens opened from now on use it).
const QStringList& zoom_rows();
void store_zoom(connection& conn, login_state& state, const QString& zoom_text);

// Deletes the files (not the folders) of the grid-layout folder; returns
// how many there were.
int delete_grid_layouts(const QString& folder);

namespace texts {
inline const QString layouts_deleted = QStringLiteral(" عمل حذف انجام گرديد ");
inline const QString no_layouts = QStringLiteral(" در مسير مشخص شده فايلي وجود ندارد ");
inline const QString help_installed = QStringLiteral(" راهنماي سيستم نصب شده ميباشد ");
inline const QString help_missing =
    QStringLiteral("  فايل help_account_data.mdf در مسير مشخص شده وجود ندارد ....  ");
inline const QString sure = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString done = QStringLiteral(" انجام گرديد ");
inline const QString converted = QStringLiteral(" بروز آوري انجام گرديد ");
inline const QString statement_refused = QStringLiteral(" امکان دسترسي نداريد ");
inline const QString no_row_identifiers =
    QStringLiteral(" بانک اطلاعاتي محلي شناسه رديف خود را دارد و تغييري داده نشد ");
inline const QString bad_address = QStringLiteral(" آدرس دريافت برنامه پشتيباني از راه دور معتبر نيست ");
// The Persian-keyboard test; a zero-width non-joiner inside the word.
inline const QString keyboard_converter_installed = QStringLiteral(" فارسي\u200Cساز نصب شده است ");
inline const QString keyboard_converter_missing = QStringLiteral(" فارسي\u200Cساز نصب نشده است ");
} // namespace texts

// The service code: its argon2id hash is the installation setting
// `service_code`; without the setting no code opens the service mode.
bool service_code_matches(const QString& typed);
// Stores the hash of a new service code in the installation settings.
bool set_service_code(const QString& code, QString* error = nullptr);

// The Persian-keyboard test. The keys the test types are not simulated
// here: the keyboard probe is the client's setting `farsi_saz`, the text the
// ";" key gives under the Persian layout. The result of what the test box
// received: the Arabic kaf means the converter is installed, the keheh that
// it is not; anything else says nothing (empty).
QString keyboard_probe();
QString keyboard_test_message(const QString& received);
// Whether the company's system log holds clients with the converter
// ("دارد") and clients without it ("ندارد"): the mixed network the midday
// warning is about.
bool mixed_keyboard_clients(connection& conn, short company);

// The remote-support download address of the installation settings; only
// an https address is opened (an empty URL otherwise).
QUrl remote_support_address();

// The help database beside the year databases: whether it is there, and
// installing it from the file the chosen folder holds (SQLite:
// help_account_data.sqlite copied; PostgreSQL: help_account_data.dump
// restored into a new database). Returns the refusal, or empty.
bool help_database_installed(connection& conn);
QString install_help_database(connection& conn, const QString& folder);

// Runs the statement box's text: only for a user holding the administrator
// right, in a transaction, the statement written to the system log with it.
// Returns the refusal or the engine's reason; empty when it ran.
QString run_statement(connection& conn, const companies::log_actor& actor, bool administrator,
                      const QString& statement);

} // namespace system_info
} // namespace kavon
