#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "database/work_progress.h"
#include "services/files/recordset_xml.h"

class QSqlQuery;

namespace kavon {

class connection;
class whole_file_set;
struct column_def;

// A declared table as its exchange files carry it: every column but a
// replication row id, in ascending order of name, each with its type.
std::vector<const column_def*> exchange_columns(const QString& table);
QStringList exchange_column_names(const QString& table);
recordset_field recordset_field_of(const column_def& c);
std::vector<recordset_field> exchange_fields(const QString& table);

// The rows `rows` reads (a value per field, in field order) written one by
// one through `writer`, a stop heard every 1024 rows; the number written,
// or -1 once the device refused a write.
qint64 write_exchange_rows(recordset_writer& writer, QSqlQuery& rows, int width, work_progress& progress);

// The rows of `sql` (its values `params`) on `db` written as the next file
// of `files`, to stand at `path`, a value per field of `fields` in their
// order, and synced; each 1024 rows told to `progress`, a stop heard
// between them (work_stopped). The rows written, or -1 when the disk
// refused them (the set says why).
qint64 write_select_file(whole_file_set& files, const QString& path, const std::vector<recordset_field>& fields,
                         connection& db, const QString& sql, const QVariantList& params, work_progress& progress);

// A step of `progress` over the records of the file at `path`: they are
// counted for the bar before they are read (none when the file cannot be
// opened), a stop heard between two parts.
void begin_records_step(work_progress& progress, const QString& step, const QString& path);

// How a notice names a set written into `folder`: the folder's full path
// with its closing separator, then `pattern` (the files' names), all in
// capitals, isolated for a Persian sentence (path_in_text), so that its
// leading "/" stays at its start.
QString shown_set_path(const QString& folder, const QString& pattern);

// A value read from an exchange file as it is stored: null (absent from
// its row) becomes the empty text in a text column, an empty picture in a
// picture column and 0 in any other.
QVariant exchange_value(const QVariant& value, const column_def& column);

} // namespace kavon
