/*
 * Carries short texts on named channels along one of two paths, chosen by the connection's engine.
 * On SQLite, listening adds an entry to a list shared by the process, and posting queues a call
 * for each entry matching both file and channel. Otherwise the text goes out through pg_notify and
 * comes back as a signal of the listening connection's driver.
 */
#include "database/dialect_extra_notice.h"

#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSqlDriver>
#include <vector>

#include "database/connection.h"

namespace kavon {

namespace {

// The listeners of this process on SQLite databases, by database file.
struct local_listener {
    QString database;
    QString channel;
    QPointer<QObject> context;
    std::function<void(const QString&)> receive;
};

QMutex local_mutex;
std::vector<local_listener>& local_listeners()
{
    static std::vector<local_listener> listeners;
    return listeners;
}

QString database_key(connection& conn)
{
    const QString file = conn.params().database;
    const QFileInfo info(file);
    // Relative paths and symbolic links to one file give one key; a missing file has an empty
    // canonical path, so its name stands as given.
    return info.exists() ? info.canonicalFilePath() : file;
}

void post_locally(connection& conn, const QString& channel, const QString& payload)
{
    const QString database = database_key(conn);
    QMutexLocker lock(&local_mutex);
    auto& all = local_listeners();
    std::erase_if(all, [](const local_listener& l) { return l.context.isNull(); });
    // Calls are queued, so `receive` runs after the lock is released and may itself post or listen
    // without deadlocking on this non-recursive mutex.
    for (const local_listener& l : all)
        if (l.database == database && l.channel == channel)
            QMetaObject::invokeMethod(
                l.context.data(), [receive = l.receive, payload] { receive(payload); }, Qt::QueuedConnection);
}

} // namespace

void post_notification(connection& conn, const QString& channel, const QString& payload)
{
    if (conn.engine() == engine_kind::sqlite) {
        post_locally(conn, channel, payload);
        return;
    }
    conn.exec(QStringLiteral("SELECT pg_notify(?, ?)"), {channel, payload});
}

bool listen_notifications(connection& conn, const QString& channel, QObject* context,
                          std::function<void(const QString& payload)> receive)
{
    if (!context || !receive)
        return false;
    if (conn.engine() == engine_kind::sqlite) {
        QMutexLocker lock(&local_mutex);
        // Listening twice adds two entries, and each post then arrives twice.
        local_listeners().push_back({database_key(conn), channel, QPointer<QObject>(context), std::move(receive)});
        return true;
    }
    QSqlDriver* driver = conn.db().driver();
    if (!conn.db().isOpen() || !driver)
        return false;
    // Qt refuses a second subscription to one channel, so later listeners share the first.
    if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
        return false;
    QObject::connect(driver, &QSqlDriver::notification, context,
                     [channel, receive = std::move(receive)](const QString& name, QSqlDriver::NotificationSource,
                                                             const QVariant& payload) {
                         // The driver signals for every channel it subscribes to.
                         if (name == channel)
                             receive(payload.toString());
                     });
    return true;
}

} // namespace kavon
