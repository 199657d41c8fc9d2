/*
 * Runs the person card for natural and legal persons on top of record_screen: it fills the side
 * parts when a record is shown and takes part in new, save and delete. The base class handles the
 * declared fields, and the overrides add signatures, side grids, files, history and scans around
 * it. Unsaved side input is tracked in own_changed_ and in the changed flag of each side grid, and
 * both are reset once a save is done. History, codes and goods are read through conn() or store(),
 * which follow the session's connection.
 */
#include "parties/person_form.h"
#include "parties/person_screen_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QShortcut>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/widgets/boxes.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/session.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "database/whole_file.h"
#include "parties/code_keys.h"
#include "parties/party_settings_form.h"
#include "parties/person_collections.h"
#include "parties/person_search.h"
#include "parties/phone_tools.h"
#include "services/data/persian_date.h"
#include "services/data/pick_lists.h"
#include "services/data_root.h"
#include "services/ui/key_filters.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"
namespace kavon::parties {

using namespace person_screen;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

// Makes one goods_source and hands it to the private constructor, so that the declaration given to
// the base class and the form itself work on the same goods.
person_form::person_form(person_kind kind, login_state& state, kit::screen_access access, QWidget* parent)
    : person_form(kind, state, access, parent, std::make_shared<goods_source>())
{
}

person_form::person_form(person_kind kind, login_state& state, kit::screen_access access, QWidget* parent,
                         std::shared_ptr<goods_source> goods)
    : record_screen(declaration(kind, goods), access, parent), kind_(kind), codes_(codes_of(kind)), state_(state),
      lists_(std::make_unique<masterdata::base_lists>()), goods_source_(std::move(goods))
{
    // The connection and the company are read when the load runs, not when the form is built. A
    // database error is reported here and becomes false.
    goods_source_->load = [this](goods_choice& list) {
        try {
            list.load(conn(), state_.current_company);
            return true;
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return false;
    };
    set_child_form(this);
    maintenance_ = !natural(kind) && maintenance_tools_offered(data_root::path(), state_);
    build_card();
    build_code_box();
    build_search();
    build_list();
    build_scans();
    // The credit limit is typed at the box's left and shown, grouped, at its
    // right once left.
    if (auto* credit = fields()->box_as<QLineEdit>(QStringLiteral("matabar")))
        kit::align_left_while_focused(credit);
    if (natural(kind_))
        for (QWidget* title : {fields()->box(QStringLiteral("mlaghab")), search_panel()->box(QStringLiteral("m_laghab"))})
            if (title)
                title->installEventFilter(this);
    // Connected after the build steps, so that a page change during building does not reach on_tab
    // with half the controls in place.
    connect(findChild<QTabWidget*>(QStringLiteral("SSTab1")), &QTabWidget::currentChanged, this, &person_form::on_tab);
}

// Defined here because lists_ owns a base_lists, which the header only forward-declares;
// unique_ptr needs the complete type to delete it.
person_form::~person_form() = default;

connection& person_form::conn() const { return kit::session_connection(state_); }

namespace {

// The list tab shows the search result (list_rows), not the register's table.
class person_rules : public record::declared_rules {
public:
    using declared_rules::declared_rules;
    connection* list_connection() override { return nullptr; }
};

} // namespace

record::record_rules& person_form::rules()
{
    // Built on first use. The login is given as a function, so that the rules can ask for the
    // current one instead of keeping the one from the opening.
    if (!rules_)
        rules_ = std::make_unique<person_rules>(
            person_register(kind_), [this] { return kit::store_login(state_, access()); });
    return *rules_;
}

person_store& person_form::store() const
{
    // Rebuilt when the session hands out another connection, since a store is bound to the one it
    // was built on. Do not keep the returned reference: a rebuild destroys the old store.
    if (!store_ || store_conn_ != &conn()) {
        store_conn_ = &conn();
        store_ = std::make_unique<person_store>(conn(), state_, kind_);
    }
    return *store_;
}

QString person_form::loaded_code() const
{
    return loaded_row() ? loaded_row()->value(QStringLiteral("serial")).toString().trimmed() : QString();
}

QComboBox* person_form::pick(const QString& column) const
{
    // The declarations link a column to its box, whose name can differ: mmatrix shows matrix. A
    // matching box that is not a combo box is passed over.
    for (const kit::field_decl& d : fields()->decls())
        if (d.column == column)
            if (auto* box = qobject_cast<QComboBox*>(fields()->box(d.box)))
                return box;
    return nullptr;
}

bool person_form::title_fits(QWidget* box) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        text = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        text = line->text();
    // Outer blanks do not count, and a title of exactly the limit passes.
    if (text.trimmed().size() <= person_texts::title_longest)
        return true;
    record::show_message(person_texts::title_too_long);
    return false;
}

// ------------------------------------------------------------------ showing

void person_form::after_show(const field_row& row)
{
    // No commission table shows blank (as shown, not typed).
    if (row.value(QStringLiteral("matrix")).toInt() == 0)
        if (auto* matrix = field_as<kit::pick_box>(QStringLiteral("mmatrix")); matrix && !matrix->code().isEmpty()) {
            // Setting the code may raise the changed flag, so the flag is kept and put back.
            // Otherwise merely showing a person could count as typing.
            const bool typed = fields()->changed();
            matrix->set_code(QString());
            fields()->set_changed(typed);
        }
    show_side_lines(row);
    own_changed_ = false;
}

void person_form::show_side_lines(const field_row& row)
{
    show_signatures(row.value(person_lines::signatures).toList());

    const QString code = row.value(QStringLiteral("serial")).toString().trimmed();
    const qint64 number = code_number(code);
    files_->set_owner(&conn(), {state_.current_company, codes_.files, number});
    history_->setRowCount(0);
    for (const history_line& h : store().history(code)) {
        const int r = history_->rowCount();
        history_->insertRow(r);
        history_->setItem(r, 0, new QTableWidgetItem(h.carbar));
        history_->setItem(r, 1, new QTableWidgetItem(h.amal));
        history_->setItem(r, 2, new QTableWidgetItem(h.zaman));
    }
    // The pages are attached here only while the scans tab is open, and scans_of_ notes whose
    // pages they are.
    if (tabs()->currentIndex() == scans_tab_) {
        pages_->set_owner(&conn(), {state_.current_company, codes_.scans, number});
        scans_of_ = number;
    }
}

void person_form::clear_fields()
{
    record_screen::clear_fields();
    // A null phones_ means the side parts are not built yet, and history_ and files_ below would
    // be null too.
    if (!phones_)
        return;
    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g)
            g->clear_lines();
    history_->setRowCount(0);
    files_->set_owner(nullptr, {});
    own_changed_ = false;
}

// The code box ends up enabled whatever on says, so that step must stay after the base call, which
// may switch it with the other fields.
void person_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    if (!phones_)
        return;
    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g)
            g->setEnabled(on);
    for (kit::image_panel* p : {sign1_, sign2_})
        p->setEnabled(on);
    // A person's code is typed only for a new person or to change it.
    if (QWidget* code = field(QStringLiteral("mserial")))
        code->setEnabled(true);
}

void person_form::prepare_new()
{
    auto* code = field_as<QLineEdit>(QStringLiteral("mserial"));
    // If no code can be fetched, the error is reported, the box keeps its text and the rest of the
    // preparation goes on.
    try {
        code->setText(store().next_code());
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (auto* active = field_as<QCheckBox>(QStringLiteral("mactive")))
        active->setChecked(true);
    if (auto* sex = field_as<kit::pick_box>(QStringLiteral("msex")))
        sex->set_code(QStringLiteral("آقاي"));
    if (auto* type = field_as<QComboBox>(QStringLiteral("mtob")))
        type->setCurrentIndex(0);
    sign1_->viewer()->clear_image();
    sign2_->viewer()->clear_image();
    // before_save stores sign_bytes_, not what the viewers show, so the bytes have to be cleared
    // as well. Otherwise the last person's signatures would be saved with the new one.
    sign_bytes_[0].clear();
    sign_bytes_[1].clear();
    // Files belong to a stored person, which a new one is not yet; state_changed() enables the
    // grid again in the showing state.
    files_->setEnabled(false);
    // The presets above may raise the flag; clearing it keeps an untouched new card from counting
    // as typed input.
    fields()->set_changed(false);
    own_changed_ = false;
    code->setFocus();
}

void person_form::state_changed()
{
    if (files_)
        files_->setEnabled(machine().state() == record::record_state::showing);
}

bool person_form::own_input_changed() const
{
    if (own_changed_)
        return true;
    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g && g->changed())
            return true;
    return false;
}

record::record_rights person_form::rights_now()
{
    // The login is built afresh on each call, so a changed right counts from the next call on.
    const store::login who = kit::store_login(state_, access());
    return {who.allowed(QStringLiteral("right_file_updateable")), who.allowed(QStringLiteral("right_file_deleteable"))};
}

bool person_form::may_change_attachments() const
{
    return kit::store_login(state_, access()).allowed(QStringLiteral("right_file_updateable"));
}

// ------------------------------------------------------------------- saving

bool person_form::before_save(field_row& row, bool)
{
    // Both signatures are sent on each save, an unset one with empty bytes. Index 0 becomes radif
    // 1 and index 1 becomes radif 2.
    QVariantList samples;
    for (int i = 0; i < 2; ++i)
        samples << QVariantMap{{QStringLiteral("radif"), i + 1}, {QStringLiteral("picture"), sign_bytes_[i]}};
    row.insert(person_lines::signatures, samples);
    return true;
}

save_outcome person_form::save_record(bool adding)
{
    const save_outcome outcome = record_screen::save_record(adding);
    // A taken code: the box offers the next free one.
    if (outcome.what == save_outcome::kind::refused && outcome.key.isValid())
        field_as<QLineEdit>(QStringLiteral("mserial"))->setText(outcome.key.toString());
    if (outcome.what == save_outcome::kind::done) {
        own_changed_ = false;
        for (kit::line_grid* g : {phones_, indices_, goods_, members_})
            if (g)
                g->set_changed(false);
        // -1 stands for no person, so the scans tab no longer counts as showing anyone's pages.
        scans_of_ = -1;
    }
    return outcome;
}

save_outcome person_form::delete_record(const QVariant& key)
{
    const save_outcome outcome = record_screen::delete_record(key);
    // The deleted person may be among the found ones, so the search runs again; with an empty
    // result there is no list to refresh.
    if (outcome.what == save_outcome::kind::done && !result_.empty())
        search();
    return outcome;
}

} // namespace kavon::parties
