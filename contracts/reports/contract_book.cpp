/*
 * Joins the contract book screen to its tables and to its print. The source class first finds the
 * serials that meet the search conditions, then reads the shown columns for a given set of
 * serials, then the goods lines or the schedule of one contract. The declaration built below hands
 * the screen its captions, columns and grids together with a factory for that source, so the
 * column order in the one must match the value order in the other. Printing reads no table in this
 * code: it takes the rows from the screen's own grid.
 */
#include "contracts/reports/contract_book.h"
#include "contracts/field_names.h"

#include <QHash>
#include <limits>

#include "contracts/contract_form.h"
#include "contracts/reports/contract_reports.h"
#include "contracts/reports/contract_status_details.h"
#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

namespace kavon::contracts {

namespace {

const QString contracts_table = QStringLiteral("gharar_sanad");

// The company's contracts: keys by serial, the shown columns with the
// party's name, the goods lines and the schedule of one.
class contract_book_source : public kit::book_source {
public:
    explicit contract_book_source(const store::login& who) : who_(who) {}

    // Narrows by company alone. The condition that keeps the book to final contracts is not here
    // but in the `fixed` list of make_book, so a caller of this query by itself also gets
    // contracts that are not final.
    store::declared_query key_query() const override
    {
        store::declared_query q(who_.db(), contracts_table);
        q.select({latin_name("serial")}).equal(latin_name("company"), who_.company);
        return q;
    }

    // Shared by find and stream, so that both give the same serials in the same order for the same
    // conditions.
    store::declared_query found(const std::vector<kit::search_condition>& conditions) const
    {
        store::declared_query q = key_query();
        kit::apply_conditions(q, conditions);
        q.order_by(latin_name("serial"));
        return q;
    }

    std::vector<QVariant> find(const std::vector<kit::search_condition>& conditions) const override
    {
        std::vector<QVariant> keys;
        // The record set is held by name so that it outlives the loop over its rows; the same
        // holds for the other reads here.
        const routines::record_set rows = found(conditions).rows();
        for (const QVariantList& r : rows.rows())
            keys.push_back(r.value(0));
        return keys;
    }

    // Gives the same keys as find, but by pages. The query is captured by value, because the two
    // functions are kept in the stream and run after this method has returned.
    store::key_stream stream(const std::vector<kit::search_condition>& conditions) const override
    {
        const store::declared_query q = found(conditions);
        store::key_stream s;
        s.read = [q](qint64 offset, qint64 count) {
            // The limit goes on a copy, so the captured query stays whole for the next page and
            // for the count.
            store::declared_query part = q;
            // A negative count asks for all that is left. read(0, -1) sets no limit, read(200, -1)
            // skips 200 rows and passes the largest int as the limit, and read(200, 50) reads 50
            // rows after the first 200.
            if (count >= 0 || offset > 0)
                part.limit(count < 0 ? std::numeric_limits<int>::max() : int(count), int(offset));
            std::vector<QVariant> keys;
            const routines::record_set rows = part.rows();
            for (const QVariantList& r : rows.rows())
                keys.push_back(r.value(0));
            return keys;
        };
        // Counts the unlimited query, so the total does not depend on which page was read.
        s.count = [q] { return q.count(); };
        s.counted.sql = q.count_sql(s.counted.params);
        return s;
    }

    // Gives one entry per key, in the order of `keys`, with the values in the order of `fields`.
    // The caller can therefore match rows to keys by position.
    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields) const override
    {
        // The table's columns asked for, the serial and party beside them.
        QStringList read{latin_name("serial"), latin_name("person")};
        // The party's name is looked up apart and is not asked of this table. For the fields
        // number, person_name, serial the columns read are serial, person, number: serial is not
        // read twice, and positions 0 and 1 stay fixed for the code below.
        for (const QString& f : fields)
            if (f != QLatin1String("person_name") && !read.contains(f))
                read << f;
        QVariantList serials;
        for (const QVariant& k : keys)
            serials << k;
        store::declared_query q(who_.db(), contracts_table);
        q.select(read).equal(latin_name("company"), who_.company).in_list(latin_name("serial"), serials);
        const routines::record_set found = q.rows();
        // One lookup for the distinct parties of the whole page, taken from column 1, instead of
        // one per row.
        const QHash<QString, party_name> parties = party_names(who_.db(), who_.company, distinct_texts(found.rows(), 1));
        // The query sets no order, so the rows are put in a hash by serial and picked out in key
        // order afterwards.
        QHash<qint64, QVariantList> by_serial;
        for (const QVariantList& r : found.rows())
            by_serial.insert(r.value(0).toLongLong(), r);
        std::vector<QVariantList> out;
        out.reserve(keys.size());
        for (const QVariant& k : keys) {
            const auto r = by_serial.constFind(k.toLongLong());
            if (r == by_serial.constEnd()) {
                // A serial with no row found keeps its place as an empty list; leaving it out
                // would shift the later rows against their keys.
                out.push_back({});
                continue;
            }
            QVariantList values;
            // Other fields are found by their position in `read`, not in `fields`. A party that
            // was not found gives a default name, and the row stays.
            for (const QString& f : fields)
                values << (f == QLatin1String("person_name") ? QVariant(parties.value(r->value(1).toString().trimmed()).name)
                                                             : r->value(int(read.indexOf(f))));
            out.push_back(values);
        }
        return out;
    }

    // The grid's name picks what is read: the schedule for SSDBGrid3, the goods lines for any
    // other name. The field list is not used, so the values stand in a fixed order that has to
    // follow the columns declared in make_book.
    std::vector<QVariantList> lines_of(const QString& grid, const QVariant& key, const QStringList& fields) const override
    {
        (void)fields;
        if (grid == QLatin1String("SSDBGrid3")) {
            store::declared_query q(who_.db(), QStringLiteral("gharar_sanad_money"));
            q.select({latin_name("date"), latin_name("money")}).equal(latin_name("company"), who_.company).equal(latin_name("serial"), key);
            return q.rows().rows();
        }
        // The goods lines whose item is still listed, with its name.
        store::declared_query q(who_.db(), QStringLiteral("gharar_sanad_part"));
        q.select({latin_name("part"), latin_name("quantity"), latin_name("fee"), latin_name("amount"), latin_name("explain")})
            .equal(latin_name("company"), who_.company)
            .equal(latin_name("serial"), key);
        const routines::record_set lines = q.rows();
        QHash<QString, QString> names;
        const QVariantList parts = distinct_texts(lines.rows(), 0);
        // Without lines there is no item to look up, and the second query is not run.
        if (!parts.isEmpty()) {
            store::declared_query items(who_.db(), QStringLiteral("stock_part"));
            items.select({latin_name("number"), latin_name("name")}).equal(latin_name("company"), who_.company).in_list(latin_name("number"), parts);
            const routines::record_set listed = items.rows();
            for (const QVariantList& i : listed.rows())
                names.insert(i.value(0).toString().trimmed(), i.value(1).toString().trimmed());
        }
        std::vector<QVariantList> out;
        for (const QVariantList& r : lines.rows()) {
            const QString part = r.value(0).toString().trimmed();
            const auto name = names.constFind(part);
            // A line whose item number is not in the company's stock_part is left out, so the list
            // may be shorter than what was read.
            if (name == names.constEnd())
                continue;
            // The name goes in as second value, ahead of the quantity, as in the columns of
            // SSDBGrid2; `explain` lands under the last one, `description`.
            out.push_back({part, *name, r.value(1), r.value(2), r.value(3), r.value(4)});
        }
        return out;
    }

private:
    store::login who_;
};

// Makes a column from literals. The caption is decoded as UTF-8, and the name passes through
// latin_name, as do the names used in the queries.
kit::book_column shown(const char* name, const char* caption, int twips, QString format = {}, bool hidden = false)
{
    kit::book_column c;
    c.name = latin_name(name);
    c.caption = QString::fromUtf8(caption);
    c.twips = twips;
    c.format = std::move(format);
    c.hidden = hidden;
    return c;
}

kit::book_decl make_book()
{
    const QString amount = QStringLiteral("###,###");
    kit::book_decl d;
    d.form_name = latin_name("gharar_book");
    d.caption = QStringLiteral("فرم دفتر قراردادها & قراردادها");
    d.filters = contract_criteria();
    // Centre and project are made ahead of the list because `blank_zero` is not among the
    // arguments of shown.
    kit::book_column center = shown("center", "مركز", 800);
    center.blank_zero = true;
    kit::book_column projeh = shown("projeh", "پروژه", 800);
    projeh.blank_zero = true;
    d.columns = {shown("number", "شماره قرارداد", 1200),
                 shown("date", "تاريخ قرارداد", 1100),
                 shown("person_name", "طرف قرارداد", 2500),
                 shown("no", "نوع قرارداد", 1200),
                 shown("situation", "وضعيت", 1100),
                 center,
                 projeh,
                 shown("money", "مبلغ قرارداد", 1500, amount),
                 shown("payman", "پيمان", 1000),
                 shown("date_begin", "تاريخ شروع", 1000, {}, true),
                 shown("date_end", "تاريخ خاتمه", 1000, {}, true),
                 shown("mozoh", "موضوع قرارداد", 2500, {}, true),
                 shown("serial", "serial", 0, {}, true)};
    // The begin date, the end date and the subject are declared hidden above; this group names
    // them again with their widths.
    d.groups = {{latin_name("code2"), QStringLiteral("تاريخ شروع و خاتمه"), {latin_name("date_begin"), latin_name("date_end"), latin_name("mozoh")},
                 {{latin_name("date_begin"), 1000}, {latin_name("date_end"), 1000}, {latin_name("mozoh"), 2500}}}};
    // An index into `groups`, so it has to stay below their number; 0 is the one group declared.
    d.opening_group = 0;
    d.lines = kit::book_lines{latin_name("SSDBGrid2"),
                              {shown("PART", "كد كالا", 1200), shown("PART_NAME", "نام كالا", 2500),
                               shown("quantity", "تعداد", 900, QStringLiteral("###,###.##")),
                               shown("fee", "في", 1200, amount), shown("amount", "مبلغ", 1500, amount),
                               shown("description", "توضيحات", 2500)}};
    // Two columns, date then money, in the order in which lines_of reads them for this grid.
    d.more_lines = {kit::book_lines{latin_name("SSDBGrid3"),
                                    {shown("date", "تاريخ", 1100), shown("money", "مبلغ", 1500, QStringLiteral("###,###,###"))}}};
    d.open = {latin_name("m_sanad"), QStringLiteral("سند قرارداد"), latin_name("gharar_sanad"), latin_name("serial"), latin_name("menu_gharar_sanad")};
    // Makes a new source for the login it is given, which the source keeps as its own member.
    d.source = [](const store::login& who) -> std::unique_ptr<kit::book_source> {
        return std::make_unique<contract_book_source>(who);
    };
    d.fixed = {{kit::search_condition::kind::equal, latin_name("final"), QStringLiteral("1"), {}}};
    return d;
}

// The print's columns, right to left; the amounts totalled per page and so far.
const std::vector<kit::report_column>& print_columns()
{
    using kit::report_shows;
    static const std::vector<kit::report_column> columns = {
        {latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
        {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
        {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500},
        {latin_name("no"), QStringLiteral("نوع قرارداد"), report_shows::text, 1200},
        {latin_name("situation"), QStringLiteral("وضعيت قرارداد"), report_shows::text, 1100},
        {latin_name("projeh"), QStringLiteral("پروژه"), report_shows::text, 800},
        {latin_name("center"), QStringLiteral("مرکز"), report_shows::text, 800},
        {latin_name("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500}};
    return columns;
}

// Holds the names the print goes by. Showing and registering both take them from here, so the two
// cannot drift apart.
const kit::report_print& book_print()
{
    static const kit::report_print print{latin_name("SSDBGrid1"), latin_name("gharar_book_REP"), latin_name("gharar_book"),
                                         QStringLiteral("گزارش دفتر قراردادها"), true,
                                         QStringLiteral(":از تاريخ قرارداد "), QStringLiteral(":تا تاريخ قرارداد ")};
    return print;
}

} // namespace

const kit::book_decl& contract_book()
{
    static const kit::book_decl d = make_book();
    return d;
}

QWidget* show_contract_book_print(const kit::book_screen& screen, const report_context& context)
{
    kit::data_grid* grid = screen.grid();
    // The tests run from left to right, so the row count is asked only of a grid that exists and
    // has a model.
    if (!grid || !grid->model() || grid->row_count() == 0)
        return nullptr;
    auto form = std::make_unique<print_form>(kit::report_print_def(book_print(), print_columns()), context);
    // Copies the two dates of the criteria panel into the form's date fields. Where the panel has
    // no such box, the form's text is left as it was.
    for (const auto& [box, field] : {std::pair{"mdate1", "mDATE1"}, std::pair{"mdate2", "mDATE2"}})
        if (auto* date = screen.panel()->box_as<persian_date_edit>(latin_name(box)))
            form->set_text(latin_name(field), date->date_text());
    // The rows as listed, centre and project codes as stored.
    form->bind_rows(*grid->model(), Qt::EditRole);
    // The preview takes over the form here and `form` is null afterwards, so the dates and rows
    // have to be set before this line.
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

// Registers the book with its print function, and the print's definition under the same form name.
// The definition is built by the function passed in, from the same columns that
// show_contract_book_print uses.
void register_contract_book()
{
    kit::register_book(contract_book(), book_print().form, show_contract_book_print);
    print_form_registry::instance().add_declared(book_print().form,
                                                 [] { return kit::report_print_def(book_print(), print_columns()); });
}

} // namespace kavon::contracts
