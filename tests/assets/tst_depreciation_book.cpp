// The depreciation book on the engine under test: each filter alone over
// one small set of cards, the year's depreciation summed per card from its
// rows (a card without any blank), the sum of the book values under the
// list, the two written-off boxes excluding each other, and its print with
// page and running totals.
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

#include "assets/books/depreciation_book.h"
#include "database/connection.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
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

// The cards are inserted once in initTestCase() and no test adds or changes any, so the expected
// lists and sums all rest on that one set. Changing a card there means working out the figures of
// every filter again.
class tst_depreciation_book : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    // By default a card belongs to company 1 and is final "1", which is what the book lists. The
    // two cards that depart from this are there to be left out.
    void card(const QString& label, const test::row_values& more, short company = 1, const char* final = "1")
    {
        test::asset_card_row(*conn_, label, more, company, final);
    }
    // Adds one depreciation row. A label may have several, and the book is expected to add them
    // up.
    void depreciation(const QString& label, qint64 amount, short company = 1)
    {
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{QStringLiteral("label"), label}, {QStringLiteral("company"), company}, {QStringLiteral("asset"), amount}});
    }
    // Gives each test a screen of its own with empty filters. It reads current_login(), so init()
    // must have set the login first.
    std::unique_ptr<kit::book_screen> open()
    {
        return std::make_unique<kit::book_screen>(assets::depreciation_book(), current_login());
    }
    static QStringList labels(kit::book_screen& screen) { return test::listed_labels(screen); }
    // Gives the text a person would see: the column's delegate formats the value when there is
    // one, otherwise the model's value is used as it is. Without the delegate step the blanks for
    // zero and the "2,000" could not be checked. The column is found by field name, so moving
    // columns does no harm.
    static QString cell(kit::book_screen& screen, int r, const char* field)
    {
        kit::data_grid* grid = screen.grid();
        const int c = grid->column_of_field(QString::fromLatin1(field));
        const QModelIndex i = grid->model()->index(r, c);
        if (auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(c)))
            return d->displayText(i.data(), QLocale());
        return i.data().toString();
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_asset", "amval_moein", "list_group", "tables_status", "center", "center_setup", "projeh_setup", "stock_setup",
                                 "projeh", "printer_driver"});
        data_root::set(test::temp_data_root());
        // The centre, account and class that card 100 refers to, so that the filter boxes for them
        // have something to choose.
        test::put_row(*conn_, QStringLiteral("center"), {{"center_code", "C1"}, {"center_name", u("مركز يك")}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 1}, {"number", "M1"}, {"name", u("اثاثه")}});
        test::put_row(*conn_, QStringLiteral("list_group"),
                      {{"company", 1}, {"code", 15}, {"radif", "1"}, {"number", "1"}, {"explain", QStringLiteral("T1")}});
        // The one card with a class, method, account, notes and centre, so each of those filters
        // must list it alone with the sum 500.
        card(QStringLiteral("100"), {{"date", "1402/01/10"}, {"part", "12"}, {"tabag", "T1"}, {"moein", "M1"},
                                     {"attach", u("ميز نو")}, {"center", "C1"}, {"daftar", 500}, {"asghat_price", 100},
                                     {"tamam", 2000}, {"ravash", u("مستقيم")}});
        // Book value and asghat_price are both 100, which makes the card written off. Its label
        // sorts between "100" and "101" as text.
        card(QStringLiteral("1000"), {{"part", "120"}, {"daftar", 100}, {"asghat_price", 100}, {"sale", 1}, {"tamam", 1000}});
        // Written off at zero: 0 equals 0. It has no depreciation rows, so its yearly sum must
        // come out blank.
        card(QStringLiteral("101"), {{"part", "12A"}, {"daftar", 0}, {"asghat_price", 0}, {"date", "1403/05/01"}});
        // The item code contains "12" but does not begin with it, which tells a search by
        // beginning from a search anywhere.
        card(QStringLiteral("30"), {{"part", "312"}, {"daftar", 40}, {"asghat_price", 10}, {"mafgod", 1}});
        // This card is not final and the next belongs to company 2. Each has a book value of 1, so
        // listing either by mistake would turn the total 640 into 641.
        card(QStringLiteral("110"), {{"daftar", 1}}, 1, "0");
        card(QStringLiteral("100"), {{"daftar", 1}}, 2);
        // Card 100 gets 300 + 200 = 500. The 999 of company 2 has the same label and would make it
        // 1499 if the company were not compared.
        depreciation(QStringLiteral("100"), 300);
        depreciation(QStringLiteral("100"), 200);
        depreciation(QStringLiteral("1000"), 70);
        depreciation(QStringLiteral("100"), 999, 2);
        depreciation(QStringLiteral("110"), 5);
    }

    void init()
    {
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    void filters_data()
    {
        // Boxes are written flat, as name and value in turn. An empty list means a search without
        // filters.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("sum");
        // Labels are ordered as text, hence 1000 before 101 and 30 last. The sum is 500 + 100 + 0
        // + 40 = 640.
        QTest::newRow("none") << QStringList{} << QStringList{"100", "1000", "101", "30"} << "640";
        QTest::newRow("300 to 200 finds none") << QStringList{"mlabel1", "300", "mlabel2", "200"} << QStringList{} << "0";
        QTest::newRow("100 to 99: 99 sorts after 100") << QStringList{"mlabel1", "100", "mlabel2", "99"}
                                                       << QStringList{"100", "1000", "101", "30"} << "640";
        // As text "1000" lies between "100" and "101", while "30" comes after both. The sum is 500
        // + 100 + 0 = 600.
        QTest::newRow("100 to 101 takes 1000") << QStringList{"mlabel1", "100", "mlabel2", "101"}
                                               << QStringList{"100", "1000", "101"} << "600";
        QTest::newRow("from-label alone") << QStringList{"mlabel1", "101"} << QStringList{"101", "30"} << "40";
        // Cards 1000 and 30 were given no date, so a lower bound leaves them out and the upper
        // bound in the next row lets them in.
        QTest::newRow("from-date: the empty mask fails") << QStringList{"mdate1", "1402/01/01"} << QStringList{"100", "101"}
                                                         << "500";
        // Card 101, dated 1403/05/01, drops out, but its book value is 0 and the sum stays 640.
        // Here the list, not the sum, shows that the filter worked.
        QTest::newRow("to-date: the empty mask passes") << QStringList{"mdate2", "1402/12/29"}
                                                        << QStringList{"100", "1000", "30"} << "640";
        QTest::newRow("item code begins") << QStringList{"mpart", "12"} << QStringList{"100", "1000", "101"} << "600";
        QTest::newRow("class") << QStringList{"mtabag", "T1"} << QStringList{"100"} << "500";
        QTest::newRow("method") << QStringList{"mravash", u("مستقيم")} << QStringList{"100"} << "500";
        QTest::newRow("account") << QStringList{"moein_list", "code:M1"} << QStringList{"100"} << "500";
        QTest::newRow("notes") << QStringList{"mattach", u("نو")} << QStringList{"100"} << "500";
        QTest::newRow("centre") << QStringList{"center_list", "code:C1"} << QStringList{"100"} << "500";
        // Keeps the cards whose book value is above asghat_price: 500 over 100 and 40 over 10,
        // together 540.
        QTest::newRow("not written off") << QStringList{"with_daftar", "1"} << QStringList{"100", "30"} << "540";
        QTest::newRow("written off: equal counts") << QStringList{"out_daftar", "1"} << QStringList{"1000", "101"} << "100";
        QTest::newRow("sold") << QStringList{"msale", "1"} << QStringList{"1000"} << "100";
        QTest::newRow("lost") << QStringList{"mmafgod", "1"} << QStringList{"30"} << "40";
        // The two boxes are joined by "and": the one sold card does not count as at hand, so
        // nothing is left.
        QTest::newRow("at hand and sold: none") << QStringList{"mexist", "1", "msale", "1"} << QStringList{} << "0";
    }

    void filters()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, listed);
        QFETCH(QString, sum);
        auto screen = open();
        // Takes the boxes two at a time; a box that cannot be filled fails the test under its own
        // name.
        for (int i = 0; i + 1 < boxes.size(); i += 2)
            QVERIFY2(test::fill(*screen, boxes[i], boxes[i + 1]), qPrintable(boxes[i]));
        QVERIFY(screen->calculate());
        QCOMPARE(labels(*screen), listed);
        // The sum follows the first page, summed beside the window.
        QTRY_COMPARE(screen->total_label()->text(), sum);
        // A search that finds nothing must stay silent too, so this holds for the empty results as
        // well.
        QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(dialogues_.shown.join('\n')));
    }

    // A search made while the sum of the one before is still under way
    // shows its own sum, never the earlier one, and the list stays.
    void later_search_sum()
    {
        auto screen = open();
        QVERIFY(screen->calculate());
        QVERIFY(test::fill(*screen, QStringLiteral("msale"), QStringLiteral("1")));
        // The first search would give 640 and this one gives 100, so a late result of the first
        // would be seen on the label.
        QVERIFY(screen->calculate());
        QTRY_COMPARE(screen->total_label()->text(), QStringLiteral("100"));
        // The right sum may appear first and be overwritten afterwards, so the label is read again
        // after a pause.
        QTest::qWait(200);
        QCOMPARE(screen->total_label()->text(), QStringLiteral("100"));
        QCOMPARE(labels(*screen), QStringList{QStringLiteral("1000")});
        // Cleared while a sum is under way: "0" stays.
        screen->clear();
        // Every listed label sorts after "1", so this search has a sum other than zero to deliver,
        // and a "0" at the end means it was dropped.
        QVERIFY(test::fill(*screen, QStringLiteral("mlabel1"), QStringLiteral("1")));
        QVERIFY(screen->calculate());
        screen->clear();
        // A fixed wait is needed: the label already reads "0" after clearing, so a retrying
        // comparison would pass at once and prove nothing.
        QTest::qWait(300);
        QCOMPARE(screen->total_label()->text(), QStringLiteral("0"));
    }

    // The year's depreciation of each card from its own rows; zeros blank.
    void summed_depreciation()
    {
        auto screen = open();
        QVERIFY(screen->calculate());
        // Rows 0, 1 and 2 are the cards 100, 1000 and 101, in the text order of their labels.
        QCOMPARE(cell(*screen, 0, "sum_asset"), QStringLiteral("500"));
        QCOMPARE(cell(*screen, 1, "sum_asset"), QStringLiteral("70"));
        QCOMPARE(cell(*screen, 2, "sum_asset"), QString());
        QCOMPARE(cell(*screen, 2, "daftar"), QString());
        QCOMPARE(cell(*screen, 0, "tamam"), QStringLiteral("2,000"));
    }

    // The two written-off boxes exclude each other; clearing empties all.
    void written_off_boxes()
    {
        auto screen = open();
        auto* with = screen->panel()->box_as<QCheckBox>(QStringLiteral("with_daftar"));
        auto* out = screen->panel()->box_as<QCheckBox>(QStringLiteral("out_daftar"));
        with->setChecked(true);
        // Ticking the second box must untick the first by itself; no search is needed for that.
        out->setChecked(true);
        QVERIFY(!with->isChecked());
        QVERIFY(screen->calculate());
        screen->clear();
        QVERIFY(!out->isChecked());
        QCOMPARE(screen->rows()->rowCount(), 0);
        QCOMPARE(screen->total_label()->text(), QStringLiteral("0"));
    }

    // The print: the five totals of the rows, the added value unformatted.
    void print()
    {
        report_context context;
        context.title_lookup = [](const QString&) { return u("دفتر استهلاك اموال"); };
        auto screen = open();
        // Before a search there are no rows to print, and the call gives null instead of a window.
        QVERIFY(!assets::show_depreciation_book_print(*screen, context));
        QVERIFY(screen->calculate());
        // The returned window is held by the unique_ptr, which deletes it when the test ends, also
        // after a failed check.
        std::unique_ptr<QWidget> window(assets::show_depreciation_book_print(*screen, context));
        auto* preview = qobject_cast<report_preview*>(window.get());
        QVERIFY(preview);
        // The title is the looked-up name with "گزارش" put before it.
        QCOMPARE(preview->form().title(), u("گزارش دفتر استهلاك اموال"));
        QTemporaryDir dir;
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("book.pdf")));
        // The costs are 2,000 + 1,000, the yearly depreciation 500 + 70 and the book values 500 +
        // 100 + 0 + 40. The 5 booked on the unlisted card 110 would make the second figure 575.
        QVERIFY2(text.contains(QStringLiteral("3,000")), qPrintable(text));   // the costs
        QVERIFY2(text.contains(QStringLiteral("570")), qPrintable(text));     // the year's depreciation
        QVERIFY2(text.contains(QStringLiteral("640")), qPrintable(text));     // the book values
    }
};

KAVON_DB_TEST_MAIN(tst_depreciation_book)
#include "tst_depreciation_book.moc"
