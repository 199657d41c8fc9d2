/*
 * Builds and runs the entry screen of a film contract. The choice lists are read first into one
 * shared film_lists, and declared() turns them into the tabs, fields, line grids and search
 * filters the base screen is built from. The constructor then adds what the declaration does not
 * hold: the film row, the six supplement sheets, the finalise button and the search by number.
 * These extra inputs are filled by document_read(), emptied by clear_document() and written back
 * into the row by before_save(), while own_changed_ records edits to them. Names changed in a list
 * editor return through take_names() into the same film_lists the grids read.
 */
#include "contracts/film/film_contract_form.h"
#include "contracts/field_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "contracts/contract_admin.h"
#include "contracts/contract_form.h"
#include "contracts/contract_register.h"
#include "contracts/contract_views.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_layout.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/data/persian_date_edit.h"
#include "services/data/pick_lists.h"
#include "services/ui/show_form.h"
#include "services/login_state.h"
#include "services/reports/number_format.h"
#include "services/ui/look.h"
#include "kit/widgets/shown_whole.h"
#include "services/ui/messages.h"

namespace kavon::contracts {

using kit::field_kind;

namespace {

// The inner tabs of the entry tab, in their order.
enum film_tab {
    // A value here is the 1-based position of the tab's caption in own_tabs of declared():
    // remarks_tab = 1 is the first caption, identity_tab = 10 the tenth. Moving a tab means
    // changing both places together, or fields land on another tab's page.
    remarks_tab = 1,
    shares_tab = 2,
    services_tab = 3,
    payment_tab = 4,
    more_tab = 5,
    supplements_tab = 6,
    guarantees_tab = 7,
    payments_tab = 8,
    film_tab = 9,
    identity_tab = 10
};

// Where the film lists are kept in film_lists: the subjects and the
// legal persons' names beside the list groups.
constexpr int subjects = -6;
// Both constants are keys of the same map as the list group codes 5 and 63 to 68, so they must
// stay clear of those. The subjects are code 6 of list_desc, another kind of list, and the
// negative sign keeps them apart from a group code 6.
constexpr int legal_names = 0;

// The film row's columns: the header's film columns in the grid's order.
const QStringList& film_columns()
{
    // The order is a contract with build_film_tab(): document_read() fills the grid's cells by
    // this order and before_save() reads them back by position, so cell 2 is the clock in both
    // directions. A column added or moved here has to be added or moved in the grid as well.
    static const QStringList columns{latin_name("cargardan"), latin_name("film_name"), latin_name("clock"),
                                     latin_name("minute"),    latin_name("no"),        latin_name("mozoh"),
                                     latin_name("situation"), latin_name("ghanar"),    latin_name("no_film")};
    return columns;
}

// Takes the first cell of each row, trimmed, and drops blank names. The order and any duplicates
// of the source rows are kept.
QStringList names_of(const kit::list_rows& rows)
{
    QStringList out;
    for (const QStringList& r : rows())
        if (const QString name = r.value(0).trimmed(); !name.isEmpty())
            out << name;
    return out;
}

// The lists as the screen opens.
std::shared_ptr<film_lists> read_lists()
{
    // The object is made before the first read and returned even when a read fails, so callers get
    // a usable pointer. If the read of group 65 threw, groups 5, 63 and 64 would stay filled and
    // the later ones would be absent, which film_lists::of() turns into empty lists.
    auto lists = std::make_shared<film_lists>();
    try {
        for (int code : {5, 63, 64, 65, 66, 67, 68})
            lists->names[code] = names_of(masterdata::base_list_rows(masterdata::list_store::list_group, code));
        lists->names[subjects] = names_of(masterdata::base_list_rows(masterdata::list_store::list_desc, 6));
        login_state& state = current_login();
        store::declared_query q(kit::session_connection(state), latin_name("file_person"));
        q.select({latin_name("family")})
            .equal(latin_name("company"), state.current_company)
            .equal(latin_name("no_person"), 2)
            .order_by(latin_name("family"));
        // The families are gathered in a local list and stored only after the whole result has
        // been walked, so a failure in the query leaves no half-filled entry under legal_names.
        QStringList families;
        const routines::record_set found = q.rows();
        for (const QVariantList& r : found.rows())
            if (const QString family = r.value(0).toString().trimmed(); !family.isEmpty())
                families << family;
        lists->names[legal_names] = families;
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return lists;
}

// Returns a function that looks the list up when it is called, not a copy of the names. The
// captured shared pointer keeps the lists alive as long as a column holds the function, and names
// replaced by take_names() are what the next call returns.
std::function<QStringList()> list_of(const std::shared_ptr<film_lists>& lists, int code)
{
    return [lists, code] { return lists->of(code); };
}

// A list editor opened from one of the screen's buttons (they need no right).
std::function<void()> editor(const char* button, const char* form)
{
    // The closure keeps the two bare pointers and converts them at the click, so both arguments
    // must outlive the button. String literals do; the characters of a temporary string would not.
    return [button, form] { masterdata::open_list_from(latin_name("gharar_sanad_film"), latin_name(button), latin_name(form)); };
}

using column = kit::line_grid::column;

// The choices are passed as a function so that a column can follow a list that changes while the
// screen is open. The third argument is the column's length limit.
column listed(const char* field, const char* caption, int longest, std::function<QStringList()> names)
{
    column c{latin_name(field), persian_text(caption), longest};
    c.choices = std::move(names);
    return c;
}

column number_column(const char* field, const char* caption, int longest)
{
    column c{latin_name(field), persian_text(caption), longest};
    c.number_keys = true;
    return c;
}

// Shared by the contract's own services grid and by the services grids of the six supplements, so
// a change here changes all seven.
std::vector<column> service_columns(const std::shared_ptr<film_lists>& lists)
{
    return {listed("name", "نام خدمات", 100, list_of(lists, 63)), kit::line_grid::quantity_column(latin_name("quantity"), persian_text("تعداد"), 15),
            kit::line_grid::amount_column(latin_name("amount"), persian_text("مبلغ"), 15)};
}

// Serves the contract's royalties and those of the six supplements in the same way. Its names come
// from group 64, where the services take group 63.
std::vector<column> royalty_columns(const std::shared_ptr<film_lists>& lists)
{
    return {listed("name", "حق امتياز رايت", 100, list_of(lists, 64)),
            kit::line_grid::quantity_column(latin_name("darcad"), persian_text("درصد"), 15)};
}

QString supplement_caption(int n) { return persian_text("متمم ") + QString::number(n); }

} // namespace

// An unknown or unread code gives an empty list instead of an error, and find() is used so that
// asking does not add an entry to the map.
QStringList film_lists::of(int code) const
{
    const auto it = names.find(code);
    return it == names.end() ? QStringList{} : it->second;
}

// Makes the reader of the unnamed namespace available to callers outside this file, which need the
// same lists to call declared() or film_contract_criteria().
std::shared_ptr<film_lists> read_film_lists()
{
    return read_lists();
}

std::vector<kit::filter_decl> film_contract_criteria(const std::shared_ptr<film_lists>& lists)
{
    using fk = kit::filter_decl::kind;
    // The contract criteria without the kind, the penalty, the main number
    // and the covenant; the estimate's caption is the film screen's.
    std::vector<kit::filter_decl> general = contract_criteria();
    // The general criteria are walked by reference, adjusted in place and then moved into this
    // list, so `general` must not be read after the loop.
    std::vector<kit::filter_decl> out;
    for (kit::filter_decl& f : general) {
        // The general mno1 has to go before the film kind is inserted further down, because that
        // criterion takes the same box name and two boxes called mno1 could not be told apart by
        // name.
        if (f.box == latin_name("mno1") || f.box == latin_name("mtakhir1") || f.box == latin_name("mnumber_main1")
            || f.box == latin_name("mpayman1"))
            continue;
        if (f.box == latin_name("mmoney1"))
            f.caption = persian_text("از مبلغ برآورد");
        if (f.box == latin_name("mmozoh1"))
            f.listed_only = true;
        out.push_back(std::move(f));
    }
    // Starts from an equality filter on the column and turns its box into a choice among fixed
    // texts. The texts are copied when the filter is declared, so unlike the grid columns a choice
    // does not follow a later take_names().
    const auto choice = [](const char* box, const char* caption, const char* column, QStringList texts) {
        kit::filter_decl f = kit::equal_filter(latin_name(box), persian_text(caption), latin_name(column));
        f.what = fk::choice;
        f.choices = std::move(texts);
        return f;
    };
    // The film kind after the party.
    const auto party = std::find_if(out.begin(), out.end(), [](const kit::filter_decl& f) { return f.box == latin_name("person_list1"); });
    // The position is found by box name, not by index, so the general criteria may change around
    // it. They must still contain person_list1, since the insert goes one place behind it.
    out.insert(party + 1, choice("mno1", "نوع فيلم", "no", lists->of(65)));
    // A number of 0 bounds nothing.
    const auto whole = [](const char* box, const char* caption, const char* column) {
        kit::filter_decl f = kit::equal_filter(latin_name(box), persian_text(caption), latin_name(column));
        f.what = fk::custom;
        f.number = true;
        // The condition is written by hand because an equality filter alone would search for 0.
        // Text that does not parse adds no condition either: "45" in mclock1 gives clock = 45,
        // while "0" and an empty box leave the query as it is. The closure holds its own copy of
        // the column name.
        f.condition = [c = latin_name(column)](store::declared_query& q, const QVariant& value) {
            const std::optional<qint64> n = kit::amount_box::parse(value.toString());
            if (n && *n != 0)
                q.equal(c, *n);
        };
        return f;
    };
    out.push_back(whole("mcenter_number1", "شماره مركز", "center_number"));
    out.push_back(whole("mminute1", "زمان فيلم (ثانيه)", "minute"));
    out.push_back(whole("mclock1", "زمان فيلم (دقيقه)", "clock"));
    out.push_back(choice("mno_film1", "بلند / كوتاه", "no_film", {persian_text("بلند"), persian_text("كوتاه")}));
    out.push_back(kit::base_list_filter(latin_name("mcargardan1"), persian_text("نام كارگردان"), latin_name("cargardan"),
                                        masterdata::base_list_rows(masterdata::list_store::list_group, 5), QString()));
    out.push_back(kit::base_list_filter(latin_name("mghanar1"), persian_text("قالب ساختار"), latin_name("ghanar"),
                                        masterdata::base_list_rows(masterdata::list_store::list_group, 67), QString()));
    out.push_back(choice("mfilm_name1", "نام فيلم", "film_name", lists->of(legal_names)));
    return out;
}

record::record_screen_declaration film_contract_form::declared(const std::shared_ptr<film_lists>& lists)
{
    // The base shared by the contract screens is taken first and the film screen's settings are
    // laid over it. The order matters for key_box too, which the head fields below read from `d`.
    record::record_screen_declaration d = contract_screen_base(
        latin_name("gharar_sanad_film"), persian_text("اسناد قراردادهاي فيلم & قراردادها"), film_contract_register());
    // A delete shows the contract that follows, saying nothing.
    d.deleted_notice = false;
    // These ten captions stand in the order of the film_tab values; the on_tab() numbers of the
    // fields below count into this list.
    d.own_tabs = {persian_text("ملاحظات"),       persian_text("(تهيه كننده / حق رايت"), persian_text(" خدمات لابراتواري"),
                  persian_text("نحوه پرداخت"),   persian_text("توضيحات تكميلي"),       persian_text("متمم قرارداد"),
                  persian_text("ضمانتنامه"),     persian_text("پرداخت هاي قبلي"),      persian_text("فيلم"),
                  persian_text("&اطلاعات شناسنامه اي")};
    d.entry_tab_caption = persian_text("ورود اطلاعات ");
    // Headers and columns are parallel lists of eleven entries: the header at a position names the
    // column at the same position in list_columns. An entry added to one needs its partner in the
    // other at the same index.
    d.list_headers = {latin_name("serial"),        persian_text("موضوع قرارداد"), persian_text("تاريخ خاتمه"), persian_text("تاريخ شروع"),
                      persian_text("مبلغ قرارداد"), persian_text("نوع قرارداد"),   persian_text("كارگردان"),   persian_text("نام فيلم"),
                      persian_text("طرف قرارداد"),  persian_text("تاريخ قرارداد"), persian_text("شماره قرارداد")};
    d.list_columns = {latin_name("serial"),       latin_name("mozoh"), latin_name("date_end"),  latin_name("date_begin"),
                      latin_name("center_money"), latin_name("no"),    latin_name("cargardan"), latin_name("film_name"),
                      latin_name("person"),       latin_name("date"),  latin_name("number")};
    // Runs for a page of the result list. The cells come from the shared contract list and only
    // the contract amount is rewritten, so 1250000 is shown as 1,250,000. The amount's index is
    // looked up in the page by name and checked against the row's length, so a page without that
    // column passes through unchanged.
    d.list_fill = [](const routines::record_set& page) {
        login_state& state = current_login();
        std::vector<QVariantList> cells = contract_list_cells(kit::session_connection(state), state.current_company, page);
        const int amount = page.column(latin_name("center_money"));
        for (QVariantList& r : cells)
            if (amount >= 0 && amount < r.size())
                r[amount] = format_value(r.at(amount), QStringLiteral("###,###"));
        return cells;
    };
    // None of the declared fields holds these columns, so they are named here for document_read()
    // and before_save(), which move them between the row and the film grid or the supplement
    // sheets.
    d.hook_columns = film_columns() + QStringList{film_lines::supplements};

    const auto on = [](kit::field_decl f, int t) { return f.on_tab(t); };
    // A number box left empty for 0.
    const auto zero_empty = [](kit::field_decl f) {
        return f.formatted([](const QVariant& v) {
            const QString t = v.isNull() ? QString() : v.toString().trimmed();
            return t == QLatin1String("0") ? QString() : t;
        });
    };
    const auto check = [&](const char* box, const char* caption, const char* column, int t) {
        return on(kit::check_field(latin_name(box), persian_text(caption), latin_name(column)), t);
    };
    // Boxes that hold nothing stored: shown, and never enabled.
    const auto unstored = [&](const char* box, const char* caption, int t) {
        return on(kit::field(latin_name(box), persian_text(caption), QString(), 50), t);
    };
    // The fields common to contracts come first and the film's own are appended. Those without
    // on() belong to no inner tab; the others go to the tab given as the last argument. Set number
    // 0 of the royalties and services is the contract's own, while 1 to 6 are the supplements.
    d.fields = contract_head_fields(d.key_box);
    d.fields.insert(d.fields.end(), {
        kit::account_field(latin_name("person_list"), persian_text("طرف قرارداد"), latin_name("person"), 10, lookup_list::file_person,
                           {latin_name("serial"), latin_name("name")})
            .with_headings({persian_text("سريال"), persian_text("نام شخص")})
            .with_button(latin_name("SSCommand3"), {}),
        zero_empty(kit::number_field(latin_name("mcenter_number"), persian_text("شماره مركز"), latin_name("center_number"), 12)),
        on(kit::account_field(latin_name("center_list"), persian_text("مركز"), latin_name("center"), 5, lookup_list::center,
                              {latin_name("center_code"), latin_name("center_name")}),
           remarks_tab),
        on(kit::account_field(latin_name("projeh_list"), persian_text("پروژه"), latin_name("projeh"), 5, lookup_list::projeh,
                              {latin_name("projeh_code"), latin_name("projeh_name")}),
           remarks_tab),
        on(kit::number_field(latin_name("MKAVON"), persian_text("رديف انديكاتور"), latin_name("kavon"), 10), remarks_tab),
        on(kit::choice_field(latin_name("MNO_KAVON"), persian_text("نوع نامه"), latin_name("no_kavon"),
                             {{persian_text("وارده"), persian_text("وارده")},
                              {persian_text("صادره"), persian_text("صادره")},
                              {persian_text("داخلي"), persian_text("داخلي")},
                              {QString(), QString()}}),
           remarks_tab),
        on(kit::field(latin_name("mattach"), persian_text("ملاحظات"), latin_name("attach"), 500, field_kind::notes), remarks_tab),
        check("mmonth3", "سه ماهه", "month3", remarks_tab),
        check("mmonth6", "شش ماهه", "month6", remarks_tab),
        check("mmonth9", "نه ماهه", "month9", remarks_tab),
        check("mmonth12", "دوازده ماهه", "month12", remarks_tab),
        check("mpish_tolid", "پيش توليد", "pish_tolid", remarks_tab),
        check("mtasvir", "تصوير برداري", "tasvir", remarks_tab),
        check("mtadvin", "تدوين", "tadvin", remarks_tab),
        check("mmix", "صدا و ميكس", "mix", remarks_tab),
        check("mnamayesh", "آماده نمايش", "namayesh", remarks_tab),
        on(zero_empty(kit::number_field(latin_name("mpercent_projeh"), persian_text("درصد پيشرفت پروژه"),
                                        latin_name("percent_projeh"), 12)),
           remarks_tab),
        on(kit::number_field(latin_name("marzyabi"), persian_text("ارزيابي"), latin_name("arzyabi"), 12), remarks_tab),
        on(kit::lines_field(latin_name("SSDBGrid3"), persian_text("تهيه كننده"), film_lines::shares,
                            {listed("place", "تهيه كننده", 100, list_of(lists, 66)), number_column("darcad", "درصد", 15)})
               .with_button(latin_name("SSCommand10"), editor("SSCommand10", "list_sharakat")),
           shares_tab),
        on(kit::lines_field(latin_name("SSDBGrid2"), persian_text("حق رايت"), film_lines::royalties(0), royalty_columns(lists))
               .with_button(latin_name("SSCommand8"), editor("SSCommand8", "list_write")),
           shares_tab),
        on(kit::lines_field(latin_name("SSDBGrid1"), QString(), film_lines::services(0), service_columns(lists))
               .with_button(latin_name("SSCommand7"), editor("SSCommand7", "list_lavazam")),
           services_tab),
        on(kit::field(latin_name("mmoney"), persian_text("مبلغ برآورد"), latin_name("money"), 12, field_kind::amount), payment_tab),
        on(kit::field(latin_name("mcenter_money"), persian_text("مبلغ قرارداد"), latin_name("center_money"), 12, field_kind::amount),
           payment_tab),
        check("mmoaf", "داراي معافيت مالياتي", "moaf", payment_tab),
        on(kit::date_field(latin_name("mmoaf_date"), persian_text("تاريخ معافيت"), latin_name("moaf_date")), payment_tab),
        on(kit::line_field(latin_name("mmoaf_number"), persian_text("شماره معافيت"), latin_name("moaf_number"), 20), payment_tab),
        unstored("mparvaneh_sakht", "پروانه ساخت", payment_tab),
        unstored("mparvaneh_namayesh", "پروانه نمايش", payment_tab),
        unstored("mparvaneh_malekiat", "پروانه مالكيت", payment_tab),
        unstored("mparvaneh_date", "شماره و تاريخ", payment_tab),
        on(kit::lines_field(latin_name("SSDBGrid5"), QString(), film_lines::terms,
                            {number_column("aghsat", "اقساط", 10), listed("name", "شرايط پرداخت", 100, list_of(lists, 68)),
                             kit::line_grid::amount_column(latin_name("mablag"), persian_text("مبلغ پرداختي"), 15)})
               .with_button(latin_name("SSCommand13"), editor("SSCommand13", "list_no_pardakhat")),
           payment_tab),
        on(kit::field(latin_name("mattach_takmil"), persian_text("توضيحات تكميلي"), latin_name("attach_takmil"), 1000, field_kind::notes),
           more_tab),
    });
    // The object names formed here are looked up again by build_supplements(): for n = 3 the
    // royalties grid is Grid_mot3 and the services grid Grid_mot1_3. Both places must build them
    // alike, or the grid stays on the tab's page instead of moving to its sheet.
    for (int n = 1; n <= 6; ++n) {
        d.fields.push_back(on(kit::lines_field(QStringLiteral("Grid_mot%1").arg(n), QString(), film_lines::royalties(n),
                                               royalty_columns(lists)),
                              supplements_tab));
        d.fields.push_back(on(kit::lines_field(QStringLiteral("Grid_mot1_%1").arg(n), QString(), film_lines::services(n),
                                               service_columns(lists)),
                              supplements_tab));
    }
    d.fields.push_back(on(kit::lines_field(latin_name("SSDBGrid_zamanat"), QString(), film_lines::guarantees,
                                           {listed("name", "نوع ضمانت", 20, [] { return QStringList{persian_text("سفته"), persian_text("ساير")}; }),
                                            column{latin_name("number"), persian_text("شماره"), 20},
                                            kit::line_grid::amount_column(latin_name("money"), persian_text("مبلغ"), 15),
                                            column{latin_name("attach"), persian_text("توضيحات"), 50}}),
                          guarantees_tab));
    // Kept as a named variable because the date flag has to be set after the column is made,
    // before it is copied into the payments grid below.
    column paid_on{latin_name("date"), persian_text("تاريخ"), 10};
    paid_on.date = true;
    d.fields.push_back(on(kit::lines_field(latin_name("SSDBGrid_check"), QString(), film_lines::payments,
                                           {column{latin_name("num_check"), persian_text("شماره چك"), 20},
                                            kit::line_grid::amount_column(latin_name("money"), persian_text("مبلغ"), 15), paid_on,
                                            column{latin_name("babat"), persian_text("بابت"), 50}})
                              .with_button(latin_name("SSCommand14"), {}),
                          payments_tab));
    for (const auto& [box, caption] : {std::pair{"mfamily", "نام و نام خانوادگي"}, std::pair{"maddress", "آدرس"},
                                       std::pair{"mdate_tolid", "تاريخ توليد"}, std::pair{"mshenasnameh", "شماره شناسنامه"},
                                       std::pair{"mcode_meli", "كد ملي"}})
        d.fields.push_back(unstored(box, caption, identity_tab));

    d.search_filters = film_contract_criteria(lists);
    d.list_key_in_place = true;
    return d;
}

// Reads the lists before anything else and delegates, since the declaration needs them while the
// base class is being constructed.
film_contract_form::film_contract_form(login_state& state, kit::screen_access access, QWidget* parent)
    : film_contract_form(read_lists(), state, access, parent)
{
}

// The base is initialised before the members, so declared() uses `lists` before the move empties
// it. The grid columns and lists_ then share one object, which is how take_names() reaches columns
// that were declared long before.
film_contract_form::film_contract_form(std::shared_ptr<film_lists> lists, login_state& state, kit::screen_access access,
                                       QWidget* parent)
    : document_screen(declared(lists), state, access, parent), lists_(std::move(lists)), state_(state)
{
    set_child_form(this);
    set_login(state);
    // The settings row is made when the screen opens, if missing.
    try {
        dates_in_order(kit::store_login(state_, access));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    declare_number(latin_name("mserial"), documents::number_mode::as_declared, {}, QStringLiteral("0"));
    declare_rights(contract_rights::update, contract_rights::remove);
    // The remarks tab: the pickers, the letter and the remarks, then the
    // periodic reports, the stages and the two figures each in a row.
    using kit::box;
    const auto l = [](const char* name) { return box(latin_name(name)); };
    kit::lay_out(*fields(), remarks_tab,
                 kit::column({kit::row({l("center_list"), l("projeh_list")}), kit::row({l("MKAVON"), l("MNO_KAVON"), kit::stretch()}),
                              l("mattach"),
                              kit::row({l("mmonth3"), l("mmonth6"), l("mmonth9"), l("mmonth12"), kit::stretch()}),
                              kit::row({l("mpish_tolid"), l("mtasvir"), l("mtadvin"), l("mmix"), l("mnamayesh"), kit::stretch()}),
                              kit::row({l("mpercent_projeh"), l("marzyabi"), kit::stretch()}), kit::stretch()}));
    // Built before any box is asked for: that opens the screen.
    build_film_tab();
    build_supplements();
    build_list_tab();
    // The button may be refused by the base, hence the test. clear_search() empties more than the
    // panel: the date box and the result list go with it.
    if (QPushButton* undo = add_search_button(latin_name("m_undo"), persian_text("پاك كن")))
        connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    // The finalise button shows the shown contract's state.
    if (auto* bar = new QHBoxLayout; entry_layout()) {
        bar->addStretch(1);
        bar->addWidget(declare_finalise({persian_text("قطعي نمودن"), persian_text("قطعي نمودن"),
                                         [this] { return shown_final_; },
                                         [] { return contract_admin_forms::finalise; }}));
        entry_layout()->addLayout(bar);
    }
    // This box lies hidden over the entry fields until a double click on the contract number
    // brings it up in eventFilter(). It is made before the filter is installed further down, so
    // the filter never meets it unset.
    number_find_ = new QLineEdit(entry_fields());
    number_find_->setObjectName(latin_name("find_num"));
    number_find_->hide();
    // Qt emits editingFinished on Enter and again when the box loses focus. The box is hidden
    // before the search runs, so the second signal, raised by the hiding itself or by a message
    // box, finds it invisible and returns; otherwise one entry would search twice.
    connect(number_find_, &QLineEdit::editingFinished, this, [this] {
        if (!number_find_->isVisible())
            return;
        number_find_->hide();
        find_number(number_find_->text().trimmed());
    });
    if (QWidget* number = findChild<QLineEdit*>(latin_name("mnumber")))
        number->installEventFilter(this);
    for (const char* name : {"mnumber", "mmoaf_number", "find_num", "mnumber1", "mnumber2", "mmoney1", "mmoney2"})
        kit::align_left_while_focused(findChild<QLineEdit*>(latin_name(name)));
    for (const char* name : {"mmoney1", "mmoney2"})
        kit::group_digits_when_left(findChild<QLineEdit*>(latin_name(name)), 12, 15);
    // SSCommand3 and SSCommand14 are declared with an empty action, as theirs work on the form,
    // which does not exist yet while declared() runs. They are found by object name and connected
    // here.
    if (auto* card = findChild<QPushButton*>(latin_name("SSCommand3")))
        connect(card, &QPushButton::clicked, this, [this] { open_party_card(); });
    if (auto* all = findChild<QPushButton*>(latin_name("SSCommand14"))) {
        all->setText(persian_text("حذف كليه رديفها"));
        // Empties the grid on the screen and makes no store call. The changed mark is set
        // explicitly after the clearing, so that the removal of all lines counts as an edit.
        connect(all, &QPushButton::clicked, this, [this] {
            if (auto* grid = findChild<kit::line_grid*>(latin_name("SSDBGrid_check"))) {
                grid->clear_lines();
                grid->set_changed(true);
            }
        });
    }
    for (const char* grid : {"SSDBGrid1", "SSDBGrid2", "SSDBGrid3", "SSDBGrid5", "SSDBGrid_check"})
        if (auto* lines = findChild<kit::line_grid*>(latin_name(grid)))
            lines->report_position(true);
    // The editors of the services, royalties, producers and payment terms
    // hand their names back as they close, saved or not.
    QPointer<film_contract_form> self(this);
    // The receiver is registered through a static call and so does not belong to this form. The
    // QPointer turns null when the form is destroyed, and a late call then does nothing instead of
    // touching a dead object.
    masterdata::list_form::set_names_receiver([self](const masterdata::list_definition& list, const QStringList& names) {
        if (self)
            self->take_names(list.code, names);
    });
}

// Takes back the receiver set in the constructor by putting an empty function in its place.
film_contract_form::~film_contract_form() { masterdata::list_form::set_names_receiver({}); }

// Replaces the whole list under the code, trimmed and without blanks, the same cleaning names_of()
// gives at opening. The columns look the names up through list_of() and need no rebuilding, and a
// code not yet in the map is added.
void film_contract_form::take_names(int code, const QStringList& names)
{
    QStringList kept;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty())
            kept << n.trimmed();
    lists_->names[code] = kept;
}

// Builds six sheets with the same boxes and keeps the pointers in supplements_, where supplement n
// is at index n - 1. It must run after the declared fields exist, because it takes their grids
// over, and it does nothing if the tab's page has no vertical layout.
void film_contract_form::build_supplements()
{
    QWidget* page = own_tab_page(supplements_tab);
    auto* column = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
    if (!column)
        return;
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(latin_name("SSTab3"));
    for (int n = 1; n <= 6; ++n) {
        auto* sheet = new QWidget(tabs);
        auto* layout = new QVBoxLayout(sheet);
        auto* boxes = new QFormLayout;
        supplement& s = supplements_[size_t(n - 1)];
        s.number = kit::text_box(sheet, QStringLiteral("mnumber_mot%1").arg(n), 50);
        s.date = new persian_date_edit(sheet);
        s.date->setObjectName(QStringLiteral("mdate_mot%1").arg(n));
        s.money = new kit::amount_box(sheet);
        s.money->setObjectName(QStringLiteral("mmoney_mot%1").arg(n));
        s.centre_money = new kit::amount_box(sheet);
        s.centre_money->setObjectName(QStringLiteral("mcenter_money_mot%1").arg(n));
        // numeric(15,2): two decimals.
        for (kit::amount_box* box : {s.money, s.centre_money})
            box->set_decimals(2);
        s.clock = kit::number_box(sheet, QStringLiteral("mclock_mot%1").arg(n), 12);
        s.clock->setPlaceholderText(persian_text("دقيقه"));
        s.minute = kit::number_box(sheet, QStringLiteral("mminute_mot%1").arg(n), 12);
        s.minute->setPlaceholderText(persian_text("ثانيه"));
        // Widths follow the font: about 24 digits for the number, date and amounts, and 11 for the
        // two time boxes below.
        for (QLineEdit* box : {s.number, static_cast<QLineEdit*>(s.date), static_cast<QLineEdit*>(s.money),
                               static_cast<QLineEdit*>(s.centre_money)})
            box->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
        for (QLineEdit* box : {s.clock, s.minute})
            box->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11);
        boxes->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        auto* time = new QHBoxLayout;
        time->addWidget(s.clock);
        time->addWidget(s.minute);
        time->addStretch(1);
        boxes->addRow(persian_text("شماره متمم"), s.number);
        boxes->addRow(persian_text("تاريخ متمم"), s.date);
        boxes->addRow(persian_text("مبلغ برآورد"), s.money);
        boxes->addRow(persian_text("مبلغ قرارداد"), s.centre_money);
        boxes->addRow(persian_text("زمان فيلم"), time);
        auto* grids = new QHBoxLayout;
        layout->addLayout(boxes);
        // The layout joins the sheet before any grid is added to it, so that addWidget() below can
        // give a grid the sheet as its new parent.
        layout->addLayout(grids, 1);
        // The supplement's royalties and services, declared on this tab,
        // stand on its sheet.
        for (const QString& name : {QStringLiteral("Grid_mot%1").arg(n), QStringLiteral("Grid_mot1_%1").arg(n)})
            if (auto* grid = findChild<kit::line_grid*>(name)) {
                // Detaching takes the grid out of the tab page's own layout. For that moment it
                // has no parent to own it, so the addWidget() that follows must not be skipped.
                grid->setParent(nullptr);
                grids->addWidget(grid, 1);
            }
        // textEdited fires for typing by the user and not for setText(), so filling the boxes from
        // a stored contract does not count as a change.
        for (QLineEdit* box : {static_cast<QLineEdit*>(s.date), s.number, static_cast<QLineEdit*>(s.money),
                               static_cast<QLineEdit*>(s.centre_money), s.clock, s.minute})
            connect(box, &QLineEdit::textEdited, this, [this] { own_changed_ = true; });
        tabs->addTab(sheet, supplement_caption(n));
    }
    // Inserted in front of the layout's last item, which stays at the bottom; the film tab places
    // its grid and buttons in the same way.
    column->insertWidget(column->count() - 1, tabs, 1);
}

void film_contract_form::build_film_tab()
{
    QWidget* page = own_tab_page(film_tab);
    auto* column = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
    if (!column)
        return;
    // The nine columns repeat the order of film_columns(), which carries their values by position.
    // The choices from lists_ are looked up on demand, while the situation and the length are
    // fixed texts.
    const std::vector<kit::line_grid::column> columns{
        listed("cargardan", "كارگردان", 50, list_of(lists_, 5)),
        listed("film_name", "نام فيلم", 50, list_of(lists_, legal_names)),
        number_column("clock", "ساعت", 12),
        number_column("minute", "دقيقه", 12),
        listed("no", "نوع فيلم", 20, list_of(lists_, 65)),
        listed("mozoh", "ژانر", 40, list_of(lists_, subjects)),
        listed("situation", "وضعيت", 20, [] { return contract_situations(); }),
        listed("ghanar", "قالب ساختار", 50, list_of(lists_, 67)),
        listed("no_film", "بلند / كوتاه", 20, [] { return QStringList{persian_text("بلند"), persian_text("كوتاه")}; })};
    film_ = new kit::line_grid(latin_name("SSDBGrid_film"), columns, page);
    // The contract's own film columns: one row, none to add.
    film_->set_fixed_rows(1);
    film_->report_position(true);
    // cellChanged fires for changes made by code as well as by the user, so the handler ignores
    // those that come while a contract is being shown.
    connect(film_, &QTableWidget::cellChanged, this, [this] {
        if (!showing_document())
            own_changed_ = true;
    });
    column->insertWidget(column->count() - 1, film_, 1);
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption, form] :
         {std::tuple{"SSCommand12", "نام كارگردان", "list_onvan_file"}, std::tuple{"SSCommand11", "قالب ساختار", "list_ghanar"},
          std::tuple{"SSCommand9", "انواع فيلم", "list_film"}, std::tuple{"SSCommand4", "موضوع قرارداد", "list_mozoh_gharar"}}) {
        auto* b = new QPushButton(persian_text(caption), page);
        b->setObjectName(latin_name(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, editor(name, form));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->insertLayout(column->count() - 1, buttons);
}

// The check box is kept because two other methods use it: list_reloaded() reads whether the dates
// are wanted and clear_search() unchecks it.
void film_contract_form::build_list_tab() { dates_shown_ = add_list_dates_box(list_grid()); }

// Applies the state of the date box to the list once more after a reload. Without a box the dates
// count as not wanted.
void film_contract_form::list_reloaded() { show_contract_list_dates(list_grid(), dates_shown_ && dates_shown_->isChecked()); }

// The base fills the declared fields first, then this method fills the film row and the
// supplements from the same row. Its return value is the base's, passed on unchanged.
qint64 film_contract_form::document_read(const kit::field_row& row)
{
    const qint64 shown = document_screen::document_read(row);
    // The film row from the header's film columns.
    QStringList film;
    for (const QString& c : film_columns())
        film << row.value(c).toString().trimmed();
    if (film_) {
        // The grid's signals are held back for the fill, so that loading is not taken for an edit.
        // A column missing from the row gives an empty cell, and the line still has nine cells.
        const QSignalBlocker quiet(film_);
        film_->set_lines({film});
    }
    // The supplements from their row; none (a general contract): empty.
    const QVariantList rows = row.value(film_lines::supplements).toList();
    const QVariantMap mot = rows.isEmpty() ? QVariantMap{} : rows.front().toMap();
    for (int n = 1; n <= 6; ++n) {
        supplement& s = supplements_[size_t(n - 1)];
        const auto value = [&](const char* c) { return mot.value(QString::fromLatin1(c) + QString::number(n)); };
        s.number->setText(value("number_mot").toString().trimmed());
        s.date->set_date_text(mot.isEmpty() ? empty_date_text : value("date_mot").toString());
        s.money->set_value(value("money_mot"));
        s.centre_money->set_value(value("center_money_mot"));
        // Shown whole, however many digits the stored figure has.
        kit::show_whole(s.clock, mot.isEmpty() ? QString() : value("clock_mot").toString());
        kit::show_whole(s.minute, mot.isEmpty() ? QString() : value("minute_mot").toString());
    }
    // The state is asked for afresh for the contract shown. If the question fails, the contract is
    // shown as not final and no message appears, so the rest of the form still opens.
    try {
        shown_final_ = contract_final(kit::session_connection(state_), state_.current_company,
                                      row.value(latin_name("serial")).toLongLong());
    } catch (const db_error&) {
        shown_final_ = false;
    }
    // Reset last, after all the boxes are filled, so that whatever the filling may have set does
    // not survive as a user's change.
    own_changed_ = false;
    return shown;
}

void film_contract_form::clear_document(bool adding)
{
    document_screen::clear_document(adding);
    if (film_) {
        const QSignalBlocker quiet(film_);
        film_->clear_lines();
    }
    for (supplement& s : supplements_) {
        // build_supplements() makes the six boxes of a sheet together, so the number box stands
        // for them all: without it there is nothing on that sheet to empty.
        if (!s.number)
            continue;
        s.number->clear();
        s.date->set_date_text(empty_date_text);
        s.money->set_amount(0);
        s.centre_money->set_amount(0);
        s.clock->clear();
        s.minute->clear();
    }
    // A new contract has serial 0 until its first save numbers it; its
    // progress and evaluation start at 0.
    for (const char* box : {"mserial", "mpercent_projeh", "marzyabi"})
        if (auto* line = adding ? field_as<QLineEdit>(latin_name(box)) : nullptr) {
            const QSignalBlocker quiet(line);
            line->setText(QStringLiteral("0"));
        }
    // Only a new contract resets the state here. After a plain clearing the old value remains
    // until document_read() asks again.
    if (adding)
        shown_final_ = false;
    own_changed_ = false;
}

// Covers the inputs the declaration does not know, the film grid and the supplement boxes, and
// skips pointers that are null.
void film_contract_form::document_editable(bool on)
{
    if (film_)
        film_->setEnabled(on);
    for (supplement& s : supplements_)
        for (QWidget* w : {static_cast<QWidget*>(s.date), static_cast<QWidget*>(s.number), static_cast<QWidget*>(s.money),
                           static_cast<QWidget*>(s.centre_money), static_cast<QWidget*>(s.clock), static_cast<QWidget*>(s.minute)})
            if (w)
                w->setEnabled(on);
    // The licence and identity boxes hold nothing that is stored.
    for (const char* box : {"mparvaneh_sakht", "mparvaneh_namayesh", "mparvaneh_malekiat", "mparvaneh_date", "mfamily",
                            "maddress", "mdate_tolid", "mshenasnameh", "mcode_meli"})
        if (QWidget* w = field(latin_name(box)))
            w->setEnabled(false);
}

// Reports edits to the film row and the supplement boxes. The supplements' grids are declared line
// fields and do not set this flag.
bool film_contract_form::own_input_changed() const { return own_changed_; }

// Puts the undeclared inputs into the row, checks the contract and lets the base finish. On a
// refusal it shows the reason and returns false, so the base's part does not run. The row is
// completed before the checks, because they work on a record made from it.
bool film_contract_form::before_save(kit::field_row& row, bool adding)
{
    // The film row's cells become the header's film columns.
    const std::vector<QStringList> lines = film_ ? film_->lines() : std::vector<QStringList>{};
    const QStringList film = lines.empty() ? QStringList{} : lines.front();
    // Walks the nine column names, not the cells, so the columns are written even when the grid is
    // missing or has no line; they are then empty texts.
    for (int c = 0; c < film_columns().size(); ++c)
        row.insert(film_columns().at(c), film.value(c).trimmed());
    // The six supplements as one row.
    QVariantMap mot;
    for (int n = 1; n <= 6; ++n) {
        const supplement& s = supplements_[size_t(n - 1)];
        const QString i = QString::number(n);
        mot.insert(QStringLiteral("number_mot") + i, s.number->text());
        mot.insert(QStringLiteral("date_mot") + i, s.date->date_text());
        // An amount the box cannot hold (more decimals than its column
        // keeps, beyond 64 bits) is refused, never rounded.
        for (const auto& [column, box, caption] :
             {std::tuple{"money_mot", s.money, "مبلغ برآورد"}, std::tuple{"center_money_mot", s.centre_money, "مبلغ قرارداد"}}) {
            // An empty optional means the figure cannot be stored as typed. The message names the
            // box by its caption, the sheet of supplement n is brought to the front at index n -
            // 1, and the focus goes to the box, which would otherwise lie on a hidden sheet.
            const std::optional<QVariant> v = box->exact_value();
            if (!v) {
                show_message(naming_box(state_.invalid_value_message, persian_text(caption)));
                if (auto* sheets = findChild<QTabWidget*>(latin_name("SSTab3")))
                    sheets->setCurrentIndex(n - 1);
                box->setFocus();
                return false;
            }
            mot.insert(QLatin1String(column) + i, *v);
        }
        mot.insert(QStringLiteral("clock_mot") + i, s.clock->text());
        mot.insert(QStringLiteral("minute_mot") + i, s.minute->text());
    }
    // Packed as a list with one map, the shape document_read() takes apart again with
    // rows.front().
    row.insert(film_lines::supplements, QVariantList{mot});
    // The seven checks in their order, with the focus where they say.
    try {
        store::register_store films(*film_contract_register(), kit::store_login(state_, access()));
        store::declared_record record = record::to_record(row, *film_contract_register());
        // For an existing contract the serial is taken from the row that was loaded, so the checks
        // run against the stored contract and not against the text in the serial box. A new one
        // has no loaded serial to use.
        if (!adding && loaded_row())
            record.row.set(latin_name("serial"), loaded_row()->value(latin_name("serial")));
        if (const std::optional<contract_refusal> r = check_film_contract(films.conn(), films.who().company, record, adding)) {
            show_message(r->message);
            // A refusal may come without a box to go to. An empty name, or one the screen does not
            // have, shows the message alone.
            if (QWidget* box = r->focus.isEmpty() ? nullptr : field(r->focus))
                box->setFocus();
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    return document_screen::before_save(row, adding);
}

QString film_contract_form::delete_refusal(const QVariant& key)
{
    // The cast is unchecked and holds only while the screen's rules are declared_rules. Another
    // kind of rules for this screen would need a change here.
    store::register_store films = static_cast<record::declared_rules&>(rules()).store();
    return contract_screen_delete_refusal(films, key.toLongLong());
}

bool film_contract_form::eventFilter(QObject* watched, QEvent* event)
{
    // The tests run from cheap to costly: other events fall out at the first one, before any box
    // is looked up. While a contract is being added the search stays closed, as jumping to another
    // contract would leave the new one.
    if (event->type() == QEvent::MouseButtonDblClick && !machine().adding() && watched == field(latin_name("mnumber"))) {
        number_find_->clear();
        // The search box takes the place and size of the number box and is raised above it.
        // Returning true consumes the double click, so the number box does not act on it too.
        number_find_->setGeometry(static_cast<QWidget*>(watched)->geometry());
        number_find_->show();
        number_find_->raise();
        number_find_->setFocus();
        return true;
    }
    return document_screen::eventFilter(watched, event);
}

// Goes to the contract with the typed number in the current company. An empty text, or the number
// already shown, ends without a query: leaving the search box untouched simply closes it. If no
// contract has the number, a notice appears and the shown contract stays.
void film_contract_form::find_number(const QString& typed)
{
    auto* number = field_as<QLineEdit>(latin_name("mnumber"));
    if (typed.isEmpty() || (number && typed == number->text()))
        return;
    try {
        const std::optional<qint64> found = contracts::find_by_number(kit::session_connection(state_), state_.current_company, typed);
        if (!found) {
            show_notice_text(contract_texts::no_such_number);
            return;
        }
        show_key(*found);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// The party's code is read through the field's declaration, the same way the form reads its value,
// and then trimmed. When no party is chosen the code passed on is empty.
bool film_contract_form::open_party_card()
{
    QString code;
    for (const kit::field_decl& d : record_screen::declaration().fields)
        if (d.box == latin_name("person_list"))
            code = kit::declared_fields::value_of(d, field(d.box)).toString().trimmed();
    return open_contract_party(state_, code);
}

// Empties the criteria, unchecks the dates and then drops the result list. The date box is reset
// before the result is cleared, so a list redrawn by that already finds it unchecked.
void film_contract_form::clear_search()
{
    if (kit::search_panel* panel = search_panel())
        panel->clear();
    if (dates_shown_)
        dates_shown_->setChecked(false);
    clear_search_result();
}

// Rewrites the five number boxes into plain whole numbers before the base reads them, so the
// criteria see digits without grouping commas. The zero put into an empty centre, minute or clock
// box is the value their condition in film_contract_criteria() passes over.
bool film_contract_form::search()
{
    // The numeric criteria as whole numbers, "0" when empty (no bound).
    if (kit::search_panel* panel = search_panel())
        for (const char* name : {"mmoney1", "mmoney2", "mcenter_number1", "mminute1", "mclock1"})
            if (auto* box = panel->box_as<QLineEdit>(latin_name(name))) {
                const QString typed = box->text().trimmed();
                if (typed.isEmpty()) {
                    box->setText(QStringLiteral("0"));
                    continue;
                }
                QString plain = typed;
                plain.remove(u',');
                bool ok = false;
                const double v = plain.toDouble(&ok);
                // The limit lies just below the largest 64-bit integer, about 9.22e18, so
                // llround() cannot overflow. Text that is no number, or is beyond the limit, stays
                // in the box as typed.
                if (ok && std::fabs(v) < 9.2e18)
                    box->setText(QString::number(qlonglong(std::llround(v))));
            }
    return document_screen::search();
}

} // namespace kavon::contracts
