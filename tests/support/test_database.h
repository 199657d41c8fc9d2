#pragma once
#include <QStringList>
#include <QTest>
#include <memory>

#include "database/connection.h"
#include "database/year_store.h"
#include "tests/support/test_main.h"   // KAVON_DB_TEST_MAIN
#include "tests/support/usage_places.h"

namespace kavon::test {

// The engine a database test runs on: KAVON_TEST_ENGINE=sqlite|pg.
engine_kind engine_under_test();
QString engine_label();   // "sqlite" or "pg"

// Parameters of a new, empty database on the engine under test (SQLite: a
// file in a temporary folder; PostgreSQL: a new database on the cluster
// named by KAVON_TEST_PG). Throws when the engine cannot be reached, so a
// test never passes silently without its database.
connection_params fresh_database_params();
std::unique_ptr<connection> fresh_database();
// A new, empty database on a second PostgreSQL cluster, named by
// KAVON_TEST_PG_SUBSCRIBER like KAVON_TEST_PG (for replication tests);
// nullptr when it is not set or the engine under test is SQLite.
std::unique_ptr<connection> fresh_subscriber_database();

// Creates the named declared tables (from the year-database declarations).
void create_tables(connection& conn, const QStringList& tables);

// A temporary data root for the test process.
QString temp_data_root();

// Points the embedded store's data root and, on PostgreSQL, the server entry
// at the test cluster; returns the server text to use ("local" or host:port).
QString test_server_text();

// A fiscal year that no other test program running at the same time
// touches. With `create` its (empty) database is made here, trying another
// year when a concurrent program took the name first; without, the year has
// no database.
QString private_year(const server_entry& server, bool create);

} // namespace kavon::test
#include <QApplication>
