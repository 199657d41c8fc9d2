/*
 * Runs one SQL statement on a pool thread over a connection of its own and posts the answer to the
 * main thread's event queue. The caller's handle and the run share one state, whose mutex guards
 * the cancelled flag and the canceller. The run tests the flag once connected, after the
 * statement, and again just before the answer is delivered.
 */
#include "database/store/background_value.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <atomic>
#include <mutex>

#include "database/connection.h"

namespace kavon::store {

// What cancels a run once its connection is open, and whether it was
// cancelled before that.
struct background_value::state {
    std::mutex mutex;
    std::shared_ptr<statement_cancel> cancel;
    bool cancelled = false;
};

namespace {
std::atomic<int> g_under_way{0};
}

int background_value::under_way()
{
    return g_under_way.load();
}

void background_value::cancel()
{
    const std::lock_guard<std::mutex> hold(state_->mutex);
    state_->cancelled = true;
    if (state_->cancel)
        state_->cancel->cancel();
}

std::shared_ptr<background_value> background_value::start(const connection_params& where, value_statement statement,
                                                          answer done)
{
    auto job = std::make_shared<state>();
    // Counted before queueing, so a run still waiting for a pool thread is under way too.
    ++g_under_way;
    QThreadPool::globalInstance()->start([where, statement = std::move(statement), job, done = std::move(done)] {
        std::optional<QVariant> value;
        std::optional<db_error> failed;
        try {
            const std::unique_ptr<connection> own = connection::open(where);
            {
                // Test and handover share one lock: a cancel either came first and is seen here,
                // or comes later and finds the canceller.
                const std::lock_guard<std::mutex> hold(job->mutex);
                if (job->cancelled) {
                    --g_under_way;
                    return;
                }
                job->cancel = own->canceller();
            }
            if (statement.whole_row) {
                const std::vector<QVariantList> rows = own->rows(statement.sql, statement.params);
                // No row still gives a set value, an empty list; only a failure leaves it unset.
                value = rows.empty() ? QVariantList() : rows.front();
            } else {
                value = own->scalar(statement.sql, statement.params);
            }
        } catch (const db_error& e) {
            failed = e;
        } catch (const std::exception& e) {
            failed = db_error(-1, QStringLiteral("background"), QString::fromLocal8Bit(e.what()));
        }
        // The connection is closed by now; a cancelled run is over.
        bool cancelled = false;
        {
            const std::lock_guard<std::mutex> hold(job->mutex);
            cancelled = job->cancelled;
            job->cancel.reset();
        }
        --g_under_way;
        if (cancelled)
            return;
        if (failed) {
            qWarning("a statement beside the window failed: %s", qPrintable(failed->description()));
            failed = db_error(failed->number(), failed->source(), QString());
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, value, failed, done] {
                {
                    // A cancel may arrive while the answer is queued. The lock is released before
                    // `done` runs, so `done` may itself call cancel() without deadlock.
                    const std::lock_guard<std::mutex> hold(job->mutex);
                    if (job->cancelled)
                        return;
                }
                if (done)
                    done(value, failed);
            },
            Qt::QueuedConnection);
    });
    return std::make_shared<background_value>(job);
}

} // namespace kavon::store
