/*
 * Assembles everything the record screen needs to show persons of one kind: card fields, child
 * line grids, list columns and search filters. person_form::declaration() starts from the register
 * of the kind, adds the fields tab by tab, then the filters, and returns the finished value. Most
 * differences between natural and legal persons are settled here by one flag, and a bit mask
 * decides for the boxes that pick from base lists. Row readers are stored as functions, so the
 * lists are read when a box asks for them and not while the declaration is built.
 */
#include "parties/person_form.h"
#include "parties/person_screen_parts.h"

#include <QComboBox>

#include "database/connection.h"

#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_definitions.h"
#include "parties/person_register.h"
#include "parties/person_search.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

// The person screens' declaration: their fields, side grids, search
// filters and list columns, per kind.
namespace kavon::parties {

using namespace person_screen;
using kit::field_kind;

namespace {

// The card's boxes picking a name from a base list: box, caption, column,
// list, page, kinds (1 natural, 2 legal, 3 both).
struct base_pick {
    const char* box;
    const char* caption;
    const char* column;
    int list_code;
    int tab;
    // A bit mask tested against the person kind: 3 & 1 and 3 & 2 are both non-zero, so a 3 shows
    // the box on both cards, while 1 & 2 is 0 and keeps it off the legal card.
    int kinds;
};
// The order here is the order in which the boxes join the card's fields. Captions are UTF-8 text
// and are converted as such; box and column names are plain ASCII.
const base_pick base_picks[] = {
    {"mtabag", "طبقه بندي", "tabag", 6, details_tab, 3},
    {"martabat", "ارتباط", "artabat", 8, details_tab, 3},
    {"mshoghol", "شغل", "shoghol", 14, details_tab, 1},
    {"mfaliat", "نوع فعاليت", "faliat", 7, details_tab, 2},
    {"mbakhsh", "بخش", "bakhsh", 11, details_tab, 2},
    {"mostan", "استان", "ostan", 10, address_tab, 3},
    {"mcity", "شهر", "city", 9, address_tab, 3},
    {"mmantageh", "منطقه", "mantageh", 104, address_tab, 3},
    {"mnahiyeh", "ناحيه", "nahiyeh", 105, address_tab, 3},
};

// Rows read for a list box on the session's connection; a failed read is
// reported by the box.
kit::list_rows session_rows(const char* sql)
{
    // Only the pointer is captured, so the SQL text must outlive the returned function; string
    // literals do. The login and its connection are looked up at each call, so the rows belong to
    // the company current at that time.
    return [sql] {
        login_state& state = current_login();
        std::vector<QStringList> out;
        // The company is the only bound value, so a statement passed in must have exactly one
        // placeholder.
        for (const QVariantList& r : kit::session_connection(state).rows(QLatin1String(sql), {state.current_company})) {
            QStringList row;
            for (const QVariant& v : r)
                row << cell_text(v).trimmed();
            out.push_back(row);
        }
        return out;
    };
}

kit::list_rows fixed_rows(const QStringList& entries)
{
    // The entries are captured by value, so the caller's list may be a temporary. Each entry
    // becomes a row of one column.
    return [entries] {
        std::vector<QStringList> out;
        for (const QString& e : entries)
            out.push_back({e});
        return out;
    };
}

} // namespace

namespace person_screen {

// Pairs of caption and column for the list, in display order. The declaration uses the captions as
// list headers, so a column added or moved here shifts the headers with it.
std::vector<std::pair<QString, QString>> list_columns(person_kind k)
{
    const bool n = natural(k);
    std::vector<std::pair<QString, QString>> c{
        {QStringLiteral("سريال"), QStringLiteral("serial")},
        {QStringLiteral("عنوان"), QStringLiteral("laghab")},
    };
    if (n) {
        c.push_back({QStringLiteral("نام"), QStringLiteral("name")});
        c.push_back({QStringLiteral("نام خانوادگي"), QStringLiteral("family")});
        c.push_back({QStringLiteral("طبقه"), QStringLiteral("tabag")});
        c.push_back({QStringLiteral("شغل"), QStringLiteral("shoghol")});
    } else {
        // A legal person's only name is stored in the family column, so that column takes the
        // plain name caption here and the name column is left out.
        c.push_back({QStringLiteral("نام"), QStringLiteral("family")});
        c.push_back({QStringLiteral("طبقه"), QStringLiteral("tabag")});
        c.push_back({QStringLiteral("فعاليت"), QStringLiteral("faliat")});
        c.push_back({QStringLiteral("بخش"), QStringLiteral("bakhsh")});
    }
    const std::pair<const char*, const char*> rest[] = {
        {"ارتباط", "artabat"},       {"استان", "ostan"},          {"شهر", "city"},
        {"منطقه", "mantageh"},       {"ناحيه", "nahiyeh"},        {"كد پستي", "post_code"},
        {"آدرس", "address"},         {"e_mail", "e_mail"},        {"سايت", "internet"},
        {"حساب تفصيلي", "hasab"},    {"مبلغ اعتبار", "atabar"},   {"کد اقتصادي", "economy"},
        {"تلفن", "tel"},             {"توضيحات", "attach"},       {"موبايل", "mobile"},
        {"فاکس", "fax"},             {"شناسه ملي", "shenaseh"},   {"تاريخ ايجاد", "date"},
    };
    // The captions hold Persian text and must be read as UTF-8; reading them as Latin-1, as is
    // done for the column names, would garble them.
    for (const auto& [caption, column] : rest)
        c.push_back({QString::fromUtf8(caption), QLatin1String(column)});
    c.push_back({n ? QStringLiteral("خارجي") : QStringLiteral("شرکت خارجي"), QStringLiteral("kharej")});
    c.push_back({QStringLiteral("فعال"), QStringLiteral("active")});
    // The thirty columns shakhes1 to shakhes30 have no caption of their own; the declaration shows
    // the column name in place of an empty caption.
    for (int i = 1; i <= 30; ++i)
        c.push_back({QString(), QStringLiteral("shakhes%1").arg(i)});
    return c;
}


} // namespace person_screen

QString person_form::form_name(person_kind kind)
{
    // The collection screen opens a member's card by these same two names, so a change here must
    // be made there as well.
    return natural(kind) ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal");
}

// The goods source is captured by value in the goods pick lists below, so the shared pointer keeps
// it alive for as long as a copy of the declaration holds those functions.
record::record_screen_declaration person_form::declaration(person_kind kind, std::shared_ptr<goods_source> goods)
{
    const bool n = natural(kind);
    record::record_screen_declaration d;
    d.form_name = form_name(kind);
    d.caption = n ? QStringLiteral("اشخاص حقيقي & اشخاص تجاري") : QStringLiteral("اشخاص حقوقي & اشخاص تجاري");
    d.list_grid_name = QStringLiteral("SSDBGrid3");
    // An empty caption falls back to the column name, so the first of the thirty numbered columns
    // is headed "shakhes1".
    for (const auto& [caption, column] : list_columns(kind))
        d.list_headers << (caption.isEmpty() ? column : caption);
    d.exit_button = true;
    // Esc does not close a party screen; deleting a legal person ends
    // without the notice a natural person's delete gives.
    d.escape_closes = false;
    d.deleted_notice = n;
    d.delete_question = person_texts::delete_question;
    d.reg = person_register(kind);
    // Derived by the register: the other kind's columns blanked, the sort
    // key from the name.
    d.hook_columns = {QStringLiteral("char_name")};
    // Apart from char_name, each branch names the columns whose boxes are built only for the other
    // kind. A box moved from one kind to the other must also move between these lists.
    if (kind == person_kind::natural)
        d.hook_columns << QStringLiteral("faliat") << QStringLiteral("bakhsh") << QStringLiteral("sabat")
                       << QStringLiteral("dollat");
    else
        d.hook_columns << QStringLiteral("name") << QStringLiteral("sex") << QStringLiteral("shoghol")
                       << QStringLiteral("person");
    d.key_column = QStringLiteral("serial");
    // This must be the name of the code box added first below, and key_column must be the column
    // that box is bound to.
    d.key_box = QStringLiteral("mserial");

    // A shorthand for fields that need nothing beyond the common settings. It holds a reference to
    // the local declaration and so must not be stored. Checks, amounts and dates pass 0 as their
    // length, and a field given no tab gets tab 0.
    auto add = [&d](const char* box, const QString& caption, const char* column, int longest,
                    field_kind k = field_kind::line, int tab = 0) {
        d.fields.push_back(kit::field(QLatin1String(box), caption, QLatin1String(column), longest, k, tab));
    };
    add("mserial", QStringLiteral("كد"), "serial", 10);
    if (n) {
        add("mname", QStringLiteral("نام"), "name", 20);
        add("mfamily", QStringLiteral("فاميلي"), "family", 100);
    } else {
        // The same box and column serve both kinds, but here they carry the whole name and are
        // captioned as such.
        add("mfamily", QStringLiteral("نام"), "family", 100);
    }
    // The title: natural persons any text of at most 10 characters (the
    // three titles offered), legal persons a name of base list 5; the form
    // of address of natural persons one of its two entries.
    if (n) {
        kit::field_decl title = kit::field(QStringLiteral("mlaghab"), QStringLiteral("عنوان"), QStringLiteral("laghab"),
                                           20, field_kind::combo);
        title.make = [](QWidget* parent) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            // With this policy, pressing Enter on a typed title does not add it to the offered
            // entries.
            box->setInsertPolicy(QComboBox::NoInsert);
            // The blank entry comes first because a combo box makes its first added item current;
            // without it a new box would start on a real title.
            box->addItems({QString(), QStringLiteral("مهندس"), QStringLiteral("دكتر"), QStringLiteral("دكتر مهندس")});
            return box;
        };
        d.fields.push_back(title);
        d.fields.push_back(kit::list_field(QStringLiteral("msex"), QStringLiteral("آقاي / خانم"), QStringLiteral("sex"), 5,
                                           fixed_rows({QStringLiteral("آقاي"), QStringLiteral("خانم")})));
    } else {
        // The search panel's title filter for legal persons uses base list 5 too, so card and
        // search offer the same names.
        d.fields.push_back(masterdata::base_list_field(QStringLiteral("mlaghab"), QStringLiteral("عنوان"),
                                                       QStringLiteral("laghab"), 20, masterdata::list_store::list_group, 5));
    }
    add("mactive", QStringLiteral("فعال"), "active", 0, field_kind::check);
    add("matabar", QStringLiteral("حد اعتبار"), "atabar", 0, field_kind::amount, details_tab);
    add("matabar2", QStringLiteral("تنظيم اعتبار 2"), "atabar2", 19, field_kind::line, details_tab);
    add("matabar3", QStringLiteral("تنظيم اعتبار 3"), "atabar3", 19, field_kind::line, details_tab);
    add("matabar4", QStringLiteral("تنظيم اعتبار 4"), "atabar4", 19, field_kind::line, details_tab);
    add("matabar5", QStringLiteral("تنظيم اعتبار 5"), "atabar5", 19, field_kind::line, details_tab);
    add("matabar_date", QStringLiteral("تاريخ اعتبار"), "atabar_date", 0, field_kind::date, details_tab);
    add("meconomy", QStringLiteral("كد اقتصادي"), "economy", 100, field_kind::line, details_tab);
    add("mpost_code", QStringLiteral("كد پستي"), "post_code", 100, field_kind::line, details_tab);
    add("me_mail", QStringLiteral("ايميل"), "e_mail", 100, field_kind::line, details_tab);
    add("minternet", QStringLiteral("سايت"), "internet", 100, field_kind::line, details_tab);
    add("maddress", QStringLiteral("آدرس"), "address", 1000, field_kind::notes, address_tab);
    // One column serves both kinds and only the caption differs; the search filter on it switches
    // its caption in the same way.
    add("mshenaseh", n ? QStringLiteral("کد ملي") : QStringLiteral("شناسه ملي"), "shenaseh", 50, field_kind::line,
        register_tab);
    if (n)
        add("mperson", QStringLiteral("كد پرسنلي"), "person", 20, field_kind::line, register_tab);
    else
        add("msabat", QStringLiteral("شماره ثبت"), "sabat", 50, field_kind::line, register_tab);
    add("mkharej", n ? QStringLiteral("شخص خارجي ميباشد") : QStringLiteral("شرکت خارجي ميباشد"), "kharej", 0,
        field_kind::check, register_tab);
    if (!n)
        add("mdollat", QStringLiteral("شرکت دولتي ميباشد"), "dollat", 0, field_kind::check, register_tab);
    add("MFAX1", QStringLiteral("فاكس مستقيم"), "FAX1", 20, field_kind::line, register_tab);
    add("MFAX2", QStringLiteral("شماره فاكس"), "FAX2", 20, field_kind::line, register_tab);
    add("MFAX3", QStringLiteral("شماره داخلي فکس"), "FAX3", 20, field_kind::line, register_tab);
    add("MMOBILE", QStringLiteral("موبايل مستقيم"), "mobile", 20, field_kind::line, register_tab);
    add("mnagsh", QStringLiteral("کد نقش"), "nagsh", 50, field_kind::line, register_tab);
    add("mdate", QStringLiteral("تاريخ ايجاد"), "date", 0, field_kind::date, register_tab);
    add("mattach", QStringLiteral("ملاحظات"), "attach", 1000, field_kind::notes, remarks_tab);
    // The side grids of the child lines, each built where the card puts it.
    const auto names_of = [](int list) {
        // The outer call fixes which list is meant, and the inner function reads it each time it
        // is called, keeping only the first column. value(0) gives an empty text for a row without
        // columns, where an index would be out of range.
        return [rows = masterdata::base_list_rows(masterdata::list_store::list_group, list)] {
            QStringList out;
            for (const QStringList& r : rows())
                out << r.value(0);
            return out;
        };
    };
    using column = kit::line_grid::column;
    d.fields.push_back(kit::lines_field(QStringLiteral("SSDBGrid2"), QString(), person_lines::phones,
                                        {column{QStringLiteral("tel"), QStringLiteral("شماره"), 20, {}},
                                         column{QStringLiteral("mahal"), QStringLiteral("محل"), 40, names_of(12)}})
                           .on_tab(phones_tab));
    d.fields.push_back(kit::lines_field(QStringLiteral("SSDBGrid_shakhes"), QString(), person_lines::indices,
                                        {column{QStringLiteral("shakhes"), QStringLiteral("شاخص اشخاص"), 25, names_of(72)},
                                         column{QStringLiteral("description"), QStringLiteral("تعريف"), 50, {}}})
                           .on_tab(indices_tab));
    // Only legal persons have member lines, and the search filter by member name further down is
    // limited to them for the same reason.
    if (!n)
        d.fields.push_back(
            kit::lines_field(
                QStringLiteral("SSDBGrid1"), QString(), person_lines::members,
                {column{QStringLiteral("sex"), QStringLiteral("عنوان"), 5,
                        [] { return QStringList{QStringLiteral("آقاي"), QStringLiteral("خانم")}; }},
                 column{QStringLiteral("laghab"), QStringLiteral("لقب"), 20, {}},
                 column{QStringLiteral("name"), QStringLiteral("نام"), 20, {}},
                 column{QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 20, {}},
                 column{QStringLiteral("samat"), QStringLiteral("سمت"), 20, names_of(13)},
                 column{QStringLiteral("inner_tel"), QStringLiteral("داخلي"), 5, {}},
                 column{QStringLiteral("tel_new"), QStringLiteral("شماره"), 50, {}}})
                .on_tab(members_tab));
    for (const base_pick& p : base_picks)
        if (p.kinds & int(kind))
            d.fields.push_back(masterdata::base_list_field(QLatin1String(p.box), QString::fromUtf8(p.caption),
                                                           QLatin1String(p.column), 20,
                                                           masterdata::list_store::list_group, p.list_code)
                                   .on_tab(p.tab));
    // The detail account, the person type, the commission table and the
    // sales agent.
    d.fields.push_back(kit::account_field(QStringLiteral("hasab_list"), QStringLiteral("تفصيلي"), QStringLiteral("hasab"),
                                          10, lookup_list::hasab_taf)
                           .on_tab(details_tab));
    d.fields.push_back(kit::choice_field(QStringLiteral("mtob"), QStringLiteral("نوع شخص"), QStringLiteral("tob"),
                                         {{QStringLiteral(""), QString()},
                                          {QStringLiteral("مشارکت مدني"), QStringLiteral("مشارکت مدني")},
                                          {QStringLiteral("اتباع غير ايراني"), QStringLiteral("اتباع غير ايراني")}})
                           .on_tab(register_tab));
    // DISTINCT folds table rows that repeat the same code and name into one. A code stored with
    // two different names would still be listed twice.
    d.fields.push_back(kit::list_field(QStringLiteral("mmatrix"), QStringLiteral("جدول پورسانت"), QStringLiteral("matrix"),
                                       10, session_rows("SELECT DISTINCT serial, name FROM sale_porsant_matrix "
                                                        "WHERE company = ? ORDER BY serial"))
                           .with_headings({QStringLiteral("كد"), QStringLiteral("نام")})
                           .on_tab(register_tab));
    kit::field_decl agent = kit::field(QStringLiteral("person_sale_list"), QStringLiteral("نماينده فروش"),
                                       QStringLiteral("person_sale"), 10, field_kind::account, register_tab);
    // An agent is picked by code, the family, name and title beside it.
    agent.rows = [rows = session_rows("SELECT p.serial, p.family, p.name, p.laghab FROM sale_visitor v JOIN file_person p "
                                      "ON p.company = v.company AND p.serial = v.person WHERE v.company = ? "
                                      "ORDER BY p.serial")] {
        std::vector<QStringList> out;
        for (const QStringList& r : rows())
            out.push_back({r.value(0), QStringList{r.value(1), r.value(2), r.value(3)}.join(u' ').simplified()});
        return out;
    };
    d.fields.push_back(agent);
    // The goods: an active item by its code or its name, the name looked up
    // beside a stored code; F9 narrows the by-name list until it is used.
    const QStringList goods_captions{QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("واحد کالا")};
    // The code list depends on the person's kind, while the name list below does not take it.
    const auto by_code = [goods, kind] { return goods->use().code_rows(kind); };
    const auto by_name = [goods] {
        // The rows must be read before the narrowing is cleared, or F9 would have no effect on the
        // list. Clearing it here means the narrowing lasts for one reading and the next one starts
        // from the full list.
        std::vector<QStringList> rows = goods->use().name_rows();
        goods->use().clear_narrowing();
        return rows;
    };
    // The two pick lists mirror each other: the code column works from list position 0 and pairs
    // position 1, the name column works from position 1 and pairs position 0. The caption order of
    // code, name and unit must therefore match the order of the rows both readers return.
    d.fields.push_back(
        kit::lines_field(QStringLiteral("SSDBGrid_part"), QString(), person_lines::goods,
                         {column{QStringLiteral("part"), goods_captions[0], 20, {}, false,
                                 kit::line_grid::pick_list{goods_captions, 0, by_code, {{1, 1}}}},
                          column{QStringLiteral("part_name"), goods_captions[1], 40, {}, false,
                                 kit::line_grid::pick_list{goods_captions, 1, by_name, {{0, 0}}}, true},
                          column{QStringLiteral("fee"), QStringLiteral("في"), 12, {}},
                          column{QStringLiteral("attach"), QStringLiteral("توضيحات"), 100, {}}})
            .on_tab(goods_tab));

    using f = kit::filter_decl;
    // Adds a filter and returns a reference to the stored one, so that a call can set its
    // condition in the same statement. The reference must not be kept, since adding another filter
    // may move the stored ones.
    auto filter = [&d](f::kind what, const char* box, const QString& caption, const char* column) -> f& {
        f x;
        x.what = what;
        x.box = QLatin1String(box);
        x.caption = caption;
        x.column = QLatin1String(column);
        d.search_filters.push_back(x);
        return d.search_filters.back();
    };
    // The pick lists: a base list's names read afresh at each drop-down,
    // a typed text none of the names the list holds refused as the box is
    // left (a list never dropped down holds none); the natural title offers
    // its three titles and takes any text of ten characters (checked by the
    // screen), the form of address one of its two. The region and district
    // lists of the legal screen are read as it opens. A base list that
    // reads empty empties the list and keeps its text, except the legal
    // screen's lists other than its title, which keep what they hold, and
    // the region and district, which drop their text too.
    auto base = [&d, n](const char* box, const QString& caption, const char* column, int list) {
        f x = kit::base_list_filter(QLatin1String(box), caption, QLatin1String(column),
                                    masterdata::base_list_rows(masterdata::list_store::list_group, list), QString());
        x.listed_only = true;
        x.checked_as_shown = true;
        // Lists 104 and 105 are the region and the district. On the legal screen city (9) gets
        // list_kept, title (5) keeps the default and region (104) gets text_dropped plus reading
        // at opening; on the natural screen region gets text_dropped alone and the others keep the
        // default.
        const bool place = list == 104 || list == 105;
        x.read_at_opening = place && !n;
        if (place)
            x.when_read_empty = f::empty_read::text_dropped;
        else if (!n && list != 5)
            x.when_read_empty = f::empty_read::list_kept;
        d.search_filters.push_back(x);
    };
    if (n) {
        f title = kit::listed_filter(QStringLiteral("m_laghab"), QStringLiteral("لقب"), QStringLiteral("laghab"),
                                     {QStringLiteral("مهندس"), QStringLiteral("دكتر"), QStringLiteral("دكتر مهندس")});
        // This has to be switched off for the title alone, so that a text outside the three
        // entries can be searched for; the form of address below stays as listed_filter() made it.
        title.listed_only = false;
        d.search_filters.push_back(title);
        d.search_filters.push_back(kit::listed_filter(QStringLiteral("m_sex"), QStringLiteral("آقاي / خانم"),
                                                      QStringLiteral("sex"), {QStringLiteral("آقاي"), QStringLiteral("خانم")}));
        filter(f::kind::contains, "m_name", QStringLiteral("نام"), "name");
    } else {
        base("m_laghab", QStringLiteral("عنوان"), "laghab", 5);
    }
    // Names, addresses and remarks are searched by a part of the text, while codes, mail and site
    // addresses, mobile and fax numbers have to be given whole.
    filter(f::kind::contains, "m_family", n ? QStringLiteral("فاميلي") : QStringLiteral("نام"), "family");
    base("m_tabag", QStringLiteral("طبقه بندي"), "tabag", 6);
    if (n) {
        base("m_shoghol", QStringLiteral("شغل"), "shoghol", 14);
    } else {
        base("m_faliat", QStringLiteral("فعاليت"), "faliat", 7);
        base("m_bakhsh", QStringLiteral("بخش"), "bakhsh", 11);
    }
    base("m_artabat", QStringLiteral("ارتباط"), "artabat", 8);
    filter(f::kind::equal, "m_economy", QStringLiteral("كد اقتصادي"), "economy");
    filter(f::kind::equal, "m_post_code", QStringLiteral("كد پستي"), "post_code");
    filter(f::kind::equal, "m_e_mail", QStringLiteral("ايميل"), "e_mail");
    filter(f::kind::equal, "m_internet", QStringLiteral("سايت"), "internet");
    base("m_ostan", QStringLiteral("استان"), "ostan", 10);
    base("m_city", QStringLiteral("شهر"), "city", 9);
    // The box names end in 1 here, unlike mmantageh and mnahiyeh on the card, so the two sets stay
    // distinct.
    base("mmantageh1", QStringLiteral("منطقه"), "mantageh", 104);
    base("mnahiyeh1", QStringLiteral("ناحيه"), "nahiyeh", 105);
    filter(f::kind::contains, "m_address", QStringLiteral("آدرس"), "address");
    filter(f::kind::contains, "m_attach", QStringLiteral("توضيحات"), "attach");
    // The column is left empty because has_phone supplies the condition; the phone numbers are
    // entered as child lines in a side grid.
    filter(f::kind::custom, "m_tel", QStringLiteral("شماره تلفن"), "").condition = has_phone;
    if (!n)
        filter(f::kind::custom, "m_nafar", QStringLiteral("نام كاركنان"), "").condition = has_member_named;
    filter(f::kind::equal, "m_mobile", QStringLiteral("موبايل م"), "mobile");
    filter(f::kind::equal, "m_fax1", QStringLiteral("فاكس مستقيم"), "FAX1");
    filter(f::kind::equal, "m_fax2", QStringLiteral("فاكس م"), "FAX2");
    filter(f::kind::equal, "m_shenaseh", n ? QStringLiteral("کد ملي") : QStringLiteral("شناسه ملي"), "shenaseh");
    if (!n)
        filter(f::kind::equal, "m_sabat", QStringLiteral("شماره ثبت"), "sabat");
    // Built by hand because a range needs a second box, which the filter helper above does not
    // set.
    f dates;
    dates.what = f::kind::date_range;
    dates.box = QStringLiteral("mdate1");
    dates.to_box = QStringLiteral("mdate2");
    dates.caption = QStringLiteral("از تاريخ ايجاد");
    dates.column = QStringLiteral("date");
    d.search_filters.push_back(dates);
    // Adds two check boxes that share one filter, each with its own value. The returned pointer is
    // for setting a condition at once; adding another filter may leave it dangling.
    auto pair = [&d](const char* first, const QString& first_caption, const char* second,
                     const QString& second_caption, const char* column, int first_value, int second_value) {
        f p;
        p.what = f::kind::check_pair;
        p.box = QLatin1String(first);
        p.caption = first_caption;
        p.second_box = QLatin1String(second);
        p.second_caption = second_caption;
        p.column = QLatin1String(column);
        p.first_value = first_value;
        p.second_value = second_value;
        d.search_filters.push_back(p);
        return &d.search_filters.back();
    };
    // "Has a fax" tests the second fax box only.
    pair("only_fax", QStringLiteral("فاكس دارد "), "notonly_fax", QStringLiteral("فاكس ندارند"), "", 1, 0)->condition =
        filled(QStringLiteral("FAX2"));
    // The column is empty and filled() supplies the test, with 1 standing for the first box and 0
    // for the second. The mobile pair below works the same way.
    pair("only_mail", QStringLiteral("ايميل دارد"), "notonly_mail", QStringLiteral(" ايميل ندارند"), "", 1, 0)
        ->condition = filled(QStringLiteral("e_mail"));
    pair("ONLY_MOBILE", QStringLiteral("موبايل دارد"), "notONLY_MOBILE", QStringLiteral("موبايل ندارند"), "", 1, 0)
        ->condition = filled(QStringLiteral("mobile"));
    // Go by the captions and values here, not the box names: m_unactive is captioned as active
    // persons and stands for 1, m_active as inactive persons and stands for 0. With no condition
    // set, the pair works on the active column itself.
    pair("m_unactive", QStringLiteral("اشخاص فعال"), "m_active", QStringLiteral("اشخاص غير فعال"), "active", 1, 0);
    // The helpers that refer to the local declaration end here; the functions stored inside it
    // hold copies of what they need, so the returned value can outlive this call.
    return d;
}

} // namespace kavon::parties
