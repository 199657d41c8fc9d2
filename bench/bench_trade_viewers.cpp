// The trade viewers over 1,000,000 trade documents of every kind (5 lines
// each) and a cartable of 1,000,000 items with 1,000,000 referral rows: a
// sales invoice of 50 lines with its additions, serial entries and change
// history, opened from its item. The goals of its figures: the invoice
// opens (settings rows, document, seen row, histories, recalculation) in
// < 100 ms; its recalculation runs in < 20 ms; an answer is stored in
// < 50 ms; a 50-line purchase request is approved in < 50 ms; the invoice
// is found by its final number in < 20 ms; the process with the viewer
// open holds < 150 MB.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_trade_viewers                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_trade_viewers
// An argument gives the number of documents (the default 1,000,000).
#include <QApplication>
#include <QTableWidget>
#include <cstdio>

#include "bench/bench_figures.h"
#include "tests/support/fixture_rows.h"
#include "tests/viewers/trade_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/purchase_viewer.h"
#include "viewers/trade/sale_viewer.h"
#include "viewers/trade/trade_store.h"

using namespace kavon;
using namespace kavon::viewers;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

// Set in main before the database is filled, since fill() sizes sale_book and sale_book_radif from
// it. The invoice under test takes the next serial, document_count + 1.
int document_count = 1000000;
// Generated cartable items are numbered 1 to items, so every referral added by hand starts above
// this number and cannot meet a generated one.
constexpr int items = 1000000;
constexpr int big_lines = 50;
// An odd count makes the median a time that was really measured. It also sets how many referrals
// are prepared: the invoice uses items + 1 to items + 2 * rounds + 1 and the request starts at
// items + 100, so above 49 rounds the two ranges would overlap.
constexpr int rounds = 7;

// Rows are computed from the running number i alone, so tables agree without lookups: the same
// expression for a serial, part or item number is repeated wherever rows must match.
void fill(connection& conn)
{
    // Kinds 1 to 8 in turn; the returns' lines negative.
    bench::fill_generated(conn, QStringLiteral("sale_book"),
                          QStringLiteral("serial, factor, date, no_sanad, company, person, person_sale, sum_amount, sum_amount_f"),
                          QStringLiteral("i, '' || i, '1403/02/01', 1 + i % 8, 1, 'C' || (i % 500), 'S' || (i % 20), 15000, 15000"),
                          document_count);
    bench::fill_generated(conn, QStringLiteral("sale_book_radif"),
                          QStringLiteral("serial, date, part, quantity, fee, amount, radif, company"),
                          QStringLiteral("(i - 1) / 5 + 1, '1403/02/01', 'P' || (i % 100), "
                                         "CASE WHEN ((i - 1) / 5 + 1) % 8 >= 4 THEN -2 ELSE 2 END, 1500, "
                                         "CASE WHEN ((i - 1) / 5 + 1) % 8 >= 4 THEN -3000 ELSE 3000 END, "
                                         "(i - 1) % 5 + 1, 1"),
                          document_count * 5);
    // The i - 1 matters: it names the parts P0 to P99, exactly the values 'P' || (i % 100) takes
    // in the lines, so every line finds its part.
    bench::fill_generated(conn, QStringLiteral("stock_part"), QStringLiteral("number, name, company, arzesh, zarib1"),
                          QStringLiteral("'P' || (i - 1), 'کالا ' || i, 1, i % 3, 12"), 100);
    bench::fill_generated(conn, QStringLiteral("Kavon_inbox"),
                          QStringLiteral("serial, sanad, radif, date, girandeh, faras, company, no, mozoh, olaviat, zaman_arja"),
                          QStringLiteral("i, i % 100000 + 1, 1, '1403/02/01', 'کاربر ' || (i % 2000), 'فرستنده', 1, "
                                         "'' || (13 + i % 15), 'بررسي', 'عادي', '1403/02/01  09:00:00 '"),
                          items);
    // Row i belongs to cartable item i through inbox, and repeats that item's document, kind and
    // recipient formulas. Changing one of them here or in Kavon_inbox alone would leave items
    // whose referral names another document.
    bench::fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                          QStringLiteral("daftar_num, company, no, radif, mahal, faras, inbox, status, zaman_arja"),
                          QStringLiteral("i % 100000 + 1, 1, 13 + i % 15, 1, 'کاربر ' || (i % 2000), 'فرستنده', i, "
                                         "'ارجاع شده', '1403/02/01  09:00:00 '"),
                          items);
    // With items / 10 = 100,000 rows, i % 100000 + 1 gives each serial from 1 to 100,000 one
    // history row.
    bench::fill_generated(conn, QStringLiteral("forosh_sanad_save"),
                          QStringLiteral("sanad, no_sanad, carbar, datetime, amal, company"),
                          QStringLiteral("i % 100000 + 1, 20 + i % 4, 'کاربر', '1403/02/01 10:00', 'ثبت', 1"), items / 10);
}

// Builds the document the invoice figures are measured on. Its amounts are chosen so that main can
// work out the expected totals itself, which means a change to the line values here needs the same
// change in main's check.
void add_invoice(connection& conn, qint64 big)
{
    transaction tx(conn);
    test::trade_rows::document(conn, 1, 1, big, {{QStringLiteral("factor"), QStringLiteral("BIG-1")},
                                                  {QStringLiteral("date"), QStringLiteral("1403/05/10")},
                                                  {QStringLiteral("person"), QStringLiteral("C1")}});
    // Each line has quantity 3 and fee 1500, but its amount is 4500 + r, not the plain product.
    // The amounts run from 4501 to 4550, so a line dropped or counted twice changes the total by a
    // recognisable sum.
    for (int r = 1; r <= big_lines; ++r) {
        test::trade_rows::line(conn, 1, big, r, QStringLiteral("P%1").arg(r % 100), 3, 4500 + r,
                               {{QStringLiteral("fee"), 1500}});
        test::trade_rows::serial_entry(conn, 1, 1, big, r, 1, QStringLiteral("P%1").arg(r % 100));
    }
    // The three additions differ in their flags: A1 has neither, A2 has takhfif and A3 has arzesh.
    // Their chosen amounts are 1000, 2000 and 3000.
    for (int a = 1; a <= 3; ++a) {
        test::trade_rows::addition_definition(conn, 1, QStringLiteral("A%1").arg(a), QStringLiteral("عوارض %1").arg(a),
                                              {{QStringLiteral("percent_add"), 3 * a}, {QStringLiteral("no_add"), 1},
                                               {QStringLiteral("arzesh"), a == 3 ? 1 : 0}, {QStringLiteral("takhfif"), a == 2 ? 1 : 0}});
        test::trade_rows::chosen_addition(conn, 1, 1, big, QStringLiteral("A%1").arg(a), 1000 * a);
    }
    // The minute is padded to two digits, so h = 5 gives 10:05 and the twenty times also sort
    // correctly as text.
    for (int h = 0; h < 20; ++h)
        test::put_row(conn, QStringLiteral("forosh_sanad_save"),
                      {{QStringLiteral("sanad"), big}, {QStringLiteral("no_sanad"), 20}, {QStringLiteral("carbar"), QStringLiteral("علي")},
                       {QStringLiteral("datetime"), QStringLiteral("1403/05/10 10:%1").arg(h, 2, 10, QChar(u'0'))},
                       {QStringLiteral("amal"), QStringLiteral("ويرايش")}, {QStringLiteral("company"), 1}});
    // Gives each round an item of its own. With 7 rounds, the openings take items + 1 to items + 7
    // and the answers items + 8 to items + 14.
    for (int n = 0; n < 2 * rounds + 1; ++n)
        test::referral_rows::refer(conn, 1, 24, big, items + 1 + n, test::sender, test::recipient);
    tx.commit();
}

// A purchase request of 50 lines referred once per round.
void add_request(connection& conn, qint64 serial)
{
    transaction tx(conn);
    // The approval date is the empty date mask, not null or an empty string, and each line starts
    // with quantity_ok 0, a value no approval round writes.
    test::put_row(conn, QStringLiteral("kharid_request"), {{QStringLiteral("serial"), serial}, {QStringLiteral("company"), 1},
                                                           {QStringLiteral("date"), QStringLiteral("1403/05/07")},
                                                           {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")}});
    for (int r = 1; r <= big_lines; ++r)
        test::put_row(conn, QStringLiteral("kharid_request_radif"),
                      {{QStringLiteral("serial"), serial}, {QStringLiteral("company"), 1}, {QStringLiteral("radif"), r},
                       {QStringLiteral("part"), QStringLiteral("P%1").arg(r % 100)}, {QStringLiteral("quantity"), r},
                       {QStringLiteral("quantity_ok"), 0}});
    // Numbering from items + 100 keeps these referrals clear of the invoice's, which end at items
    // + 15.
    for (int n = 0; n < rounds; ++n)
        test::referral_rows::refer(conn, 1, 23, serial, items + 100 + n, test::sender, test::recipient);
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the first viewer window, as Qt widgets need a running application object.
    QApplication app(argc, argv);
    // Text that is no number converts to 0 and is raised to 8, the smallest count that still gives
    // one document of each kind.
    if (argc > 1)
        document_count = std::max(8, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::run_benchmark([&] {
        // The connection is declared first in this block because the windows and rules below work
        // on it, and locals are destroyed in reverse order.
        auto conn = bench::filled_database(test::trade_tables(), fill, "sale_book", document_count, "trade documents");
        const qint64 big = document_count + 1;
        add_invoice(*conn, big);
        // Runs after the bulk fill and the invoice but before any timing, so the engine plans the
        // measured queries from the sizes of the filled tables.
        conn->sql().refresh_statistics(*conn);
        const viewer_descriptor decl = trade::sale_invoice_viewer();

        int shown = 0;
        // The window is local to the round, so each round builds, paints and closes a new one. The
        // row count is kept for the verdict, so a quick opening that shows too few lines does not
        // pass.
        const double open = median_ms(rounds, [&](int round) {
            viewer_window w(decl, *conn, test::viewer_actor(), true, test::captured(0, items + 1 + round, big, 24), big);
            w.show();
            app.processEvents();
            shown = trade::sale_panel_of(w)->lines_grid()->rowCount();
        });
        // This window stays open to the end of the block: the memory reading and the recalculation
        // rounds both use it.
        viewer_window w(decl, *conn, test::viewer_actor(), true, test::captured(0, items + 1, big, 24), big);
        w.show();
        app.processEvents();
        const double memory = bench::resident_mb();
        // A recalculation of the shown invoice comes to the totals it opened
        // with, over the quantities (three of each line) and amounts of the
        // fill.
        const trade::trade_totals opened = trade::sale_panel_of(w)->totals();
        // Stays false once any round differs. The opening totals were copied, so recalculate()
        // cannot alter what the rounds are compared with.
        bool recalculated = true;
        const double recalc = median_ms(rounds, [&](int) {
            trade::sale_panel_of(w)->recalculate();
            const trade::trade_totals& t = trade::sale_panel_of(w)->totals();
            recalculated = recalculated && t.amount == opened.amount && t.final_amount == opened.final_amount
                           && t.sayer == opened.sayer && t.takhfif == opened.takhfif;
        });
        // Works out the expected amount independently of the viewer: 50 * 4500 + (1 + ... + 50) =
        // 226,275, with a quantity of 3 * 50 = 150.
        qint64 filled_amount = 0;
        for (int r = 1; r <= big_lines; ++r)
            filled_amount += 4500 + r;
        recalculated = recalculated && QString(opened.quantity).remove(u',').toDouble() == 3.0 * big_lines
                       && QString(opened.amount).remove(u',').toLongLong() == filled_amount && !opened.final_amount.isEmpty();
        std::printf("engine %s: recalculated totals: quantity %s, amount %s, final %s%s\n", qPrintable(test::engine_label()),
                    qPrintable(opened.quantity), qPrintable(opened.amount), qPrintable(opened.final_amount),
                    recalculated ? "" : " (not the fill's)");

        // Works through viewer_rules without a window, so no painting is timed, but opening the
        // item is part of each round. An unwritten answer throws, so it never counts as a fast
        // one.
        const double answer = median_ms(rounds, [&](int round) {
            viewer_rules rules(decl, *conn, test::viewer_actor(), true);
            rules.open(test::captured(0, items + 1 + rounds + round, big, 24), big);
            if (!rules.answer(true, false, QStringLiteral("سند تاييد شد")).written)
                throw std::runtime_error("an answer was not stored");
        });
        add_request(*conn, 5000);
        const viewer_descriptor request = trade::purchase_request_viewer();
        // Each round writes a different quantity, 1 in the first and 7 in the last. The count that
        // follows therefore recognises the last round's values and leaves out lines still at 0 or
        // at an earlier round's number.
        const double approval = median_ms(rounds, [&](int round) {
            viewer_rules rules(request, *conn, test::viewer_actor(), true);
            rules.open(test::captured(0, items + 100 + round, 5000, 23), 5000);
            std::vector<kit::field_row> lines = rules.document().lines;
            for (kit::field_row& l : lines)
                l.insert(QStringLiteral("quantity_ok"), QString::number(round + 1));
            if (!rules.answer(true, false, QStringLiteral("سند تاييد شد"), &lines).written)
                throw std::runtime_error("an approval was not stored");
        });
        // Every line of the request holds the last round's approved quantity.
        const bool approved =
            conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kharid_request_radif WHERE company = 1 AND serial = 5000 "
                                        "AND quantity_ok = ?"),
                         {rounds})
                .toInt()
            == big_lines;
        // The number is passed with a space on each side although BIG-1 is stored without them, so
        // the figure passes only if the lookup copes with padding. Generated invoices have purely
        // numeric factors, so none can match.
        qint64 found = 0;
        const double by_number = median_ms(rounds, [&](int) { found = trade::invoice_by_factor(*conn, 1, QStringLiteral(" BIG-1 ")); });

        std::printf("engine %s: %d lines shown, invoice by number %lld\n", qPrintable(test::engine_label()), shown,
                    found);
        // Here, as in the figures below that carry a second condition, speed alone is not enough:
        // the result must also be right.
        engine_figure("open a 50-line sales invoice from its cartable item", open, "ms", "<", 100,
                      open < 100 && shown == big_lines);
        engine_figure("recalculate the 50-line invoice", recalc, "ms", "<", 20, recalc < 20 && recalculated);
        engine_figure("answer a sales invoice item", answer, "ms", "<", 50, answer < 50);
        engine_figure("approve a 50-line purchase request", approval, "ms", "<", 50, approval < 50 && approved);
        engine_figure("find a sales invoice by its final number", by_number, "ms", "<", 20, by_number < 20 && found == big);
        // A reading of 0 counts as a failure, since a running process cannot occupy no memory.
        engine_figure("memory with the sales-invoice viewer open", memory, "MB", "<", 150, memory > 0 && memory < 150);
    });
}
