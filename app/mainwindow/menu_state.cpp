/*
 * Keeps two flags per menu entry, visible and enabled, in vectors parallel to the tree's entries,
 * and answers from them what the user can see and choose. Each rule writes the flags directly, so
 * where two rules touch the same flag the later call wins; rights applied after service mode can
 * take back what it gave. Queries either read one entry's own flag or climb its parents up to the
 * bar.
 */
#include "app/mainwindow/menu_state.h"

#include "access/user_rights.h"
#include "app/mainwindow/menu_tree.h"

namespace kavon {

// The tree is kept by reference and must outlive this object.
menu_state::menu_state(const menu_tree& tree)
    : tree_(tree), visible_(tree.entries().size(), true), enabled_(tree.entries().size(), true)
{
    for (const auto& e : tree.entries())
        visible_[e.index] = !e.design_hidden;
}

int menu_state::index(const QString& name) const
{
    return tree_.index_of(name);
}

void menu_state::set_visible(const QString& name, bool on)
{
    // A name the table lacks gives -1 and is skipped.
    const int i = index(name);
    if (i >= 0)
        visible_[i] = on;
}

void menu_state::apply_markers(const menu_markers& markers)
{
    if (markers.single_company) {
        // One company, its users defined elsewhere: no company or user
        // definition and no switching.
        for (const char* name : {"menu_company", "menu_amkan_carbar", "menu_amkan_company_change", "menu_amkan_new_daftar"})
            set_visible(QLatin1String(name), false);
    }
    if (!markers.cinema) {
        set_visible(QStringLiteral("menu_gharar_sanad_other"), false);
        set_visible(QStringLiteral("menu_gharar_sanad_other_"), false);
    }
    if (markers.velmora) {
        set_visible(QStringLiteral("menu_kavon_velmora"), true);
        set_visible(QStringLiteral("menu_kavon_velmora1"), true);
    }
}

void menu_state::apply_rights(const rights_result& rights)
{
    for (const auto& t : rights.targets) {
        const int i = index(t.target);
        if (i < 0)
            continue;
        // A target sets its flag both ways, so applying new rights also gives back what earlier
        // ones took.
        if (t.kind == right_target_kind::menu_item)
            enabled_[i] = t.on;
        else if (t.kind == right_target_kind::module_menu)
            visible_[i] = t.on;
    }
}

void menu_state::enter_service_mode()
{
    set_visible(QStringLiteral("menu_amkan"), true);
    const int i = index(QStringLiteral("menu_amkan_carbar"));
    if (i >= 0)
        enabled_[i] = true;
}

bool menu_state::visible(const QString& name) const
{
    const int i = index(name);
    return i >= 0 && visible_[i];
}

bool menu_state::enabled(const QString& name) const
{
    const int i = index(name);
    return i >= 0 && enabled_[i];
}

bool menu_state::shown(const QString& name) const
{
    // The climb ends at the bar, whose index is -1. An unknown name starts there, skips the loop
    // and is refused by the last line.
    for (int i = index(name); i >= 0; i = tree_.at(i).parent)
        if (!visible_[i])
            return false;
    return index(name) >= 0;
}

bool menu_state::usable(const QString& name) const
{
    if (!shown(name))
        return false;
    for (int i = index(name); i >= 0; i = tree_.at(i).parent)
        if (!enabled_[i])
            return false;
    return true;
}

} // namespace kavon
