// The film contract book, its project list and the film money reports at
// the widest amounts the contracts store, on the engine under test: every
// figure and sum exact to its last digit (none read through a double), a
// percent of the widest total computed wide, and a sum past an amount's
// range refused rather than wrapped.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "contracts/film/film_book.h"
#include "contracts/film/film_book_screen.h"
#include "contracts/film/film_ledger.h"
#include "contracts/film/film_money_reports.h"
#include "database/connection.h"
#include "database/amount_range.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_frame.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// The widest amount an amount box takes, eighteen nines: a double holds
// no more than fifteen or sixteen digits of it.
constexpr qint64 widest = 999'999'999'999'999'999LL;

// A payment to the party's detail account in the current year (vouchers 1
// and 2 open and close the year, and count for no payment).
void paid(connection& c, qint64 serial, const QString& account, qint64 debit, const QString& contract)
{
    test::ledger_rows::voucher(c, 1, serial, serial + 1000, {{"final", QStringLiteral("1")}, {"date", QStringLiteral("1403/03/01")}});
    test::ledger_rows::line(c, 1, serial, 1,
                            {{"number3", QStringLiteral("230")}, {"number4", QStringLiteral("0003")},
                             {"number5", account}, {"debit", debit}, {"gharar", contract}});
}

} // namespace

class tst_film_widest_amounts : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;
    // Every figure the test compares, by name, read once.
    QHash<QString, qint64> figures_;
    // The error number each refused reading gave (0: none).
    QHash<QString, qint64> refused_;

    kit::report_years book_years()
    {
        return kit::report_years::beside(*years_.current, years_.years());
    }

    contracts::film_book_run book(short company)
    {
        kit::report_years years = book_years();
        return contracts::read_film_book(*years_.current, company, years, {});
    }

    void read_book()
    {
        const contracts::film_book_run run = book(1);
        for (const contracts::film_book_row& r : run.rows) {
            const QString at = QStringLiteral("book ") + r.number + u' ';
            figures_.insert(at + "money", r.money);
            figures_.insert(at + "center_money_only", r.center_money_only);
            figures_.insert(at + "motam", r.motam);
            figures_.insert(at + "center_money", r.center_money);
            figures_.insert(at + "debit", r.debit);
            figures_.insert(at + "khales", r.khales);
            figures_.insert(at + "mandeh", r.mandeh);
        }
        const contracts::film_book_sums& s = run.sums;
        figures_.insert("book sum money", s.money);
        figures_.insert("book sum arzyabi", s.arzyabi);
        figures_.insert("book sum center_money_only", s.center_money_only);
        figures_.insert("book sum motam", s.motam);
        figures_.insert("book sum center_money", s.center_money);
        figures_.insert("book sum debit", s.debit);
        figures_.insert("book sum khales", s.khales);
        figures_.insert("book sum mandeh", s.mandeh);

        kit::report_years years = book_years();
        const contracts::film_book_source source(*years_.current, 1, years, {});
        for (const contracts::film_project_line& l : contracts::film_project_list(source, years, 1)) {
            const QString at = QStringLiteral("project ") + l.book.number + u' ';
            figures_.insert(at + "total", l.project.total);
            figures_.insert(at + "payments", l.project.payments);
            figures_.insert(at + "mandeh", l.project.mandeh);
            figures_.insert(at + "money_projeh", l.project.money_projeh);
            figures_.insert(at + "paid_percent", qint64(qRound64(l.project.paid_percent.toDouble() * 100)));
        }
    }

    void read_report(const kit::report_decl& decl, const QString& name, const QStringList& columns)
    {
        auto screen = years_.report(const_cast<kit::report_decl&>(decl));
        screen->panel()->box_as<persian_date_edit>("mdate1")->set_date_text("1403/01/01");
        screen->panel()->box_as<persian_date_edit>("mdate2")->set_date_text("1403/12/29");
        QVERIFY(screen->calculate());
        kit::data_grid* grid = screen->grid();
        qint64 rows = 0;
        for (int r = 0; r < grid->row_count(); ++r) {
            grid->setCurrentIndex(grid->model()->index(r, 0));
            const QVariantMap row = screen->current_row();
            const QString at = name + u' ' + row.value("number").toString().trimmed() + u' ';
            for (const QString& c : columns) {
                // Held as a whole number (a server's may be unsigned), not a
                // double.
                QVERIFY2(row.value(c).typeId() == QMetaType::LongLong || row.value(c).typeId() == QMetaType::ULongLong,
                         qPrintable(at + c));
                figures_.insert(at + c, row.value(c).toLongLong());
            }
            ++rows;
        }
        figures_.insert(name + " rows", rows);
        // The grid's total of a column, as its sum label adds it up.
        const auto sum = std::find_if(decl.columns.begin(), decl.columns.end(),
                                      [](const kit::report_column& k) { return k.name == QStringLiteral("sum"); });
        figures_.insert(name + " total sum", kit::column_total(*grid->model(), int(sum - decl.columns.begin())));
    }

    // The error number of `read` (0: it read).
    template <typename Read>
    static qint64 refusal_of(Read read)
    {
        try {
            read();
        } catch (const db_error& e) {
            return e.number();
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        years_.open(test::contract_report_tables(
            {"gharar_sanad_mot", "gharar_sanad_sharakat", "gharar_sanad_pardakhat", "gharar_sanad_zamanat",
             "gharar_sanad_aghsat", "hasab_sanad", "hasab_sanad_radif", "hasab_setup", "list_group", "list_desc",
             "tables_status", "center", "projeh", "file_setup", "center_setup", "projeh_setup"}));
        for (connection* c : {years_.older.get(), years_.current.get()})
            test::ledger_rows::setup(*c, 1, {{"open_sanad", 1}, {"end_sanad", 2}});
        connection& c = *years_.current;
        test::party_rows::person(c, 1, "11", "فيلمساز", {{"hasab", QStringLiteral("5001")}});
        test::party_rows::person(c, 1, "12", "كارگردان", {{"hasab", QStringLiteral("5002")}});
        // W-1: the widest centre share, the widest supplement, a percent of
        // the widest total; paid the widest amount through the ledger.
        test::contract_row(c, 1, "W-1", "مستند", "11", widest, "1403/02/01",
                           {{"center_money", widest}, {"percent_projeh", 40}, {"film_name", "باران"}});
        test::put_row(c, "gharar_sanad_mot",
                      {{"serial", 1}, {"company", 1}, {"center_money_mot1", QStringLiteral("9999999999999.99")}});
        test::put_row(c, "gharar_sanad_sharakat",
                      {{"serial", 1}, {"company", 1}, {"place", QStringLiteral("مركز")}, {"darcad", 60}, {"radif", 1}});
        paid(c, 10, "5001", widest, "W-1");
        test::put_row(c, "gharar_sanad_pardakhat", {{"serial", 1}, {"company", 1}, {"money", widest}, {"radif", 1}});
        test::treasury_rows::document(c, 1, 4, 1, {{"gharar", QStringLiteral("W-1")}, {"money_pay", 2}, {"batel", 0}, {"radif", 1}});
        // W-2: the widest valuation beside the widest own share, a whole
        // percent of it; nothing paid.
        test::contract_row(c, 2, "W-2", "مستند", "12", widest, "1403/02/02",
                           {{"center_money", widest}, {"arzyabi", widest}, {"percent_projeh", 100}, {"film_name", "برف"}});
        // Company 2: ten of the widest, whose sum no amount holds.
        for (int n = 1; n <= 10; ++n)
            test::contract_row(c, 100 + n, QStringLiteral("X-%1").arg(n), "مستند", "21", widest, "1403/02/01",
                               {{"company", 2}, {"center_money", widest}});

        session_.start(years_.current);
        read_book();
        read_report(contracts::film_money_report(), "money", {"center_money", "mot", "sum", "money_pay", "mandeh"});
        read_report(contracts::film_discrepancy_report(), "discrepancy",
                    {"sum", "money_pay_nagad", "money_pay_mali", "mandeh"});
        session_.stop();
        refused_.insert("book of company 2", refusal_of([&] { book(2); }));
    }

    void cleanupTestCase() { session_.stop(); }

    void figures_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<qint64>("expected");
        const qint64 supplement = 10'000'000'000'000LL;   // 9,999,999,999,999.99 rounded
        const qint64 w1_total = widest + supplement;        // 1,000,009,999,999,999,999
        const qint64 w2_total = 2 * widest;                 // valuation + own share
        // The book's rows: each amount as stored, each figure of them.
        QTest::newRow("book W-1 money") << "book W-1 money" << widest;
        QTest::newRow("book W-1 centre share") << "book W-1 center_money_only" << widest;
        QTest::newRow("book W-1 supplements") << "book W-1 motam" << supplement;
        QTest::newRow("book W-1 total") << "book W-1 center_money" << w1_total;
        QTest::newRow("book W-1 paid") << "book W-1 debit" << widest;
        QTest::newRow("book W-1 net") << "book W-1 khales" << widest;
        QTest::newRow("book W-1 remaining") << "book W-1 mandeh" << supplement;
        QTest::newRow("book W-2 total") << "book W-2 center_money" << w2_total;
        QTest::newRow("book W-2 remaining") << "book W-2 mandeh" << w2_total;
        // The book's sums over both contracts.
        QTest::newRow("book sum money") << "book sum money" << 2 * widest;
        QTest::newRow("book sum valuation") << "book sum arzyabi" << widest;
        QTest::newRow("book sum centre share") << "book sum center_money_only" << 2 * widest;
        QTest::newRow("book sum supplements") << "book sum motam" << supplement;
        QTest::newRow("book sum total") << "book sum center_money" << 3 * widest + supplement;
        QTest::newRow("book sum paid") << "book sum debit" << widest;
        QTest::newRow("book sum net") << "book sum khales" << widest;
        QTest::newRow("book sum remaining") << "book sum mandeh" << 2 * widest + supplement;
        // The project list: the rial progress is a percent of the widest
        // total, computed wide (40 % of W-1's total, the whole of W-2's).
        QTest::newRow("project W-1 total") << "project W-1 total" << w1_total;
        QTest::newRow("project W-1 payments") << "project W-1 payments" << widest;
        QTest::newRow("project W-1 remaining") << "project W-1 mandeh" << supplement;
        QTest::newRow("project W-1 progress") << "project W-1 money_projeh" << qint64(400'003'999'999'999'999LL);
        QTest::newRow("project W-1 paid percent") << "project W-1 paid_percent" << qint64(10000);
        QTest::newRow("project W-2 progress") << "project W-2 money_projeh" << w2_total;
        QTest::newRow("project W-2 paid percent") << "project W-2 paid_percent" << qint64(0);
        // The financial report: the contract, its supplements, the paid
        // (recorded before and by cheque) and the remainder.
        QTest::newRow("money rows") << "money rows" << qint64(2);
        QTest::newRow("money W-1 amount") << "money W-1 center_money" << widest;
        QTest::newRow("money W-1 supplements") << "money W-1 mot" << supplement;
        QTest::newRow("money W-1 sum") << "money W-1 sum" << w1_total;
        QTest::newRow("money W-1 paid") << "money W-1 money_pay" << widest + 2;
        QTest::newRow("money W-1 remaining") << "money W-1 mandeh" << supplement - 2;
        QTest::newRow("money W-2 remaining") << "money W-2 mandeh" << widest;
        QTest::newRow("money total of a column") << "money total sum" << w1_total + widest;
        // The discrepancy report: the treasury's side against the ledger's.
        QTest::newRow("discrepancy W-1 treasury") << "discrepancy W-1 money_pay_nagad" << widest + 2;
        QTest::newRow("discrepancy W-1 ledger") << "discrepancy W-1 money_pay_mali" << 2 * widest;
        QTest::newRow("discrepancy W-1 difference") << "discrepancy W-1 mandeh" << 2 - widest;
        QTest::newRow("discrepancy W-2 sum") << "discrepancy W-2 sum" << widest;
        QTest::newRow("discrepancy total of a column") << "discrepancy total sum" << w1_total + widest;
    }
    void figures()
    {
        QFETCH(QString, figure);
        QFETCH(qint64, expected);
        QVERIFY2(figures_.contains(figure), qPrintable(figure));
        QCOMPARE(figures_.value(figure), expected);
    }

    // A sum past an amount's range is refused on both engines alike, never
    // wrapped into a wrong figure.
    void past_the_range_refused()
    {
        QCOMPARE(refused_.value("book of company 2"), qint64(amount_range_error));
    }

    // The book screen says so plainly in the real message form (no error
    // report, no number) and shows no figure of the run.
    void book_screen_says_the_range_plainly()
    {
        install_error_reporter();
        current_login() = test::admin_session(years_.current, 1, 2);
        current_login().current_fiscal_year = years_.current_year;
        current_login().today_persian = years_.current_year + QStringLiteral("/12/29");
        const QStringList all = years_.years();
        contracts::film_book_screen screen(current_login(), [all](login_state&) { return all; });
        screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
        screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
        // The message form closed from a timer as its Exit button closes it,
        // once it is up (the run's progress may come up first).
        QStringList said;
        QSet<QWidget*> closed;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* form = QApplication::activeModalWidget();
            auto* exit = form ? form->findChild<QPushButton*>(QStringLiteral("ansaraf")) : nullptr;
            const auto* text = form ? form->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
            if (!exit || !text || closed.contains(form))
                return;
            closed.insert(form);
            said << text->text().trimmed();
            exit->click();
        });
        poll.start(10);
        QVERIFY(!screen.calculate());
        QCOMPARE(said, QStringList{amount_range_text.trimmed()});
    }
};

KAVON_DB_TEST_MAIN(tst_film_widest_amounts)
#include "tst_film_widest_amounts.moc"
