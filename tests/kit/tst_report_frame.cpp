// The computed report frame without its screen: figures of a page summed
// over two fiscal years, a year that fails left out and named, the opening
// period, the texts of figures and states, the party a row opens.
#include <QTest>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "database/year_store.h"
#include "kit/report/report_frame.h"
#include "kit/report/report_side_read.h"
#include "kit/report/report_side_worker.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kit::report_shows;

namespace {

// Collected money of a contract: final, collected, not void treasury rows
// quoting its number and its party.
kit::report_figure collected()
{
    return kit::summed_figure(
        QStringLiteral("money_res"), {QStringLiteral("number"), QStringLiteral("person")},
        {QStringLiteral("gharar"), QStringLiteral("person")}, QStringLiteral("money_res"),
        [](connection& year, short company) {
            store::declared_query q(year, QStringLiteral("nagad_sanad"));
            q.equal(QStringLiteral("company"), company)
                .equal(QStringLiteral("final"), QStringLiteral("1"))
                .equal(QStringLiteral("vosol"), 1)
                .equal(QStringLiteral("batel"), 0);
            return q;
        });
}

kit::report_derived remainder()
{
    return {QStringLiteral("mandeh"), [](const QVariantMap& row) {
                return QVariant(row.value(QStringLiteral("money")).toLongLong()
                                - row.value(QStringLiteral("money_res")).toLongLong());
            }};
}

} // namespace

class tst_report_frame : public QObject {
    Q_OBJECT

    server_entry server;
    QString y1, y2, y3;   // two years with documents, one without the table
    std::unique_ptr<connection> current;

    kit::report_years years() { return kit::report_years::beside(*current, {y1, y2, y3}); }

    static routines::record_set contracts()
    {
        return routines::record_set({"number", "person", "money"},
                                    {{"C-1", "10", qint64(1000000)},
                                     {"C-2 ", "11", qint64(500000)},
                                     {"C-3", "12", qint64(0)}});
    }

private slots:
    void initTestCase()
    {
        server = server_entry::parse(test::test_server_text());
        y1 = test::private_year(server, true);
        y2 = test::private_year(server, true);
        y3 = test::private_year(server, true);
        current = year_store::open(server, y2);
        using test::treasury_rows::document;
        for (const QString& y : {y1, y2}) {
            auto c = year_store::open(server, y);
            test::create_tables(*c, {QStringLiteral("nagad_sanad")});
        }
        auto a = year_store::open(server, y1);
        auto b = year_store::open(server, y2);
        // C-1: 400,000 in one year and 700,000 in the other against
        // 1,000,000; a void collected row, an uncollected cheque, another
        // party's row, a draft row and another company's row count nowhere.
        document(*a, 1, 1, 1, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 400000}, {"vosol", 1}, {"final", "1"}});
        document(*b, 1, 3, 1, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 700000}, {"vosol", 1}, {"final", "1"}});
        document(*b, 1, 1, 2, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 5}, {"vosol", 1}, {"final", "1"}, {"batel", 1}});
        document(*b, 1, 3, 3, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 7}, {"vosol", 0}, {"final", "1"}});
        document(*b, 1, 1, 4, {{"gharar", "C-1"}, {"person", "99"}, {"money_res", 11}, {"vosol", 1}, {"final", "1"}});
        document(*b, 1, 1, 5, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 13}, {"vosol", 1}, {"final", "0"}});
        document(*b, 2, 1, 6, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 17}, {"vosol", 1}, {"final", "1"}});
        // C-2 is quoted with its number trimmed.
        document(*a, 1, 1, 7, {{"gharar", "C-2"}, {"person", "11"}, {"money_res", 200000}, {"vosol", 1}, {"final", "1"}});
    }

    // Figures summed over the years that read; the year without the table
    // is named and the run is partial; derived columns follow the figures.
    void figures_over_years()
    {
        kit::report_years y = years();
        const auto rows = kit::fill_report_page(contracts(), 1, {collected()}, {remainder()}, y);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0], (QVariantList{qint64(1100000), qint64(-100000)}));
        QCOMPARE(rows[1], (QVariantList{qint64(200000), qint64(300000)}));
        QCOMPARE(rows[2], (QVariantList{qint64(0), qint64(0)}));
        QCOMPARE(y.failed(), QStringList{y3});
        QVERIFY(y.partial());
        // A new run tries the failed year again.
        y.start_run();
        QVERIFY(!y.partial());
    }

    // A year that cannot be opened is named too; the others still sum.
    void a_year_that_cannot_open()
    {
        kit::report_years y({y1, y2, QStringLiteral("0001")}, [this](const QString& year) -> std::unique_ptr<connection> {
            if (year == QStringLiteral("0001"))
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("no such year"));
            return year_store::open_other_year(*current, year);
        });
        const auto rows = kit::fill_report_page(contracts(), 1, {collected()}, {}, y);
        QCOMPARE(rows[0].value(0).toLongLong(), 1100000);
        QCOMPARE(y.failed(), QStringList{QStringLiteral("0001")});
    }

    void empty_page()
    {
        kit::report_years y = years();
        QVERIFY(kit::fill_report_page(routines::record_set({"number", "person", "money"}, {}), 1, {collected()},
                                      {remainder()}, y)
                    .empty());
    }

    // A figure read beside the others: on connections of its own to the
    // caller's database and, when given, a second one; what it reads is
    // what the caller's connection would read.
    void side_reads_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<qint64>("sum");
        // This year: 700,000 + 7 + 11 + 13 not void; the other: 400,000 + 200,000.
        QTest::newRow("this year") << false << qint64(700031);
        QTest::newRow("and the other year") << true << qint64(700031 + 600000);
    }

    void side_reads()
    {
        QFETCH(bool, second);
        QFETCH(qint64, sum);
        auto other = year_store::open(server, y1);
        const QString summed = QStringLiteral("SELECT SUM(money_res) FROM nagad_sanad WHERE company = 1 AND batel = 0");
        const connection* used_here = nullptr;
        const connection* used_there = nullptr;
        kit::report_side_read<qint64> read(*current, second ? other.get() : nullptr,
                                           [&](connection& here, connection* there) {
                                               used_here = &here;
                                               used_there = there;
                                               qint64 out = here.rows(summed).front().value(0).toLongLong();
                                               if (there)
                                                   out += there->rows(summed).front().value(0).toLongLong();
                                               return out;
                                           });
        QCOMPARE(read.take(*current, other.get()), sum);
        QVERIFY(used_here && used_here != current.get());
        QCOMPARE(used_there != nullptr, second);
        QVERIFY(used_there != other.get());
    }

    // A statement that fails there fails where the figure is taken.
    void a_side_read_that_fails()
    {
        auto bare = year_store::open(server, y3);
        kit::report_side_read<qint64> read(*bare, nullptr, [](connection& here, connection*) {
            return here.rows(QStringLiteral("SELECT COUNT(*) FROM nagad_sanad")).front().value(0).toLongLong();
        });
        QVERIFY_THROWS_EXCEPTION(db_error, read.take(*bare, nullptr));
    }

    // Years read side by side: each year's answer in the years' order,
    // each read on a connection to that year; the year without the table
    // named and left out, and one that cannot open named as well.
    void years_side_by_side()
    {
        kit::report_years y({y1, y2, y3, QStringLiteral("0001")}, [this](const QString& year) -> std::unique_ptr<connection> {
            if (year == QStringLiteral("0001"))
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("no such year"));
            return year_store::open_other_year(*current, year);
        });
        const std::function<qint64(connection&)> read = [](connection& year) {
            return year.rows(QStringLiteral("SELECT SUM(money_res) FROM nagad_sanad WHERE company = 1 AND batel = 0"))
                .front()
                .value(0)
                .toLongLong();
        };
        const auto found = kit::read_years_side_by_side(y, read);
        QCOMPARE(found.size(), size_t(2));
        QCOMPARE(found[0], std::make_pair(y1, qint64(600000)));
        QCOMPARE(found[1], std::make_pair(y2, qint64(700031)));
        QCOMPARE(y.failed(), (QStringList{QStringLiteral("0001"), y3}));
    }

    // The years' workers read beside the caller on a session of their own
    // kept from one read to the next; a read that fails gives its db_error
    // to the one who takes it, and the next read opens the year anew; a
    // year that cannot be opened gives nothing.
    void side_worker_keeps_its_session()
    {
        kit::report_years listed = years();
        kit::report_side_worker& worker = listed.side_worker(y1);
        QCOMPARE(&listed.side_worker(y1), &worker);
        QVERIFY(&listed.side_worker(y2) != &worker);
        QVERIFY(&listed.side_worker(y1, 1) != &worker);
        QCOMPARE(&listed.side_worker(y1, 0), &worker);
        const connection_params params = listed.at(y1)->params();
        const auto marked = [&] {
            return worker
                .read<bool>(params,
                            [](connection& here) {
                                try {
                                    here.rows(QStringLiteral("SELECT COUNT(*) FROM work_mark"));
                                    return true;
                                } catch (const db_error&) {
                                    return false;
                                }
                            })
                .get()
                .value_or(false);
        };
        const connection* used = nullptr;
        const std::optional<qint64> summed = worker
            .read<qint64>(params, [&](connection& here) {
                used = &here;
                here.exec(QStringLiteral("CREATE TEMP TABLE work_mark (n int)"));
                return here.rows(QStringLiteral("SELECT SUM(money_res) FROM nagad_sanad WHERE company = 1 AND batel = 0"))
                    .front()
                    .value(0)
                    .toLongLong();
            })
            .get();
        QCOMPARE(summed, std::optional<qint64>(600000));
        QVERIFY(used && used != listed.at(y1));
        QVERIFY(marked());   // the same session
        auto failed = worker.read<int>(params, [](connection& here) {
            return here.rows(QStringLiteral("SELECT n FROM work_missing")).size() > 0 ? 1 : 0;
        });
        QVERIFY_THROWS_EXCEPTION(db_error, failed.get());
        QVERIFY(!marked());   // opened anew
        connection_params nowhere = params;
        nowhere.database += QStringLiteral("_gone/x");
        QVERIFY(!worker.read<int>(nowhere, [](connection&) { return 1; }).get());
    }

    void opening_period_data()
    {
        QTest::addColumn<bool>("any");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("first date") << true << 1 << "1402/01/05" << "1403/11/20";
        QTest::newRow("last date") << true << 0 << "1403/11/20" << "1403/11/20";
        QTest::newRow("no contract") << false << 1 << "    /  /  " << "    /  /  ";
    }

    void opening_period()
    {
        QFETCH(bool, any);
        QFETCH(int, rule);
        std::optional<kit::date_span> span;
        if (any)
            span = kit::date_span{QStringLiteral("1402/01/05"), QStringLiteral("1403/11/20")};
        const kit::report_period p = kit::default_period(span, rule);
        QTEST(p.from, "from");
        QTEST(p.to, "to");
    }

    // The rule is read without making the row: the default 1, then what
    // the company's row holds.
    void period_rule_read()
    {
        auto c = test::fresh_database();
        test::create_tables(*c, {QStringLiteral("gharar_setup"), QStringLiteral("stock_setup")});
        store::login who;
        who.conn = c.get();
        who.company = 1;
        QCOMPARE(kit::period_rule(who, QStringLiteral("gharar_setup")), 1);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_setup")).toInt(), 0);
        c->exec(QStringLiteral("INSERT INTO stock_setup (company, date_report) VALUES (1, 0)"));
        QCOMPARE(kit::period_rule(who, QStringLiteral("stock_setup")), 0);
        QCOMPARE(kit::period_rule(who, QStringLiteral("gharar_setup")), 1);
    }

    void texts_data()
    {
        QTest::addColumn<int>("shows");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("text");
        const int amount = int(report_shows::amount), quantity = int(report_shows::quantity),
                  state = int(report_shows::cheque_state);
        const int absolute = int(report_shows::absolute_amount);
        QTest::newRow("negative on screen") << amount << QVariant(qint64(-100000)) << false << "-100,000";
        QTest::newRow("negative in print") << amount << QVariant(qint64(-100000)) << true << "-100,000";
        QTest::newRow("zero empty") << amount << QVariant(qint64(0)) << false << "";
        QTest::newRow("small negative") << amount << QVariant(qint64(-5)) << false << "-5";
        QTest::newRow("absolute on screen") << absolute << QVariant(qint64(-100000)) << false << "100,000";
        QTest::newRow("absolute, printed with its sign") << absolute << QVariant(qint64(-100000)) << true
                                                         << "-100,000";
        QTest::newRow("absolute, zero empty") << absolute << QVariant(qint64(0)) << false << "";
        QTest::newRow("whole quantity") << quantity << QVariant(2.0) << false << "2";
        QTest::newRow("decimal quantity") << quantity << QVariant(1.5) << false << "1.5";
        QTest::newRow("large quantity") << quantity << QVariant(1234567.25) << true << "1,234,567.25";
        QTest::newRow("state 0") << state << QVariant(0) << false << "وصول شده";
        QTest::newRow("state 1") << state << QVariant(1) << false << "نزد صندوق";
        QTest::newRow("state 2") << state << QVariant(2) << false << "در جريان وصول";
        QTest::newRow("state 3") << state << QVariant(3) << false << "وصول شده";
        QTest::newRow("state 4") << state << QVariant(4) << false << "برگشتي";
        QTest::newRow("state 5") << state << QVariant(5) << false << "دايره حقوقي";
        QTest::newRow("state 6") << state << QVariant(6) << false << "6";
        QTest::newRow("text trimmed") << int(report_shows::text) << QVariant(" C-1 ") << false << "C-1";
        QTest::newRow("stored with its blanks") << int(report_shows::stored) << QVariant(" کل حقوق پرداختي") << false
                                                << " کل حقوق پرداختي";
    }

    void texts()
    {
        QFETCH(int, shows);
        QFETCH(QVariant, value);
        QFETCH(bool, print);
        QTEST(kit::report_text(report_shows(shows), value, print), "text");
    }
};

KAVON_DB_TEST_MAIN(tst_report_frame)
#include "tst_report_frame.moc"
