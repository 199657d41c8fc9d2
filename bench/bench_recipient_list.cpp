// A sending screen's list of 100,000 recipients: the list file loaded into
// the screen's grid (read, ordered by name, shown) and saved from it (the
// server's stamp for its name read on the engine under test, the file
// written). Run by hand, on each engine:
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=sqlite build/bench/bench_recipient_list [rows=100000]
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg     build/bench/bench_recipient_list
// Each figure ends its line with its goal: loaded and saved, each under 1000 ms.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/system_log.h"
#include "sending/recipient_grid.h"
#include "sending/recipient_list.h"

using namespace kavon;
using namespace kavon::sending;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const sending_kind_decl& kind = kind_decl(sending_kind::fax);
    std::unique_ptr<connection> conn = test::fresh_database();
    QTemporaryDir dir;

    std::vector<recipient> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("021%1").arg(i, 8, 10, QLatin1Char('0')),
                        QStringLiteral("شركت نمونه %1 \"پارس\"").arg((i * 7919) % count), QString(), 0});

    QString path;
    const double save_ms = bench::median_ms(3, [&](int) {
        const QString stamp = companies::server_stamp(*conn);
        path = QDir(dir.path()).filePath(list_file_name(kind, stamp, QTime::currentTime()));
        if (!write_list_file(kind, path, rows))
            std::printf("write failed\n");
    });

    // A fresh screen grid per round, made and dropped outside the timing.
    std::vector<std::unique_ptr<recipient_grid>> grids;
    for (int i = 0; i < 3; ++i)
        grids.push_back(std::make_unique<recipient_grid>(kind));
    size_t shown = 0;
    const double load_ms = bench::median_ms(3, [&](int round) {
        recipient_grid& grid = *grids[size_t(round)];
        const auto read = read_list_file(kind, path);
        if (!read) {
            std::printf("read failed\n");
            return;
        }
        grid.append(*read);
        shown = size_t(grid.rowCount() - 1);
    });
    if (shown != size_t(count)) {
        std::printf("loaded %zu rows of %d\n", shown, count);
        return 1;
    }
    std::printf("engine: %s, rows: %d\n", qPrintable(test::engine_label()), count);
    bench::figure("list file saved", save_ms, "ms", "<", 1000, save_ms < 1000);
    bench::figure("list file loaded into the grid", load_ms, "ms", "<", 1000, load_ms < 1000);
    return 0;
}
