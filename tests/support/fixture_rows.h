#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::test {

// Inserts one row into a declared table of the year database: the given
// columns take the given values, every other required column without a
// default takes an empty value of its type (0, '', the empty date, an empty picture). The
// sibling programs' tables are filled this way in tests.
void put_row(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values);

// The same with the values by column name.
void insert_row(connection& conn, const QString& table, const QVariantMap& values);

} // namespace kavon::test
