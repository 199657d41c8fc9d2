// The asset reports on N cards (default 100,000; the full size is
// 1,000,000) with 1.2 depreciation rows a card: a holdings row change, the
// depreciation summary, its detail, a sale and a scrap range each showing
// their first page, the roll-forward over every card, printing 10,000 rows to
// PDF; then, in a second run of this program per screen, the resident
// memory of the screen open with its rows, scrolled to the end.
//
//   build/bench/bench_asset_reports [cards]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_asset_reports [cards]
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <set>

#include "assets/reports/asset_report_screens.h"
#include "bench/asset_bench.h"
#include "bench/bench_figures.h"
#include "bench/screen_process.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/report/computed_report.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Fills cards by fixed remainders of their number, then works out from the same remainders what
// each report must show and compares that with the text on the screens. The lambda in main keeps
// one screen per report open while it is timed, closes them all, and then starts the program once
// per report form to read its memory. The screens are made by one helper in both runs, so what is
// timed and what is weighed are set up alike. The rules in the fill are repeated by the functions
// that compute the expected values; a change to one needs the same change to the other.
const QStringList tables{QStringLiteral("amval_sanad"),  QStringLiteral("amval_asset"),  QStringLiteral("amval_moein"),
                         QStringLiteral("amval_setup"),  QStringLiteral("stock_part"),   QStringLiteral("list_group"),
                         QStringLiteral("tables_status"), QStringLiteral("center"),      QStringLiteral("projeh"),
                         QStringLiteral("stock_stock"),  QStringLiteral("center_setup"), QStringLiteral("projeh_setup"),
                         QStringLiteral("stock_setup"),  QStringLiteral("printer_driver")};

// Centres and rooms divide the items evenly, so a place sees only a small share of them: 2000 /
// 100 = 20 items at a centre and 2000 / 200 = 10 in a room, once there are enough cards. That is
// the number of lines the holdings show.
constexpr int items = 2000, centres = 100, rooms = 200;

// The number is not padded, as in "P7" or "C42", and the checks get it back by dropping the first
// letter. A prefix of more than one letter would break them.
QString code(const char* prefix, qint64 i) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i); }

// Cards spread over the items, centres, projects, warehouses and rooms;
// 10,000 sold in the year and as many others scrapped; each card
// depreciated in the ninth month, one in five in the eighth too.
void fill(connection& conn, qint64 n)
{
    // Everything is committed at once, and the statistics are refreshed only afterwards, when the
    // tables have their final size.
    transaction tx(conn);
    {
        bulk_inserter parts(conn, QStringLiteral("stock_part"),
                            {QStringLiteral("company"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("unit")});
        for (int i = 0; i < items; ++i)
            parts.add({1, code("P", i), QStringLiteral("كالا %1").arg(i), QStringLiteral("عدد")});
        parts.finish();
        // One inserter at a time: a server copies one table at a time on
        // a connection.
        const auto parts_of = [&](const char* table, const char* key, const char* name, const char* prefix,
                                  const char* caption) {
            // The inserter lives inside the lambda, so it is gone when the call returns and the
            // next table can begin.
            bulk_inserter b(conn, QString::fromLatin1(table),
                            {QStringLiteral("company"), QString::fromLatin1(key), QString::fromLatin1(name)});
            // The caption is Persian text and is read as UTF-8, while the table and column names
            // are plain Latin.
            for (int i = 0; i < centres; ++i)
                b.add({1, code(prefix, i), QStringLiteral("%1 %2").arg(QString::fromUtf8(caption)).arg(i)});
            b.finish();
        };
        parts_of("center", "center_code", "center_name", "C", "مركز");
        parts_of("projeh", "projeh_code", "projeh_name", "J", "پروژه");
        parts_of("stock_stock", "serial", "name", "W", "انبار");
        bulk_inserter lists(conn, QStringLiteral("list_group"),
                            {QStringLiteral("company"), QStringLiteral("code"), QStringLiteral("explain"), QStringLiteral("radif"),
                             QStringLiteral("number")});
        for (int i = 0; i < rooms; ++i)
            lists.add({1, 32, code("R", i), QString::number(i + 1), QString::number(i + 1)});
        lists.finish();
        bulk_inserter accounts(conn, QStringLiteral("amval_moein"),
                               {QStringLiteral("company"), QStringLiteral("number"), QStringLiteral("name")});
        // Cards take their account by i % 20, so each of the twenty has cards once n reaches 20;
        // the roll-forward is expected to show twenty rows.
        for (int i = 0; i < 20; ++i)
            accounts.add({1, code("M", i), QStringLiteral("معين %1").arg(i)});
        accounts.finish();
    }
    {
        bulk_inserter cards(conn, QStringLiteral("amval_sanad"),
                            {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("label_name"),
                             QStringLiteral("part"), QStringLiteral("center"), QStringLiteral("projeh"),
                             QStringLiteral("stock"), QStringLiteral("room"), QStringLiteral("moein"),
                             QStringLiteral("kharid_price"), QStringLiteral("tamam"), QStringLiteral("daftar"),
                             QStringLiteral("asset_first"), QStringLiteral("date"), QStringLiteral("final"),
                             QStringLiteral("sale"), QStringLiteral("sale_date"), QStringLiteral("sale_price"),
                             QStringLiteral("asghat"), QStringLiteral("asghat_date"), QStringLiteral("asghat_money")});
        // 10,000 cards sold in the year and 10,000 others scrapped,
        // whatever the count, spread over its months.
        const qint64 step = std::max<qint64>(1, n / 10000);
        // With n = 100,000 step is 10: cards 0, 10, 20 are sold and 1, 11, 21 scrapped. The limit
        // on i / step matters when the division leaves a rest: 25,000 cards give step 2 and 12,500
        // groups, of which 10,000 count. Below 20,000 cards step is 1, both tests meet on the same
        // card, and sold wins.
        for (qint64 i = 0; i < n; ++i) {
            const bool sold = i % step == 0 && i / step < 10000, scrapped = i % step == 1 % step && i / step < 10000 && !sold;
            const qint64 k = i / step;
            // Days stop at 28, so the date exists in every month. For k = 11 it is "1402/12/12".
            const QString day = QStringLiteral("1402/%1/%2").arg(k % 12 + 1, 2, 10, QChar(u'0')).arg(k % 28 + 1, 2, 10, QChar(u'0'));
            // The amounts are fixed so that the totals can be computed: cost 2000, book value
            // 1500, sold for 1800, scrapped at a cost of 50. A card that is not sold or not
            // scrapped gets the blank date mask. One card in fifty stays open unless it is sold,
            // which the reports on finalised cards must leave out.
            cards.add({1, code("L", i), QStringLiteral("دارايي %1").arg(i), code("P", i % items), code("C", i % centres),
                       code("J", i % centres), code("W", i % centres), code("R", i % rooms), code("M", i % 20),
                       qlonglong(1000 + i % 500), qlonglong(2000), qlonglong(1500), qlonglong(100),
                       QStringLiteral("1401/%1/10").arg(i % 12 + 1, 2, 10, QChar(u'0')), i % 50 == 7 && !sold ? "0" : "1",
                       sold ? 1 : 0, sold ? day : QStringLiteral("    /  /  "), qlonglong(sold ? 1800 : 0),
                       scrapped ? 1 : 0, scrapped ? day : QStringLiteral("    /  /  "), qlonglong(scrapped ? 50 : 0)});
        }
        cards.finish();
    }
    {
        bulk_inserter rows(conn, QStringLiteral("amval_asset"),
                           {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("date"),
                            QStringLiteral("asset"), QStringLiteral("center"), QStringLiteral("projeh"),
                            QStringLiteral("stock"), QStringLiteral("moein")});
        // The place is worked out once, so a card's two rows carry the same centre, project,
        // warehouse and account. Card 5 gets a row in each of the two months, card 6 only that of
        // the ninth.
        for (qint64 i = 0; i < n; ++i) {
            const QVariantList place{code("C", i % centres), code("J", i % centres), code("W", i % centres), code("M", i % 20)};
            rows.add({1, code("L", i), QStringLiteral("1402/09/30"), qlonglong(10), place[0], place[1], place[2], place[3]});
            if (i % 5 == 0)
                rows.add({1, code("L", i), QStringLiteral("1402/08/30"), qlonglong(10), place[0], place[1], place[2], place[3]});
        }
        rows.finish();
    }
    tx.commit();
    conn.sql().refresh_statistics(conn);
}

// The year is set in the session and in current_login() alike, so code that reads either one finds
// 1402, the year of the fill's sales, scraps and depreciation.
login_state report_session(const std::shared_ptr<connection>& conn)
{
    login_state state = test::granted_session(conn, {QStringLiteral("MENU_AMVAL_CART")});
    state.current_fiscal_year = QStringLiteral("1402");
    current_login().current_fiscal_year = state.current_fiscal_year;
    return state;
}


// The form's name picks the declaration, by prefix for the holdings and depreciation families. A
// name that matches none of the tests is passed to disposal_report(), so a new family needs its
// own test above that line.
const kit::computed_report_decl& decl_of(const QString& form)
{
    if (form.startsWith(QLatin1String("amval_cardex")))
        return assets::holdings_report(form);
    if (form.startsWith(QLatin1String("amval_asset")))
        return assets::depreciation_report(form);
    if (form == QLatin1String("amval_moein_tafsili"))
        return assets::rollforward_report();
    return assets::disposal_report(form);
}

// A screen with its rows: computed as a person would, the grid showing.
std::unique_ptr<kit::computed_report_screen> filled(QApplication& app, const QString& form, login_state& state)
{
    auto s = std::make_unique<kit::computed_report_screen>(decl_of(form), state);
    s->resize(1400, 900);
    s->show();
    app.processEvents();
    // Not every screen has a panel or a month box, hence both tests. The month chosen is the
    // ninth, in which the fill gives each card a row.
    if (s->panel() && s->panel()->box(QStringLiteral("mah")))
        s->set_input(QStringLiteral("mah"), QStringLiteral("آذر"));
    // The holdings screens follow the current row of their list and are not calculated here; the
    // others have no rows until calculate() runs.
    if (!form.startsWith(QLatin1String("amval_cardex")))
        s->calculate();
    // Tab 1 is the detail of a depreciation report. The memory run needs it in front, and main
    // turns back to tab 0 before it times the summary.
    if (form.startsWith(QLatin1String("amval_asset")))
        s->tabs()->setCurrentIndex(1);
    // The rooms are on tab 4 of this screen. The second room is made current so that the holdings
    // of a room are shown.
    if (form == QLatin1String("amval_cardex_mahal")) {
        s->tabs()->setCurrentIndex(4);
        kit::data_grid* rooms = s->named_grid(QStringLiteral("SSDBGrid2"));
        rooms->setCurrentIndex(rooms->model()->index(1, 0));
    }
    app.processEvents();
    return s;
}

// The second run: one screen open with its rows, scrolled to the end.
int screen_run(QApplication& app, const QStringList& args)
{
    std::shared_ptr<connection> conn = bench::screen_process_connection(args);
    const double before = bench::resident_mb();
    login_state state = report_session(conn);
    const QString form = args.value(7);
    auto s = filled(app, form, state);
    // The grid that grows long is the detail for the depreciation reports and the first grid for
    // the others.
    const QString grid = form.startsWith(QLatin1String("amval_asset")) ? QStringLiteral("SSDBGrid2") : QStringLiteral("SSDBGrid1");
    kit::data_grid* g = s->named_grid(grid);
    // Read before the remaining pages are fetched. The gap between this figure and the last one is
    // what scrolling adds, and the first run limits it.
    const double opened = bench::resident_mb();
    // To the end: every page read, as the grid reads them while scrolled.
    g->proxy()->fetch_all();
    g->scrollToBottom();
    app.processEvents();
    // Four words that the first run takes by position: before, opened, scrolled to the end, rows.
    std::printf("%.1f %.1f %.1f %d\n", before, opened, bench::resident_mb(), g->row_count());
    // A screen with an empty grid counts as failed, because its memory would say nothing.
    return g->row_count() > 0 ? 0 : 1;
}

// An amount as the screen shows it, its separators dropped.
qint64 number_of(const QString& text)
{
    QString digits;
    // Digits are taken by their value, so Persian digits count like Latin ones: a shown "۱٬۵۰۰"
    // and "1,500" both give 1500, and "-1,500" gives -1500. A text without digits gives 0. Amounts
    // must be whole, since a decimal mark would be dropped with the separators.
    for (const QChar c : text)
        if (c == u'-')
            digits += c;
        else if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
    return digits.toLongLong();
}

qint64 shown_total(const kit::computed_report_screen& s, const char* box)
{
    return number_of(s.total_text(QString::fromLatin1(box)));
}

// The column is looked up by its field, so the checks do not depend on the order of the columns on
// the screen.
QString shown(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data().toString();
}

// A column of a grid summed over its rows.
qint64 column_sum(kit::data_grid* grid, const char* field)
{
    // Adds the rows the grid holds at the moment of the call. A grid that reads by pages needs
    // fetch_all() first, as the detail check does.
    qint64 sum = 0;
    for (int r = 0; r < grid->row_count(); ++r)
        sum += number_of(shown(grid, r, QString::fromLatin1(field)));
    return sum;
}

// Card i of a fill of n cards as the fill makes it: sold, scrapped, its
// month of the year's twelve, and finalised (every card but one in fifty
// that is not sold).
struct card_of_fill {
    bool sold = false, scrapped = false, finalised = true;
    qint64 month = 0;
};

card_of_fill card_at(qint64 n, qint64 i)
{
    // The same tests as in fill(), so they must stay in step. For n = 100,000, card 57 has step 10
    // and k = 5: neither sold nor scrapped, month 6, and open because 57 % 50 is 7. Card 1 is
    // scrapped in month 1.
    const qint64 step = std::max<qint64>(1, n / 10000), k = i / step;
    card_of_fill c;
    c.sold = i % step == 0 && k < 10000;
    c.scrapped = i % step == 1 % step && k < 10000 && !c.sold;
    c.finalised = !(i % 50 == 7 && !c.sold);
    c.month = k % 12 + 1;
    return c;
}

bool finalised(qint64 n, qint64 i) { return card_at(n, i).finalised; }

// The finalised cards sold, scrapped, and either up to the ninth month's
// end.
struct disposals {
    qint64 sold = 0, scrapped = 0, by_the_ninth_month = 0;
};

disposals disposals_of(qint64 n)
{
    // Open cards are passed over even when they are scrapped, which happens at small steps: with
    // step 2, card 7 is both. For n = 100,000 the result is 10,000 sold, 10,000 scrapped and
    // 15,002 gone by the ninth month, 7,501 of each kind.
    disposals d;
    for (qint64 i = 0; i < n; ++i) {
        const card_of_fill c = card_at(n, i);
        if (!c.finalised)
            continue;
        d.sold += c.sold;
        d.scrapped += c.scrapped;
        d.by_the_ninth_month += (c.sold || c.scrapped) && c.month <= 9;
    }
    return d;
}

// What the fill places at one centre or room (card i at i % `places`):
// every card counts, whatever its state; one line per item.
struct holdings_of_fill {
    qint64 lines = 0, cards = 0, kharid = 0, tamam = 0;
};

holdings_of_fill holdings_at(qint64 n, int places, qint64 at)
{
    // Walks straight from one card of the place to the next. Centre 5 of 100,000 cards has 1,000
    // cards of 20 items, a tamam of 2,000,000 and a kharid of 1,205,000, since i % 500 takes the
    // values 5, 105, 205, 305 and 405 equally often. A place past the last card gives zeros.
    holdings_of_fill h;
    std::set<qint64> parts;
    for (qint64 i = at; i < n; i += places) {
        parts.insert(i % items);
        ++h.cards;
        h.kharid += 1000 + i % 500;
        h.tamam += 2000;
    }
    h.lines = qint64(parts.size());
    return h;
}

// The holdings screen shows what the fill places at the list's current
// row (its code `field`, a letter and the place's number).
bool holdings_right(const kit::computed_report_screen& s, qint64 n, int places, const QString& field)
{
    // Reads the place from the list itself, so the check follows whichever row is current. Without
    // a current row the code is empty and would read as place 0; the test on its length rejects
    // that case.
    kit::data_grid* list = s.named_grid(QStringLiteral("SSDBGrid2"));
    const QString code = shown(list, list->currentIndex().row(), field).trimmed();
    const holdings_of_fill h = holdings_at(n, places, code.mid(1).toLongLong());
    return code.size() > 1 && s.named_grid(QStringLiteral("SSDBGrid1"))->row_count() == h.lines
           && shown_total(s, "sum_quantity") == h.cards && shown_total(s, "sum_kharid") == h.kharid
           && shown_total(s, "sum_tamam") == h.tamam;
}

} // namespace

int main(int argc, char** argv)
{
    bench::asset_bench b{tables, fill, screen_run, {}};
    b.measure = [](QApplication& app, const std::shared_ptr<connection>& conn, qint64 n, bench::answers& a) {
        // One session serves all the timed screens; the second runs make their own from the same
        // function.
        login_state state = report_session(conn);

        // A row change of the centre list, of the room list.
        auto centre = filled(app, QStringLiteral("amval_cardex_center"), state);
        kit::data_grid* list = centre->named_grid(QStringLiteral("SSDBGrid2"));
        const double holdings = bench::median_ms(7, [&](int r) {
            // Each repeat moves on to the next row, so the holdings must be read again for another
            // centre.
            list->setCurrentIndex(list->model()->index(1 + r, 0));
            app.processEvents();
        }, [&](int) { a.holds(holdings_right(*centre, n, centres, QStringLiteral("center_code")), "another centre's holdings"); });
        auto places = filled(app, QStringLiteral("amval_cardex_mahal"), state);
        places->tabs()->setCurrentIndex(4);
        kit::data_grid* room_list = places->named_grid(QStringLiteral("SSDBGrid2"));
        const double room = bench::median_ms(7, [&](int r) {
            room_list->setCurrentIndex(room_list->model()->index(1 + r, 0));
            app.processEvents();
        }, [&](int) { a.holds(holdings_right(*places, n, rooms, QStringLiteral("place")), "another room's holdings"); });

        auto depreciation = filled(app, QStringLiteral("amval_asset_center"), state);
        // The helper left the detail in front. Turning back keeps it from being shown while the
        // summary is timed.
        depreciation->tabs()->setCurrentIndex(0);
        // Each card's 10 of the ninth month, and 10 of the eighth for one
        // card in five, every row counted at its centre.
        const qint64 fifths = (n + 4) / 5;
        // The summary counts open cards too, so its totals come from n alone. With 100,000 cards
        // the month is 1,000,000 and the total to date 10 * (100,000 + 20,000) = 1,200,000. With
        // fewer cards than centres there is one row per card.
        const double summary = bench::median_ms(5, [&](int) {
            a.holds(depreciation->calculate(), "no summary");
            app.processEvents();
        }, [&](int) {
            a.holds(depreciation->named_grid(QStringLiteral("SSDBGrid1"))->row_count() == std::min<qint64>(n, centres)
                        && shown_total(*depreciation, "sum_asset_month") == 10 * n
                        && shown_total(*depreciation, "sum_asset_col") == 10 * (n + fifths),
                    "another summary");
        });
        // Turning to tab 1 is what shows the detail. Each repeat goes back to tab 0, so that the
        // next one has a change of tab to time.
        const double detail = bench::median_ms(5, [&](int) {
            depreciation->tabs()->setCurrentIndex(1);
            app.processEvents();
            a.holds(depreciation->named_grid(QStringLiteral("SSDBGrid2"))->row_count() > 0, "no detail");
            depreciation->tabs()->setCurrentIndex(0);
        });
        {
            // The detail of the summary's centre: its finalised cards, each
            // with its month's 10.
            kit::data_grid* centres_grid = depreciation->named_grid(QStringLiteral("SSDBGrid1"));
            // With no current row the index is -1, and the first row is taken instead.
            const QString at = shown(centres_grid, std::max(0, centres_grid->currentIndex().row()), QStringLiteral("center")).trimmed();
            depreciation->tabs()->setCurrentIndex(1);
            app.processEvents();
            kit::data_grid* cards = depreciation->named_grid(QStringLiteral("SSDBGrid2"));
            // The count and the sums below need every row, so the pages not yet read are fetched
            // first.
            cards->proxy()->fetch_all();
            qint64 held = 0, year = 0;
            // Steps through the cards of one centre. For C0 with 100,000 cards that is 1,000
            // finalised cards, a month of 10,000 and, as each number divides by 5, a year of
            // 20,000.
            for (qint64 i = at.mid(1).toLongLong(); i < n; i += centres)
                if (finalised(n, i)) {
                    ++held;
                    year += i % 5 == 0 ? 20 : 10;
                }
            a.holds(at.size() > 1 && cards->row_count() == held && column_sum(cards, "asset_month") == 10 * held
                        && column_sum(cards, "asset_col") == year,
                    "another centre's detail");
            depreciation->tabs()->setCurrentIndex(0);
        }

        // The year's sold cards: each of a full cost of 2,000, a book value
        // of 1,500, sold for 1,800; each scrapped card's cost 50.
        const disposals gone = disposals_of(n);
        const qint64 sold_cards = gone.sold, scrapped_cards = gone.scrapped;
        // Checks four totals against a count of cards. For 10,000 sold cards the cost is
        // 20,000,000, the book value 15,000,000, the sales 18,000,000 and the result 3,000,000,
        // because 1800 - 1500 is 300 a card. For scrapped cards the caller passes 50 + 1500, the
        // cost added to the book value lost.
        const auto disposal_right = [&](const kit::computed_report_screen& s, qint64 cards, const char* amount, qint64 each,
                                        qint64 result) {
            return shown_total(s, "sum_tamam") == 2000 * cards && shown_total(s, "sum_daftar") == 1500 * cards
                   && shown_total(s, amount) == each * cards && shown_total(s, "sum_sood") == result * cards;
        };
        auto sale = filled(app, QStringLiteral("amval_sood_sale"), state);
        const double sales = bench::median_ms(5, [&](int) {
            a.holds(sale->calculate(), "no sales");
            app.processEvents();
        }, [&](int) { a.holds(disposal_right(*sale, sold_cards, "sum_sale", 1800, 300), "another sale range"); });
        // The range's every row, the pages the grid has not read yet too.
        sale->named_grid(QStringLiteral("SSDBGrid1"))->proxy()->fetch_all();
        // Counted after all pages are fetched, and used again below as the number of rows sold.
        const int sold = sale->named_grid(QStringLiteral("SSDBGrid1"))->row_count();
        a.holds(sold > 0, "nothing sold");
        auto scrap = filled(app, QStringLiteral("amval_sood_asghat"), state);
        const double scraps = bench::median_ms(5, [&](int) {
            a.holds(scrap->calculate(), "no scraps");
            app.processEvents();
        }, [&](int) { a.holds(disposal_right(*scrap, scrapped_cards, "sum_asghat", 50, 50 + 1500), "another scrap range"); });

        auto roll = filled(app, QStringLiteral("amval_moein_tafsili"), state);
        const double rollforward = bench::median_ms(3, [&](int) {
            a.holds(roll->calculate(), "no roll-forward");
            app.processEvents();
            a.holds(roll->named_grid(QStringLiteral("SSDBGrid1"))->row_count() == 20, "another roll-forward");
        });
        {
            // Every finalised card's full cost of 2,000 at the start; those
            // sold or scrapped by the month's end leave with theirs.
            qint64 finalised_cards = 0;
            // With 100,000 cards 2,000 are open, so 98,000 start with 196,000,000. The 15,002 gone
            // by the end of the ninth month take 30,004,000 with them and leave 165,996,000.
            for (qint64 i = 0; i < n; ++i)
                finalised_cards += finalised(n, i);
            const qint64 left = gone.by_the_ninth_month;
            kit::data_grid* accounts = roll->named_grid(QStringLiteral("SSDBGrid1"));
            a.holds(column_sum(accounts, "tamam_first") == 2000 * finalised_cards && column_sum(accounts, "tamam_sale") == 2000 * left
                        && column_sum(accounts, "tamam_end") == 2000 * (finalised_cards - left),
                    "another roll-forward's amounts");
        }

        scrap->named_grid(QStringLiteral("SSDBGrid1"))->proxy()->fetch_all();
        a.holds(scrap->named_grid(QStringLiteral("SSDBGrid1"))->row_count() == scrapped_cards, "another count scrapped");

        // The year's 10,000 sold cards printed.
        kit::data_grid* sold_grid = sale->named_grid(QStringLiteral("SSDBGrid1"));
        // The sale grid was read to its end above, so this is the full number of rows and not the
        // first page.
        const int printed_rows = sold_grid->row_count();
        a.holds(printed_rows == sold_cards, "another count sold");
        QTemporaryDir dir;
        double print_ms = 0;
        {
            // The first print declared by the sale report is used, so the declaration must have at
            // least one.
            const kit::computed_print& p = sale->declaration().prints.front();
            print_ms = bench::median_ms(1, [&](int) {
                // The cast gives null when the window is of another kind, and the test on preview
                // then stops before its document is touched. The pointer owns the preview and
                // closes it at the end of the run. The PDF lies in a temporary directory that is
                // removed with dir.
                std::unique_ptr<report_preview> preview(qobject_cast<report_preview*>(kit::show_computed_print(*sale, {}, p)));
                a.holds(preview && !test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("sale.pdf"))).isEmpty(),
                      "no print");
            });
        }
        // The timed screens are closed before the other processes start, so they hold neither
        // memory nor rows while those are measured.
        centre.reset();
        places.reset();
        depreciation.reset();
        sale.reset();
        scrap.reset();
        roll.reset();

        std::printf("engine %s: %lld cards, %lld depreciation rows; %d sold in the range, %d rows printed\n",
                    qPrintable(test::engine_label()), qlonglong(n), qlonglong(n + n / 5), sold, printed_rows);
        std::vector<std::pair<QString, double>> memory;
        // Each form gets a process of its own, so memory kept from one screen cannot be counted
        // for the next.
        for (const QString& form : assets::asset_report_forms()) {
            const bench::screen_process_output said = bench::run_screen_process(*conn, form);
            a.holds(said.ok && said.words.size() == 4, "second run");
            // The memory before the screen is taken off, so these figures are the growth the
            // screen causes, without the application and the connection.
            const double open = said.words.value(1).toDouble() - said.words.value(0).toDouble();
            const double end = said.words.value(2).toDouble() - said.words.value(0).toDouble();
            std::printf("%s: %.1f MB open, %.1f MB scrolled to the end (%s rows)\n", qPrintable(form), open, end,
                        qPrintable(said.words.value(3)));
            // Compares the two growths of one process: a screen that needs 60 MB open may have up
            // to just under 80 MB when every page has been read.
            a.holds(end - open < 20, "memory grows as the screen scrolls");
            memory.push_back({form, end});
        }
        if (!a.sound)
            std::printf("a report gave a wrong answer\n");
        bench::engine_under_goal("holdings of a centre shown on a row change", holdings, "ms", 300, a.sound);
        bench::engine_under_goal("holdings of a room shown on a row change", room, "ms", 300, a.sound);
        bench::engine_under_goal("depreciation summary shown", summary, "ms", 300, a.sound);
        bench::engine_under_goal("depreciation detail shown", detail, "ms", 300, a.sound);
        bench::engine_under_goal("sale range shown", sales, "ms", 300, a.sound);
        bench::engine_under_goal("scrap range shown", scraps, "ms", 300, a.sound);
        bench::engine_under_goal("roll-forward over every card", rollforward, "ms", 1000, a.sound);
        bench::engine_under_goal("printing the sale rows to PDF", print_ms / 1000.0, "s", 10, a.sound);
        // Starts at 0 and takes the largest growth at the end of the list. If no second run gave a
        // figure it stays 0, and the test above 0 fails the goal.
        double largest = 0;
        for (const auto& [form, mb] : memory)
            largest = std::max(largest, mb);
        bench::engine_figure("memory of the largest open screen, scrolled to the end", largest, "MB", "<", 150,
                             a.sound && largest > 0 && largest < 150);
        return a.sound ? 0 : 1;
    };
    return bench::run_asset_bench(argc, argv, b);
}
