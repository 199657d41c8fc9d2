#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavon {

class connection;
class rights_result;
struct login_state;
struct user_record;

namespace session {

// The company's name and report header lines as a session shows them.
struct company_row {
    QString name, header_1, header_2, header_3, logo;
};
std::optional<company_row> read_company(connection& conn, short company);

// The login state of `user` in `company`: company name and report headers,
// the user's own values, the per-server and per-user folders (made when
// missing). Built apart from `current`, which is left as it is; the alert
// interval is the caller's to set, since login and change read it apart.
login_state session_for_user(const login_state& current, short company, const company_row& row,
                             const user_record& user);

// A company as the change screens offer it.
struct company_choice {
    short serial = 0;
    QString name;
};

// The texts of the change screens.
namespace texts {
inline const QString no_company = QStringLiteral(" نام شركت وارد نشده است .... ");
inline const QString wrong_password = QStringLiteral(" رمز عبور معتبر نميباشد ");
inline const QString disabled_user = QStringLiteral(" كاربر غير فعال ميباشد امكان وارد شدن با اين رمز وجود ندارد ");
inline const QString company_changed = QStringLiteral(" تغيير شركت فعال صورت پذيرفت ");
inline const QString no_year = QStringLiteral("سال مالي وجود ندارد");
inline const QString year_found = QStringLiteral("سال مالي وجود دارد");
inline const QString no_user_in_year = QStringLiteral(" كاربر با اين رمز وجود ندارد ");
inline const QString year_changed = QStringLiteral("وارد سال مالي جديد شديم ");
} // namespace texts

// What a change can be told to do besides its own steps. Each hook that is
// unset is skipped, but `upgrade`, which defaults to bringing the year
// database's whole layout current.
struct switch_hooks {
    // Brings the (target) year database to the current layout.
    std::function<void(connection&)> upgrade;
    // Reloads the main window's shared pick lists for the new session. Runs
    // after the new session is in place.
    std::function<void(connection&, login_state&)> load_lookup_lists;
    // Switches the main window's menus and toolbar to the new rights.
    std::function<void(const rights_result&)> apply_rights_to_window;
    // Called with each step's name before the step runs ("check", "state",
    // "rights", "upgrade", "log"); lets tests break a change midway.
    std::function<void(const QString& step)> before_step;
};

struct switch_result {
    enum class outcome {
        switched,
        nothing,        // nothing chosen: nothing happens
        no_company,     // no company chosen (message)
        no_year,        // the year database does not exist (notice)
        refused,        // unknown user or wrong password (notice)
        disabled,       // the user is disabled (message)
        failed          // a step failed; the error has been reported
    };
    outcome result = outcome::nothing;
    QString message;   // what to show for every outcome but switched, nothing and failed
    // The connection the session left (fiscal-year change): the caller drops
    // it once every screen that used it has closed.
    std::shared_ptr<connection> retired_connection;
};

// The companies of a year database in code order.
std::vector<company_choice> companies(connection& conn);

// Years whose database exists on the session's server (`account` and four
// digits, the year above 0), newest first.
QStringList year_list(const login_state& state);

// Moves the session to another company of the same year database. The user
// (name and password) is checked among the target company's users; the new
// session is built apart (user, folders, company name and report headers,
// alert interval, rights), the layout upgrade runs, the change is logged in
// the year database, and only then does the new session replace `state`.
// A refusal or a failure leaves `state` and the rights as they were.
switch_result change_company(login_state& state, short company, const QString& user_name,
                             const QString& password, const switch_hooks& hooks = {});

// Moves the session into another year database of the same server and into
// a company of it: the target year's database is opened and brought current,
// the user is checked in its `carbar`, the new session is built from the
// target (headers, logo and alert interval included), the change is logged
// in the target database, and only then is the session's connection
// replaced. A refusal or a failure leaves the session where it was.
switch_result change_fiscal_year(login_state& state, const QString& year, short company, const QString& user_name,
                                 const QString& password, const switch_hooks& hooks = {});

} // namespace session
} // namespace kavon
