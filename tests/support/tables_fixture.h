#pragma once
#include <QStringList>

namespace kavon {
class connection;
}

namespace kavon::test {

// The declared tables a test class works on: created once on its database,
// emptied between its tests. The connection must outlive the fixture's use.
class tables_fixture {
public:
    // Creates `tables` (from the year-database declarations) on `conn` and
    // remembers both.
    void create(connection& conn, const QStringList& tables);
    // Takes `tables`, already on `conn`, as the ones to empty.
    void adopt(connection& conn, const QStringList& tables);

    // Deletes every row of the remembered tables, or only of `some`.
    void wipe() const;
    void wipe(const QStringList& some) const;

    const QStringList& tables() const { return tables_; }

private:
    connection* conn_ = nullptr;
    QStringList tables_;
};

} // namespace kavon::test
