#pragma once
// The start the asset benchmarks share: the offscreen platform unless one
// is named, the second run of the program ("--screen") handed to its
// screen side, the card count from the first argument (default 100,000),
// a fresh database with the benchmark's tables filled, every question
// answered yes; then the measurements, with a record of whether every
// answer they checked was right.
#include <QApplication>
#include <cstdio>
#include <functional>
#include <memory>

#include "database/connection.h"
#include "services/ui/messages.h"
#include "tests/support/test_database.h"

namespace kavon::bench {

// Whether every checked answer was right; the first wrong one is printed.
struct answers {
    bool sound = true;
    void holds(bool ok, const char* what)
    {
        if (!ok && sound)
            std::printf("wrong: %s\n", what);
        sound = sound && ok;
    }
};

struct asset_bench {
    QStringList tables;
    std::function<void(connection&, qint64)> fill;
    // The second run: the arguments as run_screen_process passed them.
    std::function<int(QApplication&, const QStringList&)> screen_run;
    std::function<int(QApplication&, const std::shared_ptr<connection>&, qint64, answers&)> measure;
};

inline int run_asset_bench(int argc, char** argv, const asset_bench& b)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    set_dialogue_hook([](message_kind, const QString&) -> short { return 1; });
    if (app.arguments().value(1) == QLatin1String("--screen"))
        return b.screen_run(app, app.arguments());
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    std::shared_ptr<connection> conn = test::fresh_database();
    test::create_tables(*conn, b.tables);
    b.fill(*conn, n);
    answers checked;
    return b.measure(app, conn, n, checked);
}

} // namespace kavon::bench
