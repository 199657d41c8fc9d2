#pragma once
// The start-up probe: a program started with KAVON_START_PROBE set shows its
// first window and says so, with its caption, on its standard output once
// the window is on the screen and painted; then it runs what it left for
// after the window showed, says "settled", and waits with the window shown
// until its standard input closes. A program timing the start-up
// (bench_cold_start) times the first line and, after the second, reads what
// the process has loaded.
// Header only and Qt only, so that the smallest dialog measured beside the
// program uses the same probe.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>

namespace kavon {

inline bool start_probe_asked() { return qEnvironmentVariableIsSet("KAVON_START_PROBE"); }

// Shows `window`, prints "window shown: <its caption>" once its first paint
// is done, then "settled", and returns once standard input closes (0; 1
// when the window never showed).
inline int run_start_probe(QWidget& window)
{
    // The line goes out from the event loop right after the first paint,
    // before anything the program itself leaves for after it (a filter
    // installed last is asked first, so its call is queued first).
    struct first_paint : QObject {
        bool shown = false;
        bool posted = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !posted) {
                posted = true;
                QMetaObject::invokeMethod(
                    this,
                    [this, watched] {
                        std::printf("window shown: %s\n",
                                    static_cast<QWidget*>(watched)->windowTitle().toUtf8().constData());
                        std::fflush(stdout);
                        shown = true;
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
    } probe;
    window.installEventFilter(&probe);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!probe.shown && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.removeEventFilter(&probe);
    if (!probe.shown)
        return 1;
    // What the program does once its window is up runs before it settles:
    // what is loaded by then is read while the window stays shown.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    std::puts("settled");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace kavon
