// The search panel's filters compiled into a declared query and run on the
// engine under test.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using fk = kit::filter_decl::kind;

namespace {

// Builds search panels from declared filters, sets their boxes and checks which rows of a four-row
// projeh table the resulting conditions select. filter() and pair() make single declarations and
// filters() gathers the set that several tests share; the others declare their own. found() is the
// way from panel to database: it takes the panel's conditions as they stand, applies them to a new
// query and returns the codes in order. initTestCase() has to run first, as it makes the
// connection and the rows. The tests only read those rows, so their order does not matter.
kit::filter_decl filter(fk what, const char* box, const char* column)
{
    kit::filter_decl f;
    f.what = what;
    f.box = QString::fromLatin1(box);
    // Filters made here share this caption, and numbers_beyond_64_bits builds its expected message
    // from the same text. Change both together.
    f.caption = QStringLiteral("عنوان");
    f.column = QString::fromLatin1(column);
    return f;
}

// Both boxes test the one column: the first selects active = 1, the second active = 0. No
// second_column is set, so the second value is compared with the first box's column.
kit::filter_decl pair(const char* box, const char* second, kit::filter_decl::pair_kind how)
{
    kit::filter_decl f = filter(fk::check_pair, box, "active");
    f.second_box = QString::fromLatin1(second);
    f.second_caption = QStringLiteral("دوم");
    f.first_value = 1;
    f.second_value = 0;
    f.pairing = how;
    return f;
}

std::vector<kit::filter_decl> filters()
{
    kit::filter_decl debit = filter(fk::range, "mdebit1", "projeh_debit");
    debit.to_box = QStringLiteral("mdebit2");
    debit.number = true;
    // Makes 0 mean "no bound" at either end of this range. The credit range below leaves it unset,
    // so there a typed 0 is a real bound; the two are kept different so that the tests can compare
    // them.
    debit.zero_open = true;
    kit::filter_decl credit = filter(fk::range, "mcredit1", "projeh_credit");
    credit.to_box = QStringLiteral("mcredit2");
    credit.number = true;
    kit::filter_decl unpaid = filter(fk::columns, "unpaid", "projeh_debit");
    unpaid.other_column = QStringLiteral("projeh_credit");
    // Strictly less: P1 (100 against 200) is selected, while P4 (50 against 50) and P3 (0 against
    // 0) are not.
    unpaid.comparison = store::declared_query::comparison::less;
    kit::filter_decl groups = filter(fk::check_pair, "group_a", "projeh_group");
    groups.second_box = QStringLiteral("tabag_t");
    groups.second_caption = QStringLiteral("طبقه");
    groups.first_value = QStringLiteral("a");
    // Unlike the active pair, the second box has a column of its own. Ticking both boxes therefore
    // asks for projeh_group = a and projeh_tabag = t at once, which leaves P1 alone.
    groups.second_column = QStringLiteral("projeh_tabag");
    groups.second_value = QStringLiteral("t");
    groups.pairing = kit::filter_decl::pair_kind::independent;
    return {filter(fk::begins_with, "mname", "projeh_name"),
            debit,
            credit,
            filter(fk::ticked, "only_active", "active"),
            filter(fk::blank, "no_attach", "projeh_attach"),
            unpaid,
            pair("active_yes", "active_no", kit::filter_decl::pair_kind::exclusive),
            groups};
}

} // namespace

// Qt Test runs initTestCase() before the other slots. A slot ending in _data is not a test itself:
// it supplies rows to the slot of the same name without the ending, which runs once per row. The
// column names and types there must match the QFETCH lines.
class tst_search_panel : public QObject {
    Q_OBJECT

    // The projects' codes the panel's conditions select, in code order.
    QStringList found(const kit::search_panel& panel)
    {
        store::declared_query q(*conn_, QStringLiteral("projeh"));
        q.select({QStringLiteral("projeh_code")});
        // The conditions go into q itself, so the value of the chain can be dropped and q.rows()
        // read afterwards. The fixed order lets the callers compare whole lists.
        kit::apply_conditions(q, panel.conditions()).order_by(QStringLiteral("projeh_code"));
        QStringList out;
        const routines::record_set rows = q.rows();
        for (int r = 0; r < rows.size(); ++r)
            out << rows.value(r, QStringLiteral("projeh_code")).toString().trimmed();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("projeh")});
        // Columns not named here, projeh_date among them, get no value from the test, so a filter
        // on such a column has nothing set up to find.
        const QString insert = QStringLiteral(
            "INSERT INTO projeh (projeh_code, projeh_name, projeh_debit, projeh_credit, active, projeh_attach, "
            "projeh_group, projeh_tabag, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)");
        // The four rows differ so that each filter selects its own subset. P1 has an empty
        // attachment and P4 one of two blanks, and both must count as blank; P3 has 0 in both
        // amounts for the zero bounds; P4 has equal amounts for the column comparison. Changing a
        // value here shifts the expected codes in several data tables.
        conn_->exec(insert, {"P1", QStringLiteral("الف"), 100, 200, 1, "", "a", "t"});
        conn_->exec(insert, {"P2", QStringLiteral("البرز"), 300, 200, 0, "x", "b", "t"});
        conn_->exec(insert, {"P3", QStringLiteral("بتا"), 0, 0, 1, "y", "", ""});
        conn_->exec(insert, {"P4", QStringLiteral("پل"), 50, 50, 0, "  ", "a", ""});
    }

    // Each row: boxes typed ("box=text") and ticked ("box"), in this order.
    void filters_select_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("nothing typed") << QStringList{} << QStringList{"P1", "P2", "P3", "P4"};
        QTest::newRow("begins with") << QStringList{"mname=ال"} << QStringList{"P1", "P2"};
        // These are the second and third letters of P2's name, so a "contains" match would return
        // P2.
        QTest::newRow("begins with is not contains") << QStringList{"mname=لب"} << QStringList{};
        // Amounts from 50 up: 100, 300 and 50 pass and P3's 0 does not. Taken as a real bound, the
        // 0 would ask for at least 50 and at most 0, and nothing would be found.
        QTest::newRow("0 is no upper bound") << QStringList{"mdebit1=50", "mdebit2=0"} << QStringList{"P1", "P2", "P4"};
        QTest::newRow("0 is no lower bound") << QStringList{"mdebit1=0", "mdebit2=50"} << QStringList{"P3", "P4"};
        // The same entries on the credit range ask for at least 50 and at most 0, which no row
        // meets.
        QTest::newRow("0 is a bound where not declared so") << QStringList{"mcredit1=50", "mcredit2=0"}
                                                             << QStringList{};
        QTest::newRow("ticked flag") << QStringList{"only_active"} << QStringList{"P1", "P3"};
        QTest::newRow("blank column") << QStringList{"no_attach"} << QStringList{"P1", "P4"};
        QTest::newRow("column against column") << QStringList{"unpaid"} << QStringList{"P1"};
        QTest::newRow("exclusive pair, first") << QStringList{"active_yes"} << QStringList{"P1", "P3"};
        QTest::newRow("exclusive pair, second") << QStringList{"active_no"} << QStringList{"P2", "P4"};
        // The entries are applied from left to right, so active_no is ticked last and unticks
        // active_yes. Were both conditions kept, no row could match.
        QTest::newRow("exclusive pair, the later tick wins") << QStringList{"active_yes", "active_no"}
                                                             << QStringList{"P2", "P4"};
        QTest::newRow("independent pair, first") << QStringList{"group_a"} << QStringList{"P1", "P4"};
        QTest::newRow("independent pair, second") << QStringList{"tabag_t"} << QStringList{"P1", "P2"};
        QTest::newRow("independent pair, both") << QStringList{"group_a", "tabag_t"} << QStringList{"P1"};
        // Conditions are joined by "and": the name leaves P1 and P2, the flag P1 and P3, the blank
        // attachment P1 and P4. Only P1 is in all three.
        QTest::newRow("kinds together") << QStringList{"mname=ال", "only_active", "no_attach"} << QStringList{"P1"};
    }

    void filters_select()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, codes);
        kit::search_panel panel(filters());
        for (const QString& e : entries) {
            // Splits at the first equals sign; -1 means there is none and the whole entry names a
            // check box. In "mdebit1=50" the sign is at 7, so left(7) is the box and mid(8) the
            // text. An entry must suit its box's type, since box_as is used here without a check.
            const int sign = int(e.indexOf(u'='));
            if (sign < 0)
                panel.box_as<QCheckBox>(e)->setChecked(true);
            else
                panel.box_as<QLineEdit>(e.left(sign))->setText(e.mid(sign + 1));
        }
        QCOMPARE(found(panel), codes);
        // Clearing the panel takes every condition away.
        panel.clear();
        QVERIFY(panel.conditions().empty());
    }

    // A custom box may count a text of blanks as filled (its condition gets
    // the empty text); a ticked box may build its own condition.
    void blanks_and_built_conditions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");   // empty: the box is ticked
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("typed text") << "attach_as_typed" << "x" << QStringList{"P2"};
        // The condition receives the empty text and finds P1 only. P4's two stored blanks do not
        // equal it, although the blank filter above counts both rows.
        QTest::newRow("blanks count as filled") << "attach_as_typed" << "   " << QStringList{"P1"};
        // The same three blanks in a box without blanks_filled add no condition, so all four rows
        // come back.
        QTest::newRow("blanks count for nothing unless declared") << "attach" << "   "
                                                                  << QStringList{"P1", "P2", "P3", "P4"};
        QTest::newRow("a ticked box with its own condition") << "attach_y" << "" << QStringList{"P3"};
    }
    void blanks_and_built_conditions()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        // Gives the two custom boxes the same condition, so that only blanks_filled can make their
        // results differ.
        const auto attach_is = [](store::declared_query& q, const QVariant& value) {
            q.equal(QStringLiteral("projeh_attach"), value.toString());
        };
        kit::filter_decl as_typed = filter(fk::custom, "attach_as_typed", "projeh_attach");
        as_typed.condition = attach_is;
        as_typed.blanks_filled = true;
        kit::filter_decl plain = filter(fk::custom, "attach", "projeh_attach");
        plain.condition = attach_is;
        kit::filter_decl y = filter(fk::ticked, "attach_y", "projeh_attach");
        // Takes the place of the plain flag test on a ticked box. The value handed in is left
        // unused, because what to compare with is fixed here.
        y.condition = [](store::declared_query& q, const QVariant&) { q.equal(QStringLiteral("projeh_attach"), QStringLiteral("y")); };
        kit::search_panel panel({as_typed, plain, y});
        // An empty text stands for "tick the box", so a row of this table cannot ask for an empty
        // text to be typed. Three blanks are not empty and do get typed.
        if (typed.isEmpty())
            panel.box_as<QCheckBox>(box)->setChecked(true);
        else
            panel.box_as<QLineEdit>(box)->setText(typed);
        QCOMPARE(found(panel), codes);
    }

    // Ticking one box of an exclusive pair unticks the other; the boxes of
    // an independent pair stay as ticked; a typed text stays a bound value.
    void boxes_of_a_pair()
    {
        kit::search_panel panel(filters());
        auto* yes = panel.box_as<QCheckBox>(QStringLiteral("active_yes"));
        auto* no = panel.box_as<QCheckBox>(QStringLiteral("active_no"));
        // setChecked() sends its signal before it returns, so the partner's state can be checked
        // on the next line without running the event loop.
        yes->setChecked(true);
        no->setChecked(true);
        QVERIFY(!yes->isChecked());
        yes->setChecked(true);
        QVERIFY(!no->isChecked());
        // Unticking a box must not tick its partner: both may be off, and then the pair adds no
        // condition. Two radio buttons would not allow that.
        yes->setChecked(false);
        QVERIFY(!no->isChecked());
        auto* group = panel.box_as<QCheckBox>(QStringLiteral("group_a"));
        auto* tabag = panel.box_as<QCheckBox>(QStringLiteral("tabag_t"));
        group->setChecked(true);
        tabag->setChecked(true);
        QVERIFY(group->isChecked() && tabag->isChecked());

        // The quotes would change the statement if the text were written into the SQL. As a bound
        // value it does not appear in sql(), and the query simply looks for a name beginning with
        // these characters, which no row has.
        const QString typed = QStringLiteral("x' OR '1'='1");
        panel.box_as<QLineEdit>(QStringLiteral("mname"))->setText(typed);
        // found() returns only the codes, so the query is built here to get at its SQL text.
        store::declared_query q(*conn_, QStringLiteral("projeh"));
        kit::apply_conditions(q, panel.conditions());
        QVERIFY(!q.sql().contains(typed));
        // QCOMPARE wants both sides of the same type, hence the qint64.
        QCOMPARE(q.count(), qint64(0));
    }

    // Filters of a page stand on that page of the panel's tabs, the pages
    // in the order of their first filters, those of no page above the
    // tabs; every box is found and counted as on a panel without pages.
    void filters_on_pages()
    {
        // The order matters. The first filter with a page names the second page, so that one
        // becomes tab 0; the next opens tab 1; the last names the second page again and must join
        // tab 0 rather than open a third tab.
        std::vector<kit::filter_decl> paged{
            kit::range_filter(QStringLiteral("mcode1"), QStringLiteral("mcode2"), QStringLiteral("copy"),
                              QStringLiteral("از كد"), QStringLiteral("projeh_code")),
            kit::contains_filter(QStringLiteral("mname"), QStringLiteral("نام"), QStringLiteral("projeh_name"))
                .on_page(QStringLiteral("دوم")),
            kit::contains_filter(QStringLiteral("mcode"), QStringLiteral("كد"), QStringLiteral("projeh_code"))
                .on_page(QStringLiteral("اول")),
            kit::equal_filter(QStringLiteral("mother"), QStringLiteral("ديگر"), QStringLiteral("projeh_name"))
                .on_page(QStringLiteral("دوم"))};
        kit::search_panel panel(paged);
        auto* tabs = panel.findChild<QTabWidget*>(QStringLiteral("search_pages"));
        // Ends the test here if the tab widget is missing, as the lines below would follow a null
        // pointer.
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("دوم"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("اول"));
        QVERIFY(tabs->widget(0)->isAncestorOf(panel.box(QStringLiteral("mname"))));
        QVERIFY(tabs->widget(0)->isAncestorOf(panel.box(QStringLiteral("mother"))));
        QVERIFY(tabs->widget(1)->isAncestorOf(panel.box(QStringLiteral("mcode"))));
        QVERIFY(!tabs->isAncestorOf(panel.box(QStringLiteral("mcode1"))));
        panel.box_as<QLineEdit>(QStringLiteral("mcode"))->setText(QStringLiteral("7"));
        panel.box_as<QLineEdit>(QStringLiteral("mother"))->setText(QStringLiteral("x"));
        // One filled box stands on each tab, and a tab widget shows only one page at a time. A
        // count of 2 shows that boxes on the hidden page are counted too.
        QCOMPARE(int(panel.conditions().size()), 2);
        // A panel whose filters name no page gets no tab widget at all.
        QVERIFY(!kit::search_panel(filters()).findChild<QTabWidget*>());
    }

    // A drop-down filter: its blank entry adds nothing, a chosen entry
    // selects by its column or through its condition; a box that may be
    // typed in and takes only its entries refuses any other text.
    void choice_filters_data()
    {
        QTest::addColumn<QString>("group");    // chosen in the plain drop-down
        QTest::addColumn<QString>("typed");    // typed into the listed-only box
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing chosen") << QString() << QString() << QStringList{"P1", "P2", "P3", "P4"} << false;
        QTest::newRow("an entry") << QStringLiteral("a") << QString() << QStringList{"P1", "P4"} << false;
        QTest::newRow("through the condition") << QString() << QStringLiteral("البرز") << QStringList{"P2"} << false;
        // This is the beginning of an entry, which is not enough: the text must equal one. The
        // codes are empty because no project has exactly this name.
        QTest::newRow("a text of no entry") << QString() << QStringLiteral("البر") << QStringList{} << true;
    }
    void choice_filters()
    {
        QFETCH(QString, group);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        QFETCH(bool, refused);
        kit::filter_decl plain = filter(fk::choice, "group_box", "projeh_group");
        plain.choices = {QStringLiteral("a"), QStringLiteral("b")};
        kit::filter_decl names = filter(fk::choice, "name_box", "projeh_name");
        names.choices = {QStringLiteral("الف"), QStringLiteral("البرز")};
        names.typed = true;
        names.not_listed = QStringLiteral("مقدار نامعتبر");
        // Receives the chosen or typed text as its value. The plain drop-down has no condition and
        // compares its own column instead.
        names.condition = [](store::declared_query& q, const QVariant& v) { q.equal(QStringLiteral("projeh_name"), v); };
        kit::search_panel panel({plain, names});
        auto* g = panel.box_as<QComboBox>(QStringLiteral("group_box"));
        QVERIFY(!g->isEditable());
        g->setCurrentIndex(int(g->findText(group)));
        panel.box_as<QComboBox>(QStringLiteral("name_box"))->setEditText(typed);
        // Started only after both boxes are set, so the list compared below holds what
        // check_listed() shows.
        test::dialogue_recorder said;
        said.start();
        QCOMPARE(panel.check_listed(QStringLiteral("name_box")), !refused);
        QCOMPARE(said.shown, refused ? QStringList{QStringLiteral("مقدار نامعتبر")} : QStringList{});
        // Searched even after a refusal: check_listed() only reports, and the refused text stays
        // in the box as a condition.
        QCOMPARE(found(panel), codes);
        panel.clear();
        QVERIFY(panel.conditions().empty());
    }

    // A party box's rows are read once the screen it stands on is up, not
    // while the screen is being made; F9 before that reads them first.
    void party_rows_are_read_once_the_screen_is_up_data()
    {
        QTest::addColumn<bool>("narrowed_at_once");
        QTest::newRow("left alone") << false;
        QTest::newRow("narrowed at once") << true;
    }
    void party_rows_are_read_once_the_screen_is_up()
    {
        QFETCH(bool, narrowed_at_once);
        // Declared before the panel because the callback holds a reference to it; it has to
        // outlive the panel that may call it.
        int reads = 0;
        kit::filter_decl party = filter(fk::party, "party_box", "projeh_code");
        party.read_parties = [&reads](const QString&) {
            ++reads;
            return std::vector<kit::filter_decl::named_code>{{QStringLiteral("P1"), QStringLiteral("الف")},
                                                             {QStringLiteral("P2"), QStringLiteral("البرز")}};
        };
        kit::search_panel panel({party});
        auto* box = panel.box_as<QComboBox>(QStringLiteral("party_box"));
        // No event has been processed since the panel was made, so the postponed read cannot have
        // happened yet.
        QCOMPARE(reads, 0);
        QCOMPARE(box->count(), 0);
        if (narrowed_at_once) {
            // Reads at once, without waiting for the event loop, then keeps the parties whose name
            // fits the text. Of the two, only P2's does, and the entry's data holds the code, not
            // the name.
            panel.narrow_party(QStringLiteral("party_box"), QStringLiteral("البر"));
            QCOMPARE(reads, 1);
            QCOMPARE(box->count(), 1);
            QCOMPARE(box->itemData(0).toString(), QStringLiteral("P2"));
        } else {
            // Runs the event loop until the postponed read has filled the box, and fails if it
            // does not do so within the time limit.
            QTRY_COMPARE(box->count(), 2);
            QCOMPARE(reads, 1);
        }
        // Read once: the timer finds the rows there.
        QCoreApplication::processEvents();
        QCOMPARE(reads, 1);
    }

    // A number typed into a range or a number box that is no whole number,
    // or one too large for 64 bits, is refused with the invalid-value text
    // before the search (the focus in its box); were it searched, it would
    // bound to no row, never to "no bound". Grouped numbers and Persian
    // digits are numbers.
    void numbers_beyond_64_bits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("codes");
        // Has more digits than the 19 of 9223372036854775807, the largest signed 64-bit number.
        const QString huge = QStringLiteral("99999999999999999999999");
        const QStringList none;
        QTest::newRow("lower amount, 0 no bound") << "mdebit1" << huge << true << none;
        // An upper bound shows the rule best: if the number were dropped as "no bound", all four
        // rows would come back instead of none.
        QTest::newRow("upper amount, 0 no bound") << "mdebit2" << huge << true << none;
        QTest::newRow("lower amount") << "mcredit1" << huge << true << none;
        QTest::newRow("upper amount") << "mcredit2" << huge << true << none;
        QTest::newRow("grouped beyond 64 bits") << "mdebit1" << "99,999,999,999,999,999,999,999" << true << none;
        QTest::newRow("a negative beyond 64 bits") << "mcredit2" << ("-" + huge) << true << none;
        QTest::newRow("a number box") << "mcount" << huge << true << none;
        QTest::newRow("letters") << "mcredit1" << "12a" << true << none;
        // The limit itself is still accepted, and as an upper bound it lets every credit through.
        QTest::newRow("the largest whole number") << "mcredit2" << "9223372036854775807" << false
                                                  << QStringList{"P1", "P2", "P3", "P4"};
        // The commas are dropped wherever they stand, so this is 100, and debits of at least 100
        // are those of P1 and P2. The Persian digits in the next row give the same number.
        QTest::newRow("grouped") << "mdebit1" << "1,00" << false << QStringList{"P1", "P2"};
        QTest::newRow("Persian digits") << "mdebit1" << QStringLiteral("۱۰۰") << false << QStringList{"P1", "P2"};
        QTest::newRow("a number box's value") << "mcount" << "300" << false << QStringList{"P2"};
    }
    void numbers_beyond_64_bits()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QStringList, codes);
        std::vector<kit::filter_decl> all = filters();
        // Added to the shared filters to check a single number box as well as the ends of a range.
        // It compares for equality, so 300 finds P2 alone.
        kit::filter_decl count = filter(fk::equal, "mcount", "projeh_debit");
        count.number = true;
        all.push_back(count);
        kit::search_panel panel(all);
        panel.box_as<QLineEdit>(box)->setText(typed);
        test::dialogue_recorder said;
        said.start();
        // Checks the whole panel. The other boxes are empty, so the answer depends on the one
        // typed into.
        QCOMPARE(panel.check_boxes(), !refused);
        // The expected message is the login's invalid-value text with the box's caption worked in,
        // shown exactly once.
        QCOMPARE(said.shown, refused ? QStringList{naming_box(current_login().invalid_value_message, QStringLiteral("عنوان"))}
                                     : QStringList{});
        QCOMPARE(found(panel), codes);
    }

    // An equal filter over a date box adds nothing for the empty mask and
    // compares the date text; a number range of digits only drops every
    // other key, where a plain number range keeps commas and points.
    void date_box_and_digit_bounds()
    {
        kit::filter_decl day = filter(fk::equal, "mday1", "projeh_date");
        day.date = true;
        kit::filter_decl digits = filter(fk::range, "mfrom1", "projeh_debit");
        digits.to_box = QStringLiteral("mfrom2");
        digits.number = digits.digits_only = true;
        kit::filter_decl plain = filter(fk::range, "mplain1", "projeh_credit");
        plain.to_box = QStringLiteral("mplain2");
        plain.number = true;
        kit::search_panel panel({day, digits, plain});
        auto* date = panel.box_as<persian_date_edit>(QStringLiteral("mday1"));
        QVERIFY(date);
        // The date box shows its bare mask at this point, and the two ranges are empty, so no box
        // counts as filled.
        QVERIFY(panel.conditions().empty());
        date->set_date_text(QStringLiteral("1403/01/05"));
        const std::vector<kit::search_condition> got = panel.conditions();
        QCOMPARE(int(got.size()), 1);
        QCOMPARE(got[0].what, kit::search_condition::kind::equal);
        QCOMPARE(got[0].value.toString(), QStringLiteral("1403/01/05"));
        // Sends the keys one by one, as typing does; setText() would not go through the line
        // edit's input checks. From "1,2a.3" the digits-only box keeps 123, while the plain one
        // below drops just the letter.
        QTest::keyClicks(panel.box_as<QLineEdit>(QStringLiteral("mfrom1")), QStringLiteral("1,2a.3"));
        QCOMPARE(panel.box_as<QLineEdit>(QStringLiteral("mfrom1"))->text(), QStringLiteral("123"));
        QTest::keyClicks(panel.box_as<QLineEdit>(QStringLiteral("mplain1")), QStringLiteral("1,2a.3"));
        QCOMPARE(panel.box_as<QLineEdit>(QStringLiteral("mplain1"))->text(), QStringLiteral("1,2.3"));
    }

private:
    // Null until initTestCase() sets it. found() and boxes_of_a_pair() dereference it without a
    // check.
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_search_panel)
#include "tst_search_panel.moc"
