// The automation's three letter books: their filters, columns, groups,
// lines and open target, and their rows through the letter query.
#include "secretariat/books/letter_books.h"
#include "secretariat/books/letter_book_parts.h"

#include <QHash>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/opener.h"
#include "masterdata/lists/base_list_reader.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::secretariat::books {

using letters::letter_kind;
using parts::fk;

namespace parts {

// The kind changes no more than the caption of the register-row range; the boxes and the columns
// searched are the same in the three books.
std::vector<kit::filter_decl> opening_filters(letter_kind kind)
{
    // zero_is_open() makes a 0 in either row box mean no bound, so 0 to 50 finds everything up to
    // row 50 instead of treating 0 as a real limit.
    return {
        kit::range_filter("mdaftar_num1", "mdaftar_num2", "SSCommand15",
                          kind == letter_kind::incoming ? QStringLiteral("از رديف دفتر") : QStringLiteral("رديف دفتر"),
                          "daftar_num")
            .zero_is_open()
            .digits(),
        kit::date_range_filter("mdaftar_date1", "mdaftar_date2", "SSCommand14", QStringLiteral("از تاريخ ثبت"),
                               "daftar_date"),
        kit::contains_filter("mnameh_num1", QStringLiteral("شماره نامه"), "nameh_num"),
        kit::date_range_filter("mnameh_date1", "mnameh_date2", "SSCommand10", QStringLiteral("از تاريخ نامه"),
                               "nameh_date"),
        kit::equal_filter("mpeavast1", QStringLiteral("پيوست"), "peavast"),
    };
}

// The same box can be of a different kind from book to book: faras_list1 is a party box searching
// the code "faras" in the incoming book, but a list searching the text "name_faras" in the
// outgoing one. bind_filters() therefore looks at the filter's kind as well as its box.
std::vector<kit::filter_decl> party_filters(letter_kind kind)
{
    if (kind == letter_kind::incoming)
        return {kit::filter_decl{fk::party, "faras_list1", QStringLiteral("فرستنده"), "faras"},
                kit::listed_filter("gir_list1", QStringLiteral("نام گيرنده"), "name_gir"),
                kit::listed_filter("mvahead_gir1", QStringLiteral("واحد گيرنده"), "vahead_gir")};
    if (kind == letter_kind::outgoing)
        return {kit::filter_decl{fk::party, "gir_list1", QStringLiteral("گيرنده"), "gir"},
                kit::listed_filter("faras_list1", QStringLiteral("نام فرستنده"), "name_faras"),
                kit::listed_filter("mvahead_faras1", QStringLiteral("واحد فرستنده"), "vahead_faras")};
    // With both parties inside the company there is no code to search by, so the internal book
    // gets four text lists, a name and a unit for each side, where the other books have three
    // filters.
    return {kit::listed_filter("gir_list1", QStringLiteral("نام گيرنده"), "name_gir"),
            kit::listed_filter("faras_list1", QStringLiteral(" نام فرستنده"), "name_faras"),
            kit::listed_filter("mvahead_gir1", QStringLiteral("واحد گيرنده"), "vahead_gir"),
            kit::listed_filter("mvahead_faras1", QStringLiteral("واحد فرستنده"), "vahead_faras")};
}

// These nine filters are the same for the three books. The five listed ones get their choices in
// bind_filters(), which finds them by box name, so renaming a box here means renaming it there.
std::vector<kit::filter_decl> list_filters()
{
    return {
        kit::listed_filter("mmozoh1", QStringLiteral("موضوع"), "mozoh"),
        kit::equal_filter("mataf_num1", QStringLiteral("شماره عطف"), "ataf_num"),
        kit::date_filter("mataf_date1", QStringLiteral("تاريخ عطف"), "ataf_date"),
        kit::equal_filter("mpayro_num1", QStringLiteral("شماره پيرو"), "payro_num"),
        kit::date_filter("mpayro_date1", QStringLiteral("تاريخ پيرو"), "payro_date"),
        kit::listed_filter("mmorsal1", QStringLiteral("فرم مرسله"), "morsal"),
        kit::listed_filter("mnameh1", QStringLiteral("نوع"), "nameh"),
        kit::listed_filter("mtabag1", QStringLiteral("طبقه بندي "), "tabag"),
        kit::listed_filter("molaviat1", QStringLiteral("الويت"), "olaviat"),
    };
}

// Both are party boxes, like the outside correspondent's. bind_filters() has to test their box
// names before its general party case, or they would offer correspondents instead of centres and
// projects.
std::vector<kit::filter_decl> place_filters()
{
    return {kit::filter_decl{fk::party, "center_list1", QStringLiteral("مركز"), "center"},
            kit::filter_decl{fk::party, "projeh_list1", QStringLiteral("پروژه"), "projeh"}};
}

kit::filter_decl archive_dates()
{
    return kit::date_range_filter("mbaygan_date1", "mbaygan_date2", "SSCommand11", QStringLiteral("از تاريخ بايگاني"),
                                  "baygan_date");
}

// Without a field the column's field stays an empty string; one is passed where the grid's name
// and the query's field differ, as with "faras" filled from "faras_name". The name is what
// book_groups() refers to. Names and fields are read as Latin-1, the captions are not.
kit::book_column col(const char* name, const QString& caption, int twips, bool centred, bool hidden, const char* field)
{
    kit::book_column c;
    c.name = QString::fromLatin1(name);
    c.field = field ? QString::fromLatin1(field) : QString();
    c.caption = caption;
    c.twips = twips;
    c.centred = centred;
    c.hidden = hidden;
    return c;
}

// Four opening columns, three for the parties, the subject, eight hidden details and three hidden
// archive columns make 19; the internal book has four party columns and so 20.
std::vector<kit::book_column> book_columns(letter_kind kind)
{
    const bool in = kind == letter_kind::incoming, internal = kind == letter_kind::internal;
    // The internal book narrows the enclosure and its party columns to make room for the fourth
    // one. Its visible columns add up to 17862 twips, against 17886 in the other two books, so the
    // grid keeps nearly the same width.
    const int wide = internal ? 2117 : 2646;
    std::vector<kit::book_column> c{
        col("daftar_num", QStringLiteral("رديف دفتر"), 1085, true),
        col("nameh_num", QStringLiteral("شماره نامه"), 1773, true),
        col("nameh_date", QStringLiteral("تاريخ نامه"), 1773, true),
        col("peavast", QStringLiteral("پيوست"), wide, true),
    };
    if (in) {
        // The grid shows the sender's name under the column name "faras", while the filter of that
        // name searches the code.
        c.push_back(col("faras", QStringLiteral("فرستنده"), 2646, false, false, "faras_name"));
        c.push_back(col("name_gir", QStringLiteral("نام گيرنده"), 2646));
        c.push_back(col("vahead_gir", QStringLiteral("واحد گيرنده"), 2117));
    } else if (!internal) {
        c.push_back(col("gir", QStringLiteral("گيرنده"), 2646, false, false, "gir_name"));
        c.push_back(col("name_faras", QStringLiteral("نام فرستنده"), 2646));
        c.push_back(col("vahead_faras", QStringLiteral("واحد فرستنده"), 2117));
    } else {
        c.push_back(col("vahead_faras", QStringLiteral("واحد فرستنده"), 2117));
        // Here the name comes from "name_faras", the internal correspondent's text, not from
        // "faras_name" as in the incoming book. The column is still called "faras", which is the
        // name the internal book's basic group lists.
        c.push_back(col("faras", QStringLiteral("نام فرستنده"), 2117, false, false, "name_faras"));
        c.push_back(col("vahead_gir", QStringLiteral("واحد گيرنده"), 2117));
        c.push_back(col("gir", QStringLiteral("نام گيرنده"), 2117, false, false, "name_gir"));
    }
    c.push_back(col("mozoh", QStringLiteral("موضوع نامه"), internal ? 2646 : 3200));
    // The temporary vector lives until the loop ends, so the bound names and captions stay valid.
    // These columns start hidden; the last four are shown through the second group, while the
    // follow-up and reference columns belong to none of the groups below.
    for (const auto& [name, caption] : std::vector<std::pair<const char*, QString>>{
             {"payro_num", QStringLiteral("شماره پيرو")}, {"payro_date", QStringLiteral("تاريخ پيرو")},
             {"ataf_num", QStringLiteral("شماره عطف")}, {"ataf_date", QStringLiteral("تاريخ عطف")},
             {"olaviat", QStringLiteral("الويت")}, {"tabag", QStringLiteral("طبقه")},
             {"nameh", QStringLiteral("نوع")}, {"morsal", QStringLiteral("مرسله")}})
        c.push_back(col(name, caption, 3200, false, true));
    // The archive columns are centred in the incoming book's own layout.
    c.push_back(col("baygan_date", QStringLiteral("تاريخ بايگاني"), 3200, in, true));
    c.push_back(col("baygan_place", QStringLiteral("محل بايگاني"), 3200, in, true));
    c.push_back(col("attach", QStringLiteral("توضيحات"), 3200, false, true));
    return c;
}

// Groups refer to columns by name, so the names must match those book_columns() gives for the same
// kind.
std::vector<kit::book_group> book_groups(letter_kind kind, bool widened_archive)
{
    QStringList basic{QStringLiteral("peavast")};
    // The party columns are listed per kind because their names differ: the incoming book has no
    // "gir" column, and the internal one has "faras" and "gir" in place of the "name_" columns.
    switch (kind) {
    case letter_kind::incoming: basic << QStringLiteral("vahead_gir") << QStringLiteral("faras") << QStringLiteral("name_gir"); break;
    case letter_kind::outgoing: basic << QStringLiteral("vahead_faras") << QStringLiteral("name_faras") << QStringLiteral("gir"); break;
    case letter_kind::internal:
        basic << QStringLiteral("vahead_faras") << QStringLiteral("faras") << QStringLiteral("vahead_gir") << QStringLiteral("gir");
        break;
    }
    basic << QStringLiteral("mozoh");
    kit::book_group archive{QStringLiteral("code3"), QStringLiteral("بايگاني ...."),
                            {QStringLiteral("attach"), QStringLiteral("baygan_place"), QStringLiteral("baygan_date")},
                            {}};
    // Ticking the group narrows the archive date from 3200 to 1200 twips and centres it, and
    // widens the remarks from 3200 to 5800. The archive place is not listed and keeps its 3200.
    if (widened_archive)
        archive.when_shown = {{QStringLiteral("baygan_date"), 1200, true}, {QStringLiteral("attach"), 5800, false}};
    return {
        {QStringLiteral("code1"), QStringLiteral("اطلاعات پايه"), basic, {}},
        {QStringLiteral("code2"), QStringLiteral("طبقه بندي ...."),
         {QStringLiteral("morsal"), QStringLiteral("nameh"), QStringLiteral("tabag"), QStringLiteral("olaviat")}, {}},
        archive,
    };
}

} // namespace parts

namespace {

using namespace parts;

// The filters of a book in the panel's order: the outgoing book swaps the
// parties, the internal book names both by text and has no centre,
// project or answer filter.
std::vector<kit::filter_decl> book_filters(letter_kind kind)
{
    // Comes to 25 filters for the incoming and outgoing books and 23 for the internal one, which
    // gains a fourth party list but loses the centre, the project and the answer filter.
    const bool in = kind == letter_kind::incoming, out = kind == letter_kind::outgoing;
    std::vector<kit::filter_decl> f = opening_filters(kind);
    // The function's result lives as long as the loop, so its elements can be moved out instead of
    // copied. The same holds for the two loops below.
    for (kit::filter_decl& p : party_filters(kind))
        f.push_back(std::move(p));
    for (kit::filter_decl& l : list_filters())
        f.push_back(std::move(l));
    if (in || out)
        for (kit::filter_decl& p : place_filters())
            f.push_back(std::move(p));
    f.push_back(archive_dates());
    f.push_back(kit::listed_filter("mbaygan_place1", QStringLiteral("محل بايگاني"), "baygan_place"));
    f.push_back(kit::contains_filter("mattach1", QStringLiteral("ملاحظات"), "attach"));
    // One box asks for archived letters and the other for those not archived. The pair is
    // exclusive because both together would contradict each other.
    f.push_back(kit::pair_filter("only_baygan", in ? QStringLiteral(" بايگاني شده") : QStringLiteral("بايگاني شده"),
                                 "not_only_baygan", in ? QStringLiteral(" بايگاني نشده") : QStringLiteral("بايگاني نشده"), "baygan", kit::filter_decl::pair_kind::exclusive));
    f.push_back(kit::pair_filter("mbatel1", QStringLiteral("باطل شده"), "mun_batel1", QStringLiteral("باطل نشده"),
                                 "batel", kit::filter_decl::pair_kind::exclusive));
    if (in || out) {
        // Not answered: a line of the letter whose answer is still blank.
        kit::filter_decl open_line = kit::filter_decl{fk::lines, "mun_pasokh1", QStringLiteral("پاسخ داده نشده"),
                                                      "daftar_num"};
        // The answers are kept in the kind's first line table, so that table must exist; front()
        // on an empty list is undefined. The internal book does not reach this line.
        open_line.line_table = letters::codes_of(kind).line_tables.front();
        open_line.line_blank = QStringLiteral("pasokh");
        f.push_back(open_line);
    }
    return f;
}

// The referral (incoming) or copy (outgoing) lines, in reading order from
// the right edge.
kit::book_lines book_line_grid()
{
    // The column's name and its field differ in two places: "date" reads "arja_date" and "arja"
    // reads "mahal". It is the field that has to exist in the line table which
    // letter_book_source::lines() queries.
    kit::book_lines l;
    l.columns = {
        col("faras", QStringLiteral("فرستنده"), 3413),
        col("date", QStringLiteral("تاريخ ارسال"), 1773, true, false, "arja_date"),
        col("olaviat", QStringLiteral("الويت"), 1244, true),
        col("arja", QStringLiteral("گيرنده"), 3519, false, false, "mahal"),
        col("aghdam", QStringLiteral("اقدام"), 6006),
        col("return_date", QStringLiteral("تاريخ پاسخ"), 1773, true),
    };
    return l;
}

// Puts together one book: the switch sets the names and the open target, then the parts that
// depend on the kind are added. It reads nothing from the database; that waits until the source is
// made for a login.
kit::book_decl make_book(letter_kind kind)
{
    kit::book_decl d;
    const bool in = kind == letter_kind::incoming, out = kind == letter_kind::outgoing;
    switch (kind) {
    case letter_kind::incoming:
        d.form_name = QStringLiteral("kavon_auto_book_in");
        d.caption = QStringLiteral(" دفتر نامه هاي وارده & اتوماسيون اداري");
        d.open = {QStringLiteral("sanad"), QStringLiteral("نامه وارده"), QStringLiteral("kavon_auto_nameh_in"),
                  QStringLiteral("daftar_num"), QStringLiteral("menu_kavon_nameh_in")};
        break;
    case letter_kind::outgoing:
        d.form_name = QStringLiteral("kavon_auto_book_out");
        d.caption = QStringLiteral(" دفتر نامه هاي صادره & اتوماسيون اداري");
        d.open = {QStringLiteral("sanad"), QStringLiteral("نامه صادره"), QStringLiteral("kavon_auto_nameh_out"),
                  QStringLiteral("daftar_num"), QStringLiteral("menu_kavon_nameh_out")};
        break;
    case letter_kind::internal:
        d.form_name = QStringLiteral("kavon_auto_book_internal");
        d.caption = QStringLiteral(" دفتر نامه هاي داخلي & اتوماسيون اداري");
        d.open = {QStringLiteral("sanad"), QStringLiteral("سند"), QStringLiteral("kavon_auto_nameh_internal"),
                  QStringLiteral("daftar_num"), QStringLiteral("menu_kavon_nameh_internal")};
        break;
    }
    // The incoming book keeps the tab captions book_decl starts with; the other two replace them.
    if (!in) {
        d.filter_tab = QStringLiteral("  فيلتر   ");
        d.list_tab = QStringLiteral("ليست اطلاعات");
    }
    d.filters = book_filters(kind);
    d.columns = book_columns(kind);
    // This edition asks for the widened archive group in all three books.
    d.groups = book_groups(kind, true);
    // The internal book gets no line grid, which agrees with letter_book_source::lines() returning
    // nothing for it.
    if (in || out)
        d.lines = book_line_grid();
    // A condition of the book itself, final equal to 1, with no filter on the panel to change it.
    d.fixed = {{kit::search_condition::kind::equal, QStringLiteral("final"), 1, {}}};
    // The kind is captured by value because the function is called long after make_book() has
    // returned. Each call makes a new source with its own letter store and lists.
    d.source = [kind](const store::login& who) -> std::unique_ptr<kit::book_source> {
        return std::make_unique<letter_book_source>(who, kind);
    };
    return d;
}

QString trimmed(const QVariant& v)
{
    return v.toString().trimmed();
}

} // namespace

const kit::book_decl& letter_book(letter_kind kind)
{
    static const kit::book_decl books[] = {make_book(letter_kind::incoming), make_book(letter_kind::outgoing),
                                           make_book(letter_kind::internal)};
    // The array is indexed by the kind's number less one, so the kinds must be numbered 1, 2, 3 in
    // the order incoming, outgoing, internal. A new kind needs its entry at the matching place, or
    // the index runs past the end.
    return books[int(kind) - 1];
}

// ------------------------------------------------------------------ source

struct letter_book_source::lists {
    // Serves the choice lists of bind_filters(), whose readers reach it through a plain pointer to
    // this struct.
    masterdata::base_lists base;
    // The business correspondents, read by the first party box that asks
    // (once the book is on the screen, not while it is made).
    std::unique_ptr<outside_party_list> outside;
    // Set for the incoming and outgoing books. The internal one has no outside party, so its
    // filters never get the correspondents' reader.
    bool has_outside = false;
    QStringList own_persons;
};

letter_book_source::letter_book_source(const store::login& who, letter_kind kind)
    : who_(who), kind_(kind),
      letters_(std::make_unique<letters::letter_store>(who, kind, letters::store_use::reading)),
      lists_(std::make_unique<lists>())
{
    // The internal correspondents are read once, as the screen opens.
    lists_->own_persons = letters::letter_store::own_person_names(who_.db(), who_.company);
    lists_->has_outside = kind_ != letter_kind::internal;
}

// Defined here, not in the class, because deleting lists needs its full definition, which stands
// above in this file.
letter_book_source::~letter_book_source() = default;

// The three kinds share the table kavon_sanad and are told apart by no_sanad. Without that
// condition the register numbers of the other kinds would be mixed in, and without the company
// those of other companies.
store::declared_query letter_book_source::key_query() const
{
    store::declared_query q(who_.db(), QStringLiteral("kavon_sanad"));
    q.select({QStringLiteral("daftar_num")})
        .equal(QStringLiteral("company"), who_.company)
        .equal(QStringLiteral("no_sanad"), letters_->codes().code);
    return q;
}

// Reads the numbers of all matching letters at once; stream() is the way to get them in portions.
// No match gives an empty list.
std::vector<QVariant> letter_book_source::find(const std::vector<kit::search_condition>& conditions) const
{
    letters::letter_search search;
    search.conditions = conditions;
    std::vector<QVariant> keys;
    const std::vector<qint64> numbers = letters_->search_numbers(search);
    keys.reserve(numbers.size());
    for (qint64 n : numbers)
        keys.emplace_back(n);
    return keys;
}

store::key_stream letter_book_source::stream(const std::vector<kit::search_condition>& conditions) const
{
    letters::letter_search search;
    search.conditions = conditions;
    // The functions below keep this plain pointer and their own copy of the search. The conditions
    // may go away after the call, but the source must outlive the stream.
    const letters::letter_store* letters = letters_.get();
    store::key_stream s;
    // Fetches one portion of the keys: offset 200 with count 100 asks for up to 100 letters after
    // the first 200. Both this and the count use the same search, so the total agrees with what is
    // read.
    s.read = [letters, search](qint64 offset, qint64 count) {
        std::vector<QVariant> keys;
        const std::vector<qint64> numbers = letters->search_numbers(search, offset, count);
        keys.reserve(numbers.size());
        for (qint64 n : numbers)
            keys.emplace_back(n);
        return keys;
    };
    s.count = [letters, search] { return letters->search_count(search); };
    s.counted.sql = letters->search_count_sql(search, s.counted.params);
    return s;
}

// Turns the keys made by find() or stream() back into register numbers. A value that is not a
// number would become 0 without an error, so other keys must not be passed in.
std::vector<QVariantList> letter_book_source::rows(const std::vector<QVariant>& keys, const QStringList& fields) const
{
    std::vector<qint64> numbers;
    numbers.reserve(keys.size());
    for (const QVariant& k : keys)
        numbers.push_back(k.toLongLong());
    return letters_->letter_rows_in_order(numbers, fields);
}

std::vector<QVariantList> letter_book_source::lines(const QVariant& key, const QStringList& fields) const
{
    if (kind_ == letter_kind::internal)
        return {};
    // The register number alone does not identify a letter, so the company is part of the
    // condition. "radif" fixes the order of the lines, which the database would otherwise be free
    // to choose.
    const routines::record_set read = store::declared_query(who_.db(), letters_->codes().line_tables.front())
                                          .select(fields)
                                          .equal(QStringLiteral("company"), who_.company)
                                          .equal(QStringLiteral("daftar_num"), key.toLongLong())
                                          .order_by(QStringLiteral("radif"))
                                          .rows();
    return read.rows();
}

// Gives the filters their choices, first by box name and then by kind, so the order of the tests
// matters. A list box with no case of its own falls through to the internal correspondents' names,
// and so would a newly added one.
void letter_book_source::bind_filters(std::vector<kit::filter_decl>& filters) const
{
    using masterdata::list_store;
    connection& conn = who_.db();
    const int company = who_.company;
    // The readers made below keep this pointer and a reference to the connection, so the filters
    // must not be read after the source or the connection is gone.
    lists* l = lists_.get();
    // Makes a reader for one base list. Nothing is read while binding; the list is fetched when
    // the box asks. Entries whose name is blank after trimming are left out, so the box shows no
    // empty choices.
    const auto base = [&conn, company, l](list_store store, int code) {
        return [&conn, company, l, store, code] {
            QStringList out;
            for (const masterdata::list_entry& e : l->base.use(conn, store, code, company)->entries)
                if (const QString name = e.name.trimmed(); !name.isEmpty())
                    out << name;
            return out;
        };
    };
    // Makes a reader for a lookup list that passes on the typed text and returns code and name
    // pairs. The login is taken when the box asks, not when the filter is bound.
    const auto looked_up = [&conn](lookup_list list) {
        return [&conn, list](const QString& typed) {
            const auto rows = session_lookup_lists(conn, current_login()).page(conn, list, typed);
            const QString code = lookup_lists::code_column(list), name = lookup_lists::name_column(list);
            std::vector<kit::filter_decl::named_code> out;
            for (size_t r = 0; r < rows->rows.size(); ++r)
                out.push_back({trimmed(rows->value(r, code)), trimmed(rows->value(r, name))});
            return out;
        };
    };
    for (kit::filter_decl& f : filters) {
        // A copy of the box name, compared against the names given in the filter functions above.
        const QString b = f.box;
        if (b == QLatin1String("mvahead_gir1") || b == QLatin1String("mvahead_faras1"))
            f.read_choices = base(list_store::list_group, 27);
        else if (b == QLatin1String("mmozoh1"))
            f.read_choices = base(list_store::list_desc, 2);
        else if (b == QLatin1String("mmorsal1"))
            f.read_choices = base(list_store::list_group, 23);
        else if (b == QLatin1String("mnameh1"))
            f.read_choices = base(list_store::list_group, 24);
        else if (b == QLatin1String("mtabag1"))
            f.read_choices = base(list_store::list_group, 25);
        else if (b == QLatin1String("molaviat1"))
            f.read_choices = base(list_store::list_group, 26);
        else if (b == QLatin1String("mbaygan_place1") && f.what == fk::choice)   // else a plain text
            f.read_choices = base(list_store::list_desc, 8);
        else if (f.what == fk::choice)   // the internal correspondents' names
            f.choices = l->own_persons;
        else if (b == QLatin1String("center_list1")) {
            // The headings follow the order of the pairs looked_up() returns, the code first and
            // then the name.
            f.read_parties = looked_up(lookup_list::center);
            f.party_headings = {QStringLiteral("مركز"), QStringLiteral("نام")};
        } else if (b == QLatin1String("projeh_list1")) {
            f.read_parties = looked_up(lookup_list::projeh);
            f.party_headings = {QStringLiteral("پروژه"), QStringLiteral("نام")};
        } else if (f.what == fk::party && l->has_outside) {
            // The business correspondents when the company has any, else
            // every party of the register, each with its serial.
            f.party_headings = {QStringLiteral("سريال"), QStringLiteral("نام")};
            f.read_parties = [&conn, l](const QString& typed) {
                // Made with its rows read; afterwards read afresh.
                if (!l->outside)
                    l->outside = std::make_unique<outside_party_list>(conn, current_login());
                else
                    l->outside->refresh();
                // Set on each call, after the list is made or refreshed, so the text typed last
                // replaces the earlier one before the visible rows are taken.
                l->outside->set_filter(typed);
                std::vector<kit::filter_decl::named_code> out;
                for (const party_choice& p : l->outside->visible())
                    out.push_back({p.serial, p.name});
                return out;
            };
        }
    }
}

void register_letter_books()
{
    // The first pass makes the three declarations at once, as they share one static array; the
    // later ones take theirs from it. The array lasts until the program ends, so the registered
    // references stay valid.
    for (letter_kind kind : {letter_kind::incoming, letter_kind::outgoing, letter_kind::internal})
        kit::register_book(letter_book(kind));
}

} // namespace kavon::secretariat::books
