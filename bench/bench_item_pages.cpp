// The scanned pages of a referred item, read only as its view shows them,
// among 1,000,000 other pages:
//   show the first of 50 scanned pages, goal < 150 ms;
//   step to the next or the previous page (read, decoded, shown), goal < 50 ms;
//   pages held while paging (the bytes read and the picture shown), goal <= 2.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set), under
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/scanned_pages.h"
#include "database/store/attachment_store.h"
#include "kit/attach/page_set_panel.h"
#include "services/scan/scanner.h"

using namespace kavon;
using kavon::bench::figure;
using kavon::bench::median_ms;

namespace {

constexpr int other_pages = 1000000;
constexpr int pages = 50;
constexpr int rounds = 7;
const store::attachment_owner letter{1, 21, 9000000, {}};

// Ten pages each of 100,000 other letters; their pictures left empty.
void fill(connection& conn)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif) "
                             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT 1, i / 10 + 1, 21, i % 10 + 1 FROM n")
                  .arg(other_pages - 1));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        auto conn = bench::filled_database({QStringLiteral("pictures")}, fill, "pictures", other_pages, "pages");
        store::page_store store(*conn, letter);
        for (int n = 1; n <= pages; ++n)
            store.add(page_bytes(bench::scanned_page(n)));
        conn->sql().refresh_statistics(*conn);

        kit::page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.resize(900, 700);
        panel.show();
        const double open = median_ms(rounds, [&](int) {
            panel.set_owner(conn.get(), letter);
            app.processEvents();
        });
        const bench::paging paging = bench::page_through(panel, pages);

        std::printf("engine %s: paged %d pages, slowest step %.2f ms\n", qPrintable(test::engine_label()), paging.seen,
                    paging.slowest_ms);
        figure("show the first of 50 scanned pages", open, "ms", "<", 150, open < 150);
        figure("step to the next or previous page", paging.median_ms, "ms", "<", 50, paging.median_ms < 50);
        figure("pages held while paging 50 scanned pages", paging.most_held, "pages", "<=", 2,
               paging.most_held <= 2 && paging.seen == pages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
