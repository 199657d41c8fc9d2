#pragma once
// The report rights and the chosen reports of a user, for the report tree
// tests: written straight into their tables and read back.
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace kavon {
class connection;
}

namespace kavon::test {

// Gives user `serial` of `company` the report right `word` named `name`.
void grant_report(connection& conn, int serial, short company, const QString& word, const QString& name);

// The stored chosen reports, one "serial company software radif name" each,
// by company, user, software and row.
QStringList chosen_reports(connection& conn);

// Stores a chosen report of user `serial` of `company`.
void insert_chosen(connection& conn, int serial, short company, const char* software, int radif,
                   const QString& name);

// The first item of the tree, at any depth, whose text is `text`; null when none.
QTreeWidgetItem* tree_node(QTreeWidget* tree, const QString& text);

} // namespace kavon::test
