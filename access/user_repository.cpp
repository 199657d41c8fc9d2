/*
 * Keeps users, their settings and their rights in two tables and checks their passwords. A user is
 * one carbar row for each menu right: settings and password hash are repeated in each row, radif
 * orders them, and carbar_report holds the report rights. Loading takes the settings from the
 * first row and one right from each; saving validates, hashes, then replaces the whole set of rows
 * inside one logged write. The small setters update the repeated columns in place. Password checks
 * go from name to serial to stored hash, and spend a decoy check where there is no hash to
 * compare.
 */
#include "access/user_repository.h"

#include "database/store/logged_write.h"

#include "access/outside_secret.h"
#include "services/data/text_helpers.h"
#include "access/password_hash.h"
#include "access/rights_catalogue.h"
#include "database/connection.h"
#include "database/dialect.h"

#include <QVariant>

namespace kavon {

namespace {

// Columns of a user row as read back, pass_word left out on purpose: the
// hash is read only where a password is checked.
const char* const user_columns =
    "serial, name, company, supervisor, attach, radif, name_ability, menu_ability, "
    "layout_report, layout_print, backup_place, export_place, active, message, zarib_resize, "
    "computer_name, background, background_set, mail_display_name, mail_user_name, "
    "mail_pass_word, mail_server, mail_address, mail_port, mail_ssl, mail_file_attach1, "
    "mail_file_attach2, mail_file_attach3, mail_subject, mail_body, dashbord";

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Bound text is never NULL: a null QString would reach a not-null column as
// NULL, where the system stores an empty text.
QVariant bound(const QString& s)
{
    // Tests for null, not for empty: the null string that seal_outside_secret gives for an empty
    // secret becomes an empty text here.
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

// Names compare as the rest of the system compares them: trailing blanks
// and case do not count.
bool same_name(const QString& a, const QString& b)
{
    return same_text(a, b);
}

user_record record_from_rows(const std::vector<QVariantList>& rows)
{
    // Needs at least one row. The indexes follow the order of user_columns, so a column added in
    // the middle there shifts every number after it here.
    user_record u;
    const QVariantList& r = rows.front();
    u.serial = r[0].toInt();
    u.name = text(r[1]);
    u.company = short(r[2].toInt());
    user_settings& s = u.settings;
    s.supervisor = short(r[3].toInt());
    s.attach = text(r[4]);
    s.layout_report = text(r[8]);
    s.layout_print = text(r[9]);
    s.backup_place = text(r[10]);
    s.export_place = text(r[11]);
    s.active = short(r[12].toInt());
    // An unset message reads as 1 and an unset zarib_resize as 25; the other numbers fall to 0
    // when NULL.
    s.message = r[13].isNull() ? short(1) : short(r[13].toInt());
    s.zarib_resize = r[14].isNull() ? 25 : r[14].toInt();
    s.computer_name = text(r[15]);
    s.background = r[16].toInt();
    s.background_set = r[17].toInt();
    s.mail.display_name = text(r[18]);
    s.mail.user_name = text(r[19]);
    s.mail.sealed_pass_word = text(r[20]);
    s.mail.server = text(r[21]);
    s.mail.address = text(r[22]);
    s.mail.port = text(r[23]);
    s.mail.ssl = r[24].toLongLong();
    s.mail.file_attach1 = text(r[25]);
    s.mail.file_attach2 = text(r[26]);
    s.mail.file_attach3 = text(r[27]);
    s.mail.subject = text(r[28]);
    s.mail.body = text(r[29]);
    s.dashbord = r[30].toInt();
    // The rights differ from row to row, so this walks the whole set; radif itself is not kept and
    // is numbered anew by write_rows.
    for (const QVariantList& row : rows)
        u.menu_rights.push_back({text(row[6]), text(row[7])});
    return u;
}

} // namespace

void user_mail_settings::set_pass_word(const QString& typed)
{
    // Blank input becomes an empty secret. If sealing throws, the previous value stays, because
    // the assignment comes after the call.
    sealed_pass_word = seal_outside_secret(typed.trimmed());
}

// ---------------------------------------------------------------- reading

std::optional<user_record> user_repository::load(int serial)
{
    // Serial alone is enough, as save() numbers users across companies. The order by radif gives
    // back the menu rights in the order they were written.
    const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM carbar WHERE serial = ? ORDER BY radif")
                                     .arg(QLatin1String(user_columns)),
                                 {serial});
    if (rows.empty())
        return std::nullopt;
    user_record u = record_from_rows(rows);
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT name_report, name_latin FROM carbar_report WHERE serial = ? "
                            "ORDER BY name_latin, name_report"),
             {serial}))
        u.report_rights.push_back({text(r[0]), text(r[1])});
    return u;
}

namespace {

// The lowest serial of the company whose name matches, or 0.
int serial_by_name(connection& conn, short company, const QString& name, int except_serial = 0)
{
    // Compared here and not in SQL, so that same_name decides. 0 can mean no user because save()
    // numbers from 1, and for the same reason an except_serial of 0 excludes nobody.
    int found = 0;
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT DISTINCT serial, name FROM carbar WHERE company = ? ORDER BY serial"),
             {company})) {
        const int serial = r[0].toInt();
        if (serial != except_serial && same_name(text(r[1]), name)) {
            found = serial;
            break;
        }
    }
    return found;
}

QString stored_hash(connection& conn, int serial, const std::optional<short>& company)
{
    const auto rows = company
        ? conn.rows(QStringLiteral("SELECT pass_word FROM carbar WHERE serial = ? AND company = ? ORDER BY radif"),
                    {serial, *company})
        : conn.rows(QStringLiteral("SELECT pass_word FROM carbar WHERE serial = ? ORDER BY radif"), {serial});
    for (const QVariantList& r : rows) {
        const QString h = text(r[0]).trimmed();
        if (!h.isEmpty())
            return h;
    }
    return {};
}

} // namespace

bool user_repository::name_taken(short company, const QString& name, int except_serial)
{
    return serial_by_name(conn_, company, name, except_serial) != 0;
}

login_check user_repository::check_login(short company, const QString& name, const QString& password)
{
    // Unknown name, missing hash and wrong password return this object as it was built, so the
    // caller cannot tell them apart.
    login_check check;
    const int serial = name.trimmed().isEmpty() ? 0 : serial_by_name(conn_, company, name);
    if (serial == 0) {
        burn_password_check(password);
        return check;
    }
    const QString hash = stored_hash(conn_, serial, company);
    if (hash.isEmpty()) {
        // Same cost as a wrong password, so the answer time does not tell
        // that the name exists.
        burn_password_check(password);
        return check;
    }
    if (!verify_password(hash, password))
        return check;
    auto user = load(serial);
    if (!user)
        return check;
    // Tested after the password, so that an account is disabled is told just to someone who knew
    // its password.
    if (user->is_disabled()) {
        check.outcome = login_outcome::disabled;
        return check;
    }
    check.outcome = login_outcome::accepted;
    check.user = std::move(user);
    return check;
}

// Follows check_login without loading the user, so the disabled state is not looked at.
bool user_repository::credentials_match(short company, const QString& name, const QString& password)
{
    const int serial = name.trimmed().isEmpty() ? 0 : serial_by_name(conn_, company, name);
    if (serial == 0) {
        burn_password_check(password);
        return false;
    }
    return password_matches(serial, company, password);
}

bool user_repository::password_matches(int serial, short company, const QString& password)
{
    const QString hash = stored_hash(conn_, serial, company);
    if (hash.isEmpty()) {
        burn_password_check(password);
        return false;
    }
    return verify_password(hash, password);
}

bool user_repository::any_user()
{
    return conn_.scalar(QStringLiteral("SELECT serial FROM carbar LIMIT 1")).isValid();
}


std::vector<user_entry> user_repository::list_users(std::optional<short> company)
{
    std::vector<user_entry> out;
    // Names in Persian order; one line per user however many rows it has.
    const QString order = conn_.sql().persian_order(QStringLiteral("name")) + QStringLiteral(", serial");
    const QString users = company
        ? QStringLiteral("SELECT DISTINCT serial, name, company FROM carbar WHERE company = ?")
        : QStringLiteral("SELECT DISTINCT serial, name, company FROM carbar");
    // The sorting stands outside the DISTINCT query because many databases let such a query be
    // ordered by selected columns only, and persian_order may give an expression.
    const auto rows = conn_.rows(QStringLiteral("SELECT serial, name, company FROM (%1) u ORDER BY %2").arg(users, order),
                                 company ? QVariantList{*company} : QVariantList{});
    for (const QVariantList& r : rows)
        out.push_back({r[0].toInt(), text(r[1]), short(r[2].toInt())});
    return out;
}

QStringList user_repository::menu_keys(int serial, short company)
{
    QStringList keys;
    // Keys come as stored, untrimmed and in no set order, one for each row; a NULL key is left
    // out.
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT menu_ability FROM carbar WHERE company = ? AND serial = ?"),
             {company, serial}))
        if (!r[0].isNull())
            keys << r[0].toString();
    return keys;
}

QSet<short> user_repository::companies_with_right(const QString& user_name, const QString& right)
{
    QSet<short> out;
    const QString wanted = user_name.trimmed();
    // One person can have a separate serial in each company, so users are matched by name over all
    // companies. A name found in companies 1, 2 and 3, disabled in 3 and without the right in 2,
    // gives {1}.
    for (const user_entry& u : list_users()) {
        if (u.name.trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const auto record = load(u.serial);
        if (!record || record->is_disabled())
            continue;
        for (const QString& key : menu_keys(u.serial, u.company))
            if (key.trimmed().compare(right, Qt::CaseInsensitive) == 0)
                out.insert(u.company);
    }
    return out;
}

bool user_repository::has_report_right(int serial, short company, const QString& module_word,
                                       const QString& report_caption)
{
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT name_latin, name_report FROM carbar_report WHERE company = ? AND serial = ?"),
             {company, serial}))
        if (same_caption(text(r[0]), module_word) && same_caption(text(r[1]), report_caption))
            return true;
    return false;
}

// ---------------------------------------------------------------- writing

QString user_refusals::short_password() { return short_password_1 + QStringLiteral("\n\n") + short_password_2; }
QString user_refusals::name_taken() { return name_taken_1 + QStringLiteral("\n\n") + name_taken_2; }

store::save_outcome user_repository::save(user_record& user, const QString& new_password)
{
    using store::save_outcome;
    // Cleaned copies are kept apart from user, which gets them at the end; a refusal leaves its
    // name and rights as they were typed.
    const QString name = user.name.trimmed();
    std::vector<user_menu_right> menus;
    for (const auto& m : user.menu_rights)
        if (!m.caption.trimmed().isEmpty())
            menus.push_back({m.caption.trimmed(), m.key.trimmed()});
    if (name.isEmpty())
        return save_outcome::refused(user_refusals::name_missing);
    // A user lives in the table as one row for each menu right, so without any there would be
    // nothing to write and an existing user would be deleted.
    if (menus.empty())
        return save_outcome::refused(user_refusals::no_right);
    const bool is_new = user.serial == 0;
    if (is_new && new_password.trimmed().isEmpty())
        return save_outcome::refused(user_refusals::short_password());
    // Hashing is deliberately slow: done before the write lock is taken.
    QString hash = new_password.trimmed().isEmpty() ? QString() : hash_password(new_password);

    store::login who;
    who.conn = &conn_;
    who.company = user.company;
    const save_outcome out = store::logged_write<save_outcome>(who, QStringLiteral("carbar"), [&](connection&) {
        // Asked under the write lock, so the name is not taken by another save between this test
        // and the insert. The user's own serial is excepted, or keeping one's name would be
        // refused.
        if (name_taken(user.company, name, user.serial))
            return save_outcome::refused(user_refusals::name_taken());
        // Empty means the password stays. A new user cannot get here without one, having been
        // refused above. The old hash must be fetched before its rows are deleted; finding none is
        // reported as a vanished user.
        if (hash.isEmpty()) {
            hash = stored_hash(conn_, user.serial, std::nullopt);
            if (hash.isEmpty())
                return save_outcome::vanished();
        }
        int serial = user.serial;
        if (is_new) {
            // The highest serial over all companies plus one: 14 gives 15, an empty table gives 1.
            // Two saves doing this at once would get the same number, which is why it runs inside
            // the write.
            const QVariant top = conn_.scalar(QStringLiteral("SELECT MAX(serial) FROM carbar"));
            serial = (top.isValid() && !top.isNull()) ? top.toInt() + 1 : 1;
        }
        user.serial = serial;
        // Reads the serial from user, so that is set first. Its false result cannot occur, as hash
        // is filled by now.
        write_rows(user, hash);
        return save_outcome::done(serial);
    });
    if (!out.ok())
        return out;
    user.name = name;
    user.menu_rights = menus;
    return out;
}

bool user_repository::write_rows(const user_record& user, const QString& new_hash)
{
    const int serial = user.serial;
    // Read before the DELETE below, which takes the hash away with the rows.
    const QString hash = new_hash.isEmpty() ? stored_hash(conn_, serial, std::nullopt) : new_hash;
    if (hash.isEmpty())
        return false;
    std::vector<user_menu_right> menus;
    for (const auto& m : user.menu_rights)
        if (!m.caption.trimmed().isEmpty())
            menus.push_back({m.caption.trimmed(), m.key.trimmed()});
    // Delete and insert must succeed or fail together, or the user could be lost between them;
    // save() calls this inside its logged write. At least one right needs a caption, or no row is
    // put back.
    conn_.exec(QStringLiteral("DELETE FROM carbar WHERE serial = ?"), {serial});
    conn_.exec(QStringLiteral("DELETE FROM carbar_report WHERE serial = ?"), {serial});

    const user_settings& s = user.settings;
    const user_mail_settings& m = s.mail;
    statement insert = conn_.prepare(QStringLiteral(
        "INSERT INTO carbar (serial, name, pass_word, company, supervisor, attach, radif, name_ability, "
        "menu_ability, layout_report, layout_print, backup_place, export_place, active, message, "
        "zarib_resize, computer_name, background, background_set, mail_display_name, mail_user_name, "
        "mail_pass_word, mail_server, mail_address, mail_port, mail_ssl, mail_file_attach1, "
        "mail_file_attach2, mail_file_attach3, mail_subject, mail_body, dashbord) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Three rights give rows with radif 0, 1 and 2 that differ in radif, caption and key alone.
    for (int radif = 0; radif < int(menus.size()); ++radif) {
        // Values stand in the order of the column list above. The layouts, export_place and the
        // sealed password go in untrimmed, unlike the other texts.
        insert.exec({serial, bound(user.name.trimmed()), hash, user.company, s.supervisor, bound(s.attach.trimmed()), radif,
                     bound(menus[radif].caption), bound(menus[radif].key), bound(s.layout_report),
                     bound(s.layout_print), bound(s.backup_place.trimmed()), bound(s.export_place), s.active,
                     s.message, s.zarib_resize, bound(s.computer_name.trimmed()), s.background,
                     s.background_set, bound(m.display_name.trimmed()), bound(m.user_name.trimmed()),
                     bound(m.sealed_pass_word), bound(m.server.trimmed()), bound(m.address.trimmed()),
                     bound(m.port.trimmed()), m.ssl, bound(m.file_attach1.trimmed()),
                     bound(m.file_attach2.trimmed()), bound(m.file_attach3.trimmed()),
                     bound(m.subject.trimmed()), bound(m.body.trimmed()), s.dashbord});
    }
    // Report rows repeat serial and company only: no password copy is kept
    // beside the hash.
    statement insert_report = conn_.prepare(QStringLiteral(
        "INSERT INTO carbar_report (serial, company, name_report, pass_word, name_latin) VALUES (?, ?, ?, ?, ?)"));
    for (const auto& r : user.report_rights)
        if (!r.caption.trimmed().isEmpty())
            insert_report.exec({serial, user.company, bound(r.caption.trimmed()), bound(QString()),
                                bound(r.module_word.trimmed())});
    return true;
}

bool user_repository::remove(int serial)
{
    store::login who;
    who.conn = &conn_;
    return store::logged_write<bool>(who, QStringLiteral("carbar"), [&](connection& c) {
        // Asked before deleting, because afterwards the row is gone; false tells the caller there
        // was no such user.
        const bool existed = c.scalar(QStringLiteral("SELECT serial FROM carbar WHERE serial = ? LIMIT 1"), {serial}).isValid();
        c.exec(QStringLiteral("DELETE FROM carbar WHERE serial = ?"), {serial});
        c.exec(QStringLiteral("DELETE FROM carbar_report WHERE serial = ?"), {serial});
        return existed;
    });
}

// Updates every row of the user, since each carries its own copy of the hash and stored_hash takes
// the first filled one. The slow hashing is finished before the database is touched.
void user_repository::set_password(int serial, short company, const QString& new_password)
{
    const QString hash = hash_password(new_password);
    conn_.exec(QStringLiteral("UPDATE carbar SET pass_word = ? WHERE company = ? AND serial = ?"),
               {hash, company, serial});
}

// One statement covers all the user's rows, keeping the copies alike. A serial that does not
// belong to the company matches no row, and the caller is not told.
void user_repository::set_message(int serial, short company, short message)
{
    conn_.exec(QStringLiteral("UPDATE carbar SET message = ? WHERE company = ? AND serial = ?"),
               {message, company, serial});
}

void user_repository::set_background(int serial, short company, int background, int background_set)
{
    conn_.exec(QStringLiteral("UPDATE carbar SET background = ?, background_set = ? WHERE company = ? AND serial = ?"),
               {background, background_set, company, serial});
}

void user_repository::set_zoom(int serial, int zarib_resize)
{
    conn_.exec(QStringLiteral("UPDATE carbar SET zarib_resize = ? WHERE serial = ?"), {zarib_resize, serial});
}

void user_repository::set_dashbord(int serial, int dashbord)
{
    conn_.exec(QStringLiteral("UPDATE carbar SET dashbord = ? WHERE serial = ?"), {dashbord, serial});
}

// Writes the texts as given, without the trimming of write_rows. sealed_pass_word is stored
// unchanged, so a typed password must have gone through set_pass_word before. The serial comes
// last in the values, to fit the WHERE.
void user_repository::set_mail_settings(int serial, const user_mail_settings& m)
{
    conn_.exec(QStringLiteral(
                   "UPDATE carbar SET mail_display_name = ?, mail_user_name = ?, mail_pass_word = ?, "
                   "mail_server = ?, mail_address = ?, mail_port = ?, mail_ssl = ?, mail_file_attach1 = ?, "
                   "mail_file_attach2 = ?, mail_file_attach3 = ?, mail_subject = ?, mail_body = ? WHERE serial = ?"),
               {bound(m.display_name), bound(m.user_name), bound(m.sealed_pass_word), bound(m.server),
                bound(m.address), bound(m.port), m.ssl, bound(m.file_attach1), bound(m.file_attach2),
                bound(m.file_attach3), bound(m.subject), bound(m.body), serial});
}

} // namespace kavon
