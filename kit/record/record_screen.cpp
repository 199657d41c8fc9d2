/*
 * Runs a record screen: it loads records into the boxes, steps through the register or a search
 * result, and adds, saves and deletes through rules(). The screen opens when first shown or first
 * asked for its parts. display() then ties the pieces together: show_record() fills the fields,
 * the machine takes the key and the buttons follow, or go_empty() clears the screen. Stepping,
 * New, searching and closing first pass may_drop_input(), so typed input is not lost unasked.
 * Database errors in these actions are reported and end the action.
 */
#include "kit/record/record_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/key_streams.h"
#include "database/store/query_model.h"
#include "services/data/pick_lists.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/open_editors.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "kit/grid/grid_proxy.h"
#include "kit/widgets/boxes.h"
#include "services/ui/escape.h"
#include "services/ui/form_host.h"
#include "services/ui/grid_layout.h"

namespace kavon::record {

namespace {

// The keys a streamed search reads before its first page shows: a page of
// the list.
constexpr qint64 first_result_keys = 256;

bool stored_key(record_source& source, const QVariant& key)
{
    return key.isValid() && source.exists(key);
}

// Each step reads the database afresh; a failure is reported and the screen
// keeps what it showed.
template <typename Work>
void guarded(Work&& work)
{
    // Only db_error stops here; any other exception goes on to the caller. Work after the failing
    // call inside the lambda is skipped, so what belongs together is put in one guarded() call.
    try {
        work();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

} // namespace

record_screen::record_screen(record_screen_declaration declaration, kit::screen_access access, QWidget* parent)
    : QWidget(parent), declaration_(std::move(declaration)), access_(access)
{
    // A declared register fills in the table and key column the declaration left empty. Of a key
    // made of several columns the last one is taken, so a screen that needs another must name it.
    if (declaration_.reg) {
        if (declaration_.table.isEmpty())
            declaration_.table = declaration_.reg->table;
        if (declaration_.key_column.isEmpty())
            declaration_.key_column = declaration_.reg->key_columns.last();
    }
    setObjectName(declaration_.form_name);
    setWindowTitle(declaration_.caption);
    setLayoutDirection(Qt::RightToLeft);
    fields_ = new kit::declared_fields(declaration_.fields, this);
    build();
    if (!declaration_.escape_closes)
        set_escape_exempt(this);
}

record_screen::~record_screen() = default;

record_navigator& record_screen::navigator()
{
    // Built on first use and then kept. The navigator holds a reference to what source() returns,
    // so that source must live as long as the navigator does.
    if (!navigator_)
        navigator_ = std::make_unique<record_navigator>(source(), declaration_.rule);
    return *navigator_;
}

QWidget* record_screen::own_tab_page(int n) const
{
    // Own tabs are numbered from 1; 0 or a number past the last gives null, which own_tab_index()
    // turns into -1.
    return n >= 1 && n <= int(own_pages_.size()) ? own_pages_[size_t(n - 1)] : nullptr;
}

int record_screen::own_tab_index(int n) const
{
    QTabWidget* holder = inner_tabs_ ? inner_tabs_ : tabs_;
    // An inner page stands inside the scrolling part its tab shows.
    for (QWidget* w = own_tab_page(n); w; w = w->parentWidget())
        if (const int at = holder->indexOf(w); at >= 0)
            return at;
    return -1;
}

void record_screen::show_own_tab(int n)
{
    QTabWidget* holder = inner_tabs_ ? inner_tabs_ : tabs_;
    if (const int at = own_tab_index(n); at >= 0)
        holder->setCurrentIndex(at);
}

int record_screen::add_tab(QWidget* page, const QString& caption)
{
    page->setParent(tabs_);
    const int at = tabs_->addTab(page, caption);
    kit::install_enter_as_tab(this);
    return at;
}

// ---------------------------------------------------------------- opening

void record_screen::ensure_opened() const
{
    // opening_ breaks the circle: open_now() shows a record, and a hook called on the way may ask
    // for machine() or button(), which come back here.
    if (opened_ || opening_)
        return;
    // The accessors are const but have to open the screen on first use, hence the cast.
    const_cast<record_screen*>(this)->open_now();
}

void record_screen::open_now()
{
    opening_ = true;
    try {
        if (list_grid_)
            load_or_write_grid_layout(list_grid_);
        // A key set for the opening is used only while its record is stored; otherwise
        // opening_key() decides, which here gives the last record.
        display(stored_key(source(), opening_key_) ? std::optional<QVariant>(opening_key_) : opening_key());
    } catch (const db_error& e) {
        report_db_error(e);
        // The screen still counts as opened after a failure. It stands empty and the opening is
        // not tried again.
        go_empty();
    }
    // The flag makes on_tab_changed() ignore this switch, so previous_tab_ has to be set by hand
    // beside it.
    switching_tab_ = true;
    tabs_->setCurrentIndex(entry_tab());
    previous_tab_ = entry_tab();
    switching_tab_ = false;
    opening_ = false;
    opened_ = true;
}

QPushButton* record_screen::button(record_button which) const
{
    ensure_opened();
    return buttons_[size_t(which)];
}

const record_machine& record_screen::machine() const
{
    ensure_opened();
    return machine_;
}

QTabWidget* record_screen::tabs() const
{
    ensure_opened();
    return tabs_;
}

QTableView* record_screen::list_grid() const
{
    ensure_opened();
    return list_grid_;
}

QWidget* record_screen::field(const QString& box) const
{
    ensure_opened();
    return fields_->box(box);
}

std::optional<QVariant> record_screen::opening_key()
{
    return source().last_key();
}


// ------------------------------------------------------------- the hooks

bool record_screen::show_record(const QVariant& key)
{
    // The boxes shown with the record each ask whether their list changed:
    // one read answers them all.
    const change_time_scope lists_asked;
    std::optional<kit::field_row> row;
    // The row go() read together with its key saves a second load. It is matched by key and
    // dropped either way, so a later show of the same record reads the database again.
    if (read_ahead_ && compare_keys(read_ahead_->first, key) == 0)
        row = std::move(read_ahead_->second);
    read_ahead_.reset();
    if (!row)
        row = rules().load(key);
    // Nothing on the screen has been touched up to here. A record that is gone leaves the decision
    // to the caller, and a load that throws leaves the old record standing.
    if (!row)
        return false;
    loaded_row_ = std::move(row);
    fields_->show_row(*loaded_row_);
    after_show(*loaded_row_);
    // Comes last, so that what show_row() and after_show() put into the boxes does not count as
    // typed.
    fields_->set_changed(false);
    return true;
}

void record_screen::clear_fields()
{
    // append() has already switched the machine to adding when it comes here, so the row loaded
    // before New is kept. save_record() does not pass that row on for a new record.
    if (!machine_.adding())
        loaded_row_.reset();
    fields_->clear();
}

void record_screen::set_fields_enabled(bool on)
{
    fields_->set_enabled(on);
}

// Must run after the fields are enabled, as append() does it, because the search for a first box
// passes over disabled ones.
void record_screen::prepare_new()
{
    // A key the user types: New offers the next one there.
    if (auto* box = declaration_.key_box.isEmpty() ? nullptr : qobject_cast<QLineEdit*>(fields_->box(declaration_.key_box))) {
        std::optional<QVariant> proposed;
        // If the key cannot be read the error is reported and `proposed` stays empty; the focus
        // then goes to the first box that takes typing.
        guarded([&] { proposed = rules().proposed_key(); });
        if (proposed) {
            box->setText(proposed->toString());
            focus_box(box);
            box->selectAll();
            return;
        }
    }
    // The first box that takes typing.
    for (const kit::field_decl& d : declaration_.fields)
        if (d.kind != kit::field_kind::code && d.tab == 0)
            if (QWidget* box = fields_->box(d.box); box && box->isEnabled()) {
                focus_box(box);
                return;
            }
}

bool record_screen::before_save(kit::field_row&, bool)
{
    return true;
}

store::save_outcome record_screen::save_record(bool adding)
{
    // The row is read from the boxes anew for each attempt of save(), so before_save() can run
    // several times in one save. It may change the row, and by returning false it ends the save as
    // a refusal without a text.
    kit::field_row row = fields_->read_row();
    if (!before_save(row, adding))
        return store::save_outcome::refused({});
    // Without a loaded row the rules create a record; with one they compare it with the stored row
    // and answer changed or vanished when it no longer fits.
    return rules().save(row, adding ? std::nullopt : loaded_row_, agreed_);
}

record_rules& record_screen::rules()
{
    if (!declared_rules_) {
        if (!declaration_.reg)
            throw db_error(-43, QStringLiteral("record_screen"),
                           QStringLiteral("%1 declares no register and gives no rules").arg(declaration_.form_name));
        // The function handed to the rules captures copies and not the screen. The login is worked
        // out at each call: the one set for this screen if there is one, else the current login of
        // that moment.
        const kit::screen_access access = access_;
        declared_rules_ = std::make_unique<declared_rules>(
            declaration_.reg, [access, s = login_] { return kit::store_login(s ? *s : current_login(), access); });
    }
    return *declared_rules_;
}

store::save_outcome record_screen::delete_record(const QVariant&)
{
    // With no row to compare, nothing is sent to the store. remove() treats this answer like a
    // record changed elsewhere and shows a stored record again.
    if (!loaded_row_)
        return store::save_outcome::vanished();
    return rules().remove(*loaded_row_);
}

std::vector<list_row> record_screen::list_rows()
{
    return rules().list(fields_->listed_columns());
}

record_rights record_screen::rights_now()
{
    // No right key means changing is allowed to all. With tools_right set, both the named right
    // and the tools right are needed. Deleting follows the right to change unless it has a key of
    // its own.
    const bool change = declaration_.right_key.isEmpty()
                        || (kit::may(access_, declaration_.right_key)
                            && (!declaration_.tools_right || kit::may_change_tools(access_)));
    const bool remove = declaration_.delete_right_key.isEmpty() ? change
                                                                : kit::may(access_, declaration_.delete_right_key);
    return {change, remove};
}

// ------------------------------------------------------------ operations

bool record_screen::show_key(const QVariant& key)
{
    ensure_opened();
    // Unlike the buttons this does not ask the user: unsaved input simply makes it return false
    // and the screen stays as it is.
    if (has_unsaved_input())
        return false;
    guarded([&] { display(navigator().reshow(key)); });
    return true;
}

void record_screen::reshow_dropping_input(const QVariant& key)
{
    // Copied first, because save() passes the machine's own loaded key, which display() replaces
    // or clears on the way.
    const QVariant at = key;
    fields_->set_changed(false);
    guarded([&] { display(navigator().reshow(at)); });
}

bool record_screen::has_unsaved_input() const
{
    if (!opened_)
        return false;
    // A new record counts as unsaved from the moment New is pressed, even with nothing typed yet.
    return machine_.adding()
           || (machine_.state() == record_state::showing && (fields_->changed() || own_input_changed()));
}

bool record_screen::may_drop_input()
{
    // A cell still being typed into counts as typed.
    kit::commit_open_editors(this);
    if (!has_unsaved_input())
        return true;
    // Asked about what is unsaved: the fields typed, what the screen holds
    // apart (lines not referred), or both.
    const bool typed = machine_.adding() || fields_->changed();
    const QString own = own_input_changed() ? own_input_question() : QString();
    const QString question = !typed ? own : own.isEmpty() || own == texts::drop_input_question
                                                ? texts::drop_input_question : texts::two_part(texts::drop_input_question, own);
    // Only the screen's own question is asked when no field was typed. When both are unsaved, two
    // equal texts are asked once and two different ones are joined into one question.
    if (!ask_question(question))
        return false;
    // Asked once: what was typed is dropped.
    fields_->set_changed(false);
    return true;
}

QString record_screen::own_input_question() const { return texts::drop_input_question; }

void record_screen::set_search_result(std::vector<QVariant> keys)
{
    set_search_result(std::move(keys), nullptr);
}

void record_screen::set_search_result(std::vector<QVariant> first, std::shared_ptr<store::key_stream> more)
{
    ensure_opened();
    result_keys_ = std::move(more);
    // result_keys_ keeps the stream alive beside the reader the navigator gets. A null stream
    // means that `first` is already the whole result.
    if (result_keys_)
        navigator().set_result(std::move(first), result_keys_->read);
    else
        navigator().set_result(std::move(first));
    // Puts the result's current row on the record shown, so that the next step goes on from it. If
    // the result does not hold the record, the walk starts at the first row.
    if (machine_.loaded_key().isValid())
        navigator().select_in_result(machine_.loaded_key());
    follow_result();
}

void record_screen::clear_search_result()
{
    result_keys_.reset();
    navigator().clear_result();
    follow_result();
}

void record_screen::follow_result()
{
    // Only a list declared to show the result is read again; others keep the rows they have.
    if (declaration_.list_shows_result && list_grid_)
        guarded([&] { reload_list(); });
}

bool record_screen::search()
{
    if (!search_panel_ || !may_drop_input())
        return false;
    // A box holding what no row could match (an impossible date, a control
    // character, a text longer than its column) is refused at its box.
    if (!search_panel_->check_boxes())
        return false;
    std::vector<QVariant> keys;
    std::shared_ptr<store::key_stream> more;
    try {
        if (declaration_.search_streamed) {
            // The first page's keys now, the rest as they are wanted.
            const std::optional<store::declared_query> query = search_query();
            // Without a list connection there is no table to search, and the search ends without a
            // message.
            if (!query)
                return false;
            more = std::make_shared<store::key_stream>(store::shared_keys(store::keys_near_first(
                *query, [this](const QVariant& after, int size, int most) { return keys_near(after, size, most); })));
            keys = more->read(0, first_result_keys);
            // Fewer than 256 keys are the whole result. With 40 found, the stream is let go and
            // the navigator gets a plain list that never reads further.
            if (qint64(keys.size()) < first_result_keys)
                more.reset();
        } else {
            std::optional<std::vector<QVariant>> found = search_keys();
            if (!found)
                return false;
            keys = std::move(*found);
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // On this path the screen stays on its tab and no record is displayed. Finding nothing clears
    // the former result and still counts as a search that ran.
    if (declaration_.search_stays_on_tab) {
        if (keys.empty())
            clear_search_result();
        else
            set_search_result(std::move(keys), std::move(more));
        return true;
    }
    // Finding nothing here leaves the former result and the record on show as they were.
    if (keys.empty()) {
        show_message(texts::nothing_found);
        return false;
    }
    // Taken before `keys` is moved into the navigator, after which the vector may no longer be
    // read.
    const QVariant first = keys.front();
    set_search_result(std::move(keys), std::move(more));
    display(first);
    tabs_->setCurrentIndex(entry_tab());
    return true;
}

// One step of the streamed search: it bounds a stretch of the register that starts after `after`,
// then applies the search conditions only inside it. The end of the stretch goes back with the
// keys, because a stretch may hold no match at all and still not be the last one.
store::near_keys record_screen::keys_near(const QVariant& after, int size, int most)
{
    connection* conn = rules().list_connection();
    if (!conn)
        return {};
    // The register's next keys so many, each record among them tested.
    store::declared_query query = rules().list_query(*conn, declaration_.table);
    query.after(declaration_.key_column, after);
    // A copy, so that its column, order and limit do not reach the query the conditions are added
    // to below.
    store::declared_query bound = query;
    bound.select({declaration_.key_column}).order_by(declaration_.key_column).limit(1, size - 1);
    store::near_keys found;
    found.last = bound.scalar();
    query.range(declaration_.key_column, QVariant(), found.last);
    query.contains_tested_per_row();
    kit::apply_conditions(query, search_panel_->conditions());
    query.select({declaration_.key_column}).order_by(declaration_.key_column).limit(most);
    if (declaration_.list_distinct)
        query.distinct();
    const routines::record_set rows = query.rows();
    for (const QVariantList& r : rows.rows())
        found.keys.push_back(r.value(0));
    return found;
}

std::optional<store::declared_query> record_screen::search_query()
{
    connection* conn = rules().list_connection();
    if (!conn)
        return std::nullopt;
    // The register's own rows only (its company and scope), as the list tab reads them.
    store::declared_query query = rules().list_query(*conn, declaration_.table);
    kit::apply_conditions(query, search_panel_->conditions());
    query.select({declaration_.key_column}).order_by(declaration_.key_column);
    // A record of several rows is found once.
    if (declaration_.list_distinct)
        query.distinct();
    return query;
}

std::optional<std::vector<QVariant>> record_screen::search_keys()
{
    const std::optional<store::declared_query> query = search_query();
    if (!query)
        return std::nullopt;
    std::vector<QVariant> keys;
    const routines::record_set rows = query->rows();
    for (const QVariantList& r : rows.rows())
        keys.push_back(r.value(0));
    return keys;
}

void record_screen::display(const std::optional<QVariant>& key)
{
    // show_record() goes first: if it throws, the machine still holds the former key and state,
    // matching what is on the screen. A key whose record is gone ends in the empty state, like no
    // key at all.
    if (key && show_record(*key)) {
        machine_.show(*key);
        set_fields_enabled(true);
        refresh_buttons();
        return;
    }
    go_empty();
}

void record_screen::go_empty()
{
    clear_fields();
    machine_.clear();
    // A typed serial box reads "0" while nothing is shown.
    if (declaration_.reg && declaration_.reg->serial && !declaration_.key_box.isEmpty())
        if (auto* box = qobject_cast<QLineEdit*>(fields_->box(declaration_.key_box)))
            box->setText(QStringLiteral("0"));
    // Follows the text set above, and refresh_buttons() follows machine_.clear(), since the
    // buttons are worked out from the new state.
    set_fields_enabled(false);
    refresh_buttons();
}

void record_screen::refresh_buttons()
{
    // Rights first, then the buttons, as enabled_buttons() uses the rights the machine holds.
    // state_changed() runs on each refresh, so also when the window is merely activated and no
    // record has changed.
    machine_.set_rights(rights_now());
    const auto on = machine_.enabled_buttons();
    for (int i = 0; i < record_button_count; ++i)
        buttons_[size_t(i)]->setEnabled(on[size_t(i)]);
    state_changed();
}

bool record_screen::event(QEvent* event)
{
    // Rights are read anew each time the screen becomes active.
    if (event->type() == QEvent::Show)
        ensure_opened();
    if (opened_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
        refresh_buttons();
    return QWidget::event(event);
}

void record_screen::closeEvent(QCloseEvent* event)
{
    // Esc closes the screen too, so both ask here.
    if (!may_drop_input()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The check each button action makes for itself, so a shortcut or a direct call is held to the
// same state and rights as a click.
bool record_screen::allowed(record_button which)
{
    ensure_opened();
    // The rights are read again: an action runs only while its right holds.
    refresh_buttons();
    return machine_.enabled(which);
}

void record_screen::go(step where)
{
    const record_button which = where == step::first      ? record_button::first
                                : where == step::previous ? record_button::previous
                                : where == step::next     ? record_button::next
                                                          : record_button::last;
    if (!allowed(which) || !may_drop_input())
        return;
    guarded([&] {
        // The neighbour in the register's own order, with its row where the
        // rules read both at once.
        const QVariant shown = machine_.loaded_key();
        // The single read applies only to a plain walk to the nearest neighbour. A search result
        // has its own order, and the adjacent rule wants one exact number, so both go through the
        // navigator.
        if ((where == step::next || where == step::previous) && shown.isValid() && !navigator().has_result()
            && declaration_.rule == step_rule::nearest) {
            read_ahead_ = rules().load_beyond(shown, where == step::next);
            if (read_ahead_) {
                // Copied because show_record() empties read_ahead_ while the key is still in use.
                const QVariant key = read_ahead_->first;
                display(key);
                return;
            }
        }
        // Also reached when load_beyond() gave nothing. Next on the last record comes here, and
        // the navigator answers with that last key, so the same record is shown again.
        display(navigator().go(where, shown));
    });
}

void record_screen::append()
{
    if (!allowed(record_button::append) || !may_drop_input())
        return;
    // The machine switches first: clear_fields() looks at adding to keep the loaded row, and the
    // buttons are refreshed from the new state.
    machine_.begin_new();
    clear_fields();
    set_fields_enabled(true);
    refresh_buttons();
    switching_tab_ = true;
    tabs_->setCurrentIndex(entry_tab());
    previous_tab_ = entry_tab();
    switching_tab_ = false;
    prepare_new();
}

void record_screen::show_saved(const QVariant& key)
{
    try {
        if (show_record(key)) {
            machine_.show(key);
            set_fields_enabled(true);
            refresh_buttons();
        } else {
            display(navigator().reshow(key));
        }
    } catch (const db_error& e) {
        // The record is already stored at this point, so a failed read is reported but the list,
        // the focus and the saved notice still follow.
        report_db_error(e);
    }
    if (list_tab_ >= 0)
        guarded([&] { reload_list(); });
    buttons_[size_t(record_button::append)]->setFocus();
    show_notice_text(texts::saved);
}

bool record_screen::save()
{
    // What a grid's open cell holds is saved with the rest.
    kit::commit_open_editors(this);
    // Checked after the open cells are committed and before the boxes, so a user without the right
    // is not told about wrong input.
    if (!allowed(record_button::update))
        return false;
    if (const std::optional<kit::field_refusal> refused = fields_->refused()) {
        show_message(refused->message);
        focus_box(fields_->box(refused->box));
        return false;
    }
    // A record gone meanwhile may be stored as new: at most once per save.
    // Each question the store asks is asked once; the save is then sent
    // again with the answer.
    bool as_new = machine_.adding() || !machine_.loaded_key().isValid();
    // Answers belong to one save; those agreed to in an earlier save must not answer this one's
    // questions.
    agreed_.clear();
    // An attempt that ends in a question the user agrees to is followed by another. Eight attempts
    // bound the loop, after which the save gives up with false.
    for (int attempt = 0; attempt < 8; ++attempt) {
        store::save_outcome outcome;
        try {
            outcome = save_record(as_new);
        } catch (const db_error& e) {
            // The rules' work was rolled back; what was typed stays.
            report_db_error(e);
            return false;
        }
        for (const QString& told : outcome.told)
            show_message(told);
        switch (outcome.what) {
        case store::save_outcome::kind::done:
            // after_save() runs while the boxes still hold what was typed; show_saved() then loads
            // the stored record over it.
            after_save(outcome.key);
            fields_->set_changed(false);
            show_saved(outcome.key);
            return true;
        case store::save_outcome::kind::refused:
            show_refusal(outcome);
            return false;
        case store::save_outcome::kind::confirm:
            // The same question coming back although it was already agreed to ends the save, as
            // sending the same answer again would only repeat it.
            if (agreed_.contains(outcome.answer) || !ask_question(outcome.message, outcome.notice))
                return false;
            agreed_ << outcome.answer;
            break;
        case store::save_outcome::kind::changed:
            show_message(texts::changed_meanwhile);
            // Another station's record wins: the typed changes are dropped and the stored record
            // is loaded, or the last one if it is gone.
            reshow_dropping_input(machine_.loaded_key());
            return false;
        case store::save_outcome::kind::vanished:
            // A save that already creates a record has nothing left to turn into, so vanished ends
            // it here.
            if (as_new
                || !ask_question(declaration_.save_as_new_question.isEmpty() ? texts::save_as_new_question
                                                                              : declaration_.save_as_new_question))
                return false;
            // The save goes on as the creation of a new record.
            machine_.begin_new();
            // The next attempt passes no loaded row, so the rules create the record. The machine
            // keeps the old key, and Cancel after a later refusal tries that key and then falls
            // back to the last record.
            as_new = true;
            break;
        }
    }
    return false;
}

void record_screen::cancel()
{
    if (!allowed(record_button::cancel))
        return;
    // The machine leaves adding before anything is shown, so that go_empty() also drops the loaded
    // row. Cancel itself asks no question about typed input.
    const QVariant back = machine_.cancel();
    fields_->set_changed(false);
    if (!back.isValid()) {
        go_empty();
        return;
    }
    guarded([&] { display(navigator().reshow(back)); });
    buttons_[size_t(record_button::append)]->setFocus();
}

void record_screen::remove()
{
    if (!allowed(record_button::remove))
        return;
    const QVariant key = machine_.loaded_key();
    if (!key.isValid())
        return;
    store::save_outcome outcome;
    try {
        // The use check comes before the question, so the user is not asked to confirm a delete
        // that would be refused.
        const QString refusal = delete_refusal(key);
        if (!refusal.isEmpty()) {
            show_message(refusal);
            return;
        }
        if (!ask_question(declaration_.delete_question.isEmpty() ? texts::delete_question
                                                                 : declaration_.delete_question))
            return;
        outcome = delete_record(key);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    switch (outcome.what) {
    case store::save_outcome::kind::done:
        break;
    case store::save_outcome::kind::refused:
    // A delete has no second round with answers as save() has, so a confirm outcome is shown as a
    // message and ends it.
    case store::save_outcome::kind::confirm:
        if (!outcome.message.isEmpty())
            show_message(outcome.message);
        return;
    case store::save_outcome::kind::vanished:
    case store::save_outcome::kind::changed:
        show_message(texts::changed_meanwhile);
        guarded([&] { display(navigator().reshow(key)); });
        return;
    }
    after_delete();
    fields_->set_changed(false);
    guarded([&] {
        // The navigator is asked only after the store has deleted the record. If a register closes
        // its gaps, deleting 3 of 1 to 5 finds 3 stored again and shows it; otherwise 4 is next.
        const std::optional<QVariant> after = navigator().after_delete(key);
        display(after);
        if (list_tab_ >= 0)
            reload_list();
        // The notice is left out when the register is now empty, and also when a read above
        // failed, since guarded() skips the rest.
        if (machine_.state() == record_state::showing && declaration_.deleted_notice)
            show_notice_text(texts::deleted);
    });
}

// -------------------------------------------------------------- list tab

void record_screen::set_list_source(QAbstractItemModel* model, std::function<QVariant(int)> key_of)
{
    own_list_ = model;
    // `key_of` receives a row of the model itself, not a row of the grid; list_key() translates
    // before calling it.
    own_list_key_ = std::move(key_of);
    if (list_grid_)
        list_grid_->set_source(model);
}

QVariant record_screen::list_key(int view_row) const
{
    // Sorting or filtering in the grid moves rows, so the view row is mapped to its source row
    // first. Without a grid or a matching row the key is invalid.
    const int row = list_grid_ ? list_grid_->source_row(view_row) : -1;
    if (row < 0)
        return {};
    if (own_list_)
        return own_list_key_(row);
    // The rows come from one of three places, each holding its key differently: the screen's own
    // model, the paged query model, or the filled item model with the key stored on the first
    // cell.
    if (list_grid_->source() == list_query_model_)
        return list_query_model_->keyed() ? list_query_model_->key(row)
                                          : list_query_model_->value(row, list_key_column_);
    return list_model_->item(row, 0)->data(Qt::UserRole);
}

void record_screen::select_in_list(const QVariant& key)
{
    if (!list_grid_)
        return;
    const int rows = list_grid_->row_count();
    if (rows == 0)
        return;
    const auto place = [this](int row) {
        // Not selectRow(): right to left it takes the column at the
        // viewport's edge, which a grid not shown yet has none of.
        const QModelIndex cell = list_grid_->proxy()->index(row, 0);
        list_grid_->selectionModel()->setCurrentIndex(cell,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // Among the rows read so far: a long register is not read to its end to
    // find one row.
    if (key.isValid())
        for (int row = 0; row < rows; ++row)
            if (compare_keys(list_key(row), key) == 0) {
                place(row);
                return;
            }
    // The record on show is not in the list: the list stands on its last
    // row when its current row lies before the record, else on its first,
    // and that row's record is the one going back to the card shows.
    const QModelIndex current = list_grid_->currentIndex();
    const int from = current.isValid() ? current.row() : 0;
    // With 3, 5 and 8 in the list and the current row on 5, a shown key of 9 places the list on 8,
    // and a shown key of 4 places it on 3.
    place(key.isValid() && compare_keys(list_key(from), key) < 0 ? rows - 1 : 0);
}

void record_screen::on_tab_changed(int index)
{
    if (switching_tab_)
        return;
    const int from = previous_tab_;
    const bool own_tab = index != entry_tab() && index != list_tab_ && index != search_tab_;
    if (!machine_.tab_allowed(index, entry_tab()) && !(own_tab && declaration_.own_tabs_while_adding)) {
        // A new record is typed on the entry tab only.
        switching_tab_ = true;
        // This call enters on_tab_changed() again; the flag makes that inner call return at once.
        tabs_->setCurrentIndex(entry_tab());
        switching_tab_ = false;
        previous_tab_ = entry_tab();
        return;
    }
    // Set before any reading, so a failed reload does not leave the wrong tab remembered for the
    // next change.
    previous_tab_ = index;
    if (list_tab_ < 0)
        return;
    guarded([&] {
        if (index == list_tab_) {
            reload_list();
            // Follows the reload, as the row to select is looked for among the rows just read.
            select_in_list(machine_.loaded_key());
        } else if (index == entry_tab() && from == list_tab_ && list_grid_->row_count() > 0) {
            const QModelIndex current = list_grid_->currentIndex();
            // Going from the list back to the card shows the record the list stands on. It is
            // loaded only if it differs from the one shown, the user lets typed input go and
            // list_choice_stored() accepts the key; otherwise the card keeps its record.
            const QVariant key = list_key(current.isValid() ? current.row() : -1);
            if (key.isValid() && (!machine_.loaded_key().isValid() || compare_keys(key, machine_.loaded_key()) != 0)
                && may_drop_input() && list_choice_stored(key))
                display(key);
        }
    });
}

} // namespace kavon::record
