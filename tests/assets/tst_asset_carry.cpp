// Carrying the asset register into the next fiscal year on the engine under
// test, over two year databases: which cards each of the three variants
// carries (sold, scrapped, lost, bought this year, another company's), the
// opening depreciation rolled, the added value folded per card and account
// (a sum of 0 or less left behind) and summed on the card, dated on the
// first day of the settings' first month; a run of the register twice
// giving the same next year, the added value alone twice doubling it; the
// refusals; a next year lacking a column brought current first; a stop
// leaving both years as they were.
#include <QtTest>

#include "assets/asset_carry.h"
#include "assets/asset_finalise.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/layout_stamp.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "kit/finalise/period_finalise.h"
#include "tests/support/code_changes.h"
#include "tests/support/second_station.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

// Runs `at_values` once, as the carry begins its added value: inside the
// next year's transaction, its locks taken and its cards written.
class values_hook : public work_progress {
public:
    explicit values_hook(std::function<void()> at_values) : at_values_(std::move(at_values)) {}
    void begin_step(const QString& what, qint64 units) override
    {
        work_progress::begin_step(what, units);
        if (what == asset_carry_texts::step_values && at_values_)
            std::exchange(at_values_, {})();
    }

private:
    std::function<void()> at_values_;
};

} // namespace

Q_DECLARE_METATYPE(kavon::assets::carry_variant)

class tst_asset_carry : public QObject {
    Q_OBJECT

    server_entry server_;
    QString year_, next_;
    std::unique_ptr<connection> here_;

    std::unique_ptr<connection> there() { return year_store::open(server_, next_); }
    store::login who() { return test::store_login(*here_, 1); }

    static QStringList rows(connection& conn, const QString& sql)
    {
        QStringList out;
        for (const QVariantList& r : conn.rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }

    const QStringList tables{QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"), QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
                             QStringLiteral("amval_situation"), QStringLiteral("amval_shakhas"),
                             QStringLiteral("amval_setup"), QStringLiteral("amval_carbar_control")};

    // A card: its flags "sale asghat mafgod kharid", this year's and the
    // opening depreciation.
    void card(connection& conn, const QString& label, const char* flags, qint64 asset, qint64 first, short company = 1)
    {
        const QList<QByteArray> f = QByteArray(flags).split(' ');
        conn.exec(QStringLiteral("INSERT INTO amval_sanad (label, label_name, tamam, daftar, asset, asset_first, sale, "
                                 "asghat, mafgod, kharid, company) VALUES (?, ?, 1000, 555, ?, ?, ?, ?, ?, ?, ?)"),
                  {label, QStringLiteral("نام ") + label, asset, first, f[0].toInt(), f[1].toInt(), f[2].toInt(),
                   f[3].toInt(), company});
    }
    void value_row(const QString& label, const QString& moein, qint64 add, qint64 asset = 0, short company = 1)
    {
        here_->exec(QStringLiteral("INSERT INTO amval_asset (label, moein, add_asset, asset, date, company) "
                                   "VALUES (?, ?, ?, ?, '1402/03/01', ?)"),
                    {label, moein, add, asset, company});
    }
    void children(const QString& label, short company = 1)
    {
        here_->exec(QStringLiteral("INSERT INTO amval_situation (label, radif, person, company) VALUES (?, 1, 'ع', ?)"),
                    {label, company});
        here_->exec(QStringLiteral("INSERT INTO amval_shakhas (label, radif, shakhas, company) VALUES (?, 1, 'رنگ', ?)"),
                    {label, company});
    }

    // 1 held and bought this year, 2 sold, 3 scrapped, 4 lost, 5 with
    // added value under two accounts, 6 whose added value sums to 0;
    // another company's card 1.
    void fixture()
    {
        card(*here_, QStringLiteral("1"), "0 0 0 1", 30, 100);
        card(*here_, QStringLiteral("2"), "1 0 0 0", 40, 100);
        card(*here_, QStringLiteral("3"), "0 1 0 0", 50, 100);
        card(*here_, QStringLiteral("4"), "0 0 1 0", 60, 100);
        card(*here_, QStringLiteral("5"), "0 0 0 0", 70, 100);
        card(*here_, QStringLiteral("6"), "0 0 0 0", 80, 100);
        card(*here_, QStringLiteral("1"), "0 0 0 1", 5, 5, 2);
        for (const char* l : {"1", "2", "3", "4", "5", "6"})
            children(QLatin1String(l));
        children(QStringLiteral("1"), 2);
        value_row(QStringLiteral("1"), QStringLiteral("M1"), 200);
        value_row(QStringLiteral("1"), QStringLiteral("M1"), 0, 30);   // depreciation: never carried
        value_row(QStringLiteral("2"), QStringLiteral("M1"), 300);
        value_row(QStringLiteral("3"), QStringLiteral("M1"), 400);
        value_row(QStringLiteral("4"), QStringLiteral("M1"), 500);
        value_row(QStringLiteral("5"), QStringLiteral("M1"), 10);
        value_row(QStringLiteral("5"), QStringLiteral("M2"), 20);
        value_row(QStringLiteral("5"), QStringLiteral("M2"), 5);
        value_row(QStringLiteral("6"), QStringLiteral("M1"), 50);
        value_row(QStringLiteral("6"), QStringLiteral("M1"), -50);
        value_row(QStringLiteral("1"), QStringLiteral("M1"), 900, 0, 2);
    }

private slots:
    void initTestCase()
    {
        server_ = server_entry::parse(test::test_server_text());
        year_ = test::private_year(server_, true);
        next_ = test::private_year(server_, true);
        here_ = year_store::open(server_, year_);
        test::create_tables(*here_, tables);
        auto next = there();
        upgrade_at_login(*next);
        write_layout_stamp(*next);
    }

    void init()
    {
        auto next = there();
        for (const QString& t : tables)
            for (connection* c : {here_.get(), next.get()})
                c->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // Cards carried final into the next year past the last card final
    // there (an open one between them) are what the next year's finalise
    // dialog proposes from: the spans marked there before the carry are
    // marked anew from the cards.
    void carried_final_cards_are_proposed_there()
    {
        fixture();
        here_->exec(QStringLiteral("UPDATE amval_sanad SET final = '1' WHERE company = 1 AND label IN ('1', '6')"));
        auto next = there();
        card(*next, QStringLiteral("1"), "0 0 0 1", 7, 7);
        card(*next, QStringLiteral("4"), "0 0 0 0", 7, 7);
        next->exec(QStringLiteral("UPDATE amval_sanad SET final = '1' WHERE label = '1'"));
        const kit::period_finalise there_rules(assets::asset_finalise_member(), test::store_login(*next));
        there_rules.keep_spans_on(*next);
        QVERIFY(there_rules.spans_stand());
        QCOMPARE(there_rules.proposal().last_final, QStringLiteral("1"));

        QVERIFY(carry_assets(who(), carry_variant::held, next_).done);
        QVERIFY(!there_rules.spans_stand());
        there_rules.keep_spans_on(*next);
        QCOMPARE(there_rules.proposal().last_final, QStringLiteral("6"));
        next->exec(QStringLiteral("DELETE FROM period_run_spans"));
    }

    // What each variant leaves in the next year: its cards with the year's
    // depreciation rolled into the opening one, the purchase mark cleared
    // and the rest as it was; their placements and attributes; one
    // added-value row per card and account summing above 0; each card's
    // sum. The next year's rows of another company stay; the next year's
    // own cards go under the register variants and stay under the added
    // value alone.
    void variants_data()
    {
        QTest::addColumn<carry_variant>("variant");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("neither sold nor scrapped")
            << carry_variant::held
            << QStringList{"1|130|0|0|200|555|نام 1", "4|160|0|0|500|555|نام 4", "5|170|0|0|35|555|نام 5",
                           "6|180|0|0|0|555|نام 6"}
            << QStringList{"1", "4", "5", "6"} << QStringList{"1|M1|200", "4|M1|500", "5|M1|10", "5|M2|25"};
        QTest::newRow("not sold")
            << carry_variant::unsold
            << QStringList{"1|130|0|0|200|555|نام 1", "3|150|0|0|400|555|نام 3", "4|160|0|0|500|555|نام 4",
                           "5|170|0|0|35|555|نام 5", "6|180|0|0|0|555|نام 6"}
            << QStringList{"1", "3", "4", "5", "6"}
            << QStringList{"1|M1|200", "3|M1|400", "4|M1|500", "5|M1|10", "5|M2|25"};
        // The next year holds 1 unsold, 3 scrapped, 4 lost, 9 its own: the
        // unsold and unscrapped there take the added value, nothing else
        // changes.
        QTest::newRow("added value alone")
            << carry_variant::added_value
            << QStringList{"1|7|7|1|200|555|نام 1", "3|7|7|0|0|555|نام 3", "4|7|7|0|500|555|نام 4",
                           "9|7|7|0|7|555|نام 9"}
            << QStringList{} << QStringList{"1|M1|200", "4|M1|500", "9|X|7"};
    }
    void variants()
    {
        QFETCH(carry_variant, variant);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, children);
        QFETCH(QStringList, values);
        fixture();
        auto next = there();
        card(*next, QStringLiteral("1"), "0 0 0 1", 7, 7);
        card(*next, QStringLiteral("3"), "0 1 0 0", 7, 7);
        card(*next, QStringLiteral("4"), "0 0 1 0", 7, 7);
        card(*next, QStringLiteral("9"), "0 0 0 0", 7, 7);
        next->exec(QStringLiteral("INSERT INTO amval_asset (label, moein, add_asset, company) VALUES ('9', 'X', 7, 1)"));
        next->exec(QStringLiteral("UPDATE amval_sanad SET asset_add = 7 WHERE label = '1'"));
        card(*next, QStringLiteral("8"), "0 0 0 1", 3, 3, 2);
        next->exec(QStringLiteral("INSERT INTO amval_asset (label, moein, add_asset, company) VALUES ('8', 'M', 3, 2)"));
        const QStringList others = rows(*next, QStringLiteral("SELECT label, asset_first, asset_add FROM amval_sanad WHERE company = 2"));

        const asset_carry_result r = carry_assets(who(), variant, next_);
        QVERIFY2(r.done, qPrintable(r.notice));
        QCOMPARE(r.notice, QStringLiteral(" انتقال اطلاعات صورت گرفت "));
        QCOMPARE(rows(*next, QStringLiteral("SELECT label, asset_first, asset, kharid, asset_add, daftar, label_name "
                                            "FROM amval_sanad WHERE company = 1 ORDER BY label")),
                 cards);
        QCOMPARE(rows(*next, QStringLiteral("SELECT label FROM amval_situation WHERE company = 1 ORDER BY label")), children);
        QCOMPARE(rows(*next, QStringLiteral("SELECT label FROM amval_shakhas WHERE company = 1 ORDER BY label")), children);
        const QString carried = QStringLiteral("SELECT label, moein, add_asset FROM amval_asset WHERE company = 1 "
                                               "ORDER BY label, moein");
        QCOMPARE(rows(*next, carried), values);
        // Every carried row dated on the first day of the year, with its text.
        QCOMPARE(rows(*next, QStringLiteral("SELECT DISTINCT date, attach, asset FROM amval_asset WHERE company = 1 "
                                            "AND moein <> 'X'")),
                 QStringList{next_ + QStringLiteral("/01/01|هزينه ارزش افزوده سالهاي قبل|0")});
        QCOMPARE(rows(*next, QStringLiteral("SELECT label, asset_first, asset_add FROM amval_sanad WHERE company = 2")), others);
        QCOMPARE(rows(*next, QStringLiteral("SELECT label, add_asset FROM amval_asset WHERE company = 2")), QStringList{"8|3"});
        // This year stays as it was, with the log row.
        QCOMPARE(rows(*here_, QStringLiteral("SELECT COUNT(*), SUM(asset) FROM amval_sanad WHERE company = 1")),
                 QStringList{"6|330"});
        QCOMPARE(rows(*here_, QStringLiteral("SELECT amal, attach FROM amval_carbar_control")),
                 QStringList{variant == carry_variant::added_value ? "انتقال|هزينه ارزش افزوده به سال بعد"
                                                                   : "انتقال|اطلاعات اموال به سال بعد"});
    }

    // The carried added value opens the next year on its first day, in
    // both the register's carry and the added value's alone, whatever first
    // month the settings name (Mehr's first day lies outside the year).
    void dated_on_the_year_s_first_day_data()
    {
        QTest::addColumn<carry_variant>("variant");
        QTest::addColumn<QString>("month");   // empty: no settings row
        QTest::newRow("no settings") << carry_variant::held << QString();
        QTest::newRow("Mehr, register") << carry_variant::held << QStringLiteral("مهر");
        QTest::newRow("Mehr, added value") << carry_variant::added_value << QStringLiteral("مهر");
        QTest::newRow("Esfand") << carry_variant::unsold << QStringLiteral("اسفند");
    }
    void dated_on_the_year_s_first_day()
    {
        QFETCH(carry_variant, variant);
        QFETCH(QString, month);
        fixture();
        if (!month.isEmpty())
            here_->exec(QStringLiteral("INSERT INTO amval_setup (company, mah) VALUES (1, ?)"), {month});
        if (variant == carry_variant::added_value)
            QVERIFY(carry_assets(who(), carry_variant::held, next_).done);
        QVERIFY(carry_assets(who(), variant, next_).done);
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT DISTINCT date FROM amval_asset WHERE company = 1")),
                 QStringList{next_ + QStringLiteral("/01/01")});
    }

    // The register twice gives the same next year; the added value alone
    // twice adds it twice, as its question warns.
    void twice_data()
    {
        QTest::addColumn<carry_variant>("variant");
        QTest::addColumn<QStringList>("sums");
        QTest::newRow("register") << carry_variant::held << QStringList{"1|200|1", "4|500|1", "5|35|2", "6|0|0"};
        QTest::newRow("added value") << carry_variant::added_value << QStringList{"1|400|2", "4|1000|2", "5|70|4", "6|0|0"};
    }
    void twice()
    {
        QFETCH(carry_variant, variant);
        QFETCH(QStringList, sums);
        fixture();
        QVERIFY(carry_assets(who(), carry_variant::held, next_).done);
        if (variant == carry_variant::held) {
            auto next = there();
            next->exec(QStringLiteral("UPDATE amval_sanad SET label_name = 'changed there'"));
        }
        QVERIFY(carry_assets(who(), variant, next_).done);
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT c.label, c.asset_add, (SELECT COUNT(*) FROM amval_asset r WHERE "
                                            "r.label = c.label AND r.company = 1) FROM amval_sanad c WHERE c.company = 1 "
                                            "ORDER BY c.label")),
                 sums);
        QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE label_name = 'changed there'")),
                 QStringList{"0"});
    }

    // Refused before anything is written: no next year, or no card the
    // variant's gate asks for (the added value alone does not count a lost
    // card).
    void refusals_data()
    {
        QTest::addColumn<carry_variant>("variant");
        QTest::addColumn<bool>("missing_year");
        QTest::addColumn<QString>("flags");
        QTest::newRow("no next year") << carry_variant::held << true << "0 0 0 0";
        QTest::newRow("only sold") << carry_variant::unsold << false << "1 0 0 0";
        QTest::newRow("only scrapped") << carry_variant::held << false << "0 1 0 0";
        QTest::newRow("only lost") << carry_variant::added_value << false << "0 0 1 0";
    }
    void refusals()
    {
        QFETCH(carry_variant, variant);
        QFETCH(bool, missing_year);
        QFETCH(QString, flags);
        card(*here_, QStringLiteral("1"), flags.toLatin1().constData(), 1, 1);
        card(*here_, QStringLiteral("1"), "0 0 0 0", 1, 1, 2);
        auto next = there();
        card(*next, QStringLiteral("7"), "0 0 0 0", 1, 1);
        const QString year = missing_year ? test::private_year(server_, false) : next_;
        const asset_carry_result r = carry_assets(who(), variant, year);
        QVERIFY(!r.done);
        QCOMPARE(r.notice, missing_year ? QStringLiteral(" سال مالي ") + year + QStringLiteral(" وجود ندارد ")
                                        : QStringLiteral(" اموالي براي انتقال وجود ندارد "));
        QCOMPARE(rows(*next, QStringLiteral("SELECT label FROM amval_sanad")), QStringList{"7"});
        QCOMPARE(rows(*here_, QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringList{"0"});
    }

    // A next year made by an older layout, lacking a column of the cards,
    // is brought current before the copy.
    void next_year_brought_current()
    {
        fixture();
        {
            auto next = there();
            next->exec(QStringLiteral("DELETE FROM layout_stamp"));
            for (const QString& sql : next->sql().drop_column_sql(*next, QStringLiteral("amval_sanad"), QStringLiteral("label_name")))
                next->exec(sql);
        }
        QVERIFY(carry_assets(who(), carry_variant::held, next_).done);
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT label_name FROM amval_sanad WHERE label = '5'")), QStringList{"نام 5"});
    }

    // A stop at any step leaves the next year's earlier register and this
    // year's log as they were.
    void stop_changes_nothing_data()
    {
        QTest::addColumn<int>("step");
        for (int s = 1; s <= 4; ++s)
            QTest::newRow(qPrintable(QStringLiteral("step %1").arg(s))) << s;
    }
    void stop_changes_nothing()
    {
        QFETCH(int, step);
        fixture();
        auto next = there();
        card(*next, QStringLiteral("9"), "0 0 0 0", 7, 7);
        next->exec(QStringLiteral("INSERT INTO amval_asset (label, moein, add_asset, company) VALUES ('9', 'X', 7, 1)"));
        test::stopping_progress stop(step, 0);
        QVERIFY_THROWS_EXCEPTION(work_stopped, carry_assets(who(), carry_variant::unsold, next_, stop));
        QCOMPARE(rows(*next, QStringLiteral("SELECT label FROM amval_sanad")), QStringList{"9"});
        QCOMPARE(rows(*next, QStringLiteral("SELECT label, add_asset FROM amval_asset")), QStringList{"9|7"});
        QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM amval_situation")), QStringList{"0"});
        QCOMPARE(rows(*here_, QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringList{"0"});
    }

    // A centre a carried card or placement names, changed in the next year
    // at another station meanwhile, whichever way that year's register
    // changes it: the two never interleave and no row carried names a
    // centre the next year no longer holds. A change first leaves the carry
    // refused, naming the centre, with nothing written there; a carry first
    // is found by the change (kept in use, moved along, or not deleted).
    void a_centre_changed_there_meanwhile_data()
    {
        QTest::addColumn<QString>("named_by");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("change_first");
        for (const char* named_by : {"amval_sanad", "amval_situation"})
            for (int w = 0; w < 3; ++w)
                for (const bool first : {true, false})
                    QTest::addRow("%s, %s, %s", named_by, test::centre_changes(centres::centre())[size_t(w)].name,
                                  first ? "change first" : "carry first")
                        << QString::fromLatin1(named_by) << w << first;
    }
    void a_centre_changed_there_meanwhile()
    {
        QFETCH(QString, named_by);
        QFETCH(int, way);
        QFETCH(bool, change_first);
        card(*here_, QStringLiteral("1"), "0 0 0 0", 30, 100);
        children(QStringLiteral("1"));
        here_->exec(QStringLiteral("UPDATE %1 SET center = '011' WHERE label = '1'").arg(named_by));
        auto next = there();
        test::only_centre_011(*next);
        const auto change = test::centre_changes(centres::centre())[size_t(way)].change;
        asset_carry_result r;
        QString failure;
        if (change_first) {
            QVERIFY(test::while_change_holds(*next, change, [&] {
                auto conn = year_store::open(server_, year_);
                r = carry_assets(test::store_login(*conn, 1), carry_variant::held, next_);
            }, failure));
        } else {
            QThread* station = nullptr;
            values_hook hook([&] {
                station = test::start_second_station(next->params(), failure, [&](connection& c) { change(c); });
            });
            r = carry_assets(who(), carry_variant::held, next_, hook);
            QVERIFY(station && station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows(*next, QStringLiteral("SELECT x.center FROM (SELECT center FROM amval_sanad WHERE company = 1 UNION ALL "
                                            "SELECT center FROM amval_situation WHERE company = 1) x WHERE x.center NOT IN "
                                            "('', '0') AND x.center NOT IN (SELECT center_code FROM center WHERE company = 1)")),
                 QStringList{});
        const bool gone = !next->scalar(QStringLiteral("SELECT 1 FROM center WHERE center_code = '011'")).isValid();
        if (change_first && gone) {
            QVERIFY(!r.done);
            QCOMPARE(r.notice, asset_carry_texts::codes_head + next_ + asset_carry_texts::codes_tail
                                   + QStringLiteral("\r\r كد مركز 011"));
            QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM amval_sanad")), QStringList{"0"});
            QCOMPARE(rows(*here_, QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringList{"0"});
        } else {
            QVERIFY2(r.done, qPrintable(r.notice));
        }
    }

    void cleanupTestCase()
    {
        here_.reset();
        year_store::drop(server_, next_);
        year_store::drop(server_, year_);
    }
};

KAVON_DB_TEST_MAIN(tst_asset_carry)
#include "tst_asset_carry.moc"
