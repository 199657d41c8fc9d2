// The holdings screens: a list of centres (projects, warehouses) beside the
// holdings grid, or six tabbed lists of places; a change of the list's row
// computes the holdings of that row under the boxes as they stand.
#include "assets/reports/asset_report_screens.h"

#include <map>

#include "assets/asset_card_lists.h"
#include "assets/reports/asset_report_rows.h"
#include "database/asset_holdings.h"
#include "database/connection.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::assets {

namespace {

using kit::report_column;
using kit::report_shows;

QString t(const char* text) { return QString::fromUtf8(text); }

// One screen with a single list. `code` and `name` do double duty: they are the columns asked of
// shared_rows and the keys of the list grid's columns, by which the trigger and the print find the
// chosen row. `code_field` and `name_field` name just the print header's fields and may differ, as
// "serial" and "stock_code" do for the warehouses.
struct holdings_variant {
    const char* form;
    const char* caption;
    const char* list_name_caption;
    const char* list_code_caption;
    lookup_list list;
    const char* code;        // the list's columns
    const char* name;
    holding_place place;
    holding_classes classes;
    const char* title;       // the print's built-in title
    const char* header;      // the print header's label of the chosen row
    const char* name_field;  // the header's fields of the chosen row
    const char* code_field;
    const char* purchase;    // the print's purchase-sum caption
    bool totals;             // page and running totals in print
};

// Filled by position, so a new field in the struct must be added at the same place in each entry.
// The form must be unique, as holdings_report keys its map by it and emplace keeps the first of
// two equal keys.
const holdings_variant variants[] = {
    {"amval_cardex_center", "گزارش موجودي اموال در مراكز & اموال ", "نام مركز", "كد مركز", lookup_list::center,
     "center_code", "center_name", holding_place::center, holding_classes::card, "گزارش موجودي اموال در مراكز",
     ": مركز", "center_name", "center_code", "جمع قيمت خريد", false},
    {"amval_cardex_projeh", "گزارش موجودي اموال در پروژه ها & اموال ", "نام پروژه", "كد پروژه", lookup_list::projeh,
     "projeh_code", "projeh_name", holding_place::projeh, holding_classes::card, "گزارش موجودي اموال در پروژه ها ",
     ": پروژه", "projeh_name", "projeh_code", " جمع قيمت خريد", true},
    {"amval_cardex_stock", "گزارش موجودي اموال در انبارها & اموال ", "نام انبار", "كد انبار", lookup_list::stock,
     "serial", "name", holding_place::stock, holding_classes::item, "گزارش موجودي اموال در انبارها", ": انبار",
     "stock_name", "stock_code", "جمع قيمت خريد", true},
};

// The six places, in tab order: caption, list code, grid, its column's
// caption, the card column, the print header's label.
struct place_list {
    const char* tab;
    int code;
    const char* grid;
    const char* column;
    holding_place place;
    const char* header;
};

// The index of an entry becomes the page of its list, so moving an entry moves its tab. The grid
// names run in another order than the tabs and must stay unique, since each trigger finds its list
// by grid name.
const place_list places[] = {
    {"معاونت ", 28, "SSDBGrid6", "معاونت ها", holding_place::moavan, ": معاونت"},
    {"اداره كل ", 29, "SSDBGrid5", "اداره كل", holding_place::adareh, ": اداره كل"},
    {"شعبه  ", 30, "SSDBGrid4", "شعبات", holding_place::shoab, ": شعبه"},
    {"ساختمان  ", 31, "SSDBGrid3", "ساختمانها", holding_place::building, ": ساختمان"},
    {"اتاق  ", 32, "SSDBGrid2", "اتاق ها", holding_place::room, ": اتاق"},
    {"پرسنل", 76, "SSDBGrid7", "پرسنل", holding_place::person, ": شخص"},
};

// holdings_of fills its rows by position in this order; a column moved or added here needs the
// same change there.
std::vector<report_column> holding_columns()
{
    return {{QStringLiteral("part"), t("كد كالا"), report_shows::text, 1500},
            {QStringLiteral("name"), t("نام كالا"), report_shows::text, 3000},
            {QStringLiteral("unit"), t("واحد"), report_shows::text, 900},
            {QStringLiteral("quantity"), t("تعداد"), report_shows::amount, 1000},
            {QStringLiteral("fee"), t("في متوسط"), report_shows::amount, 1500},
            {QStringLiteral("kharid"), t("قيمت خريد"), report_shows::amount, 1700},
            {QStringLiteral("tamam"), t("قيمت تمام شده"), report_shows::amount, 1700}};
}

// The printed columns: the count without a format; with `totals` the count
// and the two sums totalled by page and so far.
std::vector<report_column> printed_holdings(const QString& purchase, bool totals)
{
    // The keys repeat those of holding_columns. The last flag is the totalling one: the average
    // price keeps false even with `totals`, because averages do not add up to a meaningful sum.
    return {{QStringLiteral("part"), t("كد كالا"), report_shows::text, 1300, false, false},
            {QStringLiteral("name"), t("نام كالا"), report_shows::text, 3000, false, false},
            {QStringLiteral("unit"), t("واحد"), report_shows::text, 900, false, false},
            {QStringLiteral("quantity"), t("تعداد"), report_shows::text, 900, false, totals},
            {QStringLiteral("fee"), t("في متوسط خريد"), report_shows::amount, 1400, false, false},
            {QStringLiteral("kharid"), purchase, report_shows::amount, 1600, false, totals},
            {QStringLiteral("tamam"), t(" جمع قيمت تمام شده"), report_shows::amount, 1600, false, totals}};
}

// Pairs each total's name with the column it belongs to. holdings_of delivers its totals under the
// same three names.
std::vector<kit::computed_total> holding_totals()
{
    return {{QStringLiteral("sum_quantity"), QStringLiteral("quantity")},
            {QStringLiteral("sum_kharid"), QStringLiteral("kharid")},
            {QStringLiteral("sum_tamam"), QStringLiteral("tamam")}};
}

// The holdings grid with its three totals, blank until a first place is
// chosen.
kit::computed_grid holdings_grid()
{
    kit::computed_grid g{QStringLiteral("SSDBGrid1"), holding_columns(), holding_totals()};
    g.totals_blank_at_first = true;
    return g;
}

// names_of returns a function, which is stored and not called here, so building the declaration
// does not read the choices.
kit::filter_decl names_box(const char* box, const char* caption, int code)
{
    kit::filter_decl f = kit::listed_filter(QString::fromLatin1(box), t(caption), QString::fromLatin1(box));
    f.read_choices = card_lists::names_of(code);
    return f;
}

// holdings_of and opening_dates address these boxes by the same names, so a renamed box must be
// renamed there too.
std::vector<kit::filter_decl> holding_boxes()
{
    return {kit::date_range_filter(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand1"),
                                   t("از تاريخ بهره برداري"), QStringLiteral("date")),
            names_box("mtabag", "طبقه", 15), names_box("mgroup", "گروه", 16), account_box()};
}

// The holdings of the place `value` under the boxes as the trigger read them.
kit::computed_rows holdings_of(const store::login& who, const kit::report_inputs& in, holding_place place,
                               holding_classes classes, const QString& value)
{
    // The place says which kind of holder is meant and `value` which one: a code from the
    // single-list screens, a name from the tabbed one.
    holdings_request r;
    r.company = who.company;
    r.place = place;
    r.value = value;
    r.from = in.value(QStringLiteral("mdate1")).toString();
    r.to = in.value(QStringLiteral("mdate2")).toString();
    r.tabag = in.value(QStringLiteral("mtabag")).toString();
    r.band = in.value(QStringLiteral("mgroup")).toString();
    r.classes = classes;
    r.moein = in.value(QStringLiteral("moein_list_code")).toString();
    const asset_holdings_result got = asset_holdings(who.db(), r);
    kit::computed_rows out;
    // Naming the grid here creates its entry even when no line follows, so a place without
    // holdings yields an empty set of rows for the grid.
    std::vector<QVariantList>& rows = out.rows[QStringLiteral("SSDBGrid1")];
    // The cells follow the order of holding_columns. Texts are trimmed, while the count and the
    // amounts stay numbers for the grid to format.
    for (const holding_line& l : got.lines)
        rows.push_back({l.part.trimmed(), l.name.trimmed(), l.unit.trimmed(), l.quantity, l.fee, l.kharid, l.tamam});
    // Taken from the totals asset_holdings returns, not added up from the rows again.
    out.totals = {{QStringLiteral("sum_quantity"), got.totals.quantity},
                  {QStringLiteral("sum_kharid"), got.totals.kharid},
                  {QStringLiteral("sum_tamam"), got.totals.tamam}};
    return out;
}

// Handed over as a function, not as a result: the declarations are built once and kept, while the
// dates depend on the company of the login that opens the screen.
std::map<QString, QString> opening_dates(const store::login& who)
{
    const auto [from, to] = holding_dates(who.db(), who.company);
    return {{QStringLiteral("mdate1"), from}, {QStringLiteral("mdate2"), to}};
}

// The echoes shared by the holdings prints: class, group, dates.
std::vector<kit::computed_echo> filter_echoes()
{
    return {{QStringLiteral("mtabag"), t(": طبقه"), QStringLiteral("mtabag"), t("كليه طبقات")},
            {QStringLiteral("mdate1"), t(": از تاريخ بهره برداري"), QStringLiteral("mdate1")},
            {QStringLiteral("mgroup"), t(": گروه"), QStringLiteral("mgroup"), t("كليه گروه ها")},
            {QStringLiteral("mdate2"), t("تا"), QStringLiteral("mdate2")}};
}

// Wires one single-list screen: a change of row in SSDBGrid2 runs the trigger, which reads the
// row's code and fills SSDBGrid1, and the print takes that grid with the chosen row and the boxes
// as its header.
kit::computed_report_decl make_holdings(const holdings_variant& v)
{
    kit::computed_report_decl d;
    d.form_name = QString::fromLatin1(v.form);
    d.caption = t(v.caption);
    d.inputs = holding_boxes();
    // The same key names the list's column, the value the trigger reads and the print's source for
    // the chosen row; the three must agree.
    const QString code = QString::fromLatin1(v.code), name = QString::fromLatin1(v.name);
    kit::computed_list list;
    list.grid = QStringLiteral("SSDBGrid2");
    list.columns = {{name, t(v.list_name_caption), report_shows::text, 2500},
                    {code, t(v.list_code_caption), report_shows::text, 1000}};
    // The captured code and name are plain pointers; they stay valid after this function because
    // they point at string literals.
    list.rows = [lookup = v.list, code = v.code, name = v.name](const store::login&) {
        std::vector<QVariantList> out;
        // shared_rows is asked for code then name, while the list shows the name first, so the two
        // are swapped: {"12", "Main"} becomes the row {"Main", "12"}.
        for (const QStringList& r : card_lists::shared_rows(lookup, code, name))
            out.push_back({r.value(1), r.value(0)});
        return out;
    };
    list.label = t(v.header);
    d.lists = {list};
    d.grids = {holdings_grid()};
    kit::computed_trigger row;
    row.when = kit::computed_trigger::kind::list_row;
    row.follows = QStringLiteral("SSDBGrid2");
    // Captured by value, because the declaration outlives this function and its local `code`.
    row.compute = [place = v.place, classes = v.classes, code](const store::login& who, const kit::report_inputs& in) {
        return holdings_of(who, in, place, classes, in.value(code).toString());
    };
    d.triggers = {row};
    d.opening = opening_dates;
    kit::computed_print p;
    p.grid = QStringLiteral("SSDBGrid1");
    p.form = d.form_name + QStringLiteral("_REP");
    p.title_key = d.form_name;
    p.title = t(v.title);
    // The label goes with the code; the name has an empty one, so the label is not given twice.
    p.echoes = {{QString::fromLatin1(v.code_field), t(v.header), code}, {QString::fromLatin1(v.name_field), {}, name}};
    for (const kit::computed_echo& e : filter_echoes())
        p.echoes.push_back(e);
    p.columns = printed_holdings(t(v.purchase), v.totals);
    d.prints = {p};
    return d;
}

// Six lists on six pages share one holdings grid and one print. Each list has its own trigger, so
// the list whose row changes decides which place the holdings are computed for.
kit::computed_report_decl make_places()
{
    kit::computed_report_decl d;
    d.form_name = QStringLiteral("amval_cardex_mahal");
    d.caption = t("گزارش اموال در محل استقرار & اموال");
    d.inputs = holding_boxes();
    for (const place_list& p : places)
        d.pages << t(p.tab);
    for (int i = 0; i < int(std::size(places)); ++i) {
        const place_list& p = places[i];
        kit::computed_list list;
        list.grid = QString::fromLatin1(p.grid);
        list.columns = {{QStringLiteral("place"), t(p.column), report_shows::text, 2500}};
        // Ties the list to the tab at the same index in d.pages, which was filled from the same
        // array in the same order.
        list.page = i;
        list.label = t(p.header);
        // Copies the number, not the entry; the names are read when the list asks for its rows,
        // not while the declaration is built.
        list.rows = [code = p.code](const store::login&) {
            std::vector<QVariantList> out;
            for (const QString& name : card_lists::names_of(code)())
                out.push_back({name});
            return out;
        };
        d.lists.push_back(list);
        kit::computed_trigger row;
        row.when = kit::computed_trigger::kind::list_row;
        // Read after the list was added to d.lists; push_back copied it, and moving it there
        // instead could leave this name empty.
        row.follows = list.grid;
        // The room list compares the item's class and group, the others
        // the card's.
        const holding_classes classes = p.place == holding_place::room ? holding_classes::item : holding_classes::card;
        // Each trigger keeps its own place and classes by value, as both would be gone after this
        // turn of the loop. The column is called "place" in each of the six lists, so one key
        // serves them all.
        row.compute = [place = p.place, classes](const store::login& who, const kit::report_inputs& in) {
            return holdings_of(who, in, place, classes, in.value(QStringLiteral("place")).toString());
        };
        d.triggers.push_back(row);
    }
    d.grids = {holdings_grid()};
    d.opening = opening_dates;
    kit::computed_print p;
    p.grid = QStringLiteral("SSDBGrid1");
    p.form = QStringLiteral("amval_cardex_mahal_REP");
    p.title_key = QStringLiteral("amval_cardex_mahal");
    p.title = t("گزارش وضعيت اموال");
    // The label is looked up under "list_label" instead of being fixed as in make_holdings, since
    // one print serves six lists with different labels.
    p.echoes = {{QStringLiteral("Label"), {}, QStringLiteral("list_label")}, {QStringLiteral("M_NAME"), {}, QStringLiteral("place")}};
    for (const kit::computed_echo& e : filter_echoes())
        p.echoes.push_back(e);
    p.columns = printed_holdings(t(" جمع قيمت خريد"), true);
    d.prints = {p};
    return d;
}

} // namespace

// An unknown form makes at() throw std::out_of_range, so a new screen must be entered in the map
// first.
const kit::computed_report_decl& holdings_report(const QString& form)
{
    // Built on the first call and kept unchanged, so the returned references stay valid. Nothing
    // that depends on a login may go in here; such values are left to the functions inside the
    // declarations.
    static const std::map<QString, kit::computed_report_decl> decls = [] {
        std::map<QString, kit::computed_report_decl> out;
        for (const holdings_variant& v : variants)
            out.emplace(QString::fromLatin1(v.form), make_holdings(v));
        out.emplace(QStringLiteral("amval_cardex_mahal"), make_places());
        return out;
    }();
    return decls.at(form);
}

} // namespace kavon::assets
