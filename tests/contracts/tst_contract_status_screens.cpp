// The contract status screens over a year of 1402 and a year of 1403 on the
// engine under test: sale, purchase, production and service contracts with
// their figures summed over both years, the tabs of the current contract
// (treasury documents with their accounts, invoice or stock receipt lines,
// goods delivered and returned beside the schedule), and every print of
// these screens written to PDF.
#include <QDir>
#include <QMainWindow>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "contracts/reports/contract_reports.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/page_items.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_text.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Fills a year of 1402 and a year of 1403 once, then opens the five status reports on them and
// compares listed rows, figures, totals, tabs, detail grids and prints with fixed texts. The data
// of four companies is kept apart by number: company 1 serves most tests, 2 the long runs, 3 the
// print formats and 4 the large negative remainder. A test reaches a screen through open(), which
// also keeps the report's declaration for it, then picks a contract with select() and reads cells
// with shown() or a print with printed(). The expected texts all hang on the same rows, so
// changing one amount in initTestCase() can move figures, totals, details and prints together.
const kit::report_decl& declaration(const QString& form)
{
    // The addresses are taken of what the five functions return by reference, and the result is
    // handed on as a reference too, so no copy is made here. The name must match to the letter. An
    // unknown name ends the whole program through qFatal, which is why nothing is returned after
    // it.
    for (const kit::report_decl* d :
         {&contracts::sale_status_report(), &contracts::purchase_status_report(), &contracts::production_status_report(),
          &contracts::sale_service_report(), &contracts::purchase_service_report()})
        if (d->form_name == form)
            return *d;
    qFatal("no report %s", qPrintable(form));
}

// Adds a contract that runs through 1403, with the same begin and end dates for all. The company
// travels among the extra columns. Passing "0" for `final` makes a contract the screens must leave
// out, as with W-3.
void contract(connection& c, short company, int serial, const QString& number, const QString& kind, const QString& person,
              qint64 money, const QString& date, const QString& final = QStringLiteral("1"))
{
    test::contract_row(c, serial, number, kind, person, money, date,
                       {{"date_begin", QStringLiteral("1403/01/01")}, {"date_end", QStringLiteral("1403/12/29")},
                        {"final", final}, {"company", company}});
}

// An invoice of `kind` with one line quoting `number`.
void invoice(connection& c, short company, qint64 serial, int kind, const QString& person, const QString& number,
             const QString& part, const QVariant& quantity, const QVariant& fee, qint64 amount,
             const test::row_values& more = {})
{
    // Defaults of an invoice that counts: final, not void, not passed through. The number shown in
    // the grids comes from the serial, so serial 7 becomes F7, and tests find their rows by it.
    test::row_values head{{"person", person}, {"final", 1}, {"batel", 0}, {"by_pass", 0},
                          {"factor", QStringLiteral("F%1").arg(serial)}, {"date", QStringLiteral("1403/04/0%1").arg(serial % 10)},
                          {"stock", QStringLiteral("1")}};
    // The caller's pairs go after the defaults, so a void invoice carries batel 0 and then batel
    // 1. The expected figures hold only when the later pair wins: otherwise the 9 of invoice 4
    // would be added to S-1's 1,100,000.
    head.insert(head.end(), more.begin(), more.end());
    test::trade_rows::document(c, company, kind, serial, head);
    // The contract number stands on the line and not on the head, and no_sanad repeats the head's
    // kind so that the line belongs to it. Amount is given apart from quantity and fee and is not
    // worked out here, so a caller has to keep the three in step: 2.5 x 280,000 = 700,000.
    test::trade_rows::line(c, company, serial, 1, part, quantity, amount,
                           {{"no_sanad", kind}, {"gharar", number}, {"fee", fee}});
}

// A stock receipt of production card `tolid` with one line quoting `number`.
void receipt(connection& c, qint64 serial, qint64 tolid, const QString& number, double quantity, double amount,
             const QString& person = QStringLiteral("10"))
{
    // The card number goes on the head. A `tolid` of 0 stands for a receipt without a card, which
    // the production figures must pass over.
    test::stock_rows::document(c, 1, 1, serial,
                               {{"final", 1}, {"tolid", tolid}, {"person", person}, {"stock", QStringLiteral("1")},
                                {"date", QStringLiteral("1403/06/0%1").arg(serial % 10)}});
    // The price is derived from the amount, 600,000 / 6 = 100,000, so the quantity must not be
    // zero.
    test::stock_rows::line(c, 1, 1, serial, 1, QStringLiteral("P1"), quantity,
                           {{"gharar", number}, {"amount", amount}, {"fee", amount / quantity}});
}

// Adds a treasury document of company 1 for party 10. The caller names the money column: money_res
// for sums received, money_pay for sums paid. `vosol` 1 makes the sum count as collected, and
// `bank` is the account's serial, which has to exist in the same year for the document to be
// listed.
void money(connection& c, int no_sanad, qint64 serial, const QString& number, const QString& column, qint64 amount,
           int vosol, qint64 bank, const QString& date, const test::row_values& more = {})
{
    test::row_values v{{"gharar", number}, {"person", QStringLiteral("10")}, {column, amount}, {"vosol", vosol},
                       {"final", "1"}, {"bank", bank}, {"date", date}, {"no", QStringLiteral("نوع%1").arg(no_sanad)}};
    v.insert(v.end(), more.begin(), more.end());
    test::treasury_rows::document(c, 1, no_sanad, serial, v);
}

} // namespace

// The database is built once and shared by all tests, which read the contract data and do not
// change it. What a test does change is the login, the zoom, the form host and decl_; init() and
// cleanup() renew the session around each test and each data row.
class tst_contract_status_screens : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    // Copies the declaration into decl_ and builds the screen from that copy. The tests go on to
    // read figures, derived columns and prints from decl_, so it always belongs to the screen
    // opened last. A further call destroys the former copy, and references into it, such as one
    // from print_named(), end there.
    std::unique_ptr<kit::report_screen> open(const QString& form)
    {
        decl_ = std::make_unique<kit::report_decl>(declaration(form));
        return years_.report(*decl_);
    }

    // Moves the grid's cursor to the row whose number is shown as `number`, which makes the detail
    // grids load that contract. QFAIL marks the test as failed but returns from this helper alone,
    // so the calling test still runs on to its next check.
    static void select(kit::report_screen& screen, const QString& number)
    {
        kit::data_grid* grid = screen.grid();
        const int c = grid->column_of_field(QStringLiteral("number"));
        for (int r = 0; r < grid->row_count(); ++r)
            if (grid->model()->index(r, c).data().toString() == number) {
                grid->setCurrentIndex(grid->model()->index(r, c));
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no contract ") + number));
    }

    static QString shown(kit::data_grid* grid, int row, const QString& field)
    {
        const int c = grid->column_of_field(field);
        // A misspelt or dropped field must not pass for an empty cell. Several expectations are
        // empty, such as "mandeh=" for W-2, and an invalid index would give just that text; the
        // marker makes such a comparison fail and names the field.
        if (c < 0)
            return QStringLiteral("<no column %1>").arg(field);
        return grid->model()->index(row, c).data().toString();
    }

    // The declaration of the screen opened last; null until the first open(), so print_named()
    // needs an open() before it.
    std::unique_ptr<kit::report_decl> decl_;

    // Returns a reference into decl_, valid until the next open(). A name the screen does not
    // declare stops the program, so the tests that check which prints exist walk through
    // decl_->prints themselves.
    const kit::report_print& print_named(const QString& form) const
    {
        for (const kit::report_print& p : decl_->prints)
            if (p.form == form)
                return p;
        qFatal("no print %s", qPrintable(form));
    }

    // The print `print` of contract `number` on `form` in its preview.
    std::unique_ptr<report_preview> printed(const QString& form, const QString& number, const QString& print,
                                            const report_context& context = {})
    {
        // The screen has to be opened first because print_named() reads the declaration that
        // open() sets. The screen is local and is gone when the preview is returned, so callers
        // work on the preview and its document alone. A print that shows nothing comes back as
        // null, which callers check before using it.
        auto screen = open(form);
        select(*screen, number);
        return std::unique_ptr<report_preview>(
            qobject_cast<report_preview*>(kit::show_report_print(*screen, context, print_named(print))));
    }

    // The texts of the printed row (a band of a page) that holds `text`.
    static QStringList printed_row(const report_document& doc, const QString& text)
    {
        // Goes through the pages in order and takes the first text equal to `text` after trimming.
        // A match inside a longer text does not count, so F6 would not find the row of F60.
        for (int p = 0; p < doc.page_count(); ++p) {
            const rendered_page page = doc.page(p);
            for (const page_item& i : page.items)
                if (i.type == page_item::kind::text && i.text.trimmed() == text) {
                    QStringList row;
                    // The band number ties together the items of one printed row, so the row's
                    // cells are gathered from the same page by that number, whatever order they
                    // were laid out in.
                    for (const page_item& j : page.items)
                        if (j.band == i.band && j.type == page_item::kind::text)
                            row << j.text.trimmed();
                    return row;
                }
        }
        // An empty list means the text was not printed. A test that a row lacks something would
        // pass on it, so callers first check that the row holds a text they expect.
        return {};
    }

    // Returns the trimmed texts of one page as separate entries, pages counted from 0. Callers
    // therefore compare whole items, so a footer word is not found inside a longer sentence.
    static QStringList page_texts(const report_document& doc, int page)
    {
        QStringList texts;
        for (const page_item& i : doc.page(page).items)
            if (i.type == page_item::kind::text)
                texts << i.text.trimmed();
        return texts;
    }

private slots:
    void initTestCase()
    {
        // printer_driver is asked for on top of the report's usual tables because the page
        // settings inserted at the end of this method go into it.
        years_.open(test::contract_report_tables({QStringLiteral("printer_driver")}));
        connection& a = *years_.older;   // the year of 1402
        connection& b = *years_.current; // the year of 1403
        // Both years get the items and the warehouse, since invoice and stock lines of either year
        // show their names. P9, used below in a contract's goods, is left out on purpose of this
        // register.
        for (connection* c : {&a, &b}) {
            test::stock_rows::item(*c, 1, QStringLiteral("P1"), QStringLiteral("ميلگرد"));
            test::stock_rows::item(*c, 1, QStringLiteral("P2"), QStringLiteral("سيمان"));
            test::stock_rows::warehouse(*c, 1, QStringLiteral("1"), QStringLiteral("انبار مركزي"));
        }
        test::party_rows::person(b, 1, QStringLiteral("10"), QStringLiteral("احمدي"), {{"name", QStringLiteral("علي")}, {"no_person", 1}});
        test::party_rows::person(b, 1, QStringLiteral("11"), QStringLiteral("شركت نور"), {{"no_person", 2}});
        // The accounts differ between the years in serial and in name, so an account name in the
        // treasury grid also tells which year's register it was joined from: 1 is found in 1402
        // and 2 in 1403.
        test::treasury_rows::bank(a, 1, 1, QStringLiteral("ملت"), {{"shoab", QStringLiteral("مركزي")}, {"num_hasab", QStringLiteral("123")}});
        test::treasury_rows::bank(b, 1, 2, QStringLiteral("صادرات"), {{"shoab", QStringLiteral("شعبه2")}, {"num_hasab", QStringLiteral("456")}});

        // The contracts themselves are stored in 1403 alone, while their invoices and treasury
        // documents are spread over both years. The two sale contracts of company 1 add up to
        // 1,000,000 + 100 = 1,000,100, the money total used by the totals and the prints.
        contract(b, 1, 1, QStringLiteral("S-1"), QStringLiteral("فروش"), QStringLiteral("10"), 1000000, QStringLiteral("1403/01/10"));
        contract(b, 1, 2, QStringLiteral("S-2"), QStringLiteral("فروش"), QStringLiteral("11"), 100, QStringLiteral("1403/01/11"));
        contract(b, 1, 3, QStringLiteral("K-1"), QStringLiteral("خريد"), QStringLiteral("10"), 1000, QStringLiteral("1403/01/12"));
        contract(b, 1, 4, QStringLiteral("T-1"), QStringLiteral("ساخت و توليد"), QStringLiteral("10"), 1000000, QStringLiteral("1403/01/13"));
        contract(b, 1, 5, QStringLiteral("W-1"), QStringLiteral("فروش خدمات"), QStringLiteral("10"), 1000000, QStringLiteral("1403/01/14"));
        contract(b, 1, 6, QStringLiteral("W-2"), QStringLiteral("فروش خدمات"), QStringLiteral("10"), 500, QStringLiteral("1403/01/15"));
        // Not final, so the service screen lists W-1 and W-2 and its totals stay without this 9.
        contract(b, 1, 7, QStringLiteral("W-3"), QStringLiteral("فروش خدمات"), QStringLiteral("10"), 9, QStringLiteral("1403/01/16"),
                 QStringLiteral("0"));
        contract(b, 1, 8, QStringLiteral("WK-1"), QStringLiteral("خريد خدمات"), QStringLiteral("10"), 900, QStringLiteral("1403/01/17"));
        // Another company's contract of the same number is never listed.
        contract(b, 2, 9, QStringLiteral("W-1"), QStringLiteral("فروش خدمات"), QStringLiteral("10"), 77, QStringLiteral("1403/01/14"));
        // The second company's 120 sale contracts print on several pages.
        for (int i = 1; i <= 120; ++i)
            contract(b, 2, 100 + i, QStringLiteral("M-%1").arg(i), QStringLiteral("فروش"), QStringLiteral("10"), 1000 + i,
                     QStringLiteral("1403/05/01"));

        // S-1's goods: P1 twice with the same quantity (shown once), P2 with a fraction.
        for (const auto& [part, quantity] : {std::pair{"P1", 10.0}, {"P1", 10.0}, {"P2", 2.5}})
            test::put_row(b, QStringLiteral("gharar_sanad_part"),
                          {{"serial", 1}, {"part", part}, {"quantity", quantity}, {"company", 1}});
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 4}, {"part", "P1"}, {"quantity", 20}, {"company", 1}});
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 3}, {"part", "P2"}, {"quantity", 3}, {"company", 1}});
        // An item since taken out of the item register.
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 3}, {"part", "P9"}, {"quantity", 7}, {"company", 1}});
        // The later date is inserted first, so the schedule grid can show 1403/02/01 above
        // 1403/03/01 only by sorting on the date.
        for (const auto& [date, amount] : {std::pair{"1403/03/01", 600000}, {"1403/02/01", 400000}})
            test::put_row(b, QStringLiteral("gharar_sanad_money"), {{"serial", 1}, {"date", date}, {"money", amount}, {"company", 1}});

        // Performed on S-1: 400,000 in 1402 and 700,000 in 1403; a
        // pass-through invoice returns 1 of P1; a void one, another party's
        // and another company's count nowhere.
        invoice(a, 1, 1, 1, QStringLiteral("10"), QStringLiteral("S-1"), QStringLiteral("P1"), 4, 100000, 400000);
        // Three of the second company's contracts performed, one in both years.
        for (const int i : {1, 60, 120})
            invoice(b, 2, 900 + i, 1, QStringLiteral("10"), QStringLiteral("M-%1").arg(i), QStringLiteral("P1"), 1, 10 * i, 10 * i);
        // M-60 is the one of these contracts with an invoice in 1402 as well. The performed total
        // of company 2 is 10 x 1 + 10 x 60 + 10 x 120 + 5 = 1,815; leaving out the older year
        // would give 1,810.
        invoice(a, 2, 960, 1, QStringLiteral("10"), QStringLiteral("M-60"), QStringLiteral("P1"), 1, 5, 5);
        invoice(b, 1, 2, 1, QStringLiteral("10"), QStringLiteral("S-1"), QStringLiteral("P2"), 2.5, 280000, 700000);
        // A passed-through invoice adds nothing to the performed money, yet its quantity appears
        // as returned in the goods grid: P1 shows 4 delivered and 1 returned.
        invoice(b, 1, 3, 1, QStringLiteral("10"), QStringLiteral("S-1"), QStringLiteral("P1"), 1, 5, 5, {{"by_pass", 1}});
        invoice(b, 1, 4, 1, QStringLiteral("10"), QStringLiteral("S-1"), QStringLiteral("P1"), 9, 1, 9, {{"batel", 1}});
        invoice(b, 1, 5, 1, QStringLiteral("99"), QStringLiteral("S-1"), QStringLiteral("P1"), 7, 1, 7);
        // The contract number, the party and the item are those of S-1 and the company alone
        // differs, so these 50 would show up in S-1's figures if the company were not part of the
        // condition.
        invoice(b, 2, 6, 1, QStringLiteral("10"), QStringLiteral("S-1"), QStringLiteral("P1"), 50, 1, 50);
        invoice(b, 1, 7, 2, QStringLiteral("10"), QStringLiteral("K-1"), QStringLiteral("P2"), 2, 300, 600);

        // Collected on S-1: 300 in 1402, 500 and 7 in 1403 (the 7 without
        // its account, so not listed); an uncollected cheque listed, a
        // void row nowhere.
        money(a, 1, 1, QStringLiteral("S-1"), QStringLiteral("money_res"), 300, 1, 1, QStringLiteral("1402/05/01"));
        money(b, 3, 1, QStringLiteral("S-1"), QStringLiteral("money_res"), 500, 1, 2, QStringLiteral("1403/02/01"), {{"situation", 3}});
        // Not collected, so it stays out of the 807 in the contract grid but is listed with the
        // documents, and the treasury print adds it: 300 + 500 + 50 = 850. Its state 6 has no text
        // and is shown as the number.
        money(b, 3, 2, QStringLiteral("S-1"), QStringLiteral("money_res"), 50, 0, 2, QStringLiteral("1403/02/05"), {{"situation", 6}});
        // Account 99 is not registered. The 7 is still collected money and makes up the contract's
        // 807 together with 300 and 500, while the document itself is missing from the detail
        // grid, which joins the account.
        money(b, 1, 3, QStringLiteral("S-1"), QStringLiteral("money_res"), 7, 1, 99, QStringLiteral("1403/02/09"));
        money(b, 1, 4, QStringLiteral("S-1"), QStringLiteral("money_res"), 1000, 1, 2, QStringLiteral("1403/02/10"), {{"batel", 1}});
        money(b, 4, 5, QStringLiteral("K-1"), QStringLiteral("money_pay"), 250, 1, 2, QStringLiteral("1403/02/11"));
        // Production: 600,000 and 500,000 from production cards in two
        // years (one of another party); a receipt without a card adds
        // nothing; 200 collected leaves the remainder as it is.
        receipt(a, 1, 5, QStringLiteral("T-1"), 6, 600000);
        // The party is 99 and not the contract's own. Production counts it all the same, 600,000 +
        // 500,000 = 1,100,000, whereas a sale invoice of another party is passed over.
        receipt(b, 2, 7, QStringLiteral("T-1"), 5, 500000, QStringLiteral("99"));
        receipt(b, 3, 0, QStringLiteral("T-1"), 9, 9);
        money(b, 1, 6, QStringLiteral("T-1"), QStringLiteral("money_res"), 200, 1, 2, QStringLiteral("1403/02/12"));
        // Services: W-1 400,000 + 700,000 over two years against 1,000,000;
        // W-2 paid in full; WK-1 paid 300 of 900.
        money(a, 1, 2, QStringLiteral("W-1"), QStringLiteral("money_res"), 400000, 1, 1, QStringLiteral("1402/07/01"));
        // State 0 reads as "وصول شده" in the service grid, the same text that S-1's document of
        // state 3 gets.
        money(b, 3, 7, QStringLiteral("W-1"), QStringLiteral("money_res"), 700000, 1, 2, QStringLiteral("1403/03/01"), {{"situation", 0}});
        money(b, 1, 8, QStringLiteral("W-2"), QStringLiteral("money_res"), 500, 1, 2, QStringLiteral("1403/03/02"));
        money(b, 2, 9, QStringLiteral("WK-1"), QStringLiteral("money_pay"), 300, 1, 2, QStringLiteral("1403/03/03"));

        // Company 3's one sale contract: a treasury document of each cheque
        // state (its `babat` "B<state>"), and invoices of a fractional
        // quantity at a whole price and a whole quantity at a fractional one.
        test::party_rows::person(b, 3, QStringLiteral("10"), QStringLiteral("رضايي"), {{"no_person", 1}});
        test::treasury_rows::bank(b, 3, 3, QStringLiteral("ملي"), {{"shoab", QStringLiteral("بازار")}, {"num_hasab", QStringLiteral("789")}});
        contract(b, 3, 50, QStringLiteral("C-1"), QStringLiteral("فروش"), QStringLiteral("10"), 5000, QStringLiteral("1403/02/01"));
        // Eight documents that differ in serial, date, sum and `babat`, so a printed row can be
        // found by "B4" and known by its own 104. The sum is 100 + state rather than the state
        // itself, which keeps the bare code from turning up in the row as an amount.
        for (int state = 0; state <= 7; ++state)
            test::treasury_rows::document(b, 3, 3, 200 + state,
                                          {{"gharar", QStringLiteral("C-1")}, {"person", QStringLiteral("10")},
                                           {"money_res", 100 + state}, {"vosol", 1}, {"final", "1"}, {"bank", 3},
                                           {"date", QStringLiteral("1403/02/0%1").arg(state + 1)}, {"situation", state},
                                           {"babat", QStringLiteral("B%1").arg(state)}});
        // The two lines mirror each other: 1.5 x 2,000 = 3,000 has its fraction in the quantity,
        // and 2 x 1.5 = 3 on the next line has it in the price. One format chosen for the whole
        // column would print one of them wrongly.
        invoice(b, 3, 60, 1, QStringLiteral("10"), QStringLiteral("C-1"), QStringLiteral("P1"), 1.5, 2000, 3000);
        invoice(b, 3, 61, 1, QStringLiteral("10"), QStringLiteral("C-1"), QStringLiteral("P1"), 2, 1.5, 3);

        // Company 4: a sale contract of 300,000,000 invoiced 350,000,000.
        test::party_rows::person(b, 4, QStringLiteral("10"), QStringLiteral("كريمي"), {{"no_person", 1}});
        contract(b, 4, 70, QStringLiteral("N-1"), QStringLiteral("فروش"), QStringLiteral("10"), 300000000,
                 QStringLiteral("1403/02/01"));
        invoice(b, 4, 80, 1, QStringLiteral("10"), QStringLiteral("N-1"), QStringLiteral("P1"), 1, 350000000, 350000000);

        // The company's general page settings leave the print time off.
        b.exec(QStringLiteral("insert into printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                              "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                              "printer_width, report_name, carbar_name, print_date_time, company) "
                              "values (1, 9, 150, 150, 150, 150, 1000, 1000, 'main', '', 1, 1)"));
    }

    // Starts the session anew before each test and each data row. Tests that log in to company 2,
    // 3 or 4 replace current_login(), and the ones after them count on company 1 again.
    void init() { session_.start(years_.current); }

    void cleanup() { session_.stop(); }

    // The contract grid of each screen: which contracts it lists, their
    // figures over both years, zeros empty and a negative remainder red.
    void figures_data()
    {
        // `numbers` is the full list of the screen in its order, `number` the row whose cells are
        // checked. Each entry of `cells` is a field name, an equals sign and the text as shown, so
        // nothing after the sign means an empty cell.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("cells");   // field=text pairs
        QTest::addColumn<bool>("red");
        // Collected 300 + 500 + 7 = 807; performed 400,000 + 700,000 = 1,100,000. The remainder is
        // the contract's money less what was performed, 1,000,000 - 1,100,000 = -100,000, and the
        // collected money has no part in it.
        QTest::newRow("sale over two years") << "gharar_sale_situation" << QStringList{"S-1", "S-2"} << "S-1"
                                             << QStringList{"money_res=807", "money_tahod=1,100,000", "mandeh=-100,000"}
                                             << true;
        QTest::newRow("sale with nothing done") << "gharar_sale_situation" << QStringList{"S-1", "S-2"} << "S-2"
                                                << QStringList{"money_res=", "money_tahod=", "mandeh=100"} << false;
        // 1,000 of contract less 600 invoiced leaves 400; the 250 paid does not change it.
        QTest::newRow("purchase") << "gharar_kharid_situation" << QStringList{"K-1"} << "K-1"
                                  << QStringList{"money_pay=250", "money_tahod=600", "mandeh=400"} << false;
        QTest::newRow("production from cards of any party")
            << "gharar_tolid_situation" << QStringList{"T-1"} << "T-1"
            << QStringList{"money_res=200", "money_tahod=1,100,000", "mandeh=-100,000"} << true;
        // A service contract has no invoices to set against it, so its remainder is the money less
        // what was collected: 1,000,000 - 1,100,000. W-2 below ends at 500 - 500 = 0, which is
        // shown as an empty cell and not in red.
        QTest::newRow("service over two years")
            << "gharar_sale_warrenty" << QStringList{"W-1", "W-2"} << "W-1"
            << QStringList{"money_res=1,100,000", "mandeh=-100,000", "date_begin=1403/01/01", "date_end=1403/12/29"} << true;
        QTest::newRow("service paid in full") << "gharar_sale_warrenty" << QStringList{"W-1", "W-2"} << "W-2"
                                              << QStringList{"money_res=500", "mandeh="} << false;
        QTest::newRow("service purchase") << "gharar_kharid_warrenty" << QStringList{"WK-1"} << "WK-1"
                                          << QStringList{"money_pay=300", "mandeh=600"} << false;
    }

    void figures()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, numbers);
        QFETCH(QString, number);
        QFETCH(QStringList, cells);
        QFETCH(bool, red);
        auto screen = open(form);
        kit::data_grid* grid = screen->grid();
        QStringList listed;
        for (int r = 0; r < grid->row_count(); ++r)
            listed << shown(grid, r, QStringLiteral("number"));
        // The whole list is compared before a row is looked up in it, so a missing, extra or
        // misplaced contract is reported as such and not as a wrong cell.
        QCOMPARE(listed, numbers);
        const int row = int(listed.indexOf(number));
        for (const QString& cell : cells) {
            const QString field = cell.section(u'=', 0, 0);
            // The expectation is compared together with its field name, so a failure says which
            // column differs.
            QCOMPARE(field + u'=' + shown(grid, row, field), cell);
        }
        // The colour is read from column 1 of the row. A row that is not negative may give no
        // colour at all, hence the test for a valid value before it is compared with red.
        const QVariant colour = grid->model()->index(row, 1).data(Qt::ForegroundRole);
        QCOMPARE(colour.isValid() && colour.value<QBrush>().color() == QColor(Qt::red), red);
        QVERIFY(!screen->partial());
    }

    // A contract invoiced beyond its amount shows its remainder with its
    // minus sign, in red, on the screen as in the print.
    void negative_remainder_keeps_its_sign()
    {
        // Replaces the login that init() set with one in company 4, before the screen is opened,
        // because the screen lists the contracts of the company logged in to.
        current_login() = test::admin_session(years_.current, 1, 4);
        auto screen = open(QStringLiteral("gharar_sale_situation"));
        kit::data_grid* grid = screen->grid();
        QCOMPARE(grid->row_count(), 1);
        QCOMPARE(shown(grid, 0, QStringLiteral("mandeh")), QStringLiteral("-50,000,000"));
        QCOMPARE(shown(grid, 0, QStringLiteral("money_tahod")), QStringLiteral("350,000,000"));
        QCOMPARE(grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        auto preview = printed(QStringLiteral("gharar_sale_situation"), QStringLiteral("N-1"),
                               QStringLiteral("gharar_SALE_situation_rep"));
        QVERIFY(preview);
        // The sign is looked for in the printed row of N-1 as a whole item, so "50,000,000"
        // without its minus would not match, nor would a total elsewhere on the page.
        const QStringList row = printed_row(*preview->document(), QStringLiteral("N-1"));
        QVERIFY2(row.contains(QStringLiteral("-50,000,000")), qPrintable(row.join(u'|')));
    }

    // The totals of the amount columns over every listed contract, the
    // rows read a chunk at a time (one row, two, or all at once), each
    // figure summed in one statement a year over a chunk's contracts, or
    // row by row as a page's are: both give the same sums.
    void totals_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QStringList>("sums");   // column=sum
        // The remainders add up with their signs, -100,000 for S-1 and 100 for S-2, giving
        // -99,900. Both contracts fit in one chunk of 2 or 5000, while a chunk of 1 makes the sums
        // cross a chunk border.
        const QStringList sale{"money=1000100", "money_res=807", "money_tahod=1100000", "mandeh=-99900"};
        QTest::newRow("sale, by one") << "gharar_sale_situation" << 1 << true << sale;
        QTest::newRow("sale, by two") << "gharar_sale_situation" << 2 << true << sale;
        QTest::newRow("sale, at once") << "gharar_sale_situation" << 5000 << true << sale;
        QTest::newRow("sale, by one, row by row") << "gharar_sale_situation" << 1 << false << sale;
        QTest::newRow("sale, at once, row by row") << "gharar_sale_situation" << 5000 << false << sale;
        // The remainder of W-2 is 0, so the total is W-1's -100,000 alone; collected is 1,100,000
        // + 500.
        const QStringList service{"money=1000500", "money_res=1100500", "mandeh=-100000"};
        QTest::newRow("service") << "gharar_sale_warrenty" << 1 << true << service;
        QTest::newRow("service, row by row") << "gharar_sale_warrenty" << 1 << false << service;
    }

    void totals()
    {
        QFETCH(QString, form);
        QFETCH(int, chunk);
        QFETCH(bool, keyed);
        QFETCH(QStringList, sums);
        auto screen = open(form);
        QStringList summed;
        for (const QString& s : sums)
            summed << s.section(u'=', 0, 0);
        // The figures are copied so that clearing `total` forces row-by-row summing in this run
        // alone. decl_ keeps its own, and the screen's totals at the end are still worked out in
        // the declared way, which makes them a second opinion.
        std::vector<kit::report_figure> figures = decl_->figures;
        if (!keyed)
            for (kit::report_figure& f : figures)
                f.total = nullptr;
        // The company is passed beside the query and must be the one logged in to: 1 here, 2 in
        // the tests of the long list.
        const QVariantMap found =
            kit::report_totals(screen->rows()->query(), 1, figures, decl_->derived, summed, screen->years(), chunk);
        QStringList got;
        for (const QString& s : summed)
            got << s + u'=' + QString::number(found.value(s).toLongLong());
        QCOMPARE(got, sums);
        // The screen's own totals agree.
        const QVariantMap shown = screen->totals();
        for (const QString& s : summed)
            QCOMPARE(shown.value(s).toLongLong(), found.value(s).toLongLong());
    }

    // A run of many contracts is read in slices of their serials, each on
    // a connection of its own: its totals are those read at once and
    // those summed row by row.
    void sliced_totals_match_rows()
    {
        // Company 2 has 120 contracts, M-1 to M-120, enough rows for the run to be divided up;
        // company 1 has two per screen at most.
        current_login() = test::admin_session(years_.current, 1, 2);
        auto screen = open(QStringLiteral("gharar_sale_situation"));
        QCOMPARE(screen->grid()->row_count(), 120);
        const QStringList summed{"money", "money_res", "money_tahod", "mandeh"};
        std::vector<kit::report_figure> by_rows = decl_->figures;
        for (kit::report_figure& f : by_rows)
            f.total = nullptr;
        // Row-by-row summing is the yardstick. It is first checked against sums worked out by
        // hand, and the other ways are then compared with it, so an error shared by all of them
        // would still be noticed in those two columns.
        const QVariantMap rows =
            kit::report_totals(screen->rows()->query(), 2, by_rows, decl_->derived, summed, screen->years(), 5000);
        // Contract M-i is worth 1,000 + i, so the money is 120 x 1,000 plus the sum of 1 to 120,
        // which is 7,260: 127,260 in all.
        QCOMPARE(rows.value(QStringLiteral("money")).toLongLong(), qint64(120 * 1000 + 120 * 121 / 2));
        QCOMPARE(rows.value(QStringLiteral("money_tahod")).toLongLong(), qint64(10 + 600 + 1200 + 5));
        // Keys looked up, or each year's tables read part by part (the
        // empty table too), or chosen; and figures that can only look up.
        std::vector<kit::report_figure> looked_up = decl_->figures;
        // Without `swept` a figure has no means of reading a table part by part, so asking for
        // that reading must still end in the right sums.
        for (kit::report_figure& f : looked_up)
            f.swept = nullptr;
        using kit::totals_reading;
        // Three chunk sizes, three readings and two lists of figures make 18 runs. A chunk of 7
        // does not divide 120: seventeen full chunks cover 119 rows and the last holds a single
        // one, which a slip at the end of the run would lose.
        for (const int chunk : {1, 7, 5000})
            for (const totals_reading reading : {totals_reading::chosen, totals_reading::looked_up, totals_reading::swept})
                for (const std::vector<kit::report_figure>* figures : {&decl_->figures, &looked_up}) {
                    const QVariantMap keyed = kit::report_totals(screen->rows()->query(), 2, *figures, decl_->derived,
                                                                 summed, screen->years(), chunk, reading);
                    for (const QString& s : summed)
                        QCOMPARE(keyed.value(s).toLongLong(), rows.value(s).toLongLong());
                }
        QVERIFY(!screen->partial());
    }

    // A stop is heard between two parts of the run's rows, whichever way
    // they are summed: nothing is taken, the years stay sound, and the
    // totals asked again are whole.
    void stopped_totals_data()
    {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<int>("at");   // rows read when the stop is asked; -1: before the first
        // The stop points above zero, 7, 56 and 112, are multiples of the chunk of 7 used below,
        // so they fall on the border between two parts: 56 is reached after eight of them.
        QTest::newRow("keyed, at once") << true << -1;
        QTest::newRow("row by row, at once") << false << -1;
        QTest::newRow("row by row, after the first part") << false << 7;
        QTest::newRow("row by row, midway") << false << 56;
        QTest::newRow("row by row, at the last part") << false << 112;
    }
    void stopped_totals()
    {
        QFETCH(bool, keyed);
        QFETCH(int, at);
        current_login() = test::admin_session(years_.current, 1, 2);
        auto screen = open(QStringLiteral("gharar_sale_situation"));
        QCOMPARE(screen->grid()->row_count(), 120);
        const QStringList summed{"money", "money_tahod"};
        std::vector<kit::report_figure> figures = decl_->figures;
        if (!keyed)
            for (kit::report_figure& f : figures)
                f.total = nullptr;
        test::stopping_progress stop(0, 0.0, at);
        // A stop asked before the call must be heard before the first part is read; otherwise the
        // progress object is given the number of rows after which it asks by itself.
        if (at < 0)
            stop.ask_stop();
        // A stop leaves report_totals as a work_stopped exception and not as a short result, so no
        // caller can take half a sum for a whole one.
        QVERIFY_THROWS_EXCEPTION(work_stopped,
                                 kit::report_totals(screen->rows()->query(), 2, figures, decl_->derived, summed,
                                                    screen->years(), 7, kit::totals_reading::chosen, stop));
        QVERIFY(!screen->partial());
        // An interrupted read must not be booked as a failure of the year. A year counted as
        // failed would be missing from the later sums, and the money and performed totals asked
        // for next would come out too small.
        QVERIFY(screen->years().failed().isEmpty());
        const QVariantMap whole = screen->totals();
        QCOMPARE(whole.value(QStringLiteral("money")).toLongLong(), qint64(120 * 1000 + 120 * 121 / 2));
        QCOMPARE(whole.value(QStringLiteral("money_tahod")).toLongLong(), qint64(10 + 600 + 1200 + 5));
    }

    // A print of several pages ends with the screen's totals in its last
    // "جمع گزارش", and a second print sums afresh.
    void long_print_ends_with_the_totals()
    {
        current_login() = test::admin_session(years_.current, 1, 2);
        auto screen = open(QStringLiteral("gharar_sale_situation"));
        QCOMPARE(screen->grid()->row_count(), 120);
        const QVariantMap totals = screen->totals();
        QCOMPARE(totals.value(QStringLiteral("money")).toLongLong(), qint64(120 * 1000 + 120 * 121 / 2));
        report_context context;
        QTemporaryDir dir;
        // Both rounds print from the same screen, so running totals kept from the first would show
        // in the second as 2 x 127,260 = 254,520.
        for (int round = 0; round < 2; ++round) {
            std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, decl_->prints.front()));
            auto* preview = qobject_cast<report_preview*>(shown.get());
            QVERIFY(preview);
            QVERIFY2(preview->document()->page_count() >= 3, qPrintable(QString::number(preview->document()->page_count())));
            const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("long%1.pdf").arg(round)));
            // A form feed parts the pages in the extracted text. Empty pieces are dropped because
            // one after the final form feed would otherwise be taken for the last page.
            const QStringList pages = text.split(QChar(u'\f'), Qt::SkipEmptyParts);
            QVERIFY(pages.size() >= 3);
            // 127,260 = the money of all 120 contracts, on the last page only.
            QVERIFY2(pages.last().contains(QStringLiteral("127,260")), qPrintable(pages.last()));
            // Finding the grand total on the first page would mean that it is printed with every
            // page or summed before the rows are through.
            QVERIFY(!pages.first().contains(QStringLiteral("127,260")));
            // A second print starts its running totals afresh.
            QVERIFY(!text.contains(QStringLiteral("254,520")));
        }
    }

    // The tabs of each screen in their order, and the grids on each.
    void tabs_data()
    {
        // Captions are compared to the letter, including a blank at the end. The goods tab of the
        // production screen has one and that of the sale screen has none, so the two must not be
        // made alike here.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("tabs");   // caption: grids
        QTest::newRow("sale") << "gharar_sale_situation"
                              << QStringList{"اسناد دريافتي:SSDBGrid5", "فاكتورهاي فروش :SSDBGrid6",
                                             "كالاهاي تحويل شده:SSDBGrid4,SSDBGrid2"};
        QTest::newRow("purchase") << "gharar_kharid_situation"
                                  << QStringList{"اسناد پرداختي:SSDBGrid5", "فاكتورهاي خريد :SSDBGrid6",
                                                 "كالاهاي تحويل شده:SSDBGrid4,SSDBGrid2"};
        QTest::newRow("production") << "gharar_tolid_situation"
                                    << QStringList{"اسناد دريافتي:SSDBGrid5", "اسناد انبار :SSDBGrid6",
                                                   "كالاهاي تحويل شده :SSDBGrid4,SSDBGrid2"};
        QTest::newRow("service sale") << "gharar_sale_warrenty"
                                      << QStringList{"اسناد دريافتي:SSDBGrid5", "نحوه پرداخت:SSDBGrid2"};
        QTest::newRow("service purchase") << "gharar_kharid_warrenty"
                                          << QStringList{"اسناد پرداختي:SSDBGrid5", "نحوه پرداخت:SSDBGrid2"};
    }

    void tabs()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, tabs);
        auto screen = open(form);
        QStringList found;
        for (int t = 0; t < screen->tabs()->count(); ++t) {
            QWidget* page = screen->tabs()->widget(t);
            QStringList grids;
            // A tab is either a single grid or a splitter with two grids side by side. For a
            // splitter the names are joined by a comma in the order of its widgets, so exchanging
            // the two grids fails as well.
            if (auto* side = qobject_cast<QSplitter*>(page))
                for (int w = 0; w < side->count(); ++w) {
                    // Both grids of a shared tab show.
                    QVERIFY(!side->widget(w)->isHidden());
                    grids << side->widget(w)->objectName();
                }
            else
                grids << page->objectName();
            found << screen->tabs()->tabText(t) + u':' + grids.join(u',');
        }
        QCOMPARE(found, tabs);
    }

    // The treasury documents of the contract under the cursor show the
    // document's own columns, the year it was found in kept out of sight;
    // void documents are left out (the details above).
    void treasury_columns_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("money");
        QTest::newRow("sale") << "gharar_sale_situation" << "S-1" << "money_res";
        QTest::newRow("purchase") << "gharar_kharid_situation" << "K-1" << "money_pay";
    }
    void treasury_columns()
    {
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(QString, money);
        auto screen = open(form);
        select(*screen, number);
        kit::data_grid* g = screen->detail_grid(QStringLiteral("SSDBGrid5"));
        QVERIFY(g);
        QStringList shown_captions;
        QHeaderView* header = g->horizontalHeader();
        for (int v = 0; v < header->count(); ++v) {
            // The header is walked in the order the columns are seen, and logicalIndex turns each
            // place into the model's column. Going by model column would miss a column that had
            // been moved.
            const int c = header->logicalIndex(v);
            if (!g->isColumnHidden(c))
                shown_captions << g->column_caption(c);
        }
        QCOMPARE(shown_captions, (QStringList{QStringLiteral("سريال"), QStringLiteral("تاريخ"), QStringLiteral("نوع"),
                                              QStringLiteral("سر رسيد"), QStringLiteral("حساب"), QStringLiteral("وضعيت"),
                                              QStringLiteral("بابت"), QStringLiteral("مبلغ")}));
        // The money column has the same caption on both screens, so the captions cannot tell
        // money_res from money_pay; the field name does.
        QVERIFY(g->column_of_field(money) >= 0);
        QVERIFY(g->row_count() > 0);
    }

    // The detail grids of the selected contract: the rows each lists, in
    // their order, with chosen cells as shown.
    void details_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("rows");    // the `key` column of each row
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("cells");   // row:field=text
        // Three documents are listed though S-1 has five: the 7 has no registered account and the
        // 1,000 is void. The last expectation reads the year column, which is hidden but still
        // holds its value.
        QTest::newRow("sale treasury: account joined, by date, one without account left out")
            << "gharar_sale_situation" << "S-1" << "SSDBGrid5" << QStringList{"1402/05/01", "1403/02/01", "1403/02/05"}
            << "date"
            << QStringList{"0:bank_name=ملت,مركزي,123", "1:bank_name=صادرات,شعبه2,456", "1:situation=وصول شده",
                           "2:situation=6", "2:money_res=50", "0:year=" + years_.older_year};
        // Of the invoices quoting S-1, F1 comes from 1402 and F2 from 1403. The passed-through,
        // void, other party's and other company's ones, F3 to F6, must all be missing.
        QTest::newRow("sale invoices: counted ones of both years")
            << "gharar_sale_situation" << "S-1" << "SSDBGrid6" << QStringList{"F1", "F2"} << "factor"
            << QStringList{"0:part_name=ميلگرد", "0:stock_name=انبار مركزي", "0:date=1403/04/01", "1:quantity=2.5",
                           "1:fee=280,000", "1:amount=700,000"};
        // P1 stands twice in the contract with 10 and shows 10, not 20, because equal pairs of
        // item and quantity are taken once. Nothing of P2 was returned, and that zero is shown as
        // an empty cell.
        QTest::newRow("sale goods: pair once, delivered and returned")
            << "gharar_sale_situation" << "S-1" << "SSDBGrid4" << QStringList{"P1", "P2"} << "part"
            << QStringList{"0:part_name=ميلگرد", "0:quantity=10", "0:quantity_res=4", "0:quantity_return=1",
                           "1:quantity=2.5", "1:quantity_res=2.5", "1:quantity_return="};
        QTest::newRow("sale schedule by date") << "gharar_sale_situation" << "S-1" << "SSDBGrid2"
                                               << QStringList{"1403/02/01", "1403/03/01"} << "date"
                                               << QStringList{"0:money=400,000", "1:money=600,000"};
        QTest::newRow("purchase invoices show the serial")
            << "gharar_kharid_situation" << "K-1" << "SSDBGrid6" << QStringList{"F7"} << "factor"
            << QStringList{"0:serial=7", "0:amount=600"};
        // K-1 also has 7 of P9, which is in no item register, so P2 is its one row; 2 of the 3
        // were delivered by F7.
        QTest::newRow("purchase goods: an item no longer registered left out")
            << "gharar_kharid_situation" << "K-1" << "SSDBGrid4" << QStringList{"P2"} << "part"
            << QStringList{"0:quantity=3", "0:quantity_res=2"};
        QTest::newRow("purchase treasury: payments") << "gharar_kharid_situation" << "K-1" << "SSDBGrid5"
                                                     << QStringList{"5"} << "serial" << QStringList{"0:money_pay=250"};
        // Receipt 1 comes from 1402 and receipt 2 from 1403. Receipt 3 carries no production card
        // and is left out here just as it is in the contract's figure.
        QTest::newRow("production stock lines: cards only")
            << "gharar_tolid_situation" << "T-1" << "SSDBGrid6" << QStringList{"1", "2"} << "serial"
            << QStringList{"0:amount=600,000", "1:quantity=5", "1:stock_name=انبار مركزي"};
        // Delivered is 6 + 5 = 11 of the 20 agreed, over both years; the 9 received without a card
        // are not in it.
        QTest::newRow("production goods: nothing returned")
            << "gharar_tolid_situation" << "T-1" << "SSDBGrid4" << QStringList{"P1"} << "part"
            << QStringList{"0:quantity=20", "0:quantity_res=11", "0:quantity_return="};
        QTest::newRow("service treasury over two years")
            << "gharar_sale_warrenty" << "W-1" << "SSDBGrid5" << QStringList{"1402/07/01", "1403/03/01"} << "date"
            << QStringList{"1:situation=وصول شده", "1:money_res=700,000"};
        // W-1 has no schedule rows. Empty expectations still check something: the grid must exist
        // and must list nothing.
        QTest::newRow("service without a schedule") << "gharar_sale_warrenty" << "W-1" << "SSDBGrid2" << QStringList{}
                                                    << "date" << QStringList{};
    }

    void details()
    {
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(QString, grid);
        QFETCH(QStringList, rows);
        QFETCH(QString, key);
        QFETCH(QStringList, cells);
        auto screen = open(form);
        select(*screen, number);
        kit::data_grid* g = screen->detail_grid(grid);
        QVERIFY(g);
        QStringList listed;
        for (int r = 0; r < g->row_count(); ++r)
            listed << shown(g, r, key);
        // Comparing the key column of all rows at once checks their number and their order
        // together, before single cells are looked at.
        QCOMPARE(listed, rows);
        for (const QString& cell : cells) {
            const int row = cell.section(u':', 0, 0).toInt();
            // The part after the first colon is kept whole and the field ends at the first equals
            // sign.
            const QString rest = cell.section(u':', 1);
            const QString field = rest.section(u'=', 0, 0);
            // The text is put together again in the form of the expectation, so a failure shows
            // row and field. Field and value go into one arg() call, since a value holding
            // something like "%3" could otherwise be replaced in turn.
            QCOMPARE(QStringLiteral("%1:%2=%3").arg(row).arg(field, shown(g, row, field)), cell);
        }
    }

    // Every print of these screens renders to PDF with the selected
    // contract or the period in its header and its totals; the production
    // screen has none.
    void layouts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QStringList>("texts");
        // The last two texts are totals: 10 + 2.5 = 12.5 agreed and 4 + 2.5 = 6.5 delivered. They
        // appear only if the fractions survive the summing.
        QTest::newRow("sale goods") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation4_rep"
                                    << QStringList{"S-1", "P1", "2.5", "12.5", "6.5"};
        QTest::newRow("sale invoices, per-row formats") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation6_rep"
                                                        << QStringList{"F1", "F2", "2.5", "280,000", "1,100,000", "6.5"};
        // 850 is the sum of the three listed documents, 300 + 500 + 50, and so differs from the
        // 807 of the contract grid, which counts the 7 without an account and not the uncollected
        // 50.
        QTest::newRow("sale treasury") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation5_rep"
                                       << QStringList{"S-1", "123", "850"};
        // 1403/01/10 is the date of S-1, the earliest sale contract, and stands for the start of
        // the period; the last two texts are the totals of money and remainder over S-1 and S-2.
        QTest::newRow("sale list") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation_rep"
                                   << QStringList{"1403/01/10", "-100,000", "1,000,100", "-99,900"};
        QTest::newRow("purchase list") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation_rep"
                                       << QStringList{"K-1", "250", "400"};
        QTest::newRow("purchase goods") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation4_rep"
                                        << QStringList{"K-1", "P2", "3", "2"};
        QTest::newRow("purchase treasury") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation5_rep"
                                           << QStringList{"K-1", "250"};
        QTest::newRow("purchase invoices") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation6_rep"
                                           << QStringList{"F7", "600", "300"};
        // W-1's 1,100,000 and W-2's 500 make the total 1,100,500.
        QTest::newRow("service list") << "gharar_sale_warrenty" << "W-1" << "gharar_sale_warrenty_rep"
                                      << QStringList{"W-1", "W-2", "-100,000", "1,100,500"};
        QTest::newRow("service treasury") << "gharar_sale_warrenty" << "W-1" << "gharar_sale_warrenty5_rep"
                                          << QStringList{"W-1", "400,000", "1,100,000"};
        QTest::newRow("service purchase list") << "gharar_kharid_warrenty" << "WK-1" << "gharar_kharid_warrenty_rep"
                                               << QStringList{"WK-1", "600"};
        QTest::newRow("service purchase treasury") << "gharar_kharid_warrenty" << "WK-1" << "gharar_kharid_warrenty5_rep"
                                                   << QStringList{"WK-1", "300"};
    }

    void layouts()
    {
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(QString, print);
        QFETCH(QStringList, texts);
        auto screen = open(form);
        select(*screen, number);
        // The print is searched for by hand because print_named() would end the program on an
        // unknown name. Here a missing print fails its own data row and the others still run.
        const kit::report_print* p = nullptr;
        for (const kit::report_print& each : decl_->prints)
            if (each.form == print)
                p = &each;
        QVERIFY(p);
        report_context context;
        QTemporaryDir dir;
        std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, *p));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        const QString text = test::pdf_text(*preview->document(), dir.filePath(print + QStringLiteral(".pdf")));
        // On failure the message carries the missing text and all the text of the PDF, which shows
        // whether it was formatted otherwise or not printed at all.
        for (const QString& t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in:\n") + text));
    }

    // The purchase list skips the standard set-up: the fiscal year before
    // "سال مالي ", the print time although the page settings leave it off,
    // its layout's page footer whole, and its window at its own size
    // whatever the zoom. The other prints keep the set-up.
    void print_setup_data()
    {
        // `time_printed` and `zoomed` take opposite values in these rows. `zoomed` also decides
        // about the page footer below: a print that goes through the standard set-up is enlarged
        // and loses the footer's "از", and one that skips it keeps both its size and its footer.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("daftar");
        QTest::addColumn<bool>("time_printed");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("sale list") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation_rep"
                                   << "سال مالي 1403" << false << true;
        QTest::newRow("purchase list") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation_rep"
                                       << "1403سال مالي" << true << false;
        QTest::newRow("purchase goods") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation4_rep"
                                        << "سال مالي 1403" << false << true;
        QTest::newRow("purchase invoices") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation6_rep"
                                           << "سال مالي 1403" << false << true;
    }

    void print_setup()
    {
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(QString, print);
        QFETCH(QString, daftar);
        QFETCH(bool, time_printed);
        QFETCH(bool, zoomed);
        // The context is filled by hand, with fixed values, so the year, the company and the
        // printed time do not depend on the clock or on the session.
        report_context context;
        context.conn = years_.current.get();
        context.company = 1;
        context.fiscal_year = QStringLiteral("1403");
        context.print_time_text = QStringLiteral("1403/05/01 10:20");
        context.show_print_time = true;
        context.title_lookup = [](const QString&) { return QStringLiteral("وضعيت"); };
        // In the main window's area, at the smallest zoom.
        QMainWindow main;
        // The preview takes its place and size from the form host, so a main window is set up as
        // host before anything is printed.
        test::make_form_host(main, QSize(1300, 850));
        // Puts the zoom and the host back however the test ends, since a failing QVERIFY returns
        // at once. It is declared after the main window and so is destroyed before it, which means
        // the host pointer is cleared while the window still exists.
        struct restore {
            ~restore()
            {
                current_login().zoom_percent = 0;
                set_form_host(nullptr);
            }
        } restored;
        current_login().zoom_percent = 12;
        auto preview = printed(form, number, print, context);
        QVERIFY(preview);
        const QStringList page = page_texts(*preview->document(), 0);
        // The year's text is compared as a whole item: "سال مالي 1403" and "1403سال مالي" differ
        // in order and in the blank between them.
        QVERIFY2(page.contains(daftar), qPrintable(page.join(u'|')));
        QCOMPARE(page.contains(QStringLiteral("1403/05/01 10:20")), time_printed);
        // The page footer's "از" and page count stay only on a layout that
        // keeps its own footer.
        QCOMPARE(page.contains(QStringLiteral("از")), !zoomed);
        // 11700 x 7860 twips, enlarged by the zoom or not.
        QCOMPARE(preview->width() > 11700 / 15, zoomed);
        // At 15 twips to a pixel the layout measures 11700 / 15 = 780 by 7860 / 15 = 524 pixels.
        // The set-up makes the window larger than that in both directions; without it the size has
        // to be exactly this.
        QCOMPARE(preview->height() > 7860 / 15, zoomed);
        if (!zoomed)
            QCOMPARE(preview->size(), QSize(11700 / 15, 7860 / 15));
    }

    // A treasury document prints its cheque state as its text; a code
    // without a text prints as stored.
    void cheque_states_in_print_data()
    {
        // States 0 and 3 share one text, and 6 and 7 have none, so for those two the number itself
        // is expected.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "وصول شده";
        QTest::newRow("1") << 1 << "نزد صندوق";
        QTest::newRow("2") << 2 << "در جريان وصول";
        QTest::newRow("3") << 3 << "وصول شده";
        QTest::newRow("4") << 4 << "برگشتي";
        QTest::newRow("5") << 5 << "دايره حقوقي";
        QTest::newRow("6") << 6 << "6";
        QTest::newRow("7") << 7 << "7";
    }

    void cheque_states_in_print()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        current_login() = test::admin_session(years_.current, 1, 3);
        auto preview = printed(QStringLiteral("gharar_sale_situation"), QStringLiteral("C-1"),
                               QStringLiteral("gharar_SALE_situation5_rep"));
        QVERIFY(preview);
        // The row is found by its `babat`, "B0" to "B7", because states 0 and 3 could not be told
        // apart by their text.
        const QStringList row = printed_row(*preview->document(), QStringLiteral("B%1").arg(state));
        QVERIFY2(row.contains(text), qPrintable(row.join(u'|')));
        QVERIFY2(row.contains(QString::number(100 + state)), qPrintable(row.join(u'|')));
        // Where the state has a text, the bare code must not be printed beside it. States 6 and 7
        // are excepted since their text is the code.
        if (text != QString::number(state))
            QVERIFY2(!row.contains(QString::number(state)), qPrintable(row.join(u'|')));
    }

    // Each invoice line prints its quantity and price whole ("###,###")
    // when they are, else with up to two decimals ("###,###.##"), decided
    // row by row.
    void per_row_formats_in_print_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("amount");
        // F60 has its fraction in the quantity and F61 in the price, both in the same print, so
        // neither format can be left over from the row before.
        QTest::newRow("fractional quantity, whole price") << "F60" << "1.5" << "2,000" << "3,000";
        QTest::newRow("whole quantity, fractional price") << "F61" << "2" << "1.5" << "3";
    }

    void per_row_formats_in_print()
    {
        QFETCH(QString, factor);
        QFETCH(QString, quantity);
        QFETCH(QString, fee);
        QFETCH(QString, amount);
        current_login() = test::admin_session(years_.current, 1, 3);
        auto preview = printed(QStringLiteral("gharar_sale_situation"), QStringLiteral("C-1"),
                               QStringLiteral("gharar_SALE_situation6_rep"));
        QVERIFY(preview);
        const QStringList row = printed_row(*preview->document(), factor);
        for (const QString& t : {quantity, fee, amount})
            QVERIFY2(row.contains(t), qPrintable(t + QStringLiteral(" not in ") + row.join(u'|')));
    }

    // A print writes its layout file, under the layout's own name, the
    // first time; reads it afterwards, whatever the case of its name; and
    // writes it again once it has been deleted.
    void deleted_layout_written_again_data()
    {
        // `print` is the name the screen declares and `file` the name its layout is saved under.
        // Some differ in case, such as "situation" and "SITUATION", so the file name cannot be
        // built from the print's name.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("file");
        QTest::newRow("sale list") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation_rep"
                                   << "gharar_SALE_SITUATION_rep.rpx";
        QTest::newRow("sale treasury") << "gharar_sale_situation" << "S-1" << "gharar_SALE_situation5_rep"
                                       << "gharar_SALE_situation5_rep.rpx";
        QTest::newRow("purchase list") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation_rep"
                                       << "gharar_KHARID_SITUATION_rep.rpx";
        QTest::newRow("purchase goods") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation4_rep"
                                        << "gharar_KHARID_situation4_rep.rpx";
        QTest::newRow("purchase invoices") << "gharar_kharid_situation" << "K-1" << "gharar_kharid_situation6_rep"
                                           << "gharar_kharid_situation6_rep.rpx";
        QTest::newRow("service purchase list") << "gharar_kharid_warrenty" << "WK-1" << "gharar_kharid_warrenty_rep"
                                               << "gharar_KHARID_warrenty_rep.rpx";
    }

    void deleted_layout_written_again()
    {
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(QString, print);
        QFETCH(QString, file);
        QTemporaryDir dir;
        report_context context;
        // The folder starts empty and belongs to this data row, so the files found in it are those
        // the print wrote.
        context.layout_folder = dir.path();
        const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files); };
        // Opens the screen and prints again on each call, so the layout is looked for afresh every
        // time. When there is no preview it gives built_in, which none of the comparisons below
        // expects, so a failed print cannot pass.
        const auto origin = [&] {
            auto preview = printed(form, number, print, context);
            return preview ? preview->form().origin() : layout_origin::built_in;
        };
        QCOMPARE(origin(), layout_origin::written);
        QCOMPARE(files(), QStringList{file});
        QCOMPARE(origin(), layout_origin::file);
        QVERIFY(QFile::remove(dir.filePath(file)));
        // The deleted file must come back at the next print, which shows that the layout is not
        // served from what an earlier print had read.
        QCOMPARE(origin(), layout_origin::written);
        QCOMPARE(files(), QStringList{file});
        // Another case of the same name is the same file.
        QVERIFY(QFile::rename(dir.filePath(file), dir.filePath(file.toUpper())));
        QCOMPARE(origin(), layout_origin::file);
        // The list is checked again after the read: on a file system that tells case apart, a
        // layout written anew under the usual name would appear as a second file.
        QCOMPARE(files(), QStringList{file.toUpper()});
    }

    // The screens' prints: four for sale and purchase, two per service
    // screen, none for production; a grid without rows prints nothing.
    void print_forms_data()
    {
        // The order of the names counts too: the contract list comes first, then the treasury
        // documents, and for sale and purchase the goods and the invoices after them. Other tests
        // take the first one as the list's print.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("prints");
        QTest::newRow("sale") << "gharar_sale_situation"
                              << QStringList{"gharar_SALE_situation_rep", "gharar_SALE_situation5_rep",
                                             "gharar_SALE_situation4_rep", "gharar_SALE_situation6_rep"};
        QTest::newRow("purchase") << "gharar_kharid_situation"
                                  << QStringList{"gharar_kharid_situation_rep", "gharar_kharid_situation5_rep",
                                                 "gharar_kharid_situation4_rep", "gharar_kharid_situation6_rep"};
        QTest::newRow("production") << "gharar_tolid_situation" << QStringList{};
        QTest::newRow("service sale") << "gharar_sale_warrenty"
                                      << QStringList{"gharar_sale_warrenty_rep", "gharar_sale_warrenty5_rep"};
        QTest::newRow("service purchase") << "gharar_kharid_warrenty"
                                          << QStringList{"gharar_kharid_warrenty_rep", "gharar_kharid_warrenty5_rep"};
    }

    void print_forms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, prints);
        auto screen = open(form);
        QStringList found;
        for (const kit::report_print& p : decl_->prints) {
            found << p.form;
            // The title is looked up under the screen's name in upper case, the same for all its
            // prints.
            QCOMPARE(p.title_key, form.toUpper());
        }
        QCOMPARE(found, prints);
        // S-2 / W-2 and the like have no documents: their detail prints show nothing.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/01/01"));
        // All contracts are dated in 1403, so a period within 1402 finds none and both the
        // contract grid and its details are empty. Every declared print must then give null; for
        // the production screen the loop has nothing to do.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1402/12/29"));
        QVERIFY(screen->calculate());
        report_context context;
        for (const kit::report_print& p : decl_->prints)
            QVERIFY(!kit::show_report_print(*screen, context, p));
    }
};

// The .moc include after this line has to stay, because the Q_OBJECT class is defined in this
// source file and not in a header.
KAVON_DB_TEST_MAIN(tst_contract_status_screens)
#include "tst_contract_status_screens.moc"
