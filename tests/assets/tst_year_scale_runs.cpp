// The asset administration's year-scale runs (the book values rebuilt with
// their kept sums, the cards filled in from the item master) over tens of
// thousands of cards, whatever state the planner's statistics are in: none
// taken, taken while the year held a handful of cards and the rest written
// after, taken fresh. Every statement a run sends is planned so that no
// step inside a join or a correlated subquery reads a large table whole
// for each row before it (the square of a year's rows), and each run still
// ends right. A stop pressed while any of its statements runs ends the run
// within a second with nothing changed.
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "assets/asset_setup.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/dialect_extra_plan.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

// The tables a run reads that hold a year's rows (its work tables among
// them), and the item master beside them.
const QStringList large = {QStringLiteral("amval_sanad"),   QStringLiteral("amval_asset"),
                           QStringLiteral("rebuilt_sums"),  QStringLiteral("rebuilt_cards"),
                           QStringLiteral("kept_sum_owners"), QStringLiteral("stock_part")};

const QStringList tables = {QStringLiteral("amval_sanad"),        QStringLiteral("amval_asset"),
                            QStringLiteral("amval_asset_sums"),   QStringLiteral("amval_asset_line_sums"),
                            QStringLiteral("amval_setup"),        QStringLiteral("amval_carbar_control"),
                            QStringLiteral("stock_part")};

constexpr int items = 2000;
constexpr int rows_per_card = 2;

// Cards `first` .. `last`, final, with their value rows, their item codes
// spread over the item master and their names left for the fill-in.
void fill(connection& conn, qint64 first, qint64 last)
{
    transaction tx(conn);
    bulk_inserter cards(conn, QStringLiteral("amval_sanad"),
                        {QStringLiteral("label"), QStringLiteral("part"), QStringLiteral("tamam"),
                         QStringLiteral("asset_first"), QStringLiteral("final"), QStringLiteral("company")});
    for (qint64 i = first; i <= last; ++i)
        cards.add({QString::number(i), QStringLiteral("P%1").arg(i % items), 100000, 1000, QStringLiteral("1"), 1});
    cards.finish();
    bulk_inserter values(conn, QStringLiteral("amval_asset"),
                         {QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("asset"),
                          QStringLiteral("add_asset"), QStringLiteral("moein"), QStringLiteral("ravash"),
                          QStringLiteral("company")});
    for (qint64 i = first; i <= last; ++i)
        for (int m = 1; m <= rows_per_card; ++m)
            values.add({QString::number(i), QStringLiteral("1402/%1/01").arg(m, 2, 10, QLatin1Char('0')), 500,
                        m == 1 ? 2000 : 0, QStringLiteral("M1"), QStringLiteral(""), 1});
    values.finish();
    tx.commit();
}

void fill_items(connection& conn)
{
    transaction tx(conn);
    bulk_inserter parts(conn, QStringLiteral("stock_part"),
                        {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("unit"),
                         QStringLiteral("tabag"), QStringLiteral("band"), QStringLiteral("company")});
    for (int i = 0; i < items; ++i)
        parts.add({QStringLiteral("P%1").arg(i), QStringLiteral("ميز %1").arg(i), QStringLiteral("عدد"),
                   QStringLiteral("اداري"), QStringLiteral("مبلمان"), 1});
    parts.finish();
    tx.commit();
}

// What the runs change, in one line.
QString digest(connection& conn)
{
    QStringList out;
    for (const QString& sql :
         {QStringLiteral("SELECT COUNT(*), SUM(asset), SUM(asset_add), SUM(daftar), SUM(LENGTH(COALESCE(label_name, ''))), "
                         "SUM(LENGTH(COALESCE(unit, ''))) FROM amval_sanad"),
          QStringLiteral("SELECT COUNT(*), SUM(LENGTH(COALESCE(ravash, ''))) FROM amval_asset"),
          QStringLiteral("SELECT COUNT(*), SUM(asset) FROM amval_asset_sums"),
          QStringLiteral("SELECT COUNT(*), SUM(asset) FROM amval_asset_line_sums")})
        for (const QVariantList& row : conn.rows(sql))
            for (const QVariant& v : row)
                out << v.toString();
    return out.join(u'|');
}

using run_fn = void (*)(const store::login&, work_progress&);

run_fn run_named(const QString& name) { return name == QLatin1String("rebuild") ? &rebuild_book_values : &fill_in_from_items; }

bool is_data_statement(const QString& sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head == QLatin1String("SELECT") || head == QLatin1String("INSERT") || head == QLatin1String("UPDATE")
           || head == QLatin1String("DELETE") || head.startsWith(QLatin1String("WITH"));
}

// A statement over the year's cards or rows.
bool over_the_year(const QString& sql)
{
    static const QRegularExpression year_tables(QStringLiteral("\\b(amval_sanad|amval_asset|rebuilt_sums|rebuilt_cards|kept_sum_owners)\\b"));
    return is_data_statement(sql) && year_tables.match(sql).hasMatch();
}

} // namespace

class tst_year_scale_runs : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // The run's tables made again, without statistics, the item master
    // filled.
    static void tables_anew(connection& conn)
    {
        for (const QString& t : tables)
            conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
        test::create_tables(conn, tables);
        fill_items(conn);
    }

private slots:
    void initTestCase() { conn_ = test::fresh_database(); }

    // Each run under each state of the statistics: every statement it
    // sends planned, just before it runs, with no large table read whole
    // inside a join; and the cards come out right.
    void plans_hold_whatever_the_statistics_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("statistics");
        for (const char* run : {"rebuild", "fill-in"})
            for (const char* state : {"none", "a handful, then 50,000 cards added", "fresh"})
                QTest::addRow("%s, statistics %s", run, state) << QString::fromLatin1(run) << QString::fromLatin1(state);
    }
    void plans_hold_whatever_the_statistics()
    {
        try {
            plans_hold();
        } catch (const db_error& e) {
            QFAIL(qPrintable(e.source() + QStringLiteral(": ") + e.description()));
        }
    }

private:
    void plans_hold()
    {
        QFETCH(QString, run);
        QFETCH(QString, statistics);
        connection* conn = conn_.get();
        tables_anew(*conn);
        constexpr qint64 handful = 4, added = 50000;
        if (statistics.startsWith(QLatin1String("a handful"))) {
            fill(*conn, 1, handful);
            refresh_bulk_statistics(*conn, tables);
            fill(*conn, handful + 1, handful + added);
        } else {
            fill(*conn, 1, handful + added);
            if (statistics == QLatin1String("fresh"))
                refresh_bulk_statistics(*conn, tables);
        }
        QStringList faults;
        int planned = 0;
        bool inside = false;
        conn->watch_statements_with_values([&](const QString& sql, const QVariantList& params) {
            if (inside || !is_data_statement(sql))
                return;
            inside = true;
            try {
                const join_plan plan = join_plan_of(*conn, sql, params, large);
                ++planned;
                if (!plan.inner_whole_reads.isEmpty())
                    faults << QStringLiteral("%1\n  reads %2 whole inside a join:\n%3")
                                  .arg(sql.simplified().left(300), plan.inner_whole_reads.join(QStringLiteral(", ")),
                                       plan.text);
            } catch (const db_error& e) {
                faults << QStringLiteral("%1\n  not planned: %2").arg(sql.simplified().left(300), e.description());
            }
            inside = false;
        });
        run_named(run)(test::store_login(*conn, 1), unwatched_progress());
        conn->watch_statements_with_values({});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));
        QVERIFY(planned > 3);
        // Every card's book value from its rows: 2 x 500 booked, 2,000
        // added, 1,000 before, on 100,000.
        const qint64 book = 100000 + 2000 - rows_per_card * 500 - 1000;
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE daftar = ?"), {book}).toLongLong(),
                 handful + added);
        if (run == QLatin1String("rebuild")) {
            QCOMPARE(conn->scalar(QStringLiteral("SELECT SUM(asset) FROM amval_asset_sums")).toLongLong(),
                     (handful + added) * rows_per_card * 500);
            QCOMPARE(conn->scalar(QStringLiteral("SELECT SUM(asset) FROM amval_asset_line_sums")).toLongLong(),
                     (handful + added) * rows_per_card * 500);
        } else {
            QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE label_name LIKE ?"),
                                  {QStringLiteral("ميز %")})
                         .toLongLong(),
                     handful + added);
        }
    }

private slots:
    // A stop pressed while the n-th statement of a run over the year's
    // cards or rows runs (each in turn, until the run ends before the stop
    // comes): the run ends within a second of it, its statement cut where
    // it runs long, and nothing it did stays; once no stop comes, it goes
    // whole.
    void a_stop_ends_a_running_statement_data()
    {
        QTest::addColumn<QString>("run");
        QTest::newRow("rebuild") << QStringLiteral("rebuild");
        QTest::newRow("fill-in") << QStringLiteral("fill-in");
    }
    void a_stop_ends_a_running_statement()
    {
        QFETCH(QString, run);
        connection* conn = conn_.get();
        tables_anew(*conn);
        fill(*conn, 1, 20000);
        refresh_bulk_statistics(*conn, tables);
        const QString before = digest(*conn);
        bool ended = false;
        int cut = 0;
        for (int n = 1; n < 200 && !ended; ++n) {
            // A connection of the run's own, as the long-work piece opens
            // it: a cancel stays with it.
            const auto own = connection::open(conn->params());
            work_progress progress;
            progress.cancel_with(own->canceller());
            std::atomic<int> sent{0};
            std::atomic<bool> asked{false};
            std::chrono::steady_clock::time_point stop_at;
            std::thread stopper;
            own->watch_statements([&](const QString& sql) {
                if (!over_the_year(sql) || ++sent != n || stopper.joinable())
                    return;
                stopper = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    stop_at = std::chrono::steady_clock::now();
                    asked = true;
                    progress.ask_stop();
                });
            });
            bool stopped = false;
            try {
                run_named(run)(test::store_login(*own, 1), progress);
            } catch (const work_stopped&) {
                stopped = true;
            } catch (const db_error& e) {
                QVERIFY2(e.number() == statement_cancelled_error, qPrintable(e.description()));
                stopped = true;
                ++cut;
            }
            const auto returned = std::chrono::steady_clock::now();
            if (stopper.joinable())
                stopper.join();
            own->watch_statements({});
            if (!stopped) {
                ended = true;
                // A stop that came after the run's last check found nothing
                // left to stop.
                break;
            }
            QVERIFY(asked.load());
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(returned - stop_at).count();
            QVERIFY2(took < 1000, qPrintable(QStringLiteral("statement %1: %2 ms after the stop").arg(n).arg(took)));
            QCOMPARE(digest(*conn), before);
        }
        QVERIFY(ended);
        // Some statement ran long enough to be cut where it ran.
        QVERIFY(cut > 0);
        QVERIFY(digest(*conn) != before);
    }
};

KAVON_DB_TEST_MAIN(tst_year_scale_runs)
#include "tst_year_scale_runs.moc"
