#pragma once
#include <QString>
#include <optional>

#include "access/user_repository.h"
#include "database/store/save_outcome.h"
#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::admin {

class rights_ticks;

namespace user_texts {
inline const QString caption = QStringLiteral("تعريف كاربر & امكانات");
inline const QString& name_missing = user_refusals::name_missing;
inline const QString company_missing = QStringLiteral(" نام شركت وارد نشده است .... ");
inline const QString& no_right = user_refusals::no_right;
inline const QString& short_password_1 = user_refusals::short_password_1;
inline const QString& short_password_2 = user_refusals::short_password_2;
inline const QString& name_taken_1 = user_refusals::name_taken_1;
inline const QString& name_taken_2 = user_refusals::name_taken_2;
inline const QString history_1 = QStringLiteral(" كاربر داراي سابقه  ثبت ميباشد امكان تغيير نام  كاربر وجود ندارد ");
inline const QString history_2 = QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString stale_1 = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است ");
inline const QString stale_2 = QStringLiteral(" آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
inline const QString log_text = QStringLiteral(" تعريف كاربر با نام ");
} // namespace user_texts

// The lock-out guards: the right that lets a user manage users.
inline const QString admin_right_key = QStringLiteral("menu_amkan_carbar");
namespace user_texts {
inline const QString self_delete = QStringLiteral(" كاربر جاري را نميتوان حذف نمود .... ");
inline const QString self_strip = QStringLiteral(" دسترسي تعريف كاربر را نميتوان از كاربر جاري گرفت .... ");
inline const QString last_admin = QStringLiteral(
    " اين كاربر تنها كاربر داراي دسترسي تعريف كاربر در اين شركت ميباشد .... امكان حذف يا گرفتن اين دسترسي وجود ندارد ");
} // namespace user_texts

// The shortest password the user screen sets (trimmed).
constexpr int shortest_password = 5;

// What the user screen's boxes hold.
struct user_form {
    QString name;
    QString password;        // empty: a stored user keeps its password
    short company = 0;
    QString computer_name;
    int zarib_resize = 25;
    bool active = false;
    QString backup_place;    // stored as typed
    QString attach;
};

// The user screen's rules, free of widgets and of messages: the history
// check, the checks before a save, the save and the delete, each written by
// the register store (one transaction under the users' lock, with its log
// row); the user's rows, one per right, come from the user repository. A
// refusal comes back in the outcome with its text; the screen shows it.
class user_rules {
public:
    user_rules(connection& conn, companies::log_actor actor) : conn_(conn), actor_(std::move(actor)) {}

    // The message of the first module log that holds a row of the user, in
    // their fixed order; empty when the user has no history. The system log
    // and the mail, fax and SMS logs do not count.
    QString history(int serial);

    // Why the delete of `serial` is refused before it is asked: a user with
    // history cannot go. Empty for the acting user, whose delete is asked
    // and then refused with the self-delete reason, whatever its history.
    QString delete_refusal(int serial);

    // Saves the form and the ticked rights: a new user when `loaded` is
    // empty, else the loaded user. A user with history keeps the name it
    // was loaded with once the question is agreed to (`agreed` holds the
    // store's in-use answer; before that the save asks). The serial of a new
    // user is taken under the lock inside the saving transaction; a stored
    // user's save first checks, inside that transaction, that the rows of
    // its serial are still the user it loaded (vanished: gone or another
    // user; changed: the values this screen owns changed meanwhile). The
    // columns other screens own (mail account, background, message flag)
    // keep their stored values. The acting user keeps the right to manage
    // users, and so does the last user of a company holding it. `done`
    // carries the serial.
    store::save_outcome save(const user_form& form, const rights_ticks& ticks, const std::optional<user_record>& loaded,
                             const store::answers& agreed = {});

    // Deletes the loaded user (after the caller's confirmation): refused for
    // a user with history, for the acting user and for the last user of its
    // company holding the right to manage users.
    store::save_outcome remove(const user_record& loaded);

    // Whether `serial` is the only user of `company` holding the right to
    // manage users.
    bool last_admin_of(short company, int serial);

private:
    connection& conn_;
    companies::log_actor actor_;
};

} // namespace kavon::admin
