#pragma once
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "kit/record/record_machine.h"
#include "kit/record/record_navigator.h"

class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace kavon::record {

// What one register declares to get its record screen: names, captions and
// the few choices in which registers differ at the level of the pattern.
struct record_screen_declaration {
    QString form_name;                 // object name: grid layout files are named after it
    QString caption;                   // window title
    QString entry_tab_caption;         // empty: "ورود اطلاعات"
    bool has_list_tab = true;
    QString list_tab_caption;          // empty: "ليست اطلاعات"
    QString list_grid_name = QStringLiteral("SSDBGrid2");
    QStringList list_headers;          // captions of the list's columns
    bool exit_button = false;          // "خروج" (m_exit) closes the screen
    QString delete_question;           // empty: the common delete question
    step_rule rule = step_rule::nearest;
};

// One line of the list tab: the record's key and the cells shown.
struct list_row {
    QVariant key;
    QStringList cells;
};

// The record (card) screen every register shares: the entry tab holding the
// register's fields above the common button row (first, previous, next,
// last, new, save, cancel, delete), the list tab of every record, any tabs of
// its own; the states empty / showing / adding; rights read on activation;
// navigation that never wraps. A register declares itself and fills in the
// hooks; the screen runs the operations in the common order.
class record_screen : public QWidget {
    Q_OBJECT
public:
    explicit record_screen(record_screen_declaration declaration, QWidget* parent = nullptr);
    ~record_screen() override;

    // The opening load: the opening record (or the empty state) on the entry
    // tab. A register calls it at the end of its constructor.
    void open();

    // The button operations, also reachable from tests and key handlers;
    // each does nothing when its button is disabled.
    void first();
    void previous();
    void next();
    void last();
    void append();
    void update();
    void cancel();
    void remove();

    // Shows the stored record of `key`, as an opener asks an open screen to;
    // refused (false) while a new record is typed. A key no longer stored
    // shows the last record, or the empty state.
    bool show_key(const QVariant& key);

    // A search result the four steps walk instead of the whole register
    // (in the result's order); clearing it lets them walk the register.
    void set_search_result(std::vector<QVariant> keys);
    void clear_search_result();

    QPushButton* button(record_button which) const { return buttons_[size_t(which)]; }
    const record_machine& machine() const { return machine_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableView* list_grid() const { return list_grid_; }
    int entry_tab() const { return 0; }
    int list_tab() const { return list_tab_; }
    const record_screen_declaration& declaration() const { return declaration_; }

signals:
    // The list grid's current row (from 1) and its row count, for the main
    // window's record boxes.
    void list_position_changed(int row, int count);

protected:
    // Where the register puts its fields: the entry tab above the buttons.
    QWidget* entry_fields() const { return entry_fields_; }
    QVBoxLayout* entry_layout() const { return entry_layout_; }
    // Adds a tab of the register's own after the entry and list tabs.
    int add_tab(QWidget* page, const QString& caption);
    record_navigator& navigator();
    record_machine& edit_machine() { return machine_; }

    // --- hooks --------------------------------------------------------------
    virtual record_source& source() = 0;
    // The record shown when the screen opens; the last one by default.
    virtual std::optional<QVariant> opening_key();
    // Fills the fields from the stored record; false when it is not stored.
    virtual bool show_record(const QVariant& key) = 0;
    // Empties every field (the empty state and "new").
    virtual void clear_fields() = 0;
    virtual void set_fields_enabled(bool on) = 0;
    // Readies the fields for a new record (after clear_fields); focus.
    virtual void prepare_new() {}
    // Checks and stores the record on screen (machine().adding() tells new
    // from change), asking what it must; the stored key, or nullopt when
    // nothing was stored (the register has shown why).
    virtual std::optional<QVariant> save_record() = 0;
    // Before the delete question: false when the record may not go (the
    // register has shown why).
    virtual bool may_delete(const QVariant&) { return true; }
    // Deletes the record in one transaction; false when nothing was deleted.
    virtual bool delete_record(const QVariant& key) = 0;
    // Every record for the list tab.
    virtual std::vector<list_row> list_rows() { return {}; }
    // The user's rights now (read at activation and before every action).
    virtual record_rights rights_now() { return {}; }
    // After the state changed (buttons already set): extra enabling.
    virtual void state_changed() {}

    // Shows `key` (or the empty state when it is not stored / nullopt).
    void display(const std::optional<QVariant>& key);
    void go_empty();
    // Re-reads the rights and sets every button.
    void refresh_buttons();
    void reload_list();

    bool event(QEvent* event) override;

private:
    void build();
    bool allowed(record_button which);
    void on_tab_changed(int index);
    void select_in_list(const QVariant& key);
    QVariant list_key(int row) const;

    record_screen_declaration declaration_;
    record_machine machine_;
    std::unique_ptr<record_navigator> navigator_;
    std::array<QPushButton*, record_button_count> buttons_{};
    QTabWidget* tabs_ = nullptr;
    QWidget* entry_fields_ = nullptr;
    QVBoxLayout* entry_layout_ = nullptr;
    QTableView* list_grid_ = nullptr;
    QStandardItemModel* list_model_ = nullptr;
    int list_tab_ = -1;
    int previous_tab_ = 0;
    bool switching_tab_ = false;
};

} // namespace kavon::record
