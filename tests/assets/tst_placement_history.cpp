// The placement history on the engine under test: the cards in label
// order with the current card's placements in their order, searched as the
// screen opens over the range of the dates of use, the class filter
// leaving out cards without an item, the settings row read and never made,
// and the print of one card's placements.
#include <QTemporaryDir>
#include <QtTest>

#include "assets/books/placement_history.h"
#include "database/connection.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date_edit.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/assets/book_rows.h"
#include "tests/support/admin_session.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The tables are made once and refilled by init before each test and each data row, so a test may
// add settings or accounts without removing them. The shared start is four cards, three of them
// finalised, and three placements that all belong to card 20.
class tst_placement_history : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    // The name is derived from the label, so card 20 is named N20, the text the print test looks
    // for. Every card gets account M1, and a card counts as finalised unless final is passed as
    // "0".
    void card(const char* label, const char* date, const char* part, const char* final = "1")
    {
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"label", label}, {"company", 1}, {"final", final}, {"date", date}, {"part", part},
                       {"label_name", QStringLiteral("N") + QString::fromLatin1(label)}, {"moein", "M1"}});
    }
    // All placements share one date, so a test on their order can rest on radif alone.
    void placement(const char* label, int radif, const char* room)
    {
        test::put_row(*conn_, QStringLiteral("amval_situation"),
                      {{"label", label}, {"company", 1}, {"radif", radif}, {"room", room}, {"date", "1402/01/01"}});
    }
    // The screen searches as it opens, so settings and other rows that should affect the first
    // list must be stored before this call.
    std::unique_ptr<kit::book_screen> open()
    {
        return std::make_unique<kit::book_screen>(assets::placement_history(), current_login());
    }
    static QStringList labels(kit::book_screen& screen) { return test::listed_labels(screen); }
    static QString date_box(kit::book_screen& screen, const char* box)
    {
        return screen.panel()->box_as<persian_date_edit>(QString::fromLatin1(box))->date_text();
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_situation", "amval_setup", "amval_moein", "stock_part",
                                 "list_group", "tables_status", "printer_driver"});
        data_root::set(test::temp_data_root());
    }

    void init()
    {
        fixture_.wipe();
        // The class row's explain and the tabag of item P1 hold the same text T1, the value the
        // class filter test fills in.
        test::put_row(*conn_, QStringLiteral("list_group"),
                      {{"company", 1}, {"code", 15}, {"radif", "1"}, {"number", "1"}, {"explain", QStringLiteral("T1")}});
        test::put_row(*conn_, QStringLiteral("stock_part"), {{"company", 1}, {"number", "P1"}, {"name", u("ميز")}, {"tabag", "T1"}});
        // The labels differ in length to show that they sort as text: 100, 20, 3. Sorted as
        // numbers they would come as 3, 20, 100.
        card("20", "1402/05/01", "P1");
        card("100", "1401/01/01", "");
        // No stock_part row has the number P9, so this card has no item either, just like card 100
        // with its empty part.
        card("3", "1403/01/01", "P9");
        card("9", "1400/01/01", "", "0");   // not finalised: its date still counts for the range
        // Stored as 3, 1, 2, so rows listed in the order of insertion would not pass for rows
        // ordered by radif.
        placement("20", 3, "R3");
        placement("20", 1, "R1");
        placement("20", 2, "R2");
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    // Searched at opening: the cards by label, the current card's
    // placements by their order; no settings row made.
    void opens_searched()
    {
        auto screen = open();
        QCOMPARE(labels(*screen), (QStringList{"100", "20", "3"}));
        // This date comes from card 9, which is missing from the list above because it is not
        // finalised. Over the listed cards alone the range would begin at 1401/01/01.
        QCOMPARE(date_box(*screen, "mdate1"), QStringLiteral("1400/01/01"));
        QCOMPARE(date_box(*screen, "mdate2"), QStringLiteral("1403/01/01"));
        // Row 1 of 100, 20, 3 is card 20, the one card with placements; the lines grid follows the
        // current card.
        test::go_to(*screen, 1);
        kit::data_grid* lines = screen->lines_grid();
        QStringList rooms;
        for (int r = 0; r < lines->row_count(); ++r)
            rooms << lines->model()->index(r, lines->column_of_field(QStringLiteral("room"))).data().toString();
        QCOMPARE(rooms, (QStringList{"R1", "R2", "R3"}));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT company FROM amval_setup")).size(), size_t(0));
        // A card without placements prints nothing; one with them prints
        // its label and name in the header.
        report_context context;
        // Row 0 is card 100, which has no placements, so the print call must return null.
        test::go_to(*screen, 0);
        QVERIFY(!assets::show_placement_print(*screen, context));
        test::go_to(*screen, 1);
        // The caller owns the returned window, and the unique_ptr deletes it when the test ends,
        // also when a check returns early.
        std::unique_ptr<QWidget> window(assets::show_placement_print(*screen, context));
        auto* preview = qobject_cast<report_preview*>(window.get());
        QVERIFY(preview);
        QTemporaryDir dir;
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("places.pdf")));
        QVERIFY2(text.contains(QStringLiteral("N20")) && text.contains(QStringLiteral("R2")), qPrintable(text));
    }

    // check_date_report 0 offers the largest date of use alone.
    void only_the_last_date()
    {
        test::put_row(*conn_, QStringLiteral("amval_setup"), {{"company", 1}, {"check_date_report", 0}});
        auto screen = open();
        // The largest of the four dates is 1403/01/01, on card 3. With the lower end moved up to
        // it, cards 100 and 20 fall out of the range.
        QCOMPARE(date_box(*screen, "mdate1"), QStringLiteral("1403/01/01"));
        QCOMPARE(labels(*screen), QStringList{"3"});
    }

    // The boxes column is a flat list of box name and value in turn, so one row can fill several
    // boxes.
    void filters_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("listed");
        // Only card 20 reaches class T1, through item P1. Card 100 has no part, and card 3 names a
        // part that is not in stock_part.
        QTest::newRow("class: cards without that item left out") << QStringList{"mtabag", "T1"} << QStringList{"20"};
        QTest::newRow("account alone: cards without item too") << QStringList{"moein_list", "code:M1"}
                                                              << QStringList{"100", "20", "3"};
        // Card 20 is dated 1402/05/01, inside the range; 1401/01/01 and 1403/01/01 lie on either
        // side of it.
        QTest::newRow("dates") << QStringList{"mdate1", "1402/01/01", "mdate2", "1402/12/29"} << QStringList{"20"};
    }

    void filters()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, listed);
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 1}, {"number", "M1"}, {"name", u("اثاثه")}});
        auto screen = open();
        for (int i = 0; i + 1 < boxes.size(); i += 2)
            QVERIFY2(test::fill(*screen, boxes[i], boxes[i + 1]), qPrintable(boxes[i]));
        // The list still holds the result of the search at opening, so the filled boxes count only
        // after a new search.
        QVERIFY(screen->calculate());
        QCOMPARE(labels(*screen), listed);
    }
};

KAVON_DB_TEST_MAIN(tst_placement_history)
#include "tst_placement_history.moc"
