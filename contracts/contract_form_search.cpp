// The contract screen's search and list pages: the quick finds by serial
// and by number, the search and its clearing, and the list's columns.
#include "contracts/contract_form.h"
#include "contracts/field_names.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <functional>
#include <QPushButton>
#include <map>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include "contracts/contract_admin.h"
#include "contracts/contract_register.h"
#include "contracts/contract_line_math.h"
#include "contracts/contract_views.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/page_set_panel.h"
#include "services/files/path_utils.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/widgets/boxes.h"
#include "kit/search/search_panel.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/session.h"
#include "kit/opener.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_form.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/event_hook.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/ui/look.h"
#include "services/reports/number_format.h"

namespace kavon::contracts {

// Sets what lasts once: alignment by focus on the number boxes and digit grouping on the two
// search amounts. What depends on the zoom or the palette is left to `look_on_activation`, which
// runs again each time the window becomes active.
void contract_form::apply_screen_look()
{
    for (const char* name : {"mnumber", "mnumber1", "mnumber2", "find_num", "mmoney", "mdollar", "mdollar_change",
                             "mmoney1", "mmoney2"})
        kit::align_left_while_focused(findChild<QLineEdit*>(latin_name(name)));
    // The search's amounts: 12 digits typed, 15 characters grouped.
    for (const char* name : {"mmoney1", "mmoney2"})
        kit::group_digits_when_left(findChild<QLineEdit*>(latin_name(name)), 12, 15);
    // Called once directly so that the look is in place before the first activation event arrives.
    look_on_activation();
    on_event(this, QEvent::WindowActivate, [this] { look_on_activation(); });
}

// Reads the zoom and the palette anew on every call, so a change made while another window was in
// front shows when this one is activated.
void contract_form::look_on_activation()
{
    // 250 twips at a quarter's zoom, 300 at a half or three quarters.
    const short zoom = state_.zoom_percent;
    // Pixels at 15 twips each: 250 gives 16.7, taken as 17, and 300 gives 20. Another zoom yields
    // 0, which leaves the rows as they are.
    const int height = zoom == 25 ? 17 : zoom == 50 || zoom == 75 ? 20 : 0;
    for (const char* name : {"history", "SSDBGrid_auto"})
        if (auto* grid = findChild<QTableView*>(latin_name(name)); grid && height > 0) {
            // The minimum is set along with the default, since a style's own minimum section size
            // can be larger than 17 pixels and would hold the rows taller.
            grid->verticalHeader()->setMinimumSectionSize(height);
            grid->verticalHeader()->setDefaultSectionSize(height);
        }
    if (QTabWidget* tabs = header_tabs())
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i)) {
                // Only the window colour is replaced in a copy of the page's palette, so its text
                // and other colours stay. A plain page does not paint that colour itself, hence
                // the automatic fill as well.
                QPalette face = page->palette();
                face.setColor(QPalette::Window, palette().color(QPalette::Button));
                page->setPalette(face);
                page->setAutoFillBackground(true);
            }
}

// Fills only what the two screens share and returns it by value, so a screen can add its own
// fields and lists to its copy without touching the other's. `reg` is moved in; the declaration
// then holds a share of the register's ownership.
record::record_screen_declaration contract_screen_base(const QString& form_name, const QString& caption,
                                                       std::shared_ptr<const store::register_decl> reg)
{
    record::record_screen_declaration d;
    d.form_name = form_name;
    d.caption = caption;
    d.reg = std::move(reg);
    d.table = latin_name("gharar_sanad");
    d.key_column = latin_name("serial");
    d.key_box = latin_name("mserial");
    d.right_key = contract_rights::update;
    d.escape_closes = false;
    d.exit_button = true;
    d.delete_question = contract_texts::remove_question;
    d.save_as_new_question = contract_texts::save_as_new;
    d.inner_tabs = latin_name("SSTab2");
    d.own_tabs_while_adding = true;
    d.list_tab_caption = persian_text("ليست اطلاعات ");
    d.list_grid_name = latin_name("SSDBGrid4");
    d.search_before_list = true;
    d.search_stays_on_tab = true;
    d.list_shows_result = true;
    d.search_button_caption = persian_text("محاسبه");
    d.search_tab_caption = persian_text(" جستجو ");
    return d;
}

// The key box's name is a parameter, while the base declaration names `mserial` as its key box:
// the two have to agree on a screen that uses both. The vector's order is the order of the head
// fields.
std::vector<kit::field_decl> contract_head_fields(const QString& key_box)
{
    return {kit::field(key_box, persian_text("شماره سريال"), latin_name("serial"), 10, kit::field_kind::code),
            kit::line_field(latin_name("mnumber"), persian_text("شماره قرارداد"), latin_name("number"), 20),
            kit::date_field(latin_name("MDATE"), persian_text("تاريخ قرارداد"), latin_name("date")),
            kit::date_field(latin_name("mdate_begin"), persian_text("تاريخ شروع"), latin_name("date_begin")),
            kit::date_field(latin_name("mdate_end"), persian_text("تاريخ خاتمه"), latin_name("date_end"))};
}

// Does nothing for a table that is not a `data_grid`, as columns are found here by field name. A
// field the grid lacks is skipped and the others are still handled.
void show_contract_list_dates(QTableView* list, bool on)
{
    auto* grid = qobject_cast<kit::data_grid*>(list);
    if (!grid)
        return;
    const std::pair<const char*, int> shown[] = {{"date_begin", 1000}, {"date_end", 1000}, {"mozoh", 2500}};
    for (const auto& [name, width] : shown) {
        const int c = grid->column_of_field(latin_name(name));
        if (c < 0)
            continue;
        // The width is given again on every showing, so a width the user dragged lasts only until
        // the next reload or tick. Hiding needs no width.
        grid->setColumnHidden(c, !on);
        if (on)
            grid->setColumnWidth(c, twips(width));
    }
}

// The list must already sit in a parent widget whose layout is a `QVBoxLayout`; with another
// layout, or a null list, nothing is made and the result is null. The box belongs to that parent.
// Creating it emits no `toggled`, so the columns' first state comes from `list_reloaded`.
QCheckBox* add_list_dates_box(QTableView* list)
{
    auto* column = list ? qobject_cast<QVBoxLayout*>(list->parentWidget()->layout()) : nullptr;
    if (!column)
        return nullptr;
    auto* box = new QCheckBox(persian_text("تاريخ شروع و خاتمه"), list->parentWidget());
    box->setObjectName(latin_name("code2"));
    // The list is the connection's context object, so the connection ends with the list and the
    // captured pointer is not used after it.
    QObject::connect(box, &QCheckBox::toggled, list, [list](bool on) { show_contract_list_dates(list, on); });
    column->addWidget(box);
    return box;
}

// Applies the tick again after each load, so the columns match the box whatever the reload did to
// them. While the box does not exist yet, the three columns count as switched off.
void contract_form::list_reloaded() { show_contract_list_dates(list_grid(), dates_shown_ && dates_shown_->isChecked()); }

QAbstractItemModel* contract_form::result_goods() const { return goods_preview_; }
QAbstractItemModel* contract_form::result_schedule() const { return schedule_preview_; }

// The boxes are rewritten before the base search runs, so that it reads bare digits: "12,500"
// becomes "12500".
bool contract_form::search()
{
    // The amounts as plain numbers, separators dropped (a text that is
    // no number stays and bounds nothing).
    if (kit::search_panel* panel = search_panel())
        for (const char* name : {"mmoney1", "mmoney2"})
            if (auto* box = panel->box_as<QLineEdit>(latin_name(name)))
                if (const std::optional<qint64> value = kit::amount_box::parse(box->text()))
                    box->setText(QString::number(*value));
    return document_screen::search();
}

// Works in three steps whose order matters: the values to keep are read, the whole panel is
// cleared, then they are written back. Dropping the result comes last, when the boxes already have
// their final contents.
void contract_form::clear_search()
{
    kit::search_panel* panel = search_panel();
    if (!panel)
        return;
    // What the clearing leaves as it was.
    std::vector<std::pair<QWidget*, QVariant>> kept;
    for (const char* name : {"MKAVON1", "mnumber_main1"})
        if (auto* box = panel->box_as<QLineEdit>(latin_name(name)))
            kept.emplace_back(box, box->text());
    if (auto* box = panel->box_as<QComboBox>(latin_name("MNO_KAVON1")))
        kept.emplace_back(box, box->currentIndex());
    for (const char* name : {"mrasmi11", "mrasmi21"})
        if (auto* box = panel->findChild<QCheckBox*>(latin_name(name)))
            kept.emplace_back(box, box->isChecked());
    panel->clear();
    if (dates_shown_)
        dates_shown_->setChecked(false);
    for (QStandardItemModel* m : {goods_preview_, schedule_preview_})
        if (m)
            m->setRowCount(0);
    // The variant carries text, an index or a tick, so the widget's class decides how it is read
    // back. A box that was not found earlier was never added to the list.
    for (const auto& [box, value] : kept) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(value.toString());
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setCurrentIndex(value.toInt());
        else if (auto* tick = qobject_cast<QCheckBox*>(box))
            tick->setChecked(value.toBool());
    }
    clear_search_result();
}

// While a contract is being added the double-click keeps its usual meaning, as the typed serial or
// number then belongs to the new record.
bool contract_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && !machine().adding()) {
        QLineEdit* find = watched == field(latin_name("mserial")) ? serial_find_
                          : watched == field(latin_name("mnumber")) ? number_find_
                                                             : nullptr;
        if (find) {
            find->clear();
            // The find box is laid exactly over the box clicked. Geometry is relative to the
            // parent, so both need the same parent widget. Returning true keeps the double-click
            // from also selecting text in the box beneath.
            find->setGeometry(static_cast<QWidget*>(watched)->geometry());
            find->show();
            find->raise();
            find->setFocus();
            return true;
        }
    }
    return document_screen::eventFilter(watched, event);
}

// Hiding comes before the lookup, so a second call, for example while the notice is open, finds
// the box invisible and returns without searching twice.
void contract_form::quick_find(QLineEdit* box, bool by_serial)
{
    if (!box->isVisible())
        return;
    box->hide();
    const QString typed = box->text().trimmed();
    by_serial ? find_serial(typed) : find_number(typed);
}

// The comparison with the shown serial is by text, so "007" is looked up even while "7" is shown.
// The lookup is given the current company, and when nothing is found the shown contract stays.
void contract_form::find_serial(const QString& typed)
{
    const QString shown = field_as<QLineEdit>(latin_name("mserial")) ? field_as<QLineEdit>(latin_name("mserial"))->text().trimmed() : QString();
    if (typed.isEmpty() || typed == shown)
        return;
    const std::optional<qint64> found =
        contracts::find_by_serial(kit::session_connection(state_), state_.current_company, typed);
    if (!found) {
        show_notice_text(contract_texts::no_such_serial);
        return;
    }
    show_key(*found);
}

// Same course as `find_serial`, but the number typed is first turned into the contract's key,
// because `show_key` takes the serial and not the number.
void contract_form::find_number(const QString& typed)
{
    const QString shown = field_as<QLineEdit>(latin_name("mnumber")) ? field_as<QLineEdit>(latin_name("mnumber"))->text().trimmed() : QString();
    if (typed.isEmpty() || typed == shown)
        return;
    const std::optional<qint64> found =
        contracts::find_by_number(kit::session_connection(state_), state_.current_company, typed);
    if (!found) {
        show_notice_text(contract_texts::no_such_number);
        return;
    }
    show_key(*found);
}

} // namespace kavon::contracts
