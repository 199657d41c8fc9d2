// The film contracts on N contracts (default 100,000; the full size is
// 1,000,000) with one supplements' row and three rows in every film line
// table each, and 1,000 quoting rows in every quoting table: the film
// contract screen opened at the newest, a step back on it, a quick find by
// number and a search by director on it; then through the film register,
// a save of a contract with six supplements and 100 lines, the use check
// and the delete of the contract 1,000 before the last (the later ones
// moving down with their rows); then the resident memory of a second run
// of this program that opens the film screen at the newest contract.
//
//   build/bench/bench_film_contracts [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_film_contracts [contracts]
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/contract_screen_tables.h"
#include "bench/screen_process.h"
#include "bench/screen_steps.h"
#include "access/user_rights.h"
#include "contracts/contract_register.h"
#include "contracts/film/film_contract_form.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/register_store.h"
#include "documents/kinds/document_kinds.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Fills a fresh database with film contracts, then times the screen and the register on it and
// checks each answer, since a fast wrong answer counts for nothing. The order is fixed: the
// searches run on the filled rows, the saves append five contracts, the delete renumbers the later
// ones, and only then is the newest serial known for the memory run. That run is this same program
// started with --screen, which shares the database and hands its figures back as printed text and
// an exit status.
const QStringList film_quoting = bench::contract_quoting_places();

// Gives 5,000 different names in turn: contracts 1, 5001 and 10001 share one. With n a multiple of
// 5,000 each name has exactly n / 5000 contracts, the count the director search in main expects.
QString director_of(qint64 i) { return QStringLiteral("كارگردان %1").arg(i % 5000); }

void fill_film_contracts(connection& conn, qint64 n)
{
    transaction tx(conn);
    {
        bulk_inserter head(conn, QStringLiteral("gharar_sanad"),
                           {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"),
                            QStringLiteral("person"), QStringLiteral("money"), QStringLiteral("no"),
                            QStringLiteral("situation"), QStringLiteral("final"), QStringLiteral("company"),
                            QStringLiteral("cargardan"), QStringLiteral("film_name")});
        // Serials run from 1 to n without a gap, so n is both the count and the newest key; the
        // later checks on count and MAX(serial) build on this. Contract 7 gets number F7, person 7
        // and money 70.
        for (qint64 i = 1; i <= n; ++i)
            head.add({i, QStringLiteral("F%1").arg(i), QStringLiteral("1403/01/01"), QString::number(i % 997), i * 10,
                      QStringLiteral("مستند"), QStringLiteral("در حال اجرا"), QStringLiteral("0"), 1, director_of(i),
                      QStringLiteral("فيلم %1").arg(i)});
        head.finish();
    }
    {
        bulk_inserter mot(conn, QStringLiteral("gharar_sanad_mot"),
                          {QStringLiteral("serial"), QStringLiteral("company"), QStringLiteral("number_mot1")});
        for (qint64 i = 1; i <= n; ++i)
            mot.add({i, 1, QStringLiteral("م")});
        mot.finish();
    }
    // Writes three rows per contract, 300,000 per table at n = 100,000. The list that values(i, k)
    // returns must follow the order of the columns passed beside it.
    const auto lines = [&](const QString& table, const QStringList& columns, auto&& values) {
        bulk_inserter rows(conn, table, columns);
        for (qint64 i = 1; i <= n; ++i)
            for (int k = 0; k < 3; ++k)
                rows.add(values(i, k));
        rows.finish();
    };
    const QString s = QStringLiteral("serial"), c = QStringLiteral("company"), r = QStringLiteral("radif");
    // k serves as both radif and mot, so each contract has one of these rows under mot 0, 1 and 2.
    lines(QStringLiteral("gharar_sanad_lavazam"), {s, c, r, QStringLiteral("name"), QStringLiteral("quantity"), QStringLiteral("mot")},
          [](qint64 i, int k) { return QVariantList{i, 1, k, QStringLiteral("ظهور"), 1, k}; });
    lines(QStringLiteral("gharar_sanad_write"), {s, c, r, QStringLiteral("name"), QStringLiteral("darcad"), QStringLiteral("mot")},
          [](qint64 i, int k) { return QVariantList{i, 1, k, QStringLiteral("رايت"), 5, k}; });
    lines(QStringLiteral("gharar_sanad_sharakat"), {s, c, r, QStringLiteral("place"), QStringLiteral("darcad")},
          [](qint64 i, int k) { return QVariantList{i, 1, k, QStringLiteral("مركز"), 30}; });
    lines(QStringLiteral("gharar_sanad_aghsat"), {s, c, r, QStringLiteral("name"), QStringLiteral("mablag")},
          [](qint64 i, int k) { return QVariantList{i, 1, k, QStringLiteral("نقد"), 100}; });
    lines(QStringLiteral("gharar_sanad_zamanat"), {s, c, r, QStringLiteral("name"), QStringLiteral("number")},
          [](qint64 i, int k) { return QVariantList{i, 1, k, QStringLiteral("سفته"), QString::number(k)}; });
    lines(QStringLiteral("gharar_sanad_pardakhat"), {s, c, r, QStringLiteral("num_check"), QStringLiteral("money")},
          [](qint64 i, int k) { return QVariantList{i, 1, k, QString::number(k), 10}; });
    for (const QString& table : film_quoting) {
        // kavon_sanad keeps its key under another column name; the other quoting tables use
        // serial.
        const QString key = table == QLatin1String("kavon_sanad") ? QStringLiteral("daftar_num") : QStringLiteral("serial");
        // The quoted numbers are Q1 to Q1000, while the contracts are numbered F1 onwards. So no
        // filled contract is quoted: F1 must come out as unused, and the contract deleted later is
        // free to go.
        for (qint64 i = 1; i <= 1000; ++i)
            test::put_row(conn, table, {{key, i}, {QStringLiteral("gharar"), QStringLiteral("Q%1").arg(i)}, {c, 1}});
    }
    // The party the saved contracts name.
    conn.exec(QStringLiteral("INSERT INTO file_person (company, serial, no_person) VALUES (1, '5', 1)"));
    tx.commit();
    // Taken after the commit, so that the statistics describe the full tables rather than empty
    // ones.
    conn.sql().refresh_statistics(conn);
}

login_state film_session(const std::shared_ptr<connection>& conn)
{
    return test::granted_session(conn, {contracts::contract_rights::update, contracts::contract_rights::remove});
}

// Prints two numbers, the resident memory before and after the screen opened, and main splits them
// by position, so nothing else may be printed here. Exit status 0 means the screen showed the
// serial given as argument 7; a missing serial box counts as a failure.
int film_screen_run(QApplication& app, const QStringList& args)
{
    std::shared_ptr<connection> conn = bench::screen_process_connection(args);
    // Read once the connection stands but before the form exists, so that the difference between
    // the two figures is the screen's own share.
    const double before = bench::resident_mb();
    login_state state = film_session(conn);
    contracts::film_contract_form form(state);
    form.show();
    // Lets the events queued by show() run before the box and the memory are read.
    app.processEvents();
    auto* serial_box = form.field_as<QLineEdit>(QStringLiteral("mserial"));
    const bool newest = serial_box && serial_box->text().trimmed() == args.value(7);
    std::printf("%.1f %.1f\n", before, bench::resident_mb());
    return newest ? 0 : 1;
}

// A contract with its six supplements and 100 lines over the film tables.
store::declared_record hundred_lines(int r)
{
    store::declared_record rec;
    // No serial is set, only a number that differs with r. Person 5 is the party row the fill
    // inserted.
    rec.row = {{QStringLiteral("number"), QStringLiteral("B%1").arg(r)}, {QStringLiteral("date"), QStringLiteral("1403/09/01")},
               {QStringLiteral("date_begin"), QStringLiteral("1403/09/01")}, {QStringLiteral("date_end"), QStringLiteral("1403/12/01")},
               {QStringLiteral("person"), QStringLiteral("5")}, {QStringLiteral("film_name"), QStringLiteral("فيلم")}};
    // The six supplements are one row with numbered columns, not six rows: the third is
    // number_mot3, money_mot3 = 3000 and date_mot3 = 1403/10/03. This row is not counted among the
    // 100 lines.
    store::declared_row mot;
    for (int m = 1; m <= 6; ++m) {
        mot.set(QStringLiteral("number_mot%1").arg(m), QStringLiteral("م-%1").arg(m));
        mot.set(QStringLiteral("money_mot%1").arg(m), 1000 * m);
        mot.set(QStringLiteral("date_mot%1").arg(m), QStringLiteral("1403/10/0%1").arg(m));
    }
    rec.lines[contracts::film_lines::supplements] = {mot};
    // made counts lines and grows by two, as each pass adds a pair. Seven values of m with seven
    // passes each make 49 pairs, or 98 lines; the loop after it adds one term and one guarantee to
    // reach 100.
    int made = 0;
    for (int m = 0; m <= 6 && made < 100; ++m)
        for (int k = 0; k < 7 && made < 100; ++k, made += 2) {
            rec.lines[contracts::film_lines::services(m)].push_back(
                {{QStringLiteral("name"), QStringLiteral("ظهور")}, {QStringLiteral("quantity"), 2}, {QStringLiteral("amount"), 6}});
            rec.lines[contracts::film_lines::royalties(m)].push_back(
                {{QStringLiteral("name"), QStringLiteral("رايت")}, {QStringLiteral("darcad"), 5}});
        }
    for (; made < 100; made += 2) {
        rec.lines[contracts::film_lines::terms].push_back({{QStringLiteral("name"), QStringLiteral("نقد")}, {QStringLiteral("mablag"), 10}});
        rec.lines[contracts::film_lines::guarantees].push_back(
            {{QStringLiteral("name"), QStringLiteral("سفته")}, {QStringLiteral("number"), QString::number(made)}});
    }
    return rec;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every folder's places of the contract domain, as the program has them.
    test::register_usage_places();
    // Branches off before the fresh database is made, because the second process has to open the
    // one already filled.
    if (app.arguments().value(1) == QLatin1String("--screen"))
        return film_screen_run(app, app.arguments());
    // Text that is not a number gives 0. The delete below needs n of at least 996, since it loads
    // serial n - 995 and dereferences the result.
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    std::shared_ptr<connection> conn = test::fresh_database();
    const QStringList tables = bench::contract_screen_tables();
    test::create_tables(*conn, tables);
    fill_film_contracts(*conn, n);
    store::register_store films(*contracts::film_contract_register(), test::store_login(*conn));
    bool sound = true;
    login_state state = film_session(conn);
    // Answers every dialogue with 1, so that no step waits for a click.
    set_dialogue_hook([](message_kind, const QString&) -> short { return 1; });
    std::unique_ptr<contracts::film_contract_form> form;
    const bench::open_step_find first = bench::time_open_step_find(state, n, QStringLiteral("F"), sound, form);
    const double open = first.open, step = first.step, find = first.find;
    // A director of 1 in 5,000 contracts: the search fills the list.
    bool directed = true;
    // Each round asks for another director, so no search repeats the one before. At n = 100,000
    // the list must hold 20 rows.
    const double director = bench::median_ms(7, [&](int r) {
        auto* box = form->search_panel()->box_as<QComboBox>(QStringLiteral("mcargardan1"));
        box->setEditText(director_of(r + 1));
        directed = directed && form->search() && form->list_grid()->model()->rowCount() == int(n / 5000);
    });
    form.reset();
    if (!sound)
        std::printf("the screen showed another contract than the one asked for\n");
    const auto count = [&](const char* sql) { return conn->scalar(QLatin1String(sql)).toLongLong(); };
    // F1 is quoted nowhere, Q1 in every quoting place.
    bool used_right = true;
    // A number quoted nowhere can be called unused only after every place has been looked through,
    // which makes F1 the longest case. Q1 checks that a quoted number is found.
    const double use = bench::median_ms(7, [&](int) { used_right = used_right && !films.use_of(QStringLiteral("F1")); },
                                        [&](int) { used_right = used_right && films.use_of(QStringLiteral("Q1")); });
    // Each save adds one contract with its six supplements and 100 lines.
    bool saved = true;
    const qint64 lines_before = count("SELECT COUNT(*) FROM gharar_sanad_lavazam");
    // Once saved is false the && skips the remaining saves, so the time means something only while
    // saved holds. Round r, counted from 0, must leave n + r + 1 contracts.
    const double save = bench::median_ms(5, [&](int r) { saved = saved && films.save(hundred_lines(r), nullptr).ok(); },
                                         [&](int r) { saved = saved && count("SELECT COUNT(*) FROM gharar_sanad") == n + r + 1; });
    saved = saved && count("SELECT COUNT(*) FROM gharar_sanad_lavazam") > lines_before;
    // Five save rounds of one contract each.
    const qint64 total = n + 5;
    // The 999 later contracts move down one: the last is one less.
    bool removed = true;
    // One round only, as the delete changes the table it is measured on; loading the record is
    // part of the time. At n = 100,000 total is 100005: serial 99005 goes and 99006 to 100005 move
    // down.
    const double remove = bench::median_ms(1, [&](int) { removed = films.remove(*films.load(total - 1000)).ok(); });
    // The count alone would not show the renumbering: without it MAX(serial) would still be total.
    removed = removed && count("SELECT COUNT(*) FROM gharar_sanad") == total - 1
              && count("SELECT MAX(serial) FROM gharar_sanad") == total - 1;
    double screen_mb = 0, before_screen = 0;
    bool shown_right = false;
    {
        // After the delete the newest contract has serial total - 1, the one the second process
        // must show.
        const bench::screen_process_output said = bench::run_screen_process(*conn, QString::number(total - 1));
        shown_right = said.ok && said.words.size() == 2;
        // A missing word reads as 0, and shown_right is then already false.
        before_screen = said.words.value(0).toDouble();
        screen_mb = said.words.value(1).toDouble();
    }
    std::printf("engine %s: %lld film contracts, 3 rows in every film line table each, 1,000 quoting rows in every place\n",
                qPrintable(test::engine_label()), static_cast<long long>(n));
    std::printf("resident of the station before the screen opened: %.1f MB\n", before_screen);
    if (!(directed && used_right && saved && removed && shown_right))
        std::printf("the register gave a wrong answer\n");
    bench::engine_under_goal("open the film contract screen at the newest", open, "ms", 100, sound);
    bench::engine_under_goal("step back on the film contract screen", step, "ms", 100, sound);
    bench::engine_under_goal("find by number on the film contract screen", find, "ms", 100, sound);
    bench::engine_under_goal("search by director on the film contract screen", director, "ms", 100, directed);
    bench::engine_under_goal("save of a film contract with six supplements and 100 lines", save, "ms", 100, saved);
    bench::engine_under_goal("use check in the film screen's order", use, "ms", 20, used_right);
    bench::engine_under_goal("delete with 1,000 later film contracts", remove, "ms", 2000, removed);
    bench::engine_figure("memory with the film contract screen open", screen_mb, "MB", "<", 200,
                         shown_right && screen_mb > 0 && screen_mb < 200);
    // Built from the correctness flags alone, not from the measured times.
    const bool all = sound && directed && used_right && saved && removed && shown_right;
    return all ? 0 : 1;
}
