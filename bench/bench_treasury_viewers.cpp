// The treasury viewers over 1,000,000 treasury documents of the four kinds
// (1 to 5 lines, 3,000,000 lines), 1,000,000 cheque states, 1,000,000
// invoice links and 1,000,000 referral rows and cartable items: a received
// cheque of five cheques and four invoice links opened from its item, and on a gone document (the newest of its kind),
// answered, its green flag corrected and a cheque's history read.
// The goals of its figures: opening on the item < 100 ms, on the newest of
// the kind < 100 ms; the answer < 50 ms; a correction < 20 ms; a cheque's
// history < 20 ms; the process with the viewer open < 150 MB.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_treasury_viewers [documents]          (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_treasury_viewers
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QTableWidget>
#include <cstdio>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "tests/support/fixture_rows.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/treasury/treasury_records.h"
#include "viewers/treasury/treasury_viewers.h"

using namespace kavon;
using namespace kavon::viewers;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

int document_count = 1000000;
constexpr int items = 1000000;
constexpr int rounds = 7;

void fill(connection& conn)
{
    // Document i of kind 1 + i % 4 has 1 + i % 5 lines: line r of it is
    // generated r times over the first `document_count` numbers.
    for (int r = 1; r <= 5; ++r)
        bench::fill_generated(
            conn, QStringLiteral("nagad_sanad"),
            QStringLiteral("serial, date, no_sanad, company, radif, final, money_res, check_hasab, situation, person"),
            QStringLiteral("i, '1403/02/01', 1 + i % 4, 1, %1, '0', 100000 * %1, 'C' || i || '-%1', 1 + i % 8, 'P' || (i % 1000)")
                .arg(r),
            document_count * (6 - r) / 5);
    bench::fill_generated(conn, QStringLiteral("nagad_sanad_situation"),
                          QStringLiteral("serial, company, radif, check_hasab, situation_name, date, bank, hasab"),
                          QStringLiteral("i, 1, 1, 'C' || i || '-1', 'چک نزد صندوق', '1403/02/01', 1, i % 100"), items);
    // Document i's invoice link, of its own kind and either side.
    bench::fill_generated(conn, QStringLiteral("nagad_sanad_factor"),
                          QStringLiteral("serial, no_sanad, company, forosh, kharid, number_check, amount, vagozar"),
                          QStringLiteral("i, 1 + i % 4, 1, 'F' || i, '', 'C' || i || '-1', 1000 * (i % 50), i % 2"), items);
    bench::fill_generated(conn, QStringLiteral("Kavon_inbox"),
                          QStringLiteral("serial, sanad, radif, date, girandeh, faras, company, no, mozoh, olaviat, zaman_arja"),
                          QStringLiteral("i, i, 1, '1403/02/01', 'کاربر ' || (i % 2000), 'فرستنده', 1, "
                                         "'' || (14 + i % 4), 'بررسي', 'عادي', '1403/02/01  09:00:00 '"),
                          items);
    bench::fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                          QStringLiteral("daftar_num, company, no, radif, mahal, faras, inbox, status, zaman_arja"),
                          QStringLiteral("i, 1, 14 + i % 4, 1, 'کاربر ' || (i % 2000), 'فرستنده', i, "
                                         "'ارجاع شده', '1403/02/01  09:00:00 '"),
                          items);
}

// The received cheque the rounds open: newest of its kind, five cheques,
// each with three states; referred afresh for every round.
qint64 add_document(connection& conn)
{
    transaction tx(conn);
    const qint64 serial = document_count + 3;   // above every generated serial
    for (int r = 1; r <= 5; ++r) {
        test::treasury_rows::document(conn, 1, 3, serial,
                                      {{QStringLiteral("radif"), r}, {QStringLiteral("check_hasab"), QStringLiteral("B-%1").arg(r)},
                                       {QStringLiteral("money_res"), 250000 * r}, {QStringLiteral("situation"), 2}});
        for (int s = 1; s <= 3; ++s)
            test::treasury_rows::state(conn, 1, serial, s, QStringLiteral("B-%1").arg(r), QStringLiteral("در جريان وصول"));
    }
    // A sales and a purchase link of each side.
    for (int side : {0, 1}) {
        test::treasury_rows::settlement(conn, 1, serial, 3,
                                        {{QStringLiteral("forosh"), QStringLiteral("F-%1").arg(side)},
                                         {QStringLiteral("number_check"), QStringLiteral("B-1")},
                                         {QStringLiteral("amount"), 100000}, {QStringLiteral("vagozar"), side}});
        test::treasury_rows::settlement(conn, 1, serial, 3,
                                        {{QStringLiteral("kharid"), QStringLiteral("K-%1").arg(side)},
                                         {QStringLiteral("number_check"), QStringLiteral("B-2")},
                                         {QStringLiteral("amount"), 200000}, {QStringLiteral("vagozar"), side}});
    }
    for (int n = 0; n < 2 * rounds + 2; ++n)
        test::referral_rows::refer(conn, 1, 16, serial, items + 1 + n, test::sender, test::recipient);
    tx.commit();
    return serial;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        document_count = QString::fromLocal8Bit(argv[1]).toInt();
    return bench::run_benchmark([&] {
        const QStringList tables = test::viewer_tables;
        auto conn = bench::filled_database(tables, fill, "nagad_sanad", document_count * 3, "treasury lines");
        const qint64 serial = add_document(*conn);
        conn->sql().refresh_statistics(*conn);
        rights_result rights;
        rights.flags.right_nagad_control_green = true;
        current_rights().set(rights);
        const viewer_descriptor received = treasury::treasury_viewer(treasury::received_cheques());

        int shown = 0;
        int links = 0;
        const double open = median_ms(rounds, [&](int round) {
            viewer_window w(received, *conn, test::viewer_actor(), true, test::captured(0, items + 1 + round, serial, 16), serial);
            w.show();
            app.processEvents();
            treasury::treasury_panel* p = treasury::treasury_panel_of(w);
            shown = p->cheques()->rowCount();
            links = 0;
            for (const char* grid : {"SSDBGrid4", "SSDBGrid5", "SSDBGrid7", "SSDBGrid8"})
                links += p->invoices(QString::fromLatin1(grid))->rowCount();
        });
        QString newest;
        const double fallback = median_ms(rounds, [&](int) {
            viewer_window w(received, *conn, test::viewer_actor(), true, std::nullopt, 0);
            newest = treasury::treasury_panel_of(w)->box(QStringLiteral("mserial"))->text();
        });

        viewer_window w(received, *conn, test::viewer_actor(), true, test::captured(0, items + 1, serial, 16), serial);
        w.show();
        app.processEvents();
        const double memory = bench::resident_mb();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QCheckBox* green = w.flag_box(QStringLiteral("mcontrol_green"));
        const double correct = median_ms(rounds * 3, [&](int) { green->click(); });
        // An odd number of clicks: the flag ends ticked on every line.
        const int ticked = green->isChecked()
            ? conn->scalar(QStringLiteral("SELECT COUNT(*) FROM nagad_sanad WHERE company = 1 AND no_sanad = 3 "
                                          "AND serial = ? AND control_green = 1"),
                           {serial})
                  .toInt()
            : 0;
        std::size_t states = 0;
        const double history = median_ms(rounds * 3, [&](int round) {
            states = treasury::cheque_history(*conn, 1, serial, QStringLiteral("B-%1").arg(round % 5 + 1)).size();
        });

        bool answered = true;
        const double answer = median_ms(rounds, [&](int round) {
            viewer_rules rules(received, *conn, test::viewer_actor(), true);
            rules.open(test::captured(0, items + rounds + 1 + round, serial, 16), serial);
            answered = rules.answer(true, false, QStringLiteral("سند تاييد شد")).written && answered;
        });

        std::printf("engine %s: %d cheques and %d invoice links shown, newest %s, %d lines corrected, %d states, answers stored %d\n",
                    qPrintable(test::engine_label()), shown, links, qPrintable(newest), ticked, int(states), int(answered));
        engine_figure("open a received cheque from its cartable item", open, "ms", "<", 100, open < 100 && shown == 5 && links == 4);
        engine_figure("open on a gone document: the newest of the kind", fallback, "ms", "<", 100,
                      fallback < 100 && newest == QString::number(serial));
        engine_figure("answer the item", answer, "ms", "<", 50, answer < 50 && answered);
        engine_figure("correct the green flag", correct, "ms", "<", 20, correct < 20 && ticked == 5);
        engine_figure("read a cheque's state history", history, "ms", "<", 20, history < 20 && states == 3);
        engine_figure("memory with the received-cheque viewer open", memory, "MB", "<", 150, memory > 0 && memory < 150);
    });
}
