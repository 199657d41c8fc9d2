#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QAbstractItemModel;
class QStandardItemModel;

namespace kavon {
class connection;
}

namespace kavon::kit {

// The rows of `table` a result grid lists (by its "سريال" column), in its
// order, every row fetched, with `fields` (the serial first), each column
// named by its field for the print forms; null when it lists none.
std::unique_ptr<QStandardItemModel> listed_serial_rows(QAbstractItemModel& listed, connection& conn, short company,
                                                       const QString& table, const QStringList& fields);

} // namespace kavon::kit
