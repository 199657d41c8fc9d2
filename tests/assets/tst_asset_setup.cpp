// The asset settings row and the two maintenance runs on the engine under
// test: a missing row made with its defaults, a save writing its three
// columns in place with the asset log's row, the rebuild and the fill-in
// leaving every card's book value as `book_value` works it out, and a run
// that fails halfway leaving every card as it was.
#include <QtTest>

#include "assets/asset_setup.h"
#include "assets/asset_sums.h"
#include "assets/depreciation/depreciation_accounts.h"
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
                                     QStringLiteral("stock_part"), QStringLiteral("amval_moein"),
                                     QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums")});
    }
    void init()
    {
        for (const char* t : {"amval_sanad", "amval_asset", "amval_setup", "amval_carbar_control", "stock_part",
                              "amval_moein", "amval_asset_sums", "amval_asset_line_sums"})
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

    // Rows removed and changed outside the program leave the sums the
    // depreciation by account and its voucher read behind; the rebuild
    // counts them again from the rows: both show what the rows hold, and
    // another company's sums stay as they were.
    void rebuild_mends_the_kept_sums()
    {
        for (short company : {1, 2}) {
            conn_->exec(QStringLiteral("INSERT INTO amval_setup (company, mah) VALUES (?, 'فروردين')"), {company});
            conn_->exec(QStringLiteral("INSERT INTO amval_moein (company, number, name) VALUES (?, '11', 'اثاثيه')"), {company});
        }
        for (short company : {1, 2})
            for (const char* label : {"1", "2"})
                conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, tamam, asset_first, asset_before, company, "
                                           "moein, final) VALUES (?, 20000000, 0, 0, ?, '11', '1')"),
                            {QLatin1String(label), company});
        const auto booked = [&](const char* label, const char* date, qint64 amount, short company = 1) {
            conn_->exec(QStringLiteral("INSERT INTO amval_asset (label, date, asset, add_asset, moein, company, ravash) "
                                       "VALUES (?, ?, ?, 0, '11', ?, '')"),
                        {QLatin1String(label), QLatin1String(date), amount, company});
        };
        booked("1", "1403/01/31", 5000000);
        booked("1", "1403/02/31", 9215000);
        booked("2", "1403/02/31", 150000);
        booked("1", "1403/02/31", 700, 2);
        for (short company : {1, 2})
            read_booked_sums_again(*conn_, company);
        const auto shown = [&](short company) {
            account_run run = depreciation_by_account(*conn_, company, 1403, 2);
            read_voucher_lines(*conn_, company, run);
            qint64 lines = 0;
            for (const depreciation_line& l : run.year_lines)
                lines += l.asset_month;
            return QStringLiteral("%1|%2").arg(run.accounts.empty() ? -1 : run.accounts.front().asset_col).arg(lines);
        };
        QCOMPARE(shown(1), QStringLiteral("14365000|14365000"));
        conn_->exec(QStringLiteral("DELETE FROM amval_asset WHERE company = 1 AND label = '2'"));
        conn_->exec(QStringLiteral("UPDATE amval_asset SET asset = 4900000 WHERE company = 1 AND date = '1403/01/31'"));
        conn_->exec(QStringLiteral("UPDATE amval_asset SET asset = 900 WHERE company = 2"));
        rebuild_book_values(who());
        const qint64 rows =
            conn_->scalar(QStringLiteral("SELECT SUM(asset) FROM amval_asset WHERE company = 1")).toLongLong();
        QCOMPARE(rows, qint64(14115000));
        QCOMPARE(shown(1), QStringLiteral("%1|%1").arg(rows));
        QCOMPARE(shown(2), QStringLiteral("700|700"));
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
