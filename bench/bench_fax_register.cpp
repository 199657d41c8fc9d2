// The fax register's store on 1,000,000 faxes with 4,000,000 stored files
// and 3,000,000 per-file referral rows: the store's opening (the opener's
// number and its document, no widgets), the fax screen opened with its
// widgets, a step, a search by subject, the save of a new fax,
// the files of a fax as its files tab lists them, and a search by a word
// of the answers about the files. The goals of its figures: open, step,
// search by subject, save and the files each under 100 ms, the screen with
// its widgets under 60 ms, the search by
// a per-file answer word under 500 ms.
//
//   build/bench/bench_fax_register            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_fax_register
// A first argument sets another number of faxes (at least 10,000), with
// files and per-file rows in the same proportion.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "bench/bench_figures.h"
#include "bench/sender_steps.h"
#include "bench/faxmail_fill.h"
#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_store.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        bench::faxmail_shape shape;
        if (argc > 1) {
            shape.faxes = std::max(10000, QByteArray(argv[1]).toInt());
            shape.files = shape.faxes * 4;
            shape.per_file = shape.faxes * 3;
        }
        // The faxes the phases ask for: late in the register, its middle.
        const qint64 late = qint64(shape.faxes) * 9 / 10 + 17;
        const qint64 middle = shape.faxes / 2 + 17;
        auto conn = bench::filled_database(
            bench::faxmail_bench_tables, [&](connection& c) { bench::fill_faxes(c, shape); }, "kavon_auto_fax",
            shape.faxes, "faxes with their files and per-file rows");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {17, QStringLiteral("دبير"), 1};
        who.today = QStringLiteral("1404/01/10");

        std::optional<sender_store> screen;
        const double open_ms = bench::median_ms(7, [&](int round) {
            screen.emplace(who, sender_kind::fax);
            const auto n = screen->opening_number(late - round * (shape.faxes / 500));
            if (!n || !screen->find(*n))
                throw std::runtime_error("the opening found nothing");
        });
        qint64 at = middle;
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
        size_t found = 0;
        const double subject_ms = bench::median_ms(7, [&](int) {
            sender_search s;
            s.conditions.push_back({kit::search_condition::kind::equal, QStringLiteral("mozoh"), QStringLiteral("موضوع 17"), {}});
            found = screen->search_numbers(s).size();
        });
        if (found != size_t(shape.faxes / 400))
            throw std::runtime_error("the subject search found another count");
        size_t answered = 0;
        const double answer_ms = bench::median_ms(7, [&](int) {
            sender_search s;
            s.conditions.push_back(bench::filter_condition(sender_kind::fax, QStringLiteral("mpasokh_public"), QStringLiteral("تاييد 170")));
            answered = screen->search_numbers(s).size();
        });
        if (answered == 0)
            throw std::runtime_error("the answer search found nothing");
        size_t files = 0;
        const double files_ms = bench::median_ms(21, [&](int round) {
            files = screen->files(1 + (qint64(shape.faxes) * 3 / 10 + 7919 * round) % shape.faxes).files().size();
        });
        if (files != size_t(shape.files / shape.faxes))
            throw std::runtime_error("a fax shows another number of files");
        const double save_ms = bench::median_ms(7, [&](int round) {
            sender_document d;
            d.fields.set(QStringLiteral("date"), QStringLiteral("1404/01/10"));
            d.fields.set(QStringLiteral("mozoh"), QStringLiteral("موضوع 17"));
            d.fields.set(QStringLiteral("attach"), QStringLiteral("فکس تازه %1").arg(round));
            const store::save_outcome out = screen->save(d, nullptr);
            if (!out.ok())
                throw std::runtime_error(("the save was refused: " + out.message).toStdString());
        });

        // The fax screen opened as its menu item opens it, on the fax the
        // opener asks for.
        std::shared_ptr<connection> shared(std::move(conn));
        login_state state = test::admin_session(shared, 17, 1);
        state.today_persian = who.today;
        current_login() = state;
        bool sound = true;
        const double screen_ms = bench::screen_open_ms(
            7, sound,
            [&] {
                auto form = std::make_unique<sender_form>(sender_kind::fax, state);
                form->set_opening_key(late);
                form->machine();
                return form;
            },
            [&](sender_form& f) { return f.shown().number == late; });
        if (!sound)
            throw std::runtime_error("the fax screen shows another fax");

        // The open screen stepped as a user steps it, from the middle.
        const bench::screen_steps stepped = bench::step_sender_screen(sender_kind::fax, state, middle, *shared, "fax");

        std::printf("engine %s: %zu faxes found by subject, %zu by a per-file answer word\n",
                    qPrintable(test::engine_label()), found, answered);
        bench::engine_figure("open the store's document (fax, no widgets)", open_ms, "ms", "<", 100, open_ms < 100);
        bench::engine_figure("open the fax screen with its widgets", screen_ms, "ms", "<", 60, screen_ms < 60);
        bench::engine_figure("step to the next or previous fax", step_ms, "ms", "<", 100, step_ms < 100);
        std::printf("statements a step on the fax screen sends (%s): %lld\n", qPrintable(test::engine_label()),
                    qlonglong(stepped.statements));
        bench::engine_figure("step on the fax screen", stepped.median_ms, "ms", "<", 3, stepped.median_ms < 3);
        bench::engine_figure("search faxes by subject", subject_ms, "ms", "<", 100, subject_ms < 100);
        bench::engine_figure("save a new fax", save_ms, "ms", "<", 100, save_ms < 100);
        bench::engine_figure("list a fax's files", files_ms, "ms", "<", 100, files_ms < 100);
        bench::engine_figure("search faxes by a per-file answer word", answer_ms, "ms", "<", 500, answer_ms < 500);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
