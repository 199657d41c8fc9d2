#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::store {

// Appends `rows` (values in `columns` order) to the declared `table` in the
// caller's open transaction, each value first checked against its declared
// column as every register's save checks it: a date that is no day of the
// calendar, a number beyond its column, a text too long or holding a
// control character is refused before any statement (db_error
// refused_value_error naming the column), so nothing of the rows is
// written. A code of another register the rows name (stored_codes.h) is
// checked under its code change's lock: one that no longer stands is
// refused the same way (the column and the code named). One statement,
// prepared once for every row. Throws db_error for
// an undeclared table or column and for a row of another width.
void insert_checked(connection& conn, const QString& table, const QStringList& columns,
                    const std::vector<QVariantList>& rows);

} // namespace kavon::store
