/*
 * Supplies the asset card screen with its drop-down rows, the tables that lay out its result list,
 * and its search filters. The row readers ask for the current login and its session connection
 * each time they run, so they follow whichever company is current at that moment. The small filter
 * builders set up one filter apiece and store a reader in it instead of its rows, and `criteria()`
 * strings them together. Building the criteria therefore reads none of those lists; a list is read
 * when its filter's reader is called. The layout tables are tied together by column name alone.
 */
#include "assets/asset_card_lists.h"

#include "assets/asset_card.h"

#include "database/store/declared_query.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "services/login_state.h"

namespace kavon::assets::card_lists {

namespace {

// Captions are Persian and need the UTF-8 reading; box and column names are plain ASCII and go
// through `n`. A caption passed through `n` would come out garbled, one character per byte.
QString t(const char* text) { return QString::fromUtf8(text); }
QString n(const char* text) { return QString::fromLatin1(text); }

} // namespace

// A base list's names (the company's pick list `code`).
std::function<QStringList()> names_of(int code)
{
    // Only the code is captured, so each call reads the list again. Names keep the order of their
    // first appearance and are compared after trimming: "A", "A " and "B" give A, B. The
    // comparison is case-sensitive.
    return [code] {
        QStringList out;
        for (const QStringList& r : masterdata::base_list_rows(masterdata::list_store::list_group, code)())
            if (!out.contains(r.value(0).trimmed()))
                out << r.value(0).trimmed();
        return out;
    };
}

// A shared list's code and name, for the placement grid and the search.
std::vector<QStringList> shared_rows(lookup_list list, const char* code, const char* name)
{
    login_state& state = current_login();
    connection& conn = kit::session_connection(state);
    // `rows` is a reference into the session's lookup, used at once; what is returned are trimmed
    // copies. Both column positions are found once, before the loop, and a position outside a row
    // reads as blank.
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, list);
    const int c = rows.column(n(code));
    const int m = rows.column(n(name));
    std::vector<QStringList> out;
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        out.push_back({r.value(c).toString().trimmed(), r.value(m).toString().trimmed()});
    return out;
}

// The items a card may name: active, and active for assets; code, name,
// unit, class, group.
std::vector<QStringList> asset_items()
{
    login_state& state = current_login();
    connection& conn = kit::session_connection(state);
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, lookup_list::part);
    std::vector<QStringList> out;
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        // Both flags must be exactly 1. A null flag reads as 0 through `toInt()`, so such an item
        // is left out.
        if (rows.value(i, n("active")).toInt() != 1 || rows.value(i, n("active_amval")).toInt() != 1)
            continue;
        QStringList r;
        // The order here is the contract: callers get plain string lists and can tell the five
        // values apart only by position.
        for (const char* c : {"number", "name", "unit", "tabag", "band"})
            r << rows.value(i, n(c)).toString().trimmed();
        out.push_back(r);
    }
    return out;
}

// The company's asset accounts: number and name.
std::vector<QStringList> asset_accounts()
{
    login_state& state = current_login();
    store::declared_query q(kit::session_connection(state), n("amval_moein"));
    q.select({n("number"), n("name")}).equal(n("company"), state.current_company);
    std::vector<QStringList> out;
    // The record set is held in a local so that it outlives the loop over its rows. Cells are read
    // by position, in the order given to `select`.
    const routines::record_set rows = q.rows();
    for (const QVariantList& r : rows.rows())
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed()});
    return out;
}

// The columns of the result list, in order, with their captions, and the
// seven groups' columns.
const std::vector<std::pair<const char*, const char*>>& list_columns()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names must match those in `column_groups()` and `always_shown()`: apart from the
    // three columns always shown, each one here belongs to at least one group.
    static const std::vector<std::pair<const char*, const char*>> columns{
        {"label", "پلاك دارايي"},      {"part", "كد كالا"},        {"label_name", "نام دارايي"},   {"unit", "واحد"},
        {"serial", "سريال"},           {"model", "مدل"},           {"tamam", "قيمت تمام شده"},     {"kharid_price", "قيمت خريد"},
        {"ravash", "روش محاسبه"},      {"zarib", "ضريب"},          {"mofid", "عمر مفيد"},         {"daftar", "ارزش دفتري"},
        {"moavan", "معاونت"},          {"adareh", "اداره"},        {"shoab", "شعبه"},             {"building", "ساختمان"},
        {"room", "اتاق"},              {"asghat_date", "تاريخ اسقاط"}, {"asghat_money", "هزينه اسقاط"}, {"asghat_sanad", "سند اسقاط"},
        {"sale_price", "قيمت فروش"},   {"sale_money", "هزينه فروش"}, {"sale_date", "تاريخ فروش"},   {"sale_sanad", "سند فروش"},
        {"car_number", "شماره خودرو"}, {"car_motor", "شماره موتور"}, {"car_shasi", "شماره شاسي"}, {"car_country", "كشور سازنده"},
        {"car_rang", "رنگ خودرو"},     {"situation", "وضعيت"}};
    return columns;
}

// The groups of `code1` to `code7`, each column with its width (0: the
// grid's own).
const std::vector<std::vector<column_width>>& column_groups()
{
    // Group 1 is at index 0, so the order of the rows is the numbering of the check boxes. Widths
    // are in twips, 1440 to the inch: 1200 is 80 pixels at 96 dots per inch. `unit` is repeated in
    // five groups because it is not among the columns always shown.
    static const std::vector<std::vector<column_width>> groups{
        {{"unit", 1200}, {"serial", 1200}, {"model", 1200}, {"kharid_price", 1200}, {"tamam", 1200}},
        {{"unit", 1200}, {"kharid_price", 1200}, {"tamam", 1200}, {"ravash", 800}, {"mofid", 800}, {"zarib", 800}, {"daftar", 1200}},
        {{"moavan", 1200}, {"adareh", 1200}, {"shoab", 1200}, {"building", 1200}, {"room", 1200}},
        {{"unit", 0}, {"situation", 4000}},
        {{"unit", 1200}, {"asghat_date", 1000}, {"asghat_money", 1200}, {"asghat_sanad", 800}},
        {{"unit", 1200}, {"sale_price", 1200}, {"sale_money", 1200}, {"sale_date", 1000}, {"sale_sanad", 800}},
        {{"car_number", 1200}, {"car_motor", 1200}, {"car_shasi", 1200}, {"car_country", 1200}, {"car_rang", 1200}}};
    return groups;
}

// Columns every group leaves shown: the label, the item and the name.
bool always_shown(const QString& column)
{
    // An exact, case-sensitive match on the column's name, not on its caption.
    return column == QLatin1String("label") || column == QLatin1String("part") || column == QLatin1String("label_name");
}

// The choices are names without codes, so the column is compared with the name itself. The filter
// gets the reader, not its result, which puts off reading the list until the choices are wanted.
kit::filter_decl listed(const char* box, const char* caption, const char* column, int code)
{
    kit::filter_decl d = kit::equal_filter(n(box), t(caption), n(column));
    d.what = kit::filter_decl::kind::choice;
    d.typed = true;
    d.listed_only = true;
    d.read_choices = names_of(code);
    return d;
}

// Turns any reader of string rows into a party filter. Only the first two cells of a row are used,
// and a missing one becomes blank. The reader is moved into the filter, which can thus outlive
// this call. The text handed to `read_parties` is ignored: the whole list comes back each time.
kit::filter_decl coded(const char* box, const char* caption, const char* column,
                       std::function<std::vector<QStringList>()> rows, QStringList headings)
{
    kit::filter_decl d = kit::equal_filter(n(box), t(caption), n(column));
    d.what = kit::filter_decl::kind::party;
    d.read_parties = [rows = std::move(rows)](const QString&) {
        std::vector<kit::filter_decl::named_code> out;
        for (const QStringList& r : rows())
            out.push_back({r.value(0), r.value(1)});
        return out;
    };
    d.party_headings = std::move(headings);
    return d;
}

kit::filter_decl shared_coded(const char* box, const char* caption, const char* column, lookup_list list)
{
    return coded(
        box, caption, column,
        [list] {
            // The byte arrays behind these two pointers are temporaries that live until the end of
            // this statement. That is long enough, since `shared_rows` makes its own strings from
            // them; pointers kept in locals would dangle.
            return shared_rows(list, lookup_lists::code_column(list).toLatin1().constData(),
                               lookup_lists::name_column(list).toLatin1().constData());
        },
        lookup_lists::headings(list));
}

QStringList account_headings() { return lookup_lists::headings(lookup_list::hasab_moein); }

// `asset_accounts` is passed as a function and not called here, so the accounts are those of the
// company current when the drop-down reads them.
kit::filter_decl account_coded(const char* box, const char* caption, const char* column)
{
    return coded(box, caption, column, asset_accounts, account_headings());
}

// Unlike `asset_items()`, this skips the two active flags. It walks the rows in order and the
// first match wins, with both codes trimmed; a blank code returns before any lookup is made.
QString item_name(const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return {};
    login_state& state = current_login();
    connection& conn = kit::session_connection(state);
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, lookup_list::part);
    for (size_t i = 0; i < rows.rows.size(); ++i)
        if (rows.value(i, n("number")).toString().trimmed() == wanted)
            return rows.value(i, n("name")).toString().trimmed();
    return {};
}

// An invalid `QVariant` stands for "unset", so a search for zero has to pass a real value.
// `qlonglong(0)` and the text "0" are both valid and are not mistaken for it.
kit::filter_decl tick(const char* box, const char* caption, const char* column, QVariant value)
{
    kit::filter_decl d = kit::equal_filter(n(box), t(caption), n(column));
    d.what = kit::filter_decl::kind::ticked;
    d.first_value = std::move(value);
    return d;
}

kit::filter_decl number_filter(const char* box, const char* caption, const char* column)
{
    // 0 is no condition.
    kit::filter_decl d = kit::range_filter(n(box), QString(), QString(), t(caption), n(column)).zero_is_open();
    // The range filter is only the starting point, taken for its open zero; from here on the kind
    // is custom and `condition` alone decides what is added to the query.
    d.what = kit::filter_decl::kind::custom;
    d.number = true;
    const QString col = n(column);
    // Typing 120 adds "column equals 120"; an entry that yields no amount falls back to 0 and adds
    // nothing. Cards holding 0 in the column therefore cannot be singled out this way. The column
    // name is captured by value because the filter outlives this call.
    d.condition = [col](store::declared_query& q, const QVariant& v) {
        const qint64 value = typed_amount(v).value_or(0);
        if (value != 0)
            q.equal(col, qlonglong(value));
    };
    return d;
}

std::vector<kit::filter_decl> criteria()
{
    using kit::filter_decl;
    // There are 38 filters for 43 boxes, as the five ranges take two boxes each.
    std::vector<filter_decl> f;
    f.push_back(kit::range_filter(n("mlabel1"), n("mlabel2"), n("SSCommand16"), t("پلاك"), n("label")));
    for (const auto& [box, caption, column] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"mpelak1", "پلاك قبلي", "pelak"}, {"mbarcode1", "باركد", "barcode"}})
        f.push_back(kit::equal_filter(n(box), t(caption), n(column)));
    f.push_back(kit::contains_filter(n("mpart_name1"), t("نام اموال"), n("label_name")));
    filter_decl part = kit::equal_filter(n("mpart1"), t("كد كالا"), n("part"));
    // Replaces the equality set just above, so that typing 12 finds 12, 120 and 1205.
    part.what = filter_decl::kind::begins_with;
    f.push_back(part);
    // The last argument picks the base list and must belong to the column beside it: with another
    // list's number the drop-down would offer names that the column does not hold.
    f.push_back(listed("mband1", "گروه كالا", "band", 16));
    f.push_back(listed("mtabag1", "طبقه كالا", "tabag", 15));
    f.push_back(listed("munit1", "واحد كالا", "unit", 19));
    f.push_back(kit::equal_filter(n("mserial1"), t("ش سريال"), n("serial")));
    f.push_back(kit::equal_filter(n("mmodel1"), t("مدل"), n("model")));
    f.push_back(account_coded("moein_list1", "معين اموال", "moein"));
    f.push_back(kit::range_filter(n("mkharid1"), n("mkharid2"), n("SSCommand13"), t("قيمت خريد"), n("kharid_price")).zero_is_open());
    f.push_back(kit::date_range_filter(n("mdate1"), n("mdate2"), n("SSCommand6"), t("بهره برداري"), n("date")));
    filter_decl method = kit::equal_filter(n("mravash1"), t("روش"), n("ravash"));
    method.what = filter_decl::kind::choice;
    // These choices are filled in while the criteria are built, whereas the `listed` filters read
    // theirs later.
    method.choices = depreciation_methods();
    f.push_back(method);
    for (const auto& [box, caption, column] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"mmofid1", "عمر مفيد", "mofid"}, {"mzarib1", "ضريب", "zarib"}}) {
        f.push_back(number_filter(box, caption, column));
    }
    f.push_back(kit::date_range_filter(n("msale_date1"), n("msale_date2"), n("SSCommand3"), t("از تاريخ فروش"), n("sale_date")));
    f.push_back(kit::date_range_filter(n("masghat_date1"), n("masghat_date2"), n("SSCommand12"), t("از تاريخ اسقاط"), n("asghat_date")));
    f.push_back(listed("mmoavan", "معاونت", "moavan", 28));
    f.push_back(listed("madareh", "اداره كل", "adareh", 29));
    f.push_back(listed("mshoab", "شعبه", "shoab", 30));
    f.push_back(listed("mbuilding", "ساختمان", "building", 31));
    f.push_back(listed("mroom", "اتاق", "room", 32));
    f.push_back(shared_coded("center_list1", "مركز", "center", lookup_list::center));
    f.push_back(shared_coded("projeh_list1", "پروژه", "projeh", lookup_list::projeh));
    f.push_back(shared_coded("stock_list1", "انبار", "stock", lookup_list::stock));
    f.push_back(listed("mperson", "شخص", "person", 76));
    f.push_back(kit::contains_filter(n("mattach"), t("توضيحات"), n("attach")));
    // The first six ticks pass no value and look for 1. The last two look for zero: `daftar` as a
    // number, `final` as text.
    f.push_back(tick("msale", "فروش رفته", "sale"));
    f.push_back(tick("masghat", "اسقاط شده", "asghat"));
    f.push_back(tick("mcar", "وسائط نقليه", "car"));
    f.push_back(tick("mamani", "اماني داده شده", "amani"));
    f.push_back(tick("mmafgod", "مفقود شده", "mafgod"));
    f.push_back(tick("mkharid", "خريد شده", "kharid"));
    f.push_back(tick("masset_end", "مستهلك شده", "daftar", qlonglong(0)));
    f.push_back(tick("mun_final", "فقط قطعي نشده", "final", QStringLiteral("0")));
    // These two test the same columns as the `center_list1` and `stock_list1` drop-downs above, so
    // a column does not identify a criterion; its box name does.
    for (const auto& [box, caption, column] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"mnot_center", "غير مركز", "center"}, {"mnot_stock", "غير انبار", "stock"}}) {
        filter_decl d = kit::equal_filter(n(box), t(caption), n(column));
        d.what = filter_decl::kind::blank;
        f.push_back(d);
    }
    return f;
}

} // namespace kavon::assets::card_lists
