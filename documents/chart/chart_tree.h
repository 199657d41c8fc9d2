#pragma once
#include <QString>

#include "documents/chart/org_chart.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kavon::documents {

// Fills a tree with a chart: roots and children in the rows' order, the
// text as the node's key; every node with children expanded.
void fill_chart_tree(QTreeWidget* tree, const org_chart& chart);
// The node of the tree holding `text`, or null.
QTreeWidgetItem* find_chart_node(QTreeWidget* tree, const QString& text);

} // namespace kavon::documents
