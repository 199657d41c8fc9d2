#include "kit/view/view_reads.h"

#include "database/schema.h"
#include "kit/fields/field_order.h"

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
    return QStringLiteral("(SELECT MIN(n.%2) FROM %1 n WHERE n.company = %4.company AND n.%3 = RTRIM(%4.%5))")
        .arg(QString::fromLatin1(table), QString::fromLatin1(name), QString::fromLatin1(code), alias,
             QString::fromLatin1(column));
}

QVariant kept_trimmed(const QVariant& value) { return value.toString().trimmed(); }
QVariant kept_whole(const QVariant& value) { return value.toLongLong(); }
QVariant kept_int(const QVariant& value) { return value.toInt(); }

std::vector<field_row> read_rows(const std::vector<QVariantList>& rows, const std::vector<read_field>& fields)
{
    QStringList names;
    for (const read_field& f : fields)
        names << f.name;
    const field_order order(names);
    std::vector<field_row> out;
    out.reserve(rows.size());
    for (const QVariantList& r : rows)
        out.push_back(order.row([&](int i) {
            const read_field& f = fields[size_t(i)];
            return f.kept ? f.kept(r.at(i)) : r.at(i);
        }));
    return out;
}

std::vector<field_row> read_rows(const std::vector<QVariantList>& rows, const QStringList& names)
{
    const field_order order(names);
    std::vector<field_row> out;
    out.reserve(rows.size());
    for (const QVariantList& r : rows)
        out.push_back(order.row([&r](int i) { return r.at(i); }));
    return out;
}

field_row read_row(const QVariantList& row, const QStringList& names)
{
    return field_order(names).row([&row](int i) { return row.at(i); });
}

} // namespace kavon::kit
