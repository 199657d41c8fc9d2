/*
 * Checks the report title catalogue and the saving, loading and looking up of titles in
 * tittle_report. Every test function and data row starts from a fresh database holding that one
 * table, so what one saves is not there for the next. Rows go in through save_report_titles for a
 * company number and come back through report_title, load_report_titles or a direct count.
 */
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "services/reports/report_title.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_report_titles : public QObject {
    Q_OBJECT
    std::unique_ptr<connection> conn_;

    int rows_of(short company)
    {
        // Counts straight from the table, so the result does not lean on the loading code that
        // other tests check.
        return conn_->scalar(QStringLiteral("select count(*) from tittle_report where company = ?"), {int(company)})
            .toInt();
    }

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("tittle_report")});
    }

    // The catalogue keeps its 516 rows, its two repeated keys and the titles
    // this program's own reports print.
    void catalogue()
    {
        const auto& c = title_catalogue();
        QCOMPARE(int(c.size()), 516);
        QCOMPARE(c.front().key, QStringLiteral("hasab_list_hasab"));
        QCOMPARE(c[346].key, QStringLiteral("amval_book"));
        QCOMPARE(c[346].default_title, QStringLiteral("دفتر اموال"));
        QCOMPARE(c[346].heading, QStringLiteral("اموال"));
        // Keys are not unique: one pair stands side by side, the other 15 rows apart, so holding
        // the catalogue in a map by key would lose two rows.
        QCOMPARE(c[241].key, c[242].key);
        QCOMPARE(c[483].key, c[498].key);
        QCOMPARE(c[330].heading, QStringLiteral("خريد"));   // row 331 sits among the sales rows
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default title") << "gharar_book" << "" << "دفتر قراردادها";
        QTest::newRow("user title wins") << "gharar_book" << "قراردادهاي ما" << "قراردادهاي ما";
        QTest::newRow("upper case key") << "GHARAR_BOOK" << "" << "دفتر قراردادها";
        QTest::newRow("blanks around key") << "  gharar_book " << "" << "دفتر قراردادها";
        QTest::newRow("key without row") << "amval_cardex_situation" << "" << "";
    }

    void lookup()
    {
        QFETCH(QString, asked);
        QFETCH(QString, user);
        QFETCH(QString, expected);
        // A copy, since title_catalogue gives a const reference; the user title set below stays
        // within this data row.
        std::vector<report_title_row> rows = title_catalogue();
        for (report_title_row& r : rows)
            if (r.key == QLatin1String("gharar_book"))
                r.user_title = user;
        save_report_titles(*conn_, 1, rows);
        // The key goes in as asked, with its capitals and blanks, while the saved key is plain:
        // the lookup has to level the difference.
        QCOMPARE(report_title(conn_.get(), 1, asked), expected);
        // Another company keeps no titles.
        QCOMPARE(report_title(conn_.get(), 2, asked), QString());
        QVERIFY(!has_report_titles(*conn_, 2));
    }

    // Saving twice gives the same rows in the same order; texts are trimmed
    // and the default title cut to its column.
    void save_replaces_whole()
    {
        std::vector<report_title_row> rows{{" a ", QString(60, QLatin1Char('x')), " mine ", " h "},
                                           {"b", "B", "", "h"}};
        save_report_titles(*conn_, 1, rows);
        // Were the second save to add to the first, four rows would come back instead of two.
        save_report_titles(*conn_, 1, rows);
        const auto back = load_report_titles(*conn_, 1);
        QCOMPARE(int(back.size()), 2);
        QCOMPARE(back[0], (report_title_row{"a", QString(50, QLatin1Char('x')), "mine", "h"}));
        QCOMPARE(back[1].key, QStringLiteral("b"));
        // Two rows with a highest radif of 1 mean numbering from 0 that starts again with each
        // save.
        QCOMPARE(conn_->scalar(QStringLiteral("select max(radif) from tittle_report")).toInt(), 1);
    }

    // A user title too long for its column rolls the whole save back.
    void failed_save_keeps_rows()
    {
        save_report_titles(*conn_, 1, title_catalogue());
        // 51 characters are refused here, whereas a default title of 60 is cut to 50: only the
        // user title raises db_error.
        std::vector<report_title_row> rows{{"k", "t", QString(51, QLatin1Char('y')), "h"}};
        QVERIFY_THROWS_EXCEPTION(db_error, save_report_titles(*conn_, 1, rows));
        QCOMPARE(rows_of(1), 516);
        // An empty list is a valid save that clears the company's rows.
        save_report_titles(*conn_, 1, {});
        QCOMPARE(rows_of(1), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_report_titles)
#include "tst_report_titles.moc"
