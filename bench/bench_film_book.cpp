// The film contract book on N contracts (default 100,000; the full size is
// 1,000,000) of 1,000 parties, each with a supplements row, and in each of
// four fiscal years 3 N ledger lines (a third of them the parties'
// payments, a tenth of those their deposits): the book run over every
// contract with its resident memory, and the ledger lines of one contract.
//
//   build/bench/bench_film_book [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_film_book [contracts]
#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "bench/bench_figures.h"
#include "contracts/film/film_book.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "kit/report/report_frame.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

constexpr int party_count = 1000;
const QStringList book_tables = {QStringLiteral("gharar_sanad"), QStringLiteral("gharar_sanad_mot"),
                                 QStringLiteral("file_person"),  QStringLiteral("hasab_sanad"),
                                 QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_setup")};

QString party(qint64 i) { return QStringLiteral("p%1").arg(i % party_count + 1); }
QString account(qint64 i) { return QStringLiteral("h%1").arg(i % party_count + 1); }

void fill_current(connection& c, qint64 n)
{
    bench::bulk_rows(c, QStringLiteral("file_person"),
                     {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("hasab"), QStringLiteral("no_person"),
                      QStringLiteral("company")},
                     party_count, [](int p) {
                         return QVariantList{QStringLiteral("p%1").arg(p), QStringLiteral("شخص %1").arg(p),
                                             QStringLiteral("h%1").arg(p), 1, 1};
                     });
    bench::bulk_rows(c, QStringLiteral("gharar_sanad"),
                     {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("person"),
                      QStringLiteral("money"), QStringLiteral("center_money"), QStringLiteral("arzyabi"), QStringLiteral("no"),
                      QStringLiteral("situation"), QStringLiteral("final"), QStringLiteral("company")},
                     int(n), [](int i) {
                         return QVariantList{i, QStringLiteral("%1").arg(i, 8, 10, QChar('0')), QStringLiteral("1403/02/01"),
                                             party(i), i * 10, i * 5, 100, QStringLiteral("مستند"),
                                             QStringLiteral("در حال اجرا"), QStringLiteral("1"), 1};
                     });
    bench::bulk_rows(c, QStringLiteral("gharar_sanad_mot"),
                     {QStringLiteral("serial"), QStringLiteral("center_money_mot1"), QStringLiteral("center_money_mot2"),
                      QStringLiteral("center_money_mot3"), QStringLiteral("company")},
                     int(n), [](int i) { return QVariantList{i, 1, 2, 3, 1}; });
}

// A year's ledger: vouchers of three lines, the first a payment to a
// party, every tenth's second its deposit, the rest other accounts.
void fill_year(connection& c, qint64 n)
{
    const int vouchers = int(n);
    bench::bulk_rows(c, QStringLiteral("hasab_setup"), {QStringLiteral("company"), QStringLiteral("open_sanad"), QStringLiteral("end_sanad")},
                     1, [vouchers](int) { return QVariantList{1, vouchers + 1, vouchers + 2}; });
    bench::bulk_rows(c, QStringLiteral("hasab_sanad"),
                     {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("final"), QStringLiteral("company")},
                     vouchers, [](int v) { return QVariantList{v, QStringLiteral("1403/03/01"), QStringLiteral("1"), 1}; });
    bench::bulk_rows(c, QStringLiteral("hasab_sanad_radif"),
                     {QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("number"), QStringLiteral("number1"),
                      QStringLiteral("number2"), QStringLiteral("number3"), QStringLiteral("number4"), QStringLiteral("number5"),
                      QStringLiteral("debit"), QStringLiteral("credit"), QStringLiteral("company")},
                     3 * vouchers, [](int l) {
                         const int v = (l - 1) / 3 + 1, k = (l - 1) % 3;
                         if (k == 0)
                             return QVariantList{v, 1, QStringLiteral("2300003"), QStringLiteral("2"), QStringLiteral("23"),
                                                 QStringLiteral("230"), QStringLiteral("0003"), account(v), 10, 0, 1};
                         if (k == 1 && v % 10 == 0)
                             return QVariantList{v, 2, QStringLiteral("3000020"), QStringLiteral("3"), QStringLiteral("30"),
                                                 QStringLiteral("300"), QStringLiteral("0020"), account(v), 0, 1, 1};
                         return QVariantList{v, k + 1, QStringLiteral("1101001"), QStringLiteral("1"), QStringLiteral("11"),
                                             QStringLiteral("110"), QStringLiteral("1001"), QString(), 0, 10, 1};
                     });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    const server_entry server = server_entry::parse(test::test_server_text());
    QStringList years;
    const int code = bench::run_benchmark([&] {
        for (int y = 0; y < 4; ++y)
            years << test::private_year(server, true);
        std::sort(years.begin(), years.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        std::vector<std::shared_ptr<connection>> conns;
        QElapsedTimer filled;
        filled.start();
        for (const QString& y : years) {
            conns.push_back(year_store::open(server, y));
            test::create_tables(*conns.back(), book_tables);
            fill_year(*conns.back(), n);
        }
        connection& current = *conns[2];
        fill_current(current, n);
        std::printf("engine %s: %lld contracts, %lld ledger lines in each of four years; filled in %.1f s\n",
                    qPrintable(test::engine_label()), n, 3 * n, double(filled.elapsed()) / 1000.0);
        const QStringList scoped = {years[0], years[1], years[2]};
        // Each party is paid 10 per voucher of its account, n / 1000 a year.
        const qint64 paid_each = 3 * 10 * (n / party_count);
        bool sound = true;
        bench::reset_peak();
        const double before = bench::resident_mb();
        contracts::film_book_run run;
        const double book_ms = bench::median_ms(3, [&](int) {
            kit::report_years ys = kit::report_years::beside(current, scoped);
            run = contracts::read_film_book(current, 1, ys, {});
        }, [&](int) {
            sound = sound && qint64(run.rows.size()) == n && run.rows.front().debit == paid_each
                    && run.rows.front().motam == 6;
        });
        const double memory = bench::peak_mb() - before;
        kit::report_years ys = kit::report_years::beside(current, scoped);
        std::vector<contracts::film_ledger_line> lines;
        const double lines_ms = bench::median_ms(5, [&](int) { lines = contracts::film_book_lines(ys, 1, run.rows.front(), {}); },
                                                 [&](int) { sound = sound && qint64(lines.size()) == 3 * (n / party_count); });
        bench::engine_under_goal("book run over every contract", book_ms, "ms", 5000, sound);
        bench::engine_under_goal("book run memory", memory, "MB", 300, sound);
        bench::engine_under_goal("ledger lines of one contract", lines_ms, "ms", 100, sound);
        conns.clear();
    });
    for (const QString& y : years)
        year_store::drop(server, y);
    return code;
}
