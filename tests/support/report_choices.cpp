/*
 * Plain SQL and a tree search with which a test sets up a user's report rows and gets the stored
 * choices back as comparable lines of text.
 */
#include "tests/support/report_choices.h"

#include <QTreeWidget>

#include "database/connection.h"

namespace kavon::test {

void grant_report(connection& conn, int serial, short company, const QString& word, const QString& name)
{
    // `word` goes into name_latin while pass_word stays empty; the values are bound in column
    // order, so name comes before word.
    conn.exec(QStringLiteral("INSERT INTO carbar_report (serial, company, name_report, pass_word, name_latin, radif) "
                             "VALUES (?, ?, ?, '', ?, 0)"),
              {serial, company, name, word});
}

QStringList chosen_reports(connection& conn)
{
    QStringList out;
    // The three texts go in through one arg call, so a name holding "%1" stays as written. Serial
    // 3 of company 1 gives a line starting "3 1".
    for (const QVariantList& r : conn.rows(QStringLiteral(
             "SELECT serial, company, software, radif, name_report FROM carbar_report_select "
             "ORDER BY company, serial, software, radif")))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r[0].toInt())
                   .arg(r[1].toInt())
                   .arg(r[2].toString(), r[3].toString(), r[4].toString());
    return out;
}

void insert_chosen(connection& conn, int serial, short company, const char* software, int radif, const QString& name)
{
    conn.exec(QStringLiteral("INSERT INTO carbar_report_select (serial, company, name_report, radif, software) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {serial, company, name, radif, QString::fromLatin1(software)});
}

QTreeWidgetItem* tree_node(QTreeWidget* tree, const QString& text)
{
    // Only column 0 is compared, the default of findItems.
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace kavon::test
