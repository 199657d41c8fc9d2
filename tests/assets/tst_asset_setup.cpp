// The asset settings row and the two maintenance runs on the engine under
// test: a missing row made with its defaults, a save writing its three
// columns in place with the asset log's row, the rebuild and the fill-in
// leaving every card's book value as `book_value` works it out, and a run
// that fails halfway leaving every card as it was.
#include <QtTest>

#include "assets/asset_setup.h"
#include "database/asset_types.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

class tst_asset_setup : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    store::login who() { return test::store_login(*conn_, 1); }

    // A card: label, item code, cost, opening and before-placement
    // depreciation, and stale sums the runs must mend.
    void card(const QString& label, const QString& part, qint64 tamam, qint64 first, qint64 before, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, part, tamam, asset_first, asset_before, asset, "
                                   "asset_add, daftar, company, ravash, mofid, zarib) VALUES (?, ?, ?, ?, ?, 7, 7, 7, ?, ?, 5, 20)"),
                    {label, part, tamam, first, before, company, QStringLiteral("مستقيم")});
    }
    void value_row(const QString& label, qint64 asset, qint64 add, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_asset (label, asset, add_asset, company, ravash) VALUES (?, ?, ?, ?, '')"),
                    {label, asset, add, company});
    }
    QStringList cards(const QString& columns, short company = 1)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT %1 FROM amval_sanad WHERE company = ? ORDER BY label").arg(columns), {company})) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    void fixture()
    {
        card(QStringLiteral("1"), QStringLiteral("P1"), 1000, 100, 50);
        value_row(QStringLiteral("1"), 200, 0);
        value_row(QStringLiteral("1"), 30, 0);
        value_row(QStringLiteral("1"), 0, 400);
        // A card without value rows.
        card(QStringLiteral("2"), QStringLiteral("P9"), 500, 20, 10);
        // Another company's card and rows stay as they are.
        card(QStringLiteral("1"), QStringLiteral("P1"), 9000, 0, 0, 2);
        value_row(QStringLiteral("1"), 1, 1, 2);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_setup"), QStringLiteral("amval_carbar_control"),
                                     QStringLiteral("stock_part")});
    }
    void init()
    {
        for (const char* t : {"amval_sanad", "amval_asset", "amval_setup", "amval_carbar_control", "stock_part"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Opening makes the missing row with its defaults: "فروردين", both
    // switches off.
    void missing_row_made()
    {
        store::settings_row row(asset_setup_row(), who());
        const store::declared_row r = row.load();
        QCOMPARE(r.text(QStringLiteral("mah")), QStringLiteral("فروردين"));
        QCOMPARE(r.value(QStringLiteral("amval_gardan")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("tamam")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_setup WHERE company = 1")).toInt(), 1);
        // Opened again, no second row.
        row.load();
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_setup")).toInt(), 1);
    }

    // A save writes the month and the two switches in place: the columns
    // no screen here shows keep what they hold; the asset log tells it.
    void save_in_place()
    {
        store::settings_row row(asset_setup_row(), who());
        store::declared_row r = row.load();
        conn_->exec(QStringLiteral("UPDATE amval_setup SET check_date_report = 2, moein = '81' WHERE company = 1"));
        r.set(QStringLiteral("mah"), QStringLiteral("مهر"));
        r.set(QStringLiteral("amval_gardan"), 1);
        r.set(QStringLiteral("tamam"), 1);
        const store::save_outcome out = row.save(r);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT mah, amval_gardan, tamam, check_date_report, moein FROM amval_setup")),
                 (std::vector<QVariantList>{{QStringLiteral("مهر"), 1, 1, 2, QStringLiteral("81")}}));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT amal, attach, company FROM amval_carbar_control")),
                 (std::vector<QVariantList>{{QStringLiteral("بروزآوري"), QStringLiteral(" تنظيمات سيستم اموال "), 1}}));
    }

    // Both runs leave each card's book value as `book_value` has it over
    // its value rows; the rebuild also sums the rows onto the card.
    void runs_data()
    {
        QTest::addColumn<bool>("rebuild");
        QTest::newRow("rebuild") << true;
        QTest::newRow("fill-in") << false;
    }
    void runs()
    {
        QFETCH(bool, rebuild);
        fixture();
        if (rebuild)
            rebuild_book_values(who());
        else
            fill_in_from_items(who());
        const qint64 first = book_value(1000, 400, 230, 100, 50), second = book_value(500, 0, 0, 20, 10);
        QCOMPARE(cards(QStringLiteral("daftar")), (QStringList{QString::number(first), QString::number(second)}));
        if (rebuild)
            QCOMPARE(cards(QStringLiteral("asset, asset_add")), (QStringList{"230|400", "0|0"}));
        QCOMPARE(cards(QStringLiteral("daftar, asset"), 2), QStringList{"7|7"});
    }

    // The fill-in gives empty names, units, classes and groups the item's
    // (none without an item), keeps what is typed, and gives value rows
    // without a method their card's method, life and rate.
    void fill_in()
    {
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, tabag, band, company) "
                                   "VALUES ('P1', 'ميز', 'عدد', 'اداري', 'مبلمان', 1)"));
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, tabag, band, company) "
                                   "VALUES ('P1', 'غلط', 'غلط', 'غلط', 'غلط', 2)"));
        fixture();
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET unit = 'دستگاه' WHERE label = '1' AND company = 1"));
        fill_in_from_items(who());
        QCOMPARE(cards(QStringLiteral("label_name, unit, tabag, band")),
                 (QStringList{"ميز|دستگاه|اداري|مبلمان", "|||"}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE company = 1 AND ravash = 'مستقيم' "
                                              "AND mofid = 5 AND zarib = 20")).toInt(),
                 3);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE company = 2 AND ravash = ''")).toInt(), 1);
    }

    // A stop at any step of either run leaves every card and value row
    // as it was.
    void stop_changes_nothing_data()
    {
        QTest::addColumn<bool>("rebuild");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("at_done");
        QTest::newRow("rebuild: summing") << true << 1 << qint64(-1);
        QTest::newRow("rebuild: writing") << true << 2 << qint64(-1);
        QTest::newRow("fill-in: first statement") << false << 1 << qint64(-1);
        QTest::newRow("fill-in: after the book values") << false << 1 << qint64(5);
        QTest::newRow("fill-in: after the last") << false << 1 << qint64(8);
    }
    void stop_changes_nothing()
    {
        QFETCH(bool, rebuild);
        QFETCH(int, step);
        QFETCH(qint64, at_done);
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, tabag, band, company) "
                                   "VALUES ('P1', 'ميز', 'عدد', 'اداري', 'مبلمان', 1)"));
        fixture();
        const QStringList before = cards(QStringLiteral("asset, asset_add, daftar, label_name, unit"));
        test::stopping_progress stop(step, 0, at_done);
        if (rebuild)
            QVERIFY_THROWS_EXCEPTION(work_stopped, rebuild_book_values(who(), stop));
        else
            QVERIFY_THROWS_EXCEPTION(work_stopped, fill_in_from_items(who(), stop));
        QCOMPARE(cards(QStringLiteral("asset, asset_add, daftar, label_name, unit")), before);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE ravash = ''")).toInt(), 4);
        // The run goes whole afterwards: nothing of the stopped one is left
        // in its way.
        if (rebuild)
            rebuild_book_values(who());
        else
            fill_in_from_items(who());
        QCOMPARE(cards(QStringLiteral("daftar")).first(), QString::number(book_value(1000, 400, 230, 100, 50)));
    }

    // A run failing at its last statement (the column it reads is gone)
    // leaves the sums of its first statements undone.
    void failure_changes_nothing()
    {
        fixture();
        // The column's indexes go first: the embedded engine drops no
        // column an index reads.
        for (const index_def& i : schema::year().table(QStringLiteral("amval_sanad")).indexes)
            if (i.columns.contains(QStringLiteral("asset_before")))
                conn_->exec(QStringLiteral("DROP INDEX %1").arg(dialect::index_name(QStringLiteral("amval_sanad"), i.name)));
        conn_->exec(QStringLiteral("ALTER TABLE amval_sanad DROP COLUMN asset_before"));
        bool thrown = false;
        try {
            rebuild_book_values(who());
        } catch (const db_error&) {
            thrown = true;
        }
        const QStringList after = cards(QStringLiteral("asset, asset_add, daftar"));
        conn_->exec(QStringLiteral("DROP TABLE amval_sanad"));
        test::create_tables(*conn_, {QStringLiteral("amval_sanad")});
        QVERIFY(thrown);
        QCOMPARE(after, (QStringList{"7|7|7", "7|7|7"}));
    }
};

KAVON_DB_TEST_MAIN(tst_asset_setup)
#include "tst_asset_setup.moc"
