#include "admin/company_register.h"

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "database/store/declared_store.h"
#include "database/store/usage_registry.h"

namespace kavon::companies {

namespace {

using store::declared_row;
using store::declared_store;
using store::save_outcome;

// The columns of `company` this screen shows and owns, in record order;
// `moein` and `taf` belong to other screens.
const QStringList& shown_columns()
{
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

declared_row to_row(const company_record& record)
{
    company_record c = record;
    declared_row row;
    row.set(QStringLiteral("serial"), c.serial);
    const std::vector<QString*> texts = texts_of(c);
    for (size_t i = 0; i < texts.size(); ++i)
        row.set(shown_columns().at(qsizetype(i) + 1), *texts[i]);
    return row;
}

bool same_name(const QString& a, const QString& b)
{
    return same_text(a, b);
}

// The register's store: the shown columns, the name telling one company
// from another, and one lock for every write of the register, so the checks
// made before writing (name taken, row unchanged since loaded, company
// unused) hold until the write commits.
declared_store company_store(connection& conn, const std::optional<log_actor>& actor = std::nullopt)
{
    declared_store s(conn, QStringLiteral("company"), {QStringLiteral("serial")});
    s.set_columns(shown_columns()).set_identity({QStringLiteral("name")}).set_lock(QStringLiteral("company_register"));
    if (actor)
        s.set_log(*actor, company_texts::log_text);
    return s;
}

company_outcome outcome_of(const save_outcome& out)
{
    switch (out.what) {
    case save_outcome::kind::done: return company_outcome::done;
    case save_outcome::kind::vanished: return company_outcome::vanished;
    case save_outcome::kind::changed: return company_outcome::changed;
    case save_outcome::kind::refused: break;
    }
    return company_outcome::in_use;
}

// What a company's creation inserts besides its row, and its delete removes.
void remove_company_rows(connection& conn, short serial)
{
    for (const QString& table : company_register::settings_tables())
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(table), {serial});
    conn.exec(QStringLiteral("DELETE FROM Printer_driver WHERE company = ? AND Report_name = 'main'"), {serial});
}

} // namespace

company_record company_record::trimmed() const
{
    company_record c = *this;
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

std::vector<company_record> company_register::list()
{
    std::vector<company_record> out;
    const routines::record_set rows = company_store(conn_).query().order_by(QStringLiteral("serial")).rows();
    for (int r = 0; r < rows.size(); ++r) {
        declared_row row;
        for (const QString& column : rows.columns())
            row.set(column, rows.value(r, column));
        out.push_back(from_row(row));
    }
    return out;
}

std::optional<company_record> company_register::read(short serial)
{
    const std::optional<declared_row> row = company_store(conn_).load(serial);
    if (!row)
        return std::nullopt;
    return from_row(*row);
}

std::optional<company_record> company_register::load(short serial)
{
    return read(serial);
}

bool company_register::any()
{
    return store::declared_query(conn_, QStringLiteral("company")).exists();
}

bool company_register::name_taken(const QString& name, short except_serial)
{
    const routines::record_set rows =
        store::declared_query(conn_, QStringLiteral("company")).select({QStringLiteral("serial"), QStringLiteral("name")}).rows();
    for (const QVariantList& r : rows.rows())
        if (short(r[0].toInt()) != except_serial && same_name(r[1].isNull() ? QString() : r[1].toString(), name))
            return true;
    return false;
}

company_use company_register::use_of_locked(short serial)
{
    company_use use;
    if (const std::optional<QString> message = store::first_use(conn_, QStringLiteral("company"), serial)) {
        use.used = true;
        use.message = *message;
    }
    return use;
}

company_use company_register::use_of(short serial)
{
    return use_of_locked(serial);
}

company_result company_register::create(const company_record& record, const log_actor& actor)
{
    company_result result;
    const company_record c = record.trimmed();
    if (c.name.isEmpty()) {
        result.outcome = company_outcome::name_missing;
        return result;
    }
    store::save_steps steps;
    // The name is checked under the lock, so two stations cannot both
    // create one name.
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (name_taken(c.name))
            return save_outcome::refused(company_texts::name_taken_1);
        return std::nullopt;
    };
    // A reused code starts from fresh settings: rows an earlier company of
    // this code left behind are replaced, never doubled.
    steps.after = [&](const declared_row& row) {
        const short serial = short(row.value(QStringLiteral("serial")).toInt());
        remove_company_rows(conn_, serial);
        for (const QString& table : settings_tables())
            conn_.exec(QStringLiteral("INSERT INTO %1 (company) VALUES (?)").arg(table), {serial});
        conn_.exec(QStringLiteral("INSERT INTO Printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                                  "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                                  "printer_width, company, Report_name, carbar_name, print_date_time) "
                                  "VALUES (1, 9, 150, 150, 150, 150, 1000, 1000, ?, 'main', '', 0)"),
                   {serial});
    };
    declared_row row = to_row(c);
    row.remove(QStringLiteral("serial"));
    // The code must still fit the one-byte company columns of every other table.
    const save_outcome out = company_store(conn_, actor).insert(
        row, {QStringLiteral("serial"), largest_company_code, company_texts::codes_used_up}, steps);
    if (out.what == save_outcome::kind::refused) {
        result.outcome = out.message == company_texts::codes_used_up ? company_outcome::codes_used_up
                                                                      : company_outcome::name_taken;
        return result;
    }
    result.serial = short(out.key.toInt());
    return result;
}

company_result company_register::update(const company_record& record, const company_record& loaded, bool keep_name,
                                        const log_actor& actor)
{
    company_result result;
    result.serial = loaded.serial;
    const company_record c = record.trimmed();
    if (!keep_name && c.name.isEmpty()) {
        result.outcome = company_outcome::name_missing;
        return result;
    }
    store::save_steps steps;
    steps.check = [&](const declared_row* stored, declared_row& row) -> std::optional<save_outcome> {
        if (keep_name)
            row.set(QStringLiteral("name"), stored->value(QStringLiteral("name")));
        else if (name_taken(c.name, loaded.serial))
            return save_outcome::refused(company_texts::name_taken_1);
        return std::nullopt;
    };
    declared_row row = to_row(c);
    row.set(QStringLiteral("serial"), loaded.serial);
    const save_outcome out = company_store(conn_, actor).update(row, to_row(loaded), steps);
    result.outcome = out.what == save_outcome::kind::refused ? company_outcome::name_taken : outcome_of(out);
    return result;
}

company_result company_register::remove(const company_record& loaded, const log_actor& actor)
{
    company_result result;
    result.serial = loaded.serial;
    store::save_steps steps;
    // In use is checked again inside the transaction, under the lock.
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        result.use = use_of_locked(loaded.serial);
        if (result.use.used)
            return save_outcome::refused(result.use.message);
        return std::nullopt;
    };
    // What creation inserted goes with the company.
    steps.after = [&](const declared_row&) { remove_company_rows(conn_, loaded.serial); };
    result.outcome = outcome_of(company_store(conn_, actor).remove(to_row(loaded), false, steps));
    return result;
}

} // namespace kavon::companies
