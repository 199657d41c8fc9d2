#pragma once
#include "database/work_progress.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "database/copy/base_copy.h"

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::admin {

// What a copy screen holds when its confirm button is pressed.
struct copy_input {
    copy_kind kind = copy_kind::company;
    QString target_server;     // the server copy: a server entry, or a data folder of the embedded store
    QString target_year;       // the year and server copies
    QString company_text;      // the company and server copies: the name the company box shows
    QString company_code;      // the code picked in the company box
    bool all_companies = false;
    QStringList keys;          // the picker's rows in order
};

// A check that stops the copy: the message and the box that gets the focus
// (empty: the focus stays).
struct copy_refusal {
    QString message;
    QString focus;
};

namespace copy_questions {
inline const QString first =
    QStringLiteral(" انتقال اطلاعات ممكن است صدمات جبران ناپذيري به اطلاعات مقصد وارد نمايد حتما قبل از انتقال "
                   "اطلاعات از اطلاعات مقصد يك نسخه كپي تهيه نماييد  \n انتقال اطلاعات به كد شركت مقصد صورت "
                   "ميگيرد به كد شركت مقصد دقت داشته باشيد ");
inline const QString second = QStringLiteral(
    " انتقال اطلاعات ممکن است وقت گير باشد ..... توجه داشته باشيد اطلاعات پايه قبلي حذف ميگردند ");
} // namespace copy_questions

// The screens' names and captions, by kind.
QString copy_form_name(copy_kind kind);
QString copy_form_caption(copy_kind kind);

// The checks of the copy in the screen's order, before any question; the
// first that fails, or nothing when the copy may go on. The company copy
// asks its first question before the check for an empty picker: that check
// is `check_chosen`.
std::optional<copy_refusal> check_target(login_state& state, const copy_input& input);
std::optional<copy_refusal> check_chosen(const copy_input& input);

// Runs the copy and writes its system-log row (in the current year
// database, whatever failed); the groups that were not copied.
copy_report run_copy(login_state& state, const copy_input& input);
// The same on `source`, a connection to the current year of the copy's own
// (the screen's copy runs beside the window), telling `progress` how far it
// is; a stop rolls the copy back and writes no log row.
copy_report run_copy(login_state& state, const copy_input& input, connection& source, work_progress& progress);

// The companies of the target (name, code) for the company box: the current
// year database for the company copy, the target year for the server copy.
std::vector<std::pair<QString, int>> target_companies(login_state& state, const copy_input& input);

// Years of the current server other than... every year database the server
// holds, newest first (the current one included: the copy refuses it).
QStringList copy_years(login_state& state);

// The servers the server copy offers: the server list's entries other than
// the one logged in to. The shell installs where the list comes from
// (set_server_list_source, admin_forms.h).
QStringList offered_servers(const login_state& state);

} // namespace kavon::admin
