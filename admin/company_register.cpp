/*
 * Keeps the company register: it converts between `company_record` and the store's named rows, and
 * declares the rules for numbering, unique names, use and logging. Reads and writes go through a
 * `register_store` built from that one declaration. Hooks in the declaration add a company's
 * settings rows when it is created and remove them when it is deleted, so a write through the
 * store from elsewhere, such as the company screen, keeps them in step too.
 */
#include "admin/company_register.h"

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/usage_registry.h"

namespace kavon::companies {

namespace {

using store::declared_row;
using store::save_outcome;

// The columns of `company` this screen shows and owns, in record order;
// `moein` and `taf` belong to other screens.
const QStringList& shown_columns()
{
    // The order is tied to `texts_of()`: text i belongs to column i + 1, because `serial` takes
    // index 0. So `description1` is column 3 and text 2. A column added to one list only, or at a
    // different place, would put values under the wrong names or read past the end.
    static const QStringList columns{
        QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach"), QStringLiteral("description1"),
        QStringLiteral("description2"), QStringLiteral("description3"), QStringLiteral("arm"),
        QStringLiteral("economy"), QStringLiteral("activity"), QStringLiteral("address"), QStringLiteral("sabat"),
        QStringLiteral("tel"), QStringLiteral("fax"), QStringLiteral("post"), QStringLiteral("ostan"),
        QStringLiteral("cityastan"), QStringLiteral("city"), QStringLiteral("shenaseh"), QStringLiteral("nagash")};
    return columns;
}

// The record's texts in the order of shown_columns() after `serial`.
std::vector<QString*> texts_of(company_record& c)
{
    // The pointers lead into `c` itself, so they may be used only while that record exists, and
    // writing through them changes it.
    return {&c.name, &c.attach, &c.description1, &c.description2, &c.description3, &c.arm, &c.economy,
            &c.activity, &c.address, &c.sabat, &c.tel, &c.fax, &c.post, &c.ostan, &c.cityastan, &c.city,
            &c.shenaseh, &c.nagash};
}

company_record from_row(const declared_row& row)
{
    company_record c;
    c.serial = short(row.value(QStringLiteral("serial")).toInt());
    const std::vector<QString*> texts = texts_of(c);
    for (size_t i = 0; i < texts.size(); ++i)
        *texts[i] = row.text(shown_columns().at(qsizetype(i) + 1));
    return c;
}

store::declared_record to_record(const company_record& record)
{
    // A copy is needed because `texts_of()` takes a record it may change, while the argument is
    // const.
    company_record c = record;
    store::declared_record out;
    out.row.set(QStringLiteral("serial"), c.serial);
    const std::vector<QString*> texts = texts_of(c);
    for (size_t i = 0; i < texts.size(); ++i)
        out.row.set(shown_columns().at(qsizetype(i) + 1), *texts[i]);
    return out;
}

// What a company's creation inserts besides its row, and its delete removes.
void remove_company_rows(connection& conn, short serial)
{
    // A table name cannot be a bound parameter, so it is put into the SQL text from the fixed
    // list; the company code is bound.
    for (const QString& table : company_register::settings_tables())
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(table), {serial});
    // Limited to the `main` row, the one `insert_company_rows()` writes; rows under other report
    // names stay.
    conn.exec(QStringLiteral("DELETE FROM Printer_driver WHERE company = ? AND Report_name = 'main'"), {serial});
}

// A reused code starts from fresh settings: rows an earlier company of this
// code left behind are replaced, never doubled.
void insert_company_rows(connection& conn, short serial)
{
    remove_company_rows(conn, serial);
    for (const QString& table : company_register::settings_tables())
        conn.exec(QStringLiteral("INSERT INTO %1 (company) VALUES (?)").arg(table), {serial});
    conn.exec(QStringLiteral("INSERT INTO Printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                             "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                             "printer_width, company, Report_name, carbar_name, print_date_time) "
                             "VALUES (1, 9, 150, 150, 150, 150, 1000, 1000, ?, 'main', '', 0)"),
              {serial});
}

short serial_of(const declared_row& row) { return short(row.value(QStringLiteral("serial")).toInt()); }

store::register_decl declare()
{
    store::register_decl d;
    d.table = QStringLiteral("company");
    d.key_columns = {QStringLiteral("serial")};
    // The table's key is the company code itself, so there is no separate column naming an owning
    // company.
    d.company_column.clear();
    d.columns = shown_columns();
    d.identity = {QStringLiteral("name")};
    d.lock = QStringLiteral("company_register");
    // The code must still fit the one-byte company columns of every other table.
    d.number = {QStringLiteral("serial"), largest_company_code, company_texts::codes_used_up};
    store::unique_rule name;
    name.columns = {QStringLiteral("name")};
    name.message = company_texts::name_taken();
    name.focus = QStringLiteral("Mname");
    // The name is compared with the other companies on each save, even when the user left it
    // unchanged.
    name.only_when_changed = false;
    d.unique = {name};
    // A used company keeps its stored `name`; the user is shown where it is used and asked whether
    // to store the other details.
    d.usage = store::usage_decl{.domain = QStringLiteral("company"),
                                .column = QStringLiteral("serial"),
                                .keep = {QStringLiteral("name")},
                                .question = company_texts::in_use_1 + QStringLiteral("\n") + company_texts::in_use_2,
                                .ask_always = true,
                                .use_shown_first = true};
    d.log_save = company_texts::log_text;
    // A used company keeps its name, so a blank one is no refusal then.
    d.hooks.check = [](store::register_store& s, const declared_row* stored, declared_row& row,
                       const store::answers&) -> std::optional<save_outcome> {
        // `nullopt` means no objection. The use probes run only for a blank name on a stored
        // company, as `||` stops early. A new company has no `stored` row, so a name of just
        // spaces is refused at once.
        if (!row.text(QStringLiteral("name")).trimmed().isEmpty() || (stored && s.use_of(serial_of(*stored))))
            return std::nullopt;
        return save_outcome::refused(company_texts::name_missing, QStringLiteral("Mname"));
    };
    // Works on the store's own connection, so the settings rows are written over the same
    // connection as the company row.
    d.hooks.created = [](store::register_store& s, const declared_row& row) { insert_company_rows(s.conn(), serial_of(row)); };
    // `removed` tells a delete from a save; after a save the settings rows must stay, so nothing
    // is done then.
    d.hooks.after = [](store::register_store& s, const declared_row& row, bool removed) {
        if (removed)
            remove_company_rows(s.conn(), serial_of(row));
    };
    return d;
}

} // namespace

QString company_texts::name_taken() { return name_taken_1 + QStringLiteral("\n\n") + name_taken_2; }

std::shared_ptr<const store::register_decl> company_register_decl()
{
    // Built on the first call and shared from then on; the const type keeps one user from changing
    // the rules for the others.
    static const auto decl = std::make_shared<const store::register_decl>(declare());
    return decl;
}

company_record company_record::trimmed() const
{
    company_record c = *this;
    // The pointers refer to the copy `c`, so the record this is called on stays as it was.
    for (QString* s : texts_of(c))
        *s = s->trimmed();
    return c;
}

const QStringList& company_register::settings_tables()
{
    static const QStringList tables{
        QStringLiteral("hasab_setup"), QStringLiteral("bojeh_setup"), QStringLiteral("nagad_setup"),
        QStringLiteral("stock_setup"), QStringLiteral("anbar_setup"), QStringLiteral("kharid_setup"),
        QStringLiteral("sale_setup"), QStringLiteral("Tolid_setup"), QStringLiteral("gharar_setup"),
        QStringLiteral("amval_setup"), QStringLiteral("Kavon_setup"), QStringLiteral("person_setup")};
    return tables;
}

store::register_store company_register::writer(const log_actor& actor)
{
    // Each call gets a fresh store over the same connection. `list()` and `load()` pass an empty
    // actor, while `save()` and `remove()` pass the caller's.
    return store::register_store(*company_register_decl(), store::login{&conn_, 0, actor, {}});
}

std::vector<company_record> company_register::list()
{
    std::vector<company_record> out;
    const routines::record_set rows = writer({}).query().order_by(QStringLiteral("serial")).rows();
    for (int r = 0; r < rows.size(); ++r) {
        declared_row row;
        // Cells are copied by column name into a `declared_row` so that `from_row()` serves both
        // this list and `load()`.
        for (const QString& column : rows.columns())
            row.set(column, rows.value(r, column));
        out.push_back(from_row(row));
    }
    return out;
}

std::optional<company_record> company_register::load(short serial)
{
    const std::optional<store::declared_record> record = writer({}).load(serial);
    if (!record)
        return std::nullopt;
    return from_row(record->row);
}

bool company_register::any()
{
    return store::declared_query(conn_, QStringLiteral("company")).exists();
}

company_use company_register::use_of(short serial)
{
    company_use use;
    // No message means that no use was found, so `used` stays false and `message` empty.
    if (const std::optional<QString> message = store::first_use(conn_, QStringLiteral("company"), serial)) {
        use.used = true;
        use.message = *message;
    }
    return use;
}

save_outcome company_register::save(const company_record& record, const company_record* loaded,
                                    const log_actor& actor, const store::answers& agreed)
{
    store::declared_record r = to_record(record);
    if (!loaded) {
        // A new company's code comes from the register's numbering, so whatever `record.serial`
        // holds is dropped.
        r.row.remove(QStringLiteral("serial"));
        return writer(actor).save(r, nullptr, agreed);
    }
    // The code loaded earlier wins over the one in `record`: with `loaded->serial` 4 and
    // `record.serial` 9, company 4 is written. An edit therefore cannot move to another company's
    // row.
    r.row.set(QStringLiteral("serial"), loaded->serial);
    const store::declared_record before = to_record(*loaded);
    return writer(actor).save(r, &before, agreed);
}

save_outcome company_register::remove(const company_record& loaded, const log_actor& actor)
{
    // The use check and the removal of the settings rows come from the declaration, so neither is
    // repeated here.
    return writer(actor).remove(to_record(loaded));
}

} // namespace kavon::companies
