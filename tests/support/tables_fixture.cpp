/*
 * Remembers a connection it does not own and a table list, then empties those tables in list
 * order.
 */
#include "tests/support/tables_fixture.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "tests/support/test_database.h"

namespace kavon::test {

void tables_fixture::create(connection& conn, const QStringList& tables)
{
    create_tables(conn, tables);
    // The list is kept as given: an issued_number that create_tables() added for Kavon_inbox is
    // not in it, so wipe() looks for that table itself.
    adopt(conn, tables);
}

void tables_fixture::adopt(connection& conn, const QStringList& tables)
{
    conn_ = &conn;
    tables_ = tables;
}

void tables_fixture::wipe() const { wipe(tables_); }

void tables_fixture::wipe(const QStringList& some) const
{
    // Before create() or adopt(), wiping does nothing.
    if (!conn_)
        return;
    for (const QString& table : some)
        conn_->exec(QStringLiteral("DELETE FROM %1").arg(table));
    // The cartable's serials start again with its rows.
    if (some.contains(QStringLiteral("Kavon_inbox"), Qt::CaseInsensitive)
        && !some.contains(QStringLiteral("issued_number"), Qt::CaseInsensitive)
        && conn_->sql().table_exists(*conn_, QStringLiteral("issued_number")))
        conn_->exec(QStringLiteral("DELETE FROM issued_number"));
}

} // namespace kavon::test
