/*
 * Declares the search over the stored day-book entries and the print of its result. make_search()
 * describes filters, columns and a source factory; the source reads the table, leaves kind 5 out
 * and adds two values the table lacks, the kind's text and the person's mobile. For each page,
 * read_page() has to collect the mobiles before computed() can answer for its rows. The print
 * reads the search's inputs from the panel by filter name and puts them into header fields of the
 * outline, so names must agree across the three places.
 */
#include "desk/day_book_search.h"

#include <QHash>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/book/book_screen.h"
#include "kit/book/listed_source.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/base_list_field.h"
#include "services/data/pick_lists.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"

namespace kavon::desk {

namespace {

const QString book_table = QStringLiteral("monshi_rozaneh");
// Ties the book, the print definition, its layout and the registry entry together; all of them use
// this one name.
const QString print_name = QStringLiteral("monshi_rozaneh_book_rep");

// The kinds the search offers, and the text each row's kind shows.
const QString kind_in = QStringLiteral("تماسهاي تلفني به شرکت");
// These texts are also compared with the chosen value to find the kind's number, so the choice and
// the comparison must share the constants.
const QString kind_out = QStringLiteral("تماسهاي تلفني از شرکت");
const QString kind_visit = QStringLiteral("مراجعات حضوري");
const QString kind_meeting = QStringLiteral("قرارهاي ملاقات");

// Turns the stored number into the text of the Situation column. A number outside 1 to 4, or an
// empty value read as 0, gives an empty text.
QString situation_of(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("تلفن به شرکت");
    case 2: return QStringLiteral("تلفن از شرکت");
    case 3: return QStringLiteral("قرار ملاقات");
    case 4: return QStringLiteral("مراجعات حضوري");
    default: return QString();
    }
}

// Columns read from the table for each row. no_sanad and person must stay in the list even though
// they are not meant for display, because computed() looks them up in the row.
const QStringList& listed_columns()
{
    static const QStringList columns{QStringLiteral("date"),   QStringLiteral("time"),        QStringLiteral("no_sanad"),
                                     QStringLiteral("person"), QStringLiteral("person_name"), QStringLiteral("result"),
                                     QStringLiteral("attach"), QStringLiteral("projeh"),      QStringLiteral("center"),
                                     QStringLiteral("date_next"), QStringLiteral("company")};
    return columns;
}

// The company's day book, kind 5 left out, by date and time, read along the
// index of the two; the kind's text and the person's mobile beside each row.
class day_book_source : public kit::listed_source {
public:
    explicit day_book_source(const store::login& who)
        : listed_source(who, book_table, listed_columns(), {{QStringLiteral("date"), false}, {QStringLiteral("time"), false}})
    {
    }

    // Presets the date boxes with the first and last date stored for the company.
    void fill_boxes(kit::search_panel& panel) const override
    {
        // An aggregate without GROUP BY returns exactly one row even when nothing matches, so
        // front() has a row to take; both values are then NULL and the boxes are set to empty
        // texts.
        const QVariantList range = who().db()
                                       .rows(QStringLiteral("SELECT MIN(date), MAX(date) FROM monshi_rozaneh WHERE company = ?"),
                                             {who().company})
                                       .front();
        const bool any = !range.value(0).isNull();
        panel.set_dates(any ? range.value(0).toString() : QString(), any ? range.value(1).toString() : QString());
    }

protected:
    // Applies whatever the user filters by, so kind 5 stays out of the list even when no kind is
    // chosen.
    void narrow(store::declared_query& q) const override { q.not_equal(QStringLiteral("no_sanad"), 5); }

    // Fetches the mobiles of a whole page with one query instead of one per row. A page with
    // twenty rows for three persons asks for three serials.
    void read_page(const routines::record_set& page) const override
    {
        // Cleared before the early return, so a page without person codes does not keep the
        // numbers of the page before.
        mobiles_.clear();
        const QVariantList codes = distinct_values(page, QStringLiteral("person"));
        if (codes.isEmpty())
            return;
        store::declared_query q(who().db(), QStringLiteral("file_person"));
        q.select({QStringLiteral("serial"), QStringLiteral("mobile")})
            .equal(QStringLiteral("company"), who().company)
            .in_list(QStringLiteral("serial"), codes);
        const routines::record_set found = q.rows();
        // The serial is trimmed here and the row's code in computed(), so padding on either side
        // does not prevent a match.
        for (const QVariantList& m : found.rows())
            mobiles_.insert(m.value(0).toString().trimmed(), m.value(1).toString());
    }

    // Supplies the two fields that are not table columns. A person without a mobile entry gets an
    // empty text, and any other field name an invalid value.
    QVariant computed(const QString& field, const QVariantList& row) const override
    {
        if (field == QLatin1String("Situation"))
            return situation_of(row.value(column(QStringLiteral("no_sanad"))).toInt());
        if (field == QLatin1String("mobile"))
            return mobiles_.value(row.value(column(QStringLiteral("person"))).toString().trimmed());
        return {};
    }

private:
    // Mutable because read_page() is const yet has to refill it; it holds the current page's
    // persons only.
    mutable QHash<QString, QString> mobiles_;
};

// Builds the whole declaration. The filter names given here are the keys show_day_book_print()
// uses to read the inputs back.
kit::book_decl make_search()
{
    using fk = kit::filter_decl::kind;
    kit::book_decl d;
    d.form_name = QStringLiteral("monshi_rozaneh_book");
    d.caption = QStringLiteral("دفتر منشي & منشي");
    kit::filter_decl person = kit::shared_list_filter(QStringLiteral("person_list"), QStringLiteral("شخص"),
                                                      QStringLiteral("person"), lookup_list::file_person);
    // A name typed, not picked, is looked for within the stored names.
    person.typed_contains = QStringLiteral("person_name");
    person.party_headings = {QStringLiteral("سريال"), QStringLiteral("نام")};
    // Starts as a plain comparison with no_sanad but offers texts, so it needs its own condition
    // to turn the text into a number.
    kit::filter_decl kind = kit::equal_filter(QStringLiteral("msituation"), QStringLiteral("نوع عمل"), QStringLiteral("no_sanad"));
    kind.what = fk::choice;
    kind.choices = {kind_in, kind_out, kind_visit, kind_meeting};
    // The choice for visits becomes no_sanad = 4 and the one for meetings 3, although visits are
    // offered first. A text that matches none gives 0 and adds no condition, leaving the kinds
    // unfiltered.
    kind.condition = [](store::declared_query& q, const QVariant& v) {
        const QString text = v.toString();
        const int k = text == kind_in ? 1 : text == kind_out ? 2 : text == kind_meeting ? 3 : text == kind_visit ? 4 : 0;
        if (k)
            q.equal(QStringLiteral("no_sanad"), k);
    };
    kit::filter_decl subject = kit::equal_filter(QStringLiteral("result_list"), QStringLiteral("موضوع"), QStringLiteral("result"));
    subject.what = fk::choice;
    subject.typed = true;
    // A callback and not a fixed list, because the declaration is built once and kept; subjects
    // added later would otherwise not appear. It reads the same list group as the subject column
    // of the entry grid.
    subject.read_choices = [] {
        QStringList texts;
        for (const QStringList& r : masterdata::base_list_rows(masterdata::list_store::list_group, 71)())
            texts << r.value(0).trimmed();
        return texts;
    };
    d.filters = {kit::date_range_filter(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand1"),
                                        QStringLiteral("از تاريخ"), QStringLiteral("date")),
                 person,
                 kind,
                 subject,
                 kit::contains_filter(QStringLiteral("mattach"), QStringLiteral("توضيحات"), QStringLiteral("attach")),
                 kit::shared_list_filter(QStringLiteral("projeh_list"), QStringLiteral("پروژه"), QStringLiteral("projeh"),
                                         lookup_list::projeh)};
    // Situation and mobile have no counterpart in listed_columns(); their values come from the
    // source's computed(). The last three columns have width 0 and carry stored codes.
    d.columns = {kit::book_column_of(QStringLiteral("attach"), QStringLiteral("توضيح"), 3000),
                 kit::book_column_of(QStringLiteral("result"), QStringLiteral("موضوع"), 1500),
                 kit::book_column_of(QStringLiteral("person_name"), QStringLiteral("نام شخص"), 2500),
                 kit::book_column_of(QStringLiteral("Situation"), QStringLiteral("نوع عمل"), 1400),
                 kit::book_column_of(QStringLiteral("time"), QStringLiteral("ساعت"), 800),
                 kit::book_column_of(QStringLiteral("date"), QStringLiteral("تاريخ"), 1400),
                 kit::book_column_of(QStringLiteral("mobile"), QStringLiteral("موبايل مستقيم"), 1500),
                 kit::book_column_of(QStringLiteral("no_sanad"), QStringLiteral("no_sanad"), 0, true),
                 kit::book_column_of(QStringLiteral("person"), QStringLiteral("person"), 0, true),
                 kit::book_column_of(QStringLiteral("projeh"), QStringLiteral("projeh"), 0, true)};
    d.opening_group = 0;
    // Each call makes a new source owned by the caller, so two open searches do not share their
    // mobiles.
    d.source = [](const store::login& who) -> std::unique_ptr<kit::book_source> {
        return std::make_unique<day_book_source>(who);
    };
    return d;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference may be held.
const kit::book_decl& day_book_search()
{
    static const kit::book_decl d = make_search();
    return d;
}

// Describes the printed page. The column widths add up to 12582, which with the left edge of 185
// makes 12767 and stays within the print width of 13273; widening a column has to respect that.
register_outline day_book_print_outline()
{
    register_outline o;
    o.title = QStringLiteral("دفتر منشي ");
    o.columns = {{QStringLiteral("تاريخ"), QStringLiteral("date"), 1000, text_align::center},
                 {QStringLiteral("ساعت"), QStringLiteral("time"), 777, text_align::center},
                 {QStringLiteral("نوع عمل"), QStringLiteral("Situation"), 1371},
                 {QStringLiteral("موضوع"), QStringLiteral("result"), 1340},
                 {QStringLiteral("نام شخص"), QStringLiteral("person_name"), 2204},
                 {QStringLiteral("موبايل مستقيم"), QStringLiteral("mobile"), 1740},
                 {QStringLiteral("توضيح"), QStringLiteral("attach"), 4150}};
    o.left_edge = 185;
    o.print_width = 13273;
    o.detail_height = 400;
    o.header_height = 2780;
    o.page_totals = o.report_totals = false;
    // Each value sits to the left of its label, as the page reads from right to left: mmozoh
    // starts at 9925, is 2500 wide and ends at 12425, just before Label104 at 12455. The names are
    // the keys show_day_book_print() fills.
    o.header_fields = {header_field{QStringLiteral("Label104"), 12455, 1440, 840}, header_field{QStringLiteral("mmozoh"), 9925, 1440, 2500},
                       header_field{QStringLiteral("Label4"), 12455, 1845, 840},   header_field{QStringLiteral("mdate1"), 11275, 1815, 1141},
                       header_field{QStringLiteral("Label103"), 7845, 1830, 981},  header_field{QStringLiteral("mattach"), 3450, 1830, 4380},
                       header_field{QStringLiteral("Label2"), 12455, 2115, 840},   header_field{QStringLiteral("mdate2"), 11275, 2100, 1141},
                       header_field{QStringLiteral("Label102"), 7845, 2100, 981},  header_field{QStringLiteral("list_carbar"), 3450, 2100, 4380}};
    return o;
}

namespace {

print_form_def day_book_print()
{
    print_form_def def;
    def.name = print_name;
    // The layout is worked out when it is asked for, not when the form is registered.
    def.layout = [] { return register_layout(print_name, day_book_print_outline()); };
    return def;
}

} // namespace

// Fills the header's labels and values from the search panel. The panel is dereferenced unchecked,
// so the screen must have one.
QWidget* show_day_book_print(const kit::book_screen& screen, const report_context& context)
{
    const print_form_def def = day_book_print();
    const kit::search_panel& panel = *screen.panel();
    // Two fields are named differently from their filters: list_carbar takes the person_list input
    // and mmozoh the result_list input. The chosen kind and project are not passed to the header.
    return kit::show_listed_print(screen, def, context,
                                  {{QStringLiteral("Label104"), QStringLiteral(": موضوع")},
                                   {QStringLiteral("Label4"), QStringLiteral(": از تاريخ")},
                                   {QStringLiteral("Label103"), QStringLiteral(": توضيحات")},
                                   {QStringLiteral("Label2"), QStringLiteral(": تا تاريخ")},
                                   {QStringLiteral("Label102"), QStringLiteral(": نام شخص")},
                                   {QStringLiteral("mdate1"), kit::panel_text(panel, QStringLiteral("mdate1"))},
                                   {QStringLiteral("mdate2"), kit::panel_text(panel, QStringLiteral("mdate2"))},
                                   {QStringLiteral("list_carbar"), kit::panel_text(panel, QStringLiteral("person_list"))},
                                   {QStringLiteral("mattach"), kit::panel_text(panel, QStringLiteral("mattach"))},
                                   {QStringLiteral("mmozoh"), kit::panel_text(panel, QStringLiteral("result_list"))}});
}

// The book gets the function that shows the print, the registry the one that builds its
// definition; both go under print_name.
void register_day_book_search()
{
    kit::register_book(day_book_search(), print_name, show_day_book_print);
    print_form_registry::instance().add_declared(print_name, day_book_print);
}

} // namespace kavon::desk
