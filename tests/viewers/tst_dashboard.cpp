// The financial dashboard: each figure of two companies, with and without
// the next fiscal year; the settlement rules (a cheque in state 7 by its
// hand-over mark, next-year returns), a company without pay slips, the
// companies the user may see, switching back, a failing step; and the
// screen's rules and window (fixed rows, captions, enlarging, typed names).
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/support/gui_test.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "access/user_repository.h"
#include "kit/grid/data_grid.h"
#include "services/login_state.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/dashboard/dashboard_figures.h"
#include "viewers/dashboard/dashboard_rules.h"
#include "viewers/dashboard/dashboard_window.h"

using namespace kavon;
using namespace kavon::test;
using namespace kavon::viewers::dashboard;

namespace {

// The tables the figures of one year are read from. The tests that drop a table build their own
// databases from the same list, so a table a new figure needs is added here once.
const QStringList dashboard_tables = {
    QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
    QStringLiteral("sale_book"),   QStringLiteral("file_person"),       QStringLiteral("nagad_sanad"),
    QStringLiteral("nagad_sanad_factor"), QStringLiteral("nagad_bank"), QStringLiteral("person_hogog"),
    QStringLiteral("tolid_generate"), QStringLiteral("stock_part"),     QStringLiteral("company"),
    QStringLiteral("carbar"),      QStringLiteral("carbar_report")};

// Dates are texts of fixed width, year first, so comparing them as text orders them by day. This
// one lies between the next year's receipt of 1404/01/15, which counts, and the documents of
// 1404/02/01 and later.
const QString cut_off = QStringLiteral("1404/01/20");
const QString manager = QStringLiteral("مدير");

using kv = row_values;

// `plain` is the amount before tax and `taxed` the one with it; the trade figures give both, the
// debts use the taxed one. Returns are passed negative.
void sale(connection& c, short company, int kind, qint64 serial, const QString& factor, const QString& person,
          const QString& date, qint64 plain, qint64 taxed, const kv& more = {})
{
    kv values{{QStringLiteral("factor"), factor}, {QStringLiteral("person"), person}, {QStringLiteral("date"), date},
              {QStringLiteral("final"), 1},       {QStringLiteral("sum_amount"), plain},
              {QStringLiteral("sum_amount_f"), taxed}};
    // `more` goes after the defaults, and F3 gives "final" a second time. The expected totals
    // leave F3 out, so the later value has to win over the default 1.
    values.insert(values.end(), more.begin(), more.end());
    trade_rows::document(c, company, kind, serial, values);
}

// Makes a final document; kinds 1 and 2 serve as cash in and out, 3 and 4 as cheques received and
// paid. Its settlements are written apart, with the same serial and kind.
void treasury(connection& c, short company, int kind, qint64 serial, const QString& date, const kv& more)
{
    kv values{{QStringLiteral("date"), date}, {QStringLiteral("final"), QStringLiteral("1")}};
    values.insert(values.end(), more.begin(), more.end());
    treasury_rows::document(c, company, kind, serial, values);
}

// Company 1: two parties with open sales invoices, one with an open
// purchase invoice, banks, treasury documents, pay slips, accounts and a
// produced item. Company 2: one small debtor, no pay slips.
void seed_this_year(connection& c, int vagozar)
{
    // Both companies hold an invoice numbered F1, so a figure that matched by number without the
    // company would mix them.
    company_rows::company(c, 1, QStringLiteral("شركت يكم"));
    company_rows::company(c, 2, QStringLiteral("شركت دوم"));
    party_rows::person(c, 1, QStringLiteral("p1"), QStringLiteral("احمدي"), {{QStringLiteral("name"), QStringLiteral("علي")}});
    party_rows::person(c, 1, QStringLiteral("p2"), QStringLiteral("بهرامي"));
    party_rows::person(c, 2, QStringLiteral("p3"), QStringLiteral("كريمي"));

    // The 10 of "car" is taken off the debt of p1, though no document of its own stands for it.
    sale(c, 1, 1, 1, QStringLiteral("F1"), QStringLiteral("p1"), QStringLiteral("1403/02/01"), 1000, 1090,
         {{QStringLiteral("car"), 10}});
    // Left out of the debts, which stop at the cut-off, but part of the sales totals and of the
    // last invoices, which do not.
    sale(c, 1, 1, 2, QStringLiteral("F2"), QStringLiteral("p1"), QStringLiteral("1404/02/01"), 800, 872);   // after the cut-off
    sale(c, 1, 1, 3, QStringLiteral("F3"), QStringLiteral("p2"), QStringLiteral("1403/03/01"), 450, 500,
         {{QStringLiteral("final"), 0}});
    // Of the final invoices, this alone has a tax id, so it is the one shown as sent.
    sale(c, 1, 1, 4, QStringLiteral("F4"), QStringLiteral("p2"), QStringLiteral("1403/03/02"), 1800, 2000,
         {{QStringLiteral("taxid"), QStringLiteral("A1")}});
    // Marked as settled: it stays in the sales total with 763 but is no debt. If it were one, p2
    // would stand at 2,763 instead of 2,000.
    sale(c, 1, 1, 5, QStringLiteral("F5"), QStringLiteral("p2"), QStringLiteral("1403/03/03"), 700, 763,
         {{QStringLiteral("money_ok"), 1}});
    // Void, and large enough that any figure that took it in would be far off.
    sale(c, 1, 1, 9, QStringLiteral("F9"), QStringLiteral("p2"), QStringLiteral("1403/03/04"), 5000, 5000,
         {{QStringLiteral("batel"), 1}});
    // A sales return with a number of its own; its 109 lowers the whole debt of p1, not that of a
    // named invoice.
    sale(c, 1, 7, 6, QStringLiteral("R1"), QStringLiteral("p1"), QStringLiteral("1403/03/05"), -100, -109);
    // Its serial 10 matters as much as its number K1: settlements name a purchase by serial, while
    // the next year's returns name it by number.
    sale(c, 1, 2, 10, QStringLiteral("K1"), QStringLiteral("p2"), QStringLiteral("1403/02/02"), 3000, 3270);
    sale(c, 1, 8, 11, QStringLiteral("KR1"), QStringLiteral("p2"), QStringLiteral("1403/02/03"), -250, -270);
    sale(c, 2, 1, 20, QStringLiteral("F1"), QStringLiteral("p3"), QStringLiteral("1403/02/01"), 50, 55);

    // The branch has blanks on both sides, which the shown name "ملت,مرکزي,123" must have lost.
    treasury_rows::bank(c, 1, 1, QStringLiteral("ملت"), {{QStringLiteral("shoab"), QStringLiteral(" مرکزي ")},
                                                        {QStringLiteral("num_hasab"), QStringLiteral("123")},
                                                        {QStringLiteral("first_inventory"), 1000}});
    // No opening amount and no documents: the bank must still be listed, with 0.
    treasury_rows::bank(c, 1, 2, QStringLiteral("صندوق"), {});
    treasury(c, 1, 1, 100, QStringLiteral("1403/03/01"), {{QStringLiteral("money_res"), 400}, {QStringLiteral("bank"), 1}});
    // Sales are settled by invoice number, so "forosh" holds F1 and not the serial 1.
    treasury_rows::settlement(c, 1, 100, 1, {{QStringLiteral("forosh"), QStringLiteral("F1")}, {QStringLiteral("amount"), 400}});
    // A cheque in state 7. Whether its 200 lowers or raises the debt of p2 is left to `vagozar` on
    // the settlement row, which the tests pass in.
    treasury(c, 1, 3, 101, QStringLiteral("1403/03/02"),
             {{QStringLiteral("money_res"), 200}, {QStringLiteral("situation"), 7}, {QStringLiteral("check_hasab"), QStringLiteral("C1")}});
    treasury_rows::settlement(c, 1, 101, 3,
                              {{QStringLiteral("forosh"), QStringLiteral("F4")}, {QStringLiteral("amount"), 200},
                               {QStringLiteral("number_check"), QStringLiteral("C1")}, {QStringLiteral("vagozar"), vagozar}});
    // Not marked as cashed, so it is listed among the cheques paid. It settles 900 of K1 all the
    // same: the debt to p2 falls when the cheque is given, not when it is cashed.
    treasury(c, 1, 4, 102, QStringLiteral("1403/03/03"),
             {{QStringLiteral("money_pay"), 900}, {QStringLiteral("person"), QStringLiteral("p2")},
              {QStringLiteral("resead_date"), QStringLiteral("1403/07/01")}, {QStringLiteral("check_hasab"), QStringLiteral("C2")}});
    treasury_rows::settlement(c, 1, 102, 4,
                              {{QStringLiteral("kharid"), QStringLiteral("10")}, {QStringLiteral("amount"), 900},
                               {QStringLiteral("number_check"), QStringLiteral("C2")}});
    // In state 1 the cheque is listed as received, but its 300 is not yet in the balance of bank
    // 1.
    treasury(c, 1, 3, 103, QStringLiteral("1403/03/04"),
             {{QStringLiteral("money_res"), 300}, {QStringLiteral("situation"), 1}, {QStringLiteral("bank"), 1},
              {QStringLiteral("person"), QStringLiteral("p1")}});
    treasury(c, 1, 2, 104, QStringLiteral("1403/04/01"), {{QStringLiteral("money_pay"), 150}, {QStringLiteral("bank"), 1}});
    // This void document and the next one, dated after the cut-off, name bank 1, so either would
    // show in its balance.
    treasury(c, 1, 1, 105, QStringLiteral("1403/04/02"),
             {{QStringLiteral("money_res"), 999}, {QStringLiteral("bank"), 1}, {QStringLiteral("batel"), 1}});
    treasury(c, 1, 1, 106, QStringLiteral("1404/02/01"), {{QStringLiteral("money_res"), 50}, {QStringLiteral("bank"), 1}});
    // "vosol" 1 marks it as cashed: it leaves the list of cheques paid and takes its 600 from the
    // bank.
    treasury(c, 1, 4, 107, QStringLiteral("1403/04/03"),
             {{QStringLiteral("money_pay"), 600}, {QStringLiteral("vosol"), 1}, {QStringLiteral("bank"), 1}});

    // The same amounts on each slip make the totals plain multiples: three slips give 3 x 100 =
    // 300 net. e1 has two of them, so persons and slips count differently.
    const kv slip{{QStringLiteral("khales"), 100},  {QStringLiteral("sum_maliat"), 10},  {QStringLiteral("bimeh23"), 23},
                  {QStringLiteral("bimeh7"), 7},    {QStringLiteral("sum_add_work"), 5}, {QStringLiteral("sum_adding"), 3}};
    payroll_rows::slip(c, 1, QStringLiteral("e1"), 1, slip);
    payroll_rows::slip(c, 1, QStringLiteral("e1"), 2, slip);
    payroll_rows::slip(c, 1, QStringLiteral("e2"), 2, slip);

    // Of the three accounts, 0002 carries no person and must stay out of the person balances,
    // although it has a line in the final voucher.
    ledger_rows::account(c, 1, 5, QString(), QString(), QStringLiteral("0001"), QStringLiteral("احمدي"),
                         {{QStringLiteral("person"), QStringLiteral("p1")}});
    ledger_rows::account(c, 1, 5, QString(), QString(), QStringLiteral("0002"), QStringLiteral("بدون شخص"), {});
    ledger_rows::account(c, 1, 5, QString(), QString(), QStringLiteral("0004"), QStringLiteral("بهرامي"),
                         {{QStringLiteral("person"), QStringLiteral("p2")}});
    ledger_rows::voucher(c, 1, 1, 1, {{QStringLiteral("final"), QStringLiteral("1")}});
    ledger_rows::voucher(c, 1, 2, 2, {{QStringLiteral("final"), QStringLiteral("0")}});
    // Binds each line to a fifth-level account by number; the upper levels are left out, as they
    // are empty in the accounts too.
    const auto line = [&](qint64 voucher, int radif, const QString& number5, qint64 debit, qint64 credit) {
        ledger_rows::line(c, 1, voucher, radif,
                          {{QStringLiteral("number5"), number5}, {QStringLiteral("debit"), debit}, {QStringLiteral("credit"), credit}});
    };
    // 0001 ends at 1000 - 1500 = -500 and 0004 at 700 - 200 = 500, one balance on each side.
    line(1, 1, QStringLiteral("0001"), 1000, 0);
    line(1, 2, QStringLiteral("0001"), 0, 1500);
    line(1, 3, QStringLiteral("0002"), 50, 0);
    line(1, 4, QStringLiteral("0004"), 700, 200);
    line(2, 1, QStringLiteral("0004"), 10000, 0);   // a draft voucher counts for nobody

    production_rows::part(c, 1, QStringLiteral("P1"), QStringLiteral("محصول الف"));
    production_rows::part(c, 1, QStringLiteral("P2"), QStringLiteral("بدون توليد"));
    // Two cards for one item, so the list of products must name P1 once; P2 has no card and is
    // left out.
    production_rows::card(c, 1, 1, QStringLiteral("P1"));
    production_rows::card(c, 1, 2, QStringLiteral("P1"));
}

// The next year: a sales return of F1 dated after the cut-off (counts), a
// receipt for F1 before the cut-off (counts) and one after (not); purchase
// returns of K1 before (counts) and after (not) the cut-off.
void seed_next_year(connection& n)
{
    // Returns are tied to last year's invoice by its number F1. The late date does not matter for
    // a sales return, while the purchase return dated 1404/02/05 below is dropped for its date.
    sale(n, 1, 5, 1, QStringLiteral("F1"), QStringLiteral("p1"), QStringLiteral("1404/02/01"), -45, -50);
    sale(n, 1, 6, 2, QStringLiteral("K1"), QStringLiteral("p2"), QStringLiteral("1404/01/05"), -28, -30);
    sale(n, 1, 6, 3, QStringLiteral("K1"), QStringLiteral("p2"), QStringLiteral("1404/02/05"), -90, -99);
    treasury(n, 1, 1, 500, QStringLiteral("1404/01/15"), {{QStringLiteral("money_res"), 100}});
    // Year -1 marks the settlement as one for an invoice of the year before; F1 is looked up
    // there, not among this database's own documents.
    treasury_rows::settlement(n, 1, 500, 1,
                              {{QStringLiteral("forosh"), QStringLiteral("F1")}, {QStringLiteral("amount"), 100}, {QStringLiteral("year"), -1}});
    treasury(n, 1, 1, 501, QStringLiteral("1404/03/01"), {{QStringLiteral("money_res"), 77}});
    treasury_rows::settlement(n, 1, 501, 1,
                              {{QStringLiteral("forosh"), QStringLiteral("F1")}, {QStringLiteral("amount"), 77}, {QStringLiteral("year"), -1}});
    treasury(n, 1, 2, 502, QStringLiteral("1404/01/16"), {{QStringLiteral("money_pay"), 40}});
    // The purchase is named by the serial it has in the year before, 10 for K1.
    treasury_rows::settlement(n, 1, 502, 2,
                              {{QStringLiteral("kharid"), QStringLiteral("10")}, {QStringLiteral("amount"), 40}, {QStringLiteral("year"), -1}});
}

// Company 3: the keys and the names the lists match by. q1 holds two open
// invoices that share the number G1, settled once by 100 and once by a row
// whose document carries another cheque number; q2 stands on both sides;
// q9 is no party of the company. Two received cheques, one of q9.
void seed_matching(connection& c)
{
    party_rows::person(c, 3, QStringLiteral("q1"), QStringLiteral("الف"));
    party_rows::person(c, 3, QStringLiteral("q2"), QStringLiteral("ب"));
    const QString day = QStringLiteral("1403/05/01");
    // Two invoices under one number: a plain join of invoices and settlements on the number would
    // count the receipt of 100 twice and leave 300 instead of 400.
    sale(c, 3, 1, 30, QStringLiteral("G1"), QStringLiteral("q1"), day, 300, 300);
    sale(c, 3, 1, 31, QStringLiteral("G1"), QStringLiteral("q1"), day, 200, 200);
    sale(c, 3, 1, 32, QStringLiteral("G2"), QStringLiteral("q2"), day, 700, 700);
    sale(c, 3, 2, 33, QStringLiteral("B1"), QStringLiteral("q2"), day, 500, 500);
    sale(c, 3, 1, 34, QStringLiteral("G9"), QStringLiteral("q9"), day, 900, 900);
    // Nothing but the defaults: the settlement below carries the amount, so the debt does not need
    // one in the document.
    treasury(c, 3, 1, 40, day, {});
    treasury_rows::settlement(c, 3, 40, 1, {{QStringLiteral("forosh"), QStringLiteral("G1")}, {QStringLiteral("amount"), 100}});
    // The document has cheque C7 and its settlement C8. As they differ, the 80 does not count: q1
    // has received 100, not 180. The document itself is still listed as received.
    treasury(c, 3, 3, 41, day,
             {{QStringLiteral("situation"), 1}, {QStringLiteral("check_hasab"), QStringLiteral("C7")},
              {QStringLiteral("money_res"), 80}, {QStringLiteral("person"), QStringLiteral("q9")}});
    treasury_rows::settlement(c, 3, 41, 3,
                              {{QStringLiteral("forosh"), QStringLiteral("G1")}, {QStringLiteral("amount"), 80},
                               {QStringLiteral("number_check"), QStringLiteral("C8")}});
    // State 2 is listed like state 1. The date is that of document 41, so between the two only the
    // serial is left to order them.
    treasury(c, 3, 3, 42, day,
             {{QStringLiteral("situation"), 2}, {QStringLiteral("money_res"), 10}, {QStringLiteral("person"), QStringLiteral("q1")}});
    treasury(c, 3, 2, 43, day, {});
    treasury_rows::settlement(c, 3, 43, 2, {{QStringLiteral("kharid"), QStringLiteral("33")}, {QStringLiteral("amount"), 60}});
}

// Saves through user_repository, so users and rights are stored the way the program stores them.
// Each call gives one company's user; the same name in two companies takes two calls.
void add_user(connection& c, short company, const QString& name, bool right, bool disabled = false)
{
    user_record u;
    u.name = name;
    u.company = company;
    // The field works against its name here: 1 is set for a disabled user and 0 for one who may
    // work.
    u.settings.active = disabled ? 1 : 0;
    // The parent menu is given in both cases, so a user without the dashboard right still has a
    // right, just not the one looked for.
    u.menu_rights.push_back({QStringLiteral("عنوان"), QStringLiteral("menu_amkan")});
    if (right)
        u.menu_rights.push_back({QStringLiteral("داشبورد"), QStringLiteral("menu_amkan_dashbord")});
    user_repository(c).save(u, QStringLiteral("12345"));
}

// Finds a party by key, so the tests need not rely on its place in the list. The pointer goes into
// the caller's vector and is good only as long as that stands; null means the party is not listed.
const party_balance* party(const std::vector<party_balance>& list, const QString& person)
{
    for (const party_balance& p : list)
        if (p.person == person)
            return &p;
    return nullptr;
}

} // namespace

// Two databases stand in for two fiscal years: conn_ for the year shown, next_ for the one after
// it. Both are made once, and there is no init(), so each test that uses them starts with seed().
// Tests that drop tables make databases of their own. The later tests go from the figures to the
// rules and then to the window, which reads the same seeded rows.
class tst_dashboard : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_, next_;
    // One fixture for each database, declared after the connections and so destroyed before them.
    tables_fixture here_, there_;

    // Wipes both databases before filling them, since the documents have fixed serials. `vagozar`
    // goes to the cheque in state 7; leaving it at 0 makes that cheque a receipt.
    void seed(int vagozar = 0)
    {
        here_.wipe();
        there_.wipe();
        seed_this_year(*conn_, vagozar);
        seed_next_year(*next_);
    }

    // The next year is lent as a plain pointer; null means that there is none, and the figures are
    // then this year's alone.
    dashboard_figures figures(short company, bool with_next)
    {
        return refresh_dashboard(*conn_, {company, cut_off, with_next ? next_.get() : nullptr});
    }

private slots:
    void initTestCase()
    {
        conn_ = fresh_database();
        next_ = fresh_database();
        here_.create(*conn_, dashboard_tables);
        // The next year gets just these three tables. The runs with it still expect ok(), so
        // nothing more may be read from there without adding the table here.
        there_.create(*next_, {QStringLiteral("sale_book"), QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor")});
    }

    // The figures that do not depend on the next year.
    void the_figures_of_the_year()
    {
        // Run without the next year, so the expected numbers follow from seed_this_year() alone.
        seed();
        const dashboard_figures f = figures(1, false);
        QVERIFY(f.ok());

        QCOMPARE(f.products.size(), size_t(1));
        QCOMPARE(f.products[0].name, QStringLiteral("محصول الف"));

        // Person accounts: a credit balance is shown positive on its side.
        QCOMPARE(f.person_balances.size(), size_t(2));
        // Account 0001 is overdrawn by 500: the amount stands in the credit column without a sign,
        // and the debit column stays 0.
        QCOMPARE(f.person_balances[0].number, QStringLiteral("0001"));
        QCOMPARE(f.person_balances[0].mandeh_credit, 500);
        QCOMPARE(f.person_balances[0].mandeh_debit, 0);
        // The turnover of 700 is kept beside the balance of 500, and the 10,000 of the draft
        // voucher is in neither.
        QCOMPARE(f.person_balances[1].debit, 700);
        QCOMPARE(f.person_balances[1].mandeh_debit, 500);

        // Received documents in state 1 or 2, cheques paid not cashed.
        QCOMPARE(f.received.size(), size_t(1));
        // Of the two cheques received, 101 is in state 7 and so not in this list.
        QCOMPARE(f.received[0].serial, 103);
        QCOMPARE(f.received[0].person_name, QStringLiteral("احمدي علي"));
        QCOMPARE(f.paid_cheques.size(), size_t(1));
        // Document 107 is of the same kind, but cashed.
        QCOMPARE(f.paid_cheques[0].money_pay, 900);
        QCOMPARE(f.paid_cheques[0].resead_date, QStringLiteral("1403/07/01"));

        // Staff are distinct persons; the 30 percent share is 23 + 7.
        QCOMPARE(f.payroll.count_person, 2);
        QCOMPARE(f.payroll.khales, 300);
        // Three slips of 23 + 7 = 30 make 90; the 23 share alone makes the 69 below.
        QCOMPARE(f.payroll.bimeh30, 90);
        QCOMPARE(f.payroll.bimeh23, 69);
        // Months are indexed from 0, so index 0 is month 1 with one slip and index 1 is month 2
        // with two. Index 2 has no slip and still has an entry, with zeros.
        QCOMPARE(f.payroll_months[0].count_person, 1);
        QCOMPARE(f.payroll_months[1].count_person, 2);
        QCOMPARE(f.payroll_months[1].sum_adding, 6);
        QCOMPARE(f.payroll_months[2].khales, 0);

        // The last final invoices, newest first.
        QCOMPARE(f.last_sales.size(), size_t(4));
        // Newest means the highest serial: F5 has serial 5, while F2 has the latest date of all
        // but serial 2.
        QCOMPARE(f.last_sales[0].factor, QStringLiteral("F5"));
        QCOMPARE(f.last_sales[1].mtax, QStringLiteral("ارسال شده"));
        QCOMPARE(f.last_sales[0].mtax, QStringLiteral("ارسال نشده"));
        // K1 alone: the purchase return KR1 is not an invoice.
        QCOMPARE(f.last_purchases.size(), size_t(1));

        // 1,000 + 800 + 1,800 + 700 before tax; with tax 1,090 + 872 + 2,000 + 763 = 4,725. The
        // draft F3 and the void F9 are left out, and returns are not taken off.
        QCOMPARE(f.trade.sale, 4300);
        QCOMPARE(f.trade.sale_final, 4725);
        // Stored as -100 and -109, given here without the sign.
        QCOMPARE(f.trade.sale_return, 100);
        QCOMPARE(f.trade.sale_return_final, 109);
        QCOMPARE(f.trade.kharid_final, 3270);
        QCOMPARE(f.trade.kharid_return, 250);

        // Bank 1: 1,000 opening + 400 cash in - 150 cash out - 600 cashed cheque
        // paid; the void, the uncashed and the later documents do not count.
        QCOMPARE(f.banks.size(), size_t(2));
        // Name, branch and account number joined by commas, the branch without its outer blanks.
        QCOMPARE(f.banks[0].name, QStringLiteral("ملت,مرکزي,123"));
        QCOMPARE(f.banks[0].balance, 650);
        QCOMPARE(f.banks[1].balance, 0);
        QCOMPARE(f.bank_total, 650);
    }

    void debtors_and_creditors_data()
    {
        QTest::addColumn<bool>("with_next");
        QTest::addColumn<int>("vagozar");
        QTest::addColumn<qint64>("p1_debt");
        QTest::addColumn<qint64>("p2_debt");
        QTest::addColumn<qint64>("p2_credit");
        // p1: 1,090 - 400 received - 109 returned - 10 deducted; next year
        // 100 more received and 50 returned. p2: 2,000 with the cheque in
        // state 7 a receipt (0) or a payment (1). p2 as creditor: 3,270 -
        // 900 paid - 270 returned; next year 40 paid and 30 returned.
        QTest::newRow("this year, handed over 0") << false << 0 << qint64(571) << qint64(1800) << qint64(2100);
        QTest::newRow("this year, handed over 1") << false << 1 << qint64(571) << qint64(2200) << qint64(2100);
        QTest::newRow("with next year") << true << 0 << qint64(421) << qint64(1800) << qint64(2030);
    }

    void debtors_and_creditors()
    {
        QFETCH(bool, with_next);
        QFETCH(int, vagozar);
        QFETCH(qint64, p1_debt);
        QFETCH(qint64, p2_debt);
        QFETCH(qint64, p2_credit);
        // Seeded here and not in an init(), because the hand-over mark differs from row to row.
        seed(vagozar);
        const dashboard_figures f = figures(1, with_next);
        QVERIFY(f.ok());
        // The figures say for themselves whether a next year took part.
        QCOMPARE(f.next_year_present, with_next);
        QCOMPARE(f.debtors.size(), size_t(2));
        // By family name.
        QCOMPARE(f.debtors[0].person, QStringLiteral("p1"));
        // The name ends in a blank here, unlike the name of the same person among the received
        // documents.
        QCOMPARE(f.debtors[0].person_name, QStringLiteral("احمدي علي "));
        QCOMPARE(party(f.debtors, QStringLiteral("p1"))->sum_mandeh, p1_debt);
        // The invoices' sum stays 2,000 in all three rows; the cheque and the next year move the
        // remainder only.
        QCOMPARE(party(f.debtors, QStringLiteral("p2"))->sum_amount_f, 2000);
        QCOMPARE(party(f.debtors, QStringLiteral("p2"))->sum_mandeh, p2_debt);
        QCOMPARE(f.creditors.size(), size_t(1));
        QCOMPARE(party(f.creditors, QStringLiteral("p2"))->sum_mandeh, p2_credit);
    }

    void parties_matched_by_key_and_name_data()
    {
        QTest::addColumn<bool>("debtor");
        QTest::addColumn<QString>("person");
        QTest::addColumn<qint64>("invoices");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("balance");
        // Each row gives invoices - received - paid = balance for a creditor or a debtor alike:
        // here 500 - 100 - 0 = 400, below 500 - 0 - 60 = 440.
        QTest::newRow("two invoices of one number settled once") << true << QStringLiteral("q1") << qint64(500) << qint64(100)
                                                                  << qint64(0) << qint64(400);
        QTest::newRow("a debtor") << true << QStringLiteral("q2") << qint64(700) << qint64(0) << qint64(0) << qint64(700);
        QTest::newRow("the same party as creditor") << false << QStringLiteral("q2") << qint64(500) << qint64(0) << qint64(60)
                                                    << qint64(440);
    }

    void parties_matched_by_key_and_name()
    {
        QFETCH(bool, debtor);
        QFETCH(QString, person);
        QFETCH(qint64, invoices);
        QFETCH(qint64, received);
        QFETCH(qint64, paid);
        QFETCH(qint64, balance);
        seed();
        // Added after seed(), whose wipe would take it away again. Company 3 has no other rows, so
        // its lists hold these parties alone.
        seed_matching(*conn_);
        const dashboard_figures f = figures(3, false);
        QVERIFY(f.ok());
        // q9 is no party of the company: listed on neither side.
        QCOMPARE(f.debtors.size(), size_t(2));
        QCOMPARE(f.creditors.size(), size_t(1));
        // q2 stands in both lists, so the row has to say which one is meant; the two balances are
        // not set off against each other.
        const party_balance* p = party(debtor ? f.debtors : f.creditors, person);
        QVERIFY(p);
        QCOMPARE(p->sum_amount_f, invoices);
        QCOMPARE(p->sum_res, received);
        QCOMPARE(p->sum_pay, paid);
        QCOMPARE(p->sum_mandeh, balance);
        // Received documents newest first, an unknown party unnamed.
        QCOMPARE(f.received.size(), size_t(2));
        // 42 before 41: the day is the same, so the higher serial comes first.
        QCOMPARE(f.received[0].serial, 42);
        QCOMPARE(f.received[0].person_name, QStringLiteral("الف"));
        QCOMPARE(f.received[1].person_name, QString());
    }

    // Company 2 has no pay slips, no banks and one debtor; switching back
    // to company 1 gives its figures again.
    void another_company_and_back()
    {
        seed();
        // The first and last runs use the same arguments. Their agreement shows that the run for
        // company 2 in between left nothing behind.
        const dashboard_figures first = figures(1, true);
        const dashboard_figures other = figures(2, true);
        QVERIFY(other.ok());
        QCOMPARE(other.payroll.count_person, 0);
        QCOMPARE(other.payroll.khales, 0);
        // The months are there even for a company without slips, so the loop checks zeros and not
        // a missing list.
        for (const payroll_figures& m : other.payroll_months)
            QCOMPARE(m.khales, 0);
        QVERIFY(other.banks.empty());
        QCOMPARE(other.debtors.size(), size_t(1));
        QCOMPARE(other.debtors[0].sum_mandeh, 55);   // the next year's F1 return is company 1's
        QCOMPARE(other.trade.sale_final, 55);
        const dashboard_figures back = figures(1, true);
        // The sizes are compared first, as the loop indexes both lists by the length of one.
        QCOMPARE(back.debtors.size(), first.debtors.size());
        for (size_t i = 0; i < back.debtors.size(); ++i)
            QCOMPARE(back.debtors[i].sum_mandeh, first.debtors[i].sum_mandeh);
        QCOMPARE(back.bank_total, first.bank_total);
        QCOMPARE(back.trade.sale_final, first.trade.sale_final);
    }

    // A step whose table is missing is named; the others still fill.
    void a_failing_step_is_named_and_the_rest_fill()
    {
        // A database of its own, because dropping a table in the shared one would break the tests
        // that follow.
        auto bare = fresh_database();
        create_tables(*bare, dashboard_tables);
        seed_this_year(*bare, 0);
        bare->exec(QStringLiteral("DROP TABLE person_hogog"));
        const dashboard_figures f = refresh_dashboard(*bare, {1, cut_off, nullptr});
        // Both payroll steps read the dropped table. The comparison is of whole vectors, so it
        // also checks that no other step failed and that the two are named in this order.
        QCOMPARE(f.failed, (std::vector<dashboard_step>{dashboard_step::payroll_totals, dashboard_step::payroll_months}));
        QCOMPARE(f.debtors.size(), size_t(2));
        QCOMPARE(f.bank_total, 650);
    }

    // The lists are read apart from the other figures: a failure there names
    // both lists, here or in the next year, and the other figures still fill.
    void failing_lists_are_named_data()
    {
        QTest::addColumn<bool>("in_next_year");
        QTest::newRow("settlements missing here") << false;
        QTest::newRow("settlements missing in the next year") << true;
    }

    void failing_lists_are_named()
    {
        QFETCH(bool, in_next_year);
        auto bare = fresh_database();
        create_tables(*bare, dashboard_tables);
        seed_this_year(*bare, 0);
        auto next = fresh_database();
        // The settlement table is left out here from the start; the rows that need no failure in
        // the next year pass null below and do not touch this database.
        create_tables(*next, {QStringLiteral("sale_book"), QStringLiteral("nagad_sanad")});
        if (!in_next_year)
            bare->exec(QStringLiteral("DROP TABLE nagad_sanad_factor"));
        const dashboard_figures f = refresh_dashboard(*bare, {1, cut_off, in_next_year ? next.get() : nullptr});
        // Creditors fail with debtors, even when the missing table is the next year's: the two
        // lists stand or fall together and are left empty, not half filled.
        QCOMPARE(f.failed, (std::vector<dashboard_step>{dashboard_step::debtors, dashboard_step::creditors}));
        QVERIFY(f.debtors.empty());
        QVERIFY(f.creditors.empty());
        // The bank balance comes from the treasury documents themselves, so it does not need the
        // settlements.
        QCOMPARE(f.bank_total, 650);
        QCOMPARE(f.trade.sale_final, 4725);
        QCOMPARE(f.payroll.khales, 300);
    }

    // The companies where an active user of the same name holds the right.
    void the_company_list()
    {
        seed();
        company_rows::company(*conn_, 3, QStringLiteral("شركت سوم"));
        company_rows::company(*conn_, 4, QStringLiteral("شركت چهارم"));
        // Company 2 is added before company 1, so the order checked below cannot be the order of
        // entry.
        add_user(*conn_, 2, manager, true);
        add_user(*conn_, 1, manager, true);
        add_user(*conn_, 3, manager, true, true);   // disabled there
        add_user(*conn_, 4, manager, false);
        // Another name with the right in company 4 must not open that company to the first user.
        add_user(*conn_, 4, QStringLiteral("ديگر"), true);
        const auto list = dashboard_companies(*conn_, manager);
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].serial, short(1));
        QCOMPARE(list[0].name, QStringLiteral("شركت يكم"));
        QCOMPARE(list[1].serial, short(2));
        // The question about a single company follows the same rule as the list: yes for one in
        // it, no for the disabled user's company and for the one without the right.
        QVERIFY(may_show_company(*conn_, manager, 2));
        QVERIFY(!may_show_company(*conn_, manager, 3));
        QVERIFY(!may_show_company(*conn_, manager, 4));
    }

    // The next year is the database "account" + (year + 1) beside this one.
    void the_next_year_database()
    {
        const server_entry server = server_entry::parse(test_server_text());
        const QString year = private_year(server, true);
        auto current = year_store::open(server, year);
        // "x" cannot be counted up to a following year, so there is no database to open and the
        // result is null.
        QVERIFY(!open_next_year(*current, QStringLiteral("x")));
        const QString next = QString::number(year.toInt() + 1);
        // An existing database with that name was not made here, so it must not be dropped at the
        // end; the test drops its own year and skips.
        if (year_store::exists(server, next)) {
            year_store::drop(server, year);
            QSKIP("the following year is another test's");
        }
        // Same call as after create() below, so the difference in result comes from the database
        // being there.
        QVERIFY(!open_next_year(*current, year));
        year_store::create(server, next);
        auto there = open_next_year(*current, year);
        QVERIFY(there);
        QCOMPARE(there->params().database.contains(year_store::database_name(next)), true);
        // Both connections are closed before their databases are dropped, as a server may refuse
        // to drop a database still in use.
        there.reset();
        current.reset();
        year_store::drop(server, next);
        year_store::drop(server, year);
    }

    void toggled_places_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("now_top");
        QTest::addColumn<int>("now_height");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        // Recorded place 300 / 200; the frame 150 / 500.
        QTest::newRow("SSDBGrid1 enlarges") << "SSDBGrid1" << 300 << 200 << 150 << 500;
        QTest::newRow("SSDBGrid1 returns") << "SSDBGrid1" << 150 << 500 << 300 << 200;
        QTest::newRow("SSDBGrid10 enlarges") << "SSDBGrid10" << 300 << 200 << 150 << 500;
        QTest::newRow("SSDBGrid5 enlarges") << "SSDBGrid5" << 300 << 200 << 150 << 500;
        QTest::newRow("SSDBGrid6 returns") << "SSDBGrid6" << 150 << 500 << 300 << 200;
        QTest::newRow("SSDBGrid9 enlarges") << "SSDBGrid9" << 300 << 200 << 150 << 500;
        QTest::newRow("SSDBGrid9 returns") << "SSDBGrid9" << 150 << 500 << 300 << 200;
        // This grid keeps its top at 300 in both states, so its height alone tells that it is
        // enlarged.
        QTest::newRow("SSDBGrid7 only its height") << "SSDBGrid7" << 300 << 200 << 300 << 500;
        QTest::newRow("SSDBGrid7 returns") << "SSDBGrid7" << 300 << 500 << 300 << 200;
        // Not one of the grids that enlarge: the toggle gives its place back unchanged.
        QTest::newRow("SSDBGrid4 stays") << "SSDBGrid4" << 300 << 200 << 300 << 200;
    }

    void toggled_places()
    {
        QFETCH(QString, grid);
        QFETCH(int, now_top);
        QFETCH(int, now_height);
        QFETCH(int, top);
        QFETCH(int, height);
        // Arguments are the grid's name, its present place, its recorded place and the frame. No
        // state is kept: the direction follows from the present place.
        QCOMPARE(toggled_place(grid, {now_top, now_height}, {300, 200}, {150, 500}), (grid_place{top, height}));
    }

    void the_screen_texts()
    {
        // The last two labels count back from the year given: 1403 - 1 = 1402 and 1403 - 2 = 1401.
        // The blank before the last one belongs to the text.
        const QStringList labels = production_summary_labels(1403);
        QCOMPARE(labels.size(), 6);
        QCOMPARE(labels[4], QStringLiteral("ميزان توليد سال 1402"));
        QCOMPARE(labels[5], QStringLiteral(" ميزان توليد سال 1401"));
        QCOMPARE(month_names().first(), QStringLiteral("فروردين"));
        QCOMPARE(month_names().last(), QStringLiteral("اسفند"));
        // The lines are parted by "\r" and the staff counts are the fixed text 00; a change to
        // either shows here.
        QCOMPARE(greeting(QStringLiteral("شركت"), QStringLiteral("1403/05/12"), QStringLiteral("10:00:00")),
                 QStringLiteral("\rشركت\r\rامروز 1403/05/12\r\r10:00:00\r\rپرسنل حاضر 00 نفر غايب 00 نفر"));
        QCOMPARE(production_caption(QString(), false), QStringLiteral("توليد از ابتداي سال"));
        QCOMPARE(production_caption(QStringLiteral("مهر"), false), QStringLiteral("توليدات ماه مهر"));
        // With the second argument true the month no longer matters: the caption speaks of today.
        QCOMPARE(production_caption(QStringLiteral("مهر"), true), QStringLiteral("توليدات امروز"));
        // A name of blanks passes without being in the list, and blanks around a name are ignored;
        // other text must equal the name.
        QVERIFY(typed_name_passes(QStringLiteral("  "), QStringLiteral("الف")));
        QVERIFY(typed_name_passes(QStringLiteral(" الف "), QStringLiteral("الف")));
        QVERIFY(!typed_name_passes(QStringLiteral("ب"), QStringLiteral("الف")));
    }

    // Opened in the main area of a 1366 x 768 screen at each zoom, the
    // window lies inside the area and its controls inside their page, the
    // greeting beside the company box and above the grids.
    void opens_inside_the_main_area_data()
    {
        QTest::addColumn<int>("zoom");
        for (int zoom : {0, 12, 25, 50, 75})
            QTest::newRow(qPrintable(QString::number(zoom))) << zoom;
    }

    void opens_inside_the_main_area()
    {
        QFETCH(int, zoom);
        seed();
        add_user(*conn_, 1, manager, true);
        // A reference to the program's own login state, which the later lines change in place; the
        // copy below is what the end of the test puts back.
        login_state& state = current_login();
        const login_state before = state;
        // The deleter does nothing: conn_ stays the owner, and the window gets a shared pointer
        // that must not close the connection.
        state.shared_connection = std::shared_ptr<connection>(conn_.get(), [](connection*) {});
        state.current_company = 1;
        state.current_company_name = QStringLiteral("شركت يكم");
        state.current_user_name = manager;
        state.current_fiscal_year = QStringLiteral("1403");
        state.today_persian = cut_off;
        state.zoom_percent = zoom;
        QMainWindow main;
        main.setLayoutDirection(Qt::RightToLeft);
        // 690 is what the area gets of the 768 rows of the screen.
        QMdiArea* area = make_form_host(main, QSize(1366, 690));
        // The window deletes itself when closed, so a QPointer is used: it turns null then and
        // does not dangle.
        QPointer<dashboard_window> w = new dashboard_window(state);
        w->setAttribute(Qt::WA_DeleteOnClose);
        show_form(w);
        QTest::qWait(20);
        // In the area the window sits in a frame of its own, and it is this frame that must fit,
        // borders and title included.
        QWidget* sub = w->parentWidget();
        QVERIFY(area->viewport()->rect().contains(sub->geometry()));
        QWidget* page = w->tabs()->widget(0);
        const QRect greeting = w->greeting_label()->geometry();
        const QRect company = w->findChild<QWidget*>(QStringLiteral("SSPanel3"))->geometry();
        // Direct children only, because geometry() counts from the parent: for deeper widgets the
        // comparison with the page would mix two origins.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(page->rect().contains(control->geometry()), qPrintable(control->objectName()));
        QVERIFY(!greeting.intersects(company));
        // The label must be tall enough for its whole text at this zoom, or the last lines would
        // be cut.
        QVERIFY(greeting.height() >= w->greeting_label()->sizeHint().height());
        QVERIFY(greeting.bottom() < w->place_of(QStringLiteral("SSDBGrid1")).top);
        close_form(w);
        // Deletion on close goes through the event loop, so the test waits for it and does not
        // check at once.
        QTRY_VERIFY(!w);
        // The host area belongs to `main`, which ends with this function; the pointer to it is
        // taken back first.
        set_form_host(nullptr);
        state = before;
    }

    // Amounts sort by their value, not by the text they show: "1,800" after "571".
    void amounts_sort_by_value_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("remainders");
        // As text "1,800" would come before "571", since 1 sorts before 5; the two orders below
        // are therefore the reverse of a text sort.
        QTest::newRow("ascending") << int(Qt::AscendingOrder) << QStringList{QStringLiteral("571"), QStringLiteral("1,800")};
        QTest::newRow("descending") << int(Qt::DescendingOrder) << QStringList{QStringLiteral("1,800"), QStringLiteral("571")};
    }

    void amounts_sort_by_value()
    {
        QFETCH(int, order);
        QFETCH(QStringList, remainders);
        seed();
        add_user(*conn_, 1, manager, true);
        login_state state;
        state.shared_connection = std::shared_ptr<connection>(conn_.get(), [](connection*) {});
        state.current_company = 1;
        state.current_company_name = QStringLiteral("شركت يكم");
        state.current_user_name = manager;
        state.current_fiscal_year = QStringLiteral("1403");
        state.today_persian = cut_off;
        // Built but not shown: the models are filled by the constructor, and sorting needs no
        // screen.
        dashboard_window w(state);
        QAbstractItemModel* debtors = w.grid(QStringLiteral("SSDBGrid5"))->model();
        // Column 2 is the remainder. The order travels as an int in the test data and is turned
        // back here.
        debtors->sort(2, Qt::SortOrder(order));
        QStringList shown;
        for (int r = 0; r < debtors->rowCount(); ++r)
            shown << debtors->index(r, 2).data().toString();
        QCOMPARE(shown, remainders);
    }

    // The window over the session: the login company's figures, a switch to
    // another company and back, an enlarged grid, a typed name refused.
    void the_window()
    {
        seed();
        add_user(*conn_, 1, manager, true);
        add_user(*conn_, 2, manager, true);
        // A login state of its own, so nothing in the shared one has to be put back.
        login_state state;
        state.shared_connection = std::shared_ptr<connection>(conn_.get(), [](connection*) {});
        state.current_company = 1;
        state.current_company_name = QStringLiteral("شركت يكم");
        state.current_user_name = manager;
        state.current_fiscal_year = QStringLiteral("1403");
        state.today_persian = cut_off;
        state.invalid_value_message = QStringLiteral("مقدار نامعتبر");
        dialogue_recorder said;
        // Started before the window is built, so a message shown at any later point is recorded.
        said.start();
        dashboard_window w(state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), dashboard_caption);
        QCOMPARE(w.company_box()->count(), 2);
        QCOMPARE(w.company_box()->currentText(), QStringLiteral("شركت يكم"));
        // Shown with a thousands separator; the figure behind it is the 4725 checked above.
        QCOMPARE(w.total_box(QStringLiteral("sale_final"))->text(), QStringLiteral("4,725"));
        QCOMPARE(w.grid(QStringLiteral("SSDBGrid1"))->model()->rowCount(), 4);   // two banks, a blank row, the total
        QCOMPARE(w.grid(QStringLiteral("SSDBGrid4"))->model()->rowCount(), 7);
        // A row for each month, also for those without slips.
        QCOMPARE(w.grid(QStringLiteral("SSDBGrid14"))->model()->rowCount(), 12);
        QCOMPARE(w.grid(QStringLiteral("SSDBGrid12"))->model()->index(4, 0).data().toString(),
                 QStringLiteral("ميزان توليد سال 1402"));
        QCOMPARE(w.product_box()->count(), 1);

        // Takes the place in the box, not the company's serial: 1 is the second entry, which is
        // company 2.
        w.choose_company(1);
        QCOMPARE(w.company(), short(2));
        // The greeting starts with the company's name, so it has to be written anew on a switch,
        // together with the figures.
        QVERIFY(w.greeting_label()->property("greeting").toString().startsWith(QStringLiteral("\rشركت دوم\r")));
        QCOMPARE(w.total_box(QStringLiteral("sale_final"))->text(), QStringLiteral("55"));
        QCOMPARE(w.grid(QStringLiteral("SSDBGrid4"))->model()->index(1, 1).data().toString(), QString());   // zero shows empty
        w.choose_company(0);
        QCOMPARE(w.total_box(QStringLiteral("sale_final"))->text(), QStringLiteral("4,725"));

        const grid_place before = w.place_of(QStringLiteral("SSDBGrid2"));
        w.toggle_enlarged(QStringLiteral("SSDBGrid2"));
        // The frame a grid enlarges into is the recorded place of SSDBGrid8, not a fixed size.
        QCOMPARE(w.place_of(QStringLiteral("SSDBGrid2")), w.recorded_place(QStringLiteral("SSDBGrid8")));
        w.toggle_enlarged(QStringLiteral("SSDBGrid2"));
        QCOMPARE(w.place_of(QStringLiteral("SSDBGrid2")), before);

        // The first page must be in front: a widget on a hidden page cannot take the focus.
        w.tabs()->setCurrentIndex(0);
        w.company_box()->setFocus();
        // The focus arrives through the event loop, hence the wait; without it the step below
        // would not be a leaving of the box.
        QTRY_VERIFY(w.company_box()->hasFocus());
        w.company_box()->setEditText(QStringLiteral("شركت ناشناس"));
        // Typing alone is not checked yet; moving the focus to another box is what has the name
        // judged.
        w.total_box(QStringLiteral("sale"))->setFocus();
        // The whole list is compared: exactly one message, with the text from the login state, and
        // none from the steps before.
        QCOMPARE(said.shown, QStringList{QStringLiteral("مقدار نامعتبر")});
        said.stop();
    }
};

// Supplies the program's entry point; the moc output follows because the class with Q_OBJECT is
// defined in this .cpp.
KAVON_DB_TEST_MAIN(tst_dashboard)
#include "tst_dashboard.moc"
