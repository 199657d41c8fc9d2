#pragma once
// What a read-only view reads of the year database: those of the fields
// its declaration shows that are columns of a table (a viewer reads what it
// shows, not the costings and bookkeeping of a wide table), named by the
// read's alias; a name looked up by its code as one more column of the
// read; and the rows of a read under their fields' names, each value kept
// in its way, the row's shape made once (kit::field_order).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "kit/fields/field_decl.h"
#include "kit/fields/field_order.h"

namespace kavon {
class connection;
}

namespace kavon::kit {

// Those of `fields` that are columns of table `table`, in declared order.
QStringList table_fields(const QString& table, const QStringList& fields);
// Each of `columns` as "alias.column".
QStringList qualified(const QString& alias, const QStringList& columns);
// The name `name` of the row of `table` whose `code` is the read row's
// `column` (its trailing blanks left out), in the read row's company: the
// least when two rows carry the code, null when none does.
QString name_lookup(const char* table, const char* name, const char* code, const QString& alias, const char* column);

// The rows of a statement selecting `items` (joined by commas) `from` its
// FROM on, with `params` bound.
std::vector<QVariantList> select_rows(connection& conn, const QStringList& items, const char* from, const QVariantList& params);

// A field of a read's row: its name and how its value is kept (none: as read).
struct read_field {
    QString name;
    QVariant (*kept)(const QVariant& value) = nullptr;
};
QVariant kept_trimmed(const QVariant& value);   // its text without its blanks
QVariant kept_whole(const QVariant& value);     // a 64-bit whole number
QVariant kept_int(const QVariant& value);       // a whole number
QVariant kept_flag(const QVariant& value);      // a yes/no as the text "1" or "0" (null: "0")
QVariant kept_exact(const QVariant& value);     // a number as exact decimal text (kit::exact_text)

// The rows of a read as rows of its fields, field i holding value
// `first` + i (the values before and beyond the fields left out: a read
// of a document's lines whose rows carry its header first). Made once (a
// reader's static), it shapes the rows of every read alike.
class read_shape {
public:
    explicit read_shape(std::vector<read_field> fields);
    // Fields of values kept as read.
    explicit read_shape(const QStringList& names);

    field_row row(const QVariantList& values, int first = 0) const;
    std::vector<field_row> rows(const std::vector<QVariantList>& values, int first = 0) const;

private:
    std::vector<read_field> fields_;
    field_order order_;
};

} // namespace kavon::kit
