/*
 * Declares the item record's fields and steers one item through showing, adding, saving and
 * deleting on top of the generic record screen. Figures pass through two conversions: stored
 * values become display text when a record is shown or a box is left, and before_save turns the
 * text back into values or stops the save. A new item is seeded in two steps, clear_fields taking
 * values from the shown item and prepare_new putting them back. The loaded key ties the tabs
 * together: on_tab loads, selects or attaches pictures by the item's code, and quick_find loads by
 * a typed number.
 */
#include "items/item_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "items/item_form_parts.h"
#include "items/item_search.h"
#include "items/item_store.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "items/warehouse_form.h"
#include "kit/widgets/shown_whole.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/session.h"
#include "kit/widgets/page_set_view.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/base_list_reader.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/ui/zoom_rules.h"

namespace kavon::items {

using namespace form_parts;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

// Static because the constructor passes its result to the base class, before any member of the
// form exists. It may therefore use nothing of the form's state.
record::record_screen_declaration item_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = form_name;
    d.caption = QStringLiteral("فرم تعريف كالا & انبارداري ");
    d.entry_tab_caption = QStringLiteral("ورود اطلاعات  ");
    d.has_list_tab = false;
    d.delete_question = texts::delete_question;
    d.table = QStringLiteral("stock_part");
    d.key_column = QStringLiteral("number");
    d.key_box = QStringLiteral("mnumber");
    d.reg = item_register();
    // The tab number given to a field counts from 1 in this list, and 0 is the main part of the
    // page. So "mfanni" with 1 lands on the first of these tabs and "mattach" with 2 on the
    // second; reordering the captions moves the fields.
    d.own_tabs = {QStringLiteral("مشخصات فني"), QStringLiteral("ملاحظات"), QStringLiteral("تداركات"),
                  QStringLiteral("موجودي"), QStringLiteral("تكميلي")};
    d.own_tabs_while_adding = true;
    // The returned pointer leads into d.fields and holds only until the next field is added, as
    // the vector may then move its elements. Use it at once, as the stock figures below do with
    // owned.
    auto f = [&d](const char* box, const char* caption, const char* column, int longest,
                  field_kind kind = field_kind::line, int tab = 0) {
        d.fields.push_back(kit::field(QLatin1String(box), QString::fromUtf8(caption), QLatin1String(column), longest, kind, tab));
        return &d.fields.back();
    };
    f("mnumber", "كد كالا", "number", 20);
    f("mname", "نام كالا", "name", 100);
    f("miran_code", "شناسه کالا", "iran_code", 20);
    f("mnagash", "کد نقش", "nagash", 20);
    f("mbarcode", "باركد ", "barcode", 20);
    f("mdate", "تاريخ ايجاد", "date", 10, field_kind::date);
    f("mstandard", "قيمت استاندارد ", "standard", 15);
    f("mprice", "قيمت فروش ", "price", 15);
    f("mzarib1", "ضريب واحد فرعي 1", "zarib1", 7);
    f("mzarib2", "ضريب واحد فرعي 2", "zarib2", 7);
    f("marzesh_number", "ارزش افزوده", "arzesh_number", 2);
    f("mgardesh", "دوره گردش", "gardesh", 2);
    f("mactive", "كالاي فعال", "active", 0, field_kind::check);
    f("mkhadamat", "خدمات", "khadamat", 0, field_kind::check);
    f("marzesh", "عدم تعلق ارزش افزوده", "arzesh", 0, field_kind::check);
    f("mactive_PRODUCT", "محصول", "active_product", 0, field_kind::check);
    f("mACTIVE_STOCK", "انبار", "active_stock", 0, field_kind::check);
    f("mACTIVE_AMVAL", "اموال", "active_amval", 0, field_kind::check);
    f("mACTIVE_KHARID", "خريد", "active_kharid", 0, field_kind::check);
    f("mACTIVE_SALE", "فروش", "active_sale", 0, field_kind::check);
    f("mACTIVE_MAVAD", "مواد اوليه", "active_mavad", 0, field_kind::check);
    // The classification's list boxes (placed in their own group); the
    // class and group lists show each entry's number beside its name, the
    // number the code builder writes into a built code.
    for (const pick_decl& p : pick_decls) {
        kit::field_decl pick = masterdata::base_list_field(QLatin1String(p.box), QString(), QLatin1String(p.column), 20,
                                                           masterdata::list_store::list_group, p.list);
        // Only lists whose number is their code column get the two headings; find_list may give
        // null, and the pick then stays without them.
        const masterdata::list_definition* def = masterdata::find_list(masterdata::list_store::list_group, p.list);
        if (def && def->radif == masterdata::radif_policy::code_column)
            pick.with_headings({QString::fromUtf8(def->name_caption), QString::fromUtf8(def->code_caption)});
        d.fields.push_back(pick);
    }
    f("mname_latin", "نام بين المللي", "name_latin", 40, field_kind::line, 1);
    f("mnumber_latin", "كد بين المللي", "number_latin", 40, field_kind::line, 1);
    f("mfanni", "مشخصات فني", "fanni", 100, field_kind::line, 1);
    f("mattach", "ملاحظات", "attach", 500, field_kind::notes, 2);
    f("mmin_inv", "حداقل موجودي ", "min_inv", 15, field_kind::line, 3);
    f("mmax_inv", "حداكثر موجودي ", "max_inv", 15, field_kind::line, 3);
    f("mlimit_inv", "نقطه سفارش", "limit_inv", 15, field_kind::line, 3);
    f("morder_inv", "ميزان سفارش", "order_inv", 15, field_kind::line, 3);
    // These six figures are shown but not owned by the form: before_save takes every unowned
    // number out of the row, so a save cannot overwrite them with what the screen happened to
    // show.
    for (const auto& [box, caption, column] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"mquantity", "م رزرو", "quantity"}, {"mf_quantity", "م قطعي ", "f_quantity"},
             {"mmax_kharid", "بالاترين خريد", "max_kharid"}, {"mlast_kharid", "آخرين خريد", "last_kharid"},
             {"mmax_sale", "بالاترين فروش", "max_sale"}, {"mlast_sale", "آخرين فروش", "last_sale"}})
        f(box, caption, column, 15, field_kind::line, 4)->owned = false;
    // The attributes, named from their base list as the list stands when
    // a cell's list opens.
    const auto attribute_names = [rows = masterdata::base_list_rows(masterdata::list_store::list_group, 69)] {
        QStringList names;
        try {
            for (const QStringList& r : rows())
                names << r.value(0);
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return names;
    };
    d.fields.push_back(kit::lines_field(QStringLiteral("SSDBGrid_shakhes"), QString(), attribute_lines,
                                        {kit::line_grid::column{QStringLiteral("shakhes"), QStringLiteral("شاخص كالا"), 20,
                                                                attribute_names},
                                         kit::line_grid::column{QStringLiteral("description"), QStringLiteral("تعريف"), 50}})
                           .on_tab(5));
    f("mstandard_ezo", "", "standard_ezo", 10, field_kind::line, 5);
    f("mstructure", "", "structure", 20, field_kind::line, 5);
    // The second name, which every save empties.
    f("mname1", "", "name1", 40, field_kind::line, 5);
    return d;
}

// The login is built by a callback instead of being stored, so the rules see the session and
// access as they are when they ask. The callback captures this, which holds because the form owns
// rules_ and so outlives it.
item_form::item_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state),
      rules_(std::make_unique<record::declared_rules>(item_register(),
                                                      [this] { return kit::store_login(state_, this->access()); }))
{
    set_child_form(this);
    // The record screen's own tab set; asking the screen for it would run
    // the opening load before these widgets exist.
    outer_ = findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The pages come before the connection to on_tab, which uses result_ and pictures_ without a
    // null check. A tab change signalled while tabs are still being added would otherwise reach
    // widgets that do not exist yet.
    build_entry();
    build_search();
    build_result();
    pictures_ = new kit::page_set_view(this);
    picture_index_ = add_tab(pictures_, QStringLiteral("تصوير"));
    connect(outer_, &QTabWidget::currentChanged, this, &item_form::on_tab);
    // Read once for the life of the form, so a later change of the setup shows only in a newly
    // opened one. If the read fails the defaults remain, all widths 0, and the form still opens.
    try {
        settings_ = read_code_settings(conn(), state_.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    fit_to_work_area();
}

// Defined here, where declared_rules is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
item_form::~item_form() = default;

void item_form::fit_to_work_area()
{
    // The entry page's body scrolls above the button row (the record
    // screen's own). Designed so that, grown by the login's zoom, it fits the screen's
    // work area below the main window's menu, toolbar and status bar.
    QSize size(1180, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(30, 180);
        // The room is divided by the zoom because the size is set before the zoom enlarges it.
        // With a work area of 1366 by 728 the room is 1336 by 548, and factors of 1.25 would bound
        // the size to 1068 by 438. boundedTo takes the smaller of each dimension, so a large
        // screen never yields more than 1180 by 760.
        size = size.boundedTo(QSize(int(room.width() / zoom::factor(state_.zoom_percent)),
                                    int(room.height() / zoom::form_height_factor(state_.zoom_percent))));
    }
    resize(size);
}

connection& item_form::conn() { return kit::session_connection(state_); }

record::record_rules& item_form::rules() { return *rules_; }

// Worked out from the login on each call, so no copy of the rights is kept that could go stale.
record::record_rights item_form::rights_now()
{
    const store::login who = kit::store_login(state_, access());
    return {who.allowed(QStringLiteral("right_stock_updateable")), who.allowed(QStringLiteral("right_stock_deleteable"))};
}


// Runs on a row just loaded and puts the figures and the date into their display form, then fills
// the side grids from the same row. The figures are taken from the row and not from the boxes, so
// no already formatted text is formatted again.
void item_form::after_show(const field_row& row)
{
    for (const auto& [box, column] : number_boxes)
        if (QLineEdit* line = box ? fields()->box_as<QLineEdit>(QLatin1String(box)) : nullptr)
            kit::show_whole(line, shown_text(QLatin1String(column), row.value(QLatin1String(column))));
    if (auto* date = fields()->box(QStringLiteral("mdate")))
        kit::declared_fields::set_value(*fields()->decl(QStringLiteral("mdate")), date,
                                        shown_date(row.value(QStringLiteral("date"))));
    show_lines(row);
    // Pictures are attached here only while their tab is in front. Otherwise on_tab does it when
    // the tab is opened, so paging through items does not set a picture owner for each one.
    if (pictures_ && outer_->currentIndex() == picture_index_)
        pictures_->set_owner(&conn(), store::attachment_owner{state_.current_company, 40, 0,
                                                              row.value(QStringLiteral("number")).toString()});
}

void item_form::clear_fields()
{
    // A new item starts from the shown one: what it keeps is taken before
    // the boxes are emptied.
    kept_boxes_.clear();
    kept_picks_.clear();
    // Filled only when the clearing starts a new item; any other clearing leaves both stores
    // empty, so old values cannot leak into a later new item. The country is left out and so
    // starts blank.
    if (edit_machine().adding()) {
        for (const char* b : {"mnumber", "mname", "mzarib1", "mzarib2"})
            kept_boxes_.insert(QLatin1String(b), box(QLatin1String(b))->text());
        for (const auto& [combo, list] : picks_)
            if (combo->objectName() != QLatin1String("mcountry"))
                kept_picks_.insert(combo->objectName(), combo->code());
    }
    // The sub-groups and sub-units keep what they hold.
    QHash<kit::pick_box*, QString> held;
    for (const auto& [combo, list] : picks_)
        if (const QString name = combo->objectName(); name == QLatin1String("mband1") || name == QLatin1String("mband2")
                                                      || name == QLatin1String("munit1") || name == QLatin1String("munit2"))
            held.insert(combo, combo->code());
    record_screen::clear_fields();
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        it.key()->set_code(it.value());
    if (auto* date = fields()->box(QStringLiteral("mdate")))
        kit::declared_fields::set_value(*fields()->decl(QStringLiteral("mdate")), date, empty_date_text);
}

void item_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    // build_ stays null until the entry page is built. name_builder_ is used under the same check,
    // so the two buttons must be created together.
    if (build_) {
        build_->setEnabled(on);
        name_builder_->setEnabled(on);
    }
    // The base call has just switched these with the rest; they are enabled again whatever `on`
    // is. They take no part in a save, being unowned.
    for (const char* box : {"mquantity", "mf_quantity", "mmax_kharid", "mlast_kharid", "mmax_sale", "mlast_sale"})
        if (QWidget* w = fields()->box(QLatin1String(box)))
            w->setEnabled(true);
}

void item_form::prepare_new()
{
    // A new item starts from the shown one's code, name, classification,
    // units and factors; the rest is cleared, the six usages and "active"
    // ticked.
    record_screen::prepare_new();
    // clear_fields must have filled these stores before this point. They are emptied once used, so
    // each new item takes its own copy from the item shown at that time.
    for (auto it = kept_boxes_.cbegin(); it != kept_boxes_.cend(); ++it)
        box(it.key())->setText(it.value());
    for (const auto& [combo, list] : picks_)
        if (kept_picks_.contains(combo->objectName()))
            combo->set_code(kept_picks_.value(combo->objectName()));
    kept_boxes_.clear();
    kept_picks_.clear();
    // Services and the value-added-tax exemption are not in this list and keep the state the base
    // call left them in.
    for (const char* b : {"mactive", "mactive_PRODUCT", "mACTIVE_STOCK", "mACTIVE_AMVAL", "mACTIVE_KHARID", "mACTIVE_SALE",
                          "mACTIVE_MAVAD"})
        fields()->box_as<QCheckBox>(QLatin1String(b))->setChecked(true);
    box(QStringLiteral("marzesh_number"))->setText(QStringLiteral("0"));
    // The lines belong to the shown item and are not carried over, unlike its name and
    // classification.
    for (kit::line_grid* g : {places_, substitutes_, attributes_})
        g->clear_lines();
    box(QStringLiteral("mnumber"))->setFocus();
}

// Turns the row's display texts into values the store can take, then adds the lines of the side
// grids. Returning false stops at the first figure that does not fit, with the focus in its box,
// and the lines are then not collected.
bool item_form::before_save(field_row& row, bool)
{
    for (const auto& [b, column] : number_boxes) {
        const QString c = QLatin1String(column);
        // A figure only shown (a stock quantity) is never written: its
        // grouped text is not handed to the store.
        if (!fields()->decl(QLatin1String(b))->owned) {
            row.remove(c);
            continue;
        }
        // Validity is what counts here: stored_value answers with an invalid variant for text the
        // column cannot hold, and only a valid one replaces the text in the row.
        const QVariant v = stored_value(c, row.value(c).toString());
        // A figure its column cannot hold (more decimals than it keeps,
        // beyond 64 bits) is refused naming its box, never rounded.
        if (!v.isValid()) {
            show_message(naming_box(state_.invalid_value_message, fields()->decl(QLatin1String(b))->caption));
            if (QWidget* w = fields()->box(QLatin1String(b)))
                w->setFocus();
            return false;
        }
        row.insert(c, v);
    }
    put_lines(row);
    return true;
}

// The base class does the saving; this only adds information when the answer is a question about
// an item in use. The outcome is returned unchanged, so the caller still asks and decides.
save_outcome item_form::save_record(bool adding)
{
    const save_outcome out = record_screen::save_record(adding);
    if (out.what == save_outcome::kind::confirm && out.answer == store::register_store::in_use_answer) {
        // Where the item is used, before the question.
        const std::optional<QString> use = rules_->store().use_of(edit_machine().loaded_key());
        if (use && !use->isEmpty())
            msg_box(*use, this);
    }
    return out;
}

// An empty result means that use_of found nothing to report. Any value from it refuses the
// deletion, even an empty text; the text only decides whether a message with the places of use
// comes first.
QString item_form::delete_refusal(const QVariant& key)
{
    const std::optional<QString> use = rules_->store().use_of(key);
    if (!use)
        return {};
    if (!use->isEmpty())
        msg_box(*use);
    return texts::delete_refused;
}

void item_form::state_changed()
{
    const bool adding = edit_machine().adding();
    // A new item has no stored record yet for pictures to hang on, so the picture tab is disabled
    // until adding ends.
    if (pictures_)
        pictures_->setEnabled(!adding);
}

void item_form::quick_find(const QString& column, const QString& text)
{
    const QString typed = text.trimmed();
    static const QHash<QString, QString> boxes{{QStringLiteral("number"), QStringLiteral("mnumber")},
                                               {QStringLiteral("number_latin"), QStringLiteral("mnumber_latin")},
                                               {QStringLiteral("iran_code"), QStringLiteral("miran_code")},
                                               {QStringLiteral("barcode"), QStringLiteral("mbarcode")}};
    // The lookup is skipped for a blank, for a column outside the map and for the number already
    // shown. The last case matters because the quick box opens holding the shown number: leaving
    // it untouched must not reload the item.
    if (typed.isEmpty() || !boxes.contains(column) || typed == box(boxes.value(column))->text())
        return;
    try {
        const std::optional<QString> code = find_item(rules_->store(), column, typed);
        if (!code) {
            // The item code and the barcode have their own notices; the other two columns share
            // one. The shown item stays in place when nothing is found.
            show_notice(column == QLatin1String("number")    ? texts::no_item_code
                        : column == QLatin1String("barcode") ? texts::no_barcode
                                                             : texts::no_number);
            return;
        }
        show_key(*code);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void item_form::on_tab(int index)
{
    // While adding, changing tabs must not load anything, or the half-typed new item would be
    // replaced by a stored one.
    if (edit_machine().adding())
        return;
    const int code_column = int(result_columns().indexOf(QStringLiteral("number")));
    // Coming to the entry tab loads the result's current row, or its first row when none is
    // current. The comparison with the code box avoids loading the same item again, which would
    // also discard what was typed into it.
    if (index == entry_tab() && result_->row_count() > 0) {
        const QModelIndex current = result_->currentIndex();
        const QString code = result_->model()->index(current.isValid() ? current.row() : 0, code_column).data().toString();
        if (!code.isEmpty() && code != box(QStringLiteral("mnumber"))->text())
            show_key(code);
    } else if (index == result_index_ && result_->row_count() > 0) {
        // The other direction: the result list is placed on the loaded item. If the item is not
        // among the results, the selection stays as it was.
        const QString loaded = edit_machine().loaded_key().toString();
        for (int r = 0; r < result_->row_count(); ++r)
            if (result_->model()->index(r, code_column).data().toString() == loaded) {
                result_->selectionModel()->setCurrentIndex(result_->model()->index(r, 0),
                                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
    } else if (index == picture_index_) {
        const QString code = box(QStringLiteral("mnumber"))->text().trimmed();
        // The owner is changed only when the code differs, so returning to the tab keeps the pages
        // already there. An empty code passes no connection and no owner, which detaches the
        // pictures of the item shown before.
        const auto& owner = pictures_->owner();
        if (!owner || owner->code != code)
            pictures_->set_owner(code.isEmpty() ? nullptr : &conn(),
                                 code.isEmpty() ? std::nullopt
                                                : std::optional<store::attachment_owner>(
                                                      store::attachment_owner{state_.current_company, 40, 0, code}));
    }
}

// Handles three things for the watched boxes: switching figures between their typing and display
// forms, opening the quick-find box over a double-clicked number, and closing it again. Focus
// events are passed on to the base class afterwards; only the double-click and Enter handled here
// are consumed.
bool item_form::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(watched);
    const QString name = watched->objectName();
    if (event->type() == QEvent::FocusIn && line && line->isEnabled() && !line->isReadOnly()) {
        // A box that is no figure has no column and keeps its text. Disabled and read-only boxes
        // stay in their display form, since nothing can be typed there.
        const QString column = column_of_box(name);
        if (!column.isEmpty())
            kit::show_whole(line, entry_text(column, line->text()));
    } else if (event->type() == QEvent::FocusOut && line && watched != quick_) {
        const QString column = column_of_box(name);
        // A figure its column cannot hold stays as typed, for the save to
        // refuse.
        const QVariant v = column.isEmpty() ? QVariant() : stored_value(column, line->text());
        // There are three outcomes: a blank box is emptied of stray spaces, a valid figure takes
        // its display form, and anything else is left alone. The blank is tested separately so
        // that it never goes through shown_text.
        if (!column.isEmpty() && !line->isReadOnly() && (v.isValid() || line->text().trimmed().isEmpty()))
            kit::show_whole(line, line->text().trimmed().isEmpty() ? QString() : shown_text(column, v));
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the quick box is what starts the search, whether by Enter, Tab or a click
        // elsewhere. It is hidden first, so it no longer covers the number box when the found item
        // or a notice appears.
        if (watched == quick_) {
            quick_->hide();
            quick_find(quick_column_, quick_->text());
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && line && !edit_machine().adding()) {
        static const QHash<QString, std::pair<QString, QString>> finds{
            {QStringLiteral("mnumber"), {QStringLiteral("number"), QStringLiteral("mfind_sanad")}},
            {QStringLiteral("mnumber_latin"), {QStringLiteral("number_latin"), QStringLiteral("mfind_number")}},
            {QStringLiteral("miran_code"), {QStringLiteral("iran_code"), QStringLiteral("mfind_iran_code")}},
            {QStringLiteral("mbarcode"), {QStringLiteral("barcode"), QStringLiteral("mfind_barcode")}}};
        if (finds.contains(name)) {
            // One quick box serves all four numbers, so its column and object name are set anew on
            // each opening. It must get the box's parent before its geometry, which is relative to
            // that parent, and show() has to follow because setParent hides a widget.
            quick_column_ = finds.value(name).first;
            quick_->setObjectName(finds.value(name).second);
            quick_->setParent(line->parentWidget());
            quick_->setGeometry(line->geometry());
            quick_->setText(line->text());
            quick_->show();
            quick_->raise();
            quick_->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter does not search by itself: it moves the focus to the result list and leaves the
        // search to the focus-out branch, so the lookup is not run twice. The key is consumed and
        // goes no further.
        if (watched == quick_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            result_->setFocus();
            return true;
        }
    }
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::items
