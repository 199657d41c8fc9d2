// Depreciation by asset account on the engine under test: the month's end
// in a fiscal year that does not start in the first month, the accounts'
// month and year sums over every card, the voucher's lines over the
// finalised cards still held in each row's month, and the cards of an
// account.
#include <QtTest>

#include "assets/asset_sums.h"
#include "assets/depreciation/depreciation_accounts.h"
#include "database/connection.h"
#include "database/store/kept_sums.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

const QStringList tables{QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"), QStringLiteral("amval_setup"),
                         QStringLiteral("amval_moein"), QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums")};

QString u8(const char* text) { return QString::fromUtf8(text); }

struct card {
    const char* label;
    const char* moein = "11";
    const char* final = "1";
    const char* sale_date = nullptr;
    const char* asghat_date = nullptr;
    const char* moein_asset = "";
};

QString line_text(const depreciation_line& l)
{
    return QStringList{l.center, l.projeh, l.moein_asset, l.taf_asset, l.moein, QString::number(l.asset_month)}.join(u'|');
}

QStringList lines_text(const std::vector<depreciation_line>& lines)
{
    QStringList out;
    for (const depreciation_line& l : lines)
        out << line_text(l);
    return out;
}

} // namespace

class tst_account_depreciation : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    void put_card(const card& c)
    {
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1},
                       {QStringLiteral("label"), QLatin1String(c.label)},
                       {QStringLiteral("label_name"), u8("دارايي ") + QLatin1String(c.label)},
                       {QStringLiteral("moein"), QLatin1String(c.moein)},
                       {QStringLiteral("moein_asset"), QLatin1String(c.moein_asset)},
                       {QStringLiteral("final"), QLatin1String(c.final)},
                       {QStringLiteral("sale"), c.sale_date ? 1 : 0},
                       {QStringLiteral("sale_date"), c.sale_date ? QLatin1String(c.sale_date) : QLatin1String("    /  /  ")},
                       {QStringLiteral("asghat"), c.asghat_date ? 1 : 0},
                       {QStringLiteral("asghat_date"),
                        c.asghat_date ? QLatin1String(c.asghat_date) : QLatin1String("    /  /  ")}});
    }
    void booked(const char* label, const char* date, qint64 amount, const char* moein = "11", const char* center = "")
    {
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QLatin1String(label)},
                       {QStringLiteral("date"), QLatin1String(date)}, {QStringLiteral("asset"), amount},
                       {QStringLiteral("moein"), QLatin1String(moein)}, {QStringLiteral("center"), QLatin1String(center)},
                       {QStringLiteral("projeh"), QString()}});
    }
    void account(const char* number, const char* name)
    {
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QLatin1String(number)},
                       {QStringLiteral("name"), u8(name)}});
    }
    // The rows are written here directly: their sums are read again, as
    // any writer that cannot say which rows it wrote does; then the month
    // is computed with its voucher lines.
    account_run computed(int month)
    {
        read_booked_sums_again(*conn_, 1);
        account_run run = depreciation_by_account(*conn_, 1, 1403, month);
        read_voucher_lines(*conn_, 1, run);
        return run;
    }
    void set_start(const QString& month)
    {
        test::put_row(*conn_, QStringLiteral("amval_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("mah"), month}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, tables);
    }
    void init()
    {
        for (const QString& t : tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        account("11", "اثاثيه");
        account("12", "ماشين آلات");
    }

    void month_end_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("end");
        QTest::newRow("tir year, mehr before its number") << u8("تير") << 7 << "1402/07/30";
        QTest::newRow("tir year, khordad in its number") << u8("تير") << 3 << "1403/03/31";
        QTest::newRow("tir year, tir itself") << u8("تير") << 4 << "1402/04/31";
        QTest::newRow("farvardin year") << u8("فروردين") << 7 << "1403/07/30";
        QTest::newRow("esfand ends on 30") << u8("فروردين") << 12 << "1403/12/30";
    }
    // The month's rows are those dated on its last day in its calendar year.
    void month_end()
    {
        QFETCH(QString, start);
        QFETCH(int, month);
        QFETCH(QString, end);
        set_start(start);
        put_card({"1"});
        booked("1", qPrintable(end), 500);
        const account_run run = computed(month);
        QCOMPARE(run.period.last_day, end);
        QCOMPARE(run.accounts.size(), size_t(1));
        QCOMPARE(run.accounts[0].asset_month, qint64(500));
        QCOMPARE(run.month_lines.size(), size_t(1));
    }

    // Every card counts in the accounts, finalised or not, sold or not; an
    // account without rows stays out, one with rows of no depreciation is
    // listed; a later month counts in neither sum.
    void accounts_over_every_card()
    {
        account("10", "بي گردش");
        account("13", "ساختمان");
        account("14", "افزايش ارزش");
        booked("5", "1403/01/31", 0, "14");
        put_card({"1"});
        put_card({"2", "11", "0"});
        put_card({"3", "11", "1", "1403/02/10"});
        put_card({"4", "13"});
        booked("1", "1403/01/31", 100);
        booked("1", "1403/02/31", 100);
        booked("2", "1403/02/31", 40);
        booked("3", "1403/02/31", 7);
        booked("1", "1403/03/31", 100);
        booked("4", "1403/01/31", 9, "13");
        const account_run run = computed(2);
        QStringList got;
        for (const account_depreciation& a : run.accounts)
            got << QStringLiteral("%1|%2|%3|%4").arg(a.moein, a.moein_name).arg(a.asset_month).arg(a.asset_col);
        QCOMPARE(got, (QStringList{u8("11|اثاثيه|147|247"), u8("13|ساختمان|0|9"), u8("14|افزايش ارزش|0|0")}));
    }

    // A card sold or scrapped keeps the months it was still held in, the
    // month of the sale included; a card not finalised is left out.
    void lines_keep_the_months_held()
    {
        put_card({"1"});
        put_card({"2", "11", "1", "1403/03/15"});
        put_card({"3", "11", "1", nullptr, "1403/02/31"});
        put_card({"4", "11", "0"});
        for (const char* label : {"1", "2", "3", "4"})
            for (const char* date : {"1403/01/31", "1403/02/31", "1403/03/31", "1403/04/31"})
                booked(label, date, 10);
        const account_run march = computed(3);
        // Card 1 three months, card 2 three (its sale month too), card 3 two.
        QCOMPARE(lines_text(march.year_lines), QStringList{"||||11|80"});
        QCOMPARE(lines_text(march.month_lines), QStringList{"||||11|20"});
        const account_run april = computed(4);
        QCOMPARE(lines_text(april.month_lines), QStringList{"||||11|10"});
        QCOMPARE(lines_text(april.year_lines), QStringList{"||||11|90"});
    }

    // The lines are grouped by where the assets stood and the cards' own
    // accounts, and ordered by expense account.
    void lines_grouped()
    {
        put_card({"1", "11", "1", nullptr, nullptr, "8201"});
        put_card({"2", "11", "1", nullptr, nullptr, "8201"});
        put_card({"3", "12", "1", nullptr, nullptr, "8101"});
        put_card({"4", "12"});
        booked("1", "1403/01/31", 100, "11", "1");
        booked("2", "1403/01/31", 50, "11", "2");
        booked("1", "1403/02/31", 100, "11", "1");
        booked("2", "1403/02/31", 50, "11", "1");
        booked("3", "1403/02/31", 30, "12", "1");
        booked("4", "1403/01/31", 5, "12", "1");
        const account_run run = computed(2);
        QCOMPARE(lines_text(run.month_lines), (QStringList{"1||8101||12|30", "1||8201||11|150"}));
        QCOMPARE(lines_text(run.year_lines),
                 (QStringList{"1||||12|5", "1||8101||12|30", "1||8201||11|250", "2||8201||11|50"}));
    }

    // The cards of an account: every finalised card with rows, by label,
    // the month's amount only under the chosen account.
    void cards_of_an_account()
    {
        put_card({"20"});
        put_card({"3", "12"});
        put_card({"100"});
        put_card({"5", "11", "0"});
        booked("20", "1403/01/31", 10);
        booked("20", "1403/02/31", 10);
        booked("3", "1403/02/31", 30, "12");
        booked("100", "1403/01/31", 70);
        booked("5", "1403/02/31", 1);
        QStringList got;
        for (const card_depreciation& c :
             account_cards(*conn_, 1, period_of(1, 2, 1403), QStringLiteral("11")))
            got << QStringLiteral("%1|%2|%3").arg(c.label, c.asset_month ? QString::number(*c.asset_month) : QStringLiteral("-"))
                       .arg(c.asset_col);
        QCOMPARE(got, (QStringList{"100|-|70", "20|10|20", "3|-|30"}));
    }
};

KAVON_DB_TEST_MAIN(tst_account_depreciation)
#include "tst_account_depreciation.moc"
