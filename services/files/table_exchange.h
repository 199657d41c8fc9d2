#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "services/files/recordset_xml.h"

class QSqlQuery;

namespace kavon {

struct column_def;
class work_progress;

// The exchange files that carry a declared table's rows (letters, persons)
// hold every declared column but the replication row id, in ascending name
// order without regard to case, each with its declared type and width.
std::vector<const column_def*> exchange_columns(const QString& table);
QStringList exchange_column_names(const QString& table);
recordset_field exchange_field(const column_def& column);
std::vector<recordset_field> exchange_fields(const QString& table);

// The rows `rows` reads (a value per field, in field order) written one by
// one through `writer`, a stop heard every thousand rows; the number
// written, or -1 once the device refused a write.
qint64 write_exchange_rows(recordset_writer& writer, QSqlQuery& rows, int width, work_progress& progress);

// A value read from an exchange file as it is stored: null (absent from
// its row) becomes the empty text in a text column, an empty picture in a
// picture column and 0 in any other.
QVariant exchange_value(const QVariant& value, const column_def& column);

} // namespace kavon
