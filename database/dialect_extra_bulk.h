#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace kavon {

class connection;

// Many rows into one table the fastest way the engine offers: PostgreSQL's
// COPY stream, SQLite one prepared statement run again and again. Runs in
// the caller's transaction; table and columns come from the declarations or
// the catalogue, never from outside input.
class bulk_inserter {
public:
    bulk_inserter(connection& conn, const QString& table, const QStringList& columns);
    ~bulk_inserter();
    bulk_inserter(const bulk_inserter&) = delete;
    bulk_inserter& operator=(const bulk_inserter&) = delete;

    // One row, a value per column; an invalid or null QVariant is NULL.
    // Throws db_error.
    void add(const QVariantList& row);
    // Ends the stream; throws db_error when the engine refused any row.
    void finish();

    class engine;   // the engine's own way

private:
    std::unique_ptr<engine> impl_;
};

} // namespace kavon
