// The stock viewers over 1,000,000 stock lines of 100,000 documents with
// 1,000,000 serial entries, 1,000,000 referral rows and cartable items and
// 1,000,000 history rows: a receipt of 500 lines with 1,000 entries opened
// from its item, a link check, and a goods request of 200 lines approved.
// The goals of its figures: the receipt opens (settings row, document,
// seen row, histories) in < 300 ms; the process with it open holds
// < 150 MB; a link check takes < 20 ms; the approval < 200 ms.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_stock_viewers                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_stock_viewers
#include <QApplication>
#include <QTableWidget>
#include <cstdio>

#include "bench/bench_figures.h"
#include "tests/support/fixture_rows.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/stock/stock_viewers.h"

using namespace kavon;
using namespace kavon::viewers;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

// The expressions in fill hard-code ten lines per document and 50,000 serials per kind, so these
// counts can't change alone: 1,000,000 lines / 10 = 100,000 documents, which is 50,000 serials in
// each of two kinds.
constexpr int documents = 100000;
constexpr int lines = 1000000;
constexpr int entries = 1000000;
constexpr int items = 1000000;
// Filled serials end at 50,000, so this number can't collide with a generated document.
constexpr qint64 big = documents + 1;   // the 500-line receipt
constexpr int big_lines = 500;
constexpr int request_lines = 200;
// The stored-rows check in main expects the value of round 6, the last of seven, so it must change
// along with this count.
constexpr int rounds = 7;

// Each SQL expression turns the row counter i, starting at 1, into a column value. They rely on
// integer division and on || joining text, which SQLite and PostgreSQL both provide.
void fill(connection& conn)
{
    // Receipts and issues alternate; each has ten lines and ten entries.
    bench::fill_generated(conn, QStringLiteral("stock_book"),
                          QStringLiteral("serial, date, no_sanad, company, final_forosh, final_kharid, in_out, stock, ataf"),
                          QStringLiteral("(i + 1) / 2, '1403/02/01', 2 - i % 2, 1, 0, 0, 'انتقال', '1', (i + 1) / 2"),
                          documents);
    // Ten consecutive rows share one document. Rows 1 to 10 give serial 1 with no_sanad 2, rows 11
    // to 20 serial 1 with no_sanad 1, and row 21 starts serial 2. The last row gives serial
    // 50,000, so every line has its header in stock_book.
    bench::fill_generated(conn, QStringLiteral("stock_book_radif"),
                          QStringLiteral("serial, no_sanad, company, radif, part, i_quantity, o_quantity, quantity, "
                                         "expire_date, tolid_date, lot_number, kavon, no_kavon, gharar"),
                          QStringLiteral("((i - 1) / 10) / 2 + 1, 2 - ((i - 1) / 10) % 2, 1, (i - 1) % 10 + 1, "
                                         "'P' || (i % 1000), 3, 3, 3, '    /  /  ', '    /  /  ', '', 0, '', ''"),
                          lines);
    // The key expressions repeat those of the lines, so row i here belongs to line i: one entry
    // per line.
    bench::fill_generated(conn, QStringLiteral("stock_book_serial"),
                          QStringLiteral("serial, no_sanad, company, radif_sanad, radif, part, serial_in"),
                          QStringLiteral("((i - 1) / 10) / 2 + 1, 2 - ((i - 1) / 10) % 2, 1, (i - 1) % 10 + 1, 1, "
                                         "'P' || (i % 1000), 'S' || i"),
                          entries);
    bench::fill_generated(conn, QStringLiteral("stock_sanad_save"),
                          QStringLiteral("sanad, no_sanad, carbar, amal, datetime, company"),
                          QStringLiteral("i % 50000 + 1, 6 + i % 2, 'کاربر', 'درج', '1403/02/01  09:00:00 ', 1"), items);
    bench::fill_generated(conn, QStringLiteral("Kavon_inbox"),
                          QStringLiteral("serial, sanad, radif, date, girandeh, faras, company, no, mozoh, olaviat, zaman_arja"),
                          QStringLiteral("i, i % 50000 + 1, 1, '1403/02/01', 'کاربر ' || (i % 2000), 'فرستنده', 1, "
                                         "'' || (18 + i % 3), 'بررسي', 'عادي', '1403/02/01  09:00:00 '"),
                          items);
    // Row i refers to inbox item i and repeats its document number, kind and recipient formulas;
    // changing one statement without the other would break the pairs.
    bench::fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                          QStringLiteral("daftar_num, company, no, radif, mahal, faras, inbox, status, zaman_arja"),
                          QStringLiteral("i % 50000 + 1, 1, 18 + i % 3, 1, 'کاربر ' || (i % 2000), 'فرستنده', i, "
                                         "'ارجاع شده', '1403/02/01  09:00:00 '"),
                          items);
}

// Runs after fill and adds the documents that the timed rounds open and approve.
void add_documents(connection& conn)
{
    transaction tx(conn);
    test::stock_rows::document(conn, 1, 1, big, {{QStringLiteral("date"), QStringLiteral("1403/05/01")},
                                                 {QStringLiteral("ataf"), 3}, {QStringLiteral("tolid"), 0}});
    for (int r = 1; r <= big_lines; ++r) {
        const QString part = QStringLiteral("P%1").arg(r % 1000);
        test::stock_rows::line(conn, 1, 1, big, r, part, r % 5 + 1);
        test::stock_rows::entry(conn, 1, 1, big, r, part, 1, QStringLiteral("A%1").arg(r));
        test::stock_rows::entry(conn, 1, 1, big, r, part, 2, QStringLiteral("B%1").arg(r));
    }
    // Item numbers start above the filled 1 to 1,000,000, so round 0 opens item 1,000,001 and each
    // later round its own item.
    for (int n = 0; n < rounds + 1; ++n)
        test::referral_rows::refer(conn, 1, 18, big, items + 1 + n, test::sender, test::recipient);
    test::stock_rows::request(conn, 1, 1);
    for (int r = 1; r <= request_lines; ++r)
        test::stock_rows::request_line(conn, 1, 1, r, QStringLiteral("P%1").arg(r), 5, 0);
    // Approval items start at 1,000,100, clear of the receipt's items, one for each round.
    for (int n = 0; n < rounds; ++n)
        test::referral_rows::refer(conn, 1, 20, 1, items + 100 + n, test::sender, test::recipient);
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is created.
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        auto conn = bench::filled_database(test::viewer_tables, fill, "stock_book_radif", lines, "stock lines");
        add_documents(*conn);
        // Statistics are refreshed once the last rows are in, so query planning takes the added
        // documents into account too.
        conn->sql().refresh_statistics(*conn);
        const viewer_descriptor receipt = stock::receipt_viewer();

        int shown = 0;
        // Processing events inside the round counts the queued layout and paint work. The window
        // is destroyed when the round ends, so windows don't pile up before memory is read.
        const double open = median_ms(rounds, [&](int round) {
            viewer_window w(receipt, *conn, test::viewer_actor(), true, test::captured(0, items + 1 + round, big, 18), big);
            w.show();
            app.processEvents();
            shown = stock::document_panel_of(w)->grid()->rowCount();
        });
        // This window stays open for the memory reading and supplies the document for the link
        // check.
        viewer_window w(receipt, *conn, test::viewer_actor(), true, test::captured(0, items + 1, big, 18), big);
        w.show();
        app.processEvents();
        const double memory = bench::resident_mb();

        // The link is picked by position, so reordering the descriptor's links changes what is
        // measured.
        const viewer_link& counterpart = receipt.links[1];
        bool found = false;
        const double link = median_ms(rounds * 3, [&](int) {
            found = !w.rules().follow(counterpart, w.document().header).form.isEmpty();
        });

        const viewer_descriptor request = stock::request_viewer();
        // Each round loads the request afresh and stores a different quantity, 0.5 in round 0 up
        // to 6.5 in round 6, so the time covers both opening and answering.
        const double approve = median_ms(rounds, [&](int round) {
            viewer_rules rules(request, *conn, test::viewer_actor(), true);
            rules.open(test::captured(0, items + 100 + round, 1, 20), 1);
            // Edits go into a copy, leaving the loaded document's lines as they were read.
            std::vector<kit::field_row> typed = rules.document().lines;
            for (kit::field_row& l : typed)
                l.insert(QStringLiteral("quantity_ok"), QStringLiteral("%1.5").arg(round));
            if (!rules.answer(true, false, QStringLiteral("سند تاييد شد"), &typed).written)
                throw std::runtime_error("an approval was not stored");
        });
        // Only the last round's value is counted, so 200 matches show that its approval reached
        // every line.
        const int stored = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_request_radif WHERE company = 1 AND serial = 1 "
                                                       "AND quantity_ok = 6.5")).toInt();

        std::printf("engine %s: %d lines shown, link found %d, %d approved lines stored\n",
                    qPrintable(test::engine_label()), shown, int(found), stored);
        // A figure passes on its result as well as its time: a quick opening that shows fewer than
        // 500 rows fails.
        engine_figure("open a 500-line receipt with 1,000 serial entries from its cartable item", open, "ms", "<", 300,
                      open < 300 && shown == big_lines);
        engine_figure("memory with the receipt viewer open", memory, "MB", "<", 150, memory > 0 && memory < 150);
        engine_figure("check the counterpart link", link, "ms", "<", 20, link < 20 && found);
        engine_figure("approve a 200-line goods request", approve, "ms", "<", 200, approve < 200 && stored == request_lines);
    });
}
