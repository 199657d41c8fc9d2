// The nine film registers on 1,000,000 records each (the domestic
// festivals with 1,000,000 lines in each of their five lists): opening a
// screen at the last record, a step, saving the record shown and a
// contains search, goal < 100 ms each; deleting record 999,000 (1,000 later
// records and their lines move down), goal < 2 s; the film code of an
// entry's save, goal < 20 ms; the open screen's memory, goal < 200 MB.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_film_registers            (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_film_registers
// A first argument sets another number of records for a quicker trial.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "contracts/registers/film_registers.h"
#include "database/connection.h"
#include "database/store/declared_query.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

namespace {

const QStringList child_tables{QStringLiteral("gharar_film_ayad_in_sel"), QStringLiteral("gharar_film_ayad_in_davar"),
                               QStringLiteral("gharar_film_ayad_in_win"), QStringLiteral("gharar_film_ayad_in_javayaz"),
                               QStringLiteral("gharar_film_ayad_in_mosharakat")};

// The searched text column of each register, filled "<word> i".
QString searched(film_register which)
{
    switch (which) {
    case film_register::films: return QStringLiteral("film_name");
    case film_register::festivals_in: return QStringLiteral("name");
    case film_register::entries_in:
    case film_register::festivals_out:
    case film_register::entries_out: return QStringLiteral("jashn");
    case film_register::archive:
    case film_register::sales_center: return QStringLiteral("gharar");
    case film_register::sales_uncenter: return QStringLiteral("tahiyeh");
    case film_register::deliveries: return QStringLiteral("gir");
    }
    return {};
}

void fill(connection& conn, int rows)
{
    for (const film_register which : every_film_register) {
        const QString table = film_register_name(which);
        QString columns = QStringLiteral("serial, company, ") + searched(which);
        QString values = QStringLiteral("i, 1, 'name ' || i");
        if (which == film_register::entries_in) {
            // A thousand festivals ("name 1" .. "name 1000") of a thousand
            // films each, coded 1 .. 1000.
            columns += QStringLiteral(", film, jashn_code");
            values = QStringLiteral("i, 1, 'name ' || (i % 1000 + 1), 'film ' || i, (i - 1) / 1000 + 1");
        }
        if (which == film_register::deliveries || which == film_register::archive
            || which == film_register::sales_center || which == film_register::sales_uncenter
            || which == film_register::entries_out) {
            const QString film = which == film_register::films || which == film_register::deliveries
                                     ? QStringLiteral("film_name")
                                     : QStringLiteral("film");
            columns += QStringLiteral(", ") + film;
            values += QStringLiteral(", 'film ' || i");
        }
        if (which == film_register::deliveries) {
            columns += QStringLiteral(", gir_tel");
            values += QStringLiteral(", 'tel'");
        }
        bench::fill_generated(conn, table, columns, values, rows);
        bench::time_contains_index(conn, table, rows);
    }
    for (const QString& child : child_tables) {
        const QString named = child.endsWith(QLatin1String("_win")) ? QStringLiteral("film") : QStringLiteral("name");
        bench::fill_generated(conn, child, QStringLiteral("serial, company, radif, ") + named,
                              QStringLiteral("i, 1, 0, 'member ' || i"), rows);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        int rows = 1000000;
        if (argc > 1)
            rows = std::max(2000, QByteArray(argv[1]).toInt());
        QStringList tables = child_tables;
        tables << QStringLiteral("gharar_carbar_control") << QStringLiteral("gharar_sanad") << QStringLiteral("list_group");
        for (const film_register which : every_film_register)
            tables << film_register_name(which);
        auto conn = bench::filled_database(
            tables, [&](connection& c) { fill(c, rows); }, "gharar_film_film", rows * 14,
            "film register records and festival lines");
        std::shared_ptr<connection> shared(std::move(conn));
        login_state state = test::admin_session(shared, 1, 1);
        current_login() = state;
        rights_result held;
        held.held.insert(film_register_right);
        held.flags.right_kavon_updateable = true;
        current_rights().set(held);
        const qint64 last = rows;
        // Messages and notices are kept, not shown; a question is answered yes.
        test::dialogue_recorder dialogue;
        dialogue.start();
        for (const film_register which : every_film_register) {
            const QByteArray name = film_register_name(which).toUtf8();
            bool sound = true;
            // What the screen before freed goes back first, so that this
            // screen's own use shows in its peak.
            malloc_trim(0);
            bench::reset_peak();
            const double before = bench::resident_mb();
            // Opening at the last record (the first opening of the process
            // pays for fonts and styles once and is left out).
            std::vector<double> opens;
            std::unique_ptr<film_register_screen> screen;
            for (int round = 0; round <= 5; ++round) {
                screen.reset();
                QElapsedTimer t;
                t.start();
                screen = std::make_unique<film_register_screen>(which, current_login());
                screen->resize(1366, 768);
                screen->show();
                QApplication::processEvents();
                if (round > 0)
                    opens.push_back(double(t.nsecsElapsed()) / 1e6);
                sound = sound && screen->machine().loaded_key().toLongLong() == last;
            }
            std::sort(opens.begin(), opens.end());
            bench::engine_under_goal(qPrintable(QStringLiteral("open %1 at the last of %2").arg(QString::fromUtf8(name)).arg(rows)),
                                     opens[opens.size() / 2], "ms", 100, sound);
            // From the last record a step back and one forward, in turn.
            bool stepped = sound;
            const double step = bench::median_ms(9, [&](int round) {
                screen->go(round % 2 == 0 ? record::step::previous : record::step::next);
            }, [&](int round) {
                stepped = stepped && screen->machine().loaded_key().toLongLong() == (round % 2 == 0 ? last - 1 : last);
            });
            const double memory = bench::peak_mb() - before;
            bench::engine_under_goal(qPrintable(QStringLiteral("step %1").arg(QString::fromUtf8(name))), step, "ms", 100, stepped);
            bool saved = true;
            const qint64 shown = screen->machine().loaded_key().toLongLong();
            const double save = bench::median_ms(5, [&](int) { saved = screen->save() && saved; },
                                                 [&](int) { saved = saved && screen->machine().loaded_key().toLongLong() == shown; });
            if (!saved)
                std::printf("unexpected: the save said %s\n", qPrintable(dialogue.shown.join(QStringLiteral(" | "))));
            dialogue.clear();
            bench::engine_under_goal(qPrintable(QStringLiteral("save %1").arg(QString::fromUtf8(name))), save, "ms", 100, saved);
            // One record holds the searched text, or at the festival of
            // entries every thousandth from the 992nd.
            const bool festival = which == film_register::entries_in;
            const qint64 first_found = festival ? 992 : rows - 7;
            const std::size_t wanted = festival ? std::size_t((rows - 992) / 1000 + 1) : 1;
            std::size_t found = 0;
            qint64 first_serial = 0, last_serial = 0;
            const double search = bench::median_ms(5, [&](int) {
                store::declared_query q = store::register_store(*film_register_decl(which), test::store_login(*shared)).query();
                q.contains(searched(which), which == film_register::entries_in ? QStringLiteral("name 993") : QStringLiteral("name %1").arg(rows - 7)).select({QStringLiteral("serial")}).order_by(QStringLiteral("serial"));
                if (which == film_register::sales_center || which == film_register::sales_uncenter
                    || which == film_register::archive)
                    q.distinct();
                const routines::record_set hits = q.rows();
                found = hits.rows().size();
                first_serial = found ? hits.rows().front().value(0).toLongLong() : 0;
                last_serial = found ? hits.rows().back().value(0).toLongLong() : 0;
            });
            bench::engine_under_goal(qPrintable(QStringLiteral("contains search %1").arg(QString::fromUtf8(name))), search,
                                     "ms", 100,
                                     found == wanted && first_serial == first_found
                                         && last_serial == first_found + qint64(wanted - 1) * 1000);
            // What the open screen took at its peak, the screen showing the
            // record it should.
            bench::engine_under_goal(qPrintable(QStringLiteral("open screen memory %1").arg(QString::fromUtf8(name))),
                                     std::max(memory, bench::resident_mb() - before), "MB", 200, sound && stepped);
            // Deleting record rows - 1000 moves the last 1,000 down.
            const qint64 victim = last - 1000;
            bool removed = screen->show_key(victim);
            QElapsedTimer t;
            t.start();
            store::register_store rs(*film_register_decl(which), test::store_login(*shared));
            const std::optional<store::declared_record> loaded = rs.load(victim);
            removed = removed && loaded && rs.remove(*loaded).ok();
            const double erase = double(t.nsecsElapsed()) / 1e6;
            removed = removed && !rs.load(last);
            bench::engine_under_goal(qPrintable(QStringLiteral("delete record %1 of %2 in %3").arg(victim).arg(rows).arg(QString::fromUtf8(name))),
                                     erase, "ms", 2000, removed);
            screen.reset();
        }
        // The film code of a new entry's save at a festival of 1,000 films.
        store::register_store entries(*film_register_decl(film_register::entries_in), test::store_login(*shared));
        qint64 serial = entries.proposed_key();
        bool coded = true;
        const double code = bench::median_ms(7, [&](int round) {
            store::declared_record r;
            r.row = {{QStringLiteral("serial"), serial++}, {QStringLiteral("jashn"), QStringLiteral("name 7")},
                     {QStringLiteral("film"), QStringLiteral("new film %1").arg(round)}};
            coded = entries.save(r, nullptr).ok() && coded;
        });
        bench::engine_under_goal("save an entry with its film code at a festival of 1,000 films", code, "ms", 20, coded);
    });
}
