// The asset report screens as a person uses them: the holdings computed
// when a list's row changes, the depreciation summary by its button and
// its detail on entering the tab, the card opened from a row under its
// right, the totals under their columns and coloured by sign, and every
// print echoing the inputs its rows were computed with.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "assets/reports/asset_report_screens.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/computed_report.h"
#include "kit/report/report_totals_bar.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "services/data/pick_lists.h"
#include "services/reports/page_items.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Reads the cell as its display text, so the tests compare what is on the screen: formatted
// strings such as "100" or an empty string, not raw numbers.
QString shown(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data().toString();
}

// Every text of a printed document, pages one after another.
QStringList printed_texts(const report_document& doc)
{
    // Texts are trimmed but otherwise kept whole, one entry per text item. A later contains()
    // therefore matches a complete item, not a part of one: "T2" is found only where an item is
    // exactly "T2".
    QStringList out;
    for (int p = 0; p < doc.page_count(); ++p)
        for (const page_item& i : doc.page(p).items)
            if (i.type == page_item::kind::text)
                out << i.text.trimmed();
    return out;
}

// Moves the grid's current row to the first one whose field shows the value, which is how the
// tests make a screen react to a list. If that row is already current nothing changes, so a test
// that wants a new computation has to come from another row.
void choose(kit::data_grid* grid, const QString& field, const QString& value)
{
    // The search covers the rows the grid holds at this moment. In a grid that is read a page at a
    // time, a row further down would not be found.
    for (int r = 0; r < grid->row_count(); ++r)
        if (shown(grid, r, field) == value) {
            grid->setCurrentIndex(grid->model()->index(r, grid->column_of_field(field)));
            return;
        }
    // QFAIL records the failure and returns from this helper; the calling test then goes on with
    // the row that was current before.
    QFAIL(qPrintable(QStringLiteral("no row ") + value));
}


// Finds a declared print by its form name, compared case-sensitively. The result refers into
// d.prints, so the declaration has to outlive its use.
const kit::computed_print& print_of(const kit::computed_report_decl& d, const QString& form)
{
    for (const kit::computed_print& p : d.prints)
        if (p.form == form)
            return p;
    // With no print to refer to there is nothing valid to return. qFatal ends the whole run, which
    // is also why no return follows the loop.
    qFatal("no print %s", qPrintable(form));
}

} // namespace

// The tests share one database, one login and one dialogue recorder, all set up in initTestCase,
// and Qt runs them in the order they are declared. That order matters:
// holdings_totals_blank_until_computed needs the project and warehouse tables empty, and
// every_print_renders later puts rows in both. Tests that sell, add or revalue cards put the old
// state back at their end, because the expected totals of the others count the three seeded cards.
class tst_asset_report_screens : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Runs from the end of initTestCase to cleanupTestCase. A test that wants to prove silence
    // clears it first and then looks at what was shown.
    test::dialogue_recorder dialogues_;
    // Key of the last card asked for through the AMVAL_CART form. Tests clear it before opening a
    // card, or a key left by an earlier test would pass for a new one.
    QString opened_card_;

    // Builds a screen without showing it, with the login as it stands at this call. The login must
    // be complete, fiscal year included, before a test comes here.
    std::unique_ptr<kit::computed_report_screen> open(const kit::computed_report_decl& d)
    {
        return std::make_unique<kit::computed_report_screen>(d, current_login());
    }

    // Prints a screen as it stands, without calculating. The cast gives null when the result is
    // not a report_preview, so callers check it before they touch the document; the caller owns
    // the preview.
    std::unique_ptr<report_preview> print(const kit::computed_report_screen& s, const QString& form)
    {
        return std::unique_ptr<report_preview>(
            qobject_cast<report_preview*>(kit::show_computed_print(s, {}, print_of(s.declaration(), form))));
    }

    // Puts one asset card, with the columns shared by the tests filled in and the rest taken from
    // more. Card 2 for example brings its own date, where the default is 1402/01/10.
    void card(const char* label, const test::row_values& more)
    {
        const test::row_values v = test::merged({{"company", 1}, {"label", label}, {"label_name", QStringLiteral("دارايي ") + label},
                                                 {"final", "1"}, {"date", "1402/01/10"}},
                                                more);
        test::put_row(*conn_, QStringLiteral("amval_sanad"), v);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // All tables are created before any screen opens, also those that get no row here. projeh
        // and stock_stock stay empty at first, and the blank totals of the project and warehouse
        // screens depend on that.
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_moein"), QStringLiteral("amval_setup"),
                                     QStringLiteral("stock_part"), QStringLiteral("center"), QStringLiteral("projeh"),
                                     QStringLiteral("stock_stock"), QStringLiteral("list_group"),
                                     QStringLiteral("tables_status"), QStringLiteral("center_setup"),
                                     QStringLiteral("projeh_setup"), QStringLiteral("printer_driver")});
        // The assignment replaces the whole login, so the fiscal year has to be set after it.
        // no_card_without_the_right repeats this same pair to restore the session.
        current_login() = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_CART")});
        current_login().current_fiscal_year = QStringLiteral("1402");
        // Stands in for the card form: it notes the key it was opened with and builds no window.
        // The lambda keeps this object's address, so it may be called only while the test object
        // lives.
        form_registry::instance().add(QStringLiteral("AMVAL_CART"), [this](const form_args& args) -> QWidget* {
            opened_card_ = kit::opening_key(args).toString();
            return nullptr;
        });
        for (const char* c : {"C1", "C2"})
            test::put_row(*conn_, QStringLiteral("center"),
                          {{"company", 1}, {"center_code", c}, {"center_name", QStringLiteral("مركز ") + c}});
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{"company", 1}, {"number", "P1"}, {"name", "ميز"}, {"unit", "عدد"}, {"tabag", "T1"}});
        // P2 has class T2, while card 3, which is of this part, carries T1 itself. The difference
        // lets the_room_list_takes_the_items_class tell which of the two is compared.
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{"company", 1}, {"number", "P2"}, {"name", "صندلي"}, {"unit", "عدد"}, {"tabag", "T2"}});
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 1}, {"number", "81"}, {"name", "اثاثيه"}});
        // Runs on through both loops, so the classes get 1 and 2 and the rooms 3 and 4, with no
        // number used twice.
        int radif = 0;
        // The two loops fill one table and differ by code: 15 for the classes, 32 for the rooms
        // that the location screen lists under "place".
        for (const char* tabag : {"T1", "T2"})
            test::put_row(*conn_, QStringLiteral("list_group"),
                          {{"company", 1}, {"code", 15}, {"explain", tabag}, {"radif", ++radif}});
        for (const char* room : {"اتاق يك", "اتاق دو"})
            test::put_row(*conn_, QStringLiteral("list_group"),
                          {{"company", 1}, {"code", 32}, {"explain", room}, {"radif", ++radif}});
        // Centre C1: two cards of P1 (100 and 101), one of P2 in room
        // "اتاق دو" whose own class differs from its item's.
        card("1", {{"part", "P1"}, {"center", "C1"}, {"kharid_price", 100}, {"tamam", 1000}, {"room", "اتاق يك"},
                   {"tabag", "T1"}, {"moein", "81"}});
        // The one card sold among the three. Its result is 1000 - 100 - 700 = 200, the figure that
        // sale_total_colours starts from and then shifts through daftar.
        card("2", {{"part", "P1"}, {"center", "C1"}, {"kharid_price", 101}, {"tamam", 1000}, {"room", "اتاق يك"},
                   {"tabag", "T1"}, {"date", "1402/03/01"}, {"sale", 1}, {"sale_date", "1402/05/01"},
                   {"sale_price", 1000}, {"sale_money", 100}, {"daftar", 700}});
        // The one card scrapped, so the amval_sood_asghat report has a row to print. It stands in
        // centre C2, dated 1402/01/10 by default, and is the only holding found there.
        card("3", {{"part", "P2"}, {"center", "C2"}, {"kharid_price", 500}, {"tamam", 600}, {"room", "اتاق دو"},
                   {"tabag", "T1"}, {"asghat", 1}, {"asghat_date", "1402/06/01"}, {"asghat_money", 50}, {"daftar", 300}});
        // The depreciation of card 1, moved from C1 to C2 in the fourth month.
        for (int month = 1; month <= 6; ++month)
            test::put_row(*conn_, QStringLiteral("amval_asset"),
                          {{"company", 1}, {"label", "1"}, {"date", QStringLiteral("1402/0%1/31").arg(month)},
                           {"center", month < 4 ? "C1" : "C2"}, {"moein", "81"}, {"asset", 10}});
        // Started after the seeding, so the recorder covers the tests themselves.
        dialogues_.start();
    }

    void cleanupTestCase() { dialogues_.stop(); }

    // The first centre's holdings show at opening; another row computes
    // again; a box changed computes nothing until then.
    void holdings_follow_the_list()
    {
        auto s = open(assets::holdings_report(QStringLiteral("amval_cardex_center")));
        kit::data_grid* grid = s->named_grid(QStringLiteral("SSDBGrid1"));
        // The box opens on the earliest date among the seeded cards, so both cards of C1, dated
        // 1402/01/10 and 1402/03/01, are within the first computation.
        QCOMPARE(s->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1402/01/10"));
        // Two cards but one line: cards of the same part are put together, with their number in
        // the quantity.
        QCOMPARE(grid->row_count(), 1);
        // The unit price is 201 / 2 = 100.5 and shows as 100; the half is not rounded up.
        QCOMPARE(shown(grid, 0, QStringLiteral("fee")), QStringLiteral("100"));
        QCOMPARE(s->total_text(QStringLiteral("sum_kharid")), QStringLiteral("201"));
        QCOMPARE(s->total_text(QStringLiteral("sum_quantity")), QStringLiteral("2"));
        // From this date card 1 (1402/01/10) would drop out and the sum would be 101. That it
        // stays 201 shows that the box alone computes nothing.
        s->set_input(QStringLiteral("mdate1"), QStringLiteral("1402/03/01"));
        QCOMPARE(s->total_text(QStringLiteral("sum_kharid")), QStringLiteral("201"));
        // Now the new date takes effect: card 3 in C2 is dated 1402/01/10, before 1402/03/01, so
        // no line is left.
        choose(s->named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("center_code"), QStringLiteral("C2"));
        QCOMPARE(grid->row_count(), 0);
        // "0" means computed and nothing found. It differs from the blank total of a screen that
        // has not computed yet.
        QCOMPARE(s->total_text(QStringLiteral("sum_tamam")), QStringLiteral("0"));
        // The date goes back while C2 is current, then C1 and C2 are chosen in turn, so each
        // choice is a real change of row and computes with the earlier date.
        s->set_input(QStringLiteral("mdate1"), QStringLiteral("1402/01/01"));
        choose(s->named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("center_code"), QStringLiteral("C1"));
        QCOMPARE(s->total_text(QStringLiteral("sum_kharid")), QStringLiteral("201"));
        choose(s->named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("center_code"), QStringLiteral("C2"));
        QCOMPARE(shown(grid, 0, QStringLiteral("part")), QStringLiteral("P2"));
        QCOMPARE(s->total_text(QStringLiteral("sum_tamam")), QStringLiteral("600"));
        // A date after every card: no line, and "0".
        s->set_input(QStringLiteral("mdate1"), QStringLiteral("1403/01/01"));
        choose(s->named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("center_code"), QStringLiteral("C1"));
        QCOMPARE(grid->row_count(), 0);
        QCOMPARE(s->total_text(QStringLiteral("sum_tamam")), QStringLiteral("0"));
    }

    // The holdings' totals stand blank until a place's holdings are
    // computed: the location screen opens on a deputyship list with no
    // place (so does the project and the warehouse screen on their empty
    // lists) and shows its figures once a room is chosen; the centre screen
    // computes its first centre at opening.
    void holdings_totals_blank_until_computed_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("opened");   // sum_quantity at opening
        QTest::addColumn<QString>("chosen");   // a room chosen (empty: none) ...
        QTest::addColumn<QString>("then");     // ... and sum_quantity then
        // Room "اتاق يك" holds cards 1 and 2, hence 2.
        QTest::newRow("location") << "amval_cardex_mahal" << "" << QStringLiteral("اتاق يك") << "2";
        // No project row exists at this point of the run, so there is nothing to choose and the
        // total stays blank to the end. The same goes for the warehouse row below.
        QTest::newRow("project") << "amval_cardex_projeh" << "" << "" << "";
        QTest::newRow("warehouse") << "amval_cardex_stock" << "" << "" << "";
        QTest::newRow("centre") << "amval_cardex_center" << "2" << "" << "2";
    }
    void holdings_totals_blank_until_computed()
    {
        QFETCH(QString, form);
        QFETCH(QString, opened);
        QFETCH(QString, chosen);
        QFETCH(QString, then);
        auto s = open(assets::holdings_report(form));
        // The three totals go together: all blank before a computation, all filled after it. Only
        // the quantity is then compared by value.
        for (const char* total : {"sum_quantity", "sum_kharid", "sum_tamam"})
            QCOMPARE(s->total_text(QLatin1String(total)).isEmpty(), opened.isEmpty());
        QCOMPARE(s->total_text(QStringLiteral("sum_quantity")), opened);
        if (!chosen.isEmpty()) {
            // The screen opens on another tab, whose list has no room in it. The tab must be
            // changed before the "place" column is searched.
            s->tabs()->setCurrentIndex(4);
            choose(s->named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("place"), chosen);
        }
        QCOMPARE(s->total_text(QStringLiteral("sum_quantity")), then);
        // Holds for the room and for the centre alike, because cards 1 and 2 share both C1 and
        // "اتاق يك": 100 + 101.
        if (!then.isEmpty())
            QCOMPARE(s->total_text(QStringLiteral("sum_kharid")), QStringLiteral("201"));
    }

    // The room list compares the item's class: card 3 (its own class T1,
    // its item's T2) is found under T2 there.
    void the_room_list_takes_the_items_class()
    {
        auto s = open(assets::holdings_report(QStringLiteral("amval_cardex_mahal")));
        QCOMPARE(s->windowTitle(), QStringLiteral("گزارش اموال در محل استقرار & اموال"));
        s->tabs()->setCurrentIndex(4);
        // The class is set before a room is chosen, since the choice of the room is what computes
        // with it.
        s->set_input(QStringLiteral("mtabag"), QStringLiteral("T2"));
        kit::data_grid* rooms = s->named_grid(QStringLiteral("SSDBGrid2"));
        // This room has cards of P1 alone, whose class is T1, so T2 leaves it empty. It also makes
        // the next choice a change of row.
        choose(rooms, QStringLiteral("place"), QStringLiteral("اتاق يك"));
        QCOMPARE(s->named_grid(QStringLiteral("SSDBGrid1"))->row_count(), 0);
        choose(rooms, QStringLiteral("place"), QStringLiteral("اتاق دو"));
        kit::data_grid* grid = s->named_grid(QStringLiteral("SSDBGrid1"));
        // Compared by the card's own class T1 this room would come out empty as well; the one row
        // proves that the part's class decides.
        QCOMPARE(grid->row_count(), 1);
        QCOMPARE(shown(grid, 0, QStringLiteral("part")), QStringLiteral("P2"));
        // Printed after the tab and the class changed: the header names the
        // room and the class the rows were computed with.
        s->tabs()->setCurrentIndex(0);
        // Clearing the class leaves the boxes different from what was computed. A header read from
        // the boxes would lose "T2".
        s->set_input(QStringLiteral("mtabag"), QString());
        auto preview = print(*s, QStringLiteral("amval_cardex_mahal_REP"));
        QVERIFY(preview);
        const QStringList texts = printed_texts(*preview->document());
        QVERIFY2(texts.contains(QStringLiteral(": اتاق")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("اتاق دو")));
        QVERIFY(texts.contains(QStringLiteral("T2")));
        QVERIFY(texts.contains(QStringLiteral("كليه گروه ها")));
    }

    // The totals stand under their columns, also once a column is widened.
    void totals_follow_their_columns()
    {
        auto s = open(assets::holdings_report(QStringLiteral("amval_cardex_center")));
        // Positions and widths are meaningful only once the window is laid out, so this test shows
        // its screen and waits until it is exposed.
        s->resize(1200, 700);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        kit::data_grid* grid = s->named_grid(QStringLiteral("SSDBGrid1"));
        // Compares a total with the column above it, both measured from the screen's own corner.
        // One pixel of difference is allowed at the left edge and two in the width. Pending events
        // run first, so that a move caused by a resize has been carried out.
        const auto under = [&](const char* box, const char* field) {
            QCoreApplication::processEvents();
            QLabel* label = s->total_label(QString::fromLatin1(box));
            QHeaderView* header = grid->horizontalHeader();
            const int column = grid->column_of_field(QString::fromLatin1(field));
            // The section's position in the viewport takes the scrolling into account, and mapTo
            // brings it into the same coordinates as the label.
            const QPoint section = header->viewport()->mapTo(s.get(), QPoint(header->sectionViewportPosition(column), 0));
            return qAbs(label->mapTo(s.get(), QPoint(0, 0)).x() - section.x()) <= 1 &&
                   qAbs(label->width() - header->sectionSize(column)) <= 2;
        };
        QVERIFY(under("sum_tamam", "tamam"));
        QVERIFY(under("sum_quantity", "quantity"));
        // Widening the name moves the columns after it, without any new computation. The totals
        // have to follow from the header's change alone.
        grid->horizontalHeader()->resizeSection(grid->column_of_field(QStringLiteral("name")), 300);
        QVERIFY(under("sum_tamam", "tamam"));
        QVERIFY(under("sum_kharid", "kharid"));
        // Widened past the grid's view, the last column stands partly out
        // of it: its total stays within the part in view, whole.
        grid->horizontalHeader()->resizeSection(grid->column_of_field(QStringLiteral("name")), 420);
        QCoreApplication::processEvents();
        QLabel* tamam = s->total_label(QStringLiteral("sum_tamam"));
        QWidget* view = grid->viewport();
        // Both rectangles are in the screen's coordinates. QRect's right edge is the last pixel
        // inside, on both sides of the comparison, so a label that ends exactly with the view
        // still passes.
        const QRect seen(view->mapTo(s.get(), QPoint(0, 0)), view->size());
        const QRect at(tamam->mapTo(s.get(), QPoint(0, 0)), tamam->size());
        QVERIFY(tamam->isVisible());
        QVERIFY2(at.left() >= seen.left() && at.right() <= seen.right(),
                 qPrintable(QStringLiteral("%1-%2 in %3-%4").arg(at.left()).arg(at.right()).arg(seen.left()).arg(seen.right())));
        // The visible region is the part not clipped or covered. When its bounds equal the label's
        // own rectangle, the figure can be read in full.
        QCOMPARE(tamam->visibleRegion().boundingRect(), tamam->rect());
    }

    // The summary by its button; the detail on entering its tab, for the
    // summary row of that moment; the card opened from the detail.
    void depreciation_summary_and_detail()
    {
        auto s = open(assets::depreciation_report(QStringLiteral("amval_asset_center")));
        // The sixth month, the last one with depreciation rows, so all six months count in the
        // totals.
        s->set_input(QStringLiteral("mah"), QStringLiteral("شهريور"));
        QVERIFY(s->calculate());
        kit::data_grid* summary = s->named_grid(QStringLiteral("SSDBGrid1"));
        QCOMPARE(summary->row_count(), 2);
        // Six months of 10 each: C1 has months 1 to 3 and C2 months 4 to 6, which gives two rows
        // of 30 and 60 together.
        QCOMPARE(s->total_text(QStringLiteral("sum_asset_col")), QStringLiteral("60"));
        // In the sixth month the card stands in C2 alone, so the month's figure is 10.
        QCOMPARE(s->total_text(QStringLiteral("sum_asset_month")), QStringLiteral("10"));
        // The row must be chosen before the tab is entered, because entering it is what builds the
        // detail for the current row.
        choose(summary, QStringLiteral("center"), QStringLiteral("C1"));
        s->tabs()->setCurrentIndex(1);
        kit::data_grid* detail = s->named_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(detail->row_count(), 1);
        // C1 had the card no longer in month 6: the month's cell is blank, not "0", while the 30
        // of months 1 to 3 stay in the next column.
        QCOMPARE(shown(detail, 0, QStringLiteral("asset_month")), QString());
        QCOMPARE(shown(detail, 0, QStringLiteral("asset_col")), QStringLiteral("30"));
        opened_card_.clear();
        // The registered form returns no window, so open_card may report false although the card
        // was asked for. Either result is accepted here and the recorded key decides in the next
        // line.
        QVERIFY(s->open_card() || opened_card_ == QStringLiteral("1"));
        QCOMPARE(opened_card_, QStringLiteral("1"));
        // Another summary row chosen and the month changed: the detail's
        // print still names the centre and month it was built for.
        s->tabs()->setCurrentIndex(0);
        choose(summary, QStringLiteral("center"), QStringLiteral("C2"));
        // Summary row and month now both differ from those of the detail, and the detail's tab is
        // not entered again, so its rows are still those of C1 and the sixth month.
        s->set_input(QStringLiteral("mah"), QStringLiteral("آذر"));
        auto preview = print(*s, QStringLiteral("amval_ASSET_CENTER_RIZ_REP"));
        QVERIFY(preview);
        const QStringList texts = printed_texts(*preview->document());
        QVERIFY2(texts.contains(QStringLiteral("مركز C1")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("شهريور")));
        QVERIFY(!texts.contains(QStringLiteral("آذر")));
    }

    // Without the card's right the button does nothing and says nothing.
    void no_card_without_the_right()
    {
        auto s = open(assets::depreciation_report(QStringLiteral("amval_asset_center")));
        // The summary is calculated and the detail entered while the right is still there, so the
        // missing right is what this test adds to the steps that open a card.
        QVERIFY(s->calculate());
        s->tabs()->setCurrentIndex(1);
        // The rights belong to the shared session, not to this screen. They are granted again at
        // the end, with the fiscal year, for the tests that follow.
        current_rights().clear();
        opened_card_.clear();
        // Dialogues of earlier tests may still be in the list; without clearing them the check for
        // silence would tell nothing.
        dialogues_.clear();
        QVERIFY(!s->open_card());
        QVERIFY(opened_card_.isEmpty());
        QVERIFY(dialogues_.shown.isEmpty());
        current_login() = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_CART")});
        current_login().current_fiscal_year = QStringLiteral("1402");
    }

    // The sale result's total is blue above 0, red below, and keeps its
    // colour at 0; a loss draws its row red.
    void sale_total_colours()
    {
        auto s = open(assets::disposal_report(QStringLiteral("amval_sood_sale")));
        QVERIFY(s->calculate());
        QLabel* sood = s->total_label(QStringLiteral("sum_sood"));
        // Card 2 is the only one sold: 1000 - 100 - 700 = 200.
        QCOMPARE(s->total_text(QStringLiteral("sum_sood")), QStringLiteral("200"));
        QCOMPARE(sood->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // The book value goes up to 1000, so the result becomes 900 - 1000 = -100. The row is
        // changed in the database, and calculate has to read it again.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET daftar = 1000 WHERE label = '2'"));
        QVERIFY(s->calculate());
        QCOMPARE(s->total_text(QStringLiteral("sum_sood")), QStringLiteral("-100"));
        QCOMPARE(sood->palette().color(QPalette::WindowText), QColor(Qt::red));
        kit::data_grid* grid = s->named_grid(QStringLiteral("SSDBGrid1"));
        QCOMPARE(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        // Exactly even: 900 - 900 = 0. The total goes blank and the label stays red from the loss
        // before it, so this step has to come after the negative one.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET daftar = 900 WHERE label = '2'"));
        QVERIFY(s->calculate());
        QCOMPARE(s->total_text(QStringLiteral("sum_sood")), QString());
        QCOMPARE(sood->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Back to the seeded value, since the other sale tests use the same card.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET daftar = 700 WHERE label = '2'"));
    }

    // Every print of every screen renders to PDF once its grid has rows.
    void every_print_renders()
    {
        QTemporaryDir dir;
        int printed = 0;
        // Opens a screen, lets fill bring rows into its grids, then prints each form it declares.
        // A failed check in here leaves this lambda only, and the prints it skips are then missing
        // from the count at the end.
        const auto render = [&](const kit::computed_report_decl& d, const std::function<void(kit::computed_report_screen&)>& fill) {
            auto s = open(d);
            fill(*s);
            for (const kit::computed_print& p : d.prints) {
                auto preview = print(*s, p.form);
                QVERIFY2(preview, qPrintable(p.form));
                QVERIFY2(!test::pdf_text(*preview->document(), dir.filePath(p.form + QStringLiteral(".pdf"))).isEmpty(),
                         qPrintable(p.form));
                ++printed;
            }
        };
        const auto nothing = [](kit::computed_report_screen&) {};
        // Gives each card a project and a warehouse, and the rows below name them, so that those
        // two lists have a first entry. These changes are not taken back, which is why the tests
        // of blank totals come earlier.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET projeh = 'C1', stock = 'C1'"));
        test::put_row(*conn_, QStringLiteral("projeh"), {{"company", 1}, {"projeh_code", "C1"}, {"projeh_name", "پروژه"}});
        test::put_row(*conn_, QStringLiteral("stock_stock"), {{"company", 1}, {"serial", "C1"}, {"name", "انبار"}});
        conn_->exec(QStringLiteral("UPDATE amval_asset SET projeh = 'C1', stock = 'C1'"));
        for (const char* form : {"amval_cardex_center", "amval_cardex_projeh", "amval_cardex_stock"})
            render(assets::holdings_report(QString::fromLatin1(form)), nothing);
        // The location screen computes nothing at opening, so it needs its tab and a room first.
        render(assets::holdings_report(QStringLiteral("amval_cardex_mahal")), [](kit::computed_report_screen& s) {
            s.tabs()->setCurrentIndex(4);
            choose(s.named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("place"), QStringLiteral("اتاق يك"));
        });
        for (const char* form : {"amval_asset_center", "amval_asset_projeh", "amval_asset_stock"})
            render(assets::depreciation_report(QString::fromLatin1(form)), [](kit::computed_report_screen& s) {
                s.set_input(QStringLiteral("mah"), QStringLiteral("شهريور"));
                s.calculate();
                // Entering the tab fills the detail, whose own print is among the declared ones.
                s.tabs()->setCurrentIndex(1);
            });
        render(assets::rollforward_report(), [](kit::computed_report_screen& s) {
            s.set_input(QStringLiteral("mah"), QStringLiteral("اسفند"));
            s.calculate();
        });
        for (const char* form : {"amval_sood_sale", "amval_sood_asghat"})
            render(assets::disposal_report(QString::fromLatin1(form)), [](kit::computed_report_screen& s) { s.calculate(); });
        // Ten screens, four of holdings, three of depreciation, one roll-forward and two of
        // disposals, give 13 prints together. A print added to or dropped from a declaration
        // changes this number.
        QCOMPARE(printed, 13);
    }

    // A holdings print over three pages and more: its last running total
    // is the screen's total.
    void a_long_holdings_print()
    {
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 1}, {"center_code", "C3"}, {"center_name", "مركز بزرگ"}});
        for (int i = 1; i <= 150; ++i) {
            // Padded to three digits, Q001 to Q150, so the names sort as text in the order of
            // their numbers.
            const QString part = QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0'));
            test::put_row(*conn_, QStringLiteral("stock_part"), {{"company", 1}, {"number", part}, {"name", part}});
            // A part of its own for each card keeps them from being put together in one line, so
            // the print has 150 lines. The prices 1 to 150 add up to 11,325 and the tamam values
            // to 150,000.
            card(qPrintable(QStringLiteral("L") + part), {{"part", part}, {"center", "C3"}, {"kharid_price", i}, {"tamam", 1000}});
        }
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET projeh = 'C3' WHERE center = 'C3'"));
        test::put_row(*conn_, QStringLiteral("projeh"), {{"company", 1}, {"projeh_code", "C3"}, {"projeh_name", "پروژه بزرگ"}});
        // Earlier tests have already opened the project screen. The new project is announced after
        // its row is put and before the screen opens, so that C3 can be found in the list.
        update_tables_status(*conn_, QStringLiteral("projeh"), 1);
        auto s = open(assets::holdings_report(QStringLiteral("amval_cardex_projeh")));
        choose(s->named_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("projeh_code"), QStringLiteral("C3"));
        QCOMPARE(s->total_text(QStringLiteral("sum_tamam")), QStringLiteral("150,000"));
        auto preview = print(*s, QStringLiteral("amval_cardex_projeh_REP"));
        QVERIFY(preview);
        const report_document& doc = *preview->document();
        QVERIFY2(doc.page_count() >= 3, qPrintable(QString::number(doc.page_count())));
        const auto page_has = [&](int page, const QString& text) {
            for (const page_item& i : doc.page(page).items)
                if (i.type == page_item::kind::text && i.text.trimmed() == text)
                    return true;
            return false;
        };
        // Pages count from 0. The full sum belongs on the last page and must be missing from the
        // first, where the running total covers only part of the lines.
        QVERIFY(page_has(doc.page_count() - 1, QStringLiteral("150,000")));
        QVERIFY(page_has(doc.page_count() - 1, s->total_text(QStringLiteral("sum_kharid"))));
        QVERIFY(!page_has(0, QStringLiteral("150,000")));
        // Takes the 150 cards out again; their parts, the centre and the project stay.
        conn_->exec(QStringLiteral("DELETE FROM amval_sanad WHERE center = 'C3'"));
    }

    // A range of more cards than a page: the grid reads its first page,
    // the totals are over every card, and the print and the shown rows
    // take every card, the pages not read yet too.
    void a_long_range_is_read_a_page_at_a_time()
    {
        // Has to be more than the grid reads at once, or the check that it holds fewer rows than
        // there are cards would fail.
        constexpr int cards = 700;
        for (int i = 1; i <= cards; ++i)
            card(qPrintable(QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'))),
                 {{"part", "P1"}, {"tamam", 10}, {"daftar", 4}, {"sale", 1}, {"sale_date", "1402/11/01"}, {"sale_price", 9},
                  {"sale_money", 1}});
        auto s = open(assets::disposal_report(QStringLiteral("amval_sood_sale")));
        // The range takes in 1402/11/01, when all these cards are sold, and leaves out card 2,
        // sold on 1402/05/01. The totals are then exact multiples of 700.
        s->set_input(QStringLiteral("mdate1"), QStringLiteral("1402/10/01"));
        s->set_input(QStringLiteral("mdate2"), QStringLiteral("1402/12/29"));
        QVERIFY(s->calculate());
        kit::data_grid* grid = s->named_grid(QStringLiteral("SSDBGrid1"));
        QVERIFY2(grid->row_count() > 0 && grid->row_count() < cards, qPrintable(QString::number(grid->row_count())));
        QCOMPARE(shown(grid, 0, QStringLiteral("label")), QStringLiteral("S0001"));
        // Per card the sale is 9 - 1 = 8 and the result 8 - 4 = 4; over 700 cards that is 5,600
        // and 2,800, with 7,000 for tamam.
        QCOMPARE(shown(grid, 0, QStringLiteral("sale")), QStringLiteral("8"));
        QCOMPARE(shown(grid, 0, QStringLiteral("sood")), QStringLiteral("4"));
        QCOMPARE(s->total_text(QStringLiteral("sum_tamam")), QStringLiteral("7,000"));
        QCOMPARE(s->total_text(QStringLiteral("sum_sale")), QStringLiteral("5,600"));
        QCOMPARE(s->total_text(QStringLiteral("sum_sood")), QStringLiteral("2,800"));
        auto preview = print(*s, QStringLiteral("amval_sood_sale_REP"));
        QVERIFY(preview);
        const QStringList texts = printed_texts(*preview->document());
        // The last card is beyond the page the grid has read, so finding it shows that the print
        // does not stop at the grid's rows.
        QVERIFY(texts.contains(QStringLiteral("S0700")));
        QVERIFY(texts.contains(QStringLiteral("7,000")));
        const std::vector<QVariantMap> rows = s->shown_rows(QStringLiteral("SSDBGrid1"));
        QCOMPARE(int(rows.size()), cards);
        QCOMPARE(rows.back().value(QStringLiteral("label")).toString(), QStringLiteral("S0700"));
        // shown_rows gives values, not display text, so the result is compared as a number.
        QCOMPARE(rows.back().value(QStringLiteral("sood")).toLongLong(), qint64(4));
        // Computed again: the first page of the new rows.
        s->set_input(QStringLiteral("mdate1"), QStringLiteral("1402/12/01"));
        QVERIFY(s->calculate());
        // The new range starts after the day of the sales. None of the rows read before may remain
        // in the grid.
        QCOMPARE(grid->row_count(), 0);
        QCOMPARE(s->total_text(QStringLiteral("sum_tamam")), QStringLiteral("0"));
        // The labels of the seeded cards are plain digits, so the pattern takes out just the cards
        // of this test.
        conn_->exec(QStringLiteral("DELETE FROM amval_sanad WHERE label LIKE 'S%'"));
    }

    // The sale and the roll-forward printed after their boxes changed: the
    // headers show what the rows were computed with.
    void prints_echo_the_computed_inputs()
    {
        auto sale = open(assets::disposal_report(QStringLiteral("amval_sood_sale")));
        sale->set_input(QStringLiteral("mdate1"), QStringLiteral("1402/04/01"));
        QVERIFY(sale->calculate());
        // Changed without calculating, so the box and the computed rows now disagree on the start
        // date.
        sale->set_input(QStringLiteral("mdate1"), QStringLiteral("1402/12/01"));
        auto preview = print(*sale, QStringLiteral("amval_sood_sale_REP"));
        QVERIFY(preview);
        QStringList texts = printed_texts(*preview->document());
        QVERIFY2(texts.contains(QStringLiteral("1402/04/01")), qPrintable(texts.join(u'|')));
        QVERIFY(!texts.contains(QStringLiteral("1402/12/01")));

        auto roll = open(assets::rollforward_report());
        roll->set_input(QStringLiteral("mah"), QStringLiteral("مهر"));
        QVERIFY(roll->calculate());
        roll->set_input(QStringLiteral("mah"), QStringLiteral("دي"));
        preview = print(*roll, QStringLiteral("amval_moein_tafsili_rep"));
        QVERIFY(preview);
        texts = printed_texts(*preview->document());
        QVERIFY(texts.contains(QStringLiteral("مهر")));
        // contains() compares whole items, so these two letters inside a longer word do not count.
        QVERIFY(!texts.contains(QStringLiteral("دي")));
    }

    // The roll-forward prints its grouped header over the column captions.
    void rollforward_grouped_header()
    {
        auto s = open(assets::rollforward_report());
        s->set_input(QStringLiteral("mah"), QStringLiteral("اسفند"));
        QVERIFY(s->calculate());
        auto preview = print(*s, QStringLiteral("amval_moein_tafsili_rep"));
        QVERIFY(preview);
        const QStringList texts = printed_texts(*preview->document());
        // The captions are narrow literals holding UTF-8, hence fromUtf8 for the comparison and
        // the bare literal as the failure message.
        for (const char* caption : {"قيمت تمام شده", "استهلاك", "ارزش دفتري", "اول دوره و طي دوره", "اسفند"})
            QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
        // Card 1 and its depreciation are booked on account 81, so the number is in the data and
        // its absence from the print means something.
        QVERIFY(!texts.contains(QStringLiteral("81")));   // no account number
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the .moc include has to follow it here.
KAVON_DB_TEST_MAIN(tst_asset_report_screens)
#include "tst_asset_report_screens.moc"
