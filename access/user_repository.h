#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/save_outcome.h"

namespace kavon {

class connection;

// A granted menu right as stored: caption and key.
struct user_menu_right {
    QString caption;   // name_ability
    QString key;       // menu_ability
};

// A granted report right as stored: report title and module word.
struct user_report_right {
    QString caption;       // name_report
    QString module_word;   // name_latin
};

// The user's mail account and standard mail (held by the user screen,
// written by the e-mail screen).
struct user_mail_settings {
    QString display_name, user_name, server, address, port;
    // The account's password as stored: sealed with the installation key
    // (access/outside_secret.h), never as typed. set_pass_word() seals what
    // the user typed; only the sending code opens it.
    QString sealed_pass_word;
    void set_pass_word(const QString& typed);
    qint64 ssl = 0;
    QString file_attach1, file_attach2, file_attach3, subject, body;
};

// The values a user repeats on every one of its rows.
struct user_settings {
    QString attach;                 // free note
    short supervisor = 0;
    QString layout_report, layout_print, backup_place, export_place;
    short active = 0;               // 1: the user is disabled
    short message = 1;              // 1: accepts messages from other users
    int zarib_resize = 25;          // zoom step 0, 12, 25, 50, 75
    QString computer_name;
    int background = 0;
    int background_set = 0;
    user_mail_settings mail;
    int dashbord = 0;               // 0: open the dashboard once at next start
};

struct user_record {
    int serial = 0;                 // 0: not stored yet
    QString name;
    short company = 0;
    user_settings settings;
    std::vector<user_menu_right> menu_rights;     // radif order
    std::vector<user_report_right> report_rights;

    bool is_disabled() const { return settings.active == 1; }
};

enum class login_outcome {
    accepted,   // user found and password right
    refused,    // unknown user or wrong password: one answer for both
    disabled    // password right but the user is disabled
};

struct login_check {
    login_outcome outcome = login_outcome::refused;
    std::optional<user_record> user;   // only when accepted
};

// Why the repository refuses a save, worded as the user screen shows it.
namespace user_refusals {
inline const QString name_missing = QStringLiteral(" نام كاربر وارد نشده است .... ");
inline const QString no_right = QStringLiteral(" دسترسي انتخاب نشده است .... ");
inline const QString short_password_1 = QStringLiteral(" كلمه عبور بايد بيشتر از 4 کارکتر باشد ");
inline const QString short_password_2 = QStringLiteral(" امكان ذخيره آن وجود ندارد ");
inline const QString name_taken_1 = QStringLiteral(" كاربري با اين نام در اين شركت تعريف شده است ");
inline const QString name_taken_2 = QStringLiteral(" امكان تعريف مجدد با اين نام وجود ندارد ");
// The two-part texts as one message.
QString short_password();
QString name_taken();
} // namespace user_refusals

// One line of a user list: a user's code, name and company.
struct user_entry {
    int serial = 0;
    QString name;
    short company = 0;
};

// The one reader and writer of users: `carbar` (one row per granted menu
// right, the user's own values repeated) and `carbar_report` (one row per
// granted report right). Every value travels as a bound parameter; the
// password is stored only as an argon2id hash, never in clear.
class user_repository {
public:
    explicit user_repository(connection& conn) : conn_(conn) {}

    // --- login -----------------------------------------------------------
    // Finds the user by name within the company and checks the password.
    // An unknown name costs as much time as a wrong password and gets the
    // same answer.
    login_check check_login(short company, const QString& name, const QString& password);
    // The user's own password check (settings screen): same rules.
    bool password_matches(int serial, short company, const QString& password);
    // The name and password alone, read from the columns every layout of
    // the user table has had (serial, name, company, pass_word): the check
    // for a database whose layout may not be current yet. Same cost for an
    // unknown name as for a wrong password.
    bool credentials_match(short company, const QString& name, const QString& password);

    bool any_user();

    // --- reading -----------------------------------------------------------
    std::optional<user_record> load(int serial);
    // Another user (serial other than `except_serial`) of the company with the
    // same name, compared trimmed and without case.
    bool name_taken(short company, const QString& name, int except_serial);


    // One line per user, ordered by name then code: every company's users,
    // or one company's when `company` is given.
    std::vector<user_entry> list_users(std::optional<short> company = std::nullopt);

    // Stored menu keys of the user in the company, as stored.
    QStringList menu_keys(int serial, short company);
    // The companies in which an active user named `user_name` (trimmed,
    // without case) holds the menu right `right`.
    QSet<short> companies_with_right(const QString& user_name, const QString& right);
    // A report right, module word and title compared with both kafs removed.
    bool has_report_right(int serial, short company, const QString& module_word,
                          const QString& report_caption);

    // --- writing -----------------------------------------------------------
    // Stores the user as a whole (all rows of its serial replaced) in one
    // transaction, joining the caller's when one is open. A new user
    // (serial 0) gets the largest serial plus one, taken under the lock of
    // the "carbar" scope so two saves never share a number. `new_password`
    // empty keeps the stored hash of an existing user. `done` carries the
    // serial; a user no longer stored (and no new password) is `vanished`.
    store::save_outcome save(user_record& user, const QString& new_password = {});
    // Within the caller's transaction and lock: replaces every row of the
    // user's serial by one row per menu right and one per report right,
    // with `hash` (empty: the stored hash stays). False, writing nothing,
    // when no hash is given and none is stored.
    bool write_rows(const user_record& user, const QString& hash);
    // Removes every row of the user; returns false when there was none.
    bool remove(int serial);

    // Single settings changed on every row of one user.
    void set_password(int serial, short company, const QString& new_password);
    void set_message(int serial, short company, short message);
    void set_background(int serial, short company, int background, int background_set);
    void set_zoom(int serial, int zarib_resize);
    void set_dashbord(int serial, int dashbord);
    void set_mail_settings(int serial, const user_mail_settings& mail);

private:
    connection& conn_;
};

} // namespace kavon
