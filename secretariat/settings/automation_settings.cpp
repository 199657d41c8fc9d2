/*
 * Reads and writes one company's settings row for the two screens that share it. One builder makes
 * a declaration per edition, saying which columns are read, which are written and how a row is
 * checked before it is saved. Loading turns the declared row into a plain struct and saving turns
 * the struct back into a row, both under the same declaration. The two declarations are built once
 * and handed out by reference, so a change in the builder reaches the store and the settings page
 * alike.
 */
#include "secretariat/settings/automation_settings.h"

#include "database/connection.h"
#include "database/system_log.h"
#include "documents/log/action_log.h"
#include "database/store/settings_row.h"
#include "services/login_state.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// Serves both as the columns to read and as the start of each edition's owned list, so a column
// added here is written by both editions unless declaration() removes it. It must also be added to
// settings_from() and save() to travel through the struct.
const QStringList read_columns{QStringLiteral("check_no_daftar"), QStringLiteral("first_in"), QStringLiteral("first_out"),
                               QStringLiteral("first_int"), QStringLiteral("in_nameh_in"), QStringLiteral("in_nameh_out"),
                               QStringLiteral("in_nameh_int"), QStringLiteral("control_date"),
                               QStringLiteral("check_date_report"), QStringLiteral("check_clear_screen"),
                               QStringLiteral("check_radif_nameh"), QStringLiteral("delete_arja"), QStringLiteral("tablo")};

// A first number below 1 would number a letter 0, which no screen can
// show again: refused, naming its box.
std::optional<store::save_outcome> refuse_first_numbers(const store::declared_row& row)
{
    // A column missing from the row is passed over, while a value that is not a number reads 0 and
    // is refused. The first bad box in this order is the one named: with first_in 5, first_out 0
    // and first_int 0, it is first_out.
    for (const char* column : {"first_in", "first_out", "first_int"})
        if (row.contains(QLatin1String(column)) && row.value(QLatin1String(column)).toLongLong() < 1)
            return store::save_outcome::refused(current_login().invalid_value_message, QLatin1String(column));
    return std::nullopt;
}

// The automation's page writes every column of the row but `delete_arja`,
// which it shows and keeps; the secretariat's keeps `delete_arja` and the
// typed number switches besides. Both write the edit flags and
// `check_base_copy` back to 0.
store::settings_decl declaration(settings_edition edition)
{
    const bool automation = edition == settings_edition::automation;
    store::settings_decl d;
    d.table = QStringLiteral("Kavon_setup");
    d.columns = read_columns;
    d.owned = read_columns;
    d.owned.removeAll(QStringLiteral("delete_arja"));
    if (!automation)
        for (const char* kept : {"in_nameh_in", "in_nameh_out", "in_nameh_int"})
            d.owned.removeAll(QLatin1String(kept));
    // These four are written but not read: they join the owned list and stay out of `columns`.
    d.owned << QStringLiteral("check_base_copy") << QStringLiteral("edit_nameh_in") << QStringLiteral("edit_nameh_out")
            << QStringLiteral("edit_nameh_int");
    d.log = {QStringLiteral("kavon_carbar_control"), settings_texts::log_attach};
    // The edition is captured by value because the check lives on in a static declaration after
    // this function has returned. Both refusals come before the first set(), so a refused row is
    // left as it was passed in.
    d.check = [automation](const store::declared_row& stored,
                           store::declared_row& row) -> std::optional<store::save_outcome> {
        if (row.text(QStringLiteral("tablo")).trimmed().size() > 100)
            return store::save_outcome::refused(settings_texts::tablo_too_long, QStringLiteral("mTABLO"));
        if (std::optional<store::save_outcome> stop = refuse_first_numbers(row))
            return stop;
        // The automation's rule also needs the stored mode, since its page has no box for 4 or 5;
        // the secretariat's depends on the ticked box alone.
        const int ticked = row.value(QStringLiteral("check_no_daftar")).toInt();
        row.set(QStringLiteral("check_no_daftar"),
                automation ? register_mode_to_store(ticked, stored.value(QStringLiteral("check_no_daftar")).toInt())
                           : secretariat_mode_to_store(ticked));
        // Without the contains() test, a row that lacks the column would gain it with the value 2.
        if (row.contains(QStringLiteral("check_date_report")))
            row.set(QStringLiteral("check_date_report"),
                    row.value(QStringLiteral("check_date_report")).toInt() == 1 ? 1 : 2);
        for (const char* flag : {"check_base_copy", "edit_nameh_in", "edit_nameh_out", "edit_nameh_int"})
            row.set(QLatin1String(flag), 0);
        return std::nullopt;
    };
    return d;
}

// The login keeps a pointer to the connection, so the connection must outlive it. Reads leave the
// actor at its default; save() passes the real one.
store::login login_of(connection& conn, short company, const companies::log_actor& actor = {})
{
    store::login who;
    who.conn = &conn;
    who.company = company;
    who.actor = actor;
    return who;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const store::settings_decl& automation_settings_row()
{
    static const store::settings_decl d = declaration(settings_edition::automation);
    return d;
}

const store::settings_decl& secretariat_settings_row()
{
    static const store::settings_decl d = declaration(settings_edition::secretariat);
    return d;
}

const store::settings_decl& settings_row_of(settings_edition edition)
{
    return edition == settings_edition::automation ? automation_settings_row() : secretariat_settings_row();
}

// With nothing ticked, a stored 5 stays 5, but a stored 2 becomes 1: clearing the box of mode 2
// does not keep mode 2.
int register_mode_to_store(int ticked, int stored)
{
    if (ticked >= 1 && ticked <= 3)
        return ticked;
    return stored == 4 || stored == 5 ? stored : 1;
}

// A value outside the range becomes 0, so 6 and -1 are both stored as none ticked.
int secretariat_mode_to_store(int ticked) { return ticked >= 1 && ticked <= 5 ? ticked : 0; }

namespace {

// Any number other than 0 counts as a set switch, and any report choice other than 1 reads as 2,
// the same folding that the check and save() apply.
automation_settings settings_from(const store::declared_row& r)
{
    const auto number = [&](const char* column) { return r.value(QLatin1String(column)).toLongLong(); };
    automation_settings s;
    s.check_no_daftar = int(number("check_no_daftar"));
    s.first_in = number("first_in");
    s.first_out = number("first_out");
    s.first_int = number("first_int");
    s.in_nameh_in = number("in_nameh_in") != 0;
    s.in_nameh_out = number("in_nameh_out") != 0;
    s.in_nameh_int = number("in_nameh_int") != 0;
    s.control_date = number("control_date") != 0;
    s.check_date_report = number("check_date_report") == 1 ? 1 : 2;
    s.check_clear_screen = number("check_clear_screen") != 0;
    s.check_radif_nameh = number("check_radif_nameh") != 0;
    s.delete_arja = number("delete_arja") != 0;
    s.tablo = r.text(QStringLiteral("tablo"));
    return s;
}

} // namespace

automation_settings automation_settings_store::load()
{
    return settings_from(store::settings_row(settings_row_of(edition_), login_of(conn_, company_)).load());
}

automation_settings automation_settings_store::peek() const
{
    return settings_from(store::settings_row(settings_row_of(edition_), login_of(conn_, company_)).peek());
}

// The notice is trimmed before it is measured, so 100 characters with blanks around them still
// pass, and a longer one is refused before the database is touched.
QString automation_settings_store::save(const automation_settings& s, const companies::log_actor& actor)
{
    const QString tablo = s.tablo.trimmed();
    if (tablo.size() > 100)
        return settings_texts::tablo_too_long;
    // The row is the same for both editions; the owned list of the declaration decides what is
    // written. `delete_arja` is left out because neither edition owns it.
    store::declared_row row{{QStringLiteral("check_no_daftar"), s.check_no_daftar},
                            {QStringLiteral("first_in"), s.first_in},
                            {QStringLiteral("first_out"), s.first_out},
                            {QStringLiteral("first_int"), s.first_int},
                            {QStringLiteral("in_nameh_in"), int(s.in_nameh_in)},
                            {QStringLiteral("in_nameh_out"), int(s.in_nameh_out)},
                            {QStringLiteral("in_nameh_int"), int(s.in_nameh_int)},
                            {QStringLiteral("control_date"), int(s.control_date)},
                            {QStringLiteral("check_date_report"), s.check_date_report == 1 ? 1 : 2},
                            {QStringLiteral("check_clear_screen"), int(s.check_clear_screen)},
                            {QStringLiteral("check_radif_nameh"), int(s.check_radif_nameh)},
                            {QStringLiteral("tablo"), tablo}};
    // The caller gets just the message: the column that a refusal names is dropped here.
    const store::save_outcome out = store::settings_row(settings_row_of(edition_), login_of(conn_, company_, actor)).save(row);
    return out.ok() ? QString() : out.message;
}

} // namespace kavon::secretariat
