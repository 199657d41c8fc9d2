#pragma once
#include <QString>
#include <vector>

namespace kavon {

class menu_tree;
class rights_result;

// Marker files of the installation found at start-up.
struct menu_markers {
    bool single_company = false;   // "password.txt"
    bool cinema = false;           // "cinema.txt"
    bool velmora = false;          // "velmora.txt"
};

// Visible and enabled state of every menu entry, free of widgets. The rules
// are applied in the order the main window meets them: design, marker files,
// the user's rights (again at every company or year change), service mode.
class menu_state {
public:
    explicit menu_state(const menu_tree& tree);

    // Marker files touch Visible only.
    void apply_markers(const menu_markers& markers);
    // Module menus shown or hidden, governed items and submenus enabled or
    // disabled; Visible of items is never touched, so an item hidden by
    // design or by a marker stays hidden whatever the rights say.
    void apply_rights(const rights_result& rights);
    // The hidden service mode of the information screen: the tools menu and
    // the user screen's item are usable whatever the rights say.
    void enter_service_mode();

    bool visible(const QString& name) const;
    bool enabled(const QString& name) const;
    // Visible itself and under visible menus all the way to the bar.
    bool shown(const QString& name) const;
    // Shown, enabled, and under enabled submenus: the user can choose it.
    bool usable(const QString& name) const;

    bool visible_at(int index) const { return visible_.at(index); }
    bool enabled_at(int index) const { return enabled_.at(index); }
    const menu_tree& tree() const { return tree_; }

private:
    void set_visible(const QString& name, bool on);
    int index(const QString& name) const;

    const menu_tree& tree_;
    std::vector<bool> visible_;
    std::vector<bool> enabled_;
};

} // namespace kavon
