#pragma once
#include <QString>
#include <QStringList>

namespace kavon {

class connection;

namespace maintenance {

// -1 when the year database takes part in replication (it has a
// publication), else 0; always 0 on SQLite, which does not replicate.
short replication_marker(connection& conn);

struct replication_outcome {
    QStringList keyed;       // tables given a `rowguid` key
    QStringList published;   // tables added to the publication
    QString error;           // the first refusal, which ended the run
};

// Adds every table not yet published to the database's first publication,
// giving it a generated `rowguid` key first when it has neither that
// column nor a primary key. Tables handled before a refusal keep their key
// and their place in the publication; the next run goes on with the rest.
replication_outcome prepare_replication(connection& conn);

} // namespace maintenance
} // namespace kavon
