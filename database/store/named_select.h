#pragma once
// A read whose rows come back by name: the declared columns of its tables
// taken whole, each further item under a name of its own, so a reader
// takes what it needs by name and never counts positions in a row.
//
//   named_select(QStringLiteral("stock_book s LEFT JOIN file_person p ON ..."))
//       .columns_of(QStringLiteral("s"), QStringLiteral("stock_book"))
//       .item(QStringLiteral("no_person"), QStringLiteral("p.no_person"))
//       .name_by_code(QStringLiteral("stock_name"), {"stock_stock", "name", "serial"}, QStringLiteral("s"), QStringLiteral("stock"))
//       .rows(conn, QStringLiteral("WHERE s.company = ? AND s.serial = ?"), {company, serial});
//
// The statement's text is the program's own (tables, joins, items); every
// value is bound.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::store {

// Where a name is looked up by its code: the table, its name column and
// its code column.
struct name_source {
    QString table;
    QString name;
    QString code;
};

class named_select {
public:
    // The tables read and their joins, each table under its alias.
    explicit named_select(QString from);

    // Every declared column of `table` (read from `alias`) but those of
    // `except`, each under its lower-case name after `prefix`.
    named_select& columns_of(const QString& alias, const QString& table, const QStringList& except = {},
                             const QString& prefix = {});
    // The value of `expression` under `name`.
    named_select& item(const QString& name, const QString& expression);
    // The columns of `alias` under `prefix` + their names.
    named_select& items_of(const QString& alias, const QStringList& columns, const QString& prefix = {});
    // The name `source` gives the code held in `alias`.`column` (its
    // trailing blanks left out) in that row's company: the least when
    // several rows carry the code, NULL when none does.
    named_select& name_by_code(const QString& name, const name_source& source, const QString& alias, const QString& column);

    // The rows the statement's `tail` (its WHERE, ORDER BY and LIMIT, with
    // `?` for each of `params`) selects, each item under its name; a later
    // item of the same name wins.
    std::vector<QVariantMap> rows(connection& conn, const QString& tail, const QVariantList& params) const;

private:
    QString from_;
    std::vector<std::pair<QString, QString>> items_;   // name, expression
};

// The values of `row` whose names begin with `prefix`, under the rest of
// their names.
QVariantMap named_part(const QVariantMap& row, const QString& prefix);

} // namespace kavon::store
