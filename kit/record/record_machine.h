#pragma once
#include <QVariant>
#include <array>

namespace kavon::record {

// The three states every record screen is in.
enum class record_state {
    empty,     // nothing to show: only "new" is offered
    showing,   // a stored record is shown (and may be edited and saved again)
    adding     // a new record is being typed
};

// The record buttons of the common button row.
enum class record_button { first, previous, next, last, append, update, cancel, remove };
constexpr int record_button_count = 8;

// What the user may do on the screen, read each time the screen is
// activated. A right missing here keeps its buttons disabled in every state,
// and the action refuses to run even when reached another way.
struct record_rights {
    bool may_change = true;   // new, save and cancel
    bool may_delete = true;   // delete
};

// The widget-free state machine of a record screen: its state, the key of
// the stored record last shown (kept through "new" so cancel can return to
// it), which buttons are enabled, and which tab may be shown.
class record_machine {
public:
    record_state state() const { return state_; }
    bool adding() const { return state_ == record_state::adding; }
    // The key of the stored record shown (or shown before "new"); invalid
    // when none.
    const QVariant& loaded_key() const { return loaded_; }

    void show(const QVariant& key);   // -> showing
    void clear();                     // -> empty, loaded key forgotten
    void begin_new();                 // -> adding, loaded key kept
    // Leaves adding: the key to show again (invalid when there is none, and
    // the screen clears itself).
    QVariant cancel();

    void set_rights(const record_rights& rights) { rights_ = rights; }
    const record_rights& rights() const { return rights_; }

    // Enabled as the state and the rights decide.
    bool enabled(record_button button) const;
    std::array<bool, record_button_count> enabled_buttons() const;
    // The entry fields are editable while a record is shown or typed.
    bool fields_enabled() const { return state_ != record_state::empty; }
    // While a new record is typed only the entry tab can be shown.
    bool tab_allowed(int tab, int entry_tab = 0) const { return !adding() || tab == entry_tab; }

private:
    record_state state_ = record_state::empty;
    QVariant loaded_;
    record_rights rights_;
};

} // namespace kavon::record
