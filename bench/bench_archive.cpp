// The archive screen's store on a year of 1,000,000 archive documents beside
// 1,000,000 letters, with 2,000,000 stored files and 1,000,000 scanned pages:
// the opening (the opener's number and its document, and the screen with
// its widgets as its menu item opens it), a step to the next
// or previous document, a jump to a typed number, a search by a word of the
// title, the save of a new document, the delete of the 100th-last document
// with its files and pages and the renumbering of every later one, and the
// pages tab paging through a document of 200 scanned pages. The goals of
// its figures: open, step, jump, search and save each under 100 ms, the
// screen with its widgets under 60 ms, the delete under 300 ms, a page
// step under 100 ms and at most two pages held while paging.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_archive            (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_archive
// A first argument sets another number of documents (and of letters, with
// files and pages in the same proportion) for a quicker trial.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "bench/archive_fill.h"
#include "bench/bench_figures.h"
#include "bench/screen_steps.h"
#include "bench/scanned_pages.h"
#include "database/connection.h"
#include "kit/attach/page_set_panel.h"
#include "kit/search/search_panel.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_store.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

constexpr int paged = 200;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        bench::archive_shape shape;
        if (argc > 1) {
            shape.documents = shape.letters = shape.pages = std::max(1000, QByteArray(argv[1]).toInt());
            shape.files = 2 * shape.documents;
        }
        const qint64 documents = shape.documents;
        // "شماره 77777" among 1,000,000: document 77777 and 777770 .. 777779.
        const QString sevens(QString::number(documents).size() - 2, u'7');
        auto conn = bench::filled_database(
            bench::sender_bench_tables, [&](connection& c) { bench::fill_archive(c, shape); }, "kavon_sanad",
            shape.documents + shape.letters, "archive documents and letters with files and pages");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {17, QStringLiteral("دبير"), 1};
        who.today = QStringLiteral("1404/01/10");

        // The opening: the opener's wanted number, its document.
        std::optional<sender_store> screen;
        const double open_ms = bench::median_ms(7, [&](int round) {
            screen.emplace(who, sender_kind::archive);
            const auto n = screen->opening_number(documents * 9 / 10 + 17 - round * 2000);
            if (!n || !screen->find(*n))
                throw std::runtime_error("the opening found nothing");
        });
        qint64 at = documents / 2 + 17;
        const double step_ms = bench::median_ms(21, [&](int round) {
            // The next or previous with its row in one statement; at the
            // end the last (or first) as the screen shows it.
            std::optional<sender_document> n = screen->find_beyond(at, round % 3 != 0);
            if (!n) {
                const auto end = screen->step(at, round % 3 != 0);
                n = end ? screen->find(*end) : std::nullopt;
            }
            if (!n)
                throw std::runtime_error("the step found nothing");
            at = n->number;
        });
        const double jump_ms = bench::median_ms(21, [&](int round) {
            if (!screen->find(17 + (documents / 500) * qint64(37 * round % 500)))
                throw std::runtime_error("the jump found nothing");
        });
        size_t found = 0;
        const double search_ms = bench::median_ms(7, [&](int) {
            sender_search s;
            s.conditions.push_back(bench::filter_condition(sender_kind::archive, QStringLiteral("mname_gir1"), QStringLiteral("شماره ") + sevens));
            found = screen->search_numbers(s).size();
        });
        if (found != 11)
            throw std::runtime_error("the title search found another count");
        const double save_ms = bench::median_ms(7, [&](int round) {
            sender_document d;
            d.fields.set(QStringLiteral("daftar_date"), QStringLiteral("1404/01/10"));
            d.fields.set(QStringLiteral("mozoh"), QStringLiteral("موضوع 17"));
            d.fields.set(QStringLiteral("name_gir"), QStringLiteral("پرونده تازه %1").arg(round));
            d.fields.set(QStringLiteral("attach"), QStringLiteral("ملاحظات تازه"));
            const store::save_outcome out = screen->save(d, nullptr);
            if (!out.ok())
                throw std::runtime_error(("the save was refused: " + out.message).toStdString());
        });

        // The 100th-last document with its files and pages: every later one
        // and its rows move down.
        double delete_ms = 0;
        {
            std::vector<double> times;
            for (int round = 0; round < 5; ++round) {
                const qint64 last = *screen->last_number();
                const sender_document loaded = *screen->find(last - 99);
                times.push_back(bench::median_ms(1, [&](int) {
                    const store::save_outcome out = screen->remove(loaded, {sender_answers::remove});
                    if (!out.ok())
                        throw std::runtime_error(("the delete was refused: " + out.message).toStdString());
                }));
            }
            std::sort(times.begin(), times.end());
            delete_ms = times[times.size() / 2];
        }

        // A document of 200 scanned pages, paged through on the pages tab's
        // panel as the screen sets it on the document.
        const qint64 paged_document = documents * 2 / 5;
        {
            store::page_store pages = screen->pages(paged_document);
            conn->exec(QStringLiteral("DELETE FROM pictures WHERE company = 1 AND no_sanad = 55 AND sanad = ?"),
                       {paged_document});
            for (int n = 1; n <= paged; ++n)
                pages.add(page_bytes(bench::scanned_page(n)));
        }
        kit::page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::editing);
        panel.resize(900, 700);
        panel.show();
        panel.set_owner(conn.get(), screen->pages(paged_document).owner());
        app.processEvents();
        const bench::paging paging = bench::page_through(panel, paged);

        // The archive screen opened as its menu item opens it, on a document.
        std::shared_ptr<connection> shared(std::move(conn));
        login_state state = test::admin_session(shared, 17, 1);
        state.current_user_name = QStringLiteral("دبير");
        state.today_persian = QStringLiteral("1404/01/10");
        current_login() = state;
        // The first opening pays once for what the process sets up on its
        // first screen (fonts, styles, the session's statements); the
        // figure is the median of the openings that follow.
        const qint64 opened_at = documents * 9 / 10 + 17;
        double first_screen_ms = 0;
        const double screen_ms = bench::median_ms(6, [&](int round) {
            QElapsedTimer opened;
            opened.start();
            auto form = std::make_unique<sender_form>(sender_kind::archive, state);
            form->set_opening_key(opened_at - round);
            form->machine();
            form->show();
            QApplication::processEvents();
            if (round == 0)
                first_screen_ms = double(opened.nsecsElapsed()) / 1e6;
            if (form->shown().number != opened_at - round)
                throw std::runtime_error("the screen shows another document");
        });

        // The open screen stepped as a user steps it, from the middle.
        bench::screen_steps stepped;
        {
            auto stepping = std::make_unique<sender_form>(sender_kind::archive, state);
            stepping->set_opening_key(documents / 2 + 17);
            stepping->machine();
            stepping->resize(1400, 900);
            stepping->show();
            QApplication::processEvents();
            bool moved = stepping->shown().number == documents / 2 + 17;
            stepped = bench::step_screen(*stepping, *shared, 21, moved, [](qint64 from, qint64 to, bool forward) {
                return forward ? to > from : to < from;
            });
            if (!moved)
                throw std::runtime_error("a step on the archive screen did not move to its neighbour");
        }
        std::printf("engine %s: %zu documents found by a word of the title; paged %d pages, slowest page step %.2f ms; "
                    "the first archive screen of the process opened in %.1f ms\n",
                    qPrintable(test::engine_label()), found, paging.seen, paging.slowest_ms, first_screen_ms);
        bench::engine_figure("open the archive screen's document", open_ms, "ms", "<", 100, open_ms < 100);
        bench::engine_figure("open the archive screen with its widgets on a document", screen_ms, "ms", "<", 60, screen_ms < 60);
        bench::engine_figure("step to the next or previous archive document", step_ms, "ms", "<", 100, step_ms < 100);
        std::printf("statements a step on the archive screen sends (%s): %lld\n", qPrintable(test::engine_label()),
                    qlonglong(stepped.statements));
        bench::engine_figure("step on the archive screen", stepped.median_ms, "ms", "<", 3, stepped.median_ms < 3);
        bench::engine_figure("jump to a typed archive number", jump_ms, "ms", "<", 100, jump_ms < 100);
        bench::engine_figure("search archive documents by a word of the title", search_ms, "ms", "<", 100, search_ms < 100);
        bench::engine_figure("save a new archive document", save_ms, "ms", "<", 100, save_ms < 100);
        bench::engine_figure("delete the 100th-last archive document with its rows", delete_ms, "ms", "<", 300, delete_ms < 300);
        bench::engine_figure("step to the next or previous of 200 pages", paging.median_ms, "ms", "<", 100, paging.median_ms < 100);
        bench::engine_figure("pages held while paging 200 pages", paging.most_held, "pages", "<=", 2,
                             paging.most_held <= 2 && paging.seen == paged);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
