// The workflow request screen's store on 1,000,000 requests of 2,000
// senders with 3,000,000 referral lines and 5,000,000 cartable items: the
// store's opening (the opener's number and its document, no widgets), the
// request screen opened with its widgets, a step, a jump to a
// typed number, a search by subject and by a word of the text, the save of a new request, the refer
// of 20 lines through the referral service as the screen's refer sends
// them, and the delete of the 100th-last request with the renumbering of
// every later one. The goals of its figures: open, step, jump, search and
// save each under 100 ms, the screen with its widgets under 60 ms, the
// refer under 50 ms, the delete under 300 ms, the memory after the store's
// opening and with the request screen open on the filled database, each
// under 200 MB.
//
//   build/bench/bench_sender            (SQLite)
//   build/bench/bench_sender 20000      (on 20,000 requests and 100,000
//                                        cartable items, for a count of
//                                        instructions under valgrind; at
//                                        least 10,000)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_sender
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <optional>

#include "bench/bench_figures.h"
#include "bench/sender_steps.h"
#include "bench/sender_fill.h"
#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "kit/search/search_panel.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_store.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

constexpr int senders = 2000;
const QString user = QStringLiteral("کاربر 17");   // sends requests 17, 2017, 4017, ...

store::login login_of_user(connection& conn, const QString& name, int serial)
{
    store::login who;
    who.conn = &conn;
    who.company = 1;
    who.actor = {serial, name, 1};
    who.today = QStringLiteral("1404/01/10");
    return who;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        bench::sender_shape shape;
        if (argc > 1) {
            shape.requests = std::max(10000, QString::fromLocal8Bit(argv[1]).toInt());
            shape.items = shape.requests * 5;
        }
        // The numbers the phases ask for, where the user's requests lie
        // (17 past a multiple of the senders).
        const auto own_from = [&](qint64 n) { return n - n % senders + 17; };
        const qint64 late = own_from(shape.requests * 9LL / 10);
        const qint64 middle = own_from(shape.requests / 2);
        auto conn = bench::filled_database(
            bench::sender_bench_tables, [&](connection& c) { bench::fill_senders(c, shape); }, "kavon_auto_car",
            shape.requests, "requests with their lines and cartable items");
        const double before = bench::resident_mb();
        const store::login who = login_of_user(*conn, user, 17);

        // The opening: the opener's wanted number, its document.
        std::optional<sender_store> screen;
        const double open_ms = bench::median_ms(7, [&](int round) {
            screen.emplace(who, sender_kind::request);
            const auto n = screen->opening_number(late - round * 2000);
            if (!n || !screen->find(*n))
                throw std::runtime_error("the opening found nothing");
        });
        const double after_open = bench::resident_mb();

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
        const double jump_ms = bench::median_ms(21, [&](int round) {
            if (!screen->find(17 + 2000 * qint64(37 * round % (shape.requests / senders))))
                throw std::runtime_error("the jump found nothing");
        });
        size_t found = 0;
        const double search_ms = bench::median_ms(7, [&](int) {
            sender_search s;
            s.conditions.push_back({kit::search_condition::kind::equal, QStringLiteral("mozoh"), QStringLiteral("موضوع 17"), {}});
            found = screen->search_numbers(s).size();
        });
        if (found != size_t(shape.requests / senders))
            throw std::runtime_error("the search found another count");
        // A word of the request text, as the text box of the search tab
        // matches it (anywhere in the text).
        size_t found_word = 0;
        const std::vector<kit::filter_decl> filters = sender_store::search_filters(sender_kind::request);
        const auto text_filter = std::find_if(filters.begin(), filters.end(),
                                              [](const kit::filter_decl& f) { return f.box == QStringLiteral("mattach1"); });
        const double word_ms = bench::median_ms(7, [&](int) {
            sender_search s;
            s.conditions.push_back({kit::search_condition::kind::custom, text_filter->column, QStringLiteral("شماره ") + QString::number(middle).left(1), {},
                                    text_filter->condition});
            found_word = screen->search_numbers(s).size();
        });
        if (found_word == 0)
            throw std::runtime_error("the word search found nothing");

        std::vector<qint64> saved;
        const double save_ms = bench::median_ms(7, [&](int round) {
            sender_document d;
            d.fields.set(QStringLiteral("date"), QStringLiteral("1404/01/10"));
            d.fields.set(QStringLiteral("mozoh"), QStringLiteral("موضوع 17"));
            d.fields.set(QStringLiteral("attach"), QStringLiteral("درخواست تازه %1").arg(round));
            const store::save_outcome out = screen->save(d, nullptr);
            if (!out.ok())
                throw std::runtime_error("the save was refused");
            saved.push_back(out.key.toLongLong());
        });

        // The refer of the screen: the saved request as loaded, its register.
        referral_service refer(*conn, {1, 17, user, QStringLiteral("1404/01/10")});
        const document_kind& workflow = document_kinds::registry().kind(QStringLiteral("workflow"));
        const double refer_ms = bench::median_ms(7, [&](int round) {
            const sender_document loaded = *screen->find(saved[size_t(round)]);
            refer_request r;
            r.kind = &workflow;
            r.number = loaded.number;
            r.subject = loaded.text(QStringLiteral("mozoh"));
            for (int i = 0; i < 20; ++i) {
                referral_line l;
                l.recipient = QStringLiteral("کاربر %1").arg(100 + 20 * round + i);
                r.lines.push_back(l);
            }
            r.document_register = screen->declaration_ptr();
            r.loaded_document = screen->loaded_record(loaded);
            const referral_outcome out = refer.refer(r);
            if (!out.done)
                throw std::runtime_error(("the refer was refused: " + out.refusal).toStdString());
        });

        // The 100th-last request, without lines of its own: every later one
        // and its lines and cartable items move down.
        double delete_ms = 0;
        {
            std::vector<double> times;
            for (int round = 0; round < 5; ++round) {
                const qint64 last = conn->scalar(QStringLiteral("SELECT MAX(serial) FROM kavon_auto_car WHERE company = 1")).toLongLong();
                const qint64 n = last - 99;
                const QString owner = conn->scalar(QStringLiteral("SELECT faras FROM kavon_auto_car WHERE company = 1 AND serial = ?"), {n}).toString();
                conn->exec(QStringLiteral("DELETE FROM kavon_auto_arja WHERE company = 1 AND no = 5 AND daftar_num = ?"), {n});
                sender_store theirs(login_of_user(*conn, owner, 1), sender_kind::request);
                const sender_document loaded = *theirs.find(n);
                times.push_back(bench::median_ms(1, [&](int) {
                    const store::save_outcome out = theirs.remove(loaded, {sender_answers::remove});
                    if (!out.ok())
                        throw std::runtime_error(("the delete was refused: " + out.message).toStdString());
                }));
            }
            std::sort(times.begin(), times.end());
            delete_ms = times[times.size() / 2];
        }

        // The request screen opened as its menu item opens it, on the user's
        // document the opener asks for.
        std::shared_ptr<connection> shared(std::move(conn));
        login_state state = test::admin_session(shared, 17, 1);
        state.current_user_name = user;
        state.today_persian = QStringLiteral("1404/01/10");
        current_login() = state;
        const auto make_screen = [&] {
            auto form = std::make_unique<sender_form>(sender_kind::request, state);
            form->set_opening_key(late);
            form->machine();
            return form;
        };
        bool sound = true;
        const double screen_ms = bench::screen_open_ms(7, sound, make_screen,
                                                       [&](sender_form& f) { return f.shown().number == late; });
        if (!sound)
            throw std::runtime_error("the screen shows another request");

        // The open screen stepped as a user steps it, from the middle.
        const bench::screen_steps stepped = bench::step_sender_screen(sender_kind::request, state, middle, *shared, "request");
        auto form = make_screen();
        form->resize(1400, 900);
        form->show();
        QApplication::processEvents();
        const double screen_mb = bench::resident_mb();

        std::printf("engine %s: resident %.1f MB before the opening, %.1f MB after it; %zu requests found by subject\n",
                    qPrintable(test::engine_label()), before, after_open, found);
        bench::engine_figure("open the store's document (request, no widgets)", open_ms, "ms", "<", 100, open_ms < 100);
        bench::engine_figure("open the request screen with its widgets", screen_ms, "ms", "<", 60, screen_ms < 60);
        bench::engine_figure("step to the next or previous request", step_ms, "ms", "<", 100, step_ms < 100);
        std::printf("statements a step on the request screen sends (%s): %lld\n", qPrintable(test::engine_label()),
                    qlonglong(stepped.statements));
        bench::engine_figure("step on the request screen", stepped.median_ms, "ms", "<", 3, stepped.median_ms < 3);
        bench::engine_figure("jump to a typed number", jump_ms, "ms", "<", 100, jump_ms < 100);
        bench::engine_figure("search by subject", search_ms, "ms", "<", 100, search_ms < 100);
        bench::engine_figure("search by a word of the request text", word_ms, "ms", "<", 100, word_ms < 100);
        bench::engine_figure("save a new request", save_ms, "ms", "<", 100, save_ms < 100);
        bench::engine_figure("refer 20 lines", refer_ms, "ms", "<", 50, refer_ms < 50);
        bench::engine_figure("delete the 100th-last request", delete_ms, "ms", "<", 300, delete_ms < 300);
        bench::engine_figure("memory after the store-level opening", after_open, "MB", "<", 200, after_open < 200);
        bench::engine_figure("the open request screen", screen_mb, "MB", "<", 200, screen_mb < 200);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
