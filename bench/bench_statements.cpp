// The activity statements over 1,000,000 rows each of voucher lines,
// treasury documents, stock lines, invoice lines, letters and asset cards,
// one centre and one person holding 100,000 of each. The goals of its
// figures: every tab's first page under 300 ms; its totals under 1 s; the
// merged tab of a person's statement over its 15 computed tabs under
// 300 ms; the process under 200 MB with the ledger tab scrolled to its
// end; 10,000 rows printed to PDF under 10 s.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_statements                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_statements
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/bench_figures.h"
#include "database/dialect_extra_plan.h"
#include "database/store/query_model.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "statements/statement_declarations.h"
#include "statements/statement_merged.h"
#include "statements/statement_prints.h"
#include "statements/statement_sources.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"

using namespace kavon;
using kavon::bench::engine_under_goal;
using kavon::bench::median_ms;

namespace {

// KAVON_BENCH_ROWS makes a smaller database to read the plans over.
const int rows = qEnvironmentVariableIsSet("KAVON_BENCH_ROWS") ? std::max(1000, qEnvironmentVariableIntValue("KAVON_BENCH_ROWS"))
                                                                 : 1000000;
// Passed to every timed median below, so raising it lengthens each figure alike.
constexpr int rounds = 5;
// KAVON_BENCH_ONLY=assets fills the asset cards and their items alone and
// times the asset tab alone.
const bool only_assets = qEnvironmentVariable("KAVON_BENCH_ONLY") == QStringLiteral("assets");

// Ten centres, C0 .. C9: C0 holds every tenth row. Dates over the year.
const QString centre_of_i = QStringLiteral("'C' || (i % 10)");
// The codes A0 .. A9 are those of the ten persons that fill() writes, so row 20 belongs to A0, the
// person whose statement main() times.
const QString person_of_i = QStringLiteral("'A' || (i % 10)");
// A month and a day 15 for each row: i = 8 gives 1403/09/15 with the added zero, i = 9 gives
// 1403/10/15 without it. All dates fall inside the range main() asks for, so a date condition
// drops no row and the expected counts can ignore dates. The blank after each modulo sign matters:
// the text passes through further arg() calls, which would take a percent sign directly before a
// digit for a place marker.
const QString date_of_i = QStringLiteral("'1403/' || CASE WHEN i % 12 < 9 THEN '0' ELSE '' END || (i % 12 + 1) || '/15'");

// Runs alone under KAVON_BENCH_ONLY=assets and otherwise as the last step of fill(), so the items
// it writes also serve the stock, invoice and request lines, which name parts by the same codes.
void fill_assets(connection& conn)
{
    // The codes start at P0, since the lines choose theirs with i % 1000, which runs from 0 to
    // 999. Numbering the items from P1 would leave every thousandth line without its item.
    bench::fill_generated(conn, QStringLiteral("stock_part"), QStringLiteral("number, name, unit, company"),
                          QStringLiteral("'P' || (i - 1), 'كالا ' || i, 'عدد', 1"), 1000);
    // Centre C0 gets every tenth card, rows / 10 in all, which is the count the asset tab is
    // checked against.
    bench::fill_generated(conn, QStringLiteral("amval_sanad"),
                          QStringLiteral("label, part, kharid_price, tamam, center, projeh, date, company"),
                          QStringLiteral("'' || i, 'P' || (i % 1000), 100 + i % 7, 110, %1, 'P1', %2, 1").arg(centre_of_i, date_of_i),
                          rows);
}

// Every table follows arithmetic on the row number i, and expected_of_fill() repeats that
// arithmetic to know what the tabs must show. A changed modulus, boundary or amount here has to be
// changed there too. Documents and their lines are filled separately and meet through the serial:
// line i belongs to document (i - 1) / 10 + 1.
void fill(connection& conn)
{
    // The other tables get no rows in this mode, and main() leaves after the asset tab for the
    // same reason.
    if (only_assets) {
        fill_assets(conn);
        return;
    }
    // One voucher for every ten lines; a different share here would leave lines without a voucher
    // or vouchers without lines.
    bench::fill_generated(conn, QStringLiteral("hasab_sanad"), QStringLiteral("serial, date, final, company, paygir"),
                          QStringLiteral("i, %1, '1', 1, i").arg(date_of_i), rows / 10);
    bench::fill_generated(conn, QStringLiteral("hasab_sanad_radif"),
                          QStringLiteral("serial, radif, number, number1, number2, number3, number4, number5, explain, debit, "
                                         "credit, center, projeh, company"),
                          QStringLiteral("(i - 1) / 10 + 1, (i - 1) % 10 + 1, '1101001', '1', '11', '110', '1001', 'D' || (i % 10), "
                                         "'شرح', i, 0, %1, 'P1', 1")
                              .arg(centre_of_i),
                          rows);
    // The person follows i / 4 and not i. Rows 40 to 43 all belong to A0 and take kinds 1 to 4, so
    // the person has receipts and payments. The centre follows i % 10, and a multiple of 10 leaves
    // only 0 or 2 when divided by 4, so C0 holds kinds 1 and 3 alone.
    bench::fill_generated(conn, QStringLiteral("nagad_sanad"),
                          QStringLiteral("serial, radif, date, no_sanad, final, center, person, money_res, money_pay, company"),
                          QStringLiteral("i, 1, %1, i % 4 + 1, '1', %2, 'A' || (i / 4 % 10), i, i, 1").arg(date_of_i, centre_of_i), rows);
    // At full size documents 1 to 90,000 are kind 1 and the last 10,000 kind 2. The boundary is a
    // tenth of the one used for the lines below, so that a document and its ten lines agree on the
    // kind.
    bench::fill_generated(conn, QStringLiteral("stock_book"),
                          QStringLiteral("serial, date, no_sanad, final_acc, final, person, final_forosh, final_kharid, company"),
                          QStringLiteral("i, %1, CASE WHEN i <= %3 THEN 1 ELSE 2 END, 1, 1, %2, 0, 0, 1")
                              .arg(date_of_i, person_of_i)
                              .arg(rows / 10 - rows / 100),
                          rows / 10);
    bench::fill_generated(conn, QStringLiteral("stock_book_radif"),
                          QStringLiteral("serial, no_sanad, radif, part, center, quantity, fee, amount, company"),
                          QStringLiteral("(i - 1) / 10 + 1, CASE WHEN i <= %2 THEN 1 ELSE 2 END, (i - 1) % 10 + 1, 'P' || (i % 1000), %1, "
                                         "2, 5, 10, 1")
                              .arg(centre_of_i)
                              .arg(rows - rows / 10),
                          rows);
    // Sales, then a tenth as many purchases and as many pro-formas.
    bench::fill_generated(conn, QStringLiteral("sale_book"),
                          QStringLiteral("serial, factor, date, no_sanad, final, batel, person, company, sum_amount, sum_amount_f"),
                          QStringLiteral("i, '' || i, %1, CASE WHEN i <= %3 THEN 1 WHEN i <= %4 THEN 2 ELSE 3 END, 1, 0, %2, 1, 0, 0")
                              .arg(date_of_i, person_of_i)
                              .arg(rows / 10)
                              .arg(rows / 10 + rows / 100),
                          rows / 10 + rows / 50);
    // The lines carry no kind of their own; it stands in sale_book alone. At full size 1,200,000
    // lines make ten for each of the 120,000 invoices: the sales take lines up to 1,000,000, the
    // purchases the next 100,000 and the pro-formas the rest.
    bench::fill_generated(conn, QStringLiteral("sale_book_radif"),
                          QStringLiteral("serial, date, part, quantity, fee, amount, radif, center, company"),
                          QStringLiteral("(i - 1) / 10 + 1, %1, 'P' || (i % 1000), 2, 5, 10, (i - 1) % 10 + 1, %2, 1")
                              .arg(date_of_i, centre_of_i),
                          rows + rows / 5);
    // Incoming letters, then a tenth as many outgoing ones.
    bench::fill_generated(conn, QStringLiteral("kavon_sanad"),
                          QStringLiteral("daftar_num, daftar_date, no_sanad, final, center, company, faras, gir, mozoh"),
                          QStringLiteral("i, %1, CASE WHEN i <= %4 THEN 1 ELSE 2 END, 1, %2, 1, "
                                         "CASE WHEN i <= %4 THEN %3 ELSE 'B2' END, CASE WHEN i <= %4 THEN 'B2' ELSE %3 END, 'موضوع'")
                              .arg(date_of_i, centre_of_i, person_of_i)
                              .arg(rows),
                          rows + rows / 10);
    // The day book: calls, visits and appointments; customer requests.
    bench::fill_generated(conn, QStringLiteral("monshi_rozaneh"),
                          QStringLiteral("date, time, company, person, no_sanad, attach"),
                          QStringLiteral("%1, '10:30', 1, %2, i % 4 + 1, 'پيگيري'").arg(date_of_i, person_of_i), rows / 5);
    // These are a tenth of the request lines filled next, which gives ten lines to a request.
    bench::fill_generated(conn, QStringLiteral("sale_request"),
                          QStringLiteral("serial, date, tayid_date, person, batel, company"),
                          QStringLiteral("i, %1, %1, %2, 0, 1").arg(date_of_i, person_of_i), rows / 100);
    // The serial rule is that of the vouchers, so the last line, number 100,000 at full size,
    // falls on request 10,000, the last one written.
    bench::fill_generated(conn, QStringLiteral("sale_request_radif"),
                          QStringLiteral("serial, radif, part, quantity, amount, takhfif_s, takhfif, company"),
                          QStringLiteral("(i - 1) / 10 + 1, (i - 1) % 10 + 1, 'P' || (i % 1000), 2, 0, 0, 0, 1"), rows / 10);
    // Ten persons, each with a detail account of its own.
    for (int p = 0; p < 10; ++p) {
        // The codes have to match those person_of_i writes into the documents.
        test::party_rows::person(conn, 1, QStringLiteral("A%1").arg(p), QStringLiteral("شخص %1").arg(p), {{"no_person", 1}});
        // Ties detail account D0 to person A0, and so on. The voucher lines name no person, only
        // the detail account, and main() looks up the person's account before it asks for the
        // ledger.
        test::ledger_rows::account(conn, 1, 5, "", "", QStringLiteral("D%1").arg(p), QStringLiteral("تفصيلي %1").arg(p),
                                   {{"person", QStringLiteral("A%1").arg(p)}});
    }
    fill_assets(conn);
}

// What the fill holds for one subject: the sums and counts its tabs must
// show, worked out from the fill's own rules.
struct expected_sums {
    // Sums need 64 bits: the debits of every tenth line up to 1,000,000 come to 50,000,500,000.
    qint64 ledger_debit = 0;                  // the centre's and the person's voucher lines alike
    qint64 centre_sales_lines = 0;
    qint64 receipts = 0, payments = 0;        // the person's
    qint64 receipt_rows = 0, payment_rows = 0;
    // The person's lines by kind of document. At full size that is 90,000 received, 10,000 issued,
    // 100,000 sold, 10,000 bought and 10,000 on pro-formas.
    qint64 stock_in_lines = 0, stock_out_lines = 0, purchase_lines = 0, sale_lines = 0, proforma_lines = 0;
    // The letters in serve the centre and the person alike, as both fall on every tenth row; the
    // letters out are checked for the person only.
    qint64 letters_in = 0, letters_out = 0;
    // The centre's rows of each tab.
    qint64 centre_ledger = 0, centre_receipts = 0, centre_stock_in = 0, centre_letters_in = 0;
    // The person's day-book rows, request lines and the items it bought
    // and sold (lines of each item).
    qint64 calls = 0, meetings = 0, request_lines = 0;
    // Keyed by item code, with the number of lines as the value; items_of() turns that into
    // quantity and amount.
    std::map<QString, qint64> bought, sold;
};

// Works from the fill's rules in plain arithmetic and never asks the database, so a statement that
// loses or doubles rows cannot agree with itself. It counts with the same `rows`, so a smaller
// KAVON_BENCH_ROWS is followed without further change.
expected_sums expected_of_fill()
{
    expected_sums e;
    for (qint64 i = 1; i <= rows; ++i) {
        // Stands for centre C0, detail account D0 and the correspondent A0 at once, because all
        // three are chosen by i % 10.
        if (i % 10 == 0) {
            e.ledger_debit += i;
            // Lines up to `rows` are exactly those of the sales, so no test of the invoice's kind
            // is needed here.
            e.centre_sales_lines += 1;
            e.letters_in += 1;
            e.centre_ledger += 1;
            // Receipts are kinds 1 and 3 (i % 4 + 1).
            e.centre_receipts += i % 4 == 0 || i % 4 == 2;
            // The comparison adds 1 or 0: only lines inside the first nine tenths belong to
            // documents of kind 1.
            e.centre_stock_in += i <= rows - rows / 10;
            e.centre_letters_in += 1;
        }
        // Evaluated from the left, as in the fill: rows 1 to 3 give 0 and so belong to A0, then 40
        // to 43, 80 to 83 and so on.
        if (i / 4 % 10 == 0) {
            // Of rows 40 to 43, 40 and 42 count as receipts with 82 in all, and 41 and 43 as
            // payments with 84.
            const bool receipt = i % 4 == 0 || i % 4 == 2;
            (receipt ? e.receipts : e.payments) += i;
            (receipt ? e.receipt_rows : e.payment_rows) += 1;
        }
    }
    // The day book: kinds 1 and 2 are calls, 3 and 4 visits and appointments.
    for (qint64 i = 1; i <= rows / 5; ++i)
        if (i % 10 == 0)
            (i % 4 + 1 <= 2 ? e.calls : e.meetings) += 1;
    // Ten lines to a request; the person's are every tenth request.
    for (qint64 i = 1; i <= rows / 10; ++i)
        if (((i - 1) / 10 + 1) % 10 == 0 && (i - 1) / 10 + 1 <= rows / 100)
            e.request_lines += 1;
    // The person's sales and purchases by item: line i of an invoice holds
    // item P(i % 1000).
    for (qint64 i = 1; i <= rows + rows / 5; ++i) {
        const qint64 serial = (i - 1) / 10 + 1;
        if (serial % 10 != 0)
            continue;
        const QString part = QStringLiteral("P%1").arg(i % 1000);
        // Serials past both boundaries are pro-formas, which are neither bought nor sold, so their
        // lines are left out of both maps.
        if (serial <= rows / 10)
            ++e.sold[part];
        else if (serial <= rows / 10 + rows / 100)
            ++e.bought[part];
    }
    // The outgoing letters follow the incoming ones in the numbering, so the count starts behind
    // `rows`; at full size it gives 10,000.
    for (qint64 i = rows + 1; i <= rows + rows / 10; ++i)
        e.letters_out += i % 10 == 0;
    // Ten lines a document; the person holds every tenth document.
    for (qint64 serial = 10; serial <= rows / 10 + rows / 50; serial += 10) {
        // The stock documents end at rows / 10 while the invoices run on to rows / 10 + rows / 50,
        // so the stock counts need this limit within the shared loop.
        if (serial <= rows / 10)
            (serial <= rows / 10 - rows / 100 ? e.stock_in_lines : e.stock_out_lines) += 10;
        (serial <= rows / 10 ? e.sale_lines : serial <= rows / 10 + rows / 100 ? e.purchase_lines : e.proforma_lines) += 10;
    }
    return e;
}

// Each goods line holds 2 at 5, 10 in all.
bool goods_of(const statements::goods_totals& g, qint64 lines)
{
    // Comparing doubles for equality holds here because every term is a small whole number:
    // 100,000 lines must give exactly 200,000 and 1,000,000. The fee is tested for presence before
    // it is read.
    return g.quantity == 2.0 * double(lines) && g.amount == 10.0 * double(lines) && g.fee && *g.fee == 5.0;
}

// The items of a person's purchases or sales, each with the lines the fill
// gave it.
bool items_of(const std::vector<statements::item_line>& items, const std::map<QString, qint64>& lines)
{
    // The loop below sees only the items returned, so an item the statement left out has to show
    // in the size.
    if (items.size() != lines.size())
        return false;
    for (const statements::item_line& item : items) {
        // Trimmed so that a code returned with padding still finds its key.
        const auto it = lines.find(item.part.trimmed());
        // The end test comes first, as the later ones read through the iterator. An item with 3
        // lines must show quantity 6, amount 30 and fee 5.
        if (it == lines.end() || item.quantity != 2.0 * double(it->second) || item.amount != 10 * it->second
            || !item.fee || *item.fee != 5)
            return false;
    }
    return true;
}

// The pages of a PDF file as its page objects count them.
int pdf_pages(const QString& path)
{
    QFile f(path);
    // No document has -1 pages, so a file that cannot be opened fails the comparison with the page
    // count.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The last character class keeps out the /Pages nodes of the page tree, which would otherwise
    // add to the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    // Latin-1 turns every byte into one character, so the binary parts of the file cannot upset
    // the decoding. Only page objects written as plain text are counted.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

// Fills the database, works out what it must show, then times the centre's tabs, the scrolled
// ledger, the print, the person's tabs and the merged tab in turn. Times and soundness flags are
// gathered on the way and the goals judged together at the end, each figure with the flag of its
// own check.
int main(int argc, char** argv)
{
    // Has to exist before the statement screen and its boxes, since Qt allows no widget without
    // it.
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
             QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank"), QStringLiteral("stock_book"),
             QStringLiteral("stock_book_radif"), QStringLiteral("stock_stock"), QStringLiteral("stock_part"),
             QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("kavon_sanad"),
             QStringLiteral("file_person"), QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("amval_sanad"),
             QStringLiteral("monshi_rozaneh"), QStringLiteral("sale_request"), QStringLiteral("sale_request_radif"),
             QStringLiteral("list_group"), QStringLiteral("tables_status"), QStringLiteral("person_person"),
             QStringLiteral("printer_driver"), QStringLiteral("center_setup"), QStringLiteral("projeh_setup"),
             QStringLiteral("file_person_tel"), QStringLiteral("file_setup")},
            fill, "hasab_sanad_radif", rows, "rows of each kind");
        connection& c = *conn;
        const expected_sums expected = expected_of_fill();
        // The range spans the whole year of the fill, and the person's inputs and the screen's
        // date boxes take their dates from here, so all of them ask for the same rows.
        const statements::statement_inputs in{statements::side::centre, QStringLiteral("C0"), QStringLiteral("1403/01/01"),
                                              QStringLiteral("1403/12/30"), 1};
        // In checks like this one the flag stands last in the && chain. Were it first, one wrong
        // result would skip the call in later rounds, and the median would time empty rounds.
        bool assets_ok = true;
        const auto asset_tab = [&] {
            return median_ms(rounds, [&](int) {
                assets_ok = statements::assets_of(c, in).count == rows / 10 && assets_ok;
            });
        };
        // Only the asset cards and their items were filled, so every later check would meet empty
        // tables.
        if (only_assets) {
            engine_under_goal("the asset tab", asset_tab(), "ms", 300, assets_ok);
            return;
        }

        // A tab's first page: the query's model over its first rows, as
        // many as the tab's `count` rows fill of a page of 200.
        const auto first_page = [&](const auto& make, bool& sound, qint64 count) {
            // The source is made anew in each round, so the time covers building the statement as
            // well as reading its first page.
            return median_ms(rounds, [&](int) {
                statements::tab_source s = make();
                store::query_model m(s.rows, 200, s.computed, s.fill);
                // A tab with fewer than 200 rows must show exactly those: with
                // KAVON_BENCH_ROWS=1000 the centre's ledger has 100 rows, and 100 is expected
                // instead of 200.
                sound = m.rowCount() == std::min<qint64>(200, count) && sound;
            });
        };
        bool ledger_ok = true, treasury_ok = true, stock_ok = true, invoice_ok = true, letters_ok = true;
        const double ledger = first_page([&] { return statements::ledger_lines(c, in); }, ledger_ok, expected.centre_ledger);
        const double treasury = first_page(
            [&] { return statements::treasury_rows(c, in, statements::treasury_side::receipts); }, treasury_ok,
            expected.centre_receipts);
        const double stock = first_page([&] { return statements::stock_lines(c, in, 1); }, stock_ok, expected.centre_stock_in);
        const double invoice =
            first_page([&] { return statements::invoice_lines(c, in, 1); }, invoice_ok, expected.centre_sales_lines);
        const double letter = first_page([&] { return statements::letters(c, in, 1); }, letters_ok, expected.centre_letters_in);
        const double assets = asset_tab();

        bool totals_ok = true;
        // One figure covers both sums, the ledger's and the sales tab's. The credit must be zero
        // because the fill writes no other credit.
        const double totals = median_ms(rounds, [&](int) {
            const statements::ledger_totals t = statements::ledger_sums(statements::ledger_lines(c, in));
            const statements::goods_totals g = statements::goods_sums(statements::invoice_lines(c, in, 1));
            totals_ok = t.debit == expected.ledger_debit && t.credit == 0 && goods_of(g, expected.centre_sales_lines) && totals_ok;
        });

        // The ledger tab scrolled to its end: 100,000 rows.
        const double before = bench::resident_mb();
        statements::tab_source ledger_rows = statements::ledger_lines(c, in);
        store::query_model scrolled(ledger_rows.rows);
        scrolled.set_page_size(200);
        scrolled.set_computed_columns(ledger_rows.computed, ledger_rows.fill);
        // Loads the remaining pages, so the model holds all of the centre's lines. It stays alive
        // to the end: the print takes its rows from it, and the memory figure counts as sound only
        // if its row count is rows / 10.
        scrolled.fetch_all();
        // The goal is judged on this reading, the memory of the whole process, and not on the
        // growth since the reading before.
        const double after = bench::resident_mb();
        std::printf("engine %s: memory %.1f MB before scrolling, %.1f MB after (%d rows)\n", qPrintable(test::engine_label()), before,
                    after, scrolled.rowCount());

        // 10,000 ledger rows to PDF on the centre's ledger layout.
        const statements::statement_layout* layout = statements::statement_layout_of(QStringLiteral("center_amal_hasab_REP"));
        // The cells lie in one flat list, row after row, with `names` giving the width: with 8
        // columns, row 2 would start at cell 16.
        std::vector<QVariant> values;
        QStringList names;
        for (const register_column& col : layout->outline.columns)
            names << col.field;
        for (int r = 0; r < 10000; ++r)
            for (const register_column& col : layout->outline.columns) {
                const int at = scrolled.column_of(col.field.toLower());
                // A column the ledger does not have still gets an empty value; leaving it out
                // would shift every later cell of the flat list into the wrong column.
                values.push_back(at < 0 ? QVariant() : scrolled.value(r, at));
            }
        // The directory and the PDF in it go when this object does, so the pages must be counted
        // while it lives.
        QTemporaryDir dir;
        QElapsedTimer printing;
        // Started after the values are gathered, so the figure covers the layout, the run and the
        // export, but not the reading of the rows.
        printing.start();
        print_form_def def;
        def.name = layout->form;
        def.layout = [layout] { return register_layout(layout->form, layout->outline); };
        print_form form(def, report_context{});
        // The values are moved into the report's rows, so `values` must not be read after this.
        form.bind_rows(std::make_shared<const report_rows>(names, std::move(values)));
        const auto doc = form.run();
        QString error;
        const QString pdf_file = dir.filePath(QStringLiteral("ledger.pdf"));
        const bool exported = export_pdf(*doc, pdf_file, form.title(), &error);
        const double pdf = double(printing.elapsed()) / 1000.0;
        // Every row printed, numbered to the last, on the pages the file holds.
        const QStringList last_page = [&] {
            QStringList texts;
            for (const page_item& it : doc->page(doc->page_count() - 1).items)
                texts << it.text;
            return texts;
        }();
        // contains() compares whole texts, so the last page must hold an item that reads exactly
        // 10000 and none that reads 10001. The page count of the document must also equal the one
        // found in the file.
        const bool printed = exported && doc->page_count() > 1 && last_page.contains(QStringLiteral("10000"))
                             && !last_page.contains(QStringLiteral("10001")) && pdf_pages(pdf_file) == doc->page_count();
        std::printf("engine %s: %d pages printed, %d in the file%s\n", qPrintable(test::engine_label()), doc->page_count(),
                    pdf_pages(pdf_file), exported ? "" : qPrintable(QStringLiteral(", failed: ") + error));

        // Each of the person's tabs on its own: its first page, then its
        // totals (the sums its labels show and the count of its rows).
        const statements::statement_inputs of_person{statements::side::person, QStringLiteral("A0"), in.from, in.to, 1};
        // One line of the closing figures. A negative `totals` marks a tab whose rows and totals
        // come from one statement and which therefore has a single time.
        struct person_figure {
            QString tab;
            double page = 0, totals = 0;
            bool sound = true;
        };
        std::vector<person_figure> person_tabs;
        // `count`: the tab's rows the fill implies.
        const auto person_tab = [&](const QString& name, const auto& make, const auto& sums, qint64 count) {
            person_figure f{name};
            if (qEnvironmentVariableIsSet("KAVON_BENCH_PLANS")) {
                // KAVON_BENCH_PLANS prints the engine's plan of the tab's
                // page and of its count.
                const statements::tab_source s = make();
                // A second source, because the limit belongs to the page alone; the count below
                // must be taken over the unlimited rows of the first.
                statements::tab_source page = make();
                page.rows.limit(201);
                QVariantList p;
                // Kept as a statement of its own because it fills `p`. Inside the call that also
                // passes `p`, the order of the two would not be fixed.
                const QString counted = s.rows.count_sql(p);
                std::printf("plan of the %s page:\n%s\nplan of its count:\n%s\n", qPrintable(name),
                            qPrintable(plan_of(c, page.rows.sql(), page.rows.params(), {}).text), qPrintable(plan_of(c, counted, p, {}).text));
            }
            f.page = first_page(make, f.sound, count);
            // Builds the source again, then counts and sums it, so the time is that of a tab asked
            // for its totals alone. The flag is shared with the page, and a wrong total marks both
            // figures.
            f.totals = median_ms(rounds, [&](int) {
                const statements::tab_source s = make();
                f.sound = s.rows.count() == count && sums(s) && f.sound;
            });
            person_tabs.push_back(f);
        };
        // Looked up once and outside the timing, so the ledger figures do not include this search.
        const QString detail = statements::person_detail_account(c, 1, of_person.code);
        // For tabs that show no sums; their row count alone is checked.
        const auto no_sums = [](const statements::tab_source&) { return true; };
        // Returns a check bound to its own number of lines, captured by value, as the outer call
        // has ended by the time the check runs.
        const auto goods = [](qint64 lines) {
            return [lines](const statements::tab_source& s) { return goods_of(statements::goods_sums(s), lines); };
        };
        person_tab(QStringLiteral("ledger"), [&] { return statements::ledger_lines(c, of_person, detail); },
                   [&](const statements::tab_source& s) {
                       const statements::ledger_totals t = statements::ledger_sums(s);
                       return t.debit == expected.ledger_debit && t.credit == 0;
                   },
                   rows / 10);
        // The amount of a row is its own number, so the sum also tells whether the right rows were
        // taken and not merely the right number of them.
        person_tab(QStringLiteral("receipts"), [&] { return statements::treasury_rows(c, of_person, statements::treasury_side::receipts); },
                   [&](const statements::tab_source& s) {
                       return statements::treasury_sum(s, statements::treasury_side::receipts) == expected.receipts;
                   },
                   expected.receipt_rows);
        person_tab(QStringLiteral("payments"), [&] { return statements::treasury_rows(c, of_person, statements::treasury_side::payments); },
                   [&](const statements::tab_source& s) {
                       return statements::treasury_sum(s, statements::treasury_side::payments) == expected.payments;
                   },
                   expected.payment_rows);
        person_tab(QStringLiteral("stock receipts"), [&] { return statements::stock_lines(c, of_person, 1); },
                   goods(expected.stock_in_lines), expected.stock_in_lines);
        person_tab(QStringLiteral("stock issues"), [&] { return statements::stock_lines(c, of_person, 2); },
                   goods(expected.stock_out_lines), expected.stock_out_lines);
        person_tab(QStringLiteral("purchases"), [&] { return statements::invoice_lines(c, of_person, 2); },
                   goods(expected.purchase_lines), expected.purchase_lines);
        person_tab(QStringLiteral("sales"), [&] { return statements::invoice_lines(c, of_person, 1); }, goods(expected.sale_lines),
                   expected.sale_lines);
        person_tab(QStringLiteral("incoming letters"), [&] { return statements::letters(c, of_person, 1); }, no_sums,
                   expected.letters_in);
        person_tab(QStringLiteral("outgoing letters"), [&] { return statements::letters(c, of_person, 2); }, no_sums,
                   expected.letters_out);
        person_tab(QStringLiteral("pro-formas"), [&] { return statements::invoice_lines(c, of_person, 3); },
                   goods(expected.proforma_lines), expected.proforma_lines);
        // The person's day-book rows are the multiples of 10, which leave 0 or 2 when divided by
        // 4: row 20 is kind 1, a call, and row 10 is kind 3, a visit. At full size that gives
        // 10,000 of each.
        person_tab(QStringLiteral("calls"), [&] { return statements::desk_rows(c, of_person, statements::desk_side::calls, 0); }, no_sums,
                   expected.calls);
        person_tab(QStringLiteral("visits"), [&] { return statements::desk_rows(c, of_person, statements::desk_side::meetings, 0); },
                   no_sums, expected.meetings);
        person_tab(QStringLiteral("requests"), [&] { return statements::customer_requests(c, of_person); }, no_sums,
                   expected.request_lines);
        // The goods per item are one grouped statement, rows and totals at once.
        for (const int kind : {2, 1}) {
            person_figure f{kind == 2 ? QStringLiteral("goods bought") : QStringLiteral("goods sold")};
            // The answer is read in full and checked item by item inside the timed call, so the
            // comparison is part of this figure.
            f.page = median_ms(rounds, [&](int) {
                f.sound = items_of(statements::trade_by_item(c, of_person, kind, {}), kind == 2 ? expected.bought : expected.sold)
                          && f.sound;
            });
            f.totals = -1;
            person_tabs.push_back(f);
        }

        // The person's statement on its screen: its fifteen tabs computed as
        // a person computes them, then the merged tab over their rows.
        test::report_session session;
        // Comes before the screen is made, as the screen is given current_login().
        session.start(conn);
        statements::statement_screen person(statements::person_statement(), current_login());
        auto* combo = person.panel()->box_as<QComboBox>(QStringLiteral("person_list"));
        // The list is opened and closed before the loop goes through its items. The person is then
        // found by the code kept as the item's data, not by the name shown.
        combo->showPopup();
        combo->hidePopup();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == QStringLiteral("A0"))
                combo->setCurrentIndex(i);
        person.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(in.from);
        person.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(in.to);
        // Includes the merged tab at index 0, which is why the loops over the computed tabs start
        // at 1.
        const int tabs = int(person.statement().tabs.size());
        bool computed = true;
        for (int t = 1; t < tabs; ++t) {
            QElapsedTimer e;
            e.start();
            // Kept in a variable of its own so that every tab is computed even after one has
            // failed; the merged list below needs the rows of them all.
            const bool done = person.compute_tab(t);
            computed = done && person.tab_rows(t)->rowCount() > 0 && computed;
            std::printf("engine %s: the person's tab %d computed in %lld ms, %d rows on its first page%s\n",
                        qPrintable(test::engine_label()), t, qint64(e.elapsed()), person.tab_rows(t)->rowCount(),
                        done ? "" : " (refused)");
        }
        // Starts from the tabs' own result: a merged list over a refused or empty tab cannot count
        // as sound, however fast it is.
        bool merged_ok = computed;
        const double merged = median_ms(rounds, [&](int) {
            // The list over the tabs as they stand, its first page composed.
            statements::merged_lines m;
            // Each round starts from an empty list and enters every tab under its own number, so
            // the time covers the whole merge and not an update of an earlier one.
            for (int t = 1; t < tabs; ++t)
                m.replace(t, person.statement().tabs[size_t(t)].kind, of_person, person.tab_rows(t));
            const int shown = std::min(m.rowCount(), 200);
            // Adding up the lengths makes the loop ask for the text of every cell on the page, so
            // composing the texts is part of the time, and a page of blanks fails the check.
            qsizetype chars = 0;
            for (int r = 0; r < shown; ++r)
                for (int c = 0; c < 3; ++c)
                    chars += m.index(r, c).data().toString().size();
            merged_ok = shown == 200 && chars > 0 && m.line(0).no_sanad == QStringLiteral("اسناد مالي") && merged_ok;
        });
        // The screen's own merged tab in front lists the same lines.
        person.tabs()->setCurrentIndex(0);
        // Checked outside the timing, on the list the screen built for itself, with at least a
        // full page of 200 rows expected.
        merged_ok = person.tab_rows(0)->rowCount() >= 200 && merged_ok;
        session.stop();

        engine_under_goal("the ledger tab's first page", ledger, "ms", 300, ledger_ok);
        engine_under_goal("the receipts tab's first page", treasury, "ms", 300, treasury_ok);
        engine_under_goal("the stock receipts tab's first page", stock, "ms", 300, stock_ok);
        engine_under_goal("the sales tab's first page", invoice, "ms", 300, invoice_ok);
        engine_under_goal("the incoming letters tab's first page", letter, "ms", 300, letters_ok);
        engine_under_goal("the asset tab", assets, "ms", 300, assets_ok);
        engine_under_goal("the ledger and sales totals", totals, "ms", 1000, totals_ok);
        for (const person_figure& f : person_tabs) {
            // The goods bought and sold carry no separate totals time, so they get one line and
            // skip the two below.
            if (f.totals < 0) {
                engine_under_goal(qPrintable(QStringLiteral("the person's %1 tab").arg(f.tab)), f.page, "ms", 300, f.sound);
                continue;
            }
            engine_under_goal(qPrintable(QStringLiteral("the person's %1 tab's first page").arg(f.tab)), f.page, "ms", 300, f.sound);
            engine_under_goal(qPrintable(QStringLiteral("the person's %1 totals").arg(f.tab)), f.totals, "ms", 1000, f.sound);
        }
        engine_under_goal("the merged tab over 15 computed tabs", merged, "ms", 300, merged_ok);
        engine_under_goal("memory with the ledger tab scrolled to its end", after, "MB", 200, scrolled.rowCount() == rows / 10);
        engine_under_goal("10,000 ledger rows printed to PDF", pdf, "s", 10, printed);
    });
}
