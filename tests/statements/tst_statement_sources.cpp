// The statements' sources on the engine under test, over one fixture of
// two companies, two centres, projects and persons: which documents each
// tab lists (final ones only, of its kinds, of the subject's side, within
// the period with an empty date as an open bound), their totals, and the
// per-item lines with their filters.
#include <QtTest>
#include <tuple>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/store/query_model.h"
#include "statements/statement_sources.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"
#include "tests/statements/statement_tables.h"

using namespace kavon;
using namespace kavon::statements;

namespace {

// The values of a column over every row of a source, as texts.
QStringList column_of(const tab_source& s, const QString& column)
{
    // Reads a source the way a screen does, through a query_model, so the tests check the values a
    // grid would show and not just the SQL.
    store::query_model m(s.rows);
    if (!s.computed.isEmpty())
        m.set_computed_columns(s.computed, s.fill);
    // The loop below runs to rowCount, so every page has to be loaded first, or a longer list
    // could be compared by its first page alone.
    m.fetch_all();
    QStringList out;
    const int c = m.column_of(column);
    // Rows are kept in the order the source gives them, with duplicates, so a comparison with an
    // expected list checks sorting and repeated lines too. Trimming removes padding around stored
    // codes and names.
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.value(r, c).toString().trimmed();
    return out;
}

} // namespace

// One fixture is filled once in initTestCase and then only read: the test functions add, change
// and delete nothing, so they can run in any order. The expected lists and sums are worked out by
// hand from those rows, so a row added to the fixture may change the results of several tests at
// once.
class tst_statement_sources : public QObject {
    Q_OBJECT

    test::contract_report_years years_;

    // Dereferences years_.current, so it may be called only after open_current has run in
    // initTestCase.
    connection& conn() { return *years_.current; }

    // The default period covers every date used in the fixture (1403/01/05 to 1403/09/01), so a
    // test that gives no dates filters by subject and company alone.
    static statement_inputs in(side who, const QString& code, const QString& from = QStringLiteral("1403/01/01"),
                               const QString& to = QStringLiteral("1403/12/29"), short company = 1)
    {
        // Filled by position: from and to are both texts, so swapping them would compile and
        // quietly turn the period round.
        return {who, code, from, to, company};
    }

private slots:
    void initTestCase()
    {
        // Must come before conn() below, which dereferences the connection opened here.
        years_.open_current(test::statement_tables());
        connection& c = conn();
        using namespace test;
        // Vouchers: 1 final, 2 not final, 3 final later in the year, 4 of
        // the other company; a code holding an apostrophe.
        ledger_rows::voucher(c, 1, 1, 1, {{"final", "1"}, {"date", "1403/02/01"}});
        ledger_rows::voucher(c, 1, 2, 2, {{"final", "0"}, {"date", "1403/02/01"}});
        ledger_rows::voucher(c, 1, 3, 3, {{"final", "1"}, {"date", "1403/09/01"}});
        // Serial 1 again, as in company 1: a voucher is told apart by company and serial together,
        // so a join on the serial alone would mix the two companies' lines.
        ledger_rows::voucher(c, 2, 1, 4, {{"final", "1"}, {"date", "1403/02/01"}});
        ledger_rows::line(c, 1, 1, 1, {{"center", "C1"}, {"projeh", "P1"}, {"debit", 100}, {"number5", "D1"}});
        // The same project as the line above but another centre: voucher 1 gives one line to C1
        // and two to P1.
        ledger_rows::line(c, 1, 1, 2, {{"center", "C2"}, {"projeh", "P1"}, {"credit", 40}});
        // On the voucher that is not final. If it were counted, the debit of C1 in totals would be
        // 107 and not 100.
        ledger_rows::line(c, 1, 2, 1, {{"center", "C1"}, {"debit", 7}});
        ledger_rows::line(c, 1, 3, 1, {{"center", "C1"}, {"credit", 30}, {"number5", "D1"}});
        // The other company's line on the same centre code. Without the company in the condition,
        // C1's debit would come to 105.
        ledger_rows::line(c, 2, 1, 1, {{"center", "C1"}, {"debit", 5}});
        ledger_rows::line(c, 1, 3, 2, {{"center", "O'K"}, {"debit", 9}});
        // page_columns expects this name on C1's first ledger line, although the line calls above
        // pass no account code of their own.
        ledger_rows::account(c, 1, 4, "110", "1001", "", QStringLiteral("صندوق"));
        // Ties person A1 to detail account D1, which is how the ledger finds a person's lines. B2
        // is given no such account, so B2's ledger must come out empty.
        ledger_rows::account(c, 1, 5, "", "", "D1", QStringLiteral("تفصيلي يك"), {{"person", "A1"}});
        party_rows::person(c, 1, "A1", QStringLiteral("احمدي"), {{"no_person", 1}});
        party_rows::person(c, 1, "B2", QStringLiteral("بهرامي"), {{"no_person", 2}});

        // Treasury: the four kinds, one not final, one of another centre.
        const auto doc = [&c](int kind, qint64 serial, const char* centre, qint64 res, qint64 pay, const char* final = "1") {
            // Every document carries both money columns, one of them 0, and the same person, so
            // that kind, centre and the final mark alone decide what a centre's tab lists.
            treasury_rows::document(c, 1, kind, serial, {{"date", "1403/03/01"}, {"final", final}, {"center", centre}, {"person", "A1"},
                                                         {"money_res", res}, {"money_pay", pay}, {"radif", 1}});
        };
        // The amounts are chosen so that a wrong document shows in the sum: C1's receipts are 10 +
        // 20 = 30 and its payments 300 + 400 = 700, while the draft below would add 1000 and the
        // other centre's receipt 5000.
        doc(1, 1, "C1", 10, 0);
        doc(3, 2, "C1", 20, 0);
        doc(2, 3, "C1", 0, 300);
        doc(4, 4, "C1", 0, 400);
        doc(1, 5, "C1", 1000, 0, "0");
        doc(1, 6, "C2", 5000, 0);

        // Stock: a receipt whose accounting is final, one whose is not; an
        // issue of quantity 0.
        stock_rows::document(c, 1, 1, 1, {{"date", "1403/04/01"}, {"final_acc", 1}, {"final", 1}, {"person", "A1"}});
        // Marked final but with final_acc 0: it must stay out of the receipts tab, which shows
        // that the tab goes by final_acc and not by final.
        stock_rows::document(c, 1, 1, 2, {{"date", "1403/04/01"}, {"final_acc", 0}, {"final", 1}, {"person", "A1"}});
        stock_rows::document(c, 1, 2, 3, {{"date", "1403/04/01"}, {"final_acc", 1}, {"person", "A1"}});
        stock_rows::line(c, 1, 1, 1, 1, "12A", 4, {{"center", "C1"}, {"amount", 10}});
        stock_rows::line(c, 1, 1, 2, 1, "12A", 8, {{"center", "C1"}, {"amount", 99}});
        // Gives the issues tab a row whose quantities sum to 0, the case where dividing the amount
        // by the quantity has to be avoided.
        stock_rows::line(c, 1, 2, 3, 1, "12A", 0, {{"center", "C1"}, {"amount", 0}});

        // Trade: a final sale of 4 for 10, a purchase, a pro-forma made an
        // invoice and one not, a sales return; items of two codes.
        trade_rows::item(c, 1, "12A", QStringLiteral("پيچ"), {{"unit", QStringLiteral("عدد")}, {"tabag", "T1"}});
        // Has no tabag, unlike 12A, so filtering by class T1 must drop it.
        trade_rows::item(c, 1, "13B", QStringLiteral("مهره"), {{"unit", QStringLiteral("عدد")}});
        const auto invoice = [&c](int kind, qint64 serial, const QString& factor, const row_values& more = {}) {
            // Every invoice header is dated 1403/05/01. The lines carry their own dates, which
            // matters for invoice 5.
            row_values head = {{"date", "1403/05/01"}, {"final", 1}, {"person", "A1"}, {"factor", factor}};
            head.insert(head.end(), more.begin(), more.end());
            trade_rows::document(c, 1, kind, serial, head);
        };
        invoice(1, 1, "F1");
        // The last two numbers are the quantity and the amount of the whole line, not a unit
        // price: 4 for 10 gives a fee of 2.5.
        trade_rows::line(c, 1, 1, 1, "12A", 4, 10, {{"center", "C1"}, {"date", "1403/05/01"}});
        trade_rows::line(c, 1, 1, 2, "13B", 1, 50, {{"center", "C2"}, {"date", "1403/05/01"}});
        invoice(2, 2, "F2");
        trade_rows::line(c, 1, 2, 1, "12A", 2, 30, {{"center", "C1"}, {"date", "1403/05/01"}});
        invoice(3, 3, "F3");
        trade_rows::line(c, 1, 3, 1, "12A", 1, 5, {{"date", "1403/05/01"}});
        invoice(3, 4, "");
        trade_rows::line(c, 1, 4, 1, "12A", 1, 5, {{"date", "1403/05/01"}});
        // A sales return: kind 1 like a sale, told apart by by_pass, with negative quantity and
        // amount on its line.
        invoice(1, 5, "F5", {{"by_pass", 1}});
        // Dated a day after its own header. The period tests rely on this: from 1403/05/02 the
        // return is found and up to 1403/05/01 it is not, so the bounds apply to the line's date.
        trade_rows::line(c, 1, 5, 1, "12A", -1, -3, {{"date", "1403/05/02"}});

        // Letters: incoming of the centre, one undated in the register.
        const auto letter = [&c](int kind, int num, const char* date, const char* centre, int final = 1) {
            put_row(c, QStringLiteral("kavon_sanad"), {{"daftar_num", num}, {"daftar_date", date}, {"no_sanad", kind}, {"final", final},
                                                       {"center", centre}, {"company", 1}, {"faras", "A1"}, {"gir", "B2"}});
        };
        // Dated before the 1403/05/01 bound used in listed_data, so it appears only when the dates
        // are left as masks.
        letter(1, 1, "1403/01/10", "C1");
        letter(1, 2, "1403/06/10", "C1");
        // Same date and centre as letter 2 but not final, so no list may contain it.
        letter(1, 3, "1403/06/10", "C1", 0);
        letter(2, 4, "1403/06/10", "C1");

        // The day book: both directions of calls, a visit.
        for (const auto& [kind, time] : {std::pair{1, "10:30"}, std::pair{2, "11:00"}, std::pair{4, "09:15"}})
            put_row(c, QStringLiteral("monshi_rozaneh"), {{"date", "1403/07/01"}, {"time", time}, {"company", 1}, {"person", "A1"},
                                                          {"no_sanad", kind}, {"attach", QStringLiteral("پيگيري")}});
        // Three cards of one item priced 100, 100 and 101 in the centre, one
        // in the project, one undated.
        for (const auto& [label, price, centre, date] :
             {std::tuple{"1", 100, "C1", "1403/01/05"}, std::tuple{"2", 100, "C1", "1403/01/06"}, std::tuple{"3", 101, "C1", "1403/01/07"},
              std::tuple{"4", 500, "C2", "1403/01/07"}})
            put_row(c, QStringLiteral("amval_sanad"), {{"label", label}, {"part", "12A"}, {"kharid_price", price}, {"tamam", price + 1},
                                                       {"center", centre}, {"projeh", "P1"}, {"date", date}, {"company", 1}});
        // Personnel of the centres.
        put_row(c, QStringLiteral("person_person"), {{"person", "2"}, {"name", QStringLiteral("علي")}, {"center", "C1"}, {"company", 1}});
        // Entered after person 2 on purpose for the order: the personnel tab must return 1 before
        // 2, sorted by number and not as inserted.
        put_row(c, QStringLiteral("person_person"), {{"person", "1"}, {"name", QStringLiteral("رضا")}, {"center", "C1"}, {"company", 1}});
        put_row(c, QStringLiteral("person_person"), {{"person", "3"}, {"name", QStringLiteral("حسن")}, {"center", "C2"}, {"company", 1}});
    }

    // Each tab lists its kinds, final documents only, of the subject's side
    // and period; a blank date is an open bound.
    void listed_data()
    {
        // The columns are fetched by name in listed, but each row below fills them by position, so
        // the order here and in the rows must agree.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("who");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Holds whatever identifies a row of the tab: the serial for most, daftar_num for letters,
        // the person's number for personnel and the time for calls and visits.
        QTest::addColumn<QStringList>("serials");
        const QString y1 = QStringLiteral("1403/01/01"), y2 = QStringLiteral("1403/12/29"), none = empty_date_text;
        // The side travels as an int, which QTest stores without a registered type; listed casts
        // it back.
        const int centre = int(side::centre), project = int(side::project), person = int(side::person);
        QTest::newRow("ledger: final lines of the centre") << "ledger" << centre << "C1" << y1 << y2 << QStringList{"1", "3"};
        QTest::newRow("ledger: to-date bound") << "ledger" << centre << "C1" << y1 << "1403/05/01" << QStringList{"1"};
        QTest::newRow("ledger: from-date bound") << "ledger" << centre << "C1" << "1403/05/01" << y2 << QStringList{"3"};
        QTest::newRow("ledger: masks list the year") << "ledger" << centre << "C1" << none << none << QStringList{"1", "3"};
        // Serial 1 twice, because the tab has a row for each line and not for each voucher.
        QTest::newRow("ledger: project side") << "ledger" << project << "P1" << y1 << y2 << QStringList{"1", "1"};
        // The apostrophe would end an SQL text literal early if the code were pasted into the
        // statement unescaped.
        QTest::newRow("ledger: apostrophe in the code") << "ledger" << centre << "O'K" << y1 << y2 << QStringList{"3"};
        QTest::newRow("ledger: person by detail account") << "ledger" << person << "A1" << y1 << y2 << QStringList{"1", "3"};
        QTest::newRow("ledger: person without one") << "ledger" << person << "B2" << y1 << y2 << QStringList{};
        QTest::newRow("receipts: kinds 1 and 3") << "receipts" << centre << "C1" << y1 << y2 << QStringList{"1", "2"};
        QTest::newRow("payments: kinds 2 and 4") << "payments" << centre << "C1" << y1 << y2 << QStringList{"3", "4"};
        // Receipt 2 is missing because its final_acc is 0.
        QTest::newRow("stock: final accounting only") << "stock_in" << centre << "C1" << y1 << y2 << QStringList{"1"};
        QTest::newRow("stock: person side") << "stock_out" << person << "A1" << y1 << y2 << QStringList{"3"};
        // Only the first line of invoice 1 belongs to C1; its second is C2's, and the return names
        // no centre.
        QTest::newRow("sales of the centre") << "sales" << centre << "C1" << y1 << y2 << QStringList{"1"};
        QTest::newRow("purchases of the centre") << "purchases" << centre << "C1" << y1 << y2 << QStringList{"2"};
        // A person owns whole invoices, whatever the centre of each line: both lines of invoice 1
        // and the return's line.
        QTest::newRow("sales of the person") << "sales" << person << "A1" << y1 << y2 << QStringList{"1", "1", "5"};
        QTest::newRow("sales of the person from a day") << "sales" << person << "A1" << "1403/05/02" << y2 << QStringList{"5"};
        QTest::newRow("sales of the person up to a day") << "sales" << person << "A1" << y1 << "1403/05/01" << QStringList{"1", "1"};
        QTest::newRow("sales of the person: masks") << "sales" << person << "A1" << none << none << QStringList{"1", "1", "5"};
        QTest::newRow("pro-formas") << "proforma" << person << "A1" << y1 << y2 << QStringList{"3", "4"};
        QTest::newRow("pro-formas invoiced") << "proforma_invoiced" << person << "A1" << y1 << y2 << QStringList{"3"};
        // Letter 1 is too early and letter 3 is not final, which leaves letter 2.
        QTest::newRow("letters: final ones in range") << "letters_in" << centre << "C1" << "1403/05/01" << y2 << QStringList{"2"};
        QTest::newRow("letters: masks drop the bounds") << "letters_in" << centre << "C1" << none << none << QStringList{"1", "2"};
        QTest::newRow("letters: the person sent them") << "letters_in" << person << "A1" << none << none << QStringList{"1", "2"};
        // Every letter has A1 as faras and B2 as gir, so incoming letters are matched on the first
        // and outgoing ones on the second.
        QTest::newRow("letters: the person received them") << "letters_out" << person << "B2" << none << none << QStringList{"4"};
        QTest::newRow("personnel by number, dates aside") << "personnel" << centre << "C1" << none << none << QStringList{"1", "2"};
        QTest::newRow("calls both ways") << "calls" << person << "A1" << y1 << y2 << QStringList{"10:30", "11:00"};
        QTest::newRow("visits") << "meetings" << person << "A1" << y1 << y2 << QStringList{"09:15"};
    }
    void listed()
    {
        QFETCH(QString, tab);
        QFETCH(int, who);
        QFETCH(QString, code);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, serials);
        // No company is passed, so each case reads company 1, the same one given to
        // person_detail_account below.
        const statement_inputs i = in(side(who), code, from, to);
        connection& c = conn();
        QStringList got;
        if (tab == QLatin1String("ledger"))
            got = column_of(ledger_lines(c, i, side(who) == side::person ? person_detail_account(c, 1, code) : QString()), "serial");
        else if (tab == QLatin1String("receipts"))
            got = column_of(treasury_rows(c, i, treasury_side::receipts), "serial");
        else if (tab == QLatin1String("payments"))
            got = column_of(treasury_rows(c, i, treasury_side::payments), "serial");
        else if (tab == QLatin1String("stock_in"))
            got = column_of(stock_lines(c, i, 1), "serial");
        else if (tab == QLatin1String("stock_out"))
            got = column_of(stock_lines(c, i, 2), "serial");
        else if (tab == QLatin1String("sales"))
            got = column_of(invoice_lines(c, i, 1), "serial");
        else if (tab == QLatin1String("purchases"))
            got = column_of(invoice_lines(c, i, 2), "serial");
        else if (tab == QLatin1String("proforma"))
            got = column_of(invoice_lines(c, i, 3), "serial");
        else if (tab == QLatin1String("proforma_invoiced"))
            got = column_of(invoice_lines(c, i, 3, true), "serial");
        else if (tab == QLatin1String("letters_in"))
            got = column_of(letters(c, i, 1), "daftar_num");
        else if (tab == QLatin1String("letters_out"))
            got = column_of(letters(c, i, 2), "daftar_num");
        else if (tab == QLatin1String("personnel"))
            got = column_of(personnel_of(c, i), "person");
        else if (tab == QLatin1String("calls"))
            got = column_of(desk_rows(c, i, desk_side::calls, 0), "time");
        else if (tab == QLatin1String("meetings"))
            got = column_of(desk_rows(c, i, desk_side::meetings, 0), "time");
        // A tab name with no branch above leaves got empty and fails here, unless its row expects
        // an empty list. A new tab therefore needs a branch as well as data rows.
        QCOMPARE(got, serials);
    }

    // The totals come from one aggregate statement over the tab's rows.
    void totals()
    {
        connection& c = conn();
        // Debit 100 comes from voucher 1 and credit 30 from voucher 3; C2's credit of 40 on
        // voucher 1 stays out.
        const ledger_totals l = ledger_sums(ledger_lines(c, in(side::centre, "C1")));
        QCOMPARE(l.debit, qint64(100));
        QCOMPARE(l.credit, qint64(30));
        // The payments tab shows the payments' total.
        QCOMPARE(treasury_sum(treasury_rows(c, in(side::centre, "C1"), treasury_side::payments), treasury_side::payments), qint64(700));
        QCOMPARE(treasury_sum(treasury_rows(c, in(side::centre, "C1"), treasury_side::receipts), treasury_side::receipts), qint64(30));
        // 4 for 10: an average of 2.5.
        const goods_totals sale = goods_sums(invoice_lines(c, in(side::centre, "C1"), 1));
        QCOMPARE(sale.quantity, 4.0);
        QCOMPARE(sale.amount, 10.0);
        // Checked before it is dereferenced: QVERIFY returns from the test on failure, so the next
        // line never reads an absent fee.
        QVERIFY(sale.fee);
        QCOMPARE(*sale.fee, 2.5);
        // A person's sales over the period and from a day: the return alone.
        const goods_totals person = goods_sums(invoice_lines(c, in(side::person, "A1"), 1));
        // 4 + 1 - 1 = 4 pieces and 10 + 50 - 3 = 57 in amount: returns lower a person's totals
        // instead of being left out.
        QCOMPARE(person.quantity, 4.0);
        QCOMPARE(person.amount, 57.0);
        const goods_totals returned = goods_sums(invoice_lines(c, in(side::person, "A1", "1403/05/02"), 1));
        QCOMPARE(returned.quantity, -1.0);
        QCOMPARE(returned.amount, -3.0);
        QCOMPARE(invoice_lines(c, in(side::person, "A1", "1403/05/02"), 1).rows.count(), qint64(1));
        // A quantity of 0 has no average; no row sums to 0.
        QVERIFY(!goods_sums(stock_lines(c, in(side::centre, "C1"), 2)).fee);
        // No line has this centre, so the sums run over no rows at all and must still give 0 with
        // no average.
        const goods_totals none = goods_sums(stock_lines(c, in(side::centre, "NONE"), 1));
        QCOMPARE(none.quantity, 0.0);
        QVERIFY(!none.fee);
    }

    // Names and the header's date come with each page.
    void page_columns()
    {
        connection& c = conn();
        // These are the dates of vouchers 1 and 3; the fixture's ledger lines are entered without
        // passing a date.
        QCOMPARE(column_of(ledger_lines(c, in(side::centre, "C1")), "date"), (QStringList{"1403/02/01", "1403/09/01"}));
        // value(0) gives an empty text when the list is empty, so a missing row shows as a failed
        // comparison and not as an access out of range.
        QCOMPARE(column_of(ledger_lines(c, in(side::centre, "C1")), "hasab_name").value(0), QStringLiteral("صندوق"));
        QCOMPARE(column_of(ledger_lines(c, in(side::centre, "C1")), "taf_name").value(0), QStringLiteral("تفصيلي يك"));
        QCOMPARE(column_of(treasury_rows(c, in(side::centre, "C1"), treasury_side::receipts), "person_name").value(0),
                 QStringLiteral("احمدي"));
        QCOMPARE(column_of(invoice_lines(c, in(side::centre, "C1"), 1), "part_name"), QStringList{QStringLiteral("پيچ")});
        // The visit was stored as kind 4; the row must show it as a word.
        QCOMPARE(column_of(desk_rows(c, in(side::person, "A1"), desk_side::meetings, 0), "situation"), QStringList{QStringLiteral("مراجعه")});
    }

    // Goods per item: the item pattern ("%" or blank no condition, `_` one
    // character), the two return boxes, the class and the period (each
    // bound on its own, an empty date or mask an open bound).
    void items_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("with_returns");
        QTest::addColumn<bool>("returns_only");
        QTest::addColumn<QString>("tabag");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The fee here is a whole number, unlike the one from goods_sums: 12A's 10 / 4 = 2.5 is
        // expected as 2.
        QTest::addColumn<QStringList>("lines");   // part:quantity:fee
        const QString year_from = QStringLiteral("1403/01/01"), year_to = QStringLiteral("1403/12/29");
        QTest::newRow("every item") << "%" << false << false << "" << year_from << year_to << QStringList{"12A:4:2", "13B:1:50"};
        QTest::newRow("blank pattern") << "" << false << false << "" << year_from << year_to << QStringList{"12A:4:2", "13B:1:50"};
        // Three characters starting with 12: the wildcard takes the A of 12A, and 13B fails on its
        // second character.
        QTest::newRow("one character wildcard") << "12_" << false << false << "" << year_from << year_to << QStringList{"12A:4:2"};
        // The return is netted into its item: 4 - 1 = 3 pieces for 10 - 3 = 7, a fee of 2.33 given
        // as 2.
        QTest::newRow("returns included") << "%" << true << false << "" << year_from << year_to << QStringList{"12A:3:2", "13B:1:50"};
        // The return alone: -3 / -1 is a positive fee of 3, though the quantity stays negative.
        QTest::newRow("both boxes: returns only") << "%" << true << true << "" << year_from << year_to << QStringList{"12A:-1:3"};
        QTest::newRow("class") << "%" << true << false << "T1" << year_from << year_to << QStringList{"12A:3:2"};
        // Pattern and class must both hold: 13B fits the pattern but has no class T1, and 12A has
        // the class but not the pattern.
        QTest::newRow("class with a pattern") << "13%" << true << false << "T1" << year_from << year_to << QStringList{};
        QTest::newRow("up to the return's eve") << "%" << true << false << "" << "" << "1403/05/01" << QStringList{"12A:4:2", "13B:1:50"};
        QTest::newRow("from the return's day") << "%" << true << false << "" << "1403/05/02" << empty_date_text << QStringList{"12A:-1:3"};
        QTest::newRow("after every line") << "%" << true << false << "" << "1403/05/03" << year_to << QStringList{};
        QTest::newRow("both bounds open") << "%" << true << false << "" << empty_date_text << "" << QStringList{"12A:3:2", "13B:1:50"};
    }
    void items()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, with_returns);
        QFETCH(bool, returns_only);
        QFETCH(QString, tabag);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, lines);
        item_filter f;
        f.pattern = pattern;
        f.with_returns = with_returns;
        f.returns_only = returns_only;
        f.tabag = tabag;
        QStringList got;
        // Each line becomes one text, so a mismatch prints readably. An absent fee leaves nothing
        // after the last colon and cannot be mistaken for a fee of 0.
        for (const item_line& l : trade_by_item(conn(), in(side::person, "A1", from, to), 1, f))
            got << QStringLiteral("%1:%2:%3").arg(l.part).arg(l.quantity).arg(l.fee ? QString::number(*l.fee) : QString());
        QCOMPARE(got, lines);
    }

    // Assets by item: the count, the purchase total and the whole average.
    void assets()
    {
        const asset_rows a = assets_of(conn(), in(side::centre, "C1"));
        // The three cards of C1 are all item 12A, so they fold into one line even though one has a
        // different price.
        QCOMPARE(int(a.lines.size()), 1);
        QCOMPARE(a.lines[0].value(3).toLongLong(), qint64(3));
        // Columns are read by position: 3 is the count, 4 the average, 5 the total. 301 / 3 =
        // 100.33 is expected as 100.
        QCOMPARE(a.lines[0].value(4).toLongLong(), qint64(100));
        QCOMPARE(a.lines[0].value(5).toLongLong(), qint64(301));
        QCOMPARE(a.count, qint64(3));
        // Each card's tamam is its price plus 1: 101 + 101 + 102 = 304.
        QCOMPARE(a.tamam, qint64(304));
        // The project's side; a from-date past two of the cards.
        QCOMPARE(assets_of(conn(), in(side::project, "P1")).count, qint64(4));
        // Two cards are dated 1403/01/07, but the one priced 500 is C2's, so one remains.
        QCOMPARE(assets_of(conn(), in(side::centre, "C1", "1403/01/07", empty_date_text)).count, qint64(1));
    }

    void span_and_kinds()
    {
        const std::optional<ledger_span> s = ledger_date_span(conn(), 1);
        // Guards the two reads through s below: the span is absent for a company with no vouchers,
        // such as 7.
        QVERIFY(s);
        QCOMPARE(s->first, QStringLiteral("1403/02/01"));
        QCOMPARE(s->last, QStringLiteral("1403/09/01"));
        QVERIFY(!ledger_date_span(conn(), 7));
        QCOMPARE(person_kind(conn(), 1, "B2"), QStringLiteral("2"));
        // Takes the digits before the colon, so a time gives its hour.
        QCOMPARE(leading_number(QStringLiteral("10:30")), QStringLiteral("10"));
        QCOMPARE(leading_number(QStringLiteral("")), QString());
    }
};

// The class is declared with Q_OBJECT in a .cpp, so the moc output included below must stay after
// the class definition.
KAVON_DB_TEST_MAIN(tst_statement_sources)
#include "tst_statement_sources.moc"
