// The probable receipts and payments of running contracts on the engine
// under test: the schedule rows of a period split by the contract's kind
// with both totals, and the monthly comparison of the fiscal year with its
// colours and its fixed print form.
#include <QBrush>
#include <QTemporaryDir>
#include <QtTest>

#include "contracts/reports/contract_schedule_reports.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Makes contract C-<serial> with an amount of 1, dated 1403/01/0<serial>. The zero in the pattern
// is fixed, so only serials 1 to 9 give a proper date: serial 6 is dated 1403/01/06. The amount
// plays no part in the expected figures, which come from the schedule rows.
void contract(connection& c, int serial, const QString& kind, const QString& person, const QString& situation,
              const QString& final = QStringLiteral("1"))
{
    // final and situation go in separately so that a test can have a running contract that is not
    // final, as C-1 is.
    test::contract_row(c, serial, QStringLiteral("C-%1").arg(serial), kind, person, 1, QStringLiteral("1403/01/0%1").arg(serial),
                       {{"final", final}, {"situation", situation}});
}

// Adds one dated instalment to a contract of company 1, tied to it by serial. Company 3's
// instalments are put in directly by initTestCase, since the company is fixed here.
void scheduled(connection& c, int serial, const QString& date, qint64 money)
{
    test::put_row(c, QStringLiteral("gharar_sanad_money"), {{"serial", serial}, {"date", date}, {"money", money}, {"company", 1}});
}

} // namespace

// The rows are loaded once and shared, with companies keeping the cases apart: 1 holds the
// hand-made contracts, 2 has none, 3 holds the widely spread serials. The tests add no rows
// themselves; they choose their data by period or by replacing the login.
class tst_contract_schedule_reports : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    // Reads the cell as displayed text, so expected values carry thousands separators and a zero
    // amount is an empty string.
    static QString shown(kit::data_grid* grid, int row, const QString& field) { return test::grid_text(grid, row, field); }

    // Runs the probable receipts over a period for whoever is logged in at the call, so a test
    // wanting another company must replace the login first. A failed calculation gives null; a
    // period that finds nothing still gives a screen, with no rows.
    std::unique_ptr<kit::report_screen> run(const QString& from, const QString& to)
    {
        auto screen = std::make_unique<kit::report_screen>(contracts::probable_receipts_report(), current_login());
        // The screen opens with a period of its own, taken from the contract dates, so both bounds
        // must be replaced before calculating.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(from);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(to);
        if (!screen->calculate())
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        years_.open_current();
        connection& c = *years_.current;
        test::party_rows::person(c, 1, QStringLiteral("10"), QStringLiteral("احمدي"), {{"name", QStringLiteral("علي")}});
        test::party_rows::person(c, 1, QStringLiteral("11"), QStringLiteral("شركت نور"));
        // This string hides the member function run() for the rest of the function.
        const QString run = QStringLiteral("در حال اجرا");
        // Its instalments are still expected in the lists and sums, which pins that the reports go
        // by the situation and not by the final flag.
        contract(c, 1, QStringLiteral("فروش"), "10", run, QStringLiteral("0"));   // running, not final
        contract(c, 2, QStringLiteral("خريد"), "11", run);
        // An ended contract: its 9,999 falls inside the period 1403/02/15 to 1403/02/20 and would
        // show at once in a list or a total if the situation were ignored.
        contract(c, 3, QStringLiteral("فروش"), "10", QStringLiteral("پايان يافته"));
        // A kind that is neither received nor paid. Its 50 is listed with both money cells empty
        // and adds nothing to a total.
        contract(c, 4, QStringLiteral("متفرقه"), "10", run);
        // The two reports differ here: the period list leaves this contract out, while the monthly
        // comparison still counts its 70 as received.
        contract(c, 5, QStringLiteral("فروش خدمات"), "99", run);   // no such party
        contract(c, 6, QStringLiteral("ساخت و توليد"), "11", run);
        scheduled(c, 1, "1403/01/10", 1000);
        scheduled(c, 1, "1403/02/15", 2000);
        scheduled(c, 1, "1403/02/20", 500);
        // Dated in the year before, so the twelfth month of 1403 must stay empty.
        scheduled(c, 1, "1402/12/01", 777);
        scheduled(c, 2, "1403/02/15", 3000);
        scheduled(c, 2, "1403/05/01", 100);
        scheduled(c, 3, "1403/02/16", 9999);
        scheduled(c, 4, "1403/02/17", 50);
        scheduled(c, 5, "1403/02/18", 70);
        scheduled(c, 6, "1403/03/05", 400);
        // Company 3: contracts whose serials 1 .. 480,000 spread over the
        // ranges the year's sums are cut into at every 60,000th.
        test::party_rows::person(c, 3, QStringLiteral("10"), QStringLiteral("احمدي"));
        // One contract together with its single instalment; the date is the instalment's, as the
        // contracts are all dated 1403/01/01.
        struct spread_contract {
            int serial;
            const char* kind;
            const char* situation;
            const char* date;
            qint64 money;
        };
        // The amounts are chosen so that each set of contracts has a different sum: a wrong total
        // tells which one was missed or counted twice. Serials 60000 and 60001, and 120000 and
        // 120001, lie on either side of an edge. The 320 belongs to the ended contract.
        const spread_contract spread[] = {{1, "فروش", "در حال اجرا", "1403/01/05", 1},
                                          {60000, "فروش خدمات", "در حال اجرا", "1403/02/05", 10},
                                          {60001, "خريد", "در حال اجرا", "1403/02/06", 20},
                                          {120000, "خريد خدمات", "در حال اجرا", "1403/03/05", 40},
                                          {120001, "خريد", "در حال اجرا", "1403/03/06", 80},
                                          {240000, "فروش", "پايان يافته", "1403/04/05", 320},
                                          {480000, "ساخت و توليد", "در حال اجرا", "1403/05/05", 160}};
        for (const spread_contract& r : spread) {
            // The serial, the company and the party 10 must agree with the rows put for company 3
            // above and below, as company 1 has a party 10 of its own.
            test::contract_row(c, r.serial, QStringLiteral("R-%1").arg(r.serial), QString::fromUtf8(r.kind), "10", 1,
                               QStringLiteral("1403/01/01"), {{"company", 3}, {"situation", QString::fromUtf8(r.situation)}});
            test::put_row(c, QStringLiteral("gharar_sanad_money"),
                          {{"serial", r.serial}, {"date", QString::fromLatin1(r.date)}, {"money", r.money}, {"company", 3}});
        }
    }

    void init()
    {
        session_.start(years_.current);
        // The monthly comparison takes its year from the login. A test that assigns a new login
        // replaces this value too and has to set it again.
        current_login().current_fiscal_year = QStringLiteral("1403");
    }

    // Qt Test calls this after a failed test as well, so a login changed by one test does not
    // outlive its session.
    void cleanup() { session_.stop(); }

    // No run at opening; the period from the first contract date to the last.
    void opening()
    {
        // Built directly and not through run(), which would set the dates and calculate.
        kit::report_screen screen(contracts::probable_receipts_report(), current_login());
        QCOMPARE(screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1403/01/01"));
        // The last date is that of contract C-6, not of the latest instalment, which is
        // 1403/05/01.
        QCOMPARE(screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1403/01/06"));
        QVERIFY(!screen.rows());
    }

    // The rows of a period and both totals.
    void period_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");   // number|date|received|paid
        QTest::addColumn<QString>("sum_res");
        QTest::addColumn<QString>("sum_pay");
        // Between the bounds lie also C-3 with 9,999 (ended) and C-5 with 70 (no party), both left
        // out. Received is 2,000 + 500 = 2,500. The rows are expected by contract number, then by
        // date.
        QTest::newRow("bounds inclusive, ended and partyless out, other kind 0/0")
            << "1403/02/15" << "1403/02/20"
            << QStringList{"C-1|1403/02/15|2,000|", "C-1|1403/02/20|500|", "C-2|1403/02/15||3,000", "C-4|1403/02/17||"}
            << "2,500" << "3,000";
        // Rows were found but none of them is a payment, so that total is empty text; only a
        // period without rows shows 0 on both sides.
        QTest::newRow("one side only: the other total empty")
            << "1403/01/10" << "1403/01/10" << QStringList{"C-1|1403/01/10|1,000|"} << "1,000" << "";
        QTest::newRow("production received") << "1403/03/01" << "1403/03/31" << QStringList{"C-6|1403/03/05|400|"} << "400" << "";
        QTest::newRow("nothing found: both 0") << "1401/01/01" << "1401/01/02" << QStringList{} << "0" << "0";
    }

    void period()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        QFETCH(QString, sum_res);
        QFETCH(QString, sum_pay);
        auto screen = run(from, to);
        QVERIFY(screen);
        kit::data_grid* grid = screen->grid();
        // Each row becomes one string such as "C-2|1403/02/15||3,000", the empty part being the
        // side that does not apply. Comparing the whole list checks the order and the number of
        // rows as well as the cells.
        QStringList got;
        for (int r = 0; r < grid->row_count(); ++r)
            got << QStringList{shown(grid, r, "number"), shown(grid, r, "date"), shown(grid, r, "money_res"),
                               shown(grid, r, "money_pay")}
                       .join('|');
        QCOMPARE(got, rows);
        QCOMPARE(screen->total_text(QStringLiteral("sum_res")), sum_res);
        QCOMPARE(screen->total_text(QStringLiteral("sum_pay")), sum_pay);
    }

    // The party's name, and the print with its kind column and both sums.
    void names_and_print()
    {
        auto screen = run(QStringLiteral("1403/02/15"), QStringLiteral("1403/02/20"));
        QVERIFY(screen);
        // The name is the surname followed by the first name.
        QCOMPARE(shown(screen->grid(), 0, "person_name"), QStringLiteral("احمدي علي"));
        report_context context;
        QTemporaryDir dir;
        // A reference into the screen's own declaration, so the screen must live as long as it is
        // used.
        const kit::report_print& print = screen->declaration().prints.front();
        // The caller owns the returned window, hence the unique_ptr.
        std::unique_ptr<QWidget> preview_widget(kit::show_report_print(*screen, context, print));
        auto* preview = qobject_cast<report_preview*>(preview_widget.get());
        QVERIFY(preview);
        // The kind may be a control named "no" or a field bound to another control; the filter
        // accepts a field whose name merely contains those letters, in either case.
        QVERIFY(preview->form().layout().control(QStringLiteral("no")) || !preview->form().layout().bound_fields().filter("no", Qt::CaseInsensitive).isEmpty());
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("pay.pdf")));
        QVERIFY2(text.contains(QStringLiteral("2,500")) && text.contains(QStringLiteral("3,000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1403/02/20")), qPrintable(text));
        auto empty = run(QStringLiteral("1401/01/01"), QStringLiteral("1401/01/02"));
        // With no rows there is no window to show, and the result is null.
        QVERIFY(!kit::show_report_print(*empty, context, print));
    }

    // Thirteen rows: the months of the year (another year's row left out)
    // and the final total; balances above 0 blue, else red; zeros empty.
    void monthly_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("blue");
        // The month's name ends in a space and is compared exactly.
        QTest::newRow("receipts only") << 0 << QStringLiteral("فروردين ") << "1,000" << "" << "1,000" << true;
        // Received is 2,000 + 500 from C-1 and 70 from the partyless C-5; against 3,000 paid that
        // leaves -430.
        QTest::newRow("more paid than received") << 1 << QStringLiteral("ارديبهشت") << "2,570" << "3,000" << "-430" << false;
        QTest::newRow("production received") << 2 << QStringLiteral("خرداد") << "400" << "" << "400" << true;
        // The colour is checked even though the cell shows no text: a balance of 0 counts as red.
        QTest::newRow("an empty month") << 3 << QStringLiteral("تير") << "" << "" << "" << false;
        QTest::newRow("payments only") << 4 << QStringLiteral("مرداد") << "" << "100" << "-100" << false;
        QTest::newRow("another year's row ignored") << 11 << QStringLiteral("اسفند") << "" << "" << "" << false;
        // Received 1,000 + 2,570 + 400 = 3,970, paid 3,000 + 100 = 3,100, leaving 870.
        QTest::newRow("the total") << 12 << QStringLiteral("جمع نهايي") << "3,970" << "3,100" << "870" << true;
    }

    void monthly()
    {
        QFETCH(int, row);
        QFETCH(QString, month);
        QFETCH(QString, received);
        QFETCH(QString, paid);
        QFETCH(QString, balance);
        QFETCH(bool, blue);
        // The rows are there once the screen is constructed; unlike the probable receipts, no
        // calculate() is needed.
        contracts::monthly_comparison_screen screen(current_login());
        kit::data_grid* grid = screen.grid();
        QCOMPARE(grid->row_count(), 13);
        QCOMPARE(shown(grid, row, "month"), month);
        QCOMPARE(shown(grid, row, "sum_res"), received);
        QCOMPARE(shown(grid, row, "sum_pay"), paid);
        QCOMPARE(shown(grid, row, "mandeh"), balance);
        const QModelIndex cell = grid->model()->index(row, grid->column_of_field("mandeh"));
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(blue ? Qt::blue : Qt::red));
        // Only the balance is coloured; the received cell must carry no colour of its own.
        QVERIFY(!grid->model()->index(row, grid->column_of_field("sum_res")).data(Qt::ForegroundRole).isValid());
    }

    // A company without schedule rows shows nothing and prints nothing; a
    // second run gives the same rows.
    void monthly_empty_and_again()
    {
        // The last argument is the company, here one with no contracts. The assignment replaces
        // the whole login, so the fiscal year is set again after it.
        current_login() = test::admin_session(years_.current, 1, 2);
        current_login().current_fiscal_year = QStringLiteral("1403");
        contracts::monthly_comparison_screen empty(current_login());
        // No rows at all, rather than thirteen empty ones.
        QCOMPARE(empty.grid()->row_count(), 0);
        report_context context;
        QVERIFY(!contracts::show_monthly_print(empty, context));
        current_login() = test::admin_session(years_.current, 1, 1);
        current_login().current_fiscal_year = QStringLiteral("1403");
        contracts::monthly_comparison_screen screen(current_login());
        // The screen has already filled itself once, so rows added instead of replaced would make
        // 26.
        screen.calculate();
        QCOMPARE(screen.grid()->row_count(), 13);
    }

    // A company whose contracts' serials spread far apart is summed range
    // by range, side by side: a contract on either side of a range's edge
    // and the first and the last are each counted once, on its own side.
    void monthly_over_serial_ranges_data()
    {
        QTest::addColumn<int>("row");
        // The values are cast to qint64 in each row because Qt Test requires the data to have
        // exactly the column's type.
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("paid");
        QTest::newRow("the first contract") << 0 << qint64(1) << qint64(0);
        // Serial 60000 is a sale of 10 and 60001 a purchase of 20, so a contract taken into both
        // neighbouring ranges would double one of the figures.
        QTest::newRow("both sides of a range's edge") << 1 << qint64(10) << qint64(20);
        QTest::newRow("the next edge, one side") << 2 << qint64(0) << qint64(40 + 80);
        QTest::newRow("an ended contract left out") << 3 << qint64(0) << qint64(0);
        QTest::newRow("the last contract") << 4 << qint64(160) << qint64(0);
        QTest::newRow("the total") << 12 << qint64(1 + 10 + 160) << qint64(20 + 40 + 80);
    }

    void monthly_over_serial_ranges()
    {
        QFETCH(int, row);
        QFETCH(qint64, received);
        QFETCH(qint64, paid);
        // Called without a screen, so the company and the year are passed in and the login plays
        // no part. The figures are numbers, with 0 where the grid would show nothing.
        const std::vector<contracts::month_figures> months = contracts::monthly_comparison(*years_.current, 3, QStringLiteral("1403"));
        // A failed comparison leaves the test here, which keeps the indexing below within bounds
        // for rows up to 12.
        QCOMPARE(int(months.size()), 13);
        QCOMPARE(months[size_t(row)].received, received);
        QCOMPARE(months[size_t(row)].paid, paid);
    }

    // The probable receipts' totals of company 3, whose contracts spread
    // over many ranges of serials: each contract counted once, on its side.
    void totals_over_serial_ranges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("sum_res");
        QTest::addColumn<QString>("sum_pay");
        // Received is 1 + 10 + 160 = 171 and paid 20 + 40 + 80 = 140; the ended sale would have
        // raised the first to 491.
        QTest::newRow("the year, the ended contract out") << "1403/01/01" << "1403/12/29" << "171" << "140";
        QTest::newRow("both sides of a range's edge") << "1403/02/05" << "1403/02/06" << "10" << "20";
        // Paid is 40 + 80 = 120. The ended contract's 320 is dated between these bounds and must
        // not join the 160.
        QTest::newRow("the next edge and the last") << "1403/03/05" << "1403/05/05" << "160" << "120";
    }

    void totals_over_serial_ranges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, sum_res);
        QFETCH(QString, sum_pay);
        // Must come before run(), which hands the current login to the screen it builds.
        current_login() = test::admin_session(years_.current, 1, 3);
        current_login().current_fiscal_year = QStringLiteral("1403");
        auto screen = run(from, to);
        QVERIFY(screen);
        QCOMPARE(screen->total_text(QStringLiteral("sum_res")), sum_res);
        QCOMPARE(screen->total_text(QStringLiteral("sum_pay")), sum_pay);
    }

    // The fixed form: its 39 fields filled from the grid, the loss signed,
    // no detail rows, its own page settings, its window at 11700 x 7860
    // twips whatever the zoom.
    void monthly_print()
    {
        contracts::monthly_comparison_screen screen(current_login());
        report_context context;
        // A zoom that would change the size if the window followed it. It is put back right after
        // the window is made, before a failing check can leave the test.
        current_login().zoom_percent = 12;
        std::unique_ptr<QWidget> widget(contracts::show_monthly_print(screen, context));
        current_login().zoom_percent = 0;
        auto* preview = qobject_cast<report_preview*>(widget.get());
        QVERIFY(preview);
        // At 15 twips to the pixel this is 780 by 524 pixels.
        QCOMPARE(preview->size(), QSize(11700 / 15, 7860 / 15));
        const report_layout& layout = preview->form().layout();
        QVERIFY(!layout.band(band_kind::detail));
        int fields = 0;
        // The fields are named by row and column: the number after MONTH is the grid row plus one,
        // 13 being the total, and C0, C1 and C2 are the balance, the paid and the received amount.
        for (int n = 1; n <= 13; ++n)
            for (int k = 0; k < 3; ++k)
                if (layout.control(QStringLiteral("MONTH%1C%2").arg(n).arg(k)))
                    ++fields;
        // Finding all 39 also means that the controls read below exist, since their pointers are
        // used unchecked.
        QCOMPARE(fields, 39);
        QCOMPARE(layout.control(QStringLiteral("MONTH2C0"))->text, QStringLiteral("-430"));
        QCOMPARE(layout.control(QStringLiteral("MONTH2C1"))->text, QStringLiteral("3,000"));
        QCOMPARE(layout.control(QStringLiteral("MONTH2C2"))->text, QStringLiteral("2,570"));
        // The fourth month has no instalments, and the form keeps its zero empty as the grid does.
        QCOMPARE(layout.control(QStringLiteral("MONTH4C0"))->text, QString());
        QCOMPARE(layout.control(QStringLiteral("MONTH13C0"))->text, QStringLiteral("870"));
        QCOMPARE(layout.control(QStringLiteral("MONTH13C2"))->text, QStringLiteral("3,970"));
        QVERIFY(!preview->form().definition().restyle);
        QTemporaryDir dir;
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("months.pdf")));
        QVERIFY2(text.contains(QStringLiteral("-430")) && text.contains(QStringLiteral("3,970")), qPrintable(text));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included after it; without that the test does not link.
KAVON_DB_TEST_MAIN(tst_contract_schedule_reports)
#include "tst_contract_schedule_reports.moc"
