// The asset book on the engine under test: every filter alone over one
// small set of cards (the finalised cards of the company only, labels
// compared by their bytes), the state texts, the option boxes and their
// column sets, the clearing, and the card opened from the current row.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <string_view>

#include "assets/assets_forms.h"
#include "assets/books/asset_book.h"
#include "assets/books/depreciation_book.h"
#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "services/data/persian_date_edit.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/assets/book_rows.h"
#include "tests/support/admin_session.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The Persian literals are UTF-8 bytes in this source. fromLatin1 would turn each byte into its
// own character, so any text that may hold Persian has to go through here.
QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The cards of company 1 are written once in initTestCase and shared by the tests, which open a
// screen of their own and leave those rows alone. A card added or changed there shifts the
// expected lists of filters_data, the row counts in refused_input and the row numbers in
// state_texts_and_names.
class tst_asset_book : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Restarted around each data row by init and cleanup. filters expects nothing recorded and
    // refused_input exactly one entry, so both depend on the record holding the current run alone.
    test::dialogue_recorder dialogues_;

    // The defaults make a card the book lists: company 1 and final "1". Only the cards that must
    // stay out, or that belong to the 400-card set, pass something else.
    void card(const QString& label, const test::row_values& more, short company = 1, const char* final = "1")
    {
        test::asset_card_row(*conn_, label, more, company, final);
    }

    // Each entry gets the same radif and number, so only the code tells one list from another. The
    // text is what a filter box is later filled with.
    void list_entry(int code, const QString& text)
    {
        test::put_row(*conn_, QStringLiteral("list_group"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("code"), code}, {QStringLiteral("radif"), QStringLiteral("1")},
                       {QStringLiteral("number"), QStringLiteral("1")}, {QStringLiteral("explain"), text}});
    }

    // Reads current_login() at construction, so init must have set the session first. The caller
    // owns the screen, and each call starts from the state of a freshly opened book.
    std::unique_ptr<kit::book_screen> open()
    {
        return std::make_unique<kit::book_screen>(assets::asset_book(), current_login());
    }

    static QStringList labels(kit::book_screen& screen) { return test::listed_labels(screen); }

    // Finds the column by its field name, so the checks hold when the book's columns are
    // reordered. The row counts in the listed order, where row 0 is card "100".
    static QString text_at(kit::book_screen& screen, int r, const char* field)
    {
        kit::data_grid* grid = screen.grid();
        return grid->model()->index(r, grid->column_of_field(QString::fromLatin1(field))).data().toString();
    }

    // Asks for the column's hidden flag and not for what is on the display, so it answers before
    // any calculate() and without rows in the grid.
    static bool shown(kit::book_screen& screen, const char* field)
    {
        return !screen.grid()->isColumnHidden(screen.grid()->column_of_field(QString::fromLatin1(field)));
    }

private slots:
    // Runs once before all tests. The tables have to exist before the rows are put in, and the
    // lists and names before a screen offers them as choices.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_moein", "list_group", "tables_status", "center", "center_setup", "projeh_setup", "stock_setup", "projeh",
                                 "stock_stock"});
        data_root::set(test::temp_data_root());
        // The codes here are the ones card "100" carries, and the names are what
        // state_texts_and_names expects in its row. No other card of company 1 names a centre, a
        // project or a warehouse.
        test::put_row(*conn_, QStringLiteral("center"), {{"center_code", "C1"}, {"center_name", u("مركز يك")}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("projeh"), {{"projeh_code", "J1"}, {"projeh_name", u("پروژه يك")}, {"company", 1}});
        test::stock_rows::warehouse(*conn_, 1, QStringLiteral("7"), u("انبار مركزي"));
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 1}, {"number", "M1"}, {"name", u("اثاثه")}});
        // One entry per list, with the same text card "100" holds in the matching column: code 16
        // gives "G1" for band, code 76 gives "PR1" for person. A unit such as "U9" is therefore in
        // no list, which refused_input relies on.
        for (const auto& [code, text] : std::initializer_list<std::pair<int, const char*>>{
                 {16, "G1"}, {15, "T1"}, {19, "U1"}, {28, "MV1"}, {29, "AD1"}, {30, "SH1"}, {31, "BL1"}, {32, "R1"}, {76, "PR1"}})
            list_entry(code, QString::fromLatin1(text));
        // "100" carries a value in every column a filter reads; the others
        // differ from it in the flags and a few values.
        card(QStringLiteral("100"),
             {{"pelak", "P100"}, {"barcode", "B100"}, {"band", "G1"}, {"tabag", "T1"}, {"unit", "U1"},
              {"kharid_price", 5000}, {"date", "1402/01/10"}, {"serial", "S100"}, {"model", "M100"},
              {"moavan", "MV1"}, {"adareh", "AD1"}, {"shoab", "SH1"}, {"building", "BL1"}, {"room", "R1"},
              {"center", "C1"}, {"projeh", "J1"}, {"stock", "7"}, {"mofid", 5}, {"zarib", 250},
              {"ravash", u("مستقيم")}, {"attach", u("ميز 50% نو")}, {"part", "PT-01"}, {"label_name", u("ميز چوبي")},
              {"moein", "M1"}, {"daftar", 10}, {"asghat_price", 20}, {"person", "PR1"}, {"kharid_date", "1402/02/01"},
              {"car", 1}});
        // Both sold and scrapped, to show which state wins. The part "XPT" holds "PT" but does not
        // begin with it, so the item code filter must pass it over, and the price of 9000 lies
        // above the 6000 and 8,000 bounds.
        card(QStringLiteral("1000"), {{"sale", 1}, {"asghat", 1}, {"sale_date", "1403/05/05"}, {"kharid", 1},
                                      {"kharid_price", 9000}, {"ravash", u("نزولي")}, {"daftar", 500}, {"asghat_price", 10},
                                      {"label_name", u("صندلي")}, {"part", "XPT"}});
        // Three flags at once, scrapped, lost and lent, for the order of the state texts. It also
        // keeps this card out of both "at hand" and "neither bought, sold nor scrapped".
        card(QStringLiteral("150"), {{"asghat", 1}, {"asghat_date", "1403/06/06"}, {"mafgod", 1}, {"amani", 1},
                                     {"daftar", 30}, {"asghat_price", 10}});
        card(QStringLiteral("200"), {{"amani", 1}, {"daftar", 500}, {"asghat_price", 100}});
        // The plain card: no flag is set, so it must show the state of an asset in use and pass
        // the "at hand" filter.
        card(QStringLiteral("30"), {{"daftar", 40}, {"asghat_price", 0}});
        card(QStringLiteral("120"), {{"mafgod", 1}, {"daftar", 40}, {"asghat_price", 0}});
        // Label 110 falls between 100 and 120, so this unfinalised card would turn up in the
        // unfiltered list and in the label range 100 to 200 if the final mark were ignored.
        card(QStringLiteral("110"), {{"daftar", 1}, {"asghat_price", 0}}, 1, "0");
        // The same trap for the company: label 105 lies inside the range 100 to 200, but the card
        // belongs to company 2 while the session is in company 1.
        card(QStringLiteral("105"), {{"daftar", 1}, {"asghat_price", 0}}, 2);
    }

    // Qt Test calls this before every data row. Recording starts before the test opens its screen,
    // so a dialogue raised during opening is caught as well.
    void init()
    {
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
    }

    // Called after a failed check too, so a failing row does not leave the recorder running into
    // the next one.
    void cleanup() { dialogues_.stop(); }

    // Each filter alone; the unfinalised card and the other company's never
    // show.
    void filters_data()
    {
        // A flat list of pairs, box name then value, so its length must be even. An empty list
        // fills no box.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("listed");
        // The order is that of the bytes, not of the numbers: "1000" comes before "120" because
        // '0' is below '2' at the second place, and "30" comes last because '3' is above '2' at
        // the first.
        const QStringList every{"100", "1000", "120", "150", "200", "30"};
        QTest::newRow("none") << QStringList{} << every;
        QTest::newRow("label 100 to 200 by bytes") << QStringList{"mlabel1", "100", "mlabel2", "200"}
                                                   << QStringList{"100", "1000", "120", "150", "200"};
        // By bytes "1000" and "120" lie below "150", as '0' and '2' are below '5' at the second
        // place, while "30" lies above it. Compared as numbers, 1000 would be in and 30 out.
        QTest::newRow("label from 150") << QStringList{"mlabel1", "150"} << QStringList{"150", "200", "30"};
        // "100" is the beginning of "1000" and so sorts before it. "120" already lies above the
        // bound, though it is the smaller number.
        QTest::newRow("label to 1000") << QStringList{"mlabel2", "1000"} << QStringList{"100", "1000"};
        QTest::newRow("old label") << QStringList{"mpelak", "P100"} << QStringList{"100"};
        QTest::newRow("barcode") << QStringList{"mbarcode", "B100"} << QStringList{"100"};
        QTest::newRow("group") << QStringList{"mband", "G1"} << QStringList{"100"};
        QTest::newRow("class") << QStringList{"mtabag", "T1"} << QStringList{"100"};
        QTest::newRow("unit") << QStringList{"munit", "U1"} << QStringList{"100"};
        // The lower bound takes in its own value: card "100" cost exactly 5000.
        QTest::newRow("price from 5000") << QStringList{"mkharid1", "5000"} << QStringList{"100", "1000"};
        // Cards entered without a price pass as well, since a 0 in the lower box sets no bound.
        // Only "1000" with its 9000 exceeds the upper one.
        QTest::newRow("price 0 to 6000: 0 no bound") << QStringList{"mkharid1", "0", "mkharid2", "6000"}
                                                     << QStringList{"100", "120", "150", "200", "30"};
        QTest::newRow("price grouped") << QStringList{"mkharid1", "8,000"} << QStringList{"1000"};
        // The same day in both boxes must find the card of that day, so both ends of a date range
        // are inclusive.
        QTest::newRow("date of use") << QStringList{"mdate1", "1402/01/10", "mdate2", "1402/01/10"} << QStringList{"100"};
        QTest::newRow("date of use from only") << QStringList{"mdate1", "1402/01/01"} << QStringList{"100"};
        QTest::newRow("serial") << QStringList{"mserial", "S100"} << QStringList{"100"};
        QTest::newRow("model") << QStringList{"mmodel", "M100"} << QStringList{"100"};
        QTest::newRow("sale date") << QStringList{"msale_date1", "1403/01/01", "msale_date2", "1403/12/29"} << QStringList{"1000"};
        QTest::newRow("scrapping date") << QStringList{"masghat_date1", "1403/06/06"} << QStringList{"150"};
        QTest::newRow("deputy") << QStringList{"mmoavan", "MV1"} << QStringList{"100"};
        QTest::newRow("office") << QStringList{"madareh", "AD1"} << QStringList{"100"};
        QTest::newRow("branch") << QStringList{"mshoab", "SH1"} << QStringList{"100"};
        QTest::newRow("building") << QStringList{"mbuilding", "BL1"} << QStringList{"100"};
        QTest::newRow("room") << QStringList{"mroom", "R1"} << QStringList{"100"};
        QTest::newRow("centre") << QStringList{"center_list", "code:C1"} << QStringList{"100"};
        QTest::newRow("project") << QStringList{"projeh_list", "code:J1"} << QStringList{"100"};
        QTest::newRow("useful life") << QStringList{"mmofid", "5"} << QStringList{"100"};
        QTest::newRow("useful life 0 is none") << QStringList{"mmofid", "0"} << every;
        QTest::newRow("rate") << QStringList{"mzarib", "250"} << QStringList{"100"};
        QTest::newRow("method") << QStringList{"mravash", u("نزولي")} << QStringList{"1000"};
        QTest::newRow("sold") << QStringList{"msale", "1"} << QStringList{"1000"};
        QTest::newRow("scrapped") << QStringList{"masghat", "1"} << QStringList{"1000", "150"};
        QTest::newRow("vehicle") << QStringList{"mcar", "1"} << QStringList{"100"};
        QTest::newRow("notes with the percent sign") << QStringList{"mattach", "50%"} << QStringList{"100"};
        // The typed percent sign stands for any run of characters, here the " 50% " between the
        // two words of the note on card "100".
        QTest::newRow("notes, the user's wildcard") << QStringList{"mattach", u("ميز%نو")} << QStringList{"100"};
        QTest::newRow("item code begins") << QStringList{"mpart", "PT"} << QStringList{"100"};
        QTest::newRow("name anywhere") << QStringList{"mpart_name", u("چوب")} << QStringList{"100"};
        QTest::newRow("asset account") << QStringList{"moein_list", "code:M1"} << QStringList{"100"};
        // Card "100" has a book value of 10 against a scrap value of 20. The others stay above
        // theirs: 500 over 10, 30 over 10, 500 over 100, and 40 over 0 twice.
        QTest::newRow("written off: book value at or below scrap") << QStringList{"masset_end", "1"}
                                                                  << QStringList{"100"};
        QTest::newRow("lent") << QStringList{"mamani", "1"} << QStringList{"150", "200"};
        QTest::newRow("bought") << QStringList{"mkharid", "1"} << QStringList{"1000"};
        QTest::newRow("lost") << QStringList{"mmafgod", "1"} << QStringList{"120", "150"};
        QTest::newRow("warehouse") << QStringList{"stock_list1", "code:7"} << QStringList{"100"};
        QTest::newRow("person") << QStringList{"mperson", "PR1"} << QStringList{"100"};
        QTest::newRow("purchase date") << QStringList{"mkharid_date1", "1402/02/01", "mkharid_date2", "1402/02/01"}
                                       << QStringList{"100"};
        QTest::newRow("in a warehouse: code 0 is none") << QStringList{"mstock", "1"} << QStringList{"100"};
        QTest::newRow("in a centre") << QStringList{"mcenter", "1"} << QStringList{"100"};
        QTest::newRow("in a project") << QStringList{"mprojeh", "1"} << QStringList{"100"};
        // "1000" drops out on all three flags and "150" as scrapped. Being lent ("200") or lost
        // ("120") does not exclude a card here, unlike in "at hand" below.
        QTest::newRow("neither bought, sold nor scrapped") << QStringList{"without_sale", "1"}
                                                           << QStringList{"100", "120", "200", "30"};
        // Stricter than the row above: lent and lost cards go too, which leaves the two cards
        // without any of these flags.
        QTest::newRow("at hand") << QStringList{"mexist", "1"} << QStringList{"100", "30"};
        // Filters are joined by "and". Only "1000" is sold and it is not at hand, so the empty
        // list is the right answer and no dialogue may appear.
        QTest::newRow("at hand and sold: none") << QStringList{"mexist", "1", "msale", "1"} << QStringList{};
    }

    void filters()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, listed);
        auto screen = open();
        // Steps through the pairs, and i + 1 keeps the read of the value inside the list. A box
        // that cannot be filled fails the row with its own name, instead of leaving a filter out
        // and a misleading list.
        for (int i = 0; i + 1 < boxes.size(); i += 2)
            QVERIFY2(test::fill(*screen, boxes[i], boxes[i + 1]), qPrintable(boxes[i]));
        QVERIFY(screen->calculate());
        QCOMPARE(labels(*screen), listed);
        QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(dialogues_.shown.join('\n')));
    }

    // A filter of either book that compares one column of the cards finds
    // them through an index: one the column leads (alone or after the
    // company), or the narrow index of the searched columns, walked in label
    // order with the column tested on each entry and only the cards that
    // hold the value read. A column of neither reads every card's row for a
    // value no card holds. The final mark is no key there: finalising
    // rewrites no entry of it.
    void each_searched_column_is_indexed_data()
    {
        QTest::addColumn<QString>("column");
        using kind = kit::filter_decl::kind;
        // Both books search the same cards, so a column they share is tested once, under the name
        // of the first book that declares it.
        QStringList seen;
        for (const kit::book_decl* book : {&assets::asset_book(), &assets::depreciation_book()})
            for (const kit::filter_decl& f : book->filters) {
                // Kinds outside this list are not tested. A ticked filter counts only without a
                // condition of its own, since with one it need not be a comparison of a single
                // column.
                const bool compares = f.what == kind::equal || f.what == kind::begins_with || f.what == kind::choice
                                   || f.what == kind::party || f.what == kind::range || f.what == kind::custom
                                   || (f.what == kind::ticked && !f.condition);
                if (compares && !seen.contains(f.column)) {
                    seen << f.column;
                    QTest::addRow("%s, %s", qPrintable(book->form_name), qPrintable(f.column)) << f.column;
                }
            }
    }

    void each_searched_column_is_indexed()
    {
        QFETCH(QString, column);
        // Read from the declared schema and not from the database, so an index added to the tables
        // by hand does not satisfy this test.
        const table_def& cards = schema::year().table(QStringLiteral("amval_sanad"));
        const QString company = QStringLiteral("company");
        const index_def* narrow = nullptr;
        for (const index_def& i : cards.indexes)
            if (i.name == QLatin1String("company_label_searched"))
                narrow = &i;
        // Stops here when no index has that name, since the checks below read through the pointer.
        QVERIFY(narrow);
        // Company and then label must lead the index, or a walk through one company's entries
        // would not come out in the order the book lists its cards.
        QCOMPARE(narrow->columns.mid(0, 2), (QStringList{company, "label"}));
        QVERIFY(!narrow->columns.contains(QStringLiteral("final"), Qt::CaseInsensitive));
        // An index limited by a condition would leave cards out, and a walk along it would miss
        // them without any error.
        QVERIFY(narrow->only_where.isEmpty() && !narrow->unique);
        // Any one of three is enough: an index led by company and column, one led by the column
        // alone, or a place for the column in the narrow index. A new filter on a column that has
        // none of them fails here under the column's name.
        QVERIFY2(store::index_led_by(cards, {company, column}) || store::index_led_by(cards, {column})
                     || narrow->columns.contains(column, Qt::CaseInsensitive),
                 qPrintable(column));
    }

    // The number boxes take digits only; a text not in its list is refused.
    void refused_input_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a lone comma in the price") << "mkharid1" << ",";
        QTest::newRow("a point in the useful life") << "mmofid" << ".";
        QTest::newRow("a unit not listed") << "munit" << "U9";
    }

    void refused_input()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        auto screen = open();
        // Fills the list first, so that the count of six at the end shows that a refused search
        // leaves the earlier rows standing.
        QVERIFY(screen->calculate());
        QCOMPARE(labels(*screen).size(), 6);
        // QLineEdit::setText does not run the text through a validator, so the bad text really
        // reaches the box and calculate() has to refuse it. A box that is no line edit, such as
        // the unit's, gives null here and is filled by the common helper.
        auto* line = screen->panel()->box_as<QLineEdit>(box);
        if (line)
            line->setText(typed);
        else
            QVERIFY(test::fill(*screen, box, typed));
        QVERIFY(!screen->calculate());
        QCOMPARE(dialogues_.shown.size(), 1);
        QCOMPARE(labels(*screen).size(), 6);
    }

    // The state text from the flags, a later flag replacing an earlier one;
    // the names of the places and the grouped amounts.
    void state_texts_and_names()
    {
        auto screen = open();
        QVERIFY(screen->calculate());
        const QStringList listed = labels(*screen);
        // Looks the row up by label, so the state checks do not depend on where a card stands in
        // the list.
        const auto state = [&](const char* label) { return text_at(*screen, int(listed.indexOf(QString::fromLatin1(label))), "situation"); };
        // Of two or more flags the one applied last gives the text: sold comes after scrapped, and
        // lost comes after both scrapped and lent.
        QCOMPARE(state("1000"), u("فروش رفته"));          // scrapped and sold
        QCOMPARE(state("150"), u("مفقود شده"));           // scrapped, lent and lost
        QCOMPARE(state("200"), u("اماني داده شده"));
        QCOMPARE(state("120"), u("مفقود شده"));
        QCOMPARE(state("30"), u("در حال بهره برداري"));
        QCOMPARE(text_at(*screen, 0, "center_name"), u("مركز يك"));
        QCOMPARE(text_at(*screen, 0, "projeh_name"), u("پروژه يك"));
        QCOMPARE(text_at(*screen, 0, "stock_name"), u("انبار مركزي"));
        // Row 1 is "1000", which names no centre. It must still be listed, with an empty name, so
        // a card without a matching centre row is not dropped.
        QCOMPARE(text_at(*screen, 1, "center_name"), QString());
    }

    // The option boxes: what a tick shows and clears, what an untick hides.
    void options()
    {
        auto screen = open();
        const auto box = [&](const char* name) { return screen->findChild<QCheckBox*>(QString::fromLatin1(name)); };
        // code1 is ticked from the moment the book opens, and its columns show without a search.
        QVERIFY(box("code1")->isChecked());
        QVERIFY(shown(*screen, "serial") && shown(*screen, "model") && shown(*screen, "tamam"));
        QVERIFY(!shown(*screen, "daftar"));
        // code2 after code1: serial and model hidden, the rest of code1's
        // columns that code2 shares shown.
        box("code2")->setChecked(true);
        QVERIFY(!box("code1")->isChecked());
        QVERIFY(!shown(*screen, "serial") && !shown(*screen, "model"));
        // kharid_price and tamam are on the list that unticking code1 hides, yet code2 shows them.
        // The hiding for code1 therefore has to come before the showing for code2, or the shared
        // columns would end up hidden.
        for (const char* c : {"unit", "kharid_price", "tamam", "ravash", "mofid", "zarib", "daftar"})
            QVERIFY2(shown(*screen, c), c);
        // The stocktake tag stays beside a code box; the special report
        // clears it.
        box("amval_gardani")->setChecked(true);
        // The order of ticking matters: the stocktake tag clears the code2 ticked before it, while
        // code3 ticked afterwards leaves the tag standing.
        QVERIFY(!box("code2")->isChecked());
        box("code3")->setChecked(true);
        QVERIFY(box("amval_gardani")->isChecked() && box("code3")->isChecked());
        box("vijeh")->setChecked(true);
        QVERIFY(!box("amval_gardani")->isChecked() && !box("code3")->isChecked());
        QVERIFY(shown(*screen, "situation") && shown(*screen, "taf_asset"));
        // vijeh is a box without a hide list of its own, so everything it showed goes away with
        // it.
        box("vijeh")->setChecked(false);
        QVERIFY(!shown(*screen, "situation") && !shown(*screen, "taf_asset"));
        // Unticking code1 by hand leaves the unit shown.
        box("code1")->setChecked(true);
        box("code1")->setChecked(false);
        QVERIFY(shown(*screen, "unit") && !shown(*screen, "serial"));
    }

    // Unticking a box hides the columns its own list names and keeps the
    // unit it shares with the others shown; a box without such a list
    // hides every column it shows.
    void an_untick_hides_its_list_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("code1") << "code1" << QStringList{"serial", "model", "kharid_price", "tamam"} << QStringList{"unit"};
        QTest::newRow("code5") << "code5" << QStringList{"asghat_date", "asghat_money", "asghat_sanad", "asghat_price"}
                               << QStringList{"unit"};
        QTest::newRow("code6") << "code6" << QStringList{"sale_price", "sale_money", "sale_date", "sale_sanad"}
                               << QStringList{"unit"};
        // The vehicle box shares no column that must stay, so the kept list is empty and the last
        // loop of the test has nothing to check.
        QTest::newRow("code7") << "code7" << QStringList{"car_number", "car_motor", "car_shasi", "car_country", "car_rang"}
                               << QStringList{};
    }
    void an_untick_hides_its_list()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, kept);
        auto screen = open();
        auto* tick = screen->findChild<QCheckBox*>(box);
        QVERIFY(tick);
        // code1 is already ticked on a fresh screen, so this changes nothing for it and its
        // columns are those shown at opening. For the other boxes the tick itself brings the
        // columns in.
        tick->setChecked(true);
        // The columns must be visible before the untick. Otherwise a column that was hidden all
        // along would pass as one hidden by it.
        for (const QString& c : hidden + kept)
            QVERIFY2(shown(*screen, qPrintable(c)), qPrintable(c));
        tick->setChecked(false);
        for (const QString& c : hidden)
            QVERIFY2(!shown(*screen, qPrintable(c)), qPrintable(c));
        for (const QString& c : kept)
            QVERIFY2(shown(*screen, qPrintable(c)), qPrintable(c));
    }

    // "پاك كن": the list emptied, the person and the purchase dates kept,
    // code1 to code7 unticked and the others kept.
    void clearing_keeps_the_person()
    {
        auto screen = open();
        for (const auto& [b, v] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"mperson", "PR1"}, {"mkharid_date1", "1402/02/01"}, {"mlabel1", "100"}, {"msale", "1"}})
            QVERIFY(test::fill(*screen, QString::fromLatin1(b), QString::fromLatin1(v)));
        QVERIFY(screen->calculate());
        // code9 lies outside the code1 to code7 that clearing unticks, so it stands for the boxes
        // that must survive.
        screen->findChild<QCheckBox*>(QStringLiteral("code9"))->setChecked(true);
        screen->clear();
        QCOMPARE(screen->rows()->rowCount(), 0);
        QCOMPARE(screen->panel()->choice_text(QStringLiteral("mperson")), QStringLiteral("PR1"));
        QCOMPARE(screen->panel()->box_as<persian_date_edit>(QStringLiteral("mkharid_date1"))->date_text(), QStringLiteral("1402/02/01"));
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mlabel1"))->text(), QString());
        QVERIFY(!screen->panel()->box_as<QCheckBox>(QStringLiteral("msale"))->isChecked());
        QVERIFY(screen->findChild<QCheckBox*>(QStringLiteral("code9"))->isChecked());
        QVERIFY(!screen->findChild<QCheckBox*>(QStringLiteral("code1"))->isChecked());
        QVERIFY(screen->calculate());
        // The second search runs on what clearing kept, the person and the first purchase date,
        // and both fit card "100". Had the sold tick survived, the list would be empty, because
        // that card is not sold.
        QCOMPARE(labels(*screen), QStringList{"100"});
    }

    // A condition whose share of the cards the planner cannot know (the
    // notes, which no index holds; a period or a value where the planner
    // does not weigh them) is looked for along the label order first (the
    // next 16 and then 64 times a page's keys), the rest of the page then
    // in the whole (a value through its column's index): the same cards in
    // the same order at every stage, the Arabic kaf matched by the Persian.
    void looked_for_along_the_labels_data()
    {
        // An empty text, or -1 for the vehicle, means that the condition is left out. Zero cannot
        // serve for that, since 0 is a real value of the vehicle column and has a row of its own
        // below.
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("vehicle");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("listed");
        const QStringList worn{"N010", "N100", "N300", "N390"};
        const QString notes = u("کهنه");
        const QString period = QStringLiteral("1402/05");
        // A serial through the column's own index; a vehicle, whose column
        // no index holds, along the labels alone.
        for (const char* what : {"notes", "period", "vehicle", "serial"}) {
            // Comparing through string_view compares the characters. Two plain char pointers would
            // be compared by address.
            const QString n = what == std::string_view("notes") ? notes : QString();
            const QString p = what == std::string_view("period") ? period : QString();
            const int v = what == std::string_view("vehicle") ? 1 : -1;
            const QString s = what == std::string_view("serial") ? QStringLiteral("S9") : QString();
            // With a page of 1 the first look covers 16 keys and meets N010. With 2 it covers 32
            // and the next 128 reach N100. With 4 the two looks cover 64 and 256, some 320 labels,
            // so N390 is left for the search in the whole. A page of 10 asks for more than the
            // four cards there are.
            QTest::addRow("%s met in the first look", what) << n << p << v << s << 1 << QStringList{"N010"};
            QTest::addRow("%s met in the second look", what) << n << p << v << s << 2 << worn.mid(0, 2);
            QTest::addRow("%s, the rest in the whole", what) << n << p << v << s << 4 << worn;
            QTest::addRow("%s, a page longer than found", what) << n << p << v << s << 10 << worn;
        }
        QTest::newRow("notes met by none") << u("شكسته") << QString() << -1 << QString() << 4 << QStringList{};
        QTest::newRow("a period met by none") << QString() << QStringLiteral("1403/05") << -1 << QString() << 4 << QStringList{};
        QTest::newRow("a value held by none") << QString() << QString() << 2 << QString() << 4 << QStringList{};
        // 396 of the 400 cards hold 0, so the page fills with the very first labels.
        QTest::newRow("a value most cards hold") << QString() << QString() << 0 << QString() << 3
                                                 << QStringList{"N000", "N001", "N002"};
        QTest::newRow("two values few cards hold") << QString() << QString() << 1 << QStringLiteral("S9") << 4 << worn;
    }

    void looked_for_along_the_labels()
    {
        QFETCH(QString, notes);
        QFETCH(QString, period);
        QFETCH(int, vehicle);
        QFETCH(QString, serial);
        QFETCH(int, page);
        QFETCH(QStringList, listed);
        // A company of its own keeps these 400 cards out of the lists of the other tests, whose
        // session is in company 1.
        const short company = 3;
        // The test runs once per data row on the same database, so only the first row writes the
        // cards. The company number in the query text must stay equal to the constant above.
        if (!conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE company = 3")).toInt()) {
            // 400 cards, four worn vehicles of the fifth month among them;
            // an unfinalised one never shows.
            const QSet<int> worn{10, 100, 300, 390};
            for (int i = 0; i < 400; ++i) {
                // Card 20 gets every mark of the worn ones but is left unfinalised. It would
                // appear between N010 and N100 in each expected list if the final mark were not
                // applied.
                const bool marked = worn.contains(i) || i == 20;
                // Padded to three digits, 10 becoming "N010", so that the byte order of the labels
                // is also the order of the numbers.
                card(QStringLiteral("N%1").arg(i, 3, 10, QChar(u'0')),
                     {{"attach", marked ? u("قفل كهنه") : u("نو")},
                      {"date", marked ? "1402/05/05" : "1402/01/01"},
                      {"car", marked ? 1 : 0},
                      {"serial", marked ? "S9" : ""}},
                     company, i == 20 ? "0" : "1");
            }
        }
        // The source is asked directly, without a screen, and gets a login for company 3 instead
        // of the session set in init.
        const std::unique_ptr<kit::book_source> source = assets::asset_book_source(test::store_login(*conn_, company));
        using kind = kit::search_condition::kind;
        // No screen adds the final mark here, so the test has to state it itself as the first
        // condition.
        std::vector<kit::search_condition> conditions{{kind::equal, QStringLiteral("final"), QStringLiteral("1"), {}}};
        if (!notes.isEmpty())
            conditions.push_back({kind::contains, QStringLiteral("attach"), notes, {}});
        // The month is given as text bounds, "1402/05/01" to "1402/05/31". The marked cards with
        // "1402/05/05" fall inside and the others with "1402/01/01" outside.
        if (!period.isEmpty())
            conditions.push_back({kind::range, QStringLiteral("date"), period + QStringLiteral("/01"), period + QStringLiteral("/31")});
        if (vehicle >= 0)
            conditions.push_back({kind::equal, QStringLiteral("car"), vehicle, {}});
        if (!serial.isEmpty())
            conditions.push_back({kind::equal, QStringLiteral("serial"), serial, {}});
        QStringList read;
        for (const QVariant& key : source->stream(conditions).read(0, page))
            read << key.toString();
        // Compares content and order together, so a card found twice by two stages, or one out of
        // label order, fails as surely as a missing one.
        QCOMPARE(read, listed);
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
KAVON_DB_TEST_MAIN(tst_asset_book)
#include "tst_asset_book.moc"
