#include "documents/chart/chart_tree.h"

#include <QHash>
#include <QTreeWidget>

namespace kavon::documents {

void fill_chart_tree(QTreeWidget* tree, const org_chart& chart)
{
    tree->clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const chart_row& r : chart.rows()) {
        QTreeWidgetItem* item = r.parent.isEmpty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(nodes.value(r.parent));
        item->setText(0, r.node);
        nodes.insert(r.node, item);
    }
    for (QTreeWidgetItem* item : std::as_const(nodes))
        if (item->childCount() > 0)
            item->setExpanded(true);
}

QTreeWidgetItem* find_chart_node(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace kavon::documents
