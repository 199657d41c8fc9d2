#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {

struct login_state;

// The right-key table has 370 slots; the first 311 hold the grantable menu
// rights in lower case, the rest stay empty and match nothing.
constexpr int right_key_slot_count = 370;
const QStringList& grantable_right_keys();   // the 311 filled slots, in order

// Writes the table into the login state once, before the first login.
void fill_right_keys(login_state& state);

// What a right key switches in the main window.
enum class right_target_kind {
    menu_item,        // Enabled of a menu item or submenu title
    module_menu,      // Visible of a module menu of the bar
    toolbar_control,  // Enabled of a toolbar control
    flag              // a right flag read by screens before an action
};

struct right_effect {
    QString key;      // upper case
    right_target_kind kind;
    QString target;   // the item, menu, control or flag name as the window spells it
};

// The fixed effect table (111 keys). A key outside it changes nothing.
const std::vector<right_effect>& right_effects();
// Looks a key up as the rights step does: upper-cased, not trimmed.
const right_effect* find_right_effect(const QString& key);

} // namespace kavon
