// The asset reports' rows: the month end the runs date their rows with,
// the depreciation of each part and of its assets, the accounts'
// roll-forward and the cards sold or scrapped in a range.
#include <QtTest>
#include <algorithm>

#include "assets/reports/asset_report_rows.h"
#include "database/connection.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

// Checks the report queries against a fresh database filled once, before the first check, by the
// setup and its two fixtures. Company numbers keep the scenarios apart on the one shared
// connection: 1 holds the depreciation rows, 6 the roll-forward, 7 the disposals, 11 and 12 the
// holding dates, and 5 stays empty. The holding-date and roll-forward checks delete and rewrite
// their own companies' rows for each data row, while the others just read what the setup left.
// Results are flattened into one string, so a single comparison covers values, order and the
// number of rows. The metatype declarations let the data tables carry these types as columns.
Q_DECLARE_METATYPE(kavon::assets::depreciation_part)
Q_DECLARE_METATYPE(kavon::assets::disposal)
Q_DECLARE_METATYPE(kavon::test::row_values)

namespace {


// The empty date box: ten characters with blanks for the digits. A blank sorts before a digit, so
// as a lower bound it lets in every real date as well as the undated cards.
const QString mask = QStringLiteral("    /  /  ");

// Renders a part as "code name:month:year", for example "C1 name:5:60". No rows give an empty
// string, which is how the data tables say that nothing is listed.
QString shown(const std::vector<part_depreciation>& rows)
{
    QStringList out;
    for (const part_depreciation& r : rows)
        out << QStringLiteral("%1 %2:%3:%4").arg(r.code, r.name).arg(r.month).arg(r.year);
    return out.join(u';');
}

// As above for single assets, but the month is optional here: "-" means no row in that month,
// which must stay distinct from a booked 0.
QString shown(const std::vector<asset_depreciation>& rows)
{
    QStringList out;
    for (const asset_depreciation& r : rows)
        out << QStringLiteral("%1 %2:%3:%4")
                   .arg(r.label, r.label_name, r.month ? QString::number(*r.month) : QStringLiteral("-"))
                   .arg(r.year);
    return out.join(u';');
}

// Prints the ten amounts in a fixed order: five of cost (opening, bought, added, disposed,
// closing), four of depreciation (opening, period, disposed, closing), then the book value. The
// expected strings in rollforward_data are read by position, so a change of order here must be
// made there too.
QString shown(const std::vector<account_rollforward>& rows)
{
    QStringList out;
    for (const account_rollforward& r : rows)
        out << QStringLiteral("%1|%2|%3,%4,%5,%6,%7,%8,%9,%10,%11,%12")
                   .arg(r.moein, r.moein_name)
                   .arg(r.tamam_first)
                   .arg(r.tamam_kharid)
                   .arg(r.asset_add)
                   .arg(r.tamam_sale)
                   .arg(r.tamam_end)
                   .arg(r.asset_first)
                   .arg(r.asset_dor)
                   .arg(r.asset_sale)
                   .arg(r.asset_end)
                   .arg(r.daftar);
    return out.join(u';');
}

// A month end of the first half (day 31) or of the second (day 30).
QString end_of(int month) { return QStringLiteral("1402/%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(month <= 6 ? 31 : 30); }

} // namespace

// The slots ending in _data fill the table for the slot of the same name, which Qt Test then runs
// once for each table row. The private functions at the end are fixtures, not slots, so they are
// not run as tests.
class tst_asset_report_rows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tables have to exist before the fixtures insert into them; the connection is kept
        // for the whole run.
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_moein"), QStringLiteral("amval_setup"),
                                     QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("stock_stock")});
        // The list index plus one is the company: 1 starts its year in the first month, 2 in the
        // seventh, 3 has an empty text. Company 9 gets no row, for the missing-settings case.
        const QStringList starts{QStringLiteral("فروردين"), QStringLiteral("مهر"), QString()};
        for (int c = 0; c < starts.size(); ++c)
            test::put_row(*conn_, QStringLiteral("amval_setup"), {{"company", c + 1}, {"mah", starts.at(c)}});
        // Only M1 is named. M2 has no row here, so its roll-forward line must appear with an empty
        // name.
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 6}, {"number", "M1"}, {"name", "اثاثيه"}});
        depreciation_fixture();
        disposal_fixture();
    }

    // The month end is the runs' own: the first fiscal month from the
    // settings (a missing row or an empty text: the first month), the
    // twelfth month on day 30, an empty box on /00/00.
    void month_ends_data()
    {
        // The year passed in is always 1402, the one the fiscal year ends in. With a start in
        // month 7, months 7 to 12 fall in the calendar year before: month 9 gives 1401/09/30,
        // while month 1 gives 1402/01/31. Months 1 to 6 end on day 31 and the later ones on day
        // 30. An empty box has month 00, which is not past the start month, so it keeps 1402 even
        // for company 2.
        QTest::addColumn<short>("company");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("expected");
        QTest::newRow("آبان") << short(1) << "آبان" << "1402/08/30";
        QTest::newRow("شهريور") << short(1) << "شهريور" << "1402/06/31";
        QTest::newRow("اسفند") << short(1) << "اسفند" << "1402/12/30";
        QTest::newRow("empty box") << short(1) << "" << "1402/00/00";
        QTest::newRow("from مهر: مهر") << short(2) << "مهر" << "1401/07/30";
        QTest::newRow("from مهر: آذر") << short(2) << "آذر" << "1401/09/30";
        QTest::newRow("from مهر: اسفند") << short(2) << "اسفند" << "1401/12/30";
        QTest::newRow("from مهر: فروردين") << short(2) << "فروردين" << "1402/01/31";
        QTest::newRow("from مهر: شهريور") << short(2) << "شهريور" << "1402/06/31";
        QTest::newRow("from مهر: empty box") << short(2) << "" << "1402/00/00";
        QTest::newRow("empty first month") << short(3) << "آذر" << "1402/09/30";
        QTest::newRow("no settings row") << short(9) << "آذر" << "1402/09/30";
    }

    void month_ends()
    {
        QFETCH(short, company);
        QFETCH(QString, month);
        QFETCH(QString, expected);
        QCOMPARE(month_end(*conn_, company, month, 1402), expected);
    }

    // The holdings open on the earliest service date under rule 1 (also
    // without a settings row), on the latest under any other; the empty
    // mask without a card.
    void holding_dates_data()
    {
        QTest::addColumn<short>("company");
        QTest::addColumn<int>("rule");   // -1: no settings row
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The rule moves only the first date. The second is the latest service date, 1402/02/02,
        // in each case with a card, so rule 0 gives the same date twice.
        QTest::newRow("rule 1") << short(11) << 1 << "1401/05/05" << "1402/02/02";
        QTest::newRow("rule 0") << short(11) << 0 << "1402/02/02" << "1402/02/02";
        QTest::newRow("no settings row") << short(11) << -1 << "1401/05/05" << "1402/02/02";
        // The cards are inserted for company 11 whatever the data row says, so company 12 has a
        // settings row and no card.
        QTest::newRow("no card") << short(12) << 1 << mask << mask;
    }

    // Rebuilds the settings and cards for each data row, so that a settings row from the case
    // before can't decide this one.
    void holding_dates()
    {
        QFETCH(short, company);
        QFETCH(int, rule);
        QFETCH(QString, from);
        QFETCH(QString, to);
        conn_->exec(QStringLiteral("DELETE FROM amval_setup WHERE company IN (11, 12)"));
        conn_->exec(QStringLiteral("DELETE FROM amval_sanad WHERE company = 11"));
        // A rule of -1 skips the insert and leaves the company without settings, which must act
        // like rule 1.
        if (rule >= 0)
            test::put_row(*conn_, QStringLiteral("amval_setup"), {{"company", company}, {"check_date_report", rule}});
        // The earliest date is inserted in the middle, so taking the first or last row stored
        // would not pass for taking the minimum. The date doubles as the label to keep the labels
        // distinct.
        for (const char* date : {"1402/02/02", "1401/05/05", "1401/12/01"})
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          {{"company", 11}, {"label", date}, {"date", date}});
        const auto got = assets::holding_dates(*conn_, company);
        QCOMPARE(got.first, from);
        QCOMPARE(got.second, to);
        // Reading the dates must not create a settings row: the count stays 0 where none was put
        // in.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_setup WHERE company = ?"), {company}).toInt(),
                 rule >= 0 ? 1 : 0);
    }

    void depreciation_by_part_data()
    {
        // Expected figures are month:year-to-date sums over the fixture. At month 6, C1 has 5 from
        // L2 for the month, and for the year 3 x 10 from L1 before its move plus 6 x 5 from L2, so
        // 60. C2 has 10 and 3 x 10 = 30; the added value of 100 on the same date is not
        // depreciation and stays out.
        QTest::addColumn<depreciation_part>("part");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expected");
        const auto centre = depreciation_part::center;
        // The unfinished card counts; the rows without a part and those
        // of an unknown code in none; the centre without rows is not listed.
        QTest::newRow("sixth month") << centre << end_of(6) << "" << "C1 مركز يك:5:60;C2 مركز 'دو':10:30";
        // The moved card's later centre is listed with zeros.
        QTest::newRow("second month") << centre << end_of(2) << "" << "C1 مركز يك:15:30;C2 مركز 'دو':0:0";
        // The account filter acts on the rows, not on the part: C1 loses L2's amounts and keeps
        // L1's 30 for the year, with 0 for the month because L1 has left.
        QTest::newRow("account 81") << centre << end_of(6) << "81" << "C1 مركز يك:0:30;C2 مركز 'دو':10:30";
        // The typed account is trimmed. C2 has no row under 82 at any date, so it drops out
        // instead of showing zeros as it does in the second month.
        QTest::newRow("account 82") << centre << end_of(6) << " 82 " << "C1 مركز يك:5:30";
        QTest::newRow("an account without rows") << centre << end_of(6) << "99" << "";
        // 1402/00/00 sorts before every fixture row, so both sums are 0, yet the centres stay
        // listed because they have later rows.
        QTest::newRow("empty month box") << centre << QStringLiteral("1402/00/00") << "" << "C1 مركز يك:0:0;C2 مركز 'دو':0:0";
        // L2 carries the project code "0", which counts for no project, so P1 has L1 alone: 10 and
        // 6 x 10 = 60. In the warehouse both cards count: 15 and 90.
        QTest::newRow("project") << depreciation_part::projeh << end_of(6) << "" << "P1 پروژه يك:10:60";
        QTest::newRow("warehouse") << depreciation_part::stock << end_of(6) << "" << "W1 انبار يك:15:90";
    }

    // Asks for company 1 only. Company 2 has rows of 1000 under the same codes, so a lost company
    // condition would show up at once in the sums.
    void depreciation_by_part()
    {
        QFETCH(depreciation_part, part);
        QFETCH(QString, end);
        QFETCH(QString, account);
        QFETCH(QString, expected);
        QCOMPARE(shown(assets::depreciation_by_part(*conn_, 1, part, end, account)), expected);
    }

    // No run yet: nothing listed.
    void no_run_lists_nothing()
    {
        // Company 5 has no row in any table, so both queries must return an empty list rather than
        // fail.
        QVERIFY(assets::depreciation_by_part(*conn_, 5, depreciation_part::center, end_of(6), {}).empty());
        QVERIFY(assets::depreciation_of_part(*conn_, 5, depreciation_part::center, QStringLiteral("C1"), end_of(6), {})
                    .empty());
    }

    // The card moved in the fourth month stands in both centres' details
    // with its months split; the unfinished card in neither.
    void depreciation_of_part_data()
    {
        // The details leave out unfinished cards while the part sums include them: C1 shows 30 for
        // L1 here against 60 in the sums at month 6. The two are not meant to agree when such a
        // card has rows.
        QTest::addColumn<depreciation_part>("part");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expected");
        const auto centre = depreciation_part::center;
        // L1 left C1 after month 3, so it has a year sum of 30 but no row in month 6, and the
        // month is "-".
        QTest::newRow("before the move") << centre << "C1" << end_of(6) << "" << "L1 ميز:-:30";
        QTest::newRow("after the move") << centre << "C2" << end_of(6) << "" << "L1 ميز:10:30";
        QTest::newRow("code trimmed") << centre << " C2 " << end_of(6) << "" << "L1 ميز:10:30";
        QTest::newRow("third month") << centre << "C1" << end_of(3) << "" << "L1 ميز:10:30";
        QTest::newRow("other account") << centre << "C2" << end_of(6) << "82" << "";
        QTest::newRow("project") << depreciation_part::projeh << "P1" << end_of(6) << "81" << "L1 ميز:10:60";
    }

    // Passes the code and account as typed; the blanks around " C2 " are left for the query to
    // trim.
    void depreciation_of_part()
    {
        QFETCH(depreciation_part, part);
        QFETCH(QString, code);
        QFETCH(QString, end);
        QFETCH(QString, account);
        QFETCH(QString, expected);
        QCOMPARE(shown(assets::depreciation_of_part(*conn_, 1, part, code, end, account)), expected);
    }

    // One card (kharid 0, cost 1,000, opening depreciation 200, before
    // placement 50, booked 20) with two rows of 10 dated by the end, as
    // its state varies.
    void rollforward_data()
    {
        // The card column holds just the fields that differ from the standard card built in
        // rollforward; added is the amount of an extra added-value row, with 0 meaning no such
        // row.
        QTest::addColumn<test::row_values>("card");
        QTest::addColumn<bool>("other_card");
        QTest::addColumn<qint64>("added");
        QTest::addColumn<QString>("expected");
        // Closing depreciation is 200 + 20 = 220. The book value also takes off the 50 from before
        // placement, which has no column of its own: 1000 - 200 - 50 - 20 = 730.
        const QString held = QStringLiteral("M1|اثاثيه|1000,0,0,0,1000,200,20,0,220,730");
        // A disposed card moves its whole cost to the disposed column and its 200 + 20 of
        // depreciation to the disposed 220. The period column, the closing figures and the book
        // value become 0, so the period's 20 is seen only inside that 220.
        const QString gone = QStringLiteral("M1|اثاثيه|1000,0,0,1000,0,200,0,220,0,0");
        QTest::newRow("held") << test::row_values{} << false << qint64(0) << held;
        QTest::newRow("lost and lent count as held")
            << test::row_values{{"mafgod", 1}, {"amani", 1}} << false << qint64(0) << held;
        QTest::newRow("sold by the end") << test::row_values{{"sale", 1}, {"sale_date", "1402/03/10"}} << false
                                         << qint64(0) << gone;
        QTest::newRow("sold after the end") << test::row_values{{"sale", 1}, {"sale_date", "1402/07/10"}} << false
                                            << qint64(0) << held;
        // The scrapping date equals the period end, so this also pins the end as inclusive.
        QTest::newRow("scrapped by the end") << test::row_values{{"asghat", 1}, {"asghat_date", "1402/06/31"}}
                                             << false << qint64(0) << gone;
        // Both disposals lie before the end; the cost must still be taken off once, 1000 and not
        // 2000.
        QTest::newRow("sold and scrapped, disposed once")
            << test::row_values{{"sale", 1}, {"sale_date", "1402/03/10"}, {"asghat", 1}, {"asghat_date", "1402/04/10"}}
            << false << qint64(0) << gone;
        // Added value raises the closing cost to 1100 and the book value to 830; when the card is
        // sold, the full 1100 goes out with it.
        QTest::newRow("added value held") << test::row_values{} << false << qint64(100)
                                          << "M1|اثاثيه|1000,0,100,0,1100,200,20,0,220,830";
        QTest::newRow("added value sold") << test::row_values{{"sale", 1}, {"sale_date", "1402/03/10"}} << false
                                          << qint64(100) << "M1|اثاثيه|1000,0,100,1100,0,200,0,220,0,0";
        QTest::newRow("bought by the end") << test::row_values{{"kharid", 1}, {"kharid_date", "1402/02/01"}} << false
                                           << qint64(0) << "M1|اثاثيه|0,1000,0,0,1000,200,20,0,220,730";
        // The cost is left out until the purchase date, but the depreciation is not, so the book
        // value goes negative: 0 - 200 - 50 - 20 = -270.
        QTest::newRow("bought after the end") << test::row_values{{"kharid", 1}, {"kharid_date", "1402/09/01"}}
                                              << false << qint64(0) << "M1|اثاثيه|0,0,0,0,0,200,20,0,220,-270";
        // The accounts listed come from the cards in use by the end. With its one card starting
        // later, M1 is not shown at all, although depreciation rows exist for it.
        QTest::newRow("put into use after the end") << test::row_values{{"date", "1402/07/01"}} << false << qint64(0)
                                                    << "";
        // Card B is finished and has no amounts; it is there to get M1 listed. Card A's cost and
        // opening are dropped as unfinished, but its two rows still give 20, hence -20.
        QTest::newRow("unfinished card's rows count")
            << test::row_values{{"final", "0"}} << true << qint64(0) << "M1|اثاثيه|0,0,0,0,0,0,20,0,20,-20";
        // The depreciation rows carry their own account, M1, so a card under M2 gets none of them:
        // the period is 0 and the book value 1000 - 200 - 50 = 750.
        QTest::newRow("account without a name") << test::row_values{{"moein", "M2"}} << false << qint64(0)
                                                << "M2||1000,0,0,0,1000,200,0,0,200,750";
    }

    // Builds the card and its rows anew for each case, then compares the accounts at the end of
    // month 6.
    void rollforward()
    {
        QFETCH(test::row_values, card);
        QFETCH(bool, other_card);
        QFETCH(qint64, added);
        QFETCH(QString, expected);
        const short company = 6;
        conn_->exec(QStringLiteral("DELETE FROM amval_sanad WHERE company = 6"));
        conn_->exec(QStringLiteral("DELETE FROM amval_asset WHERE company = 6"));
        test::row_values v{{"company", company}, {"label", "A"},          {"final", "1"},         {"date", "1402/01/01"},
                           {"moein", "M1"},      {"tamam", 1000},         {"asset_first", 200},   {"asset_before", 50},
                           {"asset", 20}};
        // The case's fields take the place of the standard ones of the same name, so "final" or
        // "moein" can be changed without repeating the rest.
        test::put_row(*conn_, QStringLiteral("amval_sanad"), test::merged(v, card));
        if (other_card)
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          {{"company", company}, {"label", "B"}, {"final", "1"}, {"date", "1402/01/01"}, {"moein", "M1"}});
        // Two rows of 10 within the period make the 20 in the expected strings.
        for (const char* date : {"1402/02/31", "1402/03/31"})
            test::put_row(*conn_, QStringLiteral("amval_asset"),
                          {{"company", company}, {"label", "A"}, {"date", date}, {"moein", "M1"}, {"asset", 10}});
        // A row after the end counts nowhere.
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{"company", company}, {"label", "A"}, {"date", "1402/07/30"}, {"moein", "M1"}, {"asset", 500}});
        // Dated mid-month, so added value is shown to count by its date and not only on a month
        // end.
        if (added)
            test::put_row(*conn_, QStringLiteral("amval_asset"),
                          {{"company", company}, {"label", "A"}, {"date", "1402/02/15"}, {"moein", "M1"}, {"add_asset", added}});
        QCOMPARE(shown(account_rollforwards(*conn_, company, end_of(6))), expected);
    }

    void disposals_data()
    {
        // A sale's amount is sale_price less sale_money and its result is that less daftar: S1 has
        // 1000 - 100 = 900 and 900 - 700 = 200, S2 has 900 - 1000 = -100. Scrapping adds instead
        // of subtracting: S4 has 50 + 300 = 350. The totals are tamam, daftar, amount and result,
        // for the year's sales 1700, 2000, 2300 and 300.
        QTest::addColumn<disposal>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        const auto sale = disposal::sale;
        const auto scrap = disposal::scrap;
        // label:amount:result ..., then the four totals.
        QTest::newRow("the year's sales") << sale << "1402/01/01" << "1402/12/29"
                                          << "S1:900:200;S2:900:-100;S4:500:200=1700:2000:2300:300";
        QTest::newRow("one day") << sale << "1402/03/01" << "1402/03/01" << "S1:900:200=1500:700:900:200";
        // The empty lower bound takes in S5, which is sold without a date, beside the sales up to
        // month 3.
        QTest::newRow("from empty") << sale << mask << "1402/03/31" << "S1:900:200;S5:0:0=1600:700:900:200";
        // With both boxes empty only the undated sale matches; this is not a request for all
        // sales. Blank strings must give the same answer as the mask.
        QTest::newRow("both empty") << sale << mask << mask << "S5:0:0=100:0:0:0";
        QTest::newRow("both blank") << sale << "" << "" << "S5:0:0=100:0:0:0";
        QTest::newRow("the year's scrapping") << scrap << "1402/01/01" << "1402/12/29" << "S4:50:350;S6:0:0=200:300:50:350";
        QTest::newRow("nothing") << scrap << "1403/01/01" << "1403/12/29" << "=0:0:0:0";
    }

    // Finalised cards only; a card both sold and scrapped stands on both.
    void disposals()
    {
        QFETCH(disposal, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        // The rows are turned into maps by column name because the amount and result functions
        // take a card in that form; they work on one card at a time.
        const routines::record_set rows = disposed_cards(*conn_, 7, kind, from, to).rows();
        QStringList lines;
        for (int r = 0; r < rows.size(); ++r) {
            QVariantMap card;
            for (int c = 0; c < rows.columns().size(); ++c)
                card.insert(rows.columns().at(c), rows.rows()[size_t(r)].value(c));
            lines << QStringLiteral("%1:%2:%3")
                         .arg(card.value(QStringLiteral("label")).toString().trimmed())
                         .arg(disposal_amount(kind, card))
                         .arg(disposal_result(kind, card));
        }
        // The totals are asked for separately with the same arguments, so the check also ties the
        // sums to the rows listed above them.
        const disposal_totals t = disposal_sums(*conn_, 7, kind, from, to);
        QCOMPARE(lines.join(u';') + QStringLiteral("=%1:%2:%3:%4").arg(t.tamam).arg(t.daftar).arg(t.amount).arg(t.result),
                 expected);
    }

    // The opening dates span the finalised cards, the mask sorting first.
    void disposal_spans()
    {
        // The undated card gives the mask as the first date and S2 gives the last, 1402/05/01.
        // Company 5 has no cards, so there is no span at all rather than an empty one.
        const auto span = disposal_span(*conn_, 7, disposal::sale);
        QVERIFY(span);
        QCOMPARE(span->first, mask);
        QCOMPARE(span->second, QStringLiteral("1402/05/01"));
        QVERIFY(!disposal_span(*conn_, 5, disposal::sale));
    }

private:
    // Fills company 1 with six months of rows for three cards, plus company 2 as a decoy. Changing
    // an amount or a month here changes the sums expected in both depreciation tables.
    void depreciation_fixture()
    {
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 1}, {"center_code", "C1"}, {"center_name", "مركز يك"}});
        // The quotes in the name check that it passes through the query and back unchanged.
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 1}, {"center_code", "C2"}, {"center_name", "مركز 'دو'"}});
        // C3 never gets a row, so it must not appear in the sums.
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 1}, {"center_code", "C3"}, {"center_name", "مركز سه"}});
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 2}, {"center_code", "C1"}, {"center_name", "ديگر"}});
        test::put_row(*conn_, QStringLiteral("projeh"), {{"company", 1}, {"projeh_code", "P1"}, {"projeh_name", "پروژه يك"}});
        test::put_row(*conn_, QStringLiteral("stock_stock"), {{"company", 1}, {"serial", "W1"}, {"name", "انبار يك"}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"company", 1}, {"label", "L1"}, {"label_name", "ميز"}, {"final", "1"}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"company", 1}, {"label", "L2"}, {"label_name", "صندلي"}, {"final", "0"}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"company", 1}, {"label", "L3"}, {"label_name", "بي جا"}, {"final", "1"}});
        for (int month = 1; month <= 6; ++month) {
            // L1 moved from C1 to C2 in the fourth month.
            row(1, "L1", month, month < 4 ? "C1" : "C2", "P1", "W1", "81", 10);
            row(1, "L2", month, "C1", "0", "W1", "82", 5);
            // L3's blank and unknown codes belong to no part; had they been counted, 7 or 3 a
            // month would turn up in a listing.
            row(1, "L3", month, "", "", "", "81", 7);
            row(1, "L3", month, "X9", "X9", "X9", "81", 3);
            row(2, "L1", month, "C1", "P1", "W1", "81", 1000);
        }
        // An added-value row on the month end.
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{"company", 1}, {"label", "L1"}, {"date", end_of(6)}, {"center", "C2"}, {"projeh", "P1"},
                       {"stock", "W1"}, {"moein", "81"}, {"add_asset", 100}});
    }

    // Adds one depreciation row dated on the month's last day, the same date the checks pass as
    // the period end, so that month's row falls inside the range.
    void row(short company, const char* label, int month, const char* center, const char* projeh, const char* stock,
             const char* moein, qint64 asset)
    {
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{"company", company}, {"label", label}, {"date", end_of(month)}, {"center", center},
                       {"projeh", projeh}, {"stock", stock}, {"moein", moein}, {"asset", asset}});
    }

    void disposal_fixture()
    {
        // Gives a finished card with tamam 100 unless the case says otherwise; fields left out
        // keep the table's defaults.
        const auto card = [this](const char* label, const test::row_values& more) {
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          test::merged({{"company", 7}, {"label", label}, {"final", "1"}, {"tamam", 100}}, more));
        };
        card("S1", {{"sale", 1}, {"sale_date", "1402/03/01"}, {"sale_price", 1000}, {"sale_money", 100},
                    {"daftar", 700}, {"tamam", 1500}});
        card("S2", {{"sale", 1}, {"sale_date", "1402/05/01"}, {"sale_price", 1000}, {"sale_money", 100},
                    {"daftar", 1000}});
        // Unfinished, on the same day as S1: the one-day case would list it if the finished
        // condition were lost.
        card("S3", {{"sale", 1}, {"sale_date", "1402/03/01"}, {"final", "0"}, {"sale_price", 9}});
        // Sold and scrapped on one day, so it must be in both listings, with 500 as its sale
        // amount and 50 as its scrapping amount.
        card("S4", {{"sale", 1}, {"sale_date", "1402/04/01"}, {"sale_price", 500}, {"asghat", 1},
                    {"asghat_date", "1402/04/01"}, {"asghat_money", 50}, {"daftar", 300}});
        card("S5", {{"sale", 1}});
        card("S6", {{"asghat", 1}, {"asghat_date", "1402/06/01"}});
        // Neither sold nor scrapped, so no listing may contain it.
        card("S7", {});
    }

    // Opened in initTestCase and shared by all checks, so rows written by one remain for those
    // after it.
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_asset_report_rows)
#include "tst_asset_report_rows.moc"
