/*
 * Turns the tab-separated menu table into a flat vector of entries linked by index: each entry
 * holds its parent's index and the indexes of its children. parse checks each line as it reads it
 * and throws at the first bad one, so a returned tree has passed every check. get parses the
 * compiled-in table once and shares the result; the lookups scan the vector.
 */
#include "app/mainwindow/menu_tree.h"
#include "database/data_lines.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

// Q_INIT_RESOURCE declares a function and has to be used outside any namespace, hence this wrapper
// at global scope.
static void kavon_init_menu_resource()
{
    Q_INIT_RESOURCE(mainwindow_menus);
}

namespace kavon {

namespace {

[[noreturn]] void bad_line(int number, const char* why)
{
    throw std::runtime_error("menu table line " + std::to_string(number) + ": " + why);
}

// A lone "-" stands for an empty field.
QString field(const QString& value)
{
    return value == QLatin1String("-") ? QString() : value;
}

} // namespace

menu_tree menu_tree::parse(const QString& text)
{
    menu_tree tree;
    QHash<QString, int> by_name;
    for_each_data_line(text, [&](int line_number, const QStringList& f) {
        if (f.size() != 8)
            bad_line(line_number, "eight fields expected");
        menu_entry e;
        // Taken before the entry is appended, so the index equals its final position; menu_state
        // relies on this to address its vectors.
        e.index = int(tree.entries_.size());
        if (f[0] != QLatin1String("-")) {
            // A parent must stand on an earlier line, so its index is always lower than the
            // child's. That rules out cycles, and every climb along parent ends at the bar.
            const int parent = by_name.value(f[0].toLower(), -1);
            if (parent < 0)
                bad_line(line_number, "parent not declared before");
            const menu_kind pk = tree.entries_[parent].kind;
            if (pk != menu_kind::module_menu && pk != menu_kind::submenu)
                bad_line(line_number, "parent is not a menu");
            e.parent = parent;
        }
        const QString& kind = f[1];
        if (kind == QLatin1String("menu")) e.kind = menu_kind::module_menu;
        else if (kind == QLatin1String("submenu")) e.kind = menu_kind::submenu;
        else if (kind == QLatin1String("item")) e.kind = menu_kind::item;
        else if (kind == QLatin1String("separator")) e.kind = menu_kind::separator;
        else if (kind == QLatin1String("command")) e.kind = menu_kind::command;
        else bad_line(line_number, "unknown kind");
        e.name = field(f[2]);
        e.caption = field(f[3]);
        e.opens = field(f[4]);
        const QString shown = field(f[5]);
        if (!shown.isEmpty() && shown != QLatin1String("child") && shown != QLatin1String("modal"))
            bad_line(line_number, "shown as is child or modal");
        e.modal = shown == QLatin1String("modal");
        e.right_key = field(f[6]);
        if (f[7] != QLatin1String("shown") && f[7] != QLatin1String("hidden"))
            bad_line(line_number, "design is shown or hidden");
        e.design_hidden = f[7] == QLatin1String("hidden");
        if (e.kind == menu_kind::item && e.name.isEmpty())
            bad_line(line_number, "an item needs a name");
        // Gives any unnamed entry but an item a name of its own. Under a menu "file", the first
        // becomes "file#1"; for the second, "file#1" is taken, so n moves on to 2 and it becomes
        // "file#2".
        if (e.name.isEmpty()) {
            const QString parent_name = e.parent < 0 ? QStringLiteral("bar") : tree.entries_[e.parent].name;
            int n = 1;
            while (by_name.contains(QStringLiteral("%1#%2").arg(parent_name).arg(n).toLower()))
                ++n;
            e.name = QStringLiteral("%1#%2").arg(parent_name).arg(n);
        }
        if (by_name.contains(e.name.toLower()))
            bad_line(line_number, "duplicate name");
        // Keys are lower case, so names differing only in case count as duplicates, in line with
        // index_of.
        by_name.insert(e.name.toLower(), e.index);
        if (e.parent >= 0)
            tree.entries_[e.parent].children.push_back(e.index);
        tree.entries_.push_back(e);
    });
    return tree;
}

const menu_tree& menu_tree::get()
{
    // Built on the first call. If that throws, the static stays uninitialised and the next call
    // tries again.
    static const menu_tree tree = [] {
        kavon_init_menu_resource();
        QFile file(QStringLiteral(":/kavon/mainwindow/menus.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the compiled-in menu table is missing");
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return tree;
}

int menu_tree::index_of(const QString& name) const
{
    for (const auto& e : entries_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.index;
    return -1;
}

const menu_entry* menu_tree::find(const QString& name) const
{
    const int i = index_of(name);
    // The pointer leads into the tree's own vector and is valid only while that tree lives.
    return i < 0 ? nullptr : &entries_[i];
}

std::vector<int> menu_tree::top_level() const
{
    std::vector<int> out;
    for (const auto& e : entries_)
        if (e.parent < 0)
            out.push_back(e.index);
    return out;
}

} // namespace kavon
