#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "database/store/declared_query.h"
#include "kit/record/record_navigator.h"

namespace kavon {
class connection;
}

namespace kavon::record {

// The keys of a register kept in one declared table: the distinct values of
// its key column among the rows that match the scope (the company, a
// document kind). A register whose rows belong to no company has an empty
// scope. The steps are navigations of a declared query, so table and
// columns must be declared and every value is bound.
class table_record_source : public record_source {
public:
    using scope = std::vector<std::pair<QString, QVariant>>;

    // Throws db_error for an undeclared table or column.
    table_record_source(connection& conn, const QString& table, const QString& key_column, scope where = {});

    std::optional<QVariant> first_key() override;
    std::optional<QVariant> last_key() override;
    std::optional<QVariant> key_after(const QVariant& key) override;
    std::optional<QVariant> key_before(const QVariant& key) override;
    bool exists(const QVariant& key) override;

private:
    store::declared_query scoped() const;

    store::declared_query base_;
    QString key_;
};

// The keys of one company's rows of a table (narrowed further by `more`),
// made on first use and kept in `held`: what a register's rules return
// from keys().
record_source& company_keys(std::unique_ptr<record_source>& held, connection& conn, const QString& table,
                            const QString& key_column, int company, table_record_source::scope more = {});

} // namespace kavon::record
