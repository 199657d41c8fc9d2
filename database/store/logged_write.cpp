/*
 * Runs a piece of work, its change stamps and its log row as one transaction. A write_frame opens
 * the transaction and takes the lock, the work runs on the login's connection, and finish writes
 * the stamps and the log before it commits. The writes go through once_more_on_deadlock, so the
 * work can run a second time and should leave nothing behind outside the database. under_scopes
 * and under_lock run their work once, without that retry.
 */
#include "database/store/logged_write.h"

#include <QSysInfo>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/module_log.h"
#include "database/routines/tables_status.h"

namespace kavon::store {

namespace detail {

void busy_meanwhile()
{
    throw db_error(deadlock_error, QStringLiteral("store"), texts::busy_meanwhile);
}

// Keeps the login by reference, so the login must outlive the frame.
struct write_frame::state {
    const login& who;
    transaction tx;
};

write_frame::write_frame(const login& who, const QString& lock) : state_(new state{who, transaction(who.db())})
{
    if (!lock.isEmpty())
        who.db().sql().lock_scope(who.db(), lock);
}

write_frame::~write_frame() { delete state_; }

void write_frame::finish(const std::optional<write_log>& log, const std::vector<int>& stamps)
{
    connection& conn = state_->who.db();
    for (const int s : stamps)
        routines::update_tables_status(conn, routines::status_table(s), state_->who.company);
    if (log) {
        // The first destination that is set wins: module, then table, then station, then the plain
        // system log. A log naming both a module and a table goes to the module alone.
        if (log->module)
            companies::write_module_log_row(conn, *log->module, state_->who.actor, log->amal, log->text);
        else if (!log->table.isEmpty())
            companies::write_log_row_to(conn, log->table, state_->who.actor, state_->who.company, log->amal,
                                        log->text);
        else if (log->station)
            companies::write_log_row(conn, state_->who.actor, log->amal, log->text, *log->station);
        else
            companies::write_log_row(conn, state_->who.actor, log->amal, log->text);
        // Without a module or a table the row above already went to the system log, so this
        // condition keeps it from being written there twice.
        if (log->system_log_too && (log->module || !log->table.isEmpty()))
            companies::write_log_row(conn, state_->who.actor, log->amal, log->text);
    }
    state_->tx.commit();
}

} // namespace detail

void under_scopes(connection& conn, const std::vector<scope_lock>& scopes, const std::function<void(connection&)>& work)
{
    transaction reading(conn);
    lock_scopes(conn, scopes);
    work(conn);
    reading.commit();
}

void under_lock(connection& conn, const QString& lock, const std::function<void(connection&)>& work)
{
    transaction reading(conn);
    conn.sql().lock_scope(conn, lock);
    work(conn);
    reading.commit();
}

void logged_write(const login& who, const QString& lock, const std::function<void(connection&)>& work,
                  const std::optional<write_log>& log, const std::vector<int>& stamps)
{
    once_more_on_deadlock(
        who.db(),
        [&] {
            detail::write_frame frame(who, lock);
            work(who.db());
            frame.finish(log, stamps);
        },
        [] { detail::busy_meanwhile(); });
}

void write_log_row(const login& who, const write_log& log)
{
    logged_write(who, QString(), [](connection&) {}, log);
}

write_log station_row(connection& conn, const QString& amal, const QString& text, const QString& farsi_saz,
                      const QString& stamp)
{
    // The module stays unset and the table empty, which is what lets finish reach its station
    // branch.
    write_log log{amal, text, std::nullopt};
    log.station = companies::log_row_extra{stamp, farsi_saz, QSysInfo::machineHostName(), conn.sql().client_address(conn)};
    return log;
}

void log_station_event(const login& who, const QString& amal, const QString& text, const QString& farsi_saz,
                       const QString& stamp)
{
    write_log_row(who, station_row(*who.conn, amal, text, farsi_saz, stamp));
}

} // namespace kavon::store
