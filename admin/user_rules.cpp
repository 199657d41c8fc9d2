#include "admin/user_rules.h"

#include "admin/rights_ticks.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "access/password_hash.h"
#include "database/db_error.h"
#include "database/store/register_store.h"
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

QString short_password_text() { return user_refusals::short_password(); }

bool users_name_taken(user_repository& users, const user_record& record)
{
    return users.name_taken(record.company, record.name, record.serial);
}

// The values of a user the register compares and writes in place (every
// row of the user repeats them).
store::declared_row row_of(const user_record& u)
{
    return {{QStringLiteral("serial"), u.serial},
            {QStringLiteral("name"), u.name},
            {QStringLiteral("company"), u.company},
            {QStringLiteral("attach"), u.settings.attach},
            {QStringLiteral("active"), u.settings.active},
            {QStringLiteral("computer_name"), u.settings.computer_name},
            {QStringLiteral("backup_place"), u.settings.backup_place}};
}

// The user register over `carbar`: one record a serial, its name and
// company telling one user from another, the serial the largest plus one,
// the lock every writer of users takes, and the log row naming the user.
store::register_decl user_register()
{
    store::register_decl d;
    d.table = QStringLiteral("carbar");
    d.key_columns = {QStringLiteral("serial")};
    d.company_column.clear();
    d.columns = {QStringLiteral("serial"),  QStringLiteral("name"),          QStringLiteral("company"),
                 QStringLiteral("attach"),  QStringLiteral("active"),        QStringLiteral("computer_name"),
                 QStringLiteral("backup_place")};
    d.identity = {QStringLiteral("company"), QStringLiteral("name")};
    d.lock = QStringLiteral("carbar");
    d.number = {QStringLiteral("serial")};
    // A user with history keeps its name, after the place of its history
    // is shown and the question agreed to.
    d.usage = store::usage_decl{.domain = QStringLiteral("user"),
                                .column = QStringLiteral("serial"),
                                .keep = {QStringLiteral("name")},
                                .question = user_texts::history_1 + QStringLiteral("\n\n") + user_texts::history_2,
                                .ask_always = true,
                                .refuse_delete = false,
                                .use_shown_first = true};
    d.log_save = user_texts::log_text;
    d.log_detail = [](const store::declared_row& row) { return row.text(QStringLiteral("name")).trimmed(); };
    return d;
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
                                     const std::optional<user_record>& loaded, const store::answers& agreed)
{
    using store::save_outcome;
    const bool adding = !loaded;
    // A user with history keeps its name once the question is agreed to;
    // the rest of the form may change.
    const bool keeps_name = loaded && agreed.contains(store::register_store::in_use_answer);
    const QString name = keeps_name ? loaded->name.trimmed() : form.name.trimmed();

    // Whenever a password is set it has the shortest length; an empty box
    // keeps a stored user's password.
    const QString password = form.password.trimmed();
    if ((adding || !password.isEmpty()) && password.size() < shortest_password)
        return save_outcome::refused(short_password_text());
    user_repository users(conn_);
    const bool used = loaded && !history(loaded->serial).isEmpty();
    if (!name.isEmpty() && !used && users.name_taken(form.company, name, adding ? 0 : loaded->serial))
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
    if (adding && password.size() < shortest_password)
        return save_outcome::refused(short_password_text());
    // Hashing is deliberately slow: done before the register's lock.
    const QString hash = password.isEmpty() ? QString() : hash_password(password);
    std::optional<user_record> before;
    store::register_decl d = user_register();
    d.hooks.check = [&](store::register_store& st, const store::declared_row*, store::declared_row&,
                        const store::answers&) -> std::optional<save_outcome> {
        user_repository rows(st.conn());
        // A user with history keeps its stored name: no other user holds it.
        if ((adding || !st.use_of(loaded->serial)) && users_name_taken(rows, record))
            return save_outcome::refused(user_refusals::name_taken());
        if (adding)
            return std::nullopt;
        before = rows.load(loaded->serial);
        if (!before || !same_user(*before, *loaded))
            // The serial no longer holds the user shown: deleted at another
            // station. The screen may store it as a new user.
            return save_outcome::vanished();
        if (!same_screen_values(*before, *loaded))
            return save_outcome::changed();
        // A name that keys the user's post, cartable or personal rows stays
        // as it is (a user with history keeps it after the register's question).
        if (name != loaded->name.trimmed() && !st.use_of(loaded->serial))
            if (const auto owned = store::first_use(st.conn(), QStringLiteral("user_name"), loaded->name.trimmed(),
                                                    loaded->company))
                return save_outcome::refused(*owned, QStringLiteral("mname"));
        // Nobody locks the users out: the acting user keeps the right to
        // manage users, and a company keeps one user holding it.
        const bool keeps_right = holds_admin_right(record.menu_rights) && record.company == before->company;
        if (holds_admin_right(before->menu_rights) && !keeps_right) {
            if (before->serial == actor_.serial)
                return save_outcome::refused(user_texts::self_strip);
            if (last_admin_of(before->company, before->serial))
                return save_outcome::refused(user_texts::last_admin);
        }
        return std::nullopt;
    };
    // The store's row is replaced by the user's rows, one per right; what
    // other screens own stays as stored.
    d.hooks.after = [&](store::register_store& st, const store::declared_row& row, bool) {
        record.serial = row.value(QStringLiteral("serial")).toInt();
        record.name = row.text(QStringLiteral("name")).trimmed();
        if (before) {
            s.mail = before->settings.mail;
            s.background = before->settings.background;
            s.background_set = before->settings.background_set;
            s.message = before->settings.message;
            s.dashbord = before->settings.dashbord;
        }
        if (!user_repository(st.conn()).write_rows(record, hash))
            throw db_error(-43, QStringLiteral("user_rules"), QStringLiteral("no password stored"));
    };
    store::register_store users_store(d, store::login{&conn_, 0, actor_, {}});
    store::declared_record written{row_of(record), {}};
    if (adding) {
        written.row.remove(QStringLiteral("serial"));
        return users_store.save(written, nullptr);
    }
    const store::declared_record shown{row_of(*loaded), {}};
    return users_store.save(written, &shown, agreed);
}

QString user_rules::delete_refusal(int serial)
{
    // The acting user is refused by the delete itself, with its own reason,
    // whatever history it has.
    if (serial == actor_.serial)
        return {};
    return history(serial);
}

store::save_outcome user_rules::remove(const user_record& loaded)
{
    using store::save_outcome;
    if (loaded.serial == actor_.serial)
        return save_outcome::refused(user_texts::self_delete);
    store::register_decl d = user_register();
    d.hooks.before_remove = [&](store::register_store& st,
                                const store::declared_row&) -> std::optional<save_outcome> {
        const std::optional<user_record> stored = user_repository(st.conn()).load(loaded.serial);
        if (!stored || !same_user(*stored, loaded))
            return save_outcome::changed();
        const QString used = history(loaded.serial);
        if (!used.isEmpty())
            return save_outcome::refused(used);
        if (holds_admin_right(stored->menu_rights) && last_admin_of(stored->company, stored->serial))
            return save_outcome::refused(user_texts::last_admin);
        return std::nullopt;
    };
    // Every row of the user went with the record's key; its report rights go too.
    d.hooks.after = [&](store::register_store& st, const store::declared_row&, bool) {
        st.conn().exec(QStringLiteral("DELETE FROM carbar_report WHERE serial = ?"), {loaded.serial});
    };
    store::register_store users_store(d, store::login{&conn_, 0, actor_, {}});
    const save_outcome out = users_store.remove({row_of(loaded), {}});
    // Another station's change and its delete read alike here.
    return out.what == save_outcome::kind::vanished ? save_outcome::changed() : out;
}

} // namespace kavon::admin
