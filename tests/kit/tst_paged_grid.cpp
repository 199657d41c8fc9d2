#include <QSignalSpy>
#include <QTest>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "tests/support/test_database.h"

using namespace kavon;

// A data grid over a register read a page at a time.
class tst_paged_grid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("person_pos")});
        transaction tx(*conn_);
        for (int k = 1; k <= rows; ++k)
            conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (?, ?, 1)"),
                        {k, QStringLiteral("نام %1").arg(k)});
        tx.commit();
    }

    // The position counts every row of the register while only its first
    // page is read; a filter counts the rows it keeps.
    void position_counts_rows_not_read_yet()
    {
        store::declared_query q(*conn_, QStringLiteral("person_pos"));
        q.select({QStringLiteral("serial"), QStringLiteral("name")}).order_by(QStringLiteral("serial"));
        store::query_model model(q);
        model.set_page_size(100);
        model.reload();
        kit::data_grid grid;
        QSignalSpy spy(&grid, &kit::data_grid::position_changed);
        grid.set_source(&model);
        QCOMPARE(grid.row_count(), 100);
        QVERIFY(!spy.isEmpty());
        QTRY_COMPARE(spy.last().at(1).toInt(), rows);
        model.fetchMore();
        QCOMPARE(grid.held_row_count(), rows);

        grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
            return m.index(row, 0).data(Qt::EditRole).toInt() % 10 == 0;
        });
        QCOMPARE(spy.last().at(1).toInt(), grid.row_count());
        grid.proxy()->clear_row_filter();
        grid.proxy()->sort_by(0, Qt::DescendingOrder);   // reads every page
        QCOMPARE(grid.row_count(), rows);
        QCOMPARE(spy.last().at(1).toInt(), rows);
    }

    // A grid on the screen shows its first page before the count: it
    // reports the rows read, counts once the page is painted, then reports
    // every row. A hidden grid counts at once, in the background as well;
    // a source already counted reports the whole count at once.
    void shown_grid_counts_after_its_first_page_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("counted_before");
        QTest::addColumn<int>("first_report");
        QTest::newRow("shown") << true << false << 100;
        QTest::newRow("hidden") << false << false << 100;
        QTest::newRow("shown, counted before") << true << true << rows;
    }

    void shown_grid_counts_after_its_first_page()
    {
        QFETCH(bool, shown);
        QFETCH(bool, counted_before);
        QFETCH(int, first_report);
        store::declared_query q(*conn_, QStringLiteral("person_pos"));
        q.select({QStringLiteral("serial"), QStringLiteral("name")}).order_by(QStringLiteral("serial"));
        store::query_model model(q);
        model.set_page_size(100);
        model.reload();
        if (counted_before)
            QCOMPARE(model.total_rows(), qint64(rows));
        kit::data_grid grid;
        grid.resize(400, 300);
        if (shown) {
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
        }
        QSignalSpy spy(&grid, &kit::data_grid::position_changed);
        grid.set_source(&model);
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(1).toInt(), first_report);
        QCOMPARE(model.total_known(), first_report == rows);
        QTRY_COMPARE(spy.last().at(1).toInt(), rows);
        QCOMPARE(grid.row_count(), 100);   // counting reads no page

        // A new query is counted again, after its own first page.
        if (shown && !counted_before) {
            store::declared_query fewer = q;
            fewer.after(QStringLiteral("serial"), 150);
            model.set_query(fewer);
            QCOMPARE(spy.last().at(1).toInt(), 100);
            QTRY_COMPARE(spy.last().at(1).toInt(), rows - 150);
        }
    }

    // A count that fails is reported as a failed read is, without the
    // engine's words, and the row count box stays empty; the list is not
    // counted on the grid's own connection instead.
    void a_failed_count_leaves_the_count_empty()
    {
        static std::vector<db_error> reported;
        reported.clear();
        set_error_reporter([](const db_error& e) { reported.push_back(e); });
        std::vector<QVariant> keys;
        for (int k = 1; k <= rows; ++k)
            keys.push_back(k);
        store::key_stream stream = store::key_stream::of(std::move(keys));
        int counted_here = 0;
        stream.count = [&counted_here] {
            ++counted_here;
            return qint64(rows);
        };
        stream.counted.sql = QStringLiteral("SELECT COUNT(*) FROM person_pos_missing");
        store::declared_query q(*conn_, QStringLiteral("person_pos"));
        q.select({QStringLiteral("serial"), QStringLiteral("name")}).order_by(QStringLiteral("serial"));
        store::query_model model(q);
        model.set_page_size(100);
        model.set_key_stream(stream);
        kit::data_grid grid;
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy spy(&grid, &kit::data_grid::position_changed);
        grid.set_source(&model);
        QCOMPARE(spy.last().at(1).toInt(), 100);
        QTRY_COMPARE(reported.size(), size_t(1));
        QCOMPARE(spy.last().at(1).toInt(), -1);
        QVERIFY(reported.front().description().isEmpty());
        QCOMPARE(grid.position_count(), -1);
        QCOMPARE(grid.row_count(), 100);
        QCOMPARE(counted_here, 0);
        set_error_reporter(nullptr);
    }

private:
    static constexpr int rows = 350;
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_paged_grid)
#include "tst_paged_grid.moc"
