/*
 * Builds the asset card screen on top of record_screen: declaration() describes the fields, the
 * line grids, the list and the search, and the constructor then rearranges the built widgets and
 * adds the bars, the sums, the history and the finalise button. When a card is shown, after_show
 * fills these extras from the stored row, and clear_fields empties them again. The boxes hold the
 * amounts that show_sums works with, so they must be filled before it runs. Widgets are found by
 * name throughout, so the names and group titles given in the declaration double as lookup keys.
 */
#include "assets/asset_card_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "assets/asset_card.h"
#include "assets/asset_card_lists.h"
#include "database/asset_types.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/record/declared_rules.h"
#include "kit/session.h"
#include "kit/widgets/barcode_view.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/shown_whole.h"
#include "masterdata/lists/base_list_field.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

using kit::field_kind;
using namespace card_lists;

namespace {

// Captions are Persian text and must go through this UTF-8 conversion; n() below reads its bytes
// as Latin-1 and suits only the plain ASCII names of boxes, columns and tables.
QString t(const char* text) { return QString::fromUtf8(text); }
QString n(const char* text) { return QString::fromLatin1(text); }

// The inner tabs of the card.
enum tab { details = 1, placement_tab = 2, disposal_tab = 3, other_tab = 4 };

// The amount boxes: whole rials typed plain and shown grouped, the
// production ceiling and the two rates shorter.
struct amount_box_decl {
    // The box name and the column name are kept apart because they can differ: the box
    // masset_first shows the column asset_first.
    const char* box;
    const char* column;
    // Digits that may be typed, without separators.
    int typed;
    // Room for the same digits once grouped, so it must grow along with typed.
    int shown;
};
// The shown length is the typed length plus one separator for each further group of three: 12
// digits become 999,999,999,999, which is 15 characters, and 9 digits become 999,999,999, which is
// 11. Both the constructor and show_amounts walk this table, so a box added here gets its typing
// limits and its display together.
const amount_box_decl amount_boxes[] = {
    {"kharid_price", "kharid_price", 12, 15}, {"tamam", "tamam", 12, 15},        {"masset_first", "asset_first", 12, 15},
    {"masset_before", "asset_before", 12, 15}, {"asghat_price", "asghat_price", 12, 15}, {"sale_price", "sale_price", 12, 15},
    {"sale_money", "sale_money", 12, 15},     {"asghat_money", "asghat_money", 12, 15}, {"tolid", "tolid", 9, 11},
};


// A grid column whose cells hold a code picked from a lookup list. The row source is a function
// that keeps the code and name pointers for later calls, so callers must pass string literals or
// other text that lives as long as the grid.
kit::line_grid::column code_column(const char* field, const QString& caption, lookup_list list, const char* code,
                                   const char* name)
{
    kit::line_grid::column c{n(field), caption, 5};
    c.list = kit::line_grid::pick_list{lookup_lists::headings(list), 0, [=] { return shared_rows(list, code, name); }, {}};
    c.list->positions = true;
    // A placement without a centre, project or warehouse.
    c.list->takes_as_typed = {QStringLiteral("0")};
    return c;
}

// A stored card is finalised unless its flag is "0".
bool finalised(const kit::field_row& row)
{
    // A value that is not valid counts as not finalised, and blanks around the flag are ignored: "
    // 0 " is open, "1" is final. A valid but empty flag is not "0" and so counts as final too.
    const QVariant flag = row.value(QStringLiteral("final"));
    return flag.isValid() && flag.toString().trimmed() != QLatin1String("0");
}

// A unit word beside a box, in the box's place.
void unit_beside(QWidget* box, const QString& word)
{
    // A box that was not built, or one whose parent has no layout, is left as it is.
    QWidget* page = box ? box->parentWidget() : nullptr;
    if (!page || !page->layout())
        return;
    // The holder takes the box's cell in the page layout first, and only then is the box moved
    // into the holder's own row. From here on the box's parent is the holder and no longer the
    // page.
    auto* holder = new QWidget(page);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // replaceWidget hands back the layout item that held the box, and the caller owns it. Deleting
    // it frees the item alone; the box itself lives on.
    delete page->layout()->replaceWidget(box, holder);
    row->addWidget(box);
    auto* unit = new QLabel(word, holder);
    unit->setObjectName(box->objectName() + QStringLiteral("_unit"));
    row->addWidget(unit);
    row->addStretch(1);
}

// A grid column that offers the names kept under one list code. names_of returns a function, not
// the names, so the list is read when the grid asks for it and not while the declaration is built.
kit::line_grid::column listed_column(const char* field, const char* caption, int code)
{
    kit::line_grid::column c{n(field), t(caption), 20};
    c.choices = names_of(code);
    return c;
}


// A read for the screen: a failure is reported and the screen keeps what
// it showed.
template <typename Work>
void reported(Work&& work)
{
    // Only db_error is caught here; anything else passes on to the caller. A variable the work was
    // to set keeps the value it had before the call, so callers give it a usable default first.
    try {
        work();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

} // namespace

// This runs as an argument of the base constructor, before any part of the form exists, so neither
// it nor the functions it stores may use a member of the form. tick_column_group calls it again
// later to learn the order of the list columns.
record::record_screen_declaration asset_card_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = n("AMVAL_CART");
    d.caption = t("كارت اموال & اموال");
    d.entry_tab_caption = t("ورود اطلاعات ");
    d.reg = asset_card_register();
    d.table = n("amval_sanad");
    d.key_column = n("label");
    d.key_box = n("label");
    d.right_key = asset_rights::update;
    d.delete_right_key = asset_rights::remove;
    d.escape_closes = false;
    d.exit_button = true;
    // The form gives its own notice from after_delete instead.
    d.deleted_notice = false;
    d.delete_question = asset_texts::delete_question();
    d.rule = record::step_rule::nearest;
    d.inner_tabs = n("SSTab2");
    // The numbers in the tab enum follow this order, starting from 1. Moving or inserting a tab
    // here means changing the enum as well, or the fields land on the wrong page.
    d.own_tabs = {t("مشخصات"), t("استقرار"), t("فروش / اسقاط / خريد / اماني "), t("ساير مشخصات")};
    // The card's own tabs belong to the card being typed.
    d.own_tabs_while_adding = true;
    d.list_tab_caption = t("ليست اطلاعات ");
    d.list_grid_name = n("SSDBGrid2");
    // Names and headings are appended in pairs, so that position c in one list belongs to position
    // c in the other.
    for (const auto& [column, caption] : list_columns()) {
        d.list_columns << n(column);
        d.list_headers << t(caption);
    }
    // Amounts as "###,###".
    d.list_fill = [](const routines::record_set& page) {
        static const QStringList amounts{n("tamam"), n("kharid_price"), n("daftar"), n("asghat_money"), n("sale_price"),
                                         n("sale_money")};
        std::vector<QVariantList> out;
        out.reserve(page.rows().size());
        for (const QVariantList& r : page.rows()) {
            QVariantList cells = r;
            for (int c = 0; c < int(page.columns().size()) && c < int(cells.size()); ++c)
                if (amounts.contains(page.columns().at(c), Qt::CaseInsensitive))
                    cells[c] = kit::amount_box::shown(cells.at(c).toLongLong());
            out.push_back(cells);
        }
        return out;
    };
    // The status column no column of the card fills.
    d.list_columns.removeLast();
    d.list_headers.removeLast();
    // None of these columns has a box of its own among the fields below. This form reads final
    // back from the row, through finalised(), to choose the face of the finalise button.
    d.hook_columns = {n("final"), n("daftar"), n("asset"), n("asset_add"), n("moavan"), n("adareh"), n("shoab"),
                      n("building"), n("room"), n("center"), n("projeh"), n("stock"), n("person"), n("stock_date")};

    // Works on a copy of the field and returns it, so it can wrap a declaration in place. Without
    // a group title the field goes straight onto the tab, as the line grids do.
    const auto on = [](kit::field_decl f, int at, const char* group = nullptr) {
        f = f.on_tab(at);
        if (group)
            f = f.in_group(t(group));
        return f;
    };
    // Box and column are passed separately for the sake of masset_first and masset_before. The
    // length given here should match the typed length in amount_boxes, which the constructor
    // applies to the same box.
    const auto amount = [](const char* box, const char* caption, const char* column, int typed) {
        return kit::line_field(n(box), t(caption), n(column), typed);
    };
    // The item and the asset account by their names, their codes kept. An
    // item no longer offered for assets still names the card that holds
    // it, and one the item master no longer holds shows its code as stored,
    // so that a save hands it back and the code check refuses it by the
    // box; an account the company no longer has leaves the box blank.
    kit::field_decl item = kit::account_field(n("part_list"), t("نام كالا"), n("part"), 20, lookup_list::part);
    // The function itself is handed over, not its rows. Its columns come in the order of the
    // headings below, code, name, unit, class and group, and fill_from_item relies on these
    // positions.
    item.rows = asset_items;
    item.with_headings({t("كد كالا"), t("نام كالا"), t("واحد"), t("طبقه"), t("گروه")})
        .shown_by_name([](const QString& code) {
            QString name;
            // A failed read leaves the name empty, so the box falls back to the code just as it
            // does for an item that is not found.
            reported([&] { name = item_name(code); });
            return name.isEmpty() ? code : name;
        })
        .narrowed_on_f9_by_words();
    kit::field_decl account = kit::account_field(n("moein_list"), t("معين اموال"), n("moein"), 20, lookup_list::hasab_moein);
    account.rows = asset_accounts;
    account.with_headings(account_headings()).shown_by_name([](const QString&) { return QString(); });
    kit::field_decl band = kit::field(n("band"), t("گروه"), n("band"), 20, field_kind::combo);
    // The box is editable and starts with an empty choice, so a card may have no group or one that
    // the list does not hold. The names are read when the box is made.
    band.make = [](QWidget* parent) {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItem(QString());
        box->addItems(names_of(16)());
        return box;
    };
    kit::field_decl method = kit::text_choice_field(n("ravash"), t("روش محاسبه"), n("ravash"), depreciation_methods());
    // The first four fields name no tab and so stand above the tabs, on the page the constructor
    // fetches as page 0. The group titles are also search keys for the constructor, so their
    // leading and trailing spaces must stay the same in both places.
    d.fields = {
        kit::line_field(n("label"), t("پلاك"), n("label"), 20),
        kit::line_field(n("pelak"), t("پلاك قبلي"), n("pelak"), 20),
        kit::line_field(n("label_name"), t("نام"), n("label_name"), 100),
        kit::line_field(n("BARCODE"), t("بارکد"), n("barcode"), 20),
        on(item, details, "مشخصات كالا"),
        on(masterdata::base_list_field(n("tabag"), t("طبقه"), n("tabag"), 20, masterdata::list_store::list_group, 15), details, "مشخصات كالا"),
        on(band, details, "مشخصات كالا"),
        on(masterdata::base_list_field(n("unit"), t("واحد"), n("unit"), 20, masterdata::list_store::list_group, 19), details, "مشخصات كالا"),
        on(kit::line_field(n("serial"), t("شماره سريال"), n("serial"), 20), details, "مشخصات كالا"),
        on(kit::line_field(n("model"), t("مدل"), n("model"), 20), details, "مشخصات كالا"),
        on(account, details, "مشخصات كالا"),
        on(amount("kharid_price", "قيمت خريد", "kharid_price", 12), details, "بهاي تمام شده"),
        on(amount("tamam", "قيمت تمام شده", "tamam", 12), details, "بهاي تمام شده"),
        on(kit::date_field(n("date"), t("بهره برداري"), n("date")), details, "بهاي تمام شده"),
        on(amount("masset_first", "استهلاك انباشته ابتداي دوره", "asset_first", 12), details, "بهاي تمام شده"),
        on(amount("asghat_price", "ارزش اسقاط", "asghat_price", 12), details, "بهاي تمام شده"),
        on(method, details, "روش استهلاك"),
        on(kit::line_field(n("mofid"), t("عمر مفيد"), n("mofid"), 9), details, "روش استهلاك"),
        on(kit::line_field(n("zarib"), t("ضريب * 10"), n("zarib"), 9), details, "روش استهلاك"),
        on(amount("tolid", "حد ميزان توليد", "tolid", 9), details, "روش استهلاك"),
        on(kit::field(n("attach"), t("توضيحات "), n("attach"), 200, field_kind::notes), details, "توضيحات "),
        on(kit::chart_account_field(n("moein_asset_list"), t("حساب معين"), n("moein_asset"), kit::chart_level::ledger), details, "حساب هزينه "),
        on(kit::chart_account_field(n("taf_asset_list"), t("حساب تفصيلي"), n("taf_asset"), kit::chart_level::detail), details, "حساب هزينه "),
        on(amount("masset_before", "استهلاك انباشته قبل از استقرار", "asset_before", 12), details, "حساب هزينه "),
        on(kit::check_field(n("sale"), t("فروش رفته"), n("sale")), disposal_tab, " فروش اموال  "),
        on(amount("sale_price", "قيمت فروش", "sale_price", 12), disposal_tab, " فروش اموال  "),
        on(amount("sale_money", "هزينه فروش", "sale_money", 12), disposal_tab, " فروش اموال  "),
        on(kit::date_field(n("sale_date"), t("تاريخ فروش "), n("sale_date")), disposal_tab, " فروش اموال  "),
        on(kit::line_field(n("sale_sanad"), t("فاكتور فروش"), n("sale_sanad"), 10), disposal_tab, " فروش اموال  "),
        on(kit::line_field(n("sale_attach"), t("ملاحظات"), n("sale_attach"), 200), disposal_tab, " فروش اموال  "),
        on(kit::check_field(n("asghat"), t("اسقاط شده"), n("asghat")), disposal_tab, " اسقاط اموال  "),
        on(amount("asghat_money", "هزينه اسقاط", "asghat_money", 12), disposal_tab, " اسقاط اموال  "),
        on(kit::date_field(n("asghat_date"), t("تاريخ اسقاط"), n("asghat_date")), disposal_tab, " اسقاط اموال  "),
        on(kit::line_field(n("asghat_sanad"), t("سند اسقاط"), n("asghat_sanad"), 10), disposal_tab, " اسقاط اموال  "),
        on(kit::line_field(n("asghat_attach"), t("ملاحظات"), n("asghat_attach"), 200), disposal_tab, " اسقاط اموال  "),
        on(kit::check_field(n("kharid"), t("خريد شده"), n("kharid")), disposal_tab, "خريد اموال"),
        on(kit::line_field(n("kharid_sanad"), t("سريال فاكتور خريد"), n("kharid_sanad"), 10), disposal_tab, "خريد اموال"),
        on(kit::date_field(n("kharid_date"), t("تاريخ"), n("kharid_date")), disposal_tab, "خريد اموال"),
        on(kit::line_field(n("rasead_sanad"), t(" سريال رسيد انبار"), n("rasead_sanad"), 10), disposal_tab, "خريد اموال"),
        on(kit::date_field(n("rasead_date"), t("تاريخ"), n("rasead_date")), disposal_tab, "خريد اموال"),
        on(kit::line_field(n("account_sanad"), t("سند حسابداري"), n("account_sanad"), 10), disposal_tab, "خريد اموال"),
        on(kit::date_field(n("account_date"), t("تاريخ"), n("account_date")), disposal_tab, "خريد اموال"),
        on(kit::check_field(n("amani"), t("اماني داده شده"), n("amani")), disposal_tab, " اماني داده شده"),
        on(kit::date_field(n("amani_date"), t("تاريخ واگذاري"), n("amani_date")), disposal_tab, " اماني داده شده"),
        on(kit::line_field(n("amani_person"), t("شخص گيرنده"), n("amani_person"), 50), disposal_tab, " اماني داده شده"),
        on(kit::check_field(n("car"), t("وسايل نقليه"), n("car")), other_tab, "خودرو"),
        on(kit::line_field(n("car_number"), t("شماره شهرباني"), n("car_number"), 20), other_tab, "خودرو"),
        on(kit::line_field(n("car_motor"), t("شماره موتور"), n("car_motor"), 20), other_tab, "خودرو"),
        on(kit::line_field(n("car_shasi"), t("شماره شاسي"), n("car_shasi"), 20), other_tab, "خودرو"),
        on(kit::line_field(n("car_country"), t("كشور سازنده"), n("car_country"), 20), other_tab, "خودرو"),
        on(kit::line_field(n("car_rang"), t("رنگ"), n("car_rang"), 20), other_tab, "خودرو"),
        on(kit::check_field(n("mafgod"), t("مفقود شده"), n("mafgod")), other_tab, " مفقود شده"),
        on(kit::date_field(n("mafgod_date"), t("تاريخ مفقود"), n("mafgod_date")), other_tab, " مفقود شده"),
    };
    using column = kit::line_grid::column;
    column value_date{n("date"), t("تاريخ"), 10};
    value_date.date = true;
    column added = kit::line_grid::amount_column(n("add_asset"), t("ارزش افزوده"), 15);
    added.format = QStringLiteral("###,###,###");
    column depreciation = kit::line_grid::amount_column(n("asset"), t("استهلاك"), 15);
    depreciation.format = QStringLiteral("###,###,###");
    // Depreciation can be seen in the value rows but not typed; the constructor also uses this
    // column to decide which rows must be kept.
    depreciation.read_only = true;
    // Project, centre and warehouse belong to the value rows without being on show, hence no
    // heading.
    column hidden_projeh{n("projeh"), QString(), 5};
    hidden_projeh.hidden = true;
    column hidden_center{n("center"), QString(), 5};
    hidden_center.hidden = true;
    column hidden_stock{n("stock"), QString(), 5};
    hidden_stock.hidden = true;
    d.fields.push_back(on(kit::lines_field(n("SSDBGrid3"), QString(), asset_lines::values,
                                           {value_date, added, depreciation, column{n("attach"), t("ملاحظات"), 200},
                                            hidden_projeh, hidden_center, hidden_stock}),
                          details));
    // The placement rows mix two kinds of column: warehouse, centre and project hold codes from
    // lookup lists, while the person and the five places after them are chosen by name.
    column place_date{n("date"), t("تاريخ"), 10};
    place_date.date = true;
    d.fields.push_back(on(kit::lines_field(n("SSDBGrid4"), QString(), asset_lines::placements,
                                           {place_date, listed_column("person", "پرسنل", 76),
                                            code_column("stock", t("انبار"), lookup_list::stock, "serial", "name"),
                                            code_column("center", t("مركز"), lookup_list::center, "center_code", "center_name"),
                                            code_column("projeh", t("پروژه"), lookup_list::projeh, "projeh_code", "projeh_name"),
                                            listed_column("moavan", "معاونت", 28), listed_column("adareh", "اداره", 29),
                                            listed_column("shoab", "شعبه", 30), listed_column("building", "ساختمان", 31),
                                            listed_column("room", "اتاق", 32), column{n("attach"), t("توضيحات"), 200}}),
                          placement_tab));
    d.fields.push_back(on(kit::lines_field(n("SSDBGrid5"), QString(), asset_lines::attributes,
                                           {listed_column("shakhas", "نام مشخصه", 34), column{n("attach"), t("ملاحظات"), 200}}),
                          other_tab));
    d.search_filters = criteria();
    d.search_tab_caption = t(" جستجو ");
    d.search_before_list = true;
    d.search_stays_on_tab = true;
    d.list_shows_result = true;
    d.search_button_caption = t("محاسبه");
    d.search_buttons_in_sight = true;
    return d;
}

// The base builds the screen from the declaration first, so every box can be looked up by name
// below. The order inside matters as well: the groups are moved into the small tabs before the
// value rows are placed, and the finalise button must exist before its state is shown.
asset_card_form::asset_card_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state)
{
    set_child_form(this);
    set_login(state);
    // A box that is not found is passed over. The length limit applies to the plain digits, and
    // the separators come in when the box is left, which is why two lengths are needed.
    for (const amount_box_decl& a : amount_boxes)
        if (auto* box = fields()->box_as<QLineEdit>(n(a.box))) {
            kit::limit_typing(box, a.typed);
            kit::group_digits_when_left(box, a.typed, a.shown);
            kit::align_left_while_focused(box);
        }
    for (const char* rate : {"mofid", "zarib"})
        if (auto* box = fields()->box_as<QLineEdit>(n(rate)))
            attach_number_filter(box);
    // The frames of the disposal, purchase, lending and loss boxes under
    // their titles.
    for (const char* title : {" فروش اموال  ", " اسقاط اموال  ", "خريد اموال", " اماني داده شده", " مفقود شده"})
        for (QGroupBox* frame : findChildren<QGroupBox*>(t(title)))
            frame->setTitle(t(title));
    unit_beside(fields()->box(n("mofid")), t("سال"));
    unit_beside(fields()->box(n("tolid")), t("عدد"));
    // The method is chosen, never typed.
    if (auto* box = fields()->box_as<QComboBox>(n("ravash")))
        box->setEditable(false);
    // The label in bars, always shown beside the label box.
    barcode_ = new kit::barcode_view(entry_fields());
    barcode_->setObjectName(n("mbarcode_view"));
    barcode_->setFixedSize(320, 64);
    // Beside the label and its boxes.
    QWidget* top = fields()->page(0);
    // The position is -1 when there is no top page or it does not sit directly in the entry
    // layout; the bars then go above everything else.
    const int at = top ? entry_layout()->indexOf(top) : -1;
    if (at >= 0) {
        // Taking the page out of the layout does not delete it. The new row goes back in at the
        // same index, so the page keeps its place above the tabs, takes the spare width, and has
        // the bars at its right or left according to the layout direction.
        entry_layout()->removeWidget(top);
        auto* row = new QHBoxLayout;
        row->addWidget(top, 1);
        row->addWidget(barcode_, 0, Qt::AlignTop);
        entry_layout()->insertLayout(at, row);
    } else {
        entry_layout()->insertWidget(0, barcode_);
    }
    if (auto* label = fields()->box_as<QLineEdit>(n("label"))) {
        label->installEventFilter(this);
        // The bars follow the label as it is typed.
        connect(label, &QLineEdit::textChanged, barcode_, [this](const QString& text) {
            if (barcode_->text() != text.trimmed())
                barcode_->set_text(text.trimmed());
        });
    }
    // This box stays hidden until the label is double-clicked; eventFilter shows it over the label
    // and looks up what was typed.
    find_num_ = new QLineEdit(entry_fields());
    find_num_->setObjectName(n("find_num"));
    find_num_->hide();
    find_num_->installEventFilter(this);
    // Under the value rows: their sums and the book value.
    if (QWidget* page = own_tab_page(details)) {
        auto* row = new QHBoxLayout;
        // Adds a caption and an empty value label to the row and returns the label, so that
        // show_sums can write into it.
        const auto sum = [&](const char* name, const char* caption) {
            row->addWidget(new QLabel(t(caption), page));
            auto* value = new QLabel(page);
            value->setObjectName(n(name));
            value->setMinimumWidth(110);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(value);
            return value;
        };
        // The three labels are made together or not at all, so elsewhere a check of sum_add_
        // stands for all of them.
        sum_add_ = sum("sum_add", "جمع ارزش افزوده");
        sum_asset_ = sum("sum_asset", "جمع استهلاك");
        daftar_ = sum("DAFTAR", "ارزش دفتري");
        row->addStretch();
        // Three columns, in the order in which fill_history selects them.
        history_ = new QStandardItemModel(0, 3, this);
        history_->setHorizontalHeaderLabels({t("نام کاربر"), t("نوع عمل"), t("تاريخ / زمان")});
        auto* grid = new kit::data_grid(n("history"));
        grid->set_source(history_);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // The description, the expense accounts and the history on the
        // small tab control SSTab3, where the description's group stood.
        auto* small_tabs = new QTabWidget(page);
        small_tabs->setObjectName(n("SSTab3"));
        // Compares object names with the caption and returns null when nothing matches. The result
        // is a plain QWidget, so the code that clears the title has to test for a group box first.
        const auto group_named = [page](const char* caption) {
            for (QWidget* g : page->findChildren<QWidget*>())
                if (g->objectName() == t(caption))
                    return g;
            return static_cast<QWidget*>(nullptr);
        };
        QWidget* description = group_named("توضيحات ");
        QWidget* expense = group_named("حساب هزينه ");
        if (description && description->parentWidget() && description->parentWidget()->layout()) {
            // The tab control takes the description's cell while the description is still in the
            // layout; as before, only the replaced layout item is deleted.
            delete description->parentWidget()->layout()->replaceWidget(description, small_tabs);
            if (expense && expense->parentWidget() && expense->parentWidget()->layout())
                expense->parentWidget()->layout()->removeWidget(expense);
            for (QWidget* g : {description, expense})
                if (g) {
                    // The tab now carries the caption, so the frame drops its title rather than
                    // say it twice. Its object name is unchanged.
                    if (auto* box = qobject_cast<QGroupBox*>(g))
                        box->setTitle(QString());
                    small_tabs->addTab(g, t(g == description ? "توضيحات " : "حساب هزينه "));
                }
        }
        if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
            // The value rows across the page under the boxes, their sums
            // under them.
            if (QWidget* values = fields()->box(n("SSDBGrid3"))) {
                // If the grid sits in a holder of its own, the holder moves with it; if the holder
                // is missing or is the page itself, only the grid moves, since the page cannot be
                // put inside itself.
                QWidget* holder = fields()->holder(n("SSDBGrid3"));
                QWidget* moved = holder && holder != page ? holder : values;
                if (moved->parentWidget() && moved->parentWidget()->layout())
                    moved->parentWidget()->layout()->removeWidget(moved);
                // The old parent has to be noted before setParent, which replaces it. Afterwards
                // it is hidden if no widget is left inside it.
                QWidget* left = moved->parentWidget();
                moved->setParent(page);
                // The group it leaves holds nothing else.
                if (left && left != page && left->findChildren<QWidget*>().isEmpty())
                    left->hide();
                values->setMinimumHeight(110);
                layout->addWidget(moved, 1);
            }
            // Added after the value rows, which have the stretch, so the sums keep their own
            // height at the bottom.
            layout->addLayout(row);
        }
        small_tabs->addTab(grid, t("اطلاعات ثبت"));
    }
    if (auto* grid = fields()->box_as<kit::line_grid>(n("SSDBGrid3"))) {
        // The remarks take what the page leaves, so the grid never scrolls
        // sideways and its date stays in sight while a row is typed (its
        // last columns are hidden: the header's own stretch would widen
        // the remarks past the page).
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setSectionResizeMode(grid->column_of(n("attach")), QHeaderView::Stretch);
        // Sums and book value follow each edited cell, before anything is saved.
        grid->cell_edited = [this](int, int) { show_sums(); };
        // A row with depreciation is the runs': neither typed over nor
        // deleted.
        grid->row_kept = [grid](int row) {
            const int at = grid->column_of(n("asset"));
            return row < grid->rowCount() - 1 && typed_amount(grid->cell(row, at)).value_or(0) != 0;
        };
    }
    // The three edited grids show their row and row count in the main
    // window's boxes as the user moves in them.
    for (const char* name : {"SSDBGrid3", "SSDBGrid4", "SSDBGrid5"})
        if (auto* grid = fields()->box_as<kit::line_grid>(n(name)))
            grid->report_position(true);
    // A chosen item fills what is still empty at once; a name or code
    // typed by hand fills it when the box is left.
    if (auto* item = field_as<kit::pick_box>(n("part_list"))) {
        item->installEventFilter(this);
        // activated is sent only when the user picks an entry, not when code sets the box, so
        // showing a stored card does not fill its empty boxes from the item.
        connect(item, qOverload<int>(&QComboBox::activated), this, [this] { fill_from_item(); });
    }
    // The finalise dialog of the asset administration.
    final_ = new QPushButton(t("قطعي نمودن"), button(record::record_button::update)->parentWidget());
    final_->setObjectName(n("final"));
    button(record::record_button::update)->parentWidget()->layout()->addWidget(final_);
    connect(final_, &QPushButton::clicked, this, [this] { open_finalise(); });
    // The card already on show.
    show_final(loaded_row() && finalised(*loaded_row()));
    // The seven column groups of the result list, above it; each column
    // keeps the width its group gives it, the last one too.
    if (QTableView* result = list_grid())
        result->horizontalHeader()->setStretchLastSection(false);
    if (QTableView* result = list_grid())
        if (auto* column = qobject_cast<QVBoxLayout*>(result->parentWidget()->layout())) {
            auto* row = new QHBoxLayout;
            // The order is that of column_groups(): the box at position g stands for group g + 1
            // and is named code1 to code7. A change in one must be made in the other.
            const char* captions[] = {"اطلاعات پايه", "اطلاعات استهلاك", "اطلاعات استقرار", "اطلاعات وضعيت",
                                      "اطلاعات اسقاط", "اطلاعات فروش", "اطلاعات خودرو"};
            for (int g = 0; g < 7; ++g) {
                auto* box = new QCheckBox(t(captions[g]), result->parentWidget());
                box->setObjectName(QStringLiteral("code%1").arg(g + 1));
                // g is captured by value, since the loop variable is gone by the time a box is
                // ticked.
                connect(box, &QCheckBox::toggled, this, [this, g](bool on) { tick_column_group(g + 1, on); });
                groups_[size_t(g)] = box;
                row->addWidget(box);
            }
            // If the list is not directly in this layout, indexOf gives -1 and the row goes to the
            // top.
            column->insertLayout(std::max(0, column->indexOf(result)), row);
        }
    if (QPushButton* undo = add_search_button(n("m_undo"), t("پاك كن")))
        connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    resize(1000, 680);
}

asset_card_form::~asset_card_form() = default;

// The grids are looked up by name on each call and not kept, so callers must expect null when a
// grid is not there.
kit::line_grid* asset_card_form::values() const { return field_as<kit::line_grid>(n("SSDBGrid3")); }
kit::line_grid* asset_card_form::placements() const { return field_as<kit::line_grid>(n("SSDBGrid4")); }
kit::line_grid* asset_card_form::attributes() const { return field_as<kit::line_grid>(n("SSDBGrid5")); }
QAbstractItemModel* asset_card_form::history() const { return history_; }
// This and the two texts below are empty when the details page gave no place for the sums.
QString asset_card_form::added_sum() const { return sum_add_ ? sum_add_->text() : QString(); }
QString asset_card_form::depreciation_sum() const { return sum_asset_ ? sum_asset_->text() : QString(); }
QString asset_card_form::book_value_text() const { return daftar_ ? daftar_->text() : QString(); }

// Adds up the two amount columns of the value rows and hands the sums, with three amounts from the
// boxes, to book_value. A cell that cannot be read as an amount counts as 0, so 1000, an
// unreadable cell and 500 give 1500.
void asset_card_form::show_sums()
{
    kit::line_grid* grid = values();
    if (!grid || !sum_add_)
        return;
    qint64 added = 0, depreciation = 0;
    // Positions are looked up by column name, so the grid's columns may be reordered in the
    // declaration without touching this.
    const int add_at = grid->column_of(n("add_asset"));
    const int dep_at = grid->column_of(n("asset"));
    for (const QStringList& l : grid->lines()) {
        added += typed_amount(l.value(add_at)).value_or(0);
        depreciation += typed_amount(l.value(dep_at)).value_or(0);
    }
    // Reads what the box shows now and not the stored row, so an amount typed but not yet saved
    // counts the next time the sums are worked out. A missing or unreadable box gives 0.
    const auto amount_of = [this](const char* box) {
        auto* b = fields()->box_as<QLineEdit>(n(box));
        return b ? typed_amount(b->text()).value_or(0) : 0;
    };
    sum_add_->setText(kit::amount_box::shown(added));
    sum_asset_->setText(kit::amount_box::shown(depreciation));
    daftar_->setText(kit::amount_box::shown(
        book_value(amount_of("tamam"), added, depreciation, amount_of("masset_first"), amount_of("masset_before"))));
}

// Shows who did what to this card and when, read from the save log by company, kind of document
// and label number.
void asset_card_form::fill_history(const QString& label)
{
    if (!history_)
        return;
    // The old rows go first, so a label without a number leaves an empty list and not the history
    // of the card shown before.
    history_->setRowCount(0);
    const qint64 number = label_number(label);
    if (number == 0)
        return;
    store::declared_query q(kit::session_connection(state_), n("amval_sanad_save"));
    q.select({n("carbar"), n("amal"), n("datetime")})
        .equal(n("company"), state_.current_company)
        .equal(n("no_sanad"), asset_history_kind)
        .equal(n("sanad"), number)
        .order_by(n("datetime"));
    const routines::record_set rows = q.rows();
    // Cells are added in the order selected, which must stay that of the model's three headings.
    for (const QVariantList& r : rows.rows()) {
        QList<QStandardItem*> items;
        for (const QVariant& v : r)
            items << new QStandardItem(v.toString().trimmed());
        history_->appendRow(items);
    }
}

// Writes each amount again from the stored row in grouped form, since a box loaded by the base is
// not grouped by leaving it.
void asset_card_form::show_amounts(const kit::field_row& row)
{
    for (const amount_box_decl& a : amount_boxes)
        if (auto* box = fields()->box_as<QLineEdit>(n(a.box)))
            kit::show_whole(box, kit::amount_box::shown(row.value(n(a.column)).toLongLong()));
    // The two earlier depreciation amounts show a plain 0 where the formatted text came out empty;
    // the other amount boxes may stay blank.
    for (const char* zero : {"masset_first", "masset_before"})
        if (auto* box = fields()->box_as<QLineEdit>(n(zero)); box && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
}

// Runs once the base has put a card into the boxes. The amounts come before the sums, because
// show_sums reads the boxes and would otherwise count what they held before.
void asset_card_form::after_show(const kit::field_row& row)
{
    const QString label = row.value(n("label")).toString().trimmed();
    if (barcode_ && barcode_->text() != label)
        barcode_->set_text(label);
    show_final(finalised(row));
    show_amounts(row);
    fill_history(label);
    show_sums();
    // This comes last because the texts written above are not the user's edits; set earlier, the
    // card could count as changed just from being shown.
    fields()->set_changed(false);
}

// The base empties the declared fields, and this adds the parts it does not know: bars, finalise
// state, history and sums. Each is checked first, as some are made only when their page exists.
void asset_card_form::clear_fields()
{
    record_screen::clear_fields();
    if (barcode_)
        barcode_->set_text(QString());
    show_final(false);
    if (history_)
        history_->setRowCount(0);
    if (sum_add_) {
        sum_add_->clear();
        sum_asset_->clear();
        daftar_->clear();
    }
}

void asset_card_form::prepare_new()
{
    show_final(false);
    if (auto* label = fields()->box_as<QLineEdit>(n("label"))) {
        // The suggested label can be typed over. If reading it fails, the box keeps what it had
        // and still gets the focus, so a label can be entered by hand.
        reported([&] { label->setText(next_label(kit::session_connection(state_), state_.current_company)); });
        label->setFocus();
    }
    if (inner_tabs())
        inner_tabs()->setCurrentIndex(0);
}

void asset_card_form::after_delete()
{
    // Said once the next card is shown.
    QTimer::singleShot(0, this, [] { show_notice_text(asset_texts::removed); });
}

// An empty text means the card may be deleted. The base's own check is asked only when this one
// has no objection.
QString asset_card_form::delete_refusal(const QVariant& key)
{
    // A finalised card is refused before anything is asked.
    const QString final_card = card_delete_refusal(kit::session_connection(state_), state_.current_company, key.toString());
    return final_card.isEmpty() ? record_screen::delete_refusal(key) : final_card;
}

// Hidden columns and widths are set again after each reload to fit the ticked group. At most one
// box is ticked, so the first one found settles it; with none ticked, group 0 leaves just the
// columns that are always shown.
void asset_card_form::list_reloaded()
{
    for (int g = 0; g < 7; ++g)
        if (groups_[size_t(g)] && groups_[size_t(g)]->isChecked()) {
            tick_column_group(g + 1, true);
            return;
        }
    tick_column_group(0, false);
}

// The group boxes exclude one another, yet all of them may be off. Ticking one clears the rest,
// and then the columns are shown or hidden by whichever box is still ticked.
void asset_card_form::tick_column_group(int group, bool on)
{
    QTableView* grid = list_grid();
    if (!grid || !grid->model())
        return;
    if (on && group >= 1)
        for (int g = 1; g <= 7; ++g)
            if (g != group && groups_[size_t(g - 1)]) {
                // Without the blocker each cleared box would send toggled and call this method
                // again in the middle of its own work.
                const QSignalBlocker quiet(groups_[size_t(g - 1)]);
                groups_[size_t(g - 1)]->setChecked(false);
            }
    // The columns the ticked group shows, the others hidden.
    int ticked = 0;
    for (int g = 1; g <= 7; ++g)
        if (groups_[size_t(g - 1)] && groups_[size_t(g - 1)]->isChecked())
            ticked = g;
    QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        // Model columns are matched to the declared names by position, so the list must keep the
        // declared order. A position past the end gives an empty name.
        const QString name = declaration().list_columns.value(c);
        bool shown = always_shown(name);
        // A width of 0 means that no group sets one, and the column then keeps the width it has.
        int width = 0;
        if (ticked)
            for (const column_width& w : column_groups()[size_t(ticked - 1)])
                if (name == QLatin1String(w.column)) {
                    shown = true;
                    width = w.twips;
                }
        grid->setColumnHidden(c, !shown);
        if (shown && width)
            grid->setColumnWidth(c, twips(width));
    }
}

// The boxes are emptied and the found set is dropped before the reload, because the list is
// declared to show the search result.
void asset_card_form::clear_search()
{
    if (kit::search_panel* panel = search_panel())
        panel->clear();
    clear_search_result();
    reload_list();
}

// The zeros are written into the boxes and so stay visible after the search. They have to be there
// before the base builds the conditions from the panel.
bool asset_card_form::search()
{
    // An empty purchase price, life or rate box reads 0: no condition.
    if (kit::search_panel* panel = search_panel())
        for (const char* box : {"mkharid1", "mkharid2", "mmofid1", "mzarib1"})
            if (auto* b = panel->findChild<QLineEdit*>(n(box)); b && b->text().trimmed().isEmpty())
                b->setText(QStringLiteral("0"));
    return record_screen::search();
}

// Goes to the card with the typed label. Nothing happens for an empty text or for the label
// already on show, so leaving the box unchanged does not reload the card.
void asset_card_form::find_label(const QString& typed)
{
    const QString wanted = typed.trimmed();
    const QString shown = loaded_row() ? loaded_row()->value(n("label")).toString().trimmed() : QString();
    if (wanted.isEmpty() || wanted == shown)
        return;
    store::declared_query q(kit::session_connection(state_), n("amval_sanad"));
    // The label is checked within the current company before moving, so an unknown one gives a
    // notice and the present card stays on show.
    q.equal(n("company"), state_.current_company).equal(n("label"), wanted);
    bool found = false;
    reported([&] { found = q.exists(); });
    if (!found) {
        show_notice_text(asset_texts::no_such_label);
        return;
    }
    show_key(wanted);
}

// Copies name, unit, class and group from the chosen item into boxes that are still empty. Boxes
// with text are never overwritten, so it may run both on a pick and again when the box is left. No
// item code, or one not among the asset items, changes nothing.
void asset_card_form::fill_from_item()
{
    auto* item = field_as<kit::pick_box>(n("part_list"));
    if (!item)
        return;
    const QString code = item->code();
    if (code.isEmpty())
        return;
    for (const QStringList& r : asset_items()) {
        if (r.value(0) != code)
            continue;
        // Only what is still empty takes the item's. The item's unit and
        // class are the boxes' chosen values, as a pick from their lists
        // would make them: kept whether the lists hold them or not.
        const std::pair<const char*, int> fills[] = {{"label_name", 1}, {"unit", 2}, {"tabag", 3}, {"band", 4}};
        // The number is the position in the item's row: with an empty name box and an empty unit
        // box, label_name takes column 1 and unit takes column 2.
        for (const auto& [box, at] : fills) {
            // The kind of box decides how it is filled, and a missing one fails each test. The
            // pick box must be tried before the plain combo box, because it is itself a combo box
            // and needs its code set, not just its text.
            QWidget* w = field(n(box));
            if (auto* line = qobject_cast<QLineEdit*>(w); line && line->text().trimmed().isEmpty())
                line->setText(r.value(at));
            else if (auto* pick = qobject_cast<kit::pick_box*>(w); pick && pick->currentText().trimmed().isEmpty())
                pick->set_code(r.value(at));
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->currentText().trimmed().isEmpty())
                combo->setCurrentText(r.value(at));
        }
        return;
    }
}

// The state shown is kept as a property on the button, so a call with the same state returns at
// once and touches neither the icon nor the tooltip.
void asset_card_form::show_final(bool finalised)
{
    if (!final_ || final_->property("finalised") == QVariant(finalised))
        return;
    // The two faces are made once: a card shown redraws nothing.
    if (final_faces_[0].isNull()) {
        final_faces_[0] = style()->standardIcon(QStyle::SP_DialogCancelButton);
        final_faces_[1] = style()->standardIcon(QStyle::SP_DialogApplyButton);
    }
    final_->setProperty("finalised", finalised);
    final_->setIcon(final_faces_[finalised ? 1 : 0]);
    final_->setToolTip(t(finalised ? "قطعي شده" : "قطعي نشده"));
}

void asset_card_form::open_finalise()
{
    // A false result from open_form means the dialog did not open, and the user is told so.
    if (!open_form(n("AMVAL_final")))
        kit::say_not_built(this);
}

// Handles three things: the lookup box that opens over the label, its Enter key, and leaving the
// item box. The rest, including the focus events handled here, still goes on to the base.
bool asset_card_form::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = fields()->box_as<QLineEdit>(n("label"));
    // Not while a card is being added, since the label box is then needed for typing the new
    // label. Returning true keeps the double-click from selecting a word in the box underneath.
    if (watched == label && event->type() == QEvent::MouseButtonDblClick && !machine().adding()) {
        find_num_->clear();
        find_num_->setGeometry(label->geometry());
        // Changing the parent hides a widget, so show() has to come after it; raise() then puts
        // the box on top of the label.
        find_num_->setParent(label->parentWidget());
        find_num_->show();
        find_num_->raise();
        find_num_->setFocus();
        return true;
    }
    if (watched == find_num_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Leaving the box looks the label up.
            find_num_->clearFocus();
            return true;
        }
    }
    // Hiding comes before the lookup, which may show a notice or another card. A focus event that
    // arrives while the box is already hidden fails the visibility test, so one entry is looked up
    // once.
    if (watched == find_num_ && event->type() == QEvent::FocusOut && find_num_->isVisible()) {
        find_num_->hide();
        find_label(find_num_->text());
    }
    if (watched == fields()->box(n("part_list")) && event->type() == QEvent::FocusOut)
        fill_from_item();
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::assets
