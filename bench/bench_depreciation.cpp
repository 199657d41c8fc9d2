// Depreciation at a year's size: N cards (default 1,000,000), one in ten
// finalised and so booked (100,000), placed in 20 centres under two asset
// accounts. A month's run, its undo and the run again (rows and cards as
// the first run left them), goals < 30 s each; the yearly run over the
// fiscal months (1,200,000 rows), goal < 6 min; the depreciation by account
// over the year's rows, goal < 300 ms, the voucher's lines read from
// them, and both as "محاسبه" computes them, each held to the same goal;
// 10,000 voucher lines built, goal < 1 s, and posted, goal < 5 s; the
// production and repair screens over N records: a step, goal < 50 ms,
// deleting record N - 1,000 (1,000 later records move down), goal < 1 s;
// the memory the runs leave, goal < 100 MB.
// Each run goes through the long-work piece on a connection of its own, as
// its screen starts it; after each the sums the runs keep are checked
// against the rows.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_depreciation [cards]                (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_depreciation [cards]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "access/user_rights.h"
#include "assets/depreciation/depreciation_accounts.h"
#include "assets/depreciation/depreciation_run.h"
#include "assets/depreciation/production_form.h"
#include "assets/depreciation/production_records.h"
#include "assets/depreciation/repair_form.h"
#include "assets/depreciation/repair_records.h"
#include "assets/depreciation/voucher_posting.h"
#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/work_progress.h"
#include "kit/work/long_task.h"
#include "services/login_state.h"
#include "tests/assets/booked_sums.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

const QStringList tables{
    QStringLiteral("amval_sanad"),   QStringLiteral("amval_situation"),  QStringLiteral("amval_asset"),
    QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
    QStringLiteral("amval_carbar_control"), QStringLiteral("amval_setup"), QStringLiteral("amval_machine"),
    QStringLiteral("amval_tamir"),   QStringLiteral("amval_moein"),      QStringLiteral("hasab_setup"),
    QStringLiteral("hasab_hasab"),   QStringLiteral("hasab_sanad"),      QStringLiteral("hasab_sanad_radif"),
    QStringLiteral("hasab_sanad_save"), QStringLiteral("center"),        QStringLiteral("projeh"),
    QStringLiteral("carbar_control"), QStringLiteral("tables_status"),   QStringLiteral("list_group")};

constexpr int voucher_groups = 10000;

void fill(connection& conn, int cards)
{
    bench::fill_generated(conn, QStringLiteral("amval_sanad"),
                          QStringLiteral("company, label, label_name, tamam, daftar, ravash, mofid, final, moein,"
                                         " moein_asset, date"),
                          QStringLiteral("1, '' || i, 'دارايي ' || i, 1200000 + (i % 7) * 120, 1200000 + (i % 7) * 120,"
                                         " 'مستقيم', 5, CASE WHEN i % 10 = 0 THEN '1' ELSE '0' END,"
                                         " CASE WHEN i % 20 = 0 THEN '11' ELSE '12' END, '8101001', '1402/01/01'"),
                          cards);
    bench::fill_generated(conn, QStringLiteral("amval_situation"),
                          QStringLiteral("company, label, date, radif, center, projeh, stock"),
                          QStringLiteral("1, '' || (i * 10), '1402/01/01', 1, '' || (i % 20 + 1), '', ''"), cards / 10);
    bench::fill_generated(conn, QStringLiteral("amval_machine"),
                          QStringLiteral("company, serial, label, month7"), QStringLiteral("1, i, '' || i, i % 1000"), cards);
    bench::fill_generated(conn, QStringLiteral("amval_tamir"),
                          QStringLiteral("company, serial, label, tamir_name, tamir_money"),
                          QStringLiteral("1, i, '' || i, 'تعمير ' || i, i % 100000"), cards);
    bench::fill_generated(conn, QStringLiteral("center"), QStringLiteral("company, center_code, center_name"),
                          QStringLiteral("1, '' || i, 'مركز ' || i"), voucher_groups);
    transaction tx(conn);
    for (const char* number : {"11", "12"})
        conn.exec(QStringLiteral("INSERT INTO amval_moein (company, number, name, moein) VALUES (1, ?, ?, '8101001')"),
                  {QLatin1String(number), QStringLiteral("معين %1").arg(QLatin1String(number))});
    conn.exec(QStringLiteral("INSERT INTO hasab_setup (company, col_width, first_sanad) VALUES (1, 3, 1)"));
    for (const auto& [number, level] : std::vector<std::pair<const char*, int>>{
             {"110", 3}, {"810", 3}, {"1101001", 4}, {"8101001", 4}})
        conn.exec(QStringLiteral("INSERT INTO hasab_hasab (company, number, name, level_hasab, taf_ok, center, projeh, gharar)"
                                 " VALUES (1, ?, 'حساب', ?, 2, '', '', '')"),
                  {QLatin1String(number), level});
    tx.commit();
}

QStringList booked_rows(connection& conn)
{
    QStringList out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT label, date, asset, center, moein FROM amval_asset"
                                                          " WHERE company = 1 ORDER BY label, date")))
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                                    r[4].toString());
    return out;
}

// Whether the sums the runs keep are those of the rows (and their cards).
bool sums_kept(connection& conn)
{
    const auto text = [](const std::vector<QVariantList>& rows) {
        QStringList out;
        for (const QVariantList& r : rows)
            out << QStringLiteral("%1|%2|%3|%4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        return out;
    };
    return text(conn.rows(QStringLiteral("SELECT date, moein, SUM(asset), COUNT(*) FROM amval_asset WHERE company = 1"
                                         " AND asset <> 0 GROUP BY date, moein ORDER BY date, moein")))
               == text(conn.rows(QStringLiteral("SELECT date, moein, asset, booked FROM amval_asset_sums WHERE company = 1"
                                                " ORDER BY date, moein")))
           && test::kept_line_sums(conn) == test::line_sums_of_rows(conn);
}

// What the fill books a month: every tenth card, its full cost of
// 1,200,000 + 120 k (k = its label modulo 7) over five years straight,
// outside a warehouse and with no salvage value, so 20,000 + 2 k; the
// cards of account 11 are every twentieth.
struct month_amounts {
    qint64 all = 0, account_11 = 0;
};

month_amounts month_amounts_of(int cards)
{
    month_amounts m;
    for (qint64 label = 10; label <= cards; label += 10) {
        const qint64 x = 20000 + 2 * (label % 7);
        m.all += x;
        if (label % 20 == 0)
            m.account_11 += x;
    }
    return m;
}

// Whether every booked row holds its card's amount of the formula, and
// the rows together `total`.
bool amounts_of_formula(connection& conn, qint64 total)
{
    const QVariantList r = conn.rows(QStringLiteral("SELECT COUNT(*), SUM(asset) FROM amval_asset WHERE company = 1 AND asset <> "
                                                    "20000 + 2 * (CAST(label AS INTEGER) % 7)"))
                               .front();
    return r[0].toLongLong() == 0
           && conn.scalar(QStringLiteral("SELECT SUM(asset) FROM amval_asset WHERE company = 1")).toLongLong() == total;
}

QString cards_state(connection& conn)
{
    const QVariantList r =
        conn.rows(QStringLiteral("SELECT SUM(daftar), SUM(asset), COUNT(*) FROM amval_sanad WHERE company = 1")).front();
    return QStringLiteral("%1|%2|%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
}

double seconds_of(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// A run as its screen starts it: through the long-work piece, on a
// connection of its own that closes as the run ends.
run_outcome long_run(const store::login& who, const std::function<run_outcome(const store::login&, work_progress&)>& run)
{
    run_outcome out = run_outcome::refused;
    kit::run_long_task_on(nullptr, QStringLiteral("depreciation"), who.db().params(),
                          [&](connection& conn, work_progress& progress) {
                              store::login on = who;
                              on.conn = &conn;
                              out = run(on, progress);
                          });
    return out;
}

template <typename Form>
void screen_figures(const char* what, login_state& state, const std::shared_ptr<const store::register_decl>& decl,
                    int records, connection& conn)
{
    bool sound = true;
    auto screen = std::make_unique<Form>(state);
    screen->resize(1366, 768);
    screen->show();
    QApplication::processEvents();
    sound = screen->show_key(records - 10);
    const double step = bench::median_ms(9, [&](int round) {
        screen->go(round % 2 == 0 ? record::step::next : record::step::previous);
    });
    const qint64 at = screen->machine().loaded_key().toLongLong();
    sound = sound && (at == records - 10 || at == records - 9);
    bench::engine_under_goal(qPrintable(QStringLiteral("step the %1 screen over %2 records").arg(QLatin1String(what)).arg(records)),
                             step, "ms", 50, sound);
    const qint64 victim = records - 1000;
    store::register_store rs(*decl, test::store_login(conn));
    const std::optional<store::declared_record> loaded = rs.load(victim);
    bool removed = bool(loaded);
    QElapsedTimer t;
    t.start();
    removed = removed && rs.remove(*loaded).ok();
    const double erase = double(t.nsecsElapsed()) / 1e6;
    removed = removed && !rs.load(records)
              && conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = 1").arg(decl->table)).toLongLong()
                     == records - 1;
    bench::engine_under_goal(
        qPrintable(QStringLiteral("delete %1 record %2 of %3").arg(QLatin1String(what)).arg(victim).arg(records)), erase,
        "ms", 1000, removed);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        const int cards = argc > 1 ? std::max(20000, QByteArray(argv[1]).toInt()) : 1000000;
        auto filled = bench::filled_database(
            tables, [&](connection& c) { fill(c, cards); }, "amval_sanad", cards * 3 + cards / 10,
            "cards, placements, production and repair records");
        std::shared_ptr<connection> conn(std::move(filled));
        const store::login who = test::store_login(*conn);
        const qint64 eligible = cards / 10;
        const month_amounts amounts = month_amounts_of(cards);
        bench::reset_peak();
        const double before = bench::resident_mb();

        run_request month;
        month.fiscal_year = 1403;
        month.month = 7;
        const auto run_a_month = [&](const store::login& on, work_progress& p) { return run_month(on, month, p); };
        const auto undo_a_month = [&](const store::login& on, work_progress& p) {
            undo_month(on, month, p);
            return run_outcome::done;
        };
        const QString cards_before = cards_state(*conn);
        bool sound = true;
        const double run_s = seconds_of([&] { sound = long_run(who, run_a_month) == run_outcome::done; });
        const QStringList first = booked_rows(*conn);
        const QString cards_first = cards_state(*conn);
        // The cards give up what their rows book.
        const QVariantList moved =
            conn->rows(QStringLiteral("SELECT SUM(asset), SUM(tamam - daftar) FROM amval_sanad WHERE company = 1")).front();
        sound = sound && first.size() == eligible && amounts_of_formula(*conn, amounts.all) && moved[0].toLongLong() == amounts.all
                && moved[1].toLongLong() == amounts.all && sums_kept(*conn);
        bench::engine_figure(qPrintable(QStringLiteral("monthly run over %1 cards, %2 booked").arg(cards).arg(eligible)),
                             run_s, "s", "<", 30, sound && run_s < 30);
        const double undo_s = seconds_of([&] { long_run(who, undo_a_month); });
        const bool undone = booked_rows(*conn).isEmpty() && cards_state(*conn) == cards_before && sums_kept(*conn);
        bench::engine_figure("its undo", undo_s, "s", "<", 30, undone && undo_s < 30);
        const double again_s = seconds_of([&] { long_run(who, run_a_month); });
        const bool same = booked_rows(*conn) == first && cards_state(*conn) == cards_first && sums_kept(*conn);
        bench::engine_figure("the run again, rows and cards identical", again_s, "s", "<", 30, same && again_s < 30);
        long_run(who, undo_a_month);

        run_request year;
        year.fiscal_year = 1403;
        const double year_s = seconds_of([&] {
            sound = long_run(who, [&](const store::login& on, work_progress& p) { return run_year(on, year, p); })
                    == run_outcome::done;
        });
        const qint64 year_rows = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_asset")).toLongLong();
        bench::engine_figure(qPrintable(QStringLiteral("yearly run, %1 rows").arg(year_rows)), year_s / 60, "min", "<", 6,
                             sound && year_rows == 12 * eligible && amounts_of_formula(*conn, 12 * amounts.all) && sums_kept(*conn)
                                 && year_s < 360);

        account_run by_account;
        const double account_ms =
            bench::median_ms(3, [&](int) { by_account = depreciation_by_account(*conn, 1, 1403, 12); });
        // The year's twelve months by account, and the last month alone.
        const auto accounts_right = [&](const account_run& run) {
            bool right = run.accounts.size() == 2;
            for (const account_depreciation& a : run.accounts) {
                const qint64 month = a.moein.trimmed() == QLatin1String("11") ? amounts.account_11 : amounts.all - amounts.account_11;
                right = right && a.asset_month == month && a.asset_col == 12 * month;
            }
            return right;
        };
        const qint64 booked = 12 * amounts.all;
        bench::engine_under_goal("depreciation by account over the year's kept sums", account_ms, "ms", 300,
                                 accounts_right(by_account));
        // The voucher's lines, read from the rows: no goal of their own,
        // held to the same one.
        const double lines_ms = bench::median_ms(3, [&](int) { read_voucher_lines(*conn, 1, by_account); });
        qint64 lined = 0;
        for (const depreciation_line& l : by_account.year_lines)
            lined += l.asset_month;
        bench::engine_under_goal("the voucher's lines over the year's kept sums", lines_ms, "ms", 300, lined == booked);
        // "محاسبه" computes both: the accounts and the lines the voucher is
        // built from.
        const double computed_ms = bench::median_ms(3, [&](int) {
            by_account = depreciation_by_account(*conn, 1, 1403, 12);
            read_voucher_lines(*conn, 1, by_account);
        });
        qint64 computed_lines = 0;
        for (const depreciation_line& l : by_account.year_lines)
            computed_lines += l.asset_month;
        bench::engine_under_goal("depreciation by account computed with its voucher lines from kept sums", computed_ms, "ms", 300,
                                 accounts_right(by_account) && computed_lines == booked);

        // 10,000 groups in as many centres: 10,000 debits and one credit.
        std::vector<depreciation_line> groups;
        groups.reserve(voucher_groups);
        for (int i = 1; i <= voucher_groups; ++i)
            groups.push_back({QString::number(i), QString(), QStringLiteral("8101001"), QString(), QStringLiteral("1101001"),
                              qint64(i) * 10});
        built_voucher built;
        const ledger_setup setup = read_ledger_setup(*conn, 1);
        const double build_ms = bench::median_ms(3, [&](int) {
            built = build_voucher(groups, expense_accounts(*conn, 1), setup.col_width, summary_description(false, QStringLiteral("مهر")));
        });
        // Debits of 10 i each, and one credit of their sum.
        qint64 debits = 0, credits = 0;
        for (const voucher_line& l : built.lines) {
            debits += cell_amount(l.value(voucher_cell::debit));
            credits += cell_amount(l.value(voucher_cell::credit));
        }
        const qint64 grouped = qint64(voucher_groups) * (voucher_groups + 1) / 2 * 10;
        bench::engine_under_goal("building 10,000 voucher lines", build_ms, "ms", 1000,
                                 built.lines.size() == size_t(voucher_groups + 1) && debits == grouped && credits == grouped);
        posting_result posted;
        const double post_s = seconds_of([&] { posted = post_voucher(who, built.lines, setup); });
        const bool written = posted.posted
                             && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_radif")).toLongLong()
                                    == voucher_groups + 1;
        bench::engine_figure("posting them", post_s, "s", "<", 5, written && post_s < 5);
        // What the runs left: the year's rows of the formula with their
        // kept sums, and the posted voucher's lines.
        const double left_mb = std::max(0.0, bench::resident_mb() - before);
        const bool left_right = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_asset")).toLongLong() == 12 * eligible
                                && amounts_of_formula(*conn, 12 * amounts.all) && sums_kept(*conn) && written;
        bench::engine_under_goal("memory the runs leave", left_mb, "MB", 100, left_right);
        // Flat: the month taken back and booked again holds no more than
        // the first runs did.
        const double settled = bench::resident_mb();
        long_run(who, undo_a_month);
        const bool rebooked = long_run(who, run_a_month) == run_outcome::done;
        const double added_mb = std::max(0.0, bench::resident_mb() - settled);
        // The month booked again: the year's rows as they were.
        const bool year_again = rebooked
                                && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_asset")).toLongLong() == 12 * eligible
                                && amounts_of_formula(*conn, 12 * amounts.all) && sums_kept(*conn);
        bench::engine_under_goal("memory a further undo and run add", added_mb, "MB", 20, year_again);

        login_state state = test::granted_session(conn, {QStringLiteral("MENU_AMVAL_UPDATEABLE"),
                                                         QStringLiteral("MENU_AMVAL_DELETEABLE")});
        test::dialogue_recorder dialogue;
        dialogue.start();
        screen_figures<production_form>("production", state, production_register(), cards, *conn);
        screen_figures<repair_form>("repair", state, repair_register(), cards, *conn);
    });
}
