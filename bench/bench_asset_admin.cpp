// The asset administration's long runs over N cards (default 1,000,000)
// labelled "1" .. "N", all finalised, with 12 value rows each, in a year
// beside an empty next one, the planner's statistics taken while the year
// held four of them and its kept sums of the booked depreciation broken
// (missing, a month's sum wrong, a month with no row summed): the book
// values rebuilt and the sums mended; then, the statistics taken anew, the
// register carried
// into the next year; the 100,000-odd cards of the labels "1" .. "199999"
// (byte order) exported with their rows as the screen exports them
// (through the transfer folder) and imported into another company, the
// memory they take beside. The goals of its figures: the
// rebuild in < 60 s, the carry-forward in < 120 s, the export in < 30 s,
// the import in < 60 s, and under 100 MB of memory for each of the two.
//
//   build/bench/bench_asset_admin [cards]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_asset_admin [cards]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "assets/asset_carry.h"
#include "assets/asset_exchange.h"
#include "assets/asset_setup.h"
#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "services/files/recordset_xml.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The rows of "table WHERE ..." with its values bound.
qint64 counted(connection& conn, const QString& rows, const QVariantList& values)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + rows, values).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const server_entry server = server_entry::parse(test::test_server_text());
    const QString year = test::private_year(server, true), next = test::private_year(server, true);
    int code = 0;
    try {
        auto conn = year_store::open(server, year);
        test::create_tables(*conn, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"), QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
                                    QStringLiteral("amval_situation"), QStringLiteral("amval_shakhas"),
                                    QStringLiteral("amval_setup"), QStringLiteral("amval_carbar_control"),
                                    QStringLiteral("stock_part"), QStringLiteral("hasab_hasab"), QStringLiteral("center"),
                                    QStringLiteral("projeh"), QStringLiteral("stock_stock")});
        upgrade_at_login(*year_store::open(server, next));
        QElapsedTimer t;
        t.start();
        // The cards of labels first .. last with their rows and placement.
        const auto fill = [&](qint64 first, qint64 last) {
            transaction tx(*conn);
            bulk_inserter cards(*conn, QStringLiteral("amval_sanad"),
                                {QStringLiteral("label"), QStringLiteral("label_name"), QStringLiteral("tamam"),
                                 QStringLiteral("asset_first"), QStringLiteral("final"), QStringLiteral("company")});
            for (qint64 i = first; i <= last; ++i)
                cards.add({QString::number(i), QStringLiteral("اموال"), 100000, 1000, QStringLiteral("1"), 1});
            cards.finish();
            bulk_inserter values(*conn, QStringLiteral("amval_asset"),
                                 {QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("asset"),
                                  QStringLiteral("add_asset"), QStringLiteral("moein"), QStringLiteral("company")});
            for (qint64 i = first; i <= last; ++i)
                for (int m = 1; m <= 12; ++m)
                    values.add({QString::number(i), QStringLiteral("1402/%1/01").arg(m, 2, 10, QLatin1Char('0')), 500,
                                m == 1 ? 2000 : 0, QStringLiteral("M1"), 1});
            values.finish();
            bulk_inserter places(*conn, QStringLiteral("amval_situation"),
                                 {QStringLiteral("label"), QStringLiteral("person"), QStringLiteral("company")});
            for (qint64 i = first; i <= last; ++i)
                places.add({QString::number(i), QStringLiteral("كارمند"), 1});
            places.finish();
            tx.commit();
        };
        // The statistics taken at a handful of cards, the rest written after.
        const qint64 handful = std::min<qint64>(4, n);
        fill(1, handful);
        conn->sql().refresh_statistics(*conn);
        fill(handful + 1, n);
        // The kept sums broken: none for most months, the first month's
        // wrong, a month no row has summed.
        conn->exec(QStringLiteral("INSERT INTO amval_asset_sums (company, date, moein, asset, booked) VALUES "
                                  "(1, '1402/01/01', 'M1', 7, 1), (1, '1402/13/01', 'M1', 9, 2)"));
        conn->exec(QStringLiteral("INSERT INTO amval_asset_line_sums (company, date, center, projeh, moein, moein_asset, "
                                  "taf_asset, sold, scrapped, asset, booked) VALUES (1, '1402/01/01', '', '', '', '', '', "
                                  "'', '', 7, 1), (1, '1402/13/01', '', '', '', '', '', '', '', 9, 2)"));
        std::printf("engine %s: %lld cards, %lld value rows filled in %.1f s\n", qPrintable(test::engine_label()),
                    qlonglong(n), qlonglong(n * 12), double(t.elapsed()) / 1000.0);
        const store::login who = test::store_login(*conn);

        t.restart();
        assets::rebuild_book_values(who);
        const double rebuild_s = double(t.elapsed()) / 1000.0;
        // Each card: 12 rows of 500 booked, 2,000 added in the first month,
        // 1,000 held before the year, on a cost of 100,000.
        const qint64 booked = 12 * 500, added = 2000, book_value = 100000 + added - booked - 1000;
        bool sound = counted(*conn, QStringLiteral("amval_sanad WHERE company = 1 AND asset = ? AND asset_add = ? AND daftar = ?"),
                             {booked, added, book_value})
                     == n;
        // Both kept sums mended: each month's sum of every card's row, and
        // no other.
        for (const char* sums : {"amval_asset_sums", "amval_asset_line_sums"}) {
            const QString table = QString::fromLatin1(sums);
            sound = sound && counted(*conn, table + QStringLiteral(" WHERE company = 1"), {}) == 12
                    && counted(*conn, table + QStringLiteral(" WHERE company = 1 AND asset = ? AND booked = ?"), {500 * n, n})
                           == 12;
        }
        bench::engine_figure("rebuilding the book values", rebuild_s, "s", "<", 60, sound && rebuild_s < 60);
        // The figures after it as the year's statistics stand once taken.
        conn->sql().refresh_statistics(*conn);

        t.restart();
        const assets::asset_carry_result carried = assets::carry_assets(who, assets::carry_variant::held, next);
        const double carry_s = double(t.elapsed()) / 1000.0;
        {
            auto there = year_store::open(server, next);
            // Every card carried, its one added-value row with it; its
            // depreciation so far now held before the year.
            sound = carried.done && carried.cards == n && carried.values == n
                    && counted(*there, QStringLiteral("amval_sanad WHERE asset_first = ? AND asset_add = ?"), {1000 + booked, added})
                           == n
                    && counted(*there, QStringLiteral("amval_sanad"), {}) == n
                    && counted(*there, QStringLiteral("amval_asset WHERE add_asset = ?"), {added}) == n;
        }
        bench::engine_figure("carrying the register into the next year", carry_s, "s", "<", 120, sound && carry_s < 120);

        // The export as the screen makes it: written into the transfer
        // folder, then moved into the chosen one.
        QTemporaryDir dir, transfer;
        assets::asset_export_filter range;
        range.label_from = QStringLiteral("1");
        range.label_to = QStringLiteral("199999");
        // The labels of the range in byte order, as the fill numbers them.
        qint64 in_range = 0;
        for (qint64 i = 1; i <= n; ++i) {
            const QString label = QString::number(i);
            in_range += label >= range.label_from && label <= range.label_to;
        }
        bench::reset_peak();
        const double before_export = bench::resident_mb();
        t.restart();
        const assets::asset_export_result out = assets::export_assets_through(who, range, transfer.path(), dir.path());
        const double export_s = double(t.elapsed()) / 1000.0;
        const double export_mb = bench::peak_mb() - before_export;
        // The chosen folder holds the four files alone, with the range's
        // cards, their twelve value rows each and their placement; the
        // transfer folder is left empty.
        const auto rows_in = [&](const QString& name) {
            QFile in(QDir(dir.path()).filePath(name));
            return in.open(QIODevice::ReadOnly) ? count_recordset_rows(in) : -1;
        };
        const qint64 file_rows[] = {in_range, in_range * 12, 0, in_range};
        sound = out.done && out.cards == in_range
                && QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == assets::exchange_file_names.size()
                && QDir(transfer.path()).entryList(QDir::Files | QDir::Hidden).isEmpty();
        for (int f = 0; f < assets::exchange_file_names.size(); ++f)
            sound = sound && rows_in(assets::exchange_file_names[f]) == file_rows[f];
        if (!sound)
            std::printf("export: %s\n", qPrintable(out.message));
        bench::engine_figure("exporting the cards of a range with their rows", export_s, "s", "<", 30, sound && export_s < 30);
        bench::engine_figure("memory the export takes", export_mb, "MB", "<", 100, sound && export_mb < 100);

        bench::reset_peak();
        const double before_import = bench::resident_mb();
        t.restart();
        const assets::asset_import_result in = assets::import_assets(test::store_login(*conn, 2), dir.path());
        const double import_s = double(t.elapsed()) / 1000.0;
        const double import_mb = bench::peak_mb() - before_import;
        // The range's cards with their twelve value rows each and their
        // placement, their figures as they left.
        sound = in.done && in.cards == in_range
                && counted(*conn, QStringLiteral("amval_sanad WHERE company = 2 AND daftar = ?"), {book_value}) == in_range
                && counted(*conn, QStringLiteral("amval_asset WHERE company = 2"), {}) == in_range * 12
                && conn->scalar(QStringLiteral("SELECT SUM(asset) FROM amval_asset WHERE company = 2")).toLongLong() == in_range * booked
                && counted(*conn, QStringLiteral("amval_situation WHERE company = 2 AND person = ?"), {QStringLiteral("كارمند")})
                       == in_range;
        if (!in.done)
            std::printf("import: %s\n", qPrintable(in.message));
        bench::engine_figure("importing them into another company", import_s, "s", "<", 60, sound && import_s < 60);
        bench::engine_figure("memory the import takes", import_mb, "MB", "<", 100, sound && import_mb < 100);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        code = 1;
    }
    year_store::drop(server, next);
    year_store::drop(server, year);
    return code;
}
