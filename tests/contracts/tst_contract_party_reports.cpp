// The contracts per party and the contract money reports over two fiscal
// years on the engine under test: the parties' sums, the letter list, the
// party's contracts and the current contract's documents, invoices and
// goods; the contracts' collected money, remainders and totals with the
// treasury list of the tab; and every print of both.
#include <QDir>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QtTest>

#include "access/user_rights.h"
#include "contracts/reports/contract_money_reports.h"
#include "contracts/reports/contract_party_reports.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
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
#include "tests/support/statement_plans.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Puts one invoice with a single line into the given year. The amount is passed in, not computed
// from quantity and fee: invoice 9 has 1.5 at 2 with an amount of 100,000. The factor number is
// built from the serial, so the tests find invoice 6 as "F6".
void invoice(connection& c, qint64 serial, int kind, const QString& person, const QString& number, const QString& part,
             double quantity, qint64 fee, qint64 amount, const test::row_values& more = {})
{
    // serial % 9 + 1 stays within 1 to 9, so the one digit after the fixed 0 makes a valid day:
    // serial 8 gives 1403/02/09 and serial 9 gives 1403/02/01.
    test::row_values head{{"stock", "1"}, {"factor", QStringLiteral("F%1").arg(serial)},
                          {"date", QStringLiteral("1403/02/0%1").arg(serial % 9 + 1)}};
    // The extra head values, such as by_pass or batel, join the head row and not the line, which
    // carries only the fee besides the fixed arguments.
    head.insert(head.end(), more.begin(), more.end());
    test::contract_invoice(c, serial, kind, person, number, part, quantity, amount, head, {{"fee", fee}});
}

// Puts a person of company 1 with the letter the letter list selects by. The letter is stored as
// given, not taken from the family name, so a fixture must set both to agree.
void party(connection& c, const QString& serial, const QString& family, const QString& name, const QString& letter,
           int kind)
{
    test::party_rows::person(c, 1, serial, family, {{"name", name}, {"char_name", letter}, {"no_person", kind}});
}

} // namespace

// The years are filled once in initTestCase and shared by every test, so a test that adds rows has
// to remove them again; the session and the recorded drills start afresh for each test. The
// expected figures are all worked out from that one fixture, so a changed amount there moves sums
// in several tests.
class tst_contract_party_reports : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;
    test::report_drills opened_;

    // Builds a screen over both years from a declaration. Tests that wrap a declaration's read
    // functions do so before this call, and keep the declaration in a local declared ahead of the
    // screen, so that it outlives it.
    std::unique_ptr<kit::report_screen> open(kit::report_decl& decl) { return years_.report(decl); }

    static QString shown(kit::data_grid* grid, int row, const QString& field) { return test::grid_text(grid, row, field); }

    // Reads the text colour from the row's first model column, standing for the whole row. A row
    // without a colour of its own yields a default brush, which is black, and so counts as not
    // red.
    static bool red(kit::data_grid* grid, int row)
    {
        return grid->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red);
    }

    // One field's texts from the top row down, so comparing the list checks the rows' order and
    // number as well as their values.
    static QStringList column_texts(kit::data_grid* grid, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < grid->row_count(); ++r)
            out << shown(grid, r, field);
        return out;
    }

    // Makes the row current as a click would, which is what moves the detail grids below it on to
    // new rows. The index is the model's, so moved header sections do not matter.
    static void pick(kit::data_grid* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }

    // Renders one print as the screen stands, with its chosen letter and current rows, and returns
    // the text of the resulting PDF. The name only serves as the file's name.
    QString printed(kit::report_screen& screen, const kit::report_print& print, const QString& name)
    {
        report_context context;
        // The shown window is owned here and closes with the function, also on the early return.
        // Anything but a preview gives an empty string, on which the callers' text checks fail.
        std::unique_ptr<QWidget> shown(kit::show_report_print(screen, context, print));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        if (!preview)
            return QString();
        // The folder is removed when the function returns, so the text has to be read out of the
        // PDF before that.
        QTemporaryDir dir;
        return test::pdf_text(*preview->document(), dir.filePath(name + QStringLiteral(".pdf")));
    }

private slots:
    // Fills both years of company 1. Rows meant to be left out carry small odd amounts such as 3,
    // 7 or 9, so that one wrongly counted shows at once in the last digits of a sum.
    void initTestCase()
    {
        years_.open();
        connection& a = *years_.older;
        connection& b = *years_.current;
        // Parties 11 and 12 share a letter, with 12 first by name, so the order by name differs
        // from the order by serial. Party 11 has kind 2, which decides the form its party button
        // opens.
        party(b, QStringLiteral("10"), QStringLiteral("احمدي"), QStringLiteral("علي"), QStringLiteral("ا"), 1);
        party(b, QStringLiteral("11"), QStringLiteral("بهرامي"), QString(), QStringLiteral("ب"), 2);
        party(b, QStringLiteral("12"), QStringLiteral("برزگر"), QStringLiteral("حسن"), QStringLiteral("ب"), 1);
        party(b, QStringLiteral("13"), QStringLiteral("کاظمي"), QString(), QStringLiteral("ك"), 1);
        test::subject_contract_row(b, 1, QStringLiteral("C-1"), QStringLiteral("فروش"), QStringLiteral("10"), 1000000, QStringLiteral("1403/01/05"));
        test::subject_contract_row(b, 2, QStringLiteral("C-2"), QStringLiteral("فروش"), QStringLiteral("11"), 100000, QStringLiteral("1403/02/01"));
        test::subject_contract_row(b, 3, QStringLiteral("C-3"), QStringLiteral("فروش"), QStringLiteral("11"), 50000, QStringLiteral("1403/02/10"));
        test::subject_contract_row(b, 4, QStringLiteral("C-4"), QStringLiteral("فروش"), QStringLiteral("12"), 200000, QStringLiteral("1403/03/01"));
        test::subject_contract_row(b, 5, QStringLiteral("P-1"), QStringLiteral("خريد"), QStringLiteral("13"), 300000, QStringLiteral("1403/01/20"));
        // C-5 differs from the other sale contracts by its last argument, "0", and must appear in
        // no list or sum: party 10's money stays 1,000,000, without this 7.
        test::subject_contract_row(b, 6, QStringLiteral("C-5"), QStringLiteral("فروش"), QStringLiteral("10"), 7, QStringLiteral("1403/02/02"),
                 QStringLiteral("0"));
        // A contract with the subject of services belongs to neither the sale nor the purchase
        // reports; party 12's money stays 200,000, without this 9.
        test::subject_contract_row(b, 7, QStringLiteral("S-1"), QStringLiteral("فروش خدمات"), QStringLiteral("12"), 9, QStringLiteral("1403/02/03"));
        // The first account exists in both years because documents of both refer to it; the second
        // is used in the current year only. Accounts 98 and 99 are never put in, which makes the
        // documents naming them the ones without an account.
        for (connection* c : {&a, &b})
            test::treasury_rows::bank(*c, 1, 1, QStringLiteral("ملت"), {{"shoab", QStringLiteral("مرکزي")}, {"num_hasab", "123"}});
        test::treasury_rows::bank(b, 1, 2, QStringLiteral("صادرات"), {{"shoab", QStringLiteral("بازار")}, {"num_hasab", "456"}});
        for (connection* c : {&a, &b}) {
            test::trade_rows::item(*c, 1, QStringLiteral("P1"), QStringLiteral("پيچ"));
            test::trade_rows::item(*c, 1, QStringLiteral("P2"), QStringLiteral("مهره"));
            test::stock_rows::warehouse(*c, 1, QStringLiteral("1"), QStringLiteral("انبار مرکزي"));
        }
        // Goods agreed on in the contracts, as against those delivered by the invoices further
        // down. C-1 agrees on 10 of P1, of which 3 are delivered.
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 1}, {"part", "P1"}, {"quantity", 10}, {"company", 1}});
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 1}, {"part", "P9"}, {"quantity", 1}, {"company", 1}});
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 2}, {"part", "P2"}, {"quantity", 5}, {"company", 1}});
        test::put_row(b, QStringLiteral("gharar_sanad_part"), {{"serial", 5}, {"part", "P1"}, {"quantity", 2}, {"company", 1}});

        using test::treasury_rows::document;
        // C-1: 400,000 in the older year and 700,000 in this one; a void
        // collected row counts nowhere, an uncollected cheque is listed and
        // not summed, a row without its account is not listed.
        document(a, 1, 1, 1, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 400000}, {"vosol", 1}, {"final", "1"},
                              {"bank", 1}, {"date", "1402/11/01"}, {"babat", QStringLiteral("پيش")}});
        document(b, 1, 3, 1, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 700000}, {"vosol", 1}, {"final", "1"},
                              {"situation", 3}, {"bank", 1}, {"date", "1403/01/10"}});
        document(b, 1, 1, 2, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 9}, {"vosol", 1}, {"final", "1"},
                              {"batel", 1}, {"bank", 1}, {"date", "1403/01/11"}});
        document(b, 1, 3, 3, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 50000}, {"vosol", 0}, {"final", "1"},
                              {"situation", 2}, {"bank", 2}, {"date", "1403/02/15"}});
        document(b, 1, 1, 4, {{"gharar", "C-1"}, {"person", "10"}, {"money_res", 5}, {"vosol", 0}, {"final", "1"},
                              {"bank", 99}, {"date", "1403/02/16"}});
        // A collected document on C-1 under a person who is not its party: neither summed nor
        // listed, although its account exists.
        document(b, 1, 1, 5, {{"gharar", "C-1"}, {"person", "99"}, {"money_res", 3}, {"vosol", 1}, {"final", "1"}, {"bank", 1}});
        document(b, 1, 1, 6, {{"gharar", "C-2"}, {"person", "11"}, {"money_res", 30000}, {"vosol", 1}, {"final", "1"},
                              {"bank", 1}, {"date", "1403/02/05"}});
        // Dated before the one above, its account gone: left out alone.
        document(b, 1, 1, 9, {{"gharar", "C-2"}, {"person", "11"}, {"money_res", 6}, {"vosol", 0}, {"final", "1"},
                              {"bank", 98}, {"date", "1403/02/04"}});
        // P-1 is paid in both years, 120,000 here and 80,000 in the older one, which makes the
        // 200,000 the purchase reports show. Payments stand in money_pay, receipts in money_res.
        document(b, 1, 2, 7, {{"gharar", "P-1"}, {"person", "13"}, {"money_pay", 120000}, {"vosol", 1}, {"final", "1"},
                              {"bank", 1}, {"date", "1403/02/01"}});
        document(a, 1, 4, 8, {{"gharar", "P-1"}, {"person", "13"}, {"money_pay", 80000}, {"vosol", 1}, {"final", "1"},
                              {"situation", 0}, {"bank", 1}, {"date", "1402/12/01"}});

        // Performed: on C-1 300,000 in the older year; another party's
        // invoice, a returned one and a void one do not count. C-2 is
        // performed beyond its money.
        invoice(a, 1, 1, QStringLiteral("10"), QStringLiteral("C-1"), QStringLiteral("P1"), 3, 100000, 300000);
        invoice(b, 2, 1, QStringLiteral("99"), QStringLiteral("C-1"), QStringLiteral("P1"), 1, 1, 1);
        // The returned invoice is left out of the performed money and of the invoice lines, but
        // its quantity of 1 still shows as the returned quantity of P1.
        invoice(b, 3, 1, QStringLiteral("10"), QStringLiteral("C-1"), QStringLiteral("P1"), 1, 2, 2, {{"by_pass", 1}});
        invoice(b, 4, 1, QStringLiteral("10"), QStringLiteral("C-1"), QStringLiteral("P1"), 1, 4, 4, {{"batel", 1}});
        // 250,000 delivered on a contract of 100,000 leaves C-2 at -150,000. With C-3's untouched
        // 50,000 party 11 comes to -100,000, the one red row among the parties.
        invoice(b, 6, 1, QStringLiteral("11"), QStringLiteral("C-2"), QStringLiteral("P2"), 2.5, 100000, 250000);
        invoice(b, 8, 1, QStringLiteral("12"), QStringLiteral("C-4"), QStringLiteral("P1"), 1, 50000, 50000);
        invoice(b, 9, 2, QStringLiteral("13"), QStringLiteral("P-1"), QStringLiteral("P1"), 1.5, 2, 100000);
    }

    // Each test starts on the current year with a new session and drill recording, so forms opened
    // by one test are not taken for another's.
    void init()
    {
        session_.start(years_.current);
        opened_.record();
    }

    void cleanup() { session_.stop(); }

    // The parties by name with their contracts' sums over both years, red
    // where performed passes the money, zeros empty.
    void party_figures()
    {
        kit::report_decl decl = contracts::sale_party_report();
        auto screen = open(decl);
        kit::data_grid* grid = screen->grid();
        QCOMPARE(column_texts(grid, "person"), (QStringList{"10", "12", "11"}));
        QCOMPARE(column_texts(grid, "person_name"),
                 (QStringList{QStringLiteral("احمدي علي"), QStringLiteral("برزگر حسن"), QStringLiteral("بهرامي")}));
        // 150,000 is C-2's 100,000 and C-3's 50,000 together; the other two parties have one
        // counted contract each.
        QCOMPARE(column_texts(grid, "money"), (QStringList{"1,000,000", "200,000", "150,000"}));
        QCOMPARE(column_texts(grid, "money_res"), (QStringList{"1,100,000", "", "30,000"}));
        QCOMPARE(column_texts(grid, "money_tahod"), (QStringList{"300,000", "50,000", "250,000"}));
        // The remainder here is the contracts' money less what was performed, not less what was
        // collected: for party 10 it is 1,000,000 - 300,000, although 1,100,000 has come in.
        QCOMPARE(column_texts(grid, "mandeh"), (QStringList{"700,000", "150,000", "-100,000"}));
        QCOMPARE((QList<bool>{red(grid, 0), red(grid, 1), red(grid, 2)}), (QList<bool>{false, false, true}));
        QVERIFY(!screen->partial());
        QCOMPARE(screen->letter_list()->row_count(), 34);
        QCOMPARE(screen->year_grid()->objectName(), QStringLiteral("SSDBGrid6"));

        // The first party's contract and that contract's documents.
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(column_texts(contracts, "number"), QStringList{"C-1"});
        QCOMPARE(shown(contracts, 0, "mozoh"), QStringLiteral("موضوع C-1"));
        QCOMPARE(shown(contracts, 0, "money_res"), QStringLiteral("1,100,000"));
        kit::data_grid* docs = screen->detail_grid(QStringLiteral("SSDBGrid5"));
        // By date, with the older year's document first. The 50,000 is listed here but missing
        // from the 1,100,000 above, since it is not yet collected.
        QCOMPARE(column_texts(docs, "money_res"), (QStringList{"400,000", "700,000", "50,000"}));
        QCOMPARE(column_texts(docs, "situation"),
                 (QStringList{QStringLiteral("وصول شده"), QStringLiteral("وصول شده"), QStringLiteral("در جريان وصول")}));
        // The account's name, branch and number joined by commas, from the second account, which
        // only the current year has.
        QCOMPARE(shown(docs, 2, "bank_name"), QStringLiteral("صادرات,بازار,456"));
        QCOMPARE(shown(docs, 0, "babat"), QStringLiteral("پيش"));
        kit::data_grid* lines = screen->detail_grid(QStringLiteral("SSDBGrid7"));
        // Of the four invoices on C-1 only the older year's remains; the other person's, the
        // returned and the void one are dropped.
        QCOMPARE(lines->row_count(), 1);
        QCOMPARE(shown(lines, 0, "factor"), QStringLiteral("F1"));
        QCOMPARE(shown(lines, 0, "part_name"), QStringLiteral("پيچ"));
        QCOMPARE(shown(lines, 0, "stock_name"), QStringLiteral("انبار مرکزي"));
        QCOMPARE(shown(lines, 0, "amount"), QStringLiteral("300,000"));
        kit::data_grid* goods = screen->detail_grid(QStringLiteral("SSDBGrid4"));
        QCOMPARE(column_texts(goods, "part"), QStringList{"P1"});   // P9 has no item
        QCOMPARE(shown(goods, 0, "quantity"), QStringLiteral("10"));
        // Delivered and returned stand side by side: the returned 1 is not taken off the 3.
        QCOMPARE(shown(goods, 0, "quantity_res"), QStringLiteral("3"));
        QCOMPARE(shown(goods, 0, "quantity_return"), QStringLiteral("1"));
    }

    // Walking down: another party lists its contracts by serial, another
    // contract its own documents; nothing delivered shows empty.
    void walk_three_levels()
    {
        kit::report_decl decl = contracts::sale_party_report();
        auto screen = open(decl);
        // Row 2 is party 11, last by name and the only one with two counted contracts.
        pick(screen->grid(), 2);
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(column_texts(contracts, "number"), (QStringList{"C-2", "C-3"}));
        // C-2 is 100,000 - 250,000; C-3 has no invoice and keeps its whole 50,000.
        QCOMPARE(column_texts(contracts, "mandeh"), (QStringList{"-150,000", "50,000"}));
        QVERIFY(red(contracts, 0));
        QCOMPARE(column_texts(screen->detail_grid(QStringLiteral("SSDBGrid5")), "money_res"), QStringList{"30,000"});
        QCOMPARE(shown(screen->detail_grid(QStringLiteral("SSDBGrid4")), 0, "quantity_res"), QStringLiteral("2.5"));
        QCOMPARE(shown(screen->detail_grid(QStringLiteral("SSDBGrid4")), 0, "quantity_return"), QString());
        // C-3 has no documents, invoices or agreed goods, so the three lists must empty and not
        // keep C-2's rows.
        pick(contracts, 1);
        QCOMPARE(screen->detail_grid(QStringLiteral("SSDBGrid5"))->row_count(), 0);
        QCOMPARE(screen->detail_grid(QStringLiteral("SSDBGrid7"))->row_count(), 0);
        QCOMPARE(screen->detail_grid(QStringLiteral("SSDBGrid4"))->row_count(), 0);

        // The contract button opens the contract list's row, the party
        // button the party grid's (a legal person here).
        rights_result r;
        // Both rights are granted before the buttons are used: one for the contract list, one for
        // the party form of this kind of person.
        for (const QString& k : {QStringLiteral("MENU_GHARAR_SANAD"), QStringLiteral("MENU_FILE_UNREAL")})
            r.held.insert(k);
        current_rights().set(r);
        screen->open_row_form();
        // C-3 is still the current contract from the pick above, and 3 is its serial.
        QCOMPARE(opened_.contract.toInt(), 3);
        screen->open_party();
        QCOMPARE(opened_.party_form, QStringLiteral("FILE_unreal"));
        QCOMPARE(opened_.party.toString(), QStringLiteral("11"));
    }

    // Each step reads what it shows once: the run, a letter and a move in
    // the party grid fill the contract list and its first contract's
    // documents once, and the count of the parties arriving reads nothing.
    void each_step_reads_once()
    {
        // Counts the reads by wrapping two of the declaration's read functions. The counters are
        // never reset, so each step is expected to add exactly one to both.
        kit::report_decl decl = contracts::sale_party_report();
        int contract_lists = 0, documents = 0;
        kit::report_detail& contracts = decl.details[3];
        // The detail is taken by position; this makes sure the position still means the contract
        // grid before its function is wrapped.
        QCOMPARE(contracts.grid, QStringLiteral("SSDBGrid2"));
        // The capture copies the old function before the assignment replaces it, so the wrapper
        // calls the original and not itself.
        contracts.run_rows = [&contract_lists, read = contracts.run_rows](
                                 connection& c, kit::report_years& y, short company, const QVariantMap& row,
                                 const kit::report_request& run) {
            ++contract_lists;
            return read(c, y, company, row, run);
        };
        kit::report_detail& treasury = decl.details[0];
        treasury.rows = [&documents, read = treasury.rows](connection& c, kit::report_years& y, short company,
                                                           const QVariantMap& row) {
            ++documents;
            return read(c, y, company, row);
        };
        auto screen = open(decl);
        screen->resize(1200, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        // Gives reads put off to the event loop time to happen, so that a second, late read would
        // be counted too.
        QTest::qWait(50);
        QCOMPARE((QList<int>{contract_lists, documents}), (QList<int>{1, 1}));
        QVERIFY(screen->calculate());
        QTest::qWait(50);
        QCOMPARE((QList<int>{contract_lists, documents}), (QList<int>{2, 2}));
        QVERIFY(screen->choose_letter(QStringLiteral("ب")));
        QTest::qWait(50);
        QCOMPARE((QList<int>{contract_lists, documents}), (QList<int>{3, 3}));
        // The letter leaves parties 12 and 11 with the first current, so row 1 is a real move, to
        // party 11.
        pick(screen->grid(), 1);
        QTest::qWait(50);
        QCOMPARE((QList<int>{contract_lists, documents}), (QList<int>{4, 4}));
        QCOMPARE(column_texts(screen->detail_grid(QStringLiteral("SSDBGrid2")), "number"), (QStringList{"C-2", "C-3"}));
    }

    // The letter list narrows the parties without computing them again;
    // "همه" brings every party back, a letter without parties empties it.
    void letters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("parties");
        QTest::newRow("ب") << QStringLiteral("ب") << QStringList{"12", "11"};
        QTest::newRow("ا") << QStringLiteral("ا") << QStringList{"10"};
        QTest::newRow("none") << QStringLiteral("ژ") << QStringList{};
    }

    // Counts how often the parties' figures are computed, to show that choosing a letter only
    // selects among figures already there.
    void letters()
    {
        QFETCH(QString, letter);
        QFETCH(QStringList, parties);
        kit::report_decl decl = contracts::sale_party_report();
        int reads = 0;
        // A copy of the original, taken before it is replaced; the wrapper passes its arguments
        // and result through unchanged.
        const auto read = decl.run_fills[0].read;
        decl.run_fills[0].read = [&reads, read](connection& c, kit::report_years& y, short company,
                                                const kit::report_request& run, const routines::record_set& page) {
            ++reads;
            return read(c, y, company, run, page);
        };
        auto screen = open(decl);
        // Later counts are compared with this one and not with a fixed number, so the test does
        // not depend on how many reads the first run takes.
        const int after_run = reads;
        QVERIFY(screen->choose_letter(letter));
        QCOMPARE(column_texts(screen->grid(), "person"), parties);
        QCOMPARE(reads, after_run);
        // The contract list follows the parties: a letter with none must empty it too, and not
        // leave the former party's contracts standing.
        QCOMPARE(screen->detail_grid(QStringLiteral("SSDBGrid2"))->row_count() > 0, !parties.isEmpty());
        QVERIFY(screen->choose_letter(QStringLiteral("همه")));
        QCOMPARE(screen->grid()->row_count(), 3);
        QCOMPARE(reads, after_run);
        // "محاسبه" computes afresh and starts again from every party.
        QVERIFY(screen->choose_letter(letter));
        QVERIFY(screen->calculate());
        // The letter was chosen again just before, so three rows show that the computation dropped
        // it.
        QCOMPARE(screen->grid()->row_count(), 3);
        QVERIFY(reads > after_run);
    }

    // With "ب" chosen the party print lists those parties only, its sums
    // over them; each of the five prints of both screens renders.
    void party_prints()
    {
        kit::report_decl decl = contracts::sale_party_report();
        auto screen = open(decl);
        QCOMPARE(decl.prints.size(), size_t(5));
        QVERIFY(screen->choose_letter(QStringLiteral("ب")));
        QString text = printed(*screen, decl.prints[0], QStringLiteral("parties"));
        QVERIFY2(text.contains(QStringLiteral("200,000")) && text.contains(QStringLiteral("150,000")), qPrintable(text));
        // 1,100,000 is party 10's collected money and 1,000,000 its contract money; neither may
        // appear, since that party has another letter.
        QVERIFY2(!text.contains(QStringLiteral("1,100,000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("350,000")), qPrintable(text));   // money of the two
        QVERIFY2(text.contains(QStringLiteral("300,000")), qPrintable(text));   // performed of the two
        QVERIFY2(text.contains(QStringLiteral("-100,000")), qPrintable(text));  // signed in print
        QVERIFY2(!text.contains(QStringLiteral("1,000,000")), qPrintable(text));

        // The contract list and the documents echo the party and contract
        // by field, whatever the columns' order.
        pick(screen->grid(), 1);
        // Moving sections changes only where columns stand on the screen. Echoes taken by position
        // would now pick up other fields.
        screen->grid()->horizontalHeader()->moveSection(0, 4);
        screen->detail_grid(QStringLiteral("SSDBGrid2"))->horizontalHeader()->moveSection(1, 5);
        const auto echoes = kit::report_print_echoes(*screen, decl.prints[2]);
        QCOMPARE(echoes.size(), size_t(4));
        QCOMPARE(echoes[0].text, QStringLiteral("11"));
        QCOMPARE(echoes[1].text, QStringLiteral("بهرامي"));
        QCOMPARE(echoes[2].text, QStringLiteral("C-2"));
        QCOMPARE(echoes[3].text, QStringLiteral("1403/02/01"));
        text = printed(*screen, decl.prints[1], QStringLiteral("contracts"));
        QVERIFY2(text.contains(QStringLiteral("C-3")) && text.contains(QStringLiteral("-150,000")), qPrintable(text));
        text = printed(*screen, decl.prints[2], QStringLiteral("goods"));
        QVERIFY2(text.contains(QStringLiteral("P2")) && text.contains(QStringLiteral("2.5")), qPrintable(text));
        text = printed(*screen, decl.prints[3], QStringLiteral("docs"));
        // 123 is the number of the account C-2's document was paid into.
        QVERIFY2(text.contains(QStringLiteral("30,000")) && text.contains(QStringLiteral("123")), qPrintable(text));
        text = printed(*screen, decl.prints[4], QStringLiteral("lines"));
        QVERIFY2(text.contains(QStringLiteral("F6")) && text.contains(QStringLiteral("250,000")), qPrintable(text));

        kit::report_decl purchase = contracts::purchase_party_report();
        auto other = open(purchase);
        QCOMPARE(column_texts(other->grid(), "person"), QStringList{"13"});
        QCOMPARE(shown(other->grid(), 0, "money_pay"), QStringLiteral("200,000"));
        // The contract's 300,000 less the 100,000 of invoice 9. That it equals the 200,000 paid is
        // a coincidence of the fixture.
        QCOMPARE(shown(other->grid(), 0, "mandeh"), QStringLiteral("200,000"));
        QStringList forms;
        for (const kit::report_print& p : purchase.prints) {
            forms << p.form;
            // A print that gives no preview comes back as an empty string, so this covers opening
            // as well as rendering.
            QVERIFY2(!printed(*other, p, p.form).isEmpty(), qPrintable(p.form));
        }
        QCOMPARE(forms, (QStringList{"gharar_kharid_PERSON_rep", "gharar_kharid_PERSON2_rep", "gharar_kharid_PERSON4_rep",
                                     "gharar_kharid_PERSON5_rep", "gharar_kharid_PERSON7_rep"}));
        text = printed(*other, purchase.prints[4], QStringLiteral("purchase lines"));
        QVERIFY2(text.contains(QStringLiteral("F9")) && text.contains(QStringLiteral("1.5")), qPrintable(text));
    }

    // Each print writes its layout file under the layout's own name.
    void layout_files_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<int>("print");
        QTest::addColumn<QString>("file");
        // The place in the list is the print's index in the declaration. Capitals count: the
        // purchase files say KHARID where the prints' form names say kharid, and PERSON5 differs
        // from its neighbours on the sale side.
        const QStringList sale{"gharar_SALE_PERSON_rep", "gharar_SALE_PERSON2_rep", "gharar_SALE_PERSON4_rep",
                               "gharar_sale_PERSON5_rep", "gharar_SALE_PERSON7_rep"};
        const QStringList purchase{"gharar_KHARID_PERSON_rep", "gharar_KHARID_PERSON2_rep", "gharar_KHARID_PERSON4_rep",
                                   "gharar_kharid_PERSON5_rep", "gharar_kharid_PERSON7_rep"};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("%s", qPrintable(sale.at(i))) << true << i << sale.at(i) + QStringLiteral(".rpx");
            QTest::addRow("%s", qPrintable(purchase.at(i))) << false << i << purchase.at(i) + QStringLiteral(".rpx");
        }
    }

    // Needs neither screen nor rows: the print's own columns describe the layout. The folder is
    // new and empty, so the layout has to be written and not read, and the exact listing also
    // catches a second file or other capitals.
    void layout_files()
    {
        QFETCH(bool, sale);
        QFETCH(int, print);
        QFETCH(QString, file);
        const kit::report_decl decl = sale ? contracts::sale_party_report() : contracts::purchase_party_report();
        const kit::report_print& p = decl.prints.at(size_t(print));
        QTemporaryDir dir;
        report_context context;
        context.layout_folder = dir.path();
        print_form form(kit::report_print_def(p, p.columns), context);
        QCOMPARE(form.origin(), layout_origin::written);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
    }

    // The money screen runs only on "محاسبه": each contract's collected
    // money over both years, the remainder red and shown without its sign,
    // zeros empty, and the three totals.
    void money_figures()
    {
        kit::report_decl decl = contracts::sale_money_report();
        auto screen = open(decl);
        QCOMPARE(screen->grid()->row_count(), 0);
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), QString());
        QVERIFY(screen->calculate());
        kit::data_grid* grid = screen->grid();
        // C-5 and S-1 are missing here as well; the contracts come in the order of their serials.
        QCOMPARE(column_texts(grid, "number"), (QStringList{"C-1", "C-2", "C-3", "C-4"}));
        QCOMPARE(column_texts(grid, "money_res"), (QStringList{"1,100,000", "30,000", "", ""}));
        // Here the remainder is the money less what was collected: C-1 is 1,000,000 - 1,100,000,
        // shown as 100,000 with only the colour telling that it is negative, and C-2 is 100,000 -
        // 30,000.
        QCOMPARE(column_texts(grid, "mandeh"), (QStringList{"100,000", "70,000", "50,000", "200,000"}));
        QCOMPARE(column_texts(grid, "person_name").first(), QStringLiteral("احمدي علي"));
        QVERIFY(red(grid, 0));
        QVERIFY(!red(grid, 1));
        // The totals follow the first page: their labels are written as soon
        // as the page is shown.
        auto* sum_label = screen->findChild<QLabel*>(QStringLiteral("sum_money"));
        QVERIFY(sum_label);
        // Has to be read before events are processed: the totals are written by a later event, so
        // nothing that runs the event loop may come between the computation and this line.
        QCOMPARE(sum_label->text(), QString());
        QCoreApplication::processEvents();
        QCOMPARE(sum_label->text(), QStringLiteral("1,350,000"));
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), QStringLiteral("1,350,000"));
        QCOMPARE(screen->total_text(QStringLiteral("sum_money_res")), QStringLiteral("1,130,000"));
        // Summed with its signs: -100,000 + 70,000 + 50,000 + 200,000, which is also 1,350,000 -
        // 1,130,000. Adding the figures as shown would give 420,000.
        QCOMPARE(screen->total_text(QStringLiteral("sum_mandeh")), QStringLiteral("220,000"));
        QCOMPARE(screen->tabs()->tabText(0), QStringLiteral("گزارش قراردادها"));

        // The treasury list waits for its tab, then lists the contract
        // current at that moment; a row change alone leaves it.
        kit::data_grid* list = screen->detail_grid(QStringLiteral("SSDBGrid3"));
        QCOMPARE(list->row_count(), 0);
        screen->tabs()->setCurrentIndex(1);
        QCOMPARE(column_texts(list, "money_res"), (QStringList{"400,000", "700,000", "50,000"}));
        QCOMPARE(list->column_of_field(QStringLiteral("situation")) > list->column_of_field(QStringLiteral("babat")), false);
        screen->tabs()->setCurrentIndex(0);
        // C-2 becomes current while the list's tab is hidden, so C-1's three documents stay until
        // the tab is entered again.
        pick(grid, 1);
        QCOMPARE(list->row_count(), 3);
        screen->tabs()->setCurrentIndex(1);
        QCOMPARE(column_texts(list, "money_res"), QStringList{"30,000"});

        // A period finding nothing: empty grid and totals, the list kept.
        screen->tabs()->setCurrentIndex(0);
        // The whole of 1402, while every contract is dated 1403. The totals then turn empty rather
        // than 0.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/01/01"));
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1402/12/29"));
        QVERIFY(screen->calculate());
        QCOMPARE(grid->row_count(), 0);
        QCOMPARE(screen->total_text(QStringLiteral("sum_money")), QString());
        screen->tabs()->setCurrentIndex(1);
        // Without a current contract entering the tab reads nothing, so C-2's single document is
        // still there.
        QCOMPARE(list->row_count(), 1);
    }

    // Each money screen's print: the rows with the remainder signed and
    // the period echoed; the purchase screen's list puts the state first.
    void money_prints_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("texts");
        // In print C-1's remainder keeps its sign. On the purchase side 200,000 is what was paid
        // on P-1 in both years and 100,000 what is left of its 300,000.
        QTest::newRow("sale") << true << "gharar_SALE_MONEY_rep"
                              << QStringList{"-100,000", "1,350,000", "1,130,000", "220,000", "1403/01/05"};
        QTest::newRow("purchase") << false << "gharar_kharid_MONEY_rep" << QStringList{"P-1", "200,000", "100,000"};
    }

    void money_prints()
    {
        QFETCH(bool, sale);
        QFETCH(QString, form);
        QFETCH(QStringList, texts);
        kit::report_decl decl = sale ? contracts::sale_money_report() : contracts::purchase_money_report();
        auto screen = open(decl);
        QVERIFY(screen->calculate());
        QCOMPARE(decl.prints.size(), size_t(1));
        QCOMPARE(decl.prints[0].form, form);
        const QString text = printed(*screen, decl.prints[0], form);
        for (const QString& t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in ") + text));
        kit::data_grid* list = screen->detail_grid(QStringLiteral("SSDBGrid3"));
        // The state column stands before the description on the sale screen and does not on the
        // purchase screen.
        QCOMPARE(list->column_of_field(QStringLiteral("situation")) < list->column_of_field(QStringLiteral("babat")), sale);
    }
    // Among many persons, nearly all of them without a seller, their
    // statistics measured, a letter lists its parties along their names:
    // the persons' seller index is no way into the list, which would then
    // read every person, each with its contract test, to sort them all for
    // one page. (The server plans a table of two thousand rows by rules of
    // its own; the embedded engine's plan is the one held.)
    void a_letter_reads_the_parties_along_their_names()
    {
        connection& b = *years_.current;
        // Skipped before any row is inserted, so there is nothing to take back on the server.
        if (b.engine() != engine_kind::sqlite)
            QSKIP("the server plans so small a table by rules of its own");
        // Counts from 1 to 2000 and feeds both inserts, so that person x5 gets contract X-5.
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) ");
        b.exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, char_name) ") + numbers
               + QStringLiteral("SELECT 1, 'x' || i, 'خسروي ' || i, '', 'خ' FROM n"));
        // Serials run from 1001 to 3000, well above the fixture's 1 to 7, so the clean-up can tell
        // the added contracts by serial alone.
        b.exec(QStringLiteral("INSERT INTO gharar_sanad (company, serial, number, no, person, money, date, final) ") + numbers
               + QStringLiteral("SELECT 1, 1000 + i, 'X-' || i, 'فروش', 'x' || i, 1, '1403/01/05', '1' FROM n"));
        // Must follow the inserts and come before the screen runs, so that the plans rest on the
        // full tables.
        b.sql().refresh_statistics(b);
        kit::report_decl decl = contracts::sale_party_report();
        auto screen = open(decl);
        // Recording starts once the screen has run and stops before the plans are asked for, so it
        // holds only what the letter itself sent.
        test::sent_statements sent(b);
        const bool chosen = screen->choose_letter(QStringLiteral("خ"));
        sent.stop();
        // The letter's keys: read in the name order of an index, not
        // gathered from every person and sorted whole.
        QStringList faults;
        int keys = 0;
        for (const test::sent_statements::sent& s : sent.all()) {
            if (!s.sql.startsWith(QLatin1String("SELECT serial FROM file_person")))
                continue;
            ++keys;
            const statement_plan plan = plan_of(b, s.sql, s.params, {QStringLiteral("file_person")});
            // Either text in the plan is a fault: the first means every person is walked through,
            // the second that the rows are sorted after reading instead of arriving in order.
            if (plan.text.contains(QLatin1String("SCAN file_person")) || plan.text.contains(QLatin1String("B-TREE FOR ORDER BY")))
                faults << s.sql.simplified() + u'\n' + plan.text;
        }
        const int listed = screen->grid()->row_count();
        // The screen goes before its rows do. The results were put aside in locals and are checked
        // only after the deletes, because a failing check returns at once and would leave the
        // added rows to the other tests.
        screen.reset();
        b.exec(QStringLiteral("DELETE FROM gharar_sanad WHERE serial > 1000"));
        b.exec(QStringLiteral("DELETE FROM file_person WHERE serial LIKE 'x%'"));
        QVERIFY(chosen);
        QVERIFY(listed > 0);
        // Exactly one key statement: with none the loop would have looked at no plan, and an empty
        // fault list would prove nothing.
        QCOMPARE(keys, 1);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));
    }
};

KAVON_DB_TEST_MAIN(tst_contract_party_reports)
#include "tst_contract_party_reports.moc"
