#pragma once
#include <QString>
#include <vector>

namespace kavon {

enum class menu_kind {
    module_menu,   // a menu of the bar, shown or hidden by its right
    submenu,       // a menu inside a menu
    item,          // opens one screen
    separator,
    command        // an item of the bar itself (Exit)
};

struct menu_entry {
    int index = 0;
    int parent = -1;            // -1: the menu bar
    menu_kind kind = menu_kind::item;
    QString name;               // unique; unnamed separators get "<parent>#<n>"
    QString caption;            // as shown, trailing blanks kept
    QString opens;              // the screen an item opens
    bool modal = false;         // how that screen comes up (the screen decides)
    QString right_key;          // empty: no right governs the entry
    bool design_hidden = false;
    std::vector<int> children;
};

// The main window's menu bar as declared in the compiled-in menu table.
class menu_tree {
public:
    static const menu_tree& get();
    // Throws std::runtime_error naming the line on a malformed table.
    static menu_tree parse(const QString& text);

    const std::vector<menu_entry>& entries() const { return entries_; }
    const menu_entry& at(int index) const { return entries_.at(index); }
    // Names compared without case, as the window's item names are.
    int index_of(const QString& name) const;
    const menu_entry* find(const QString& name) const;
    std::vector<int> top_level() const;

private:
    std::vector<menu_entry> entries_;
};

} // namespace kavon
