/*
 * Keeps the launcher declarations by screen name, decides whether the user may open a leaf, and
 * shows a declaration as a tree widget. A click or Enter goes through activate, which marks the
 * node and hands its text to open_leaf; that finds the leaf again in the declaration, asks the
 * tree's rule and opens the screen. Views hold a reference to their declaration, so a declaration
 * must stay at its address for as long as a view lives.
 */
#include "masterdata/lists/launcher_tree.h"

#include <QKeyEvent>
#include <QTimer>
#include <QStyledItemDelegate>
#include <map>
#include <memory>

#include "access/rights_catalogue.h"
#include "access/user_rights.h"
#include "database/connection.h"
#include "database/same_text.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::masterdata {

namespace {

// The map is created at its first use, whichever caller comes first. Declarations sit behind
// pointers so that their addresses hold.
std::map<QString, std::unique_ptr<launcher_declaration>>& launchers()
{
    static std::map<QString, std::unique_ptr<launcher_declaration>> trees;
    return trees;
}

// Rows of the tree's height.
class row_height_delegate : public QStyledItemDelegate {
public:
    row_height_delegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style's width is kept; just the height is replaced.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};

void mark_bold(QTreeWidgetItem* item)
{
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
}

} // namespace

leaf_rule held_keys_rule()
{
    // One missing key refuses. A leaf with an empty key list passes, since there is nothing to
    // fail on.
    return [](const launcher_leaf& leaf) {
        for (const QString& key : leaf.rights)
            if (!has_right(key))
                return false;
        return true;
    };
}

bool holds_report_right(connection& conn, short company, int user_serial, const QString& module_word,
                        const QString& report)
{
    // The query narrows by company and user; the names are compared here, so that same_text
    // decides and not the database's own comparison.
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT name_latin, name_report FROM carbar_report "
                                                          "WHERE company = ? AND serial = ?"),
                                           {company, user_serial}))
        if (same_text(r.at(0).toString(), module_word) && same_text(r.at(1).toString(), report))
            return true;
    return false;
}

// The lead is matched as a case-sensitive prefix: "menu_file" accepts "menu_file1" as well as
// "menu_file12". Both tests must hold on the same row; a matching caption under another menu does
// not count.
bool holds_captioned_right(connection& conn, short company, int user_serial, const QString& caption,
                           const QString& menu_lead)
{
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT name_ability, menu_ability FROM carbar "
                                                          "WHERE company = ? AND serial = ?"),
                                           {company, user_serial}))
        if (r.at(1).toString().startsWith(menu_lead) && same_caption(r.at(0).toString(), caption))
            return true;
    return false;
}

leaf_rule stored_caption_rule(const QString& caption_lead, const QString& menu_lead)
{
    return [caption_lead, menu_lead](const launcher_leaf& leaf) {
        login_state& s = current_login();
        // Without a connection the right can't be read, and the leaf is refused.
        if (!s.shared_connection)
            return false;
        return holds_captioned_right(*s.shared_connection, s.current_company, s.current_user_serial,
                                     caption_lead + leaf.text.trimmed(), menu_lead);
    };
}

leaf_rule report_right_rule(const QString& module_word)
{
    return [module_word](const launcher_leaf& leaf) {
        login_state& s = current_login();
        if (!s.shared_connection)
            return false;
        return holds_report_right(*s.shared_connection, s.current_company, s.current_user_serial, module_word,
                                  leaf.text);
    };
}

const launcher_leaf* find_leaf(const launcher_declaration& tree, const QString& text)
{
    // Just the wanted text is trimmed, so declared texts must carry no outer blanks to be found.
    // With equal texts the first leaf in tree order wins.
    const QString wanted = text.trimmed();
    for (const launcher_root& root : tree.roots)
        for (const launcher_leaf& leaf : root.leaves)
            if (leaf.text == wanted)
                return &leaf;
    return nullptr;
}

std::vector<std::pair<const launcher_leaf*, QString>> leaves_in_order(const launcher_declaration& tree)
{
    // The pointers lead into the declaration's own vectors and end when its roots are replaced.
    std::vector<std::pair<const launcher_leaf*, QString>> out;
    for (const launcher_root& root : tree.roots)
        for (const launcher_leaf& leaf : root.leaves)
            out.emplace_back(&leaf, root.text);
    return out;
}

leaf_outcome open_leaf(const launcher_declaration& tree, const QString& text, QWidget* from)
{
    const launcher_leaf* leaf = find_leaf(tree, text);
    if (!leaf)
        return leaf_outcome::not_a_leaf;
    // The rule is asked before the screen is looked up, so a user without the right hears the
    // refusal even where the leaf has no screen or its screen is not built.
    if (tree.may_open && !tree.may_open(*leaf)) {
        const QString refusal = tree.refusal.isEmpty() ? opener_refusal() : tree.refusal;
        if (tree.refusal_as_notice)
            show_notice(refusal);
        else
            msg_box(refusal);
        return leaf_outcome::refused;
    }
    if (leaf->form.isEmpty())
        return leaf_outcome::not_opened;
    // Tested apart from open_form so that the caller can tell a screen not built from one that did
    // not open.
    if (!form_registry::instance().contains(leaf->form)) {
        kit::say_not_built(from);
        return leaf_outcome::not_built;
    }
    return open_form(leaf->form) ? leaf_outcome::opened : leaf_outcome::not_opened;
}

void add_launcher(launcher_declaration tree)
{
    auto& trees = launchers();
    // Names are keyed in lower case, here and in find_launcher, so their case does not matter.
    const QString key = tree.form.toLower();
    auto it = trees.find(key);
    if (it == trees.end())
        trees.emplace(key, std::make_unique<launcher_declaration>(std::move(tree)));
    else
        *it->second = std::move(tree);
}

const launcher_declaration* find_launcher(const QString& form)
{
    auto& trees = launchers();
    auto it = trees.find(form.toLower());
    return it == trees.end() ? nullptr : it->second.get();
}

launcher_tree_view::launcher_tree_view(const launcher_declaration& tree, const QString& name, QWidget* parent)
    : QTreeWidget(parent), tree_(tree)
{
    setObjectName(name);
    setHeaderHidden(true);
    setMouseTracking(true);   // a leaf's status tip shows while the mouse is over it
    // The view does not take ownership of a delegate; the parent passed here deletes it.
    setItemDelegate(new row_height_delegate(tree.row_height, this));
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
    // A leaf double-clicked opened its screen at the first click; the second
    // brings the tree's window to the front again: the opened screen goes
    // back in front once the click has been taken.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || item->childCount() > 0)
            return;
        const launcher_leaf* leaf = find_leaf(tree_, item->text(0));
        if (!leaf || leaf->form.isEmpty())
            return;
        // The name is copied because the timer fires after this handler has returned. With the
        // view as context, the call is dropped if the view is gone by then.
        const QString form = leaf->form;
        QTimer::singleShot(0, this, [form] { bring_open_form_to_front(form); });
    });
}

void launcher_tree_view::fill()
{
    // Clearing first lets the tree be filled again without doubled nodes; the marks of visited
    // leaves go with the old nodes.
    clear();
    const form_registry& forms = form_registry::instance();
    for (const launcher_root& root : tree_.roots) {
        auto* node = new QTreeWidgetItem(this, {root.text});
        for (const launcher_leaf& leaf : root.leaves) {
            auto* child = new QTreeWidgetItem(node, {leaf.text});
            if (!leaf.form.isEmpty() && !forms.contains(leaf.form))
                child->setStatusTip(0, kit::not_built_text());
        }
        node->setExpanded(tree_.expanded);
    }
}

leaf_outcome launcher_tree_view::activate(QTreeWidgetItem* item)
{
    if (!item)
        return leaf_outcome::not_a_leaf;
    // Marked before the rule is asked, so a refused leaf turns bold too. A root with children gets
    // no mark.
    if (item->childCount() == 0) {
        mark_bold(item);
        if (QTreeWidgetItem* parent = item->parent()) {
            mark_bold(parent);
            parent->setForeground(0, QBrush(Qt::blue));
        }
    }
    return open_leaf(tree_, item->text(0), this);
}

void launcher_tree_view::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With no current node this passes null, which activate answers with not_a_leaf.
        activate(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace kavon::masterdata
