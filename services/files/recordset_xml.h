#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace kavon {

// The exchange files that peers read and write (letters, persons, assets,
// grid exports) are persisted record sets in XML: a schema part naming each
// column with its type, then one `z:row` element per record whose
// attributes hold the values; a null value is an absent attribute.

enum class field_type { text, integer, small_integer, byte, big_integer, number, real, boolean, date_time, binary };

struct recordset_field {
    QString name;
    field_type type = field_type::text;
    int max_length = 0;   // text: the column's width (0: unlimited)
    int precision = 0;    // number
    int scale = 0;        // number
    bool nullable = true;
};

// Writes the schema first, then rows as the caller hands them over, straight
// to the device (a million rows never sit in memory twice). A file of a set
// of exchange files carries the set's `generation` (hex digits) in a comment
// at its head, which every reader of the format passes over: files of one
// set carry the same one (recordset_generation).
class recordset_writer {
public:
    recordset_writer(QIODevice& out, std::vector<recordset_field> fields, const QByteArray& generation = {});
    ~recordset_writer();
    // One record, a value per field in field order; an invalid or null
    // QVariant is written as null. False once the device refused a write.
    bool write_row(const QVariantList& values);
    // Closes the document; false when any write failed.
    bool finish();

private:
    void put(const QByteArray& bytes);
    QIODevice& out_;
    std::vector<recordset_field> fields_;
    std::vector<QByteArray> attribute_names_;
    QByteArray buffer_;
    bool failed_ = false;
    bool finished_ = false;
};

struct recordset_read_result {
    std::vector<recordset_field> fields;   // as the file declares them, mapped onto the accepted names
    std::vector<QVariantList> rows;        // a value per field; null values are invalid QVariants
    QString error;                         // empty when the file was read whole; in Persian (a damaged
                                           // file: the line and column where it is)
    bool ok() const { return error.isEmpty(); }
};

// Reads a persisted record set. The file is streamed; a document type
// declaration or entity is refused. Column names are matched without regard
// to case onto `accepted` (the declared columns the caller will bind them
// to) and take that spelling; a name outside `accepted` refuses the file, so
// a file's names never reach a statement. An empty `accepted` takes the
// file's own names. `on_row`, when given, receives each record instead of
// collecting it, and may stop the read by returning false.
recordset_read_result read_recordset(QIODevice& in, const QStringList& accepted = {},
                                     const std::function<bool(const QVariantList&)>& on_row = {});

// About how many records a persisted record set holds, for a progress bar
// before the file is read: its row elements counted in its bytes, without
// parsing them (a fraction of a read's time). The device is read to its end,
// `between` called after each part of it (a megabyte).
qint64 count_recordset_rows(QIODevice& in, const std::function<void()>& between = {});

// The generation a recordset_writer wrote at the head of the file `in`
// reads from its start, empty for a file without one (a peer's or an older
// version's file).
QByteArray recordset_generation(QIODevice& in);

} // namespace kavon
