#include "masterdata/lists/base_tree_form.h"

#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "masterdata/lists/list_definitions.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::masterdata {

namespace {

// A tree, its window title, its root, its leaves' order and whether
// a refused leaf is said in a notice rather than the message form.
struct tree_caption {
    const char* tree;
    const char* caption;
    // The root's text (null: the caption) and the leaves' order (empty:
    // the lists first, then the screens).
    const char* root = nullptr;
    std::vector<const char*> order{};
    bool refusal_as_notice = false;
    // Where a leaf's right is read from the stored rights at each click:
    // the lead of its caption (null: the rights held since the login).
    const char* right_caption = nullptr;
};
const tree_caption trees[] = {
    {"file_base", "اطلاعات پايه اشخاص تجاري", "اطلاعات پايه", {}, true, "اطلاعات پايه - "},
    {"amval_base", "اطلاعات پايه اموال و دارايي ثابت", "اطلاعات پايه",
     {"تعريف معاونت", "تعريف اداره كل", "تعريف شعبه", "تعريف ساختمان", "تعريف اتاق", "تعريف شاخص اموال",
      "تعريف پرسنل", "تعريف كالا", "تعريف واحد کالا", "تعريف طبقه بندي کالا", "تعريف گروه بندي کالا", "تعريف انبار",
      "تعريف معين اموال"}},
};

// Nodes that open a register's screen rather than a list: the tree, the
// node, the screen, the node's right; the stock base-data right is asked
// as well.
const list_opener screen_nodes[] = {
    {"amval_base", "تعريف كالا", "stock_part", "menu_amval8"},
    {"amval_base", "تعريف انبار", "stock_stock", "menu_amval12"},
};
// Nodes that open a screen under the node's right alone.
const list_opener own_screen_nodes[] = {
    {"amval_base", "تعريف معين اموال", "amval_moein", "menu_amval13"},
};

} // namespace

base_tree_form::base_tree_form(const QString& tree, QWidget* parent) : QWidget(parent)
{
    setObjectName(tree);
    static const launcher_declaration none;
    const launcher_declaration* declared = find_launcher(tree);
    const launcher_declaration& d = declared ? *declared : none;
    setWindowTitle(d.caption);
    set_child_form(this);
    apply_form_look(this);
    auto* layout = new QVBoxLayout(this);
    tree_ = new launcher_tree_view(d, QStringLiteral("TreeView1"), this);
    tree_->fill();
    layout->addWidget(tree_);
    // Tall enough to show every node of an expanded tree.
    int rows = 0;
    for (const launcher_root& root : d.roots)
        rows += 1 + int(root.leaves.size());
    resize(330, std::max(340, rows * d.row_height + 40));
}

bool base_tree_form::open_node(const QString& text)
{
    return open_leaf(tree_->declaration(), text, tree_) == leaf_outcome::opened;
}

QStringList base_tree_names()
{
    QStringList out;
    for (const tree_caption& t : trees)
        out << QString::fromLatin1(t.tree);
    return out;
}

void declare_base_trees()
{
    for (const tree_caption& t : trees) {
        launcher_declaration d;
        d.form = QString::fromLatin1(t.tree);
        d.caption = QString::fromUtf8(t.caption);
        d.may_open = t.right_caption ? stored_caption_rule(QString::fromUtf8(t.right_caption), QStringLiteral("menu_file"))
                                     : held_keys_rule();
        d.refusal_as_notice = t.refusal_as_notice;
        launcher_root root{t.root ? QString::fromUtf8(t.root) : d.caption, {}};
        for (const list_opener& o : list_openers())
            if (d.form == QLatin1String(o.opener))
                root.leaves.push_back({QString::fromUtf8(o.place), QString::fromLatin1(o.form),
                                       {QString::fromLatin1(o.right_key)}});
        for (const list_opener& o : screen_nodes)
            if (d.form == QLatin1String(o.opener))
                root.leaves.push_back({QString::fromUtf8(o.place), QString::fromLatin1(o.form),
                                       {QString::fromLatin1(o.right_key), QStringLiteral("menu_stock_base")}});
        for (const list_opener& o : own_screen_nodes)
            if (d.form == QLatin1String(o.opener))
                root.leaves.push_back({QString::fromUtf8(o.place), QString::fromLatin1(o.form),
                                       {QString::fromLatin1(o.right_key)}});
        if (!t.order.empty()) {
            const auto place = [&](const launcher_leaf& leaf) {
                const auto at = std::find_if(t.order.begin(), t.order.end(),
                                             [&](const char* text) { return leaf.text == QString::fromUtf8(text); });
                return at - t.order.begin();
            };
            std::stable_sort(root.leaves.begin(), root.leaves.end(),
                             [&](const launcher_leaf& a, const launcher_leaf& b) { return place(a) < place(b); });
        }
        d.roots.push_back(std::move(root));
        add_launcher(std::move(d));
    }
}

} // namespace kavon::masterdata
