#pragma once
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/save_outcome.h"
#include "kit/fields/field_decl.h"
#include "kit/opener.h"
#include "kit/record/record_machine.h"
#include "kit/record/record_navigator.h"
#include "kit/record/record_rules.h"
#include "database/store/register_store.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"

class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace kavon {
class connection;
}
namespace kavon::kit {
class search_panel;
class data_grid;
class declared_fields;
}
namespace kavon::store {
class query_model;
struct key_stream;
struct near_keys;
}

namespace kavon::record {

// What one register declares to get its record screen: names, captions, its
// fields and the few choices in which registers differ at the level of the
// pattern.
struct record_screen_declaration {
    QString form_name;                 // object name: grid layout files are named after it
    QString caption;                   // window title
    QString entry_tab_caption;         // empty: "ورود اطلاعات"
    bool has_list_tab = true;
    QString list_tab_caption;          // empty: "ليست اطلاعات"
    QString list_grid_name = QStringLiteral("SSDBGrid2");
    QStringList list_headers;          // empty: the captions of the listed fields
    // The columns of the list tab read from the register's table, in order
    // (columns no field shows, too); empty: the listed fields' columns.
    QStringList list_columns;
    // Owned columns of the register that no declared field shows: the
    // screen's own widgets fill them, or the register's hooks derive them
    // (a column of the other kind of record blanked, a sort key made from
    // the name). The declaration check takes them as accounted for.
    QStringList hook_columns;
    bool list_distinct = false;        // the table holds several rows per record: each listed once
    bool exit_button = false;          // "خروج" (m_exit) closes the screen
    bool escape_closes = true;         // false: Esc leaves the screen open
    bool deleted_notice = true;        // false: a delete ends without " حذف شد "
    QString delete_question;           // empty: the common delete question
    QString save_as_new_question;      // empty: the common "deleted meanwhile" question
    step_rule rule = step_rule::nearest;

    // The fields; those of tab n > 0 stand on the screen's own tab n,
    // captioned by own_tabs[n - 1], after the list tab.
    std::vector<kit::field_decl> fields;
    QStringList own_tabs;
    // While a new record is typed only the entry tab can be shown, unless
    // the screen's own tabs belong to the record being typed.
    bool own_tabs_while_adding = false;
    // Not empty: the own tabs stand on an inner tab control of this object
    // name on the entry tab, below its fields, and not beside the entry tab.
    QString inner_tabs;
    // Not empty (with `inner_tabs`): the entry tab's declared fields stand
    // on the inner tab control's first tab, of this caption, before the
    // own tabs.
    QString inner_fields_tab{};
    // The register the screen stands on: with it the screen's rules are the
    // declared ones (load, save, delete and list through its store) unless
    // the screen gives its own, and `table` / `key_column` default to it.
    std::shared_ptr<const store::register_decl> reg;
    QString table;                     // the declared table the fields' columns belong to
    QString key_column;                // the column holding the record's key
    QString key_box;                   // the box showing it (a code box)
    // The right that allows new, save and delete; with `tools_right` the
    // tools' change right is needed as well. Empty: always allowed.
    QString right_key;
    bool tools_right = false;
    // Not empty: delete follows this right alone, whatever `right_key`.
    QString delete_right_key{};

    // A search tab after the other tabs when filters are declared: what is
    // typed selects records of `table` whose keys the steps then walk.
    std::vector<kit::filter_decl> search_filters;
    QString search_tab_caption;        // empty: "جستجو"
    // The search tab stands before the list tab (after the entry tab)
    // rather than after every other tab.
    bool search_before_list = false;
    // "محاسبه" only fills the result: the search tab stays in front, the
    // shown record stays, and an empty result says nothing (the steps then
    // walk every record again). Otherwise the first record found is shown
    // on the entry tab, and an empty result is told.
    bool search_stays_on_tab = false;
    // A register of very many records finds the keys of its search a batch
    // at a time: the first page of the result shows once its keys are read,
    // and the list and the steps read more as they reach them (the default
    // search_keys only; a screen that finds its keys itself reads them all).
    bool search_streamed = false;
    QString search_button_caption;     // empty: "جستجو"
    // The search buttons stand under the scrolled criteria, in sight
    // however long the panel grows; otherwise they follow the criteria.
    bool search_buttons_in_sight = false;
    // Widths of the list tab's columns in twips, in order (missing or 0:
    // the grid's own); a grid layout the user saved still wins.
    std::vector<int> list_twips;
    // The list tab lists the search result only, in its order: no row
    // before a search or once the result is cleared. Off: every record.
    // The key column then leads the list (hidden when it is not listed),
    // and `list_twips` counts the columns in that order.
    bool list_shows_result = false;
    // With `list_shows_result`: the listed key column is shown where it is
    // listed, not leading (`list_twips` still count it first).
    bool list_key_in_place = false;
    // The list tab's cells as shown, a page at a time: given the page read
    // (the listed columns, the key among them as the list reads it), each
    // row's cells in that order (a code turned into the name it stands for,
    // an amount formatted). Empty: the values as read.
    std::function<std::vector<QVariantList>(const routines::record_set& page)> list_fill;
};

// The record (card) screen every register shares: the entry tab holding the
// register's fields above the common button row (first, previous, next,
// last, new, save, cancel, delete), the list tab of every record, any tabs of
// its own; the states empty / showing / adding; rights read on activation;
// navigation that never wraps. A register declares its fields and gives its
// rules; the screen runs the operations and the save protocol in the common
// order. The opening load runs when the screen is first shown or used.
class record_screen : public QWidget, public keyed_screen {
    Q_OBJECT
public:
    explicit record_screen(record_screen_declaration declaration, kit::screen_access access = {},
                           QWidget* parent = nullptr);
    ~record_screen() override;

    // The button operations, also reachable from tests and key handlers;
    // each does nothing when its button is disabled. Stepping away from
    // typed, unsaved input asks first.
    void go(step where);
    void append();
    // The save protocol: required fields, the register's own checks, the
    // store; a refusal is shown, a record deleted meanwhile may be saved as
    // new, one changed meanwhile is shown again. True when stored.
    bool save();
    void cancel();
    void remove();

    // Shows the stored record of `key`, as the opener asks an open screen
    // to; refused (false) while typed input is unsaved. A key no longer
    // stored shows the last record, or the empty state.
    bool show_key(const QVariant& key);
    bool show_opened_key(const QVariant& key) override { return show_key(key); }
    // The record to show when the screen opens (the opener's key), instead
    // of the register's last; an unknown key shows the last. A screen that
    // opened while it was being built shows the key's record at once.
    void set_opening_key(const QVariant& key)
    {
        opening_key_ = key;
        if (opened_ && key.isValid())
            show_key(key);
    }
    // The session the declared rules work in (the current login when none
    // is given).
    void set_login(login_state& state) { login_ = &state; }
    // A new record is typed, or a shown one was changed and not saved.
    bool has_unsaved_input() const;

    // A search result the steps walk instead of the whole register (in the
    // result's order); clearing it lets them walk the register.
    void set_search_result(std::vector<QVariant> keys);
    void clear_search_result();
    // The search tab's "جستجو": the records meeting the typed filters become
    // the search result and the first of them is shown; none found is said
    // and changes nothing. False when nothing was found or the search could
    // not run.
    virtual bool search();
    kit::search_panel* search_panel() const { return search_panel_; }
    int search_tab() const { return search_tab_; }

    QPushButton* button(record_button which) const;
    const record_machine& machine() const;
    QTabWidget* tabs() const;
    QTableView* list_grid() const;
    // A declared box by its name (null for an undeclared name).
    QWidget* field(const QString& box) const;
    template <typename T>
    T* field_as(const QString& box) const { return qobject_cast<T*>(field(box)); }
    kit::declared_fields* fields() const { return fields_; }
    int entry_tab() const { return 0; }
    int list_tab() const { return list_tab_; }
    const record_screen_declaration& declaration() const { return declaration_; }
    const kit::screen_access& access() const { return access_; }

signals:
    // The list grid's current row (from 1) and its row count, for the main
    // window's record boxes.
    void list_position_changed(int row, int count);

protected:
    // Where the register puts widgets of its own: the entry tab above the
    // buttons, below the declared fields. Both stand in the entry tab's
    // body, which scrolls while the button row below it stays in view.
    QWidget* entry_fields() const { return entry_fields_; }
    QVBoxLayout* entry_layout() const { return entry_layout_; }
    // The page of the screen's own tab n (1-based) holding its declared
    // fields; null when no field stands there.
    QWidget* own_tab_page(int n) const;
    // Shows the record of `key`, dropping what was typed (a save refused
    // because the record changed meanwhile).
    void reshow_dropping_input(const QVariant& key);
    // Where the screen's own tab n (1-based) stands among the tabs that
    // hold it; -1 when it has none.
    int own_tab_index(int n) const;
    // Brings the screen's own tab n (1-based) to the front of the tabs that
    // hold it.
    void show_own_tab(int n);
    // The inner tab control holding the own tabs (null without one).
    QTabWidget* inner_tabs() const { return inner_tabs_; }
    // A register that reads its list itself a page at a time (a long search
    // result) hands in its model and how a row's key is read; the list tab
    // shows that model as it stands instead of asking list_rows().
    void set_list_source(QAbstractItemModel* model, std::function<QVariant(int source_row)> key_of);
    // Adds a tab of the register's own after the entry, list and declared tabs.
    int add_tab(QWidget* page, const QString& caption);
    // A button of the register's own beside the search tab's search button
    // (after those added before); null without a search tab.
    QPushButton* add_search_button(const QString& name, const QString& text);
    record_navigator& navigator();
    record_machine& edit_machine() { return machine_; }
    // The record as it was loaded (the stale-row check compares with it).
    const std::optional<kit::field_row>& loaded_row() const { return loaded_row_; }
    // The questions agreed to within the save under way (a register that
    // stores its record itself hands them to its store).
    const store::answers& agreed_answers() const { return agreed_; }

    // --- hooks --------------------------------------------------------------
    // The register's rules; the default hooks below work through them.
    // By default the declared rules of the declaration's register.
    virtual record_rules& rules();
    virtual record_source& source() { return rules().keys(); }
    // The record shown when the screen opens; the last one by default.
    virtual std::optional<QVariant> opening_key();
    // Fills the fields from the stored record; false when it is not stored.
    virtual bool show_record(const QVariant& key);
    // After the declared fields were filled from `row`: the register's own
    // widgets.
    virtual void after_show(const kit::field_row&) {}
    // Empties every field (the empty state and "new").
    virtual void clear_fields();
    virtual void set_fields_enabled(bool on);
    // Readies the fields for a new record (after clear_fields); focus.
    virtual void prepare_new();
    // The register's own checks and changes before the store is asked
    // (a company in use keeps its name ...); false stops the save, the
    // register having shown why.
    virtual bool before_save(kit::field_row& row, bool adding);
    // Stores the record on screen through the rules.
    virtual store::save_outcome save_record(bool adding);
    // After a save was stored (before the record is shown again).
    virtual void after_save(const QVariant&) {}
    // Deletes the loaded record through the rules.
    virtual store::save_outcome delete_record(const QVariant& key);
    // Why the record may not go (shown before the question); empty: it may.
    virtual QString delete_refusal(const QVariant& key) { return rules().delete_refusal(key); }
    // After a delete.
    virtual void after_delete() {}
    // Every record for the list tab.
    virtual std::vector<list_row> list_rows();
    // The keys meeting what the search tab holds, in the order the steps
    // walk them; nullopt when the search cannot run. By default the
    // register's table under the panel's conditions, in key order.
    virtual std::optional<std::vector<QVariant>> search_keys();
    // The user's rights now (read at activation and before every action).
    virtual record_rights rights_now();
    // After the state changed (buttons already set): extra enabling.
    virtual void state_changed() {}
    // Input of the register's own widgets typed and not saved.
    virtual bool own_input_changed() const { return false; }
    // What dropping that input would lose, as the question before it is
    // dropped says it (the record's own question unless told otherwise).
    virtual QString own_input_question() const;
    // After the list tab read its rows anew (columns shown again as
    // declared): columns the register shows or hides itself.
    virtual void list_reloaded() {}
    // The record chosen in the list as the entry tab comes back; false
    // keeps the record shown (the register said why: the chosen one is gone).
    virtual bool list_choice_stored(const QVariant&) { return true; }

    // Shows `key` (or the empty state when it is not stored / nullopt).
    void display(const std::optional<QVariant>& key);
    void go_empty();
    // Re-reads the rights and sets every button.
    void refresh_buttons();
    void reload_list();
    // The opening load, once.
    void ensure_opened() const;

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public:
    // As large as the fields need, but never larger than the work area the
    // screen opens in (the main window's area, else the screen's), where the
    // entry tab's body scrolls above its button row.
    QSize sizeHint() const override;

protected:

private:
    void build();
    // Gives `box` the focus, its inner tab brought to the front first.
    void focus_box(QWidget* box);
    // The store's refusal of a save: its message, the store's own word for
    // a value refused (a code no longer standing, a value its column cannot
    // hold) naming the box, then the focus in that box; the screen's labels
    // (a name beside a code) stay as they stood.
    void show_refusal(const store::save_outcome& outcome);
    bool allowed(record_button which);
    // Asks before typed input is dropped; true: go on.
    bool may_drop_input();
    void on_tab_changed(int index);
    void apply_list_widths();
    // The button row stands below the page in front: the entry tab or a
    // page of the record's own.
    void place_buttons();
    void select_in_list(const QVariant& key);
    QVariant list_key(int view_row) const;
    // The list tab over the register's table, read a page at a time.
    void reload_list_query(connection& conn);
    // A list of the search result follows the result at once.
    void follow_result();
    void open_now();
    void show_saved(const QVariant& key);
    // The register's records meeting the search panel's conditions, their
    // keys in key order.
    std::optional<store::declared_query> search_query();
    // At most `most` keys of those among the register's `size` keys after
    // `after`, each record tested (see store::keys_near_first).
    store::near_keys keys_near(const QVariant& after, int size, int most);
    // The result's first keys, the rest read through `more` (null: none left).
    void set_search_result(std::vector<QVariant> first, std::shared_ptr<store::key_stream> more);

    record_screen_declaration declaration_;
    kit::screen_access access_;
    record_machine machine_;
    std::unique_ptr<record_navigator> navigator_;
    std::shared_ptr<store::key_stream> result_keys_;   // a result read as it is wanted
    kit::declared_fields* fields_ = nullptr;
    std::optional<kit::field_row> loaded_row_;
    // The record a step read with its key, shown by the next show_record
    // of that key.
    std::optional<std::pair<QVariant, kit::field_row>> read_ahead_;
    std::array<QPushButton*, record_button_count> buttons_{};
    QTabWidget* tabs_ = nullptr;
    QTabWidget* inner_tabs_ = nullptr;
    QWidget* entry_fields_ = nullptr;
    QVBoxLayout* entry_layout_ = nullptr;
    std::vector<QWidget*> own_pages_;
    QWidget* button_bar_ = nullptr;
    kit::data_grid* list_grid_ = nullptr;
    QStandardItemModel* list_model_ = nullptr;       // rows the register lists itself
    store::query_model* list_query_model_ = nullptr; // rows of the register's table
    int list_key_column_ = -1;
    QAbstractItemModel* own_list_ = nullptr;         // rows the register reads itself
    std::function<QVariant(int)> own_list_key_;
    kit::search_panel* search_panel_ = nullptr;
    QHBoxLayout* search_row_ = nullptr;   // the search button's row
    int search_tab_ = -1;
    int list_tab_ = -1;
    int previous_tab_ = 0;
    bool switching_tab_ = false;
    QVariant opening_key_;
    bool opened_ = false;
    bool opening_ = false;
    std::unique_ptr<record_rules> declared_rules_;
    login_state* login_ = nullptr;
    store::answers agreed_;   // the questions agreed to within the save under way
};

} // namespace kavon::record
