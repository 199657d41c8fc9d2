// The miscellaneous documents register on 100,000 documents (kind 4 of the
// letter table, beside 100,000 incoming letters, with 200,000 stored files
// and 100,000 scanned pages of each of its two page kinds): opening the
// register at its newest document, goal < 100 ms: its screen as the menu
// item opens it, or, before the register has a screen, the reads a record
// screen over its rows makes when it opens.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_misc_docs            (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_misc_docs
// A first argument sets another number of documents for a quicker trial.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#if __has_include("secretariat/misc_docs/misc_docs_form.h")
#include "secretariat/misc_docs/misc_docs_form.h"
#endif

#include "bench/archive_fill.h"
#include "bench/bench_figures.h"
#include "database/connection.h"
#include "kit/record/table_record_source.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

#if __has_include("secretariat/misc_docs/misc_docs_form.h")
// The screen made and shown as its menu item opens it, at the newest
// document (its row and files; the pages wait for their tab). The first
// opening of the process pays for fonts and styles once and is left out.
double open_register(std::unique_ptr<connection> conn, qint64 documents, bool& sound)
{
    std::shared_ptr<connection> shared(std::move(conn));
    login_state state = test::admin_session(shared, 17, 1);
    state.today_persian = QStringLiteral("1404/01/10");
    current_login() = state;
    std::vector<double> times;
    for (int round = 0; round <= 7; ++round) {
        QElapsedTimer opened;
        opened.start();
        secretariat::misc_docs_form form(current_login());
        form.show();
        QApplication::processEvents();
        if (round > 0)
            times.push_back(double(opened.nsecsElapsed()) / 1e6);
        sound = sound && form.machine().loaded_key().toLongLong() == documents;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
#else
// Until the register has its screen: the keys of the company's documents
// of kind 4, the last of them, its row and its files, as a record screen
// over the rows reads them when it opens.
double open_register(std::unique_ptr<connection> conn, qint64 documents, bool& sound)
{
    const record::table_record_source::scope misc{{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 4}};
    return bench::median_ms(7, [&](int) {
        record::table_record_source keys(*conn, QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"), misc);
        const std::optional<QVariant> last = record::record_navigator(keys).reshow({});
        sound = sound && last && last->toLongLong() == documents;
        if (!last)
            return;
        const auto row = conn->rows(QStringLiteral("SELECT daftar_num, daftar_date, mozoh, name_gir, tabag, olaviat, "
                                                   "baygan_date, baygan_place, attach, final FROM kavon_sanad "
                                                   "WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
                                    {1, 4, *last});
        const auto files = conn->rows(QStringLiteral("SELECT radif, attach FROM data_public WHERE company = ? AND "
                                                     "no_sanad = ? AND sanad = ? ORDER BY radif"),
                                      {1, 4, *last});
        sound = sound && row.size() == 1 && files.size() == 2;
    });
}
#endif

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        bench::archive_shape shape;
        shape.documents = shape.letters = shape.pages = shape.misc_pages = 100000;
        if (argc > 1)
            shape.documents = shape.letters = shape.pages = shape.misc_pages = std::max(1000, QByteArray(argv[1]).toInt());
        shape.files = 2 * shape.documents;
        auto conn = bench::filled_database(
            bench::sender_bench_tables, [&](connection& c) { bench::fill_archive(c, shape); }, "kavon_sanad",
            shape.documents + shape.letters, "miscellaneous documents and letters with files and pages");
        bool sound = true;
        const double open = open_register(std::move(conn), shape.documents, sound);
        if (!sound)
            std::puts("unexpected: the register opened on another document or its rows");
        bench::engine_figure("open the miscellaneous documents register of 100,000", open, "ms", "<", 100,
                             sound && open < 100);
    });
}
