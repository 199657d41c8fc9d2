#pragma once
#include <QString>
#include <functional>

class QObject;

namespace kavon {

class connection;

// Short notifications between the stations of one database, carrying a
// small text on a named channel. On PostgreSQL they travel as NOTIFY and
// reach every connection of the database that listens to the channel (the
// sender's own too), once the sender's transaction commits. SQLite has no
// server: a notification reaches only the listeners of the same database
// file in this process, after the current event.

// Posts `payload` on `channel` (the channel is the system's own word; the
// payload is bound). Throws db_error when the engine refuses it.
void post_notification(connection& conn, const QString& channel, const QString& payload);

// Calls `receive` with the payload of each notification posted on
// `channel` to the database of `conn`, in the thread of `context`, while
// `context` lives. False when the engine refused to listen.
bool listen_notifications(connection& conn, const QString& channel, QObject* context,
                          std::function<void(const QString& payload)> receive);

} // namespace kavon
