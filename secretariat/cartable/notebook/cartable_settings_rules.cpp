/*
 * Keeps the alarm and substitute values of the logged-in user's own post. The store finds the post
 * by the user's trimmed name, and reads and writes it through one shared register declaration,
 * which names the shown columns, the four written ones and the check run at a save. A caller first
 * loads the record, then hands it back to the save together with the typed values, so that changes
 * made in between can be noticed. The lists of units, kinds and users are read separately and take
 * no part in the save.
 */
#include "secretariat/cartable/notebook/cartable_settings_rules.h"

#include "database/connection.h"
#include "documents/referral/referral_service.h"
#include "services/ui/key_filters.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const QString alarm_all = QStringLiteral("alarm_all");
const QString alarm_fori = QStringLiteral("alarm_fori");
const QString alarm_time = QStringLiteral("alarm_time");
const QString person_add = QStringLiteral("person_add");

// The user's post as the settings tab reads and writes it: the shown
// columns, of which only the alarm and the substitute are written, in place,
// under the lock every writer of posts takes. A post whose serial now holds
// another name is gone.
const store::register_decl& settings_register()
{
    // Built once, on the first call, and then shared, so the returned reference stays valid while
    // the program runs.
    static const store::register_decl d = [] {
        store::register_decl r;
        r.table = QStringLiteral("Kavon_adari");
        r.key_columns = {QStringLiteral("serial")};
        r.columns = {QStringLiteral("serial"),        QStringLiteral("name"),           QStringLiteral("vahead"),
                     QStringLiteral("person"),        QStringLiteral("mobile"),         QStringLiteral("email"),
                     QStringLiteral("login_name"),    QStringLiteral("attach"),         person_add,
                     alarm_time,                      alarm_all,                        alarm_fori,
                     QStringLiteral("arja_nameh"),    QStringLiteral("arja_nameh_in"),  QStringLiteral("arja_nameh_out"),
                     QStringLiteral("arja_baygan"),   QStringLiteral("arja_nameh_int"), QStringLiteral("arja_car"),
                     QStringLiteral("arja_fax"),      QStringLiteral("arja_email")};
        r.owned = {person_add, alarm_time, alarm_all, alarm_fori};
        r.identity = {QStringLiteral("name")};
        r.lock = QStringLiteral("Kavon_adari");
        r.hooks.check = [](store::register_store& st, const store::declared_row* stored, store::declared_row& row,
                           const store::answers&) -> std::optional<store::save_outcome> {
            if (!stored)
                return store::save_outcome::vanished();
            // The substitute is a user in use of the company when the save
            // runs, not only when the list was read.
            const QString substitute = row.text(person_add).trimmed();
            // An empty substitute skips the query, which is how a user clears the substitute. In
            // carbar a user in use has active = 0, so a row found here means the name is
            // acceptable.
            if (!substitute.isEmpty()
                && !st.conn()
                        .scalar(QStringLiteral("SELECT 1 FROM carbar WHERE company = ? AND active = 0 AND name = ?"),
                                {st.who().company, substitute})
                        .isValid())
                return store::save_outcome::refused(referral_texts::recipient_invalid, QStringLiteral("mperson_add"));
            return std::nullopt;
        };
        return r;
    }();
    return d;
}

} // namespace

// Collects digits from the first non-blank character up to the first character that is none. " 20
// min" gives 20; "-5" and "abc" give 0 because they stop before a digit is taken.
qint64 leading_minutes(const QString& typed)
{
    QString digits;
    for (const QChar c : typed.trimmed()) {
        const QChar d = to_ascii_digit(c);
        // isDigit is true for the digits of other scripts as well, so the upper bound stops at one
        // that was not turned into ASCII.
        if (!d.isDigit() || d.unicode() > '9')
            break;
        digits += d;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // The conversion fails for an empty text and for a number beyond 64 bits, such as
    // 9223372036854775808; both give 0.
    return ok ? value : 0;
}

cartable_settings_store::cartable_settings_store(const store::login& who) : who_(who) {}

QString cartable_settings_store::owner() const { return who_.actor.name.trimmed(); }

std::optional<store::declared_record> cartable_settings_store::load()
{
    store::register_store posts(settings_register(), who_);
    const QVariant serial =
        posts.query().equal(QStringLiteral("name"), owner()).select({QStringLiteral("serial")}).order_by(QStringLiteral("serial")).limit(1).scalar();
    // A user without a post is an ordinary case here, which save later answers with a refusal.
    if (!serial.isValid() || serial.isNull())
        return std::nullopt;
    return posts.load(serial);
}

QStringList cartable_settings_store::units() const
{
    return post_list(QStringLiteral("Kavon_adari_vahead"), QStringLiteral("vahead"));
}

QStringList cartable_settings_store::kinds() const
{
    return post_list(QStringLiteral("Kavon_adari_sanad"), QStringLiteral("sanad"));
}

QStringList cartable_settings_store::post_list(const QString& table, const QString& column) const
{
    QStringList out;
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // must stay fixed names like those passed by units and kinds. The company and the user are
    // bound.
    for (const auto& r : who_.db().rows(
             QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND name = ? ORDER BY serial, radif").arg(column, table),
             {who_.company, owner()}))
        out << r.at(0).toString().trimmed();
    return out;
}

std::vector<post_user> cartable_settings_store::users() const
{
    return post_store(who_.db(), who_.company).users_in_use();
}

store::save_outcome cartable_settings_store::save(const alarm_settings& typed,
                                                  const std::optional<store::declared_record>& loaded)
{
    if (!loaded)
        return store::save_outcome::refused(cartable_settings_texts::no_post);
    // The typed values go into a copy. The record as loaded stays untouched and is passed along as
    // the state the user started from.
    store::declared_record record = *loaded;
    record.row.set(alarm_all, typed.alarm_all ? 1 : 0);
    record.row.set(alarm_fori, typed.alarm_fori ? 1 : 0);
    record.row.set(alarm_time, leading_minutes(typed.alarm_time));
    record.row.set(person_add, typed.person_add.trimmed());
    return store::register_store(settings_register(), who_).save(record, &*loaded);
}

} // namespace kavon::secretariat
