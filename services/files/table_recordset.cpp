/*
 * Maps declared tables to exchange-file columns and streams query results into such files. Names
 * and fields are both derived from one sorted column list, so they agree by index; a query written
 * with them must select its columns in that order, because rows are matched by position alone.
 * Writing reports to the progress object, which is also asked for a stop along the way.
 */
#include "services/files/table_recordset.h"

#include <QSqlError>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>

#include "database/connection.h"
#include "database/schema.h"
#include "services/data/text_helpers.h"
#include "services/files/file_set.h"
#include "database/whole_file.h"

namespace kavon {

// The pointers refer to the schema's own column objects, not to copies, and hold only as long as
// those do.
std::vector<const column_def*> exchange_columns(const QString& table)
{
    std::vector<const column_def*> out;
    for (const column_def& c : schema::year().table(table).columns)
        if (c.name.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) != 0)
            out.push_back(&c);
    std::sort(out.begin(), out.end(), [](const column_def* a, const column_def* b) {
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QStringList exchange_column_names(const QString& table)
{
    QStringList out;
    for (const column_def* c : exchange_columns(table))
        out << c->name;
    return out;
}

recordset_field recordset_field_of(const column_def& c)
{
    recordset_field f;
    f.name = c.name;
    f.nullable = !c.not_null;
    using b = column_type::base;
    switch (c.type.kind) {
    case b::bit: f.type = field_type::boolean; break;
    case b::tinyint: f.type = field_type::byte; break;
    case b::smallint: f.type = field_type::small_integer; break;
    case b::int_: f.type = field_type::integer; break;
    case b::bigint: f.type = field_type::big_integer; break;
    case b::numeric:
    // Money has a fixed shape, 19 digits with 4 after the point, while numeric takes its own: a
    // width of 10 and a scale of 2 give precision 10 and scale 2.
    case b::money:
        f.type = field_type::number;
        f.precision = c.type.kind == b::money ? 19 : c.type.width;
        f.scale = c.type.kind == b::money ? 4 : c.type.scale;
        break;
    case b::real:
    case b::float_: f.type = field_type::real; break;
    case b::datetime: f.type = field_type::date_time; break;
    case b::image: f.type = field_type::binary; break;
    // Kinds not listed above travel as text with their declared width; 0 there means unlimited to
    // the writer.
    default:
        f.type = field_type::text;
        f.max_length = c.type.width;
        break;
    }
    return f;
}

std::vector<recordset_field> exchange_fields(const QString& table)
{
    std::vector<recordset_field> out;
    for (const column_def* c : exchange_columns(table))
        out.push_back(recordset_field_of(*c));
    return out;
}

// `width` must match the writer's field count: columns of the query beyond it are not read, and
// fields beyond it are written as null.
qint64 write_exchange_rows(recordset_writer& writer, QSqlQuery& rows, int width, work_progress& progress)
{
    qint64 count = 0;
    QVariantList values;
    values.reserve(width);
    while (rows.next()) {
        values.clear();
        for (int c = 0; c < width; ++c)
            values << rows.value(c);
        if (!writer.write_row(values))
            return -1;
        if (++count % 1024 == 0) {
            progress.set_done(count);
            progress.check_stop();
        }
    }
    // A read that ended short is no end of the rows: a stop that cancelled
    // the statement stops the work, a failed read (a lost connection, a
    // value the engine could not give) fails the file, so no short file is
    // put in place as though it were whole.
    progress.check_stop();
    if (rows.lastError().isValid())
        return -1;
    // Reports the rows since the last multiple of 1024: for 2500 rows the bar is told 1024, 2048
    // and then 2500.
    progress.set_done(count);
    return count;
}

qint64 write_select_file(whole_file_set& files, const QString& path, const std::vector<recordset_field>& fields,
                         connection& db, const QString& sql, const QVariantList& params, work_progress& progress)
{
    QIODevice* device = files.open(path);
    if (!device)
        return -1;
    qint64 count = 0;
    {
        recordset_writer writer(*device, fields, files.generation());
        QSqlQuery rows = db.exec(sql, params);
        count = write_exchange_rows(writer, rows, int(fields.size()), progress);
        // finish comes first in the test so that the document is closed and the buffer flushed
        // even when the rows failed. It must also precede sync_last, or the last rows would still
        // be in the writer's buffer.
        if (!writer.finish() || count < 0)
            return -1;
    }
    return files.sync_last() ? count : -1;
}

// A value that is present passes unchanged, without conversion to the column's type. Dates and
// booleans are among the columns whose null becomes 0.
QVariant exchange_value(const QVariant& v, const column_def& c)
{
    if (v.isValid() && !v.isNull())
        return v;
    if (c.type.is_text())
        return QString();
    if (c.type.kind == column_type::base::image)
        return QByteArray();
    return 0;
}

void begin_records_step(work_progress& progress, const QString& step, const QString& path)
{
    progress.begin_step(step);
    // Counting reads to the end of the file, so it uses a handle of its own, closed on return; the
    // later read starts from its own beginning.
    QFile file;
    if (open_outside_file(file, path))
        progress.set_units(count_recordset_rows(file, [&] { progress.check_stop(); }));
}

// For display only: in capitals the path may name nothing on a case-sensitive file system.
// "/data/out" with "x*.xml" is shown as "/DATA/OUT/X*.XML", and a blank folder as the current
// directory.
QString shown_set_path(const QString& folder, const QString& pattern)
{
    QString shown = QDir::toNativeSeparators(QDir(folder.trimmed()).absolutePath());
    // A root folder already ends in its separator and must not get a second one.
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    // Isolated, so that it keeps its order inside the Persian sentence.
    return path_in_text((shown + pattern).toUpper());
}

} // namespace kavon
