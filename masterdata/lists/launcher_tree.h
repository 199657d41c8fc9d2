#pragma once
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <utility>
#include <vector>

class QTreeWidgetItem;

namespace kavon {
class connection;
}

namespace kavon::masterdata {

// A tree that opens screens, declared as data: roots with their leaves, each
// leaf naming the screen it opens, and a rule for the whole tree deciding
// whether the user may open a leaf. The base-data trees and the report trees
// are such declarations.
struct launcher_leaf {
    QString text;        // the node's text; a report's name in a report tree
    QString form;        // the screen it opens (empty: nothing)
    QStringList rights;  // the keys the held-keys rule asks, every one
};

struct launcher_root {
    QString text;
    std::vector<launcher_leaf> leaves;
};

// Whether the current user may open a leaf.
using leaf_rule = std::function<bool(const launcher_leaf&)>;

struct launcher_declaration {
    QString form;      // the tree's own screen
    QString caption;   // its window title
    std::vector<launcher_root> roots;
    leaf_rule may_open;        // unset: every leaf opens
    QString refusal;           // shown when the rule refuses (empty: opener_refusal())
    bool refusal_as_notice = false;   // a one-line notice rather than the message form
    bool expanded = true;      // the tree opens with its roots expanded
    int row_height = 25;       // pixels
    QString software;          // report trees: the software code of the chosen reports
};

// The rule of the base-data trees: the user holds every key of the leaf.
leaf_rule held_keys_rule();

// A rule asked of the database at each click, so that a right granted or
// taken while the user works counts at once: a `carbar` row of the current
// user in the current company whose caption is `caption_lead` followed by
// the leaf's text, every kaf (either form) left out of both, and whose
// menu name begins with `menu_lead`.
leaf_rule stored_caption_rule(const QString& caption_lead, const QString& menu_lead);
bool holds_captioned_right(connection& conn, short company, int user_serial, const QString& caption,
                           const QString& menu_lead);

// The rule of the report trees: a report right of the current user in the
// current company (`carbar_report`) for the tree's module word and the
// report's name, both compared as same_text does, so names typed with either
// form of kaf match.
leaf_rule report_right_rule(const QString& module_word);
bool holds_report_right(connection& conn, short company, int user_serial, const QString& module_word,
                        const QString& report);

// The leaf whose text is `text` (trimmed); nullptr for a root or an unknown
// text.
const launcher_leaf* find_leaf(const launcher_declaration& tree, const QString& text);
// Every leaf in tree order with its root's text.
std::vector<std::pair<const launcher_leaf*, QString>> leaves_in_order(const launcher_declaration& tree);

enum class leaf_outcome {
    opened,
    not_a_leaf,   // a root or an unknown text: nothing tested, nothing opened
    refused,      // the rule refused; its refusal was shown
    not_built,    // the screen is not built yet; said in the status bar from `from`
    not_opened    // the opener did not open it
};
// What a click on the node of that text does: a leaf is tested by the
// tree's rule, then its screen opens.
leaf_outcome open_leaf(const launcher_declaration& tree, const QString& text, QWidget* from = nullptr);

// The trees by their screen's name. Adding a tree of a name already known
// replaces its declaration in place.
void add_launcher(launcher_declaration tree);
const launcher_declaration* find_launcher(const QString& form);

// The tree widget of a declaration: a click on a node (or Enter) marks it,
// a leaf bold and its root bold and blue, marks that last until the screen
// closes, and opens the node's leaf. Leaves whose screens are not built yet
// carry the not-built status tip.
class launcher_tree_view : public QTreeWidget {
    Q_OBJECT
public:
    launcher_tree_view(const launcher_declaration& tree, const QString& name, QWidget* parent = nullptr);

    // Builds the declaration's roots and leaves.
    void fill();
    // Marks the node and opens its leaf.
    leaf_outcome activate(QTreeWidgetItem* item);
    const launcher_declaration& declaration() const { return tree_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const launcher_declaration& tree_;
};

} // namespace kavon::masterdata
