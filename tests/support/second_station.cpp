#include "tests/support/second_station.h"

#include <QSemaphore>
#include <QThread>
#include <memory>

namespace kavon::test {

QThread* start_second_station(const connection_params& params, QString& failure,
                              std::function<void(connection&)> work)
{
    // The thread may still release after this function returned.
    auto started = std::make_shared<QSemaphore>();
    QThread* other = QThread::create([params, &failure, work = std::move(work), started] {
        try {
            auto conn = connection::open(params);
            started->release();
            work(*conn);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            started->release();
        }
    });
    other->start();
    started->acquire();
    QThread::msleep(300);   // let the work reach the lock
    return other;
}

} // namespace kavon::test
