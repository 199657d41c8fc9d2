#pragma once
#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace kavon::masterdata {

// A base-data tree: one node per list screen it opens, in the order of the
// openers' table. Opening a node (double click or Enter) checks the right
// "اطلاعات پايه - " followed by the node's text before the list opens.
class base_tree_form : public QWidget {
    Q_OBJECT
public:
    // `tree` is the tree's form name: file_base, amval_base or kavon_auto_base.
    explicit base_tree_form(const QString& tree, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    // Opens the node with that text; false when nothing opened.
    bool open_node(const QString& text);

private:
    QTreeWidget* tree_ = nullptr;
};

// The form names of the three trees.
QStringList base_tree_names();

} // namespace kavon::masterdata
