#include "admin/user_rules.h"

#include "admin/rights_ticks.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/usage_registry.h"
#include "kit/record/record_prompts.h"
#include "services/data/text_helpers.h"

namespace kavon::admin {

namespace {


// The rows of a serial are still the user the screen loaded.
bool same_user(const user_record& stored, const user_record& loaded)
{
    return stored.company == loaded.company && same_text(stored.name, loaded.name);
}

// The values this screen owns are as they were loaded (the zoom and the
// columns of the user's own settings screens may change meanwhile).
bool same_screen_values(const user_record& a, const user_record& b)
{
    const user_settings& x = a.settings;
    const user_settings& y = b.settings;
    if (x.active != y.active || x.attach.trimmed() != y.attach.trimmed()
        || x.computer_name.trimmed() != y.computer_name.trimmed()
        || x.backup_place.trimmed() != y.backup_place.trimmed())
        return false;
    if (a.menu_rights.size() != b.menu_rights.size() || a.report_rights.size() != b.report_rights.size())
        return false;
    for (size_t i = 0; i < a.menu_rights.size(); ++i)
        if (a.menu_rights[i].key.trimmed() != b.menu_rights[i].key.trimmed())
            return false;
    for (size_t i = 0; i < a.report_rights.size(); ++i)
        if (a.report_rights[i].caption.trimmed() != b.report_rights[i].caption.trimmed()
            || a.report_rights[i].module_word.trimmed() != b.report_rights[i].module_word.trimmed())
            return false;
    return true;
}

bool holds_admin_right(const std::vector<user_menu_right>& rights)
{
    for (const user_menu_right& r : rights)
        if (r.key.trimmed().compare(admin_right_key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Serialises every writer of users: the repository takes the same lock.
void lock_users(connection& conn)
{
    conn.sql().lock_scope(conn, QStringLiteral("carbar"));
}

QString short_password_text() { return user_refusals::short_password(); }

// The repository's refusal as the screen shows it; nullopt when saved.
std::optional<store::save_outcome> refusal_of(const store::save_outcome& outcome)
{
    if (outcome.ok())
        return std::nullopt;
    return outcome;
}

} // namespace

QString user_rules::history(int serial)
{
    // A module's activity log holding a row of the user's code; the first
    // log found, in the user domain's order, names the module.
    return store::first_use(conn_, QStringLiteral("user"), serial).value_or(QString());
}

bool user_rules::last_admin_of(short company, int serial)
{
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT DISTINCT serial, menu_ability FROM carbar WHERE company = ? AND serial <> ?"),
             {company, serial}))
        if (r[1].toString().trimmed().compare(admin_right_key, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

store::save_outcome user_rules::save(const user_form& form, const rights_ticks& ticks,
                                     const std::optional<user_record>& loaded, bool keep_name)
{
    using store::save_outcome;
    const bool adding = !loaded;
    // A user with history keeps its name; the rest of the form may change.
    const QString name = keep_name && loaded ? loaded->name.trimmed() : form.name.trimmed();

    // Whenever a password is set it has the shortest length; an empty box
    // keeps a stored user's password.
    const QString password = form.password.trimmed();
    if ((adding || !password.isEmpty()) && password.size() < shortest_password)
        return save_outcome::refused(short_password_text());
    user_repository users(conn_);
    if (!name.isEmpty() && users.name_taken(form.company, name, adding ? 0 : loaded->serial))
        return save_outcome::refused(user_refusals::name_taken());
    user_record record;
    record.menu_rights = ticks.ticked_menu_rights();
    record.report_rights = ticks.ticked_report_rights();
    if (name.isEmpty())
        return save_outcome::refused(user_texts::name_missing);
    if (form.company <= 0)
        return save_outcome::refused(user_texts::company_missing);
    if (record.menu_rights.empty())
        return save_outcome::refused(user_texts::no_right);

    record.serial = adding ? 0 : loaded->serial;
    record.name = name;
    record.company = form.company;
    user_settings& s = record.settings;
    s.attach = form.attach.trimmed();
    s.supervisor = 0;
    s.backup_place = form.backup_place;
    s.active = form.active ? 1 : 0;
    s.message = adding ? 1 : loaded->settings.message;
    s.zarib_resize = form.zarib_resize;
    s.computer_name = form.computer_name.trimmed();
    s.dashbord = 1;
    if (adding)
        return save_new(record, password);

    transaction tx(conn_);
    lock_users(conn_);
    const std::optional<user_record> stored = users.load(loaded->serial);
    if (!stored || !same_user(*stored, *loaded)) {
        // The serial no longer holds the user shown: deleted at another
        // station. The screen may store it as a new user.
        tx.commit();
        return save_outcome::vanished();
    }
    if (!same_screen_values(*stored, *loaded)) {
        tx.commit();
        return save_outcome::changed();
    }
    // Nobody locks the users out: the acting user keeps the right to manage
    // users, and a company keeps one user holding it.
    const bool keeps_right = holds_admin_right(record.menu_rights) && record.company == stored->company;
    if (holds_admin_right(stored->menu_rights) && !keeps_right) {
        if (stored->serial == actor_.serial) {
            tx.commit();
            return save_outcome::refused(user_texts::self_strip);
        }
        if (last_admin_of(stored->company, stored->serial)) {
            tx.commit();
            return save_outcome::refused(user_texts::last_admin);
        }
    }
    // What other screens own stays as stored now.
    s.mail = stored->settings.mail;
    s.background = stored->settings.background;
    s.background_set = stored->settings.background_set;
    s.message = stored->settings.message;
    s.dashbord = stored->settings.dashbord;
    const store::save_outcome r = users.save(record, password);
    if (const auto refused = refusal_of(r)) {
        tx.commit();
        return *refused;
    }
    companies::write_log_row(conn_, actor_, companies::log_words::update, user_texts::log_text + record.name);
    tx.commit();
    return save_outcome::done(record.serial);
}

store::save_outcome user_rules::save_new(user_record& record, const QString& password)
{
    if (password.size() < shortest_password)
        return store::save_outcome::refused(short_password_text());
    record.serial = 0;
    user_repository users(conn_);
    transaction tx(conn_);
    lock_users(conn_);
    const store::save_outcome r = users.save(record, password);
    if (const auto refused = refusal_of(r)) {
        tx.commit();
        return *refused;
    }
    companies::write_log_row(conn_, actor_, companies::log_words::insert, user_texts::log_text + record.name);
    tx.commit();
    return store::save_outcome::done(record.serial);
}

store::save_outcome user_rules::remove(const user_record& loaded)
{
    using store::save_outcome;
    if (loaded.serial == actor_.serial)
        return save_outcome::refused(user_texts::self_delete);
    user_repository users(conn_);
    transaction tx(conn_);
    lock_users(conn_);
    const std::optional<user_record> stored = users.load(loaded.serial);
    if (!stored || !same_user(*stored, loaded)) {
        tx.commit();
        return save_outcome::changed();
    }
    const QString used = history(loaded.serial);
    if (!used.isEmpty()) {
        tx.commit();
        return save_outcome::refused(used);
    }
    if (holds_admin_right(stored->menu_rights) && last_admin_of(stored->company, stored->serial)) {
        tx.commit();
        return save_outcome::refused(user_texts::last_admin);
    }
    users.remove(loaded.serial);
    companies::write_log_row(conn_, actor_, companies::log_words::remove, user_texts::log_text + loaded.name.trimmed());
    tx.commit();
    return save_outcome::done(loaded.serial);
}

} // namespace kavon::admin
