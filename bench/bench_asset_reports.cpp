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

const QStringList tables{QStringLiteral("amval_sanad"),  QStringLiteral("amval_asset"),  QStringLiteral("amval_moein"),
                         QStringLiteral("amval_setup"),  QStringLiteral("stock_part"),   QStringLiteral("list_group"),
                         QStringLiteral("tables_status"), QStringLiteral("center"),      QStringLiteral("projeh"),
                         QStringLiteral("stock_stock"),  QStringLiteral("center_setup"), QStringLiteral("projeh_setup"),
                         QStringLiteral("stock_setup"),  QStringLiteral("printer_driver")};

constexpr int items = 2000, centres = 100, rooms = 200;

QString code(const char* prefix, qint64 i) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i); }

// Cards spread over the items, centres, projects, warehouses and rooms;
// 10,000 sold in the year and as many others scrapped; each card
// depreciated in the ninth month, one in five in the eighth too.
void fill(connection& conn, qint64 n)
{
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
            bulk_inserter b(conn, QString::fromLatin1(table),
                            {QStringLiteral("company"), QString::fromLatin1(key), QString::fromLatin1(name)});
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
        for (qint64 i = 0; i < n; ++i) {
            const bool sold = i % step == 0 && i / step < 10000, scrapped = i % step == 1 % step && i / step < 10000 && !sold;
            const qint64 k = i / step;
            const QString day = QStringLiteral("1402/%1/%2").arg(k % 12 + 1, 2, 10, QChar(u'0')).arg(k % 28 + 1, 2, 10, QChar(u'0'));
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

login_state report_session(const std::shared_ptr<connection>& conn)
{
    login_state state = test::granted_session(conn, {QStringLiteral("MENU_AMVAL_CART")});
    state.current_fiscal_year = QStringLiteral("1402");
    current_login().current_fiscal_year = state.current_fiscal_year;
    return state;
}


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
    if (s->panel() && s->panel()->box(QStringLiteral("mah")))
        s->set_input(QStringLiteral("mah"), QStringLiteral("آذر"));
    if (!form.startsWith(QLatin1String("amval_cardex")))
        s->calculate();
    if (form.startsWith(QLatin1String("amval_asset")))
        s->tabs()->setCurrentIndex(1);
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
    const QString grid = form.startsWith(QLatin1String("amval_asset")) ? QStringLiteral("SSDBGrid2") : QStringLiteral("SSDBGrid1");
    kit::data_grid* g = s->named_grid(grid);
    const double opened = bench::resident_mb();
    // To the end: every page read, as the grid reads them while scrolled.
    g->proxy()->fetch_all();
    g->scrollToBottom();
    app.processEvents();
    std::printf("%.1f %.1f %.1f %d\n", before, opened, bench::resident_mb(), g->row_count());
    return g->row_count() > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bench::asset_bench b{tables, fill, screen_run, {}};
    b.measure = [](QApplication& app, const std::shared_ptr<connection>& conn, qint64 n, bench::answers& a) {
        login_state state = report_session(conn);

        // A row change of the centre list, of the room list.
        auto centre = filled(app, QStringLiteral("amval_cardex_center"), state);
        kit::data_grid* list = centre->named_grid(QStringLiteral("SSDBGrid2"));
        const double holdings = bench::median_ms(7, [&](int r) {
            list->setCurrentIndex(list->model()->index(1 + r, 0));
            app.processEvents();
            a.holds(centre->named_grid(QStringLiteral("SSDBGrid1"))->row_count() > 0, "no holdings");
        });
        auto places = filled(app, QStringLiteral("amval_cardex_mahal"), state);
        places->tabs()->setCurrentIndex(4);
        kit::data_grid* room_list = places->named_grid(QStringLiteral("SSDBGrid2"));
        const double room = bench::median_ms(7, [&](int r) {
            room_list->setCurrentIndex(room_list->model()->index(1 + r, 0));
            app.processEvents();
            a.holds(places->named_grid(QStringLiteral("SSDBGrid1"))->row_count() > 0, "no room holdings");
        });

        auto depreciation = filled(app, QStringLiteral("amval_asset_center"), state);
        depreciation->tabs()->setCurrentIndex(0);
        const double summary = bench::median_ms(5, [&](int) {
            a.holds(depreciation->calculate(), "no summary");
            app.processEvents();
            a.holds(depreciation->named_grid(QStringLiteral("SSDBGrid1"))->row_count() == centres, "another summary");
        });
        const double detail = bench::median_ms(5, [&](int) {
            depreciation->tabs()->setCurrentIndex(1);
            app.processEvents();
            a.holds(depreciation->named_grid(QStringLiteral("SSDBGrid2"))->row_count() > 0, "no detail");
            depreciation->tabs()->setCurrentIndex(0);
        });

        auto sale = filled(app, QStringLiteral("amval_sood_sale"), state);
        const double sales = bench::median_ms(5, [&](int) {
            a.holds(sale->calculate(), "no sales");
            app.processEvents();
        });
        // The range's every row, the pages the grid has not read yet too.
        sale->named_grid(QStringLiteral("SSDBGrid1"))->proxy()->fetch_all();
        const int sold = sale->named_grid(QStringLiteral("SSDBGrid1"))->row_count();
        a.holds(sold > 0, "nothing sold");
        auto scrap = filled(app, QStringLiteral("amval_sood_asghat"), state);
        const double scraps = bench::median_ms(5, [&](int) {
            a.holds(scrap->calculate(), "no scraps");
            app.processEvents();
        });

        auto roll = filled(app, QStringLiteral("amval_moein_tafsili"), state);
        const double rollforward = bench::median_ms(3, [&](int) {
            a.holds(roll->calculate(), "no roll-forward");
            app.processEvents();
            a.holds(roll->named_grid(QStringLiteral("SSDBGrid1"))->row_count() == 20, "another roll-forward");
        });

        // The year's 10,000 sold cards printed.
        kit::data_grid* sold_grid = sale->named_grid(QStringLiteral("SSDBGrid1"));
        const int printed_rows = sold_grid->row_count();
        a.holds(printed_rows == std::min<qint64>(n, 10000), "another count sold");
        QTemporaryDir dir;
        double print_ms = 0;
        {
            const kit::computed_print& p = sale->declaration().prints.front();
            print_ms = bench::median_ms(1, [&](int) {
                std::unique_ptr<report_preview> preview(qobject_cast<report_preview*>(kit::show_computed_print(*sale, {}, p)));
                a.holds(preview && !test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("sale.pdf"))).isEmpty(),
                      "no print");
            });
        }
        centre.reset();
        places.reset();
        depreciation.reset();
        sale.reset();
        scrap.reset();
        roll.reset();

        std::printf("engine %s: %lld cards, %lld depreciation rows; %d sold in the range, %d rows printed\n",
                    qPrintable(test::engine_label()), qlonglong(n), qlonglong(n + n / 5), sold, printed_rows);
        std::vector<std::pair<QString, double>> memory;
        for (const QString& form : assets::asset_report_forms()) {
            const bench::screen_process_output said = bench::run_screen_process(*conn, form);
            a.holds(said.ok && said.words.size() == 4, "second run");
            const double open = said.words.value(1).toDouble() - said.words.value(0).toDouble();
            const double end = said.words.value(2).toDouble() - said.words.value(0).toDouble();
            std::printf("%s: %.1f MB open, %.1f MB scrolled to the end (%s rows)\n", qPrintable(form), open, end,
                        qPrintable(said.words.value(3)));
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
        double largest = 0;
        for (const auto& [form, mb] : memory)
            largest = std::max(largest, mb);
        bench::engine_figure("memory of the largest open screen, scrolled to the end", largest, "MB", "<", 150,
                             a.sound && largest > 0 && largest < 150);
        return a.sound ? 0 : 1;
    };
    return bench::run_asset_bench(argc, argv, b);
}
