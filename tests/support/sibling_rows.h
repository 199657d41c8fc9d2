#pragma once
#include <QString>
#include <QVariantMap>

namespace kavon {
class connection;
}

namespace kavon::test {

// Inserts one row into a declared table of another module, filling every
// required column the caller does not give with an empty value of its kind
// (0, '', the empty date, an empty picture), so a test names only what it
// looks at.
void insert_row(connection& conn, const QString& table, const QVariantMap& values);

} // namespace kavon::test
