#include "tests/support/second_station.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlDriver>
#include <QThread>
#include <QDeadlineTimer>
#include <atomic>
#include <memory>
#include <sqlite3.h>

namespace kavon::test {

namespace {

// What the main thread sees of the second station's connection.
struct station_state {
    QSemaphore started;
    std::atomic<int> backend{0};        // PostgreSQL: its server process
    std::atomic<bool> waiting{false};   // SQLite: its busy handler ran
    qint64 busy_timeout = 0;
    QElapsedTimer busy_since;
};

// The SQLite busy handler of the second station: waits as the connection's
// own busy time-out does (retries until it has waited that long) and says
// that the station has reached a held lock.
int note_busy(void* context, int count)
{
    auto* state = static_cast<station_state*>(context);
    if (count == 0)
        state->busy_since.start();
    state->waiting = true;
    if (state->busy_since.elapsed() >= state->busy_timeout)
        return 0;
    sqlite3_sleep(2);
    return 1;
}

void watch_lock_waits(connection& conn, station_state& state)
{
    if (conn.engine() == engine_kind::postgres) {
        state.backend = conn.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        return;
    }
    const QVariant handle = conn.db().driver()->handle();
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    state.busy_timeout = lock_wait_milliseconds(conn.params().timeout_seconds);
    sqlite3_busy_handler(raw, note_busy, &state);
}

// Whether the second station waits on a lock now.
bool station_waits(const connection_params& params, station_state& state, std::unique_ptr<connection>& observer)
{
    if (params.engine != engine_kind::postgres)
        return state.waiting;
    if (!observer)
        observer = connection::open(params);
    return observer
               ->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"),
                        {state.backend.load()})
               .toInt()
        > 0;
}

} // namespace

QThread* start_second_station(const connection_params& params, QString& failure,
                              std::function<void(connection&)> work)
{
    // The thread may still release after this function returned.
    auto state = std::make_shared<station_state>();
    QThread* other = QThread::create([params, &failure, work = std::move(work), state] {
        try {
            auto conn = connection::open(params);
            watch_lock_waits(*conn, *state);
            state->started.release();
            work(*conn);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            state->started.release();
        }
    });
    other->start();
    state->started.acquire();
    // Returns once the work waits on the held lock, or has ended without.
    std::unique_ptr<connection> observer;
    QElapsedTimer clock;
    clock.start();
    while (!station_waits(params, *state, observer) && clock.elapsed() < 60000)
        if (other->wait(QDeadlineTimer(2)))
            break;   // the work ended without waiting
    return other;
}

bool while_first_holds(connection& conn, QString& failure, const std::function<void()>& mine,
                       std::function<void(connection&)> theirs)
{
    transaction tx(conn);
    mine();
    QThread* other = start_second_station(conn.params(), failure, std::move(theirs));
    tx.commit();
    if (!other->wait(60000))
        return false;
    delete other;
    return true;
}

} // namespace kavon::test
