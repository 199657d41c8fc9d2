#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "database/schema_builder.h"
#include "database/year_store.h"

namespace kavon {

// The year databases an upgrade of the whole server covers, from the
// server's database names: `account` followed by exactly four digits whose
// year is above 0, newest first.
QStringList listed_year_databases(const QStringList& names);

// The year databases of the server, listed as above.
QStringList server_year_databases(const server_entry& server, int timeout_seconds = 0);

struct year_upgrade_outcome {
    QString database;
    bool ok = false;
    QString error;   // why it failed
};

// Runs the whole upgrade on each database in turn, each on a connection of
// its own that is closed before the next opens; the caller's own connection
// is not touched. A database that cannot be opened or upgraded is reported
// and the run goes on with the next. `progress` hears each name before its
// upgrade starts.
std::vector<year_upgrade_outcome> upgrade_year_databases(const server_entry& server, const QStringList& databases,
                                                         int timeout_seconds, const upgrade_options& options,
                                                         const std::function<void(const QString&)>& progress = {});

} // namespace kavon
