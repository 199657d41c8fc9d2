#include "masterdata/lists/base_tree_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "kit/opener.h"
#include "services/ui/messages.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::masterdata {

namespace {

struct tree_caption {
    const char* tree;
    const char* caption;
};
const tree_caption trees[] = {
    {"file_base", "اطلاعات پايه اشخاص تجاري"},
    {"amval_base", "اطلاعات پايه اموال"},
    {"kavon_auto_base", "اطلاعات پايه اتوماسيون"},
};

// Nodes that open a register's screen rather than a list: the tree, the
// node, the screen, the node's right; the stock base-data right is asked
// as well.
const list_opener screen_nodes[] = {
    {"amval_base", "تعريف كالا", "stock_part", "menu_amval8"},
    {"amval_base", "تعريف انبار", "stock_stock", "menu_amval12"},
};

} // namespace

base_tree_form::base_tree_form(const QString& tree, QWidget* parent) : QWidget(parent)
{
    setObjectName(tree);
    for (const tree_caption& t : trees)
        if (tree == QLatin1String(t.tree))
            setWindowTitle(QString::fromUtf8(t.caption));
    set_child_form(this);
    apply_form_look(this);
    auto* layout = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree_, {windowTitle()});
    for (const list_opener& o : list_openers())
        if (tree == QLatin1String(o.opener))
            new QTreeWidgetItem(root, {QString::fromUtf8(o.place)});
    for (const list_opener& o : screen_nodes)
        if (tree == QLatin1String(o.opener))
            new QTreeWidgetItem(root, {QString::fromUtf8(o.place)});
    tree_->expandAll();
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            open_node(item->text(0));
    });
    resize(330, 340);
}

bool base_tree_form::open_node(const QString& text)
{
    for (const list_opener& o : list_openers())
        if (objectName() == QLatin1String(o.opener) && text == QString::fromUtf8(o.place))
            return open_list_from(objectName(), text, QString::fromLatin1(o.form));
    for (const list_opener& o : screen_nodes)
        if (objectName() == QLatin1String(o.opener) && text == QString::fromUtf8(o.place)) {
            if (!has_right(QString::fromLatin1(o.right_key)) || !has_right(QStringLiteral("menu_stock_base"))) {
                msg_box(opener_refusal());
                return false;
            }
            return open_form(QString::fromLatin1(o.form));
        }
    return false;
}

QStringList base_tree_names()
{
    QStringList out;
    for (const tree_caption& t : trees)
        out << QString::fromLatin1(t.tree);
    return out;
}

} // namespace kavon::masterdata
