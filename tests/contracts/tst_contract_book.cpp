// The contract book on the engine under test: each criterion alone over a
// small set of contracts, the final ones only; the goods and schedule of
// the current contract; the clearing; and its print with page and running
// totals of the amounts.
#include <QCheckBox>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "contracts/reports/contract_book.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/search_refusal.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Adds one contract whose number text is its serial unless the test gives another. Every contract
// starts from the same kind, party "10" and date 1403/01/01, so a call spells out just the columns
// its test is about.
void contract(connection& c, short company, int serial, const test::row_values& more)
{
    // The company goes in first and the caller's columns follow it, so the helper itself never has
    // to know which columns a test sets.
    test::row_values row{{"company", company}};
    row.insert(row.end(), more.begin(), more.end());
    test::contract_row(c, serial, QString::number(serial), QStringLiteral("فروش"), "10", 1, "1403/01/01", row);
}

} // namespace

// The rows are written once in initTestCase and shared by all the tests, which only search and
// print them. The expected lists rely on those exact rows, so a contract added to company 1 can
// change the result of many tests.
class tst_contract_book : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    // Also records the dialogues shown during a test, which the criteria and the amount tests
    // compare.
    test::report_session session_;

    // Builds the screen for the login in force at the moment of the call, so a test that wants
    // another company must change current_login() first. The caller owns the screen, and it goes
    // when the test function ends.
    std::unique_ptr<kit::book_screen> open() { return std::make_unique<kit::book_screen>(contracts::contract_book(), current_login()); }

    // Gives the text as the column's delegate shows it, so that grouping or blanking done there is
    // seen by the tests. A column without a delegate of its own, or with one of another type,
    // falls back to the model's plain value.
    static QString cell(kit::data_grid* grid, int row, int column)
    {
        const QModelIndex i = grid->model()->index(row, column);
        QAbstractItemDelegate* d = grid->itemDelegateForColumn(column);
        if (auto* styled = qobject_cast<QStyledItemDelegate*>(d))
            return styled->displayText(i.data(), QLocale());
        return i.data().toString();
    }

private slots:
    void initTestCase()
    {
        // Must come first: it sets up the year whose connection is dereferenced on the next line.
        years_.open_current(test::contract_book_tables());
        connection& c = *years_.current;
        // Party 10 is the one the helper gives to every contract; only contract 2 replaces it,
        // with 11, which lets the party criterion single it out.
        test::party_rows::person(c, 1, QStringLiteral("10"), QStringLiteral("احمدي"), {{"name", QStringLiteral("علي")}});
        test::party_rows::person(c, 1, QStringLiteral("11"), QStringLiteral("شركت نور"));
        test::put_row(c, QStringLiteral("center"), {{"center_code", "C1"}, {"center_name", QStringLiteral("مركز يك")}, {"company", 1}});
        test::put_row(c, QStringLiteral("projeh"), {{"projeh_code", "J1"}, {"projeh_name", QStringLiteral("پروژه يك")}, {"company", 1}});
        for (const char* subject : {"ساختمان", "تاسيسات"})
            test::put_row(c, QStringLiteral("list_desc"), {{"code", 6}, {"explain", QString::fromUtf8(subject)}, {"company", 1}});
        test::stock_rows::item(c, 1, QStringLiteral("P1"), QStringLiteral("پيچ"));
        // Contract 1 has a centre and project "0", contract 2 the reverse, so each column has both
        // a filled and a blank cell to check. Its number 9 differs from its serial 1, because the
        // tests compare serials while the criteria work on numbers.
        contract(c, 1, 1, {{"number", "9"}, {"date", "1403/01/10"}, {"date_begin", "1403/01/15"}, {"date_end", "1403/06/01"},
                           {"money", 1000}, {"mozoh", QStringLiteral("ساختمان")}, {"center", "C1"}, {"projeh", "0"},
                           {"takhir", "5"}, {"attach", QStringLiteral("بند 50% پيش")}, {"number_main", "M1"},
                           {"payman", "P-1"}});
        contract(c, 1, 2, {{"number", "10"}, {"date", "1403/02/10"}, {"date_begin", "1403/02/15"}, {"date_end", "1403/07/01"},
                           {"money", 5000}, {"mozoh", QStringLiteral("تاسيسات")}, {"person", "11"},
                           {"no", QStringLiteral("خريد")}, {"situation", QStringLiteral("پايان يافته")}, {"center", "0"},
                           {"projeh", "J1"}, {"attach", QStringLiteral("it's done")}, {"number_main", "M2"},
                           {"payman", "P-2"}});
        // Not final, yet its number 11 and amount 5000 fit several of the criteria below, so a
        // search that forgot the final flag would list it and fail.
        contract(c, 1, 3, {{"number", "11"}, {"final", "0"}, {"money", 5000}});
        contract(c, 1, 4, {{"number", "12"}, {"date", "1403/03/10"}, {"money", 20000}, {"no", QStringLiteral("متفرقه")},
                           {"situation", QStringLiteral("معوق شده")}, {"attach", QStringLiteral("ساده")}});
        // Contract 1's goods (one item no longer listed) and schedule.
        test::put_row(c, QStringLiteral("gharar_sanad_part"),
                      {{"serial", 1}, {"part", "P1"}, {"quantity", 1.5}, {"fee", 200}, {"amount", 300},
                       {"explain", QStringLiteral("نصب")}, {"company", 1}});
        // No item GONE is ever stored, so of the two goods lines only P1 can be matched to an
        // item.
        test::put_row(c, QStringLiteral("gharar_sanad_part"),
                      {{"serial", 1}, {"part", "GONE"}, {"quantity", 1}, {"fee", 1}, {"amount", 1}, {"company", 1}});
        // Seven digits, so that the grouping has to place two separators: 1,234,567.
        test::put_row(c, QStringLiteral("gharar_sanad_money"), {{"serial", 1}, {"date", "1403/04/01"}, {"money", 1234567}, {"company", 1}});
        test::put_row(c, QStringLiteral("gharar_sanad_money"), {{"serial", 1}, {"date", "1403/05/01"}, {"money", 400}, {"company", 1}});
        // Company 2: sixty contracts of 1,000 each, two pages of print.
        for (int s = 1; s <= 60; ++s)
            contract(c, 2, s, {{"number", QStringLiteral("K%1").arg(s, 3, 10, QLatin1Char('0'))}, {"money", 1000}});
    }

    // Qt Test calls this before each test function and before each data row, so every row of
    // criteria begins with a freshly started session.
    void init() { session_.start(years_.current); }

    // Runs after a failed test too, so a failure does not leave its session open for the next one.
    void cleanup() { session_.stop(); }

    // Each criterion alone; the contract that is not final never shows.
    void criteria_data()
    {
        // A flat list of box name and value in turns, such as "mnumber1", "10", "mnumber2", "10".
        // The other column holds the serials expected, in the order of the list.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QList<qint64>>("listed");
        using L = QList<qint64>;
        QTest::newRow("none") << QStringList{} << L{1, 2, 4};
        // Numbers compare as text: "9" sorts after "11" because its first character is greater, so
        // contract 1 is in, while "10" sorts before and contract 2 is out.
        QTest::newRow("number from 11: 9 is inside as text") << QStringList{"mnumber1", "11"} << L{1, 4};
        QTest::newRow("number 10 to 10") << QStringList{"mnumber1", "10", "mnumber2", "10"} << L{2};
        QTest::newRow("date, bounds inclusive") << QStringList{"mdate1", "1403/02/10", "mdate2", "1403/02/10"} << L{2};
        QTest::newRow("start date") << QStringList{"mdate_begin1", "1403/01/15", "mdate_begin2", "1403/01/15"} << L{1};
        // Contract 1 ends on 1403/06/01, before the range, and contract 4 is given no end date
        // here.
        QTest::newRow("end date") << QStringList{"mdate_end1", "1403/07/01", "mdate_end2", "1403/12/29"} << L{2};
        // The lower bound lies one above contract 1's 1,000 and the upper one is exactly contract
        // 2's 5,000, which checks both edges as well as the reading of the commas.
        QTest::newRow("amount grouped") << QStringList{"mmoney1", "1,001", "mmoney2", "5,000"} << L{2};
        QTest::newRow("amount from 0 is no bound") << QStringList{"mmoney1", "0", "mmoney2", "1000"} << L{1};
        // Were the empty upper box read as 0, no amount could lie between 5000 and 0 and the list
        // would be empty.
        QTest::newRow("amount to empty is no bound") << QStringList{"mmoney1", "5000"} << L{2, 4};
        QTest::newRow("subject") << QStringList{"mmozoh1", QStringLiteral("تاسيسات")} << L{2};
        QTest::newRow("party by code") << QStringList{"person_list1", "code:11"} << L{2};
        QTest::newRow("kind") << QStringList{"mno1", QStringLiteral("متفرقه")} << L{4};
        QTest::newRow("situation") << QStringList{"msituation1", QStringLiteral("پايان يافته")} << L{2};
        QTest::newRow("centre by code") << QStringList{"center_list1", "code:C1"} << L{1};
        QTest::newRow("project by code") << QStringList{"projeh_list1", "code:J1"} << L{2};
        QTest::newRow("penalty") << QStringList{"mtakhir1", "5"} << L{1};
        QTest::newRow("notes with a percent sign") << QStringList{"mattach1", "50%"} << L{1};
        // The typed text does not occur in the notes as it stands; it matches only because %
        // stands for the " 50% " between the two words.
        QTest::newRow("notes with the user's wildcard") << QStringList{"mattach1", QStringLiteral("بند%پيش")} << L{1};
        // The apostrophe must reach the query as part of the value; taken as a closing quote it
        // would break the statement.
        QTest::newRow("notes with an apostrophe") << QStringList{"mattach1", "it's"} << L{2};
        QTest::newRow("main contract") << QStringList{"mnumber_main1", "M2"} << L{2};
        QTest::newRow("covenant") << QStringList{"mpayman1", "P-1"} << L{1};
    }

    void criteria()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QList<qint64>, listed);
        auto screen = open();
        // Stops before a name without a value, and an empty list fills nothing. A box that can't
        // be filled fails the row with its name.
        for (int i = 0; i + 1 < boxes.size(); i += 2)
            QVERIFY2(test::fill(*screen, boxes[i], boxes[i + 1]), qPrintable(boxes[i]));
        QVERIFY(screen->calculate());
        QCOMPARE(test::listed(*screen), listed);
        // A search that succeeds must also be silent; on failure the message shows the texts of
        // the dialogues.
        QVERIFY2(session_.dialogues.shown.isEmpty(), qPrintable(session_.dialogues.shown.join('\n')));
    }

    // An amount bound too large for 64 bits is no number: refused with the
    // invalid-value text, the list left as it was, never every contract.
    void amount_beyond_64_bits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("lower amount") << "mmoney1" << "99999999999999999999999";
        QTest::newRow("upper amount") << "mmoney2" << "99999999999999999999999";
        QTest::newRow("lower amount grouped") << "mmoney1" << "99,999,999,999,999,999,999,999";
    }
    // First narrows the list to contract 2, then searches again with the bad amount. A list still
    // holding 2 alone shows that the refused search did not touch the grid.
    void amount_beyond_64_bits()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        auto screen = open();
        QVERIFY(test::fill(*screen, QStringLiteral("mnumber1"), QStringLiteral("10")));
        QVERIFY(test::fill(*screen, QStringLiteral("mnumber2"), QStringLiteral("10")));
        QVERIFY(screen->calculate());
        QCOMPARE(test::listed(*screen), QList<qint64>{2});
        // Empties the record, so the comparison below sees only what the refused search showed.
        session_.dialogues.shown.clear();
        // Opens the number range again. From "10" upwards it takes in contracts 1, 2 and 4, so a
        // bound silently dropped would give a list different from the one kept.
        QVERIFY(test::fill(*screen, QStringLiteral("mnumber2"), QString()));
        QVERIFY(test::fill(*screen, box, typed));
        QVERIFY(!screen->calculate());
        const auto* panel = screen->findChild<kit::search_panel*>();
        QVERIFY(panel);
        // Compares the whole list, so a second dialogue fails the test as much as a missing or
        // different one.
        QCOMPARE(session_.dialogues.shown,
                 QStringList{test::search_refusal(*panel, box, current_login().invalid_value_message)});
        QCOMPARE(test::listed(*screen), QList<qint64>{2});
    }

    // Amount boxes left empty show 0 after the search.
    void empty_amounts_show_zero()
    {
        auto screen = open();
        QVERIFY(screen->calculate());
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mmoney1"))->text(), QStringLiteral("0"));
        // The lower box now holds the "0" written by the first search, so this search also shows
        // that such a zero is read back as no limit. The comma typed here is gone from the box
        // afterwards.
        QVERIFY(test::fill(*screen, QStringLiteral("mmoney2"), QStringLiteral("1,000")));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mmoney2"))->text(), QStringLiteral("1000"));
        QCOMPARE(test::listed(*screen), QList<qint64>{1});
    }

    // The grid: centre and project "0" blank, the amount grouped, the
    // three optional columns hidden until code2 is ticked.
    void list_cells()
    {
        auto screen = open();
        QVERIFY(screen->calculate());
        kit::data_grid* grid = screen->grid();
        // Columns are found by field name, so moving a column in the grid does not break this
        // test.
        const int center = grid->column_of_field("center"), projeh = grid->column_of_field("projeh"),
                  money = grid->column_of_field("money"), name = grid->column_of_field("person_name"),
                  begin = grid->column_of_field("date_begin");
        // Row 0 is contract 1 and row 1 is contract 2, as the list comes in the order of the
        // criteria rows above.
        QCOMPARE(cell(grid, 0, center), QStringLiteral("C1"));
        QCOMPARE(cell(grid, 0, projeh), QString());
        QCOMPARE(cell(grid, 1, center), QString());
        QCOMPARE(cell(grid, 0, money), QStringLiteral("1,000"));
        QCOMPARE(cell(grid, 0, name), QStringLiteral("احمدي علي"));
        QVERIFY(grid->isColumnHidden(begin));
        screen->set_group(1, true);
        QVERIFY(!grid->isColumnHidden(begin));
        screen->set_group(1, false);
        QVERIFY(grid->isColumnHidden(begin));
    }

    // The goods (a line whose item is gone hidden) and the schedule follow
    // the current contract; a search finding nothing and the clearing
    // empty them.
    void lower_grids()
    {
        auto screen = open();
        QVERIFY(screen->calculate());
        // Both pointers are fetched once and used to the end, so the screen has to refill these
        // grids on a search, not replace them.
        kit::data_grid* goods = screen->lines_grid(QStringLiteral("SSDBGrid2"));
        kit::data_grid* schedule = screen->lines_grid(QStringLiteral("SSDBGrid3"));
        QVERIFY(goods && schedule);
        QCOMPARE(goods->row_count(), 1);
        QCOMPARE(cell(goods, 0, 1), QStringLiteral("پيچ"));
        QCOMPARE(cell(goods, 0, 2), QStringLiteral("1.5"));
        QCOMPARE(cell(goods, 0, 5), QStringLiteral("نصب"));
        QCOMPARE(schedule->row_count(), 2);
        QCOMPARE(cell(schedule, 0, 1), QStringLiteral("1,234,567"));
        // Contract 2 has neither goods nor schedule, so rows left over from contract 1 would show
        // here.
        test::go_to(*screen, 1);
        QCOMPARE(goods->row_count(), 0);
        QCOMPARE(schedule->row_count(), 0);
        test::go_to(*screen, 0);
        QCOMPARE(schedule->row_count(), 2);

        // No contract has this covenant, so the main list comes out empty and there is no current
        // contract to fill the lower grids.
        QVERIFY(test::fill(*screen, QStringLiteral("mpayman1"), QStringLiteral("none")));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->grid()->row_count(), 0);
        QCOMPARE(goods->row_count(), 0);
        QCOMPARE(schedule->row_count(), 0);

        screen->panel()->box_as<QLineEdit>(QStringLiteral("mpayman1"))->clear();
        // The schedule is back without a move to any row: the search itself makes the first
        // contract current.
        QVERIFY(screen->calculate());
        QCOMPARE(schedule->row_count(), 2);
        screen->clear();
        QCOMPARE(screen->grid()->row_count(), 0);
        QCOMPARE(schedule->row_count(), 0);
        // Clearing leaves the box truly empty, unlike a search, which writes 0 into it.
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mmoney1"))->text(), QString());
    }

    // The print: the rows as listed, codes as stored, the period echoed, an
    // empty list printing nothing; over two pages the running total of page
    // 2 is what pages 1 and 2 add up to.
    void print()
    {
        // Declared first, so it is destroyed last and outlives both the screens and the prints
        // that use it.
        report_context context;
        auto screen = open();
        // Nothing has been searched yet, so the grid is empty and no window is returned.
        QVERIFY(!contracts::show_contract_book_print(*screen, context));
        QVERIFY(test::fill(*screen, QStringLiteral("mdate1"), QStringLiteral("1403/01/01")));
        QVERIFY(test::fill(*screen, QStringLiteral("mdate2"), QStringLiteral("1403/12/29")));
        QVERIFY(screen->calculate());
        QTemporaryDir dir;
        // The caller owns the returned window; the pointer deletes it when the test ends or a
        // check fails.
        std::unique_ptr<QWidget> shown(contracts::show_contract_book_print(*screen, context));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("book.pdf")));
        // No contract bears this date, so it can only come from the period typed in the boxes.
        QVERIFY2(text.contains(QStringLiteral("1403/12/29")), qPrintable(text));
        // The sum of the final contracts: 1,000 + 5,000 + 20,000. With contract 3 counted it would
        // be 31,000.
        QVERIFY2(text.contains(QStringLiteral("26,000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("C1")), qPrintable(text));

        // Must precede open(), which takes the login as it is then; company 2 holds the sixty
        // equal contracts.
        current_login() = test::admin_session(years_.current, 1, 2);
        auto many = open();
        QVERIFY(many->calculate());
        QCOMPARE(many->grid()->row_count(), 60);
        // Deletes the first preview window, so the old preview pointer must not be used before it
        // is set again just below.
        shown.reset(contracts::show_contract_book_print(*many, context));
        preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        const auto document = preview->document();
        QVERIFY(document->page_count() >= 2);
        text = test::pdf_text(*document, dir.filePath(QStringLiteral("pages.pdf")));
        // A form feed parts the pages in the extracted text; empty parts are skipped so that a
        // trailing one does not count as a page.
        const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        // Each page's rows are 1,000 each: the first page's total and
        // running total are alike, the second's running total is both pages'.
        const auto numbers_on = [](const QString& page) {
            QList<qint64> out;
            // Takes only numbers with comma groups, so dates, serials and contract numbers such as
            // K001 are passed over.
            QRegularExpression n(QStringLiteral("\\b\\d{1,3}(,\\d{3})+\\b"));
            for (auto m = n.globalMatch(page); m.hasNext();)
                out << m.next().captured().remove(QLatin1Char(',')).toLongLong();
            return out;
        };
        const QList<qint64> first = numbers_on(pages[0]), second = numbers_on(pages[1]);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // Every row prints 1,000, so counting that value gives the rows of a page without fixing
        // how many fit on it.
        const qint64 rows_first = first.count(1000), rows_second = second.count(1000);
        // With a single row the page total would itself be 1,000 and be counted as a row, making
        // the sums below wrong.
        QVERIFY(rows_second > 1);
        QCOMPARE(*std::max_element(first.begin(), first.end()), rows_first * 1000);
        QVERIFY2(second.contains(rows_second * 1000), qPrintable(pages[1]));
        // With 40 rows on page 1 and 20 on page 2, for example, the page total is 20,000 and the
        // running total 60,000, the largest number on the page.
        QCOMPARE(*std::max_element(second.begin(), second.end()), (rows_first + rows_second) * 1000);
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file,
// and it must come after the class.
KAVON_DB_TEST_MAIN(tst_contract_book)
#include "tst_contract_book.moc"
