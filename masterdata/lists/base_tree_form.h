#pragma once
#include <QStringList>
#include <QWidget>

#include "masterdata/lists/launcher_tree.h"

class QTreeWidget;

namespace kavon::masterdata {

// A base-data tree: the window of one launcher declaration, its one tree
// `TreeView1` built from the declaration. Opening a leaf (a click or
// Enter) checks the tree's rule before the leaf's screen opens.
class base_tree_form : public QWidget {
    Q_OBJECT
public:
    // `tree` is the name of a declared tree (add_launcher): file_base,
    // amval_base, kavon_auto_base ...
    explicit base_tree_form(const QString& tree, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    // Opens the node with that text; false when nothing opened.
    bool open_node(const QString& text);

private:
    launcher_tree_view* tree_ = nullptr;
};

// The form names of masterdata's own trees.
QStringList base_tree_names();
// Declares masterdata's own trees: the party and the asset base data.
void declare_base_trees();

} // namespace kavon::masterdata
