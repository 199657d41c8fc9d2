#include "admin/user_rules.h"

#include "admin/rights_ticks.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/usage_registry.h"
#include "kit/record/record_prompts.h"

namespace kavon::admin {

namespace {

using record::ask_question;
using record::show_message;
using record::texts::two_part;

// The rows of a serial are still the user the screen loaded.
bool same_user(const user_record& stored, const user_record& loaded)
{
    return stored.company == loaded.company
        && stored.name.trimmed().compare(loaded.name.trimmed(), Qt::CaseInsensitive) == 0;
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

// Serialises every writer of users: the repository takes the same lock.
void lock_users(connection& conn)
{
    conn.sql().lock_scope(conn, QStringLiteral("carbar"));
}

bool show_save_refusal(save_outcome outcome)
{
    switch (outcome) {
    case save_outcome::saved:
        return false;
    case save_outcome::name_missing:
        show_message(user_texts::name_missing);
        break;
    case save_outcome::password_missing:
        show_message(two_part(user_texts::short_password_1, user_texts::short_password_2));
        break;
    case save_outcome::no_menu_right:
        show_message(user_texts::no_right);
        break;
    case save_outcome::name_taken:
        show_message(two_part(user_texts::name_taken_1, user_texts::name_taken_2));
        break;
    case save_outcome::user_missing:
        show_message(companies::changed_meanwhile_text);
        break;
    }
    return true;
}

} // namespace

QString user_rules::history(int serial)
{
    // A module's activity log holding a row of the user's code; the first
    // log found, in the user domain's order, names the module.
    return store::first_use(conn_, QStringLiteral("user"), serial).value_or(QString());
}

user_rules::save_result user_rules::save(const user_form& form, const rights_ticks& ticks,
                                         const std::optional<user_record>& loaded)
{
    save_result refused;
    const bool adding = !loaded;
    QString name = form.name.trimmed();

    // A user with history keeps its name; the rest of the form may change.
    if (!adding) {
        const QString used = history(loaded->serial);
        if (!used.isEmpty()) {
            show_message(used);
            if (!ask_question(two_part(user_texts::history_1, user_texts::history_2)))
                return refused;
            name = loaded->name.trimmed();
        }
    }
    // Whenever a password is set it has the shortest length; an empty box
    // keeps a stored user's password.
    const QString password = form.password.trimmed();
    if ((adding || !password.isEmpty()) && password.size() < shortest_password) {
        show_message(two_part(user_texts::short_password_1, user_texts::short_password_2));
        return refused;
    }
    user_repository users(conn_);
    if (!name.isEmpty() && users.name_taken(form.company, name, adding ? 0 : loaded->serial)) {
        show_message(two_part(user_texts::name_taken_1, user_texts::name_taken_2));
        return refused;
    }
    user_record record;
    record.menu_rights = ticks.ticked_menu_rights();
    record.report_rights = ticks.ticked_report_rights();
    if (name.isEmpty()) {
        show_message(user_texts::name_missing);
        return refused;
    }
    if (form.company <= 0) {
        show_message(user_texts::company_missing);
        return refused;
    }
    if (record.menu_rights.empty()) {
        show_message(user_texts::no_right);
        return refused;
    }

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
        return save_new(form, record, password);

    {
        transaction tx(conn_);
        lock_users(conn_);
        const std::optional<user_record> stored = users.load(loaded->serial);
        if (stored && same_user(*stored, *loaded)) {
            if (!same_screen_values(*stored, *loaded)) {
                tx.commit();
                show_message(companies::changed_meanwhile_text);
                save_result changed;
                changed.result = outcome::changed;
                return changed;
            }
            // What other screens own stays as stored now.
            s.mail = stored->settings.mail;
            s.background = stored->settings.background;
            s.background_set = stored->settings.background_set;
            s.message = stored->settings.message;
            s.dashbord = stored->settings.dashbord;
            const kavon::save_result r = users.save(record, password);
            if (show_save_refusal(r.outcome)) {
                tx.commit();
                return refused;
            }
            companies::write_log_row(conn_, actor_, companies::log_words::update, user_texts::log_text + record.name);
            tx.commit();
            save_result done;
            done.result = outcome::saved;
            done.serial = record.serial;
            done.name = record.name;
            return done;
        }
        tx.commit();
    }
    // The serial no longer holds the user shown: deleted at another station.
    if (!ask_question(two_part(user_texts::stale_1, user_texts::stale_2)))
        return refused;
    if (password.size() < shortest_password) {
        show_message(two_part(user_texts::short_password_1, user_texts::short_password_2));
        return refused;
    }
    record.serial = 0;
    return save_new(form, record, password);
}

user_rules::save_result user_rules::save_new(const user_form&, user_record& record, const QString& password)
{
    save_result result;
    user_repository users(conn_);
    transaction tx(conn_);
    lock_users(conn_);
    const kavon::save_result r = users.save(record, password);
    if (show_save_refusal(r.outcome)) {
        tx.commit();
        return result;
    }
    companies::write_log_row(conn_, actor_, companies::log_words::insert, user_texts::log_text + record.name);
    tx.commit();
    result.result = outcome::saved;
    result.serial = record.serial;
    result.created = true;
    result.name = record.name;
    return result;
}

user_rules::outcome user_rules::remove(const user_record& loaded)
{
    user_repository users(conn_);
    transaction tx(conn_);
    lock_users(conn_);
    const std::optional<user_record> stored = users.load(loaded.serial);
    if (!stored || !same_user(*stored, loaded)) {
        tx.commit();
        show_message(companies::changed_meanwhile_text);
        return outcome::changed;
    }
    const QString used = history(loaded.serial);
    if (!used.isEmpty()) {
        tx.commit();
        show_message(used);
        return outcome::refused;
    }
    users.remove(loaded.serial);
    companies::write_log_row(conn_, actor_, companies::log_words::remove, user_texts::log_text + loaded.name.trimmed());
    tx.commit();
    return outcome::saved;
}

} // namespace kavon::admin
