// The film contract book's ledger and list over four fiscal years on the
// engine under test (the third is the current one): what each party was
// paid, the deposit held, net and remaining, the filters, `with_padakht`
// and the sums, and the payment lines of one contract.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "access/user_rights.h"
#include "contracts/film/film_book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/pdf_text.h"
#include "kit/report/report_print.h"
#include "services/reports/print_form.h"
#include "services/reports/report_windows.h"

#include "contracts/film/film_book.h"
#include "contracts/film/film_control.h"
#include "contracts/film/film_control_forms.h"
#include "contracts/film/film_ledger.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "services/ui/look.h"
#include "kit/report/report_frame.h"
#include "kit/search/search_panel.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using contracts::film_years;

namespace {

// These tables are created in the four shared years and again in the spare years two tests make
// for themselves. The contract rows go into the current year, while vouchers and cheques are
// spread over several years, so a ledger read over the years finds the same tables in each.
const QStringList film_tables = {QStringLiteral("gharar_sanad"),  QStringLiteral("gharar_sanad_mot"),
                                 QStringLiteral("file_person"),   QStringLiteral("hasab_sanad"),
                                 QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_setup"),
                                 QStringLiteral("list_group"),    QStringLiteral("list_desc"),
                                 QStringLiteral("center"),        QStringLiteral("projeh"),
                                 QStringLiteral("tables_status"), QStringLiteral("gharar_sanad_sharakat"),
                                 QStringLiteral("gharar_sanad_zamanat"), QStringLiteral("gharar_sanad_aghsat"),
                                 QStringLiteral("gharar_sanad_pardakhat"), QStringLiteral("nagad_sanad")};

// Stores a contract in the given year for company 1, with defaults that make it final and running
// and its total money twice the centre share. A centre share of 1000, as for contract 100, gives
// money 2000. `more` replaces a default or adds a column.
void film_contract(connection& c, int serial, const QString& number, const QString& person, qint64 centre,
                   const test::row_values& more = {})
{
    test::row_values v{{"serial", serial},         {"number", number},       {"person", person},
                       {"money", centre * 2},      {"center_money", centre}, {"date", QStringLiteral("1403/02/01")},
                       {"final", QStringLiteral("1")}, {"company", 1},
                       {"situation", QStringLiteral("در حال اجرا")}, {"no", QStringLiteral("مستند")}};
    // A column already among the defaults is overwritten in place, so each name stands once in the
    // row. For "A-1" the `situation` default is replaced, while `arzyabi` of contract 100 has no
    // default and is appended.
    for (const auto& [k, val] : more) {
        const auto at = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == k; });
        if (at != v.end())
            at->second = val;
        else
            v.emplace_back(k, val);
    }
    // The row is written without a supplement, share or instalment row beside it; contracts that
    // need those get them separately in `initTestCase`.
    test::put_row(c, QStringLiteral("gharar_sanad"), v);
}

// A voucher with one line of `number3`/`number4` under `account`.
void paid(connection& c, qint64 serial, const QString& account, qint64 debit, const test::row_values& head = {},
          const test::row_values& line = {}, const QString& number3 = QStringLiteral("230"),
          const QString& number4 = QStringLiteral("0003"))
{
    // Unlike in `film_contract`, the caller's values are appended, so a column may stand twice:
    // voucher 21 carries `final` 1 and then `final` 0. The expected figures rest on the later
    // entry winning, for `head` and `line` alike.
    test::row_values h{{"final", QStringLiteral("1")}, {"date", QStringLiteral("1403/03/01")}};
    h.insert(h.end(), head.begin(), head.end());
    // The second number is the serial plus 1000, which `ledger_lines` reads back as `paygir`:
    // voucher 10 gives 1010.
    test::ledger_rows::voucher(c, 1, serial, serial + 1000, h);
    // The text carries the serial, so a line that was read can be traced to its voucher, as
    // "پرداخت 10" is in `ledger_lines`.
    test::row_values l{{"number3", number3}, {"number4", number4}, {"number5", account}, {"debit", debit},
                       {"explain", QStringLiteral("پرداخت %1").arg(serial)}};
    l.insert(l.end(), line.begin(), line.end());
    test::ledger_rows::line(c, 1, serial, 1, l);
}

} // namespace

// Qt Test runs `initTestCase` once before the slots and `cleanupTestCase` after them, so the slots
// share one set of databases and treat its rows as read-only. A test that needs other ledger rows
// makes a private year of its own and drops it. The expected figures are worked out from the rows
// of `initTestCase`, so a new voucher there can change sums in many slots.
class tst_film_book : public QObject {
    Q_OBJECT

    static constexpr int many = 450;   // the second company's contracts
    // Set once in `initTestCase`; the years are opened and dropped on it.
    server_entry server_;
    QStringList years_;   // ascending: 1401, 1402, 1403 (current), 1404
    // Runs parallel to `years_`: `conns_[i]` is the open database of `years_[i]`. The handles are
    // shared because the login of a screen holds the current year's one too.
    std::vector<std::shared_ptr<connection>> conns_;

    // Index 0 to 3 in ascending year order, without a bounds check; usable after `initTestCase`
    // has filled the list.
    connection& year(int n) { return *conns_[size_t(n)]; }
    // The third of four, so there are two years before it and one after it. The later year is what
    // tells `up_to_current` from `every_year`.
    connection& current() { return year(2); }
    // Has to name the same index as `current()`, or the scope of the years and the connection
    // would disagree.
    QString current_year() const { return years_.at(2); }

    // Builds the reader over the first three years beside the current connection. Each call gives
    // a fresh one, so a year that failed in an earlier reading does not show in `partial()` here.
    kit::report_years book_years()
    {
        // The narrowing is left to the function under test, so the book is read over the years it
        // would choose itself.
        const QStringList scoped = contracts::film_ledger_years(years_, current_year(), film_years::up_to_current);
        return kit::report_years::beside(current(), scoped);
    }

    // Reads the book of company 1 in one call. With the defaults there is no condition, no end
    // date for payments, and contracts without a payment are listed too. `to` bounds the payments
    // and not the contracts' own dates.
    contracts::film_book_run book(const std::vector<kit::search_condition>& conditions = {}, const QString& to = {},
                                  bool with_padakht = false)
    {
        kit::report_years years = book_years();
        contracts::film_book_filter f;
        f.contracts = conditions;
        f.paid_to = to;
        f.with_padakht = with_padakht;
        return contracts::read_film_book(current(), 1, years, f);
    }

    // The pointer goes into `run.rows`, so the run must be kept in a variable for as long as the
    // row is used. It is null for a number that is not listed, and the callers dereference it at
    // once, so they ask for contracts the run must hold.
    static const contracts::film_book_row* row_of(const contracts::film_book_run& run, const QString& number)
    {
        for (const auto& r : run.rows)
            if (r.number == number)
                return &r;
        return nullptr;
    }

    // The book screen of `company` over the four years, logged in as an
    // administrator of that company in the current year.
    std::unique_ptr<contracts::film_book_screen> book_screen(short company = 1)
    {
        // The login is shared by the whole program, so it is set afresh for each screen before the
        // screen is built from it. A test therefore does not depend on which one ran before it.
        current_login() = test::admin_session(conns_[2], 1, company);
        current_login().current_fiscal_year = current_year();
        // A fixed "today" at the year's end keeps the date boxes' opening values independent of
        // the clock.
        current_login().today_persian = current_year() + QStringLiteral("/12/29");
        const QStringList all = years_;
        // The screen is handed all four years and narrows them itself; `screen()` checks that it
        // keeps the first three.
        auto screen = std::make_unique<contracts::film_book_screen>(current_login(), [all](login_state&) { return all; });
        // The contracts' year, not the private year's number.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
        // The stored contracts of both companies are dated 1403/02/01, inside these bounds, so the
        // date filter drops none of them.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
        return screen;
    }

    // One number of the current year's database.
    qint64 scalar(const QString& sql) { return current().scalar(sql).toLongLong(); }

    // Shows a print as the screen would, writes its document to a PDF and returns the text in it.
    // What the tests search is therefore the rendered output and not the data behind it. `name` is
    // the file name without its ending.
    static QString printed(kit::report_screen& screen, const kit::report_print& print, const char* name)
    {
        report_context context;
        // The caller owns the returned widget; the pointer deletes it once the text has been
        // taken.
        std::unique_ptr<QWidget> shown(kit::show_report_print(screen, context, print));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        // An empty text makes the caller's `contains` check fail, so a print that gives no preview
        // shows up as a failed test.
        if (!preview)
            return QString();
        // The directory and the PDF go when the function returns; the text is extracted before
        // that.
        QTemporaryDir dir;
        return test::pdf_text(*preview->document(), dir.filePath(QLatin1String(name) + QStringLiteral(".pdf")));
    }

private slots:
    // Builds the data that the other slots read. Besides the rows that must count, it stores near
    // misses that differ from them in one respect, mostly with small odd amounts such as 7, so a
    // wrongly counted line shows in the sum.
    void initTestCase()
    {
        server_ = server_entry::parse(test::test_server_text());
        for (int i = 0; i < 4; ++i)
            years_ << test::private_year(server_, true);
        // The order in which the years are handed out is not relied on. They are compared as
        // numbers, and the indexes of `year()` and `current()` depend on this order.
        std::sort(years_.begin(), years_.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        for (const QString& y : years_) {
            // Opened after sorting, so that the connections line up with `years_`.
            conns_.push_back(year_store::open(server_, y));
            test::create_tables(*conns_.back(), film_tables);
            // Names vouchers 1 and 2 of each year as the opening and the closing one, which the
            // sums leave out. A year without this row adds nothing at all, as
            // `year_without_settings_adds_nothing` shows.
            test::ledger_rows::setup(*conns_.back(), 1, {{"open_sanad", 1}, {"end_sanad", 2}});
        }
        connection& c = current();
        // The ledger is joined to a party by its `hasab` account and not by its code: person 11 is
        // paid under 5001. Person 13 has no account, and person 14 has one, 5004, without any
        // voucher line.
        test::party_rows::person(c, 1, QStringLiteral("11"), QStringLiteral("فيلمساز"), {{"hasab", QStringLiteral("5001")}});
        test::party_rows::person(c, 1, QStringLiteral("12"), QStringLiteral("کارگردان"), {{"hasab", QStringLiteral("5002")}});
        test::party_rows::person(c, 1, QStringLiteral("13"), QStringLiteral("بي حساب"));
        test::party_rows::person(c, 1, QStringLiteral("14"), QStringLiteral("بي پرداخت"), {{"hasab", QStringLiteral("5004")}});
        // The full contract: its total centre share is 200 valuation + 1000 own share + 60 in
        // supplements = 1260. The remaining columns feed the filters and the printed forms.
        film_contract(c, 1, QStringLiteral("100"), QStringLiteral("11"), 1000,
                      {{"arzyabi", 200}, {"film_name", QStringLiteral("باران")}, {"cargardan", QStringLiteral("احمدي")},
                       {"center", QStringLiteral("01")}, {"projeh", QStringLiteral("07")}, {"mozoh", QStringLiteral("ساخت")},
                       {"date_begin", QStringLiteral("1403/02/05")}, {"date_end", QStringLiteral("1403/12/01")},
                       {"percent_projeh", 40}, {"moaf", 1}, {"clock", 1}, {"minute", 35}, {"no_film", QStringLiteral("بلند")}});
        // Has neither a valuation nor a supplement row, so its total centre share is its own 5000.
        film_contract(c, 2, QStringLiteral("200"), QStringLiteral("12"), 5000, {{"cargardan", QStringLiteral("رضايي")}});
        film_contract(c, 3, QStringLiteral("300"), QStringLiteral("13"), 700);
        // Two cases in one row: a number that does not begin with a digit, for the text order and
        // the number range, and a situation other than running.
        film_contract(c, 4, QStringLiteral("A-1"), QStringLiteral("14"), 300, {{"situation", QStringLiteral("پايان يافته")}});
        // Not final, and of the same party as contract 100. If drafts were listed, it would stand
        // fourth in the book with the payments of 5001.
        film_contract(c, 5, QStringLiteral("400"), QStringLiteral("11"), 900, {{"final", QStringLiteral("0")}});
        // The same place gets a second row further down, with `radif` 3 and 60 percent. The forms
        // must show 60, neither 10 nor the sum 70.
        test::put_row(c, QStringLiteral("gharar_sanad_sharakat"),
                      {{"serial", 1}, {"company", 1}, {"place", QStringLiteral("مركز")}, {"darcad", 10}, {"radif", 1}});
        test::put_row(c, QStringLiteral("gharar_sanad_sharakat"),
                      {{"serial", 1}, {"company", 1}, {"place", QStringLiteral("طرف قرارداد")}, {"darcad", 40}, {"radif", 2}});
        test::put_row(c, QStringLiteral("gharar_sanad_sharakat"),
                      {{"serial", 1}, {"company", 1}, {"place", QStringLiteral("مركز")}, {"darcad", 60}, {"radif", 3}});
        // Supplements 1-3 count, 4-6 never.
        test::put_row(c, QStringLiteral("gharar_sanad_mot"),
                      {{"serial", 1}, {"company", 1}, {"center_money_mot1", 10}, {"center_money_mot2", 20},
                       {"center_money_mot3", 30}, {"center_money_mot4", 4000}});

        // Party 5001 over the years: 1401 and 1403 count, 1404 is after the
        // current year.
        paid(year(0), 10, QStringLiteral("5001"), 100, {{"date", QStringLiteral("1401/05/01")}});
        // On this voucher's own day the end date still includes it, which the "to date on a
        // voucher's day" case relies on.
        paid(current(), 11, QStringLiteral("5001"), 250, {{"date", QStringLiteral("1403/03/01")}});
        // Falls after 1403/06/31, so that bound gives 100 + 250 = 350 in place of 390.
        paid(current(), 12, QStringLiteral("5001"), 40, {{"date", QStringLiteral("1403/09/01")}});
        // Counted under `every_year` alone, where 5001 comes to 390 + 9999 = 10389.
        paid(year(3), 13, QStringLiteral("5001"), 9999, {{"date", QStringLiteral("1404/01/10")}});
        // Lines that never count.
        paid(current(), 20, QStringLiteral("5001"), 7, {}, {{"check_number", QStringLiteral("*")}});
        // A voucher that is not final.
        paid(current(), 21, QStringLiteral("5001"), 7, {{"final", QStringLiteral("0")}});
        // Its serial equals `open_sanad` in the settings row; the next voucher matches `end_sanad`
        // in the same way.
        paid(current(), 1, QStringLiteral("5001"), 7);    // the opening voucher
        paid(current(), 2, QStringLiteral("5001"), 7);    // the closing voucher
        // A line with a credit and no debit; subtracting credits would give 385 in place of 390.
        paid(current(), 22, QStringLiteral("5001"), 0, {}, {{"credit", 5}});
        // Differs from a payment line in `number4` alone, 0004 in place of 0003.
        paid(current(), 23, QStringLiteral("5001"), 7, {}, {}, QStringLiteral("230"), QStringLiteral("0004"));
        // The trailing blank is part of the stored account. Trimming or padding while comparing
        // would add 7 to account 5001.
        paid(current(), 24, QStringLiteral("5001 "), 7);   // another account than 5001
        // Deposit of the current year only: credit 60 less debit 10.
        paid(current(), 30, QStringLiteral("5001"), 10, {}, {{"credit", 0}}, QStringLiteral("300"), QStringLiteral("0020"));
        // With the debit of 10 before it this leaves a deposit of 50.
        paid(current(), 31, QStringLiteral("5001"), 0, {}, {{"credit", 60}}, QStringLiteral("300"), QStringLiteral("0020"));
        // Sits in the year before the current one; if it counted, the deposit of 5001 would be
        // 550.
        paid(year(1), 32, QStringLiteral("5001"), 0, {}, {{"credit", 500}}, QStringLiteral("300"), QStringLiteral("0020"));
        // Party 5002: in 1402 only; its deposit exceeds the payment.
        paid(year(1), 40, QStringLiteral("5002"), 300, {{"date", QStringLiteral("1402/01/01")}});
        // A deposit of 800 against 300 paid makes the net -500, which raises what remains of
        // contract 200 above its share.
        paid(current(), 41, QStringLiteral("5002"), 0, {}, {{"credit", 800}}, QStringLiteral("300"), QStringLiteral("0020"));
        // Guarantees: "*" kept; the cards add 900/0011.
        paid(current(), 50, QStringLiteral("5001"), 70, {}, {{"check_number", QStringLiteral("*")}}, QStringLiteral("360"),
             QStringLiteral("0011"));
        // Only the wider guarantee group takes in this line, giving 75 in place of 70.
        paid(current(), 51, QStringLiteral("5001"), 5, {}, {}, QStringLiteral("900"), QStringLiteral("0011"));

        // Contract 100's own rows: a guarantee, seven instalments entered
        // out of their order.
        test::put_row(c, QStringLiteral("gharar_sanad_zamanat"),
                      {{"serial", 1}, {"company", 1}, {"name", QStringLiteral("سفته")}, {"money", 10}, {"radif", 0}});
        // Amount, `radif` and name all follow from k, so a form that prints 1,000 in its first
        // field and 6,000 in its sixth has sorted the rows and not kept their order of entry.
        for (int k : {3, 1, 7, 2, 5, 4, 6})
            test::put_row(c, QStringLiteral("gharar_sanad_aghsat"),
                          {{"serial", 1}, {"company", 1}, {"aghsat", k}, {"mablag", 1000 * k}, {"radif", k},
                           {"name", QStringLiteral("شرط %1").arg(k)}});
        // Contract 200: ten recorded payments and eight paid cheques over
        // the four years; a void one, a cheque receipt and one of another
        // contract never count.
        for (int k = 0; k < 10; ++k)
            test::put_row(c, QStringLiteral("gharar_sanad_pardakhat"),
                          {{"serial", 2}, {"company", 1}, {"radif", k}, {"money", k + 1}, {"num_check", QStringLiteral("c%1").arg(k)},
                           {"date", QStringLiteral("1403/01/%1").arg(k + 10)}, {"babat", QStringLiteral("قسط %1").arg(k)}});
        // Stores a paid cheque for contract 200 in the given year. Serials start again in each
        // year, so a cheque is told apart by year and serial together.
        const auto cheque = [](connection& in, qint64 serial, const QString& date, qint64 amount, const test::row_values& more = {}) {
            test::row_values v{{"date", date},          {"money_pay", amount}, {"gharar", QStringLiteral("200")},
                               {"number_check", QStringLiteral("ch%1").arg(serial)}, {"babat", QStringLiteral("چك %1").arg(serial)}};
            // Appended after the defaults, so cheque 5 of the current year holds `gharar` 200 and
            // then 201 and depends on the later value winning.
            v.insert(v.end(), more.begin(), more.end());
            test::treasury_rows::document(in, 1, 4, serial, v);
        };
        // Within each year the serials run against the dates, so a list in serial order differs
        // from one by date. The eight amounts, 100 to 800, make 3,600.
        cheque(year(0), 1, QStringLiteral("1401/07/01"), 200);
        cheque(year(0), 2, QStringLiteral("1401/02/01"), 100);
        cheque(year(1), 1, QStringLiteral("1402/06/01"), 400);
        cheque(year(1), 2, QStringLiteral("1402/01/05"), 300);
        cheque(current(), 1, QStringLiteral("1403/08/01"), 700);
        cheque(current(), 2, QStringLiteral("1403/01/01"), 500);
        cheque(current(), 3, QStringLiteral("1403/05/01"), 600);
        // Lies after the current year and still counts in the payment control, which reads the
        // cheques of every year, unlike the ledger sums of the book.
        cheque(year(3), 1, QStringLiteral("1404/01/10"), 800);
        // The rows that must not count are dated before every real cheque. If one slipped in, it
        // would take the first cheque line of the form as well as change the total.
        cheque(current(), 4, QStringLiteral("1400/01/01"), 9000, {{"batel", 1}});
        cheque(current(), 5, QStringLiteral("1400/01/01"), 9000, {{"gharar", QStringLiteral("201")}});
        // Differs from the cheques above in its third argument, 3 in place of 4, while contract
        // number and amount would otherwise let it count.
        test::treasury_rows::document(current(), 1, 3, 6, {{"date", QStringLiteral("1400/01/01")}, {"money_pay", 9000},
                                                           {"gharar", QStringLiteral("200")}});

        // A second company with more contracts than a page: three parties,
        // every third contract with a supplement.
        for (int p = 1; p <= 3; ++p)
            test::party_rows::person(c, 2, QStringLiteral("2%1").arg(p), QStringLiteral("شريك %1").arg(p),
                                     {{"hasab", QStringLiteral("600%1").arg(p)}});
        // The amounts follow from i, so the sums can be computed in the test: the own share is i,
        // the money 3 * i and the valuation i % 7.
        for (int i = 1; i <= many; ++i) {
            // Serials start at 1001, clear of the first company's. The number is padded to four
            // digits, so text order equals counting order: K0002 comes before K0010.
            test::put_row(c, QStringLiteral("gharar_sanad"),
                          {{"serial", 1000 + i}, {"number", QStringLiteral("K%1").arg(i, 4, 10, QChar('0'))},
                           {"person", QStringLiteral("2%1").arg(i % 3 + 1)}, {"money", i * 3}, {"center_money", i},
                           {"arzyabi", i % 7}, {"date", QStringLiteral("1403/02/01")}, {"final", QStringLiteral("1")},
                           {"company", 2}, {"situation", QStringLiteral("در حال اجرا")}});
            // 150 of the 450 contracts get a supplement row worth 1 + 2 = 3. The 50 in the fourth
            // column must stay out of the sum.
            if (i % 3 == 0)
                test::put_row(c, QStringLiteral("gharar_sanad_mot"),
                              {{"serial", 1000 + i}, {"company", 2}, {"center_money_mot1", 1}, {"center_money_mot2", 2},
                               {"center_money_mot4", 50}});
        }
    }

    // Drops every year the set-up created, so that private years do not pile up on the server.
    void cleanupTestCase()
    {
        // The test's own handles are released before the databases behind them are dropped.
        conns_.clear();
        for (const QString& y : years_)
            year_store::drop(server_, y);
    }

    // The rows use fixed year names and need no database, since the function works on the list
    // alone.
    void years_in_scope_data()
    {
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("expected");
        // "92" tests a year number of the wrong length. Compared as a plain number it lies below
        // 1403 and would be let in, yet neither scope may keep it.
        const QStringList all{"1401", "1402", "1403", "1404", "92"};
        QTest::newRow("up to the current") << all << int(film_years::up_to_current) << QStringList{"1401", "1402", "1403"};
        QTest::newRow("every year") << all << int(film_years::every_year) << QStringList{"1401", "1402", "1403", "1404"};
    }
    void years_in_scope()
    {
        // The scope travels through the data table as an int and is cast back at the call.
        QFETCH(QStringList, years);
        QFETCH(int, scope);
        QFETCH(QStringList, expected);
        QCOMPARE(contracts::film_ledger_years(years, QStringLiteral("1403"), film_years(scope)), expected);
    }

    // Every row gives the sum of both accounts, so a change of scope or date that moves one must
    // leave the other as stated. Account 5002 has its single payment on 1402/01/01.
    void payments_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("paid_5001");
        QTest::addColumn<qint64>("paid_5002");
        // 100 in 1401 plus 250 and 40 in the current year.
        QTest::newRow("up to the current") << int(film_years::up_to_current) << QString() << qint64(390) << qint64(300);
        QTest::newRow("every year: 1404 in") << int(film_years::every_year) << QString() << qint64(10389) << qint64(300);
        QTest::newRow("to date") << int(film_years::up_to_current) << QStringLiteral("1403/06/31") << qint64(350) << qint64(300);
        // The end date is inclusive: the voucher of that same day still counts, giving 100 + 250.
        QTest::newRow("to date on a voucher's day") << int(film_years::up_to_current) << QStringLiteral("1403/03/01")
                                                    << qint64(350) << qint64(300);
        // Every voucher is later than the bound; the accounts then read as 0.
        QTest::newRow("to date before all") << int(film_years::up_to_current) << QStringLiteral("1400/01/01") << qint64(0)
                                            << qint64(0);
        // A date box left blank hands over its mask, blanks and slashes. That must mean "no bound"
        // and not a date before every voucher.
        QTest::newRow("empty mask") << int(film_years::up_to_current) << QStringLiteral("    /  /  ") << qint64(390)
                                    << qint64(300);
    }
    // Asks for both accounts together and checks how the list is treated as well as the amounts.
    void payments()
    {
        QFETCH(int, scope);
        QFETCH(QString, to);
        QFETCH(qint64, paid_5001);
        QFETCH(qint64, paid_5002);
        kit::report_years years = kit::report_years::beside(
            current(), contracts::film_ledger_years(years_, current_year(), film_years(scope)));
        contracts::film_ledger_ask ask;
        ask.group = contracts::film_payment_group();
        ask.to = to;
        // The list is untidy on purpose: 5001 twice, which must not double its sum, and 5002 with
        // blanks around it, which must come back under the trimmed key.
        const auto sums = contracts::film_ledger_debits(years, 1, {"5001", " 5002 ", "5001", "9999"}, ask);
        QCOMPARE(sums.value("5001"), paid_5001);
        QCOMPARE(sums.value("5002"), paid_5002);
        // An account without a line is absent from the result and not present with 0; `value()`
        // supplies the 0 where a caller needs one.
        QVERIFY(!sums.contains("9999"));
        // A year that could not be read would be left out of the sums, so a complete reading is
        // checked separately.
        QVERIFY(!years.partial());
    }

    void grouped_equals_one_by_one()
    {
        kit::report_years years = book_years();
        contracts::film_ledger_ask ask;
        ask.group = contracts::film_payment_group();
        const auto all = contracts::film_ledger_debits(years, 1, {"5001", "5002", "5004"}, ask);
        // Asking for several accounts at once must not mix them. 5004 has no line and is 0 both
        // ways.
        for (const char* a : {"5001", "5002", "5004"})
            QCOMPARE(all.value(a), contracts::film_ledger_debits(years, 1, {a}, ask).value(a));
    }

    // A list of more accounts than are named to the engine one by one
    // counts each listed account as the short list does, under every
    // condition of the lines and their vouchers, and gives no account it
    // does not list (5002 paid in 1402, "5001 ").
    void many_accounts_data()
    {
        QTest::addColumn<bool>("guarantees");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("payments") << false << QString() << qint64(390);
        QTest::newRow("payments to a date") << false << QStringLiteral("1403/06/31") << qint64(350);
        // The starred 70 under 360/0011 and the 5 under 900/0011.
        QTest::newRow("guarantees, starred kept") << true << QString() << qint64(75);
    }
    void many_accounts()
    {
        // Runs one question twice, with 301 accounts and with one, and expects the same amount for
        // 5001.
        QFETCH(bool, guarantees);
        QFETCH(QString, to);
        QFETCH(qint64, expected);
        kit::report_years years = book_years();
        contracts::film_ledger_ask ask;
        ask.group = guarantees ? contracts::film_guarantee_group(true) : contracts::film_payment_group();
        // Payments leave starred lines out and guarantees keep them; voucher 50 is starred, so
        // skipping would leave 5 of the 75.
        ask.skip_starred = !guarantees;
        ask.to = to;
        // The leading blank checks that a long list is trimmed like a short one. The 300 fillers
        // 8000 to 8299 have no voucher lines and just make the list long.
        QStringList listed{QStringLiteral(" 5001")};
        for (int k = 0; k < 300; ++k)
            listed << QStringLiteral("8%1").arg(k, 3, 10, QChar('0'));
        const auto sums = contracts::film_ledger_debits(years, 1, listed, ask);
        // Comparing the whole key list catches extra accounts as well: neither an unlisted one nor
        // a filler without lines may appear.
        QCOMPARE(sums.keys(), QList<QString>{QStringLiteral("5001")});
        QCOMPARE(sums.value("5001"), expected);
        // The short list as the yardstick, under the same group, star rule and date.
        QCOMPARE(contracts::film_ledger_debits(years, 1, {"5001"}, ask).value("5001"), expected);
        QVERIFY(!years.partial());
    }

    // Covers the two other ledger figures. The deposit comes from the current year alone and nets
    // debit against credit, while guarantees are debits over the years in scope.
    void deposits_and_guarantees()
    {
        const auto held = contracts::film_deposits(current(), 1, {"5001", "5002", "5004"});
        // Credit 60 less debit 10; the 500 of the year before is not in it.
        QCOMPARE(held.value("5001"), qint64(50));
        QCOMPARE(held.value("5002"), qint64(800));
        QCOMPARE(held.value("5004"), qint64(0));
        kit::report_years years = book_years();
        contracts::film_ledger_ask ask;
        // The line of voucher 50 is starred, so with starred lines skipped the first group would
        // come to 0.
        ask.skip_starred = false;
        ask.group = contracts::film_guarantee_group(false);
        QCOMPARE(contracts::film_ledger_debits(years, 1, {"5001"}, ask).value("5001"), qint64(70));
        ask.group = contracts::film_guarantee_group(true);
        QCOMPARE(contracts::film_ledger_debits(years, 1, {"5001"}, ask).value("5001"), qint64(75));
    }

    // A year whose company has no settings row is passed over quietly: its voucher of 123 is not
    // summed, and the year does not count as failed either.
    void year_without_settings_adds_nothing()
    {
        const QString spare = test::private_year(server_, true);
        {
            // The block ends the life of the connection and the reader before the year is dropped
            // below.
            auto c = year_store::open(server_, spare);
            test::create_tables(*c, film_tables);
            // An ordinary final payment, which would count if the settings row were there.
            paid(*c, 60, QStringLiteral("5001"), 123);
            kit::report_years years = kit::report_years::beside(current(), {spare});
            contracts::film_ledger_ask ask;
            ask.group = contracts::film_payment_group();
            QCOMPARE(contracts::film_ledger_debits(years, 1, {"5001"}, ask).value("5001"), qint64(0));
            // Missing settings and an unreadable database are different cases; the latter is
            // tested in the next slot.
            QVERIFY(!years.partial());
        }
        year_store::drop(server_, spare);
    }

    void failing_year_is_named()
    {
        // A year without its database.
        const QString gone = test::private_year(server_, false);
        // The missing year stands in the middle, so the year after it shows whether the reading
        // goes on.
        kit::report_years years = kit::report_years::beside(current(), {years_.at(0), gone, current_year()});
        contracts::film_ledger_ask ask;
        ask.group = contracts::film_payment_group();
        // 100 from the first year and 290 from the current one: the failure costs no more than the
        // failed year's own part.
        QCOMPARE(contracts::film_ledger_debits(years, 1, {"5001"}, ask).value("5001"), qint64(390));
        // Listing the year by name lets a report say which part is missing from its sums.
        QCOMPARE(years.failed(), QStringList{gone});
    }

    // Checks the derived columns of each row and then their sums. The total share is valuation +
    // own share + supplements 1 to 3, the net is paid less deposit, and what remains is the total
    // share less the net.
    void book_rows()
    {
        const auto run = book();
        QStringList numbers;
        for (const auto& r : run.rows)
            numbers << r.number;
        // Final contracts only, by number as text; "A-1" listed with no bound.
        QCOMPARE(numbers, (QStringList{"100", "200", "300", "A-1"}));
        const auto* a = row_of(run, "100");
        // 10 + 20 + 30; the 4000 of the fourth supplement stays out.
        QCOMPARE(a->motam, qint64(60));
        QCOMPARE(a->center_money_only, qint64(1000));
        QCOMPARE(a->center_money, qint64(200 + 1000 + 60));
        QCOMPARE(a->debit, qint64(390));
        QCOMPARE(a->hoson, qint64(50));
        // 390 paid less the deposit of 50.
        QCOMPARE(a->khales, qint64(340));
        // Remaining is measured against the total share and the net: 1260 - 340 = 920.
        QCOMPARE(a->mandeh, qint64(1260 - 340));
        QCOMPARE(a->person_name, QStringLiteral("فيلمساز"));
        // The columns without a member checked here are reached by name through `values()`.
        QCOMPARE(a->values().value("percent_projeh").toLongLong(), qint64(40));
        QCOMPARE(a->values().value("mozoh").toString(), QStringLiteral("ساخت"));
        // Deposit above the payment: net negative, remaining above the share.
        const auto* b = row_of(run, "200");
        // A contract without a supplement row must still be listed, with 0 and not dropped by the
        // join.
        QCOMPARE(b->motam, qint64(0));
        QCOMPARE(b->center_money, qint64(5000));
        QCOMPARE(b->khales, qint64(300 - 800));
        // Subtracting a negative net adds to the share: 5000 - (-500) = 5500.
        QCOMPARE(b->mandeh, qint64(5500));
        // A party without an account pays nothing.
        const auto* c = row_of(run, "300");
        QCOMPARE(c->debit, qint64(0));
        QCOMPARE(c->hoson, qint64(0));
        QCOMPARE(c->mandeh, qint64(700));
        // The sums are those of the rows.
        QCOMPARE(run.sums.debit, qint64(690));
        // 50 + 800, the parties 13 and 14 holding nothing.
        QCOMPARE(run.sums.hoson, qint64(850));
        QCOMPARE(run.sums.center_money, qint64(1260 + 5000 + 700 + 300));
        QCOMPARE(run.sums.arzyabi, qint64(200));
        QCOMPARE(run.sums.motam, qint64(60));
        QCOMPARE(run.sums.money, qint64(2 * (1000 + 5000 + 700 + 300)));
        // The sum keeps the excess of contract 200: 920 + 5500 + 700 + 300 = 7420.
        QCOMPARE(run.sums.mandeh, qint64(920 + 5500 + 700 + 300));
        // A negative sum, -160, must come through as it is.
        QCOMPARE(run.sums.khales, qint64(340 - 500));
        // 1000 + 5000 + 700 + 300, without valuation and supplements.
        QCOMPARE(run.sums.center_money_only, qint64(7000));
    }

    // Each row names one column of the contract and the numbers it must leave. The party is
    // filtered by its code, 13, and not by its account.
    void book_filters_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("director") << "cargardan" << QVariant(QStringLiteral("رضايي")) << QStringList{"200"};
        QTest::newRow("situation") << "situation" << QVariant(QStringLiteral("پايان يافته")) << QStringList{"A-1"};
        QTest::newRow("party") << "person" << QVariant(QStringLiteral("13")) << QStringList{"300"};
        QTest::newRow("film") << "film_name" << QVariant(QStringLiteral("باران")) << QStringList{"100"};
        QTest::newRow("centre") << "center" << QVariant(QStringLiteral("01")) << QStringList{"100"};
        QTest::newRow("project") << "projeh" << QVariant(QStringLiteral("07")) << QStringList{"100"};
        QTest::newRow("subject") << "mozoh" << QVariant(QStringLiteral("ساخت")) << QStringList{"100"};
        // A value no contract has, to test an empty book.
        QTest::newRow("nothing") << "cargardan" << QVariant(QStringLiteral("هيچ")) << QStringList{};
    }
    void book_filters()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QStringList, numbers);
        kit::search_condition c;
        c.column = column;
        c.value = value;
        const auto run = book({c});
        QStringList got;
        for (const auto& r : run.rows)
            got << r.number;
        QCOMPARE(got, numbers);
        // With no contract listed the sums must read 0, and not be missing or left from another
        // run.
        if (numbers.isEmpty()) {
            QCOMPARE(run.sums.center_money, qint64(0));
            QCOMPARE(run.sums.mandeh, qint64(0));
        }
    }

    void book_ranges()
    {
        // Numbers compared as text; amounts over the own centre share.
        kit::search_condition n;
        n.what = kit::search_condition::kind::range;
        n.column = "number";
        // As text "100" sorts before "150", and "A-1" after the upper bound because a letter
        // follows the digits. As numbers the bounds would treat "A-1" differently.
        n.value = "150";
        n.to = "9999999999";
        QStringList got;
        for (const auto& r : book({n}).rows)
            got << r.number;
        QCOMPARE(got, (QStringList{"200", "300"}));
        kit::search_condition m;
        // The column has the name of a book figure but filters the stored own share. Of 1000,
        // 5000, 700 and 300 only the first lies between 800 and 1500.
        m.what = kit::search_condition::kind::range;
        m.column = "center_money";
        m.value = 800;
        m.to = 1500;
        got.clear();
        for (const auto& r : book({m}).rows)
            got << r.number;
        QCOMPARE(got, QStringList{"100"});
    }

    // Keeps the contracts whose party was paid something in scope. What counts is the gross
    // payment: contract 200 stays although its net is -500.
    void with_padakht()
    {
        const auto run = book({}, {}, true);
        QStringList got;
        for (const auto& r : run.rows)
            got << r.number;
        QCOMPARE(got, (QStringList{"100", "200"}));
        // The sums follow the narrowed list, so the 700 and 300 of the unpaid contracts are gone.
        QCOMPARE(run.sums.center_money, qint64(1260 + 5000));
        QCOMPARE(run.sums.debit, qint64(690));
        // The "to" date narrows what counts as paid.
        const auto early = book({}, QStringLiteral("1401/12/29"), true);
        // Up to the end of 1401 there is the single payment of 100 to 5001. The payment to 5002
        // came in 1402, so contract 200 drops out.
        QCOMPARE(early.rows.size(), size_t(1));
        QCOMPARE(early.rows.front().number, QStringLiteral("100"));
        QCOMPARE(early.rows.front().debit, qint64(100));
    }

    // The lines behind a row's paid figure. They must obey the same rules as the sum, which the
    // comparison of their total with `debit` ensures.
    void ledger_lines()
    {
        const auto run = book();
        kit::report_years years = book_years();
        const auto lines = contracts::film_book_lines(years, 1, *row_of(run, "100"), QString());
        QStringList dates;
        qint64 total = 0;
        for (const auto& l : lines) {
            dates << l.date;
            total += l.debit;
            // An exact match, so the line under "5001 " with its trailing blank is not among them.
            QCOMPARE(l.number5, QStringLiteral("5001"));
        }
        // One list over several databases, in date order from the oldest year on.
        QCOMPARE(dates, (QStringList{"1401/05/01", "1403/03/01", "1403/09/01"}));
        QCOMPARE(total, row_of(run, "100")->debit);
        QCOMPARE(lines.front().paygir, qint64(1010));
        QCOMPARE(lines.front().explain, QStringLiteral("پرداخت 10"));
        // The end date cuts the lines as it cuts the sum; the payment of 1403/09/01 is left out.
        QCOMPARE(contracts::film_book_lines(years, 1, *row_of(run, "100"), QStringLiteral("1403/06/01")).size(), size_t(2));
        // A party without an account has no lines; it must not match lines at large.
        QVERIFY(contracts::film_book_lines(years, 1, *row_of(run, "300"), QString()).empty());
    }

    static QString field_text(const print_form& form, const QString& name)
    {
        const report_control* c = form.layout().control(name);
        return c ? c->text : QStringLiteral("<none>");
    }

    // Builds a printed form for one book row from two readers: `scoped` for the ledger up to the
    // current year, `every` for all four years. `up_to` replaces the years of the first, which
    // `card_notes` uses to read a ledger of its own.
    std::unique_ptr<print_form> control_form(contracts::film_control_kind kind, const contracts::film_book_row& row,
                                             const QStringList& up_to = {})
    {
        kit::report_years scoped = up_to.isEmpty() ? book_years() : kit::report_years::beside(current(), up_to);
        kit::report_years every = kit::report_years::beside(current(), years_);
        report_context context;
        // Printed back by the payment control in `Label_company`.
        context.header_1 = QStringLiteral("موسسه نمونه");
        return contracts::film_control_print(kind, current(), scoped, every, 1, row, context);
    }

    // The payment control: the recorded payments first, then the paid
    // cheques of every year by date, fifteen lines and the total of all.
    void payment_control()
    {
        const auto run = book();
        const auto form = control_form(contracts::film_control_kind::payments, *row_of(run, "200"));
        QCOMPARE(field_text(*form, "Label_company"), QStringLiteral("موسسه نمونه"));
        // The ten recorded payments have amounts 1 to 10 and cheque numbers c0 to c9, so field n
        // must hold n and c(n-1).
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(field_text(*form, QStringLiteral("amount%1").arg(n)), QString::number(n));
            QCOMPARE(field_text(*form, QStringLiteral("check_number%1").arg(n)), QStringLiteral("c%1").arg(n - 1));
        }
        const QStringList dates{"1401/02/01", "1401/07/01", "1402/01/05", "1402/06/01", "1403/01/01"};
        // Five of the fifteen lines are left for the eight cheques, and the earliest five by date
        // take them.
        for (int n = 11; n <= 15; ++n)
            QCOMPARE(field_text(*form, QStringLiteral("date%1").arg(n)), dates.at(n - 11));
        // Cheque 2 of the first year is dated before cheque 1, so it comes first.
        QCOMPARE(field_text(*form, "babat11"), QStringLiteral("چك 2"));
        QCOMPARE(field_text(*form, "date16"), QStringLiteral("<none>"));
        // 55 recorded and 3,600 in cheques, the 1404 one among them.
        QCOMPARE(field_text(*form, "SUM_AMOUNT"), QStringLiteral("3,655"));
        // No guarantee row, the licence mark from `moaf`; no share rows.
        QCOMPARE(field_text(*form, "tazmin1"), QString());
        // The guarantee and licence answers are pairs of fields, the first for yes and the second
        // for no. Exactly one of each pair is marked, as contract 100 shows from the other side.
        QCOMPARE(field_text(*form, "tazmin2"), QStringLiteral("بله"));
        QCOMPARE(field_text(*form, "parvaneh2"), QStringLiteral("بله"));
        QCOMPARE(field_text(*form, "saham_center"), QString());
        QCOMPARE(field_text(*form, "mot1"), QString());
        {
            QTemporaryDir dir;
            const QString text = test::pdf_text(*form->run(), dir.filePath("control.pdf"));
            QVERIFY2(text.contains(QStringLiteral("3,655")) && text.contains(QStringLiteral("1402/06/01")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("1403/05/01")), qPrintable(text));   // the sixth cheque, past line 15
        }

        // The opposite case: contract 100 has a guarantee row, shares, instalments and
        // supplements, but no recorded payment and no cheque.
        const auto first = control_form(contracts::film_control_kind::payments, *row_of(run, "100"));
        QCOMPARE(field_text(*first, "tazmin1"), QStringLiteral("بله"));
        QCOMPARE(field_text(*first, "parvaneh1"), QStringLiteral("بله"));
        // The later row of a place counts; no "ساير" row.
        QCOMPARE(field_text(*first, "saham_center"), QStringLiteral("60"));
        QCOMPARE(field_text(*first, "saham_taraf"), QStringLiteral("40"));
        QCOMPARE(field_text(*first, "saham_sayar"), QString());
        // Six of seven instalments, by their order.
        QCOMPARE(field_text(*first, "ghast1"), QStringLiteral("1,000"));
        QCOMPARE(field_text(*first, "ghast6"), QStringLiteral("6,000"));
        // The form has six instalment places; the seventh row is stored but has no field here,
        // unlike on the project cards.
        QCOMPARE(field_text(*first, "ghast7"), QStringLiteral("<none>"));
        // Shown on the form although it is not counted: the total share stays 1,260.
        QCOMPARE(field_text(*first, "mot4"), QStringLiteral("4,000"));
        QCOMPARE(field_text(*first, "money_center"), QStringLiteral("1,260"));
        // `clock` 1 and `minute` 35 joined by a dash; the next field joins `no` and `no_film` in
        // the same way.
        QCOMPARE(field_text(*first, "clock"), QStringLiteral("1-35"));
        QCOMPARE(field_text(*first, "no"), QStringLiteral("مستند-بلند"));
        // With nothing paid the total is left blank and not printed as 0.
        QCOMPARE(field_text(*first, "SUM_AMOUNT"), QString());
    }

    // The project cards over the ledgers up to the current year.
    void project_cards_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("percent");
        // 390 paid of a total share of 1260 is 30.952 percent, cut to two decimals.
        QTest::newRow("card") << int(contracts::film_control_kind::card) << QStringLiteral("30.95");
        QTest::newRow("card 2") << int(contracts::film_control_kind::full_card) << QStringLiteral("30.95");
    }
    // Both cards are filled from contract 100 and share most fields; the branch at the end covers
    // those in which they differ.
    void project_cards()
    {
        QFETCH(int, kind);
        QFETCH(QString, percent);
        const auto k = contracts::film_control_kind(kind);
        const auto run = book();
        const auto form = control_form(k, *row_of(run, "100"));
        QCOMPARE(field_text(*form, "money"), QStringLiteral("2,000"));
        // The own share: the total less the valuation and supplements 1-3.
        QCOMPARE(field_text(*form, "money_center"), QStringLiteral("1,000"));
        QCOMPARE(field_text(*form, "sum_money_center"), QStringLiteral("1,260"));
        // The cards have room for all seven instalments, and an eighth place that exists but stays
        // blank.
        QCOMPARE(field_text(*form, "ghast7"), QStringLiteral("7,000"));
        QCOMPARE(field_text(*form, "ghast_name8"), QString());
        QCOMPARE(field_text(*form, "ghast_name2"), QStringLiteral("شرط 2"));
        QCOMPARE(field_text(*form, "mot3"), QStringLiteral("30"));
        QCOMPARE(field_text(*form, "mot4"), QStringLiteral("<none>"));
        // "*" kept and 900/0011 counted in the guarantees.
        QCOMPARE(field_text(*form, "tazmin"), QStringLiteral("75"));
        QCOMPARE(field_text(*form, "percent"), percent);
        // Three payment lines fit on either card, so the note about left-out payments is blank.
        QCOMPARE(field_text(*form, "mdesc1"), QString());
        QTemporaryDir dir;
        const QString text = test::pdf_text(*form->run(), dir.filePath("card.pdf"));
        // Three payment lines up to the current year, 1404's left out.
        QVERIFY2(text.contains(QStringLiteral("1401/05/01")) && text.contains(QStringLiteral("1403/09/01")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("1404/01/10")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1010")), qPrintable(text));   // the tracking number
        // The full card prints the paid sum in `mdebit` and carries valuation, deposit, net and
        // remaining besides. The plain card prints the paid sum in `dsad` and has no deposit
        // field.
        if (k == contracts::film_control_kind::full_card) {
            QCOMPARE(field_text(*form, "saham_ostan"), QString());
            QCOMPARE(field_text(*form, "arzyabi"), QStringLiteral("200"));
            QCOMPARE(field_text(*form, "mdebit"), QStringLiteral("390"));
            QCOMPARE(field_text(*form, "hoson"), QStringLiteral("50"));
            QCOMPARE(field_text(*form, "khales"), QStringLiteral("340"));
            QCOMPARE(field_text(*form, "mandeh"), QStringLiteral("920"));
        } else {
            QCOMPARE(field_text(*form, "dsad"), QStringLiteral("390"));
            QCOMPARE(field_text(*form, "hoson"), QStringLiteral("<none>"));
        }
    }

    // The note of a card's many payments, in a year of their own; with no
    // deposit the net is the gross, and a total of 0 prints "0".
    void card_notes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("noted");
        const int card = int(contracts::film_control_kind::card), full = int(contracts::film_control_kind::full_card);
        // Each card is tried at its limit and one line above it: 10 and 11 for the full card, 12
        // and 13 for the plain one. The note may appear only once a line is really left out.
        QTest::newRow("card 2, 10") << full << 10 << false;
        QTest::newRow("card 2, 11") << full << 11 << true;
        QTest::newRow("card, 12") << card << 12 << false;
        QTest::newRow("card, 13") << card << 13 << true;
    }
    void card_notes()
    {
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(bool, noted);
        // The many payments go into a separate year, so the shared ledger and its expected sums
        // stay as they are.
        const QString spare = test::private_year(server_, true);
        {
            auto c = year_store::open(server_, spare);
            test::create_tables(*c, film_tables);
            // Without the settings row the year would add nothing and no line would be printed.
            test::ledger_rows::setup(*c, 1, {{"open_sanad", 1}, {"end_sanad", 2}});
            // Serials from 100 on stay clear of the opening and closing vouchers 1 and 2.
            for (int k = 0; k < lines; ++k)
                paid(*c, 100 + k, QStringLiteral("5009"), 10);
            // A row filled by hand, not read from the book: serial 99 belongs to no stored
            // contract, so the form finds no shares, instalments or guarantees for it.
            contracts::film_book_row row;
            row.serial = 99;
            row.account = QStringLiteral("5009");
            // A share of 0 is the divisor of the percentage, which must then print "0" in place of
            // failing.
            row.center_money = 0;
            const auto form = control_form(contracts::film_control_kind(kind), row, {spare});
            const int shown = kind == int(contracts::film_control_kind::full_card) ? 10 : 12;
            QCOMPARE(field_text(*form, "mdesc1"),
                     noted ? QStringLiteral("پرداختها بيش از %1 مورد ميباشد و فقط %1 مورد از آنها امکان نمايش داشت ").arg(shown)
                           : QString());
            QCOMPARE(field_text(*form, "percent"), QStringLiteral("0"));
            if (kind == int(contracts::film_control_kind::full_card)) {
                // Account 5009 has no deposit: the field is blank, and the net must equal the paid
                // sum.
                QCOMPARE(field_text(*form, "hoson"), QString());
                QCOMPARE(field_text(*form, "khales"), field_text(*form, "mdebit"));
            }
        }
        year_store::drop(server_, spare);
    }

    // The screen as a person uses it: it opens on the fiscal year to
    // today and the running contracts without a run; a run lists them with
    // their sums, "فقط با پرداختي" narrows both lists, the summary's row
    // fills the ledger lines, and `m_sanad` opens the list's contract under
    // its right only.
    void screen()
    {
        // The screen is built here and not through `book_screen`, because that helper overwrites
        // the date boxes whose opening values are checked first.
        current_login() = test::admin_session(conns_[2], 1, 1);
        current_login().current_fiscal_year = current_year();
        current_login().today_persian = current_year() + QStringLiteral("/12/29");
        test::dialogue_recorder dialogues;
        dialogues.start();
        QVariant opened;
        // The contract form is registered as a factory that notes the key it is asked to open and
        // returns no widget, so opening is observed without a real form.
        form_registry::instance().add(QStringLiteral("gharar_sanad_film"), [&opened](const form_args& args) -> QWidget* {
            opened = kit::opening_key(args);
            return nullptr;
        });
        const QStringList all = years_;
        contracts::film_book_screen screen(current_login(), [all](login_state&) { return all; });
        auto* from = screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"));
        auto* to = screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"));
        QCOMPARE(from->date_text(), current_year() + QStringLiteral("/01/01"));
        QCOMPARE(to->date_text(), current_year() + QStringLiteral("/12/29"));
        // The book reads the years up to the current one.
        QCOMPARE(screen.years().years(), years_.mid(0, 3));
        // The stored contracts are dated 1403, while the private year may carry another number, so
        // the range is set before the first run.
        from->set_date_text(QStringLiteral("1403/01/01"));
        to->set_date_text(QStringLiteral("1403/12/29"));
        QCOMPARE(screen.panel()->choice_text(QStringLiteral("msituation")), QStringLiteral("در حال اجرا"));
        kit::data_grid* list = screen.sheet_grid(QStringLiteral("SSDBGrid1"));
        kit::data_grid* summary = screen.sheet_grid(QStringLiteral("SSDBGrid3"));
        kit::data_grid* lines = screen.sheet_grid(QStringLiteral("SSDBGrid4"));
        // Building the screen must not read the book; the list fills on `calculate()`.
        QCOMPARE(list->row_count(), 0);

        QVERIFY(screen.calculate());
        QCOMPARE(list->row_count(), 3);   // "A-1" has ended
        // The list is the grid of its name the print button reads.
        QCOMPARE(kit::screen_view(&screen).table(QStringLiteral("SSDBGrid1")), static_cast<QTableView*>(list));
        QCOMPARE(summary->row_count(), 3);
        QCOMPARE(screen.sum_label(QStringLiteral("sum_debit"))->text(), QStringLiteral("690"));
        // 1260 + 5000 + 700, the running contracts without the 300 of "A-1".
        QCOMPARE(screen.sum_label(QStringLiteral("sum_center_money"))->text(), QStringLiteral("6,960"));
        QCOMPARE(test::grid_text(list, 0, QStringLiteral("number")), QStringLiteral("100"));
        QCOMPARE(test::grid_text(list, 0, QStringLiteral("mandeh")), QStringLiteral("920"));
        // The summary takes the gross payment off the share, 1260 - 390 = 870. The list takes off
        // the net and shows 920 for the same contract.
        QCOMPARE(test::grid_text(summary, 0, QStringLiteral("mandeh")), QStringLiteral("870"));
        // After a run the summary's first row is current, so its three ledger lines are there
        // without a click.
        QCOMPARE(lines->row_count(), 3);
        // Moves to contract 200, whose party has a single payment, made in the year before the
        // current one.
        summary->setCurrentIndex(summary->model()->index(1, 0));
        QCOMPARE(lines->row_count(), 1);
        QCOMPARE(test::grid_text(lines, 0, QStringLiteral("debit")), QStringLiteral("300"));

        // Only the paid, with a director.
        screen.panel()->box_as<QCheckBox>(QStringLiteral("with_padakht"))->setChecked(true);
        QVERIFY(screen.calculate());
        // Contract 300 has no payment and leaves both lists.
        QCOMPARE(list->row_count(), 2);
        QCOMPARE(summary->row_count(), 2);
        QCOMPARE(screen.sum_label(QStringLiteral("sum_center_money"))->text(), QStringLiteral("6,260"));
        // Nothing found empties the lists and the sums.
        screen.panel()->box_as<QComboBox>(QStringLiteral("msituation"))->setCurrentText(QStringLiteral("معوق شده"));
        QVERIFY(screen.calculate());
        QCOMPARE(list->row_count(), 0);
        QCOMPARE(summary->row_count(), 0);
        QCOMPARE(lines->row_count(), 0);
        // With nothing listed the label is blank, not "0".
        QCOMPARE(screen.sum_label(QStringLiteral("sum_debit"))->text(), QString());

        // Back to the first filters, since the prints and the project list below work on this
        // run's three contracts.
        screen.panel()->box_as<QComboBox>(QStringLiteral("msituation"))->setCurrentText(QStringLiteral("در حال اجرا"));
        screen.panel()->box_as<QCheckBox>(QStringLiteral("with_padakht"))->setChecked(false);
        QVERIFY(screen.calculate());

        // The tabs as the print choices count them: the filters first.
        QCOMPARE(screen.tabs()->count(), 4);
        QCOMPARE(screen.tabs()->tabText(0), QStringLiteral("فيلتر "));
        QVERIFY(screen.tabs()->widget(0)->isAncestorOf(screen.panel()));
        auto* rows = screen.findChild<QComboBox*>(QStringLiteral("select_item"));
        // The choice of rows is filled but switched off while the screen stands as opened.
        QVERIFY(rows && !rows->isEnabled());
        QCOMPARE(rows->count(), 11);
        QCOMPARE(rows->currentText(), QStringLiteral("50 رديف اول"));
        // The print choices exclude each other.
        auto* control = screen.findChild<QCheckBox*>(QStringLiteral("control"));
        auto* mot = screen.findChild<QCheckBox*>(QStringLiteral("mot"));
        control->setChecked(true);
        mot->setChecked(true);
        // Checking the second choice must uncheck the first, as with radio buttons.
        QVERIFY(!control->isChecked());

        // The three lists: the book's sums run to the screen's, the
        // supplements list from the own share with supplements 1 to 6.
        const auto& prints = screen.declaration().prints;
        // The prints are taken by position below, so their order in the declaration matters here.
        QCOMPARE(prints.size(), size_t(3));
        QString text = printed(screen, prints[0], "book");
        QVERIFY2(text.contains(QStringLiteral("6,960")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("690")), qPrintable(text));
        text = printed(screen, prints[1], "summary");
        QVERIFY2(text.contains(QStringLiteral("6,270")), qPrintable(text));   // 6,960 less 690
        text = printed(screen, prints[2], "supplements");
        // All supplements of contract 100 count in this list: 10 + 20 + 30 + 4000 = 4,060, and
        // with the own share of 1000 it is 5,060. The book counts 60 of them.
        QVERIFY2(text.contains(QStringLiteral("4,060")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("5,060")), qPrintable(text));

        // The project list over every year, on the book's total centre
        // share; the shares by place.
        const auto project = screen.project_rows();
        // Follows the contracts of the last run, while the payments are read again over all four
        // years.
        QCOMPARE(project.size(), size_t(3));
        QCOMPARE(project[0].total, qint64(1260));   // supplements counted once
        QCOMPARE(project[0].payments, qint64(10389));   // 1404 in
        QCOMPARE(project[0].guarantees, qint64(70));    // "*" kept, 900/0011 not
        QCOMPARE(project[0].saham_center, qint64(60));
        QCOMPARE(project[0].saham_taraf, qint64(40));
        // 10389 of 1260 is 824.52 percent; a payment above the share is not capped at 100.
        QCOMPARE(project[0].paid_percent, QStringLiteral("824.52"));
        // The project's part is 40 percent of the total share, 504.
        QCOMPARE(project[0].money_projeh, qint64(40 * 1260 / 100));
        // Taken from the gross payment, without the deposit, and allowed to go negative: -9129.
        QCOMPARE(project[0].mandeh, qint64(1260 - 10389));
        QCOMPARE(project[2].payments, qint64(0));   // no detail account
        QCOMPARE(project[2].saham_center, qint64(0));
        {
            // A copy of the row with its share set to 0, so the screen's own row is untouched. The
            // percentage would divide by that share and must give "0".
            contracts::film_book_row nothing = *screen.current_book_row();
            nothing.center_money = 0;
            kit::report_years every = kit::report_years::beside(current(), years_);
            const auto zero = contracts::film_project_rows(current(), every, 1, {&nothing});
            QCOMPARE(zero.front().paid_percent, QStringLiteral("0"));
            QCOMPARE(zero.front().money_projeh, qint64(0));
        }
        {
            report_context context;
            // The returned widget belongs to the caller.
            std::unique_ptr<QWidget> shown(screen.show_project_list(context));
            auto* preview = qobject_cast<report_preview*>(shown.get());
            QVERIFY(preview);
            QTemporaryDir dir;
            const QString text = test::pdf_text(*preview->document(), dir.filePath("projects.pdf"));
            QVERIFY2(text.contains(QStringLiteral("824.52")) && text.contains(QStringLiteral("10,389")), qPrintable(text));
        }

        current_rights().clear();
        // Without the right the opening is refused before the factory is reached, so no key has
        // been noted.
        QVERIFY(!screen.open_row_form());
        QVERIFY(!opened.isValid());
        rights_result r;
        r.held.insert(QStringLiteral("MENU_GHARAR_SANAD"));
        current_rights().set(r);
        // The second row is contract 200, so a form that opened the first row by default would be
        // noticed.
        list->setCurrentIndex(list->model()->index(1, 0));
        screen.open_row_form();
        // The key is the contract's serial, 2, and not its number, 200.
        QCOMPARE(opened.toInt(), 2);
        current_rights().clear();
        // The factory holds a reference to the local `opened`, so it is taken out before the
        // function ends.
        form_registry::instance().remove(QStringLiteral("gharar_sanad_film"));
        dialogues.stop();
    }

    // The nine sums are the database's over the contracts a filter lists:
    // the stored amounts as one SUM over the listed serials, the payment
    // figures as the listed rows add them up; the screen's labels show them.
    void sums_are_the_database_s_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("paid_to");
        QTest::addColumn<bool>("paid_only");
        QTest::addColumn<int>("listed");
        QTest::newRow("every contract") << QString() << QString() << QString() << false << 4;
        QTest::newRow("a director") << "cargardan" << QStringLiteral("احمدي") << QString() << false << 1;
        QTest::newRow("a situation") << "situation" << QStringLiteral("در حال اجرا") << QString() << false << 3;
        QTest::newRow("paid only") << QString() << QString() << QString() << true << 2;
        // The end date alone lowers the payments and keeps all four contracts; only together with
        // `paid_only`, in the next row, does it drop those not yet paid.
        QTest::newRow("paid up to 1401") << QString() << QString() << QStringLiteral("1401/12/29") << false << 4;
        QTest::newRow("paid only up to 1401") << QString() << QString() << QStringLiteral("1401/12/29") << true << 1;
        QTest::newRow("nothing") << "cargardan" << QStringLiteral("هيچ") << QString() << false << 0;
    }
    // Obtains the nine sums in three ways: from the source, from the listed rows or a direct SUM
    // over their serials, and from the labels of a screen set to the same filter.
    void sums_are_the_database_s()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, paid_to);
        QFETCH(bool, paid_only);
        QFETCH(int, listed);
        std::vector<kit::search_condition> conditions;
        // An empty column name stands for no condition at all.
        if (!column.isEmpty()) {
            kit::search_condition c;
            c.column = column;
            c.value = value;
            conditions.push_back(c);
        }
        kit::report_years years = book_years();
        contracts::film_book_filter f;
        f.contracts = conditions;
        f.paid_to = paid_to;
        f.with_padakht = paid_only;
        // Asked for its sums without its rows being walked; the rows for comparison come from a
        // separate `book()` call.
        const contracts::film_book_source source(current(), 1, years, f);
        const contracts::film_book_sums sums = source.sums();
        const auto run = book(conditions, paid_to, paid_only);
        QCOMPARE(int(run.rows.size()), listed);
        // No contract has serial -1. It keeps the IN list valid when nothing is listed, and
        // COALESCE then turns the empty SUM into 0.
        QStringList serials{QStringLiteral("-1")};
        contracts::film_book_sums added;
        for (const auto& r : run.rows) {
            // Stored amounts are summed by the database below. The figures that depend on the
            // ledger or on several tables are added up here.
            serials << QString::number(r.serial);
            added.debit += r.debit;
            added.hoson += r.hoson;
            added.khales += r.khales;
            added.mandeh += r.mandeh;
            added.center_money += r.center_money;
        }
        const QString in = QStringLiteral(" WHERE company = 1 AND serial IN (%1)").arg(serials.join(','));
        QCOMPARE(sums.money, scalar("SELECT COALESCE(SUM(money), 0) FROM gharar_sanad" + in));
        QCOMPARE(sums.center_money_only, scalar("SELECT COALESCE(SUM(center_money), 0) FROM gharar_sanad" + in));
        QCOMPARE(sums.arzyabi, scalar("SELECT COALESCE(SUM(arzyabi), 0) FROM gharar_sanad" + in));
        // The fourth to sixth supplements are left out here as in the book.
        QCOMPARE(sums.motam, scalar("SELECT COALESCE(SUM(center_money_mot1 + center_money_mot2 + center_money_mot3), 0) "
                                    "FROM gharar_sanad_mot" + in));
        QCOMPARE(sums.center_money, added.center_money);
        QCOMPARE(sums.debit, added.debit);
        QCOMPARE(sums.hoson, added.hoson);
        QCOMPARE(sums.khales, added.khales);
        QCOMPARE(sums.mandeh, added.mandeh);

        // The screen under the same filter shows them under their columns.
        auto screen = book_screen();
        // The screen opens with a date range and the running contracts. Both must be cleared, or
        // "every contract" would list three and not four.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QString());
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QString());
        // Chooses the entry with an empty text, which stands for any situation.
        screen->panel()->box_as<QComboBox>(QStringLiteral("msituation"))->setCurrentIndex(
            screen->panel()->box_as<QComboBox>(QStringLiteral("msituation"))->findText(QString()));
        if (column == QLatin1String("cargardan"))
            screen->panel()->box_as<QComboBox>(QStringLiteral("mcargardan1"))->setEditText(value);
        if (column == QLatin1String("situation"))
            screen->panel()->box_as<QComboBox>(QStringLiteral("msituation"))->setCurrentText(value);
        // This box holds the end date of the payments, the counterpart of `paid_to`.
        if (!paid_to.isEmpty())
            screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate_end2"))->set_date_text(paid_to);
        screen->panel()->box_as<QCheckBox>(QStringLiteral("with_padakht"))->setChecked(paid_only);
        QVERIFY(screen->calculate());
        QCOMPARE(screen->sheet_grid(QStringLiteral("SSDBGrid1"))->row_count(), listed);
        const std::pair<const char*, qint64> shown[] = {
            {"sum_mandeh", sums.mandeh}, {"sum_khales", sums.khales}, {"sum_hoson", sums.hoson},
            {"sum_debit", sums.debit}, {"sum_center_money", sums.center_money}, {"sum_arzyabi", sums.arzyabi},
            {"sum_center_money_only", sums.center_money_only}, {"sum_motam", sums.motam}, {"sum_money", sums.money}};
        // The expected text goes through the same formatter as the reports, so grouping and the
        // look of a 0 are not spelled out here.
        for (const auto& [box, sum] : shown)
            QCOMPARE(screen->sum_label(QLatin1String(box))->text(), kit::report_text(kit::report_shows::amount, sum));
    }

    // The sums stand under their columns, each as wide as its column and
    // ten twips more, and follow a column widened.
    void sums_under_their_columns()
    {
        auto screen = book_screen();
        screen->resize(1300, 700);
        // The positions exist only once the window is laid out, so it is shown and given a fixed
        // size first.
        screen->show();
        QVERIFY(screen->calculate());
        // The first tab holds the filters; the list and its sums are on the second and have no
        // visible geometry until it is chosen.
        screen->tabs()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        kit::data_grid* list = screen->sheet_grid(QStringLiteral("SSDBGrid1"));
        // Brings label, column and grid edge into the screen's coordinates, since each belongs to
        // a different parent. The label must begin at the column's left edge, be ten twips wider
        // than it, lie below the grid and be visible.
        const auto under = [&](const char* box, const char* field) {
            QLabel* label = screen->sum_label(QLatin1String(box));
            const int column = list->column_of_field(QLatin1String(field));
            QHeaderView* header = list->horizontalHeader();
            // The section position is relative to the header's viewport and already takes sideways
            // scrolling into account.
            const QPoint left = header->viewport()->mapTo(screen.get(), QPoint(header->sectionViewportPosition(column), 0));
            const QPoint at = label->mapTo(screen.get(), QPoint(0, 0));
            const QPoint grid_bottom = list->mapTo(screen.get(), QPoint(0, list->height()));
            return at.x() == left.x() && label->width() == header->sectionSize(column) + twips(10)
                   && at.y() >= grid_bottom.y() && label->isVisible();
        };
        const char* const boxes[][2] = {{"sum_mandeh", "mandeh"}, {"sum_khales", "khales"}, {"sum_hoson", "hoson"},
                                        {"sum_debit", "debit"}, {"sum_center_money", "center_money"},
                                        {"sum_arzyabi", "arzyabi"}, {"sum_center_money_only", "center_money_only"},
                                        {"sum_motam", "motam"}, {"sum_money", "money"}};
        // Retried for a while, because layout and label moves may arrive through later events.
        for (const auto& b : boxes)
            QTRY_VERIFY2(under(b[0], b[1]), b[0]);
        // Widening one column changes the width of its own sum and shifts the columns beside it,
        // so a neighbour's label is checked too.
        list->horizontalHeader()->resizeSection(list->column_of_field(QStringLiteral("debit")), 240);
        QTRY_VERIFY(under("sum_debit", "debit"));
        QTRY_VERIFY(under("sum_center_money", "center_money"));
    }

    // "پاك كن" puts every filter box as it stands empty, but the payment
    // filter; it empties the list and leaves the summary and the sums.
    void reset_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // A date box has no empty text; cleared, it shows its blank mask.
        const QString mask = QStringLiteral("    /  /  ");
        // These go to an empty text, also the three that open at 0.
        for (const char* name : {"mnumber1", "mnumber2", "mcenter_number1", "mminute1", "mclock1", "mmoney1", "mmoney2",
                                 "mtakhir1", "mattach1"})
            QTest::newRow(name) << name << "12" << QString();
        for (const char* name : {"mdate1", "mdate2", "mdate_begin1", "mdate_begin2", "mdate_end1", "mdate_end2"})
            QTest::newRow(name) << name << "1403/05/05" << mask;
        QTest::newRow("msituation") << "msituation" << QStringLiteral("پايان يافته") << QString();
        QTest::newRow("mno_film1") << "mno_film1" << QStringLiteral("بلند") << QString();
        QTest::newRow("mcargardan1") << "mcargardan1" << QStringLiteral("احمدي") << QString();
        QTest::newRow("mmozoh1") << "mmozoh1" << QStringLiteral("ساخت") << QString();
        // The payment filter is set and must still be set afterwards.
        QTest::newRow("with_padakht kept") << "with_padakht" << "1" << "1";
        QTest::newRow("code2") << "code2" << "1" << "0";
    }
    // One box is filled per run and read back after the button, together with what the button does
    // to the lists.
    void reset()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        auto screen = book_screen();
        QVERIFY(screen->calculate());
        kit::data_grid* list = screen->sheet_grid(QStringLiteral("SSDBGrid1"));
        kit::data_grid* summary = screen->sheet_grid(QStringLiteral("SSDBGrid3"));
        QCOMPARE(list->row_count(), 3);
        // Reads any kind of box as text. The date box is tried first so that its own reading is
        // used even where it would also pass as a line edit; "?" marks a kind not handled.
        const auto text_of = [&](QWidget* w) {
            if (auto* date = qobject_cast<persian_date_edit*>(w))
                return date->date_text();
            if (auto* line = qobject_cast<QLineEdit*>(w))
                return line->text();
            if (auto* combo = qobject_cast<QComboBox*>(w))
                return combo->currentText();
            if (auto* check = qobject_cast<QCheckBox*>(w))
                return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            return QStringLiteral("?");
        };
        // Searched for in the whole screen and not just in the filter panel.
        QWidget* w = screen->findChild<QWidget*>(box);
        QVERIFY2(w, qPrintable(box));
        if (auto* date = qobject_cast<persian_date_edit*>(w))
            date->set_date_text(typed);
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(typed);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->isEditable() ? combo->setEditText(typed) : combo->setCurrentText(typed);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(true);
        // Makes sure the value really arrived; otherwise a box that refused it would pass as
        // cleared.
        QCOMPARE(text_of(w), typed);
        screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
        QCOMPARE(text_of(w), after);
        QCOMPARE(list->row_count(), 0);
        // Without rows in the list there is no current contract for the actions that need one.
        QVERIFY(!screen->current_book_row());
        // The summary and the sums still show the last run, so they no longer match the list until
        // the next one.
        QCOMPARE(summary->row_count(), 3);
        QCOMPARE(screen->sum_label(QStringLiteral("sum_debit"))->text(), QStringLiteral("690"));
        report_context context;
        // With the list emptied there is no project list to show, and the call returns null.
        QVERIFY(!screen->show_project_list(context));
        // A run after it lists every situation, the payment filter as kept.
        QVERIFY(screen->calculate());
        // Dates and situation are cleared as well, so "A-1" comes back and makes four. Where the
        // payment filter was kept, just the two paid contracts are listed.
        QCOMPARE(list->row_count(), box == QLatin1String("with_padakht") ? 2 : 4);
    }

    // The centre number and the film's time open at 0, which bounds
    // nothing; a run rewrites each as a whole number, 0 for none.
    void number_boxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<int>("listed");
        for (const char* name : {"mcenter_number1", "mminute1", "mclock1"}) {
            // "-" is the table's mark for leaving the box untouched; an empty text is a case of
            // its own, in the next row.
            QTest::addRow("%s as it opens", name) << name << QString("-") << "0" << 3;
            QTest::addRow("%s emptied", name) << name << QString() << "0" << 3;
        }
        // The leading zero goes when the text is rewritten as a number. Contract 100 is the one
        // with 35 in `minute`.
        QTest::newRow("a time of 35 seconds") << "mminute1" << "035" << "35" << 1;
        QTest::newRow("a time of 1 minute") << "mclock1" << "1" << "1" << 1;
        // A number other than 0 does bound the list, here down to nothing.
        QTest::newRow("no such centre") << "mcenter_number1" << "9" << "9" << 0;
    }
    void number_boxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, rewritten);
        QFETCH(int, listed);
        auto screen = book_screen();
        auto* line = screen->panel()->box_as<QLineEdit>(box);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("0"));
        if (typed != QLatin1String("-"))
            line->setText(typed);
        QVERIFY(screen->calculate());
        // The rewriting happens in the run itself, so the box shows the value that was used.
        QCOMPARE(line->text(), rewritten);
        QCOMPARE(screen->sheet_grid(QStringLiteral("SSDBGrid1"))->row_count(), listed);
    }

    // A book of more contracts than a page reads its first page only; its
    // sums are those of every contract, and walking to the end reads the
    // rest in order.
    void book_reads_a_page()
    {
        // The second company has 450 contracts, more than a page holds.
        auto screen = book_screen(2);
        QVERIFY(screen->calculate());
        for (const char* grid : {"SSDBGrid1", "SSDBGrid3"}) {
            store::query_model* rows = screen->sheet_query(QLatin1String(grid));
            QVERIFY(rows);
            // The total is known without loading: `total_rows()` counts what the filter lists,
            // `rowCount()` what has been read so far.
            QCOMPARE(rows->total_rows(), qint64(many));
            QVERIFY2(rows->rowCount() <= rows->page_size() && rows->rowCount() < many, grid);
        }
        // The own shares are 1 to 450, so they add up to 450 * 451 / 2 = 101475. The money is
        // three times that.
        const qint64 shares = qint64(many) * (many + 1) / 2;
        qint64 valuations = 0;
        for (int i = 1; i <= many; ++i)
            valuations += i % 7;
        QCOMPARE(screen->sums().center_money_only, shares);
        QCOMPARE(screen->sums().money, 3 * shares);
        QCOMPARE(screen->sums().arzyabi, valuations);
        // 150 supplement rows of 3 each make 450; the unread pages are in this sum too.
        QCOMPARE(screen->sums().motam, qint64(3 * (many / 3)));
        // 101475 + 1347 + 450 = 103272.
        QCOMPARE(screen->sums().center_money, shares + valuations + 3 * (many / 3));
        QCOMPARE(screen->sum_label(QStringLiteral("sum_money"))->text(),
                 kit::report_text(kit::report_shows::amount, 3 * shares));
        store::query_model* rows = screen->sheet_query(QStringLiteral("SSDBGrid1"));
        // Walks through the remaining pages, after which the last row can be compared with the
        // first.
        rows->fetch_all();
        QCOMPARE(rows->rowCount(), many);
        kit::data_grid* list = screen->sheet_grid(QStringLiteral("SSDBGrid1"));
        QCOMPARE(test::grid_text(list, 0, QStringLiteral("number")), QStringLiteral("K0001"));
        QCOMPARE(test::grid_text(list, many - 1, QStringLiteral("number")), QStringLiteral("K0450"));
        // 450 is divisible by 3, so the last contract has a supplement row of 1 + 2.
        QCOMPARE(test::grid_text(list, many - 1, QStringLiteral("motam")), QStringLiteral("3"));
        // 450 % 3 + 1 = 1 gives party 21, so columns joined from other tables are right on the
        // later pages as well.
        QCOMPARE(test::grid_text(list, many - 1, QStringLiteral("person_name")), QStringLiteral("شريك 1"));
    }

    // The project list reads the run's contracts itself, in their order,
    // whatever order the list grid shows: each line as the rows of the
    // same contracts give it.
    void project_list_reads_its_own_rows()
    {
        auto screen = book_screen();
        QVERIFY(screen->calculate());
        kit::data_grid* list = screen->sheet_grid(QStringLiteral("SSDBGrid1"));
        // Turns the grid round, so that a project list taken from the visible rows would begin
        // with contract 300.
        list->sortByColumn(list->column_of_field(QStringLiteral("number")), Qt::DescendingOrder);
        const auto project = screen->project_rows();
        // Repeats by hand the filter the screen ran with, its date range and the running
        // situation, to get the same three contracts from `book()`.
        kit::search_condition dates;
        dates.what = kit::search_condition::kind::range;
        dates.column = "date";
        dates.value = QStringLiteral("1403/01/01");
        dates.to = QStringLiteral("1403/12/29");
        kit::search_condition running;
        running.column = "situation";
        running.value = QStringLiteral("در حال اجرا");
        const auto run = book({dates, running});
        // Pointers into `run.rows`; the run stays alive and unchanged until the comparison is
        // done.
        std::vector<const contracts::film_book_row*> rows;
        for (const auto& r : run.rows)
            rows.push_back(&r);
        kit::report_years every = kit::report_years::beside(current(), years_);
        const auto expected = contracts::film_project_rows(current(), every, 1, rows);
        // Puts the compared fields into one list, so that a row is compared as a whole.
        const auto line = [](const contracts::film_project_row& p) {
            return QVariantList{p.serial, p.saham_center, p.saham_taraf, p.total, p.guarantees, p.payments,
                                p.mandeh, p.money_projeh, p.paid_percent, p.time};
        };
        QCOMPARE(project.size(), expected.size());
        QCOMPARE(project.size(), size_t(3));
        for (size_t i = 0; i < project.size(); ++i)
            QCOMPARE(line(project[i]), line(expected[i]));
        // The first contract by number leads, in spite of the grid's descending order.
        QCOMPARE(project.front().serial, qint64(1));
    }
};

// The class with `Q_OBJECT` is defined in a source file and not in a header, so the moc file is
// included after it; Qt Test finds the slots through it.
KAVON_DB_TEST_MAIN(tst_film_book)
#include "tst_film_book.moc"
