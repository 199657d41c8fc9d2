/*
 * Builds the column lists and name subqueries of a SELECT, runs it and turns its positional values
 * into named rows. Table, column and alias names enter the statement as text, while `params` are
 * passed apart to be bound. A read_shape pairs values with fields by position alone, so its fields
 * must stand in the order of the selected items.
 */
#include "kit/view/view_reads.h"

#include "database/connection.h"
#include "database/schema.h"
#include "kit/view/number_cells.h"

namespace kavon::kit {

QStringList table_fields(const QString& table, const QStringList& fields)
{
    const table_def& t = schema::year().table(table);
    QStringList declared;
    for (const QString& f : fields)
        if (t.column_index(f) >= 0)
            declared << f;
    return t.column_names_of(declared);
}

QStringList qualified(const QString& alias, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << alias + u'.' + c;
    return out;
}

QString name_lookup(const char* table, const char* name, const char* code, const QString& alias, const char* column)
{
    // MIN keeps the subquery to one value. An `alias` of n would be hidden by the subquery's own
    // n, and the company test would compare a column with itself.
    return QStringLiteral("(SELECT MIN(n.%2) FROM %1 n WHERE n.company = %4.company AND n.%3 = RTRIM(%4.%5))")
        .arg(QString::fromLatin1(table), QString::fromLatin1(name), QString::fromLatin1(code), alias,
             QString::fromLatin1(column));
}

std::vector<QVariantList> select_rows(connection& conn, const QStringList& items, const char* from, const QVariantList& params)
{
    return conn.rows(QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + u' ' + QLatin1String(from), params);
}

QVariant kept_trimmed(const QVariant& value) { return value.toString().trimmed(); }
QVariant kept_whole(const QVariant& value) { return value.toLongLong(); }
QVariant kept_int(const QVariant& value) { return value.toInt(); }
QVariant kept_flag(const QVariant& value) { return value.isNull() ? QStringLiteral("0") : QString::number(value.toInt()); }
QVariant kept_exact(const QVariant& value) { return exact_text(value); }

namespace {

QStringList names_of(const std::vector<read_field>& fields)
{
    QStringList names;
    for (const read_field& f : fields)
        names << f.name;
    return names;
}

} // namespace

// `fields_` is declared before `order_`, so it already holds the moved fields when names_of reads
// it; the member order must stay.
read_shape::read_shape(std::vector<read_field> fields) : fields_(std::move(fields)), order_(names_of(fields_)) {}

read_shape::read_shape(const QStringList& names)
    : fields_(made_of(names, [](const QString& n) { return read_field{n}; })), order_(names)
{
}

// With `first` 3, field 0 takes value 3 and field 1 value 4, so `values` must hold at least
// `first` plus the number of fields.
field_row read_shape::row(const QVariantList& values, int first) const
{
    return order_.row([&](int i) {
        const auto kept = fields_[size_t(i)].kept;
        const QVariant& v = values.at(first + i);
        return kept ? kept(v) : v;
    });
}

std::vector<field_row> read_shape::rows(const std::vector<QVariantList>& values, int first) const
{
    return made_of(values, [this, first](const QVariantList& v) { return row(v, first); });
}

} // namespace kavon::kit
