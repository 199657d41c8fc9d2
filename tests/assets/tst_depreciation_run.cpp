// Depreciation on the engine under test: the amount by method with its
// roundings, the fiscal month, the monthly run and its undo (eligibility,
// refusal without log, accounts, scrap flag, a failure or a second station
// leaving one booking), the yearly run and its undo, and a run taken back
// and booked again giving the same rows; after each write the sums kept
// per month and account are those of the rows.
#include <QThread>
#include <QtTest>

#include "assets/depreciation/depreciation_run.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/work_progress.h"
#include "tests/assets/booked_sums.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

// Serves twice: these tables are created once at the start and emptied before each test. A table
// that a run writes to but that is absent here would carry rows from one test into the next.
const QStringList run_tables{QStringLiteral("amval_sanad"),   QStringLiteral("amval_situation"),
                             QStringLiteral("amval_asset"),   QStringLiteral("amval_carbar_control"),
                             QStringLiteral("amval_setup"),   QStringLiteral("amval_machine"),
                             QStringLiteral("amval_moein"),   QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums")};

QString u8(const char* text) { return QString::fromUtf8(text); }

// The defaults describe a card that a run of any month of 1402 books: finalised, in service from
// the first day, not sold, not scrapped. Its month is 1200000 / 5 / 12 = 20000, the figure many
// tests below expect, so a changed default shifts their results.
struct card {
    QString label = QStringLiteral("1");
    qint64 tamam = 1200000;
    QString ravash = u8("مستقيم");
    qint64 mofid = 5;
    qint64 zarib = 0;
    qint64 tolid = 0;
    qint64 salvage = 0;
    qint64 asset_first = 0;
    QString date = QStringLiteral("1402/01/01");
    QString sale_date = QStringLiteral("    /  /  ");
    QString asghat_date = QStringLiteral("    /  /  ");
    QString final = QStringLiteral("1");
    QString moein = QStringLiteral("11");
    int mafgod = 0;
    int amani = 0;
    // Left empty, it is worked out in put_card as tamam less asset_first, so a test may change
    // those two without touching it. A test sets it when the card should already be partly written
    // down.
    std::optional<qint64> daftar{};
};

// Writes the card row directly, without going through a run. Nothing else is booked with it, so a
// test that needs placements, production records or added value puts those rows itself.
void put_card(connection& conn, const card& c)
{
    test::put_row(conn, QStringLiteral("amval_sanad"),
                  {{QStringLiteral("company"), 1},
                   {QStringLiteral("label"), c.label},
                   {QStringLiteral("tamam"), c.tamam},
                   {QStringLiteral("ravash"), c.ravash},
                   {QStringLiteral("mofid"), c.mofid},
                   {QStringLiteral("zarib"), c.zarib},
                   {QStringLiteral("tolid"), c.tolid},
                   {QStringLiteral("asghat_price"), c.salvage},
                   {QStringLiteral("asset_first"), c.asset_first},
                   {QStringLiteral("date"), c.date},
                   {QStringLiteral("sale_date"), c.sale_date},
                   {QStringLiteral("asghat_date"), c.asghat_date},
                   {QStringLiteral("final"), c.final},
                   {QStringLiteral("moein"), c.moein},
                   {QStringLiteral("mafgod"), c.mafgod},
                   {QStringLiteral("amani"), c.amani},
                   {QStringLiteral("daftar"), c.daftar.value_or(c.tamam - c.asset_first)}});
}

} // namespace

// The tests share one connection and one set of tables, and rely on init() for an empty start.
// Most put cards, call the run or undo under test, then read the tables back as joined text, so
// that several columns are checked in one comparison.
class tst_depreciation_run : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    store::login who() { return test::store_login(*conn_); }
    // The fiscal year is fixed at 1402. With no amval_setup row the year starts in Farvardin, so
    // month 2 means 1402/02; with a later start month the same request can reach back into 1401.
    static run_request month(int m, bool scrap = false, std::optional<asset_account> account = std::nullopt)
    {
        run_request r;
        r.fiscal_year = 1402;
        r.month = m;
        r.scrap = scrap;
        r.account = std::move(account);
        return r;
    }
    static run_request year(bool scrap = false, std::optional<asset_account> account = std::nullopt)
    {
        // A yearly request is a month request with month 0; scrap flag and account keep their
        // meaning.
        return month(0, scrap, std::move(account));
    }

    // Each result row becomes one string with its columns joined by "|", as in "2|20000". Lists
    // are compared in order, so a query that can return several rows needs an ORDER BY.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        return test::joined_rows(*conn_, sql, params);
    }
    // With no row at all this gives an empty string instead of reading past the end, so the
    // comparison in the test fails in the normal way.
    QString one(const QString& sql) { return rows(sql).value(0); }
    // Whether both sums the runs keep are those of the rows and cards.
    bool sums_follow()
    {
        // Both lists are built in the same order, booked sums first and line sums second, because
        // the comparison below goes position by position.
        const QStringList kept = test::kept_booked_sums(*conn_) + test::kept_line_sums(*conn_);
        const QStringList summed = test::booked_sums_of_rows(*conn_) + test::line_sums_of_rows(*conn_);
        // QVERIFY would only report false, so both sides are printed here to show which sum
        // differs.
        if (kept != summed)
            qWarning() << "kept" << kept << "summed" << summed;
        return kept == summed;
    }
    int logs() { return one(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")).toInt(); }
    void set_start(const char* name)
    {
        // init() removes this row again, so the start month holds only for the test that set it.
        test::put_row(*conn_, QStringLiteral("amval_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("mah"), u8(name)}});
    }

private slots:
    // Qt Test calls this once before the first test; the connection then stays open for all of
    // them.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, run_tables);
    }

    // Qt Test calls this before each test function and again before each data row, so every row of
    // eligibility_data and period_data starts from empty tables.
    void init()
    {
        for (const QString& t : run_tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // The figures are chosen around the roundings: a half goes to the even neighbour, and a
    // warehouse month is a third of the month already rounded.
    void amount_data()
    {
        QTest::addColumn<QString>("ravash");
        QTest::addColumn<qint64>("tamam");
        QTest::addColumn<qint64>("mofid");
        QTest::addColumn<qint64>("zarib");
        QTest::addColumn<qint64>("tolid");
        QTest::addColumn<qint64>("figure");
        QTest::addColumn<qint64>("salvage");
        QTest::addColumn<qint64>("asset_first");
        QTest::addColumn<qint64>("daftar");
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<qint64>("expected");   // -1: no row
        const QString st = u8("مستقيم"), de = u8("نزولي"), pr = u8("توليد");
        // 1200000 / 5 = 240000 a year, and 240000 / 12 = 20000 a month.
        QTest::newRow("straight 5 years") << st << qint64(1200000) << qint64(5) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(1200000) << false << qint64(20000);
        // A third of the 20000 above is 6666.67, rounded to 6667.
        QTest::newRow("straight in a warehouse") << st << qint64(1200000) << qint64(5) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(1200000) << true << qint64(6667);
        // 126 / 12 = 10.5, which goes down to the even 10; rounding halves up would give 11.
        QTest::newRow("half down to even") << st << qint64(126) << qint64(1) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(126) << false << qint64(10);
        // 138 / 12 = 11.5, which goes up to the even 12. Together with the row above this tells
        // half-to-even from both half-up and half-down.
        QTest::newRow("half up to even") << st << qint64(138) << qint64(1) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(138) << false << qint64(12);
        // 90 / 12 = 7.5 -> 8, then 8 / 3 -> 3 (one rounding would give 2.5 -> 2)
        QTest::newRow("two roundings") << st << qint64(90) << qint64(1) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(90) << true << qint64(3);
        // A life of 0 has to give 0 and not a division by zero.
        QTest::newRow("life 0") << st << qint64(1200000) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(1200000) << false << qint64(0);
        // 600000 - 120000 = 480000, and 480000 * 250 / 12000 = 10000: the rate is in thousandths a
        // year, spread over 12 months. Without leaving out asset_first it would be 12500.
        QTest::newRow("declining, first left out") << de << qint64(600000) << qint64(0) << qint64(250) << qint64(0) << qint64(0) << qint64(0) << qint64(120000) << qint64(480000) << false << qint64(10000);
        // 6000 * 1 / 12000 = 0.5, which goes to the even 0.
        QTest::newRow("declining rate 1") << de << qint64(6000) << qint64(0) << qint64(1) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(6000) << false << qint64(0);
        // 6000 * 3 / 12000 = 1.5, which goes to the even 2.
        QTest::newRow("declining rate 3") << de << qint64(6000) << qint64(0) << qint64(3) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(6000) << false << qint64(2);
        // 9000000 * 2500 / 100000 = 225000: the share of the capacity produced in this month, with
        // no division by 12.
        QTest::newRow("production") << pr << qint64(9000000) << qint64(0) << qint64(0) << qint64(100000) << qint64(2500) << qint64(0) << qint64(0) << qint64(9000000) << false << qint64(225000);
        // 9 * 7 / 18 = 3.5 -> 4
        QTest::newRow("production half") << pr << qint64(9) << qint64(0) << qint64(0) << qint64(18) << qint64(7) << qint64(0) << qint64(0) << qint64(9) << false << qint64(4);
        // Same inputs as "production" but in a warehouse: the amount stays 225000, since the
        // reduction to a third does not apply to this method.
        QTest::newRow("production, no warehouse rule") << pr << qint64(9000000) << qint64(0) << qint64(0) << qint64(100000) << qint64(2500) << qint64(0) << qint64(0) << qint64(9000000) << true << qint64(225000);
        // A capacity of 0 gives 0 even with a figure present, so the division is never reached.
        QTest::newRow("production capacity 0") << pr << qint64(9000) << qint64(0) << qint64(0) << qint64(0) << qint64(7) << qint64(0) << qint64(0) << qint64(9000) << false << qint64(0);
        QTest::newRow("production no figure") << pr << qint64(9000) << qint64(0) << qint64(0) << qint64(100) << qint64(0) << qint64(0) << qint64(0) << qint64(9000) << false << qint64(0);
        // The method alone gives 20000, but only 4000 - 1000 = 3000 is left above the salvage
        // value, so the month is cut to 3000.
        QTest::newRow("cap") << st << qint64(1200000) << qint64(5) << qint64(0) << qint64(0) << qint64(0) << qint64(1000) << qint64(0) << qint64(4000) << false << qint64(3000);
        // A method of blanks counts as empty and yields no value, which is different from the 0 of
        // the unknown method in the next row: there a value exists and it is zero.
        QTest::newRow("empty method") << QString(u8("  ")) << qint64(1200000) << qint64(5) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(1200000) << false << qint64(-1);
        QTest::newRow("unknown method") << u8("ديگر") << qint64(1200000) << qint64(5) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(1200000) << false << qint64(0);
    }
    void amount()
    {
        QFETCH(QString, ravash);
        QFETCH(qint64, expected);
        depreciation_inputs in;
        in.ravash = ravash;
        QFETCH(qint64, tamam);
        QFETCH(qint64, mofid);
        QFETCH(qint64, zarib);
        QFETCH(qint64, tolid);
        QFETCH(qint64, figure);
        QFETCH(qint64, salvage);
        QFETCH(qint64, asset_first);
        QFETCH(qint64, daftar);
        QFETCH(bool, warehouse);
        in.tamam = tamam;
        in.mofid = mofid;
        in.zarib = zarib;
        in.tolid = tolid;
        in.figure = figure;
        in.salvage = salvage;
        in.asset_first = asset_first;
        in.daftar = daftar;
        in.in_warehouse = warehouse;
        // The result is optional; value_or(-1) keeps "no row" apart from a computed 0, which a
        // plain default of 0 would merge.
        QCOMPARE(depreciation_for_month(in).value_or(-1), expected);
    }

    // All rows ask for fiscal year 1403. Months from the start month on belong to calendar year
    // 1402 and the months before it to 1403; with a start in Farvardin all twelve lie in 1403.
    // Esfand is expected to end on day 30 in both years.
    void period_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // A null string here means that no setup row is written at all, which must behave like a
        // start in Farvardin.
        QTest::newRow("S 1, month 1") << QString() << 1 << "1403/01/01" << "1403/01/31";
        QTest::newRow("S 1, Esfand") << u8("فروردين") << 12 << "1403/12/01" << "1403/12/30";
        QTest::newRow("S 4, month 3") << u8("تير") << 3 << "1403/03/01" << "1403/03/31";
        // The start month itself already falls in the earlier year: with a start at month 4, month
        // 4 is in 1402 while month 3, the row above, closes the year in 1403.
        QTest::newRow("S 4, month 4") << u8("تير") << 4 << "1402/04/01" << "1402/04/31";
        QTest::newRow("S 7, Aban") << u8("مهر") << 8 << "1402/08/01" << "1402/08/30";
        QTest::newRow("S 7, Khordad") << u8("مهر") << 3 << "1403/03/01" << "1403/03/31";
        QTest::newRow("S 7, Esfand") << u8("مهر") << 12 << "1402/12/01" << "1402/12/30";
        // A month name that is not recognised falls back to a start in Farvardin, so month 7 stays
        // in 1403.
        QTest::newRow("unknown start") << u8("xyz") << 7 << "1403/07/01" << "1403/07/30";
    }
    void period()
    {
        QFETCH(QString, start);
        QFETCH(int, month);
        // isNull, not isEmpty: only the row made with QString() goes without a setup row.
        if (!start.isNull())
            test::put_row(*conn_, QStringLiteral("amval_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("mah"), start}});
        const asset_period p = period_of(start_month(*conn_, 1), month, 1403);
        QTEST(p.first_day, "first");
        QTEST(p.last_day, "last");
        // The production column follows the calendar month number, not its place in the fiscal
        // year: Aban is month8 also when the year starts at Mehr.
        QCOMPARE(p.production_column, QStringLiteral("month%1").arg(month));
    }

    void fiscal_order()
    {
        // The list wraps after 12. The yearly run depends on this order, because a card near its
        // salvage value must use up the rest in the first fiscal months.
        QCOMPARE(fiscal_months(7), (QList<int>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(fiscal_months(1), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }

    // Which cards a run of month 2 of 1402 (1402/02/01 .. 1402/02/31) books.
    void eligibility_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("booked");
        // The in-service date is compared with the first day of the month, inclusive: 1402/02/01
        // is booked, 1402/02/02 has to wait for the next month.
        QTest::newRow("in service on the first day") << "date" << "1402/02/01" << true;
        QTest::newRow("in service the day after") << "date" << "1402/02/02" << false;
        QTest::newRow("in-service date empty") << "date" << "    /  /  " << true;
        // Sale and scrap dates are also measured against the first day: a card that leaves during
        // the month still gets that month, one that left on 1402/01/31 does not.
        QTest::newRow("sold within the month") << "sale_date" << "1402/02/10" << true;
        QTest::newRow("sold before") << "sale_date" << "1402/01/31" << false;
        QTest::newRow("scrapped before") << "asghat_date" << "1402/01/20" << false;
        QTest::newRow("scrapped within") << "asghat_date" << "1402/02/20" << true;
        // Salvage is 1000 in this test, so a daftar of 1000 leaves nothing to write off, and the
        // card gets no row at all, not even a zero one.
        QTest::newRow("book value at salvage") << "daftar" << "1000" << false;
        QTest::newRow("not final") << "final" << "0" << false;
        // Lost and lent cards are still depreciated; neither flag keeps a card out of the run.
        QTest::newRow("lost") << "mafgod" << "1" << true;
        QTest::newRow("lent") << "amani" << "1" << true;
    }
    void eligibility()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, booked);
        card c;
        c.salvage = 1000;
        put_card(*conn_, c);
        // These columns are bound as numbers and the others as text, final included, so each value
        // reaches the database in the type put_card uses for it.
        const bool number = field == QLatin1String("daftar") || field == QLatin1String("mafgod") || field == QLatin1String("amani");
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET %1 = ?").arg(field),
                    {number ? QVariant(value.toLongLong()) : QVariant(value)});
        // The outcome is done even when no card qualifies; refused is kept for a month that is
        // already booked.
        QCOMPARE(run_month(who(), month(2), unwatched_progress()), run_outcome::done);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), booked ? "1" : "0");
    }

    // The booked row and card, the placement at the month's end, added
    // value up to the month's last day, the log row.
    void run_writes_row_and_card()
    {
        card c;
        c.label = QStringLiteral("7");
        put_card(*conn_, c);
        // radif orders placements of the same day, so two rows with equal dates still have a
        // definite last one.
        const auto place = [&](const char* date, int radif, const char* stock, const char* center) {
            test::put_row(*conn_, QStringLiteral("amval_situation"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("7")},
                           {QStringLiteral("date"), QString::fromLatin1(date)}, {QStringLiteral("radif"), radif},
                           {QStringLiteral("stock"), QString::fromLatin1(stock)},
                           {QStringLiteral("center"), QString::fromLatin1(center)}, {QStringLiteral("projeh"), QStringLiteral("3")}});
        };
        place("1402/01/05", 1, "0", "001");
        place("1402/02/31", 2, "0", "002");
        // This placement decides the row: center 003, and stock 12 instead of 0, so the month is a
        // third of 20000, that is 6667.
        place("1402/02/31", 3, "12", "003");   // the last of the day: in a warehouse
        place("1402/03/01", 4, "0", "004");    // after the month
        // Added value dated after 1402/02/31 must not count yet: the booked row shows add_asset 0,
        // and daftar becomes 1200000 - 6667 = 1193333 without the 600000.
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("7")},
                       {QStringLiteral("date"), QStringLiteral("1402/03/10")}, {QStringLiteral("add_asset"), 600000}});
        QCOMPARE(run_month(who(), month(2), unwatched_progress()), run_outcome::done);
        // The condition asset > 0 leaves out the added-value row put in above, so exactly the row
        // of the run is compared.
        QCOMPARE(rows(QStringLiteral("SELECT date, attach, asset, add_asset, radif, label, center, projeh, stock, moein, ravash, mofid"
                                     " FROM amval_asset WHERE asset > 0")),
                 QStringList{u8("1402/02/31|محاسبه استهلاك براي ماه ارديبهشت|6667|0|0|7|003|3|12|11|مستقيم|5")});
        QCOMPARE(one(QStringLiteral("SELECT daftar, asset FROM amval_sanad")), QStringLiteral("1193333|6667"));
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM amval_carbar_control")),
                 QStringList{u8("محاسبه استهلاك|محاسبه يا حذف استهلاك براي ماه ارديبهشت|7|tester|1")});
    }

    void run_refused_twice_without_log()
    {
        put_card(*conn_, card{});
        QCOMPARE(run_month(who(), month(1), unwatched_progress()), run_outcome::done);
        // The second call finds depreciation above zero in the month and returns refused before
        // writing: one row and one log entry remain from the first call.
        QCOMPARE(run_month(who(), month(1), unwatched_progress()), run_outcome::refused);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("1"));
        QCOMPARE(logs(), 1);
    }

    void accounts_one_after_another()
    {
        card a;
        // The first part of asset_account is matched with the card's moein, the second is the name
        // that ends up in the log text.
        a.label = QStringLiteral("1");
        a.moein = QStringLiteral("A");
        card b = a;
        b.label = QStringLiteral("2");
        b.moein = QStringLiteral("B");
        put_card(*conn_, a);
        put_card(*conn_, b);
        QCOMPARE(run_month(who(), month(3, false, asset_account{"A", u8("اثاثيه")}), unwatched_progress()), run_outcome::done);
        // A booking for account A does not stand in the way of account B in the same month.
        QCOMPARE(run_month(who(), month(3, false, asset_account{"B", u8("ساختمان")}), unwatched_progress()), run_outcome::done);
        // A run over all accounts is refused as soon as one account has the month booked;
        // otherwise the cards of A and B would be written down twice.
        QCOMPARE(run_month(who(), month(3), unwatched_progress()), run_outcome::refused);
        QCOMPARE(rows(QStringLiteral("SELECT label, asset FROM amval_asset ORDER BY label")), (QStringList{"1|20000", "2|20000"}));
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM amval_carbar_control ORDER BY attach")).value(0),
                 u8("محاسبه يا حذف استهلاك براي ماه خرداد براي معين اثاثيه"));
        // Only the row of account A goes and only card 1 gets its 20000 back; card 2 keeps its
        // 1180000.
        undo_month(who(), month(3, false, asset_account{"A", u8("اثاثيه")}), unwatched_progress());
        QCOMPARE(rows(QStringLiteral("SELECT label, asset FROM amval_asset ORDER BY label")), QStringList{"2|20000"});
        QCOMPARE(rows(QStringLiteral("SELECT label, daftar, asset FROM amval_sanad ORDER BY label")),
                 (QStringList{"1|1200000|0", "2|1180000|20000"}));
    }

    // Capped to the salvage value and scrapped; the undo with the box
    // clears the flag, also of a card whose only row that day is added value.
    void scrap_and_undo()
    {
        card c;
        c.salvage = 1000;
        // The month would be 20000, but just 3000 lies above the salvage value. Reaching 1000 is
        // what makes the run with the scrap flag mark the card.
        c.daftar = 4000;
        put_card(*conn_, c);
        card d;
        d.label = QStringLiteral("2");
        // Not finalised, so the run skips this card and it gets no depreciation row; the undo must
        // find it through its scrap date and its added-value row.
        d.final = QStringLiteral("0");
        put_card(*conn_, d);
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET asghat = 1, asghat_date = '1402/05/31' WHERE label = '2'"));
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("2")},
                       {QStringLiteral("date"), QStringLiteral("1402/05/31")}, {QStringLiteral("add_asset"), 50}});
        QCOMPARE(run_month(who(), month(5, true), unwatched_progress()), run_outcome::done);
        QCOMPARE(one(QStringLiteral("SELECT daftar, asset, asghat, asghat_date FROM amval_sanad WHERE label = '1'")),
                 QStringLiteral("1000|3000|1|1402/05/31"));
        // The scrapped card's row counts as scrapped on its month's last day.
        QCOMPARE(test::kept_line_sums(*conn_), QStringList{"1|1402/05/31|||11||||1402/05/31|3000|1"});
        QVERIFY(sums_follow());
        undo_month(who(), month(5, true), unwatched_progress());
        QVERIFY(sums_follow());
        // Card 1 returns to 4000, not 1200000: the undo of a month adds back the 3000 it removed
        // and does not rebuild from tamam.
        QCOMPARE(rows(QStringLiteral("SELECT label, daftar, asset, asghat, asghat_date FROM amval_sanad ORDER BY label")),
                 (QStringList{"1|4000|0|0|/  /", "2|1200000|0|0|/  /"}));
        // The added value stays; the depreciation row is gone.
        QCOMPARE(rows(QStringLiteral("SELECT label, asset, add_asset FROM amval_asset")), QStringList{"2|0|50"});
        // The undo writes a log entry too, so run and undo together make two.
        QCOMPARE(logs(), 2);
    }

    // Zero rows neither make the month booked nor go with the undo.
    void zero_rows_added_again()
    {
        // This production card has no amval_machine record, so its figure is missing and the month
        // comes to 0. The row is still written.
        card c;
        c.ravash = u8("توليد");
        c.tolid = 1000;
        put_card(*conn_, c);
        QCOMPARE(run_month(who(), month(4), unwatched_progress()), run_outcome::done);
        // The check for a booked month looks for amounts above zero. A month holding only zero
        // rows can therefore run again, and each run adds another zero row.
        QCOMPARE(run_month(who(), month(4), unwatched_progress()), run_outcome::done);
        undo_month(who(), month(4), unwatched_progress());
        QCOMPARE(rows(QStringLiteral("SELECT asset FROM amval_asset")), (QStringList{"0", "0"}));
        // Two production records of the label are summed.
        test::put_row(*conn_, QStringLiteral("amval_machine"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")}, {QStringLiteral("serial"), 1},
                       {QStringLiteral("month6"), 10}});
        test::put_row(*conn_, QStringLiteral("amval_machine"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")}, {QStringLiteral("serial"), 2},
                       {QStringLiteral("month6"), 15}});
        QCOMPARE(run_month(who(), month(6), unwatched_progress()), run_outcome::done);
        // 10 + 15 = 25 of a capacity of 1000, so 1200000 * 25 / 1000 = 30000.
        QCOMPARE(one(QStringLiteral("SELECT asset FROM amval_asset WHERE date = '1402/06/31'")), QStringLiteral("30000"));
    }

    void failure_books_nothing()
    {
        for (const char* label : {"1", "2", "3", "4"}) {
            card c;
            c.label = QString::fromLatin1(label);
            put_card(*conn_, c);
        }
        // The third card's amount leaves the 64-bit range.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET ravash = ?, zarib = ?, tamam = ?, daftar = ? WHERE label = '3'"),
                    {u8("نزولي"), qint64(9000000000000000000LL), qint64(9000000000000000000LL), qint64(9000000000000000000LL)});
        // The product of two values of 9000000000000000000 cannot fit, so the run throws instead
        // of booking a wrapped amount. The good cards around it must come out untouched as well,
        // so rows, cards and log are a single unit.
        QVERIFY_THROWS_EXCEPTION(db_error, run_month(who(), month(1), unwatched_progress()));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT SUM(asset) FROM amval_sanad")), QStringLiteral("0"));
        QCOMPARE(logs(), 0);
    }

    // A stop asked while the run works leaves nothing either.
    void stop_books_nothing()
    {
        for (const char* label : {"1", "2"}) {
            card c;
            c.label = QString::fromLatin1(label);
            put_card(*conn_, c);
        }
        // Asks for the stop from inside the first progress report, when the run is already at
        // work, instead of before it starts. The yearly run is used because it has many steps left
        // in which to notice the request.
        struct stopping : work_progress {
            void advance(qint64 units) override
            {
                work_progress::advance(units);
                ask_stop();
            }
        } progress;
        QVERIFY_THROWS_EXCEPTION(work_stopped, run_year(who(), year(), progress));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT SUM(asset) FROM amval_sanad")), QStringLiteral("0"));
        QCOMPARE(logs(), 0);
    }

    // Two stations run the same month: the one that waited finds it booked.
    void second_station_refused()
    {
        put_card(*conn_, card{});
        // Starts as done, so the last comparison fails if the second station never stores an
        // outcome.
        run_outcome other_outcome = run_outcome::done;
        QString failure;
        // Declared outside the block because the thread is started inside the transaction but
        // awaited after it.
        QThread* other = nullptr;
        {
            transaction tx(*conn_);
            // Taken before the thread starts, so the second station cannot get ahead; the key ends
            // in the company number.
            conn_->sql().lock_scope(*conn_, QStringLiteral("amval_depreciation:1"));
            // Runs inside the transaction already open here, so its booking becomes visible to the
            // other station only with the commit below.
            QCOMPARE(run_month(who(), month(8), unwatched_progress()), run_outcome::done);
            other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                other_outcome = run_month(test::store_login(conn2), month(8), unwatched_progress());
            });
            tx.commit();
        }
        // Must come after the commit: waiting inside the block would hold the lock the other
        // station needs, and neither would go on. The locals captured by reference are read only
        // after this wait.
        QVERIFY(other->wait(60000));
        delete other;
        // Checked before the outcome, so an error in the thread is reported with its own text and
        // not as a wrong outcome.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(other_outcome, run_outcome::refused);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("1"));
        // 1200000 less one month of 20000; a second booking would leave 1160000.
        QCOMPARE(one(QStringLiteral("SELECT daftar FROM amval_sanad")), QStringLiteral("1180000"));
    }

    void year_refused_after_a_month()
    {
        put_card(*conn_, card{});
        QCOMPARE(run_month(who(), month(9), unwatched_progress()), run_outcome::done);
        // One booked month is enough to refuse the whole year, and the refusal leaves no log
        // entry.
        QCOMPARE(run_year(who(), year(), unwatched_progress()), run_outcome::refused);
        QCOMPARE(logs(), 1);
        undo_month(who(), month(9), unwatched_progress());
        QCOMPARE(run_year(who(), year(), unwatched_progress()), run_outcome::done);
        // Twelve months of 20000 make 240000.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*), SUM(asset) FROM amval_asset")), QStringLiteral("12|240000"));
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM amval_carbar_control ORDER BY datetime, amal")).contains(
                     u8("محاسبه يا حذف استهلاك براي کليه ماه ها")),
                 true);
    }

    // A card with 30,000 left at 12,000 a month, the year starting at Mehr:
    // booked in the fiscal year's first months.
    void year_in_fiscal_order()
    {
        set_start("مهر");
        card c;
        // 720000 / 5 / 12 = 12000 a month, so the remaining 30000 lasts for 12000, 12000 and 6000.
        c.tamam = 144000 * 5;
        c.daftar = 30000;
        // With a start at Mehr, fiscal year 1402 opens in 1401/07. The default in-service date of
        // 1402/01/01 would keep the card out of those first months.
        c.date = QStringLiteral("1401/01/01");
        put_card(*conn_, c);
        QCOMPARE(run_year(who(), year(), unwatched_progress()), run_outcome::done);
        QCOMPARE(rows(QStringLiteral("SELECT date, asset FROM amval_asset WHERE asset > 0 ORDER BY date")),
                 (QStringList{"1401/07/30|12000", "1401/08/30|12000", "1401/09/30|6000"}));
    }

    // The undo rebuilds the finalised cards and any card that lost rows.
    void year_undo_rebuilds()
    {
        card a;
        // The default daftar becomes 1200000 - 100000 = 1100000. The 5000 of added value is put in
        // below as a bare row, so the card does not know of it until the undo.
        a.asset_first = 100000;
        put_card(*conn_, a);
        card b;
        b.label = QStringLiteral("2");
        put_card(*conn_, b);
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")},
                       {QStringLiteral("date"), QStringLiteral("1402/01/10")}, {QStringLiteral("add_asset"), 5000}});
        QCOMPARE(run_year(who(), year(), unwatched_progress()), run_outcome::done);
        // No longer finalised when the undo comes, so this card is rebuilt only because it loses
        // rows.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET final = '0' WHERE label = '2'"));
        undo_year(who(), year(), unwatched_progress());
        // Card 1 is computed afresh as 1200000 - 100000 + 5000 = 1105000. Merely adding back the
        // booked months would give 1100000 and miss the added value.
        QCOMPARE(rows(QStringLiteral("SELECT label, daftar, asset FROM amval_sanad ORDER BY label")),
                 (QStringList{"1|1105000|0", "2|1200000|0"}));
        QCOMPARE(rows(QStringLiteral("SELECT asset, add_asset FROM amval_asset")), QStringList{"0|5000"});
    }

    // The sums per month and account follow the rows through runs by
    // account, undos of a month and of the year, a yearly run after them
    // and a failed run; months of no depreciation hold no sum.
    void sums_follow_the_rows()
    {
        const auto follows = [&] { return sums_follow(); };
        for (const char* label : {"1", "2", "3"}) {
            card c;
            c.label = QString::fromLatin1(label);
            c.moein = QString::fromLatin1(label[0] == '3' ? "B" : "A");
            // Gives 1200120, 1200240 and 1200360, so the months are 20002, 20004 and 20006.
            // Different amounts per card make a sum filed under the wrong account show up.
            c.tamam = 1200000 + (label[0] - '0') * 120;
            c.daftar = c.tamam;
            put_card(*conn_, c);
        }
        // A production card without a figure: it gets zero rows only, and those must not create a
        // sum for its account 11.
        card idle;
        idle.label = QStringLiteral("4");
        idle.ravash = u8("توليد");
        idle.tolid = 1000;
        put_card(*conn_, idle);
        QCOMPARE(run_month(who(), month(3, false, asset_account{"A", u8("اثاثيه")}), unwatched_progress()), run_outcome::done);
        QVERIFY(follows());
        // 20002 + 20004 = 40006 from two rows.
        QCOMPARE(test::kept_booked_sums(*conn_), QStringList{"1|1402/03/31|A|40006|2"});
        QCOMPARE(run_month(who(), month(3), unwatched_progress()), run_outcome::refused);
        QCOMPARE(run_month(who(), month(4), unwatched_progress()), run_outcome::done);
        QCOMPARE(run_month(who(), month(3, false, asset_account{"B", u8("ساختمان")}), unwatched_progress()), run_outcome::done);
        QVERIFY(follows());
        // Months 3 and 4 for accounts A and B; the zero row of the idle card adds no fifth.
        QCOMPARE(test::kept_booked_sums(*conn_).size(), 4);
        undo_month(who(), month(3, false, asset_account{"A", u8("اثاثيه")}), unwatched_progress());
        QVERIFY(follows());
        undo_month(who(), month(4), unwatched_progress());
        QVERIFY(follows());
        // Only month 3 of account B is left, with the 20006 of card 3.
        QCOMPARE(test::kept_booked_sums(*conn_), QStringList{"1|1402/03/31|B|20006|1"});
        // The year's undo for one account leaves the other's sums.
        undo_year(who(), year(false, asset_account{"A", u8("اثاثيه")}), unwatched_progress());
        QVERIFY(follows());
        undo_year(who(), year(), unwatched_progress());
        QVERIFY(test::kept_booked_sums(*conn_).isEmpty());
        QCOMPARE(run_year(who(), year(), unwatched_progress()), run_outcome::done);
        QVERIFY(follows());
        // Twelve months for each of the two accounts that have amounts.
        QCOMPARE(test::kept_booked_sums(*conn_).size(), 24);
        // A run that fails leaves the sums as they were.
        const QStringList before = test::kept_booked_sums(*conn_);
        // Takes month 5 out for both accounts, so the failing run below is not refused and gets as
        // far as computing.
        undo_month(who(), month(5), unwatched_progress());
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET ravash = ?, zarib = ?, tamam = ?, daftar = ? WHERE label = '2'"),
                    {u8("نزولي"), qint64(9000000000000000000LL), qint64(9000000000000000000LL), qint64(9000000000000000000LL)});
        QVERIFY_THROWS_EXCEPTION(db_error, run_month(who(), month(5), unwatched_progress()));
        QVERIFY(follows());
        // The 24 sums less the two of month 5: the failed run has neither restored them nor left a
        // part behind.
        QCOMPARE(test::kept_booked_sums(*conn_).size(), before.size() - 2);
    }

    void run_undo_run_identical()
    {
        for (int i = 1; i <= 3; ++i) {
            card c;
            c.label = QString::number(i);
            // 1000077, 1000154 and 1000231 do not divide evenly by 60, so rounding is involved; an
            // undo that recomputed instead of giving back the booked amount could drift by a unit
            // here.
            c.tamam = 1000000 + i * 77;
            c.daftar = c.tamam;
            put_card(*conn_, c);
        }
        // Log rows are left out on purpose: each run and undo adds one, so they differ between the
        // two snapshots.
        const auto state = [&] {
            return rows(QStringLiteral("SELECT label, date, asset, attach FROM amval_asset ORDER BY label, date"))
                   + rows(QStringLiteral("SELECT label, daftar, asset, asghat FROM amval_sanad ORDER BY label"))
                   + test::kept_booked_sums(*conn_);
        };
        QCOMPARE(run_month(who(), month(10), unwatched_progress()), run_outcome::done);
        const QStringList first = state();
        undo_month(who(), month(10), unwatched_progress());
        QCOMPARE(run_month(who(), month(10), unwatched_progress()), run_outcome::done);
        QCOMPARE(state(), first);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// it, where the full class is already known.
KAVON_DB_TEST_MAIN(tst_depreciation_run)
#include "tst_depreciation_run.moc"
