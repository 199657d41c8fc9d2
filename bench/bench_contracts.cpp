// The contract register on N contracts (default 100,000; the full size is
// 1,000,000) with three goods lines, three schedule rows and three
// deductions each, and 1,000 quoting rows in every quoting table: the
// contract screen opened at the newest, a step back on it and a quick find
// by number on it; then through the register, a save of a 50-line
// contract, the use check and the delete of the contract
// 1,000 before the last (the later ones moving down with their rows); then
// the resident memory of a second run of this program that opens the
// contract screen at the newest contract of the filled database.
//
//   build/bench/bench_contracts [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contracts [contracts]
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/contract_screen_tables.h"
#include "bench/screen_process.h"
#include "bench/screen_steps.h"
#include "access/user_rights.h"
#include "contracts/contract_form.h"
#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "documents/kinds/document_kinds.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

const QStringList quoting = bench::contract_quoting_places();

void fill(connection& conn, qint64 n)
{
    transaction tx(conn);
    {
        bulk_inserter head(conn, QStringLiteral("gharar_sanad"),
                           {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"),
                            QStringLiteral("person"), QStringLiteral("money"), QStringLiteral("no"),
                            QStringLiteral("situation"), QStringLiteral("final"), QStringLiteral("company")});
        for (qint64 i = 1; i <= n; ++i)
            head.add({i, QStringLiteral("G%1").arg(i), QStringLiteral("1403/01/01"), QString::number(i % 997),
                      i * 10, QStringLiteral("فروش"), QStringLiteral("در حال اجرا"), QStringLiteral("0"), 1});
        head.finish();
    }
    const auto child = [&](const QString& table, const QStringList& columns, auto&& values) {
        bulk_inserter rows(conn, table, columns);
        for (qint64 i = 1; i <= n; ++i)
            for (int k = 0; k < 3; ++k)
                rows.add(values(i, k));
        rows.finish();
    };
    child(QStringLiteral("gharar_sanad_part"),
          {QStringLiteral("serial"), QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("fee"),
           QStringLiteral("amount"), QStringLiteral("company"), QStringLiteral("explain")},
          [](qint64 i, int k) { return QVariantList{i, QStringLiteral("10%1").arg(k), 1, 5, 5, 1, QString()}; });
    child(QStringLiteral("gharar_sanad_money"),
          {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("money"), QStringLiteral("company")},
          [](qint64 i, int) { return QVariantList{i, QStringLiteral("1403/02/01"), 9, 1}; });
    child(QStringLiteral("gharar_sanad_kasr"),
          {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("money"), QStringLiteral("company")},
          [](qint64 i, int) { return QVariantList{i, QStringLiteral("بيمه"), 3, 1}; });
    // 1,000 quoting rows in every place, none of them the contract the
    // use check asks about.
    for (const QString& table : quoting) {
        const QString key = table == QLatin1String("kavon_sanad") ? QStringLiteral("daftar_num") : QStringLiteral("serial");
        for (qint64 i = 1; i <= 1000; ++i)
            test::put_row(conn, table, {{key, i}, {QStringLiteral("gharar"), QStringLiteral("Q%1").arg(i)},
                                        {QStringLiteral("company"), 1}});
    }
    conn.exec(QStringLiteral("INSERT INTO stock_part (company, number, name) VALUES (1, '100', 'x')"));
    // The party the saved contracts name.
    conn.exec(QStringLiteral("INSERT INTO file_person (company, serial, no_person) VALUES (1, '5', 1)"));
    tx.commit();
    conn.sql().refresh_statistics(conn);
}

} // namespace

// A session of company 1 whose user may change and delete contracts.
login_state contract_session(const std::shared_ptr<connection>& conn)
{
    return test::granted_session(conn, {contracts::contract_rights::update, contracts::contract_rights::remove});
}

// The second run: opens the contract screen on the database named by the
// arguments and prints the resident memory before and with it open; exit
// code 1 when the screen does not show the newest contract.
int screen_run(QApplication& app, const QStringList& args)
{
    std::shared_ptr<connection> conn = bench::screen_process_connection(args);
    const double before = bench::resident_mb();
    login_state state = contract_session(conn);
    contracts::contract_form form(state);
    form.show();
    app.processEvents();
    auto* serial_box = form.field_as<QLineEdit>(QStringLiteral("mserial"));
    const bool newest = serial_box && serial_box->text().trimmed() == args.value(7);
    std::printf("%.1f %.1f\n", before, bench::resident_mb());
    return newest ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--screen"))
        return screen_run(app, app.arguments());
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    std::shared_ptr<connection> conn = test::fresh_database();
    // The register's tables, and what the screen reads beside them.
    const QStringList tables = bench::contract_screen_tables({QStringLiteral("stock_setup"), QStringLiteral("kharid_setup"), QStringLiteral("sale_setup"),
                                                      QStringLiteral("nagad_ruved"), QStringLiteral("nagad_ruved_radif"), QStringLiteral("nagad_bank")});
    test::create_tables(*conn, tables);
    fill(*conn, n);
    store::register_store contracts(*contracts::contract_register(), test::store_login(*conn));
    bool sound = true;
    // The first three figures are the screen's own actions, as a user
    // takes them: the contract screen opened (it shows the newest
    // contract), a step back with "قبلي", a quick find of a typed number.
    login_state state = contract_session(conn);
    // A notice (a number not found) is answered without a form.
    set_dialogue_hook([](message_kind, const QString&) -> short { return 1; });
    std::unique_ptr<contracts::contract_form> form;
    const bench::open_step_find first = bench::time_open_step_find(state, n, QStringLiteral("G"), sound, form);
    const double open = first.open, step = first.step, find = first.find;
    form.reset();
    if (!sound)
        std::printf("the screen showed another contract than the one asked for\n");
    const double use = bench::median_ms(7, [&](int) { sound = sound && !contracts.use_of(QStringLiteral("G1")); });
    const double save = bench::median_ms(5, [&](int r) {
        store::declared_record rec;
        rec.row = {{QStringLiteral("number"), QStringLiteral("B%1").arg(r)}, {QStringLiteral("date"), QStringLiteral("1403/09/01")},
                   {QStringLiteral("date_begin"), QStringLiteral("1403/09/01")}, {QStringLiteral("date_end"), QStringLiteral("1403/12/01")},
                   {QStringLiteral("person"), QStringLiteral("5")}, {QStringLiteral("money"), 100},
                   {QStringLiteral("no"), QStringLiteral("خريد")}, {QStringLiteral("situation"), QStringLiteral("در حال اجرا")}};
        for (int k = 0; k < 50; ++k)
            rec.lines[contracts::contract_lines::goods].push_back(
                {{QStringLiteral("part"), QStringLiteral("100")}, {QStringLiteral("quantity"), 2}, {QStringLiteral("fee"), 3}, {QStringLiteral("amount"), 6}});
        sound = sound && contracts.save(rec, nullptr).ok();
    });
    const qint64 total = n + 5;
    const double remove = bench::median_ms(1, [&](int) {
        sound = sound && contracts.remove(*contracts.load(total - 1000)).ok();
    });
    // The screen is opened by a second run of this program on the filled
    // database, so the figure is what a station with the screen open
    // holds, not what the fill left in this process.
    double screen_mb = 0, before_screen = 0;
    {
        const bench::screen_process_output said = bench::run_screen_process(*conn, QString::number(total - 1));
        sound = sound && said.ok && said.words.size() == 2;
        before_screen = said.words.value(0).toDouble();
        screen_mb = said.words.value(1).toDouble();
    }
    const QByteArray size = QByteArray::number(n);
    std::printf("engine %s: %s contracts, 1,000 quoting rows in every place\n", qPrintable(test::engine_label()),
                size.constData());
    std::printf("resident of the station before the screen opened: %.1f MB\n", before_screen);
    if (!sound)
        std::printf("the register gave a wrong answer\n");
    // A wrong answer misses every figure; the figure lines come last.
    bench::engine_under_goal("open the contract screen at the newest", open, "ms", 100, sound);
    bench::engine_under_goal("step back on the contract screen", step, "ms", 100, sound);
    bench::engine_under_goal("quick find by number on the contract screen", find, "ms", 100, sound);
    bench::engine_under_goal("save of a 50-line contract", save, "ms", 100, sound);
    bench::engine_under_goal("use check over the fifteen quoting places", use, "ms", 20, sound);
    bench::engine_under_goal("delete with 1,000 later contracts", remove, "ms", 2000, sound);
    bench::engine_figure("memory with the contract screen open", screen_mb, "MB", "<", 200,
                         sound && screen_mb > 0 && screen_mb < 200);
    return sound ? 0 : 1;
}
