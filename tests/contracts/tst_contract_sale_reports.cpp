// The purchase details and the profit of sale contracts over two fiscal
// years on the engine under test: the purchase lines quoting the current
// contract from both years whoever sold them, the cost of the goods issued
// for each contract against its amount, the four totals, and their prints.
#include <QBrush>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "contracts/reports/contract_sale_reports.h"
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

// An invoice of `kind` with one line quoting `number`.
void invoice(connection& c, qint64 serial, int kind, const QString& person, const QString& number, const QVariant& quantity,
             qint64 amount, const test::row_values& head_more = {}, const test::row_values& line_more = {})
{
    test::row_values head{{"stock", "S1"}, {"factor", QStringLiteral("F%1").arg(serial)}, {"date", "1403/02/10"}};
    head.insert(head.end(), head_more.begin(), head_more.end());
    test::row_values line{{"fee", 2}};
    line.insert(line.end(), line_more.begin(), line_more.end());
    test::contract_invoice(c, serial, kind, person, number, QStringLiteral("P1"), quantity, amount, head, line);
}

// A stock issue of one line quoting `number` at cost `cost`.
void issue(connection& c, qint64 serial, const QString& person, const QString& number, double cost,
           const test::row_values& head_more = {})
{
    test::row_values head{{"person", person}, {"final", 1}, {"batel", 0}};
    head.insert(head.end(), head_more.begin(), head_more.end());
    test::stock_rows::document(c, 1, 2, serial, head);
    test::stock_rows::line(c, 1, 2, serial, 1, QStringLiteral("P1"), 1, {{"gharar", number}, {"O_fee", cost}});
}

} // namespace

class tst_contract_sale_reports : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    std::unique_ptr<kit::report_screen> open(kit::report_decl& decl) { return years_.report(decl); }

    static QString shown(kit::data_grid* grid, int row, const QString& field) { return test::grid_text(grid, row, field); }

    static int row_of(kit::data_grid* grid, const QString& number)
    {
        for (int r = 0; r < grid->row_count(); ++r)
            if (shown(grid, r, "number") == number)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        years_.open();
        connection& a = *years_.older;
        connection& b = *years_.current;
        for (connection* c : {&a, &b}) {
            test::party_rows::person(*c, 1, QStringLiteral("10"), QStringLiteral("احمدي"),
                                     {{"name", QStringLiteral("علي")}, {"no_person", 1}});
            test::party_rows::person(*c, 1, QStringLiteral("11"), QStringLiteral("شركت نور"), {{"no_person", 2}});
            test::party_rows::person(*c, 1, QStringLiteral("77"), QStringLiteral("فروشنده"), {{"no_person", 1}});
            test::stock_rows::item(*c, 1, QStringLiteral("P1"), QStringLiteral("پيچ"));
            test::stock_rows::warehouse(*c, 1, QStringLiteral("S1"), QStringLiteral("انبار مركزي"));
        }
        test::subject_contract_row(b, 1, QStringLiteral("C-1"), QStringLiteral("فروش"), QStringLiteral("10"), 1000000, QStringLiteral("1403/01/05"));
        test::subject_contract_row(b, 2, QStringLiteral("C-2"), QStringLiteral("فروش"), QStringLiteral("11"), 500000, QStringLiteral("1403/02/01"));
        test::subject_contract_row(b, 3, QStringLiteral("C-3"), QStringLiteral("فروش خدمات"), QStringLiteral("10"), 7, QStringLiteral("1403/02/02"));
        test::subject_contract_row(b, 4, QStringLiteral("C-4"), QStringLiteral("فروش"), QStringLiteral("10"), 9, QStringLiteral("1403/03/01"),
                 QStringLiteral("0"));
        test::subject_contract_row(b, 5, QStringLiteral("C-5"), QStringLiteral("فروش"), QStringLiteral("11"), 100, QStringLiteral("1403/03/02"));

        // Purchases for C-1: one in the older year from vendor 77 (1.5
        // units), one in this year from the buyer himself; a void, a
        // pass-through and an unfinal one are not listed; a sale is not a
        // purchase; C-3 is no sale contract.
        invoice(a, 1, 2, QStringLiteral("77"), QStringLiteral("C-1"), 1.5, 300, {{"date", "1402/11/01"}});
        invoice(b, 2, 2, QStringLiteral("10"), QStringLiteral("C-1"), 2, 400);
        invoice(b, 3, 2, QStringLiteral("77"), QStringLiteral("C-1"), 1, 1, {{"batel", 1}});
        invoice(b, 4, 2, QStringLiteral("77"), QStringLiteral("C-1"), 1, 2, {{"by_pass", 1}});
        invoice(b, 5, 2, QStringLiteral("77"), QStringLiteral("C-1"), 1, 3, {{"final", 0}});
        invoice(b, 6, 2, QStringLiteral("77"), QStringLiteral("C-3"), 1, 5);
        invoice(b, 7, 2, QStringLiteral("77"), QStringLiteral("C-2"), 4, 800);

        // Sales invoiced: C-1 200,000 in the older year; C-2 invoiced in full
        // with no issue; void, pass-through, unfinal, returned and another
        // party's invoices do not count.
        invoice(a, 11, 1, QStringLiteral("10"), QStringLiteral("C-1"), 1, 200000);
        invoice(b, 12, 1, QStringLiteral("11"), QStringLiteral("C-2"), 1, 500000);
        invoice(b, 13, 1, QStringLiteral("11"), QStringLiteral("C-2"), 1, 11, {{"batel", 1}});
        invoice(b, 14, 1, QStringLiteral("11"), QStringLiteral("C-2"), 1, 13, {{"by_pass", 1}});
        invoice(b, 15, 1, QStringLiteral("11"), QStringLiteral("C-2"), 1, 17, {{"final", 0}});
        invoice(b, 16, 5, QStringLiteral("11"), QStringLiteral("C-2"), 1, 19);
        invoice(b, 17, 1, QStringLiteral("10"), QStringLiteral("C-2"), 1, 23);

        // Issues: C-1 costs 700,000 + 500,000 over the two years (a loss);
        // another party's issue and an unfinal one do not count; C-5 costs
        // 40 of its 100.
        issue(a, 1, QStringLiteral("10"), QStringLiteral("C-1"), 700000);
        issue(b, 2, QStringLiteral("10"), QStringLiteral("C-1"), 500000);
        issue(b, 3, QStringLiteral("77"), QStringLiteral("C-1"), 29);
        issue(b, 4, QStringLiteral("10"), QStringLiteral("C-1"), 31, {{"final", 0}});
        issue(b, 5, QStringLiteral("11"), QStringLiteral("C-5"), 40);
    }

    void init() { session_.start(years_.current); }

    void cleanup() { session_.stop(); }

    // The final sale contracts listed at opening; each one's purchase
    // lines from both years, whoever sold them; another row's lines
    // replace them and coming back rebuilds them.
    void purchase_lines_follow_the_contract()
    {
        kit::report_decl decl = contracts::purchase_details_report();
        auto screen = open(decl);
        kit::data_grid* grid = screen->grid();
        QCOMPARE(grid->row_count(), 3);
        QCOMPARE(shown(grid, 0, "number"), QStringLiteral("C-1"));
        QCOMPARE(shown(grid, 0, "person_name"), QStringLiteral("احمدي علي"));
        QCOMPARE(shown(grid, 0, "mozoh"), QStringLiteral("موضوع C-1"));
        QCOMPARE(row_of(grid, QStringLiteral("C-3")), -1);
        QCOMPARE(row_of(grid, QStringLiteral("C-4")), -1);

        kit::data_grid* lines = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(lines->row_count(), 2);
        QCOMPARE(shown(lines, 0, "serial"), QStringLiteral("1"));
        QCOMPARE(shown(lines, 0, "year"), years_.older_year);
        QCOMPARE(shown(lines, 0, "quantity"), QStringLiteral("1.5"));
        QCOMPARE(shown(lines, 0, "part_name"), QStringLiteral("پيچ"));
        QCOMPARE(shown(lines, 0, "stock_name"), QStringLiteral("انبار مركزي"));
        QCOMPARE(shown(lines, 0, "factor"), QStringLiteral("F1"));
        QCOMPARE(shown(lines, 0, "person_name"), QStringLiteral("فروشنده"));
        QCOMPARE(shown(lines, 1, "serial"), QStringLiteral("2"));
        QCOMPARE(shown(lines, 1, "quantity"), QStringLiteral("2"));
        QCOMPARE(shown(lines, 1, "amount"), QStringLiteral("400"));

        grid->setCurrentIndex(grid->model()->index(row_of(grid, QStringLiteral("C-2")), 1));
        QCOMPARE(lines->row_count(), 1);
        QCOMPARE(shown(lines, 0, "amount"), QStringLiteral("800"));
        grid->setCurrentIndex(grid->model()->index(row_of(grid, QStringLiteral("C-5")), 1));
        QCOMPARE(lines->row_count(), 0);
        grid->setCurrentIndex(grid->model()->index(row_of(grid, QStringLiteral("C-1")), 1));
        QCOMPARE(lines->row_count(), 2);
    }

    // The lines print whenever they are listed, the contract echoed by
    // field, the quantity with its decimals and its totals; a contract
    // without purchases prints nothing.
    void purchase_print()
    {
        kit::report_decl decl = contracts::purchase_details_report();
        auto screen = open(decl);
        screen->year_grid()->setFocus();   // the focus elsewhere
        report_context context;
        QTemporaryDir dir;
        std::unique_ptr<QWidget> shown_print(kit::show_report_print(*screen, context, decl.prints[0]));
        auto* preview = qobject_cast<report_preview*>(shown_print.get());
        QVERIFY(preview);
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("lines.pdf")));
        QVERIFY2(text.contains(QStringLiteral("C-1")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1.5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("3.5")), qPrintable(text));   // the quantities' total
        QVERIFY2(text.contains(QStringLiteral("700")), qPrintable(text));   // the amounts' total
        kit::data_grid* grid = screen->grid();
        grid->setCurrentIndex(grid->model()->index(row_of(grid, QStringLiteral("C-5")), 1));
        QVERIFY(!kit::show_report_print(*screen, context, decl.prints[0]));
    }

    // Nothing runs at opening; the period is the contracts' first to last
    // date whatever the setting says.
    void profit_opens_without_a_run()
    {
        test::put_row(*years_.current, QStringLiteral("gharar_setup"), {{"company", 1}, {"date_report", 0}});
        kit::report_decl decl = contracts::profit_report();
        auto screen = open(decl);
        years_.current->exec(QStringLiteral("DELETE FROM gharar_setup"));
        QCOMPARE(screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1403/01/05"));
        QCOMPARE(screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1403/03/02"));
        QVERIFY(!screen->rows() || screen->grid()->row_count() == 0);
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), QString());
    }

    // Per contract: cost, invoiced and profit; a loss red and absolute.
    void profit_figures_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("tahod");
        QTest::addColumn<QString>("mandeh");
        QTest::addColumn<bool>("red");
        QTest::newRow("loss over two years") << "C-1" << "1,200,000" << "200,000" << "200,000" << true;
        QTest::newRow("no issue, invoiced in full") << "C-2" << "" << "500,000" << "500,000" << false;
        QTest::newRow("a cost below the amount") << "C-5" << "40" << "" << "60" << false;
    }

    void profit_figures()
    {
        QFETCH(QString, number);
        QFETCH(QString, fee);
        QFETCH(QString, tahod);
        QFETCH(QString, mandeh);
        QFETCH(bool, red);
        kit::report_decl decl = contracts::profit_report();
        auto screen = open(decl);
        QVERIFY(screen->calculate());
        kit::data_grid* grid = screen->grid();
        QCOMPARE(grid->row_count(), 3);
        const int r = row_of(grid, number);
        QVERIFY(r >= 0);
        QCOMPARE(shown(grid, r, "fee"), fee);
        QCOMPARE(shown(grid, r, "tahod"), tahod);
        QCOMPARE(shown(grid, r, "mandeh"), mandeh);
        const QVariant colour = grid->model()->index(r, 0).data(Qt::ForegroundRole);
        QCOMPARE(colour.isValid() && colour.value<QBrush>().color() == QColor(Qt::red), red);
    }

    // The four totals of a run, the loss signed; a period finding nothing
    // leaves them empty.
    void profit_totals()
    {
        kit::report_decl decl = contracts::profit_report();
        auto screen = open(decl);
        QVERIFY(screen->calculate());
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), QStringLiteral("1,500,100"));
        QCOMPARE(screen->total_text(QStringLiteral("sum_tahod")), QStringLiteral("700,000"));
        QCOMPARE(screen->total_text(QStringLiteral("sum_fee")), QStringLiteral("1,200,040"));
        QCOMPARE(screen->total_text(QStringLiteral("sum_mandeh")), QStringLiteral("300,060"));
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/01/04"));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->grid()->row_count(), 0);
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), QString());
        QCOMPARE(screen->total_text(QStringLiteral("sum_mandeh")), QString());
    }

    // The totals cover the contracts of the period alone, with what both
    // years hold for them.
    void profit_totals_follow_the_period_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("tahod");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("mandeh");
        QTest::newRow("one contract at a loss, invoiced in the older year")
            << "1403/01/01" << "1403/01/31" << "1,000,000" << "200,000" << "1,200,000" << "-200,000";
        QTest::newRow("two contracts of this year") << "1403/02/01" << "1403/03/30" << "500,100" << "500,000" << "40"
                                                    << "500,060";
    }

    void profit_totals_follow_the_period()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, money);
        QFETCH(QString, tahod);
        QFETCH(QString, fee);
        QFETCH(QString, mandeh);
        kit::report_decl decl = contracts::profit_report();
        auto screen = open(decl);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(from);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(to);
        QVERIFY(screen->calculate());
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), money);
        QCOMPARE(screen->total_text(QStringLiteral("sum_tahod")), tahod);
        QCOMPARE(screen->total_text(QStringLiteral("sum_fee")), fee);
        QCOMPARE(screen->total_text(QStringLiteral("sum_mandeh")), mandeh);
    }

    // Company 4 holds 500 contracts, 1001 .. 1500 of amount = serial: every
    // fourth a service sale, every tenth from the third not final; 1001 ..
    // 1450 dated in the first month (day by serial), the rest 1403/05/10. A
    // period holding most of the sales and one holding few list the same
    // contracts as their dates say, in serial order, the bounds included.
    static bool listed_sale(int serial) { return serial % 4 != 0 && serial % 10 != 3; }
    static QString spread_date(int serial)
    {
        return serial <= 1450 ? QStringLiteral("1403/01/%1").arg(serial % 28 + 1, 2, 10, QChar('0')) : QStringLiteral("1403/05/10");
    }

    void profit_lists_the_period_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("a month holding most sales") << "1403/01/01" << "1403/01/31";
        QTest::newRow("a month holding few") << "1403/05/01" << "1403/05/31";
        QTest::newRow("one day, both bounds") << "1403/01/06" << "1403/01/06";
        QTest::newRow("the bounds of the dense month") << "1403/01/02" << "1403/01/27";
        QTest::newRow("every date") << "1403/01/01" << "1403/12/29";
    }

    void profit_lists_the_period()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        connection& c = *years_.current;
        if (!c.scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad WHERE company = 4")).toInt()) {
            for (int serial = 1001; serial <= 1500; ++serial)
                test::contract_row(c, serial, QStringLiteral("S-%1").arg(serial),
                                   serial % 4 == 0 ? QStringLiteral("فروش خدمات") : QStringLiteral("فروش"), "10", serial,
                                   spread_date(serial),
                                   {{"company", 4}, {"final", serial % 10 == 3 ? QStringLiteral("0") : QStringLiteral("1")}});
        }
        std::vector<int> expected;
        qint64 money = 0;
        for (int serial = 1001; serial <= 1500; ++serial)
            if (listed_sale(serial) && spread_date(serial) >= from && spread_date(serial) <= to) {
                expected.push_back(serial);
                money += serial;
            }
        QVERIFY(!expected.empty());
        current_login() = test::admin_session(years_.current, 1, 4);
        kit::report_decl decl = contracts::profit_report();
        auto screen = open(decl);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(from);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(to);
        QVERIFY(screen->calculate());
        kit::data_grid* grid = screen->grid();
        QVERIFY(grid->row_count() > 0);
        const int shown_rows = std::min<int>(grid->row_count(), int(expected.size()));
        for (int r = 0; r < shown_rows; ++r)
            QCOMPARE(shown(grid, r, "number"), QStringLiteral("S-%1").arg(expected[size_t(r)]));
        QCOMPARE(screen->total_values().value(QStringLiteral("sum_money")).toLongLong(), money);
    }

    // A year whose database lacks the documents' tables is named and left
    // out of the totals; the others still sum.
    void profit_totals_without_a_year()
    {
        const QString bare = test::private_year(years_.server, true);
        kit::report_decl decl = contracts::profit_report();
        decl.year_list = [this, bare](login_state&) { return QStringList{years_.older_year, bare, years_.current_year}; };
        kit::report_screen screen(decl, current_login());
        QVERIFY(screen.calculate());
        QVERIFY(screen.partial());
        QCOMPARE(screen.years().failed(), QStringList{bare});
        QCOMPARE(screen.total_text(QStringLiteral("sum_tahod")), QStringLiteral("700,000"));
        QCOMPARE(screen.total_text(QStringLiteral("sum_fee")), QStringLiteral("1,200,040"));
        QCOMPARE(screen.total_text(QStringLiteral("sum_mandeh")), QStringLiteral("300,060"));
    }

    // The print keeps the loss's sign and the period.
    void profit_print()
    {
        kit::report_decl decl = contracts::profit_report();
        auto screen = open(decl);
        report_context context;
        QVERIFY(!kit::show_report_print(*screen, context, decl.prints[0]));   // nothing run yet
        QVERIFY(screen->calculate());
        QTemporaryDir dir;
        std::unique_ptr<QWidget> shown_print(kit::show_report_print(*screen, context, decl.prints[0]));
        auto* preview = qobject_cast<report_preview*>(shown_print.get());
        QVERIFY(preview);
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("profit.pdf")));
        QVERIFY2(text.contains(QStringLiteral("-200,000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1403/01/05")) && text.contains(QStringLiteral("1403/03/02")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("300,060")), qPrintable(text));
    }
};

KAVON_DB_TEST_MAIN(tst_contract_sale_reports)
#include "tst_contract_sale_reports.moc"
