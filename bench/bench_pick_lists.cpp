// Pick boxes over long registers: 1,000,000 persons, items and accounts in
// one company. A box opens with its first matches, a typed text narrows it,
// and the process's peak memory stays small with the three lists in use.
// The peak is taken afresh after the registers are filled (the program
// itself never fills them). The goal of each figure: first matches < 100 ms, a typed text
// narrows < 50 ms, peak memory < 200 MB.
//
//   build/bench/bench_pick_lists            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_pick_lists
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "kit/widgets/boxes.h"
#include "services/data/pick_lists.h"

using namespace kavon;

namespace {

constexpr int register_rows = 1000000;

void fill(connection& conn, const QString& table, const QString& columns, const QString& values)
{
    bench::fill_generated(conn, table, columns, values, register_rows);
    if (conn.engine() == engine_kind::postgres)
        conn.exec(QStringLiteral("ANALYZE %1").arg(table));
}

// A pick box over one list of a fresh session, as a screen makes it.
std::unique_ptr<kit::pick_box> box_over(connection& conn, lookup_lists& lists, lookup_list list)
{
    auto box = std::make_unique<kit::pick_box>();
    box->set_headings({QStringLiteral("كد"), QStringLiteral("نام")});
    box->finder = [&conn, &lists, list](const QString& typed) {
        std::vector<kit::pick_box::choice> out;
        const auto rows = lists.page(conn, list, typed);
        for (size_t r = 0; r < rows->rows.size(); ++r)
            out.push_back({rows->value(r, lookup_lists::code_column(list)).toString().trimmed(),
                           rows->value(r, lookup_lists::name_column(list)).toString().trimmed(), {}});
        return out;
    };
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("file_person"), QStringLiteral("file_setup"), QStringLiteral("stock_part"),
                                QStringLiteral("hasab_hasab"), QStringLiteral("tables_status")});
    fill(*conn, QStringLiteral("file_person"),
         QStringLiteral("serial, date, name, family, laghab, active, no_person, company, char_name"),
         QStringLiteral("CAST(i AS varchar(10)), '1403/01/01', 'نام ' || CAST(1000000 - i AS varchar(10)), "
                        "'خانواده ' || CAST(i % 1000 AS varchar(10)), '', 1, 1, 1, 'A'"));
    fill(*conn, QStringLiteral("stock_part"), QStringLiteral("number, name, tabag, unit, price, active, company"),
         QStringLiteral("'P' || CAST(1000000 + i AS varchar(10)), 'کالا ' || CAST(i AS varchar(10)), 'رده', 'عدد', "
                        "i % 1000, 1, 1"));
    fill(*conn, QStringLiteral("hasab_hasab"), QStringLiteral("number, name, debit, credit, level_hasab, person, company"),
         QStringLiteral("CAST(i AS varchar(20)), 'حساب ' || CAST(1000000 - i AS varchar(10)), i, 0, 4 + i % 2, '', 1"));
    if (conn->engine() == engine_kind::sqlite)
        conn->exec(QStringLiteral("ANALYZE"));

    bench::reset_peak();
    const double before = bench::resident_mb();

    // A screen's person box opens: a fresh session's list, its first page.
    const double open_ms = bench::median_ms(7, [&](int) {
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        auto box = box_over(*conn, lists, lookup_list::file_person);
        box->refill();
        if (box->count() == 0)
            std::puts("the person box offered nothing");
    });

    // Typed texts narrow it, each asked for the first time.
    const QStringList typed{QStringLiteral("نام 12345"), QStringLiteral("خانواده 77"), QStringLiteral("4567"),
                            QStringLiteral("نا"), QStringLiteral("نام 99"), QStringLiteral("7654321"),
                            QStringLiteral("خانواده"), QStringLiteral("نيست")};
    lookup_lists session;
    session.load_lookup_lists(*conn, 1);
    auto persons = box_over(*conn, session, lookup_list::file_person);
    const auto narrow = [&](kit::pick_box& box, const QString& text) {
        box.setEditText(text);
        box.set_choices(box.finder(text));
    };
    double worst = 0;
    const double narrow_ms = bench::median_ms(int(typed.size()), [&](int i) {
        QElapsedTimer t;
        t.start();
        narrow(*persons, typed[i]);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        std::printf("  \"%s\": %.1f ms, %d offered\n", qPrintable(typed[i]), ms, persons->count());
    });
    std::printf("engine %s: person box narrowed by %lld texts, slowest %.1f ms\n", qPrintable(test::engine_label()),
                qlonglong(typed.size()), worst);

    // The item and account boxes in use beside it.
    auto items = box_over(*conn, session, lookup_list::part);
    auto accounts = box_over(*conn, session, lookup_list::hasab_moein);
    const double item_ms = bench::median_ms(3, [&](int i) {
        narrow(*items, QStringList{QStringLiteral("کالا 4242"), QStringLiteral("P1000"), QStringLiteral("99")}[i]);
    });
    const double account_ms = bench::median_ms(3, [&](int i) {
        narrow(*accounts, QStringList{QStringLiteral("1234"), QStringLiteral("حساب 5555"), QStringLiteral("77")}[i]);
    });
    items->refill();
    accounts->refill();
    persons->refill();
    const double peak = bench::peak_mb();

    const QByteArray engine = test::engine_label().toUtf8();
    std::printf("engine %s: resident before the boxes %.1f MB; item box narrows in %.1f ms, account box in %.1f ms\n",
                engine.constData(), before, item_ms, account_ms);
    bench::figure("person pick box opens with its first matches (1,000,000 persons)", open_ms, "ms", "<", 100,
                  open_ms < 100);
    bench::figure("typed text narrows the person pick box", narrow_ms, "ms", "<", 50, narrow_ms < 50);
    bench::figure("peak memory with person, item and account pick boxes in use", peak, "MB", "<", 200, peak < 200);
    return 0;
}
