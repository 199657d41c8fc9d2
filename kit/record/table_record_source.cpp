/*
 * Walks the distinct keys of one table by asking a scoped query for one key at a time. The
 * constructor fixes the scope in base_, and each step runs on its own copy, so no position is held
 * between calls: the caller passes the key it stands on.
 */
#include "kit/record/table_record_source.h"

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::record {

table_record_source::table_record_source(connection& conn, const QString& table, const QString& key_column,
                                         scope where)
    : base_(conn, table)
{
    key_ = base_.column(key_column).name;
    for (const auto& [name, value] : where)
        base_.equal(name, value);
    base_.select({key_});
}

store::declared_query table_record_source::scoped() const
{
    // Returned by value, so the condition exists() adds does not stay in base_.
    return base_;
}

std::optional<QVariant> table_record_source::first_key()
{
    return scoped().first(key_).navigated_key();
}

std::optional<QVariant> table_record_source::last_key()
{
    return scoped().last(key_).navigated_key();
}

std::optional<QVariant> table_record_source::key_after(const QVariant& key)
{
    return scoped().next_after(key_, key).navigated_key();
}

std::optional<QVariant> table_record_source::key_before(const QVariant& key)
{
    return scoped().previous_before(key_, key).navigated_key();
}

bool table_record_source::exists(const QVariant& key)
{
    // No key means no row, answered without a query.
    if (!key.isValid())
        return false;
    return scoped().equal(key_, key).exists();
}

record_source& company_keys(std::unique_ptr<record_source>& held, connection& conn, const QString& table,
                            const QString& key_column, int company, table_record_source::scope more)
{
    if (!held) {
        // The arguments count only while `held` is empty; later calls get the same source back,
        // even with another company.
        more.insert(more.begin(), {QStringLiteral("company"), company});
        held = std::make_unique<table_record_source>(conn, table, key_column, std::move(more));
    }
    return *held;
}

} // namespace kavon::record
