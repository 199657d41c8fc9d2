#include "kit/record/table_record_source.h"

#include <QStringList>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::record {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-41, QStringLiteral("table_record_source"), why);
}

} // namespace

table_record_source::table_record_source(connection& conn, const QString& table, const QString& key_column,
                                         scope where)
    : conn_(conn)
{
    const table_def* declared = schema::year().find(table);
    if (!declared)
        refuse(QStringLiteral("no declared table %1").arg(table));
    const column_def* key = declared->column(key_column);
    if (!key)
        refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, key_column));
    table_ = declared->name;
    key_ = key->name;
    numeric_key_ = !key->type.is_text();
    QStringList parts;
    for (const auto& [name, value] : where) {
        const column_def* c = declared->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, name));
        parts << c->name + QStringLiteral(" = ?");
        params_ << value;
    }
    where_ = parts.join(QStringLiteral(" AND "));
}

std::optional<QVariant> table_record_source::single(const QString& select, const QString& extra,
                                                    const QVariantList& extra_params)
{
    QStringList conditions;
    if (!where_.isEmpty())
        conditions << where_;
    if (!extra.isEmpty())
        conditions << extra;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select, table_);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QVariant value = conn_.scalar(sql, params_ + extra_params);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (numeric_key_)
        return QVariant(value.toLongLong());
    return QVariant(value.toString());
}

static QVariant bound_key(const QVariant& key, bool numeric)
{
    return numeric ? QVariant(key.toLongLong()) : QVariant(key.toString());
}

std::optional<QVariant> table_record_source::first_key()
{
    return single(QStringLiteral("MIN(%1)").arg(key_), {}, {});
}

std::optional<QVariant> table_record_source::last_key()
{
    return single(QStringLiteral("MAX(%1)").arg(key_), {}, {});
}

std::optional<QVariant> table_record_source::key_after(const QVariant& key)
{
    return single(QStringLiteral("MIN(%1)").arg(key_), key_ + QStringLiteral(" > ?"), {bound_key(key, numeric_key_)});
}

std::optional<QVariant> table_record_source::key_before(const QVariant& key)
{
    return single(QStringLiteral("MAX(%1)").arg(key_), key_ + QStringLiteral(" < ?"), {bound_key(key, numeric_key_)});
}

bool table_record_source::exists(const QVariant& key)
{
    if (!key.isValid())
        return false;
    return single(key_, key_ + QStringLiteral(" = ? LIMIT 1"), {bound_key(key, numeric_key_)}).has_value();
}

} // namespace kavon::record
