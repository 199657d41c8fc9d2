// An exchange screen's listing beside the window: a finished listing shows
// its rows; one that is stopped or fails leaves the grid empty, never with
// the list it showed before, which a save would otherwise write.
#include <QStandardItemModel>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/exchange_grid.h"
#include "kit/work/long_task.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

const std::vector<kit::exchange_column>& columns()
{
    static const std::vector<kit::exchange_column> c{{QStringLiteral("رديف"), QStringLiteral("n")},
                                                     {QStringLiteral("نام"), QStringLiteral("name")}};
    return c;
}

const QString listed_rows = QStringLiteral("SELECT n, name FROM listing_probe WHERE n <= ? ORDER BY n");

} // namespace

class tst_exchange_listing : public QObject {
    Q_OBJECT

    connection_params params_;
    std::unique_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        params_ = test::fresh_database_params();
        conn_ = connection::open(params_);
        conn_->exec(QStringLiteral("CREATE TABLE listing_probe (n integer NOT NULL, name varchar(20) NOT NULL)"));
        for (int n = 1; n <= 3; ++n)
            conn_->exec(QStringLiteral("INSERT INTO listing_probe (n, name) VALUES (?, ?)"),
                        {n, QStringLiteral("نام %1").arg(n)});
    }

    void listing_that_did_not_end_empties_the_grid_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stopped while reading") << "stop";
        QTest::newRow("failed") << "fail";
    }
    void listing_that_did_not_end_empties_the_grid()
    {
        QFETCH(QString, how);
        test::dialogue_recorder said;
        said.start();
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("انتقال"));
        QStandardItemModel* model = nullptr;
        kit::data_grid* grid = kit::make_exchange_grid(&owner, QStringLiteral("SSDBGrid1"), columns(), model);
        const std::vector<QString> fields{QStringLiteral("n"), QStringLiteral("name")};

        // The first listing shows its three rows.
        QVERIFY(kit::list_exchange_rows(&owner, grid, columns(), model, params_, QStringLiteral(" خواندن "), fields,
                                        [](connection& conn, work_progress&) { return conn.rows(listed_rows, {3}); }));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("نام 3"));

        // The next one does not end: nothing of the first list stays.
        const auto listing = [&how](connection& conn, work_progress& p) {
            if (how == QLatin1String("fail"))
                return conn.rows(QStringLiteral("SELECT n, name FROM no_such_table"));
            std::vector<QVariantList> rows = conn.rows(listed_rows, {1});
            p.ask_stop();   // as a person pressing the stop
            return rows;
        };
        if (how == QLatin1String("fail")) {
            QVERIFY_THROWS_EXCEPTION(db_error, kit::list_exchange_rows(&owner, grid, columns(), model, params_,
                                                                       QStringLiteral(" خواندن "), fields, listing));
        } else {
            QVERIFY(!kit::list_exchange_rows(&owner, grid, columns(), model, params_, QStringLiteral(" خواندن "), fields,
                                             listing));
            QCOMPARE(said.shown, QStringList{kit::long_task_texts::stopped});
        }
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(model->rowCount(), 0);
        // The grid keeps its columns for the next listing.
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام"));
    }
};

KAVON_DB_TEST_MAIN(tst_exchange_listing)
#include "tst_exchange_listing.moc"
