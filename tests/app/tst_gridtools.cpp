/*
 * Checks the search, filter, sum, sort and chart actions on a data grid, and the toolbar that
 * starts them, against a small in-memory register. A typical test builds the register, chooses a
 * column, runs one action and reads the outcome back through the grid's proxy, its selection or
 * the messages caught by the dialogue recorder. Search and filter take their phrase and options
 * from one shared search state, which is reset before a phrase is looked for. A scripted asker
 * stands in for the dialogs and writes into that same state. The later tests open a main window
 * and the real search dialog.
 */
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/gridtools/grid_chart.h"
#include "database/amount_range.h"
#include "app/gridtools/grid_search.h"
#include "app/gridtools/grid_tools.h"
#include "app/gridtools/search_dialogs.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/screen_view.h"
#include "services/login_state.h"
#include "services/reports/namodar.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::gridtools;

namespace {

// code (int), name (text), amount (double or text): the register of the tests.
struct register_rows {
    // Declared before the grid so that it is destroyed after it; the grid never outlives the model
    // it shows.
    QStandardItemModel model;
    kit::data_grid grid{QStringLiteral("SSDBGrid1")};

    explicit register_rows(const QList<QVariantList>& rows)
    {
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({QStringLiteral("کد"), QStringLiteral("نام"), QStringLiteral("مبلغ")});
        for (const QVariantList& row : rows) {
            QList<QStandardItem*> items;
            for (const QVariant& v : row) {
                auto* item = new QStandardItem;
                // The variant is stored with its own type: an int stays an int, a text amount
                // stays text and an empty QVariant stays an empty cell. The number, text and sum
                // tests depend on these differences.
                item->setData(v, Qt::EditRole);
                items << item;
            }
            model.appendRow(items);
        }
        grid.set_source(&model);
    }
    // Reads column 1 through the proxy, so the list follows the current filter and sort rather
    // than the order of the model.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < grid.row_count(); ++r)
            out << grid.proxy()->value(r, 1).toString();
        return out;
    }
};

QList<QVariantList> sample()
{
    // The rows carry the edge cases: code 12 occurs twice, "abc" occurs in both letter cases, one
    // amount is text with a separator and a unit, one is empty and one is zero. Expected row
    // numbers in the tests are positions in this list, so a change of order here breaks them.
    return {{5, QStringLiteral("کتاب فارسي"), 50000.0},
            {12, QStringLiteral("دفتر abc"), 2308.614},
            {120, QStringLiteral("کتاب عربي"), QStringLiteral("1,000 ريال")},
            {312, QStringLiteral("مداد ABC"), QVariant()},
            {12, QStringLiteral("خودکار آبي"), 0.0}};
}

// Answers the dialogs with the phrases in turn, then as Esc would.
struct scripted_phrases {
    QStringList phrases;
    // Counts every call, the refusing one included: a script of two phrases that runs to its end
    // leaves 3 here.
    int asked = 0;
    std::function<void()> between{}; // runs before each answer
    // The returned function keeps a pointer to this object, so the script must live until the
    // search or filter loop has returned.
    phrase_asker asker()
    {
        return [this](search_dialog::kind) {
            if (between)
                between();
            if (asked >= phrases.size()) {
                ++asked;
                return false;   // Esc: the state stays as it was
            }
            // The phrase is stored raw, as typed. Normalising it is left to the loop under test.
            search_state& s = shared_search_state();
            s.answer = 1;
            s.phrase = phrases[asked++];
            return true;
        };
    }
};

void reset_state(int start = 2, bool combined = false, bool all_words = false)
{
    search_state& s = shared_search_state();
    // The state is shared by the whole process, so a fresh value is assigned first; otherwise the
    // phrase and answer of an earlier test would leak into this one.
    s = search_state{};
    s.start = start;
    s.combined = combined;
    s.all_words = all_words;
}

} // namespace

class tst_gridtools : public QObject {
    Q_OBJECT
    test::dialogue_recorder dialogues_;
    // Refers into the recorder, which is declared above it, so the tests read the live list of
    // messages and not a copy.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

private slots:
    // Qt Test runs init and cleanup around each test function and around each data row, so
    // messages are recorded row by row.
    void init() { dialogues_.start(); }
    void cleanup() { dialogues_.stop(); }

    void normalises_phrase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QStringList>("words");
        // Leading blanks go, inner runs shrink to one blank and a single blank is left at the end.
        // At most three words are taken, so "d" stays in the phrase but is missing from the words.
        QTest::newRow("blanks") << "  a  b   c d " << "a b c d " << QStringList{"a", "b", "c"};
        // An apostrophe is dropped without leaving a blank, so "it's" stays one word. Unused word
        // places are filled with empty strings.
        QTest::newRow("apostrophes") << "it's o'k" << "its ok " << QStringList{"its", "ok", ""};
        // Even an empty phrase normalises to one blank, so "nothing typed" is a single blank after
        // this step and not an empty string.
        QTest::newRow("empty") << "" << " " << QStringList{"", "", ""};
        QTest::newRow("blanks only") << "    " << " " << QStringList{"", "", ""};
        // The Arabic forms of the letters are not turned into the Persian ones.
        QTest::newRow("letters as typed") << "كتاب  يك" << "كتاب يك " << QStringList{"كتاب", "يك", ""};
        QTest::newRow("wildcards kept") << "1_0 %a" << "1_0 %a " << QStringList{"1_0", "%a", ""};
    }
    void normalises_phrase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normalised);
        QFETCH(QStringList, words);
        QCOMPARE(normalise_phrase(typed), normalised);
        QCOMPARE(phrase_words(normalise_phrase(typed)), words);
    }

    void searches_number_or_text_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("combined");
        QTest::addColumn<bool>("all_words");
        QTest::addColumn<int>("found");
        QTest::newRow("number equals, not contains") << 0 << "120" << false << false << 2;
        // The leading digits give 312, which is the code in row 3; the letters after them are
        // ignored.
        QTest::newRow("number from leading digits") << 0 << "312abc" << false << false << 3;
        QTest::newRow("number absent") << 0 << "7" << false << false << -1;
        // The normalised phrase is "ABC " with a blank at its end, yet it finds "دفتر abc", which
        // ends without one. The closing blank is therefore not part of what a cell must contain.
        QTest::newRow("text contains, case ignored") << 1 << "ABC" << false << false << 1;
        // The underscore matches one character, here the blank between the two words of row 2.
        QTest::newRow("text wildcard") << 1 << "کتاب_عربي" << false << false << 2;
        QTest::newRow("text whole phrase needs the blank") << 1 << "کتابعربي" << false << false << -1;
        // The words may stand in any order. Row 0 has only "کتاب", so the first row with both is
        // row 2.
        QTest::newRow("words AND") << 1 << "عربي کتاب" << true << true << 2;
        // One word is enough: "دفتر" matches row 1 before "مداد" would match row 3, and the row
        // order decides, not the word order.
        QTest::newRow("words OR") << 1 << "مداد دفتر" << true << false << 1;
        // The word search minds the letter case, unlike the whole phrase search: it passes over
        // "abc" in row 1 and stops at "ABC" in row 3.
        QTest::newRow("words case kept") << 1 << "ABC" << true << true << 3;
    }
    void searches_number_or_text()
    {
        QFETCH(int, column);
        QFETCH(QString, phrase);
        QFETCH(bool, combined);
        QFETCH(bool, all_words);
        QFETCH(int, found);
        register_rows reg(sample());
        reset_state(2, combined, all_words);
        shared_search_state().phrase = normalise_phrase(phrase);
        QCOMPARE(search_step(reg.grid, column, shared_search_state()), found);
        if (found >= 0) {
            QVERIFY(reg.grid.selectionModel()->isRowSelected(found, QModelIndex()));
            QCOMPARE(reg.grid.current_row(), found);
        } else {
            // A miss returns -1, leaves the grid on its last row and selects nothing.
            QCOMPARE(reg.grid.current_row(), reg.grid.row_count() - 1);
            QVERIFY(!reg.grid.selectionModel()->hasSelection());
        }
    }

    void two_finds_leave_both_rows_selected()
    {
        register_rows reg(sample());
        reg.grid.choose_column(1);
        reset_state(2);
        scripted_phrases script{{QStringLiteral("کتاب"), QStringLiteral("کتاب")}};
        // The second search goes on from the row the first one found.
        script.between = [&] {
            // With one phrase already given, the second is about to be asked for. Left at 2, the
            // search would start over and find row 0 again instead of row 2.
            if (script.asked == 1)
                shared_search_state().start = 1;
        };
        search_grid(reg.grid, script.asker());
        QCOMPARE(script.asked, 3);   // Esc ended the loop
        QVERIFY(reg.grid.selectionModel()->isRowSelected(0, QModelIndex()));
        QVERIFY(reg.grid.selectionModel()->isRowSelected(2, QModelIndex()));
        // The row between the two finds stays unselected, so the second find adds a single row and
        // does not stretch the selection.
        QVERIFY(!reg.grid.selectionModel()->isRowSelected(1, QModelIndex()));
        // The script wrote the phrase without a closing blank; the blank shows that the loop
        // stores the normalised phrase back in the shared state.
        QCOMPARE(shared_search_state().phrase, QStringLiteral("کتاب "));
    }

    void search_needs_a_chosen_column()
    {
        register_rows reg(sample());
        scripted_phrases script{{QStringLiteral("x")}};
        search_grid(reg.grid, script.asker());
        // The column is checked before the dialog would open, so the asker is not called at all
        // and the user sees just the one message.
        QCOMPARE(script.asked, 0);
        QCOMPARE(shown_, QStringList{choose_column_message});
    }

    void filter_replaces_and_clears()
    {
        register_rows reg(sample());
        reg.grid.choose_column(1);
        reset_state();
        QList<QStringList> seen;
        scripted_phrases script{{QStringLiteral("کتاب"), QStringLiteral("ABC"), QStringLiteral("   ")}};
        // Runs before each answer, so each snapshot shows the effect of the phrase before it:
        // seen[0] is the unfiltered grid and seen[3] is the grid after the blanks. Three phrases
        // and the closing Esc make four snapshots.
        script.between = [&] { seen << reg.names(); };
        filter_grid(reg.grid, script.asker());
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[1], QStringList({"کتاب فارسي", "کتاب عربي"}));
        QCOMPARE(seen[2], QStringList({"دفتر abc", "مداد ABC"}));   // replaced, not combined
        QCOMPARE(seen[3].size(), 5);                                 // blanks clear it
        QVERIFY(shown_.isEmpty());
    }

    void filter_words_and_numbers_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("combined");
        QTest::addColumn<bool>("all_words");
        QTest::addColumn<QStringList>("names");
        // The phrase counts as 12, and the filter keeps both rows with that code. Code 120 is left
        // out because numbers are compared as a whole.
        QTest::newRow("number from leading digits") << 0 << "12abc" << false << false
                                                   << QStringList{"دفتر abc", "خودکار آبي"};
        QTest::newRow("words AND") << 1 << "کتاب عربي" << true << true << QStringList{"کتاب عربي"};
        QTest::newRow("words OR") << 1 << "عربي دفتر" << true << false << QStringList{"دفتر abc", "کتاب عربي"};
        // Without combining, the words must stand in the typed order, so the reversed pair matches
        // no row.
        QTest::newRow("whole phrase side by side") << 1 << "عربي کتاب" << false << false << QStringList{};
        // The match may begin inside the cell: "خودکار آبي" has its "ک" in the middle and a "ي"
        // after it.
        QTest::newRow("percent is a wildcard") << 1 << "ک%ي" << false << false
                                              << QStringList{"کتاب فارسي", "کتاب عربي", "خودکار آبي"};
    }
    void filter_words_and_numbers()
    {
        QFETCH(int, column);
        QFETCH(QString, phrase);
        QFETCH(bool, combined);
        QFETCH(bool, all_words);
        QFETCH(QStringList, names);
        register_rows reg(sample());
        reset_state(2, combined, all_words);
        shared_search_state().phrase = normalise_phrase(phrase);
        // True means that the filter was applied, not that rows are left; the row with the
        // reversed words passes here with an empty grid.
        QVERIFY(filter_step(reg.grid, column, shared_search_state()));
        QCOMPARE(reg.names(), names);
    }

    void filter_on_no_rows_refuses_but_clears()
    {
        register_rows reg(sample());
        reg.grid.choose_column(1);
        reset_state();
        // The first phrase matches nothing and empties the grid. The second is then refused with a
        // message, while the empty third one is still accepted and brings all five rows back.
        scripted_phrases script{{QStringLiteral("هيچ"), QStringLiteral("باز"), QStringLiteral("")}};
        filter_grid(reg.grid, script.asker());
        QCOMPARE(shown_, QStringList{phrase_refused_message});
        QCOMPARE(reg.grid.row_count(), 5);
    }

    void sums_underlying_numbers()
    {
        register_rows reg(sample());
        // The exact total is 52309.614, shown with two decimals. The empty cell in row 3 adds
        // nothing.
        reg.grid.choose_column(2);
        // 50000 + 2308.614 + 1 ("1,000 ريال" counts its leading 1) + 0.
        QCOMPARE(sum_grid(reg.grid), QStringLiteral("52,309.61"));
        // The filter is given row numbers of the source model. Hiding row 2 takes away the 1 from
        // its text amount, which shows that the sum covers visible rows only.
        reg.grid.proxy()->set_row_filter([](const QAbstractItemModel&, int row) { return row != 2; });
        QCOMPARE(sum_grid(reg.grid), QStringLiteral("52,308.61"));
        QCOMPARE(shown_.last(), QStringLiteral("52,308.61"));
        QCOMPARE(reg.grid.current_row(), 0);   // left on the first row
    }

    // A column of whole amounts adds up exactly at the widest amounts (a
    // double holds none of these totals), and a total past an amount's
    // range is said so, never wrapped.
    void sums_the_widest_amounts_exactly_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<QString>("total");
        // Near these totals neighbouring doubles lie 256 apart, so a sum through double could not
        // end in 997. The cells are 64-bit integers and must be added as such.
        QTest::newRow("two of the widest") << QList<QVariantList>{{1, QStringLiteral("الف"), 999999999999999999LL},
                                                                 {2, QStringLiteral("ب"), 999999999999999998LL}}
                                           << QStringLiteral("1,999,999,999,999,999,997.0");
        // The empty cell must not push the column over to double arithmetic: 999999999999999999
        // less 1 still comes out to the last digit.
        QTest::newRow("with an empty cell") << QList<QVariantList>{{1, QStringLiteral("الف"), 999999999999999999LL},
                                                                  {2, QStringLiteral("ب"), QVariant()},
                                                                  {3, QStringLiteral("ج"), -1LL}}
                                            << QStringLiteral("999,999,999,999,999,998.0");
        // The first amount is the largest signed 64-bit value, so adding 1 overflows. The result
        // is then the range message in place of a number.
        QTest::newRow("past the range") << QList<QVariantList>{{1, QStringLiteral("الف"), 9223372036854775807LL},
                                                              {2, QStringLiteral("ب"), 1LL}}
                                        << amount_range_text;
    }
    void sums_the_widest_amounts_exactly()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QString, total);
        register_rows reg(rows);
        reg.grid.choose_column(2);
        QCOMPARE(sum_grid(reg.grid), total);
    }

    void sums_an_empty_grid_to_zero()
    {
        register_rows reg({});
        reg.grid.choose_column(2);
        // With no rows there is still an answer: the zero is both returned and shown.
        QCOMPARE(sum_grid(reg.grid), QStringLiteral("0.0"));
        QCOMPARE(shown_, QStringList{"0.0"});
    }

    void sorts_up_then_down()
    {
        register_rows reg(sample());
        reg.grid.choose_column(0);
        sort_grid_by_choice(reg.grid, Qt::AscendingOrder);
        // The codes are compared as numbers, since as text 12 would come before 5. Rows 1 and 4
        // share code 12 and keep their source order.
        QCOMPARE(reg.grid.proxy()->visible_rows(), (std::vector<int>{0, 1, 4, 2, 3}));
        sort_grid_by_choice(reg.grid, Qt::DescendingOrder);
        // Only the two ends are checked, so the order of the equal codes in a descending sort is
        // left open.
        QCOMPARE(reg.grid.proxy()->visible_rows().front(), 3);
        QCOMPARE(reg.grid.proxy()->visible_rows().back(), 0);
        // The filter stays under a new sort.
        reg.grid.proxy()->set_row_filter([](const QAbstractItemModel&, int row) { return row != 3; });
        sort_grid_by_choice(reg.grid, Qt::AscendingOrder);
        QCOMPARE(reg.grid.proxy()->visible_rows(), (std::vector<int>{0, 1, 4, 2}));
    }

    void chart_refuses_the_same_column_twice()
    {
        register_rows reg(sample());
        bool asked = false;
        const bool drawn = chart_grid(reg.grid, QStringLiteral("دفتر"),
                                      [&](const QStringList& captions, const QString& title, chart_choices& out) {
                                          asked = true;
                                          // QCOMPARE does a bare return when it fails, which does
                                          // not fit a lambda that returns bool. The inner lambda
                                          // takes that return, so the outer one carries on and
                                          // still answers.
                                          [&] { QCOMPARE(captions.size(), 3); QCOMPARE(title, QStringLiteral("دفتر")); }();
                                          out.category_column = 2;
                                          // Both choices name column 2 and the dialog is accepted,
                                          // so the refusal comes from the check on the columns and
                                          // not from a cancelled dialog.
                                          out.value_column = 2;
                                          return true;
                                      });
        QVERIFY(asked);
        QVERIFY(!drawn);
        QCOMPARE(shown_, QStringList{" لطفا سطر و ستون را صحيح انتخاب نماييد ... "});
    }

    void chart_takes_the_first_rows_in_grid_order()
    {
        register_rows reg(sample());
        // By falling code the source rows begin 3, 2, so a chart of two rows must hold 312 and 120
        // and not the first two rows of the model.
        reg.grid.proxy()->sort_by(0, Qt::DescendingOrder);
        chart_choices choices;
        choices.category_column = 1;
        choices.value_column = 0;
        choices.row_count = 2;
        chart_data data = chart_rows(reg.grid, choices);
        QCOMPARE(data.categories, QStringList({"مداد ABC", "کتاب عربي"}));
        QCOMPARE(data.values, (std::vector<double>{312, 120}));
        choices.row_count = 10;
        // The row count is an upper limit: asking for 10 yields the five rows there are.
        QCOMPARE(chart_rows(reg.grid, choices).values.size(), size_t(5));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("نمودار.xlsx"));
        data.title = QStringLiteral("فروش");
        QVERIFY(write_chart_workbook(path, data));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An xlsx file is a zip archive, which starts with "PK". Its entry names are stored
        // uncompressed, so the parts can be looked for in the raw bytes.
        QVERIFY(bytes.startsWith("PK"));
        QVERIFY(bytes.contains("xl/chartsheets/sheet1.xml"));
        QVERIFY(bytes.contains("xl/charts/chart1.xml"));
        // A path that cannot be written gives false rather than an exception.
        QVERIFY(!write_chart_workbook(dir.filePath(QStringLiteral("no/such/folder.xlsx")), data));
    }

    void toolbar_drives_the_focused_grid()
    {
        login_state& state = current_login();
        main_kavon w(state);
        w.show();
        auto* screen = new QWidget;
        screen->setObjectName(QStringLiteral("kala_list"));
        screen->setWindowTitle(QStringLiteral("فهرست کالا"));
        set_child_form(screen);
        register_rows reg(sample());
        reg.grid.setParent(screen);
        w.mdi_area()->addSubWindow(screen)->show();
        w.mdi_area()->setActiveSubWindow(w.mdi_area()->subWindowList().first());
        reg.grid.setFocus();
        QCOMPARE(kit::active_screen(w.mdi_area()), screen);
        reg.grid.choose_column(2);
        reg.grid.setCurrentIndex(reg.grid.proxy()->index(1, 2));
        // The box counts from 1, so proxy row 1 reads "2".
        QCOMPARE(w.toolbar()->rec_no(), QStringLiteral("2"));
        QCOMPARE(w.toolbar()->rec_count(), QStringLiteral("5"));
        reg.grid.choose_column(2);
        w.toolbar()->trigger(QStringLiteral("sum"));
        QCOMPARE(shown_.value(0), QStringLiteral("52,309.61"));
        // The button's tooltip keeps the last total after the message has gone.
        QCOMPARE(w.toolbar()->control(QStringLiteral("sum"))->toolTip(), QStringLiteral(" جمع ستون 52,309.61"));
        reg.grid.choose_column(0);
        w.toolbar()->trigger(QStringLiteral("sortdown"));
        QCOMPARE(reg.grid.proxy()->visible_rows().front(), 3);
        // The record count follows a filter set directly on the proxy, with no toolbar action in
        // between.
        reg.grid.proxy()->set_row_filter([](const QAbstractItemModel&, int row) { return row < 2; });
        QCOMPARE(w.toolbar()->rec_count(), QStringLiteral("2"));
        // A report window is left alone.
        screen->setObjectName(QStringLiteral("kala_listRep"));
        // Earlier messages are dropped so that the check below sees only what this trigger shows.
        // The "Rep" ending given to the object name is what marks the window as a report.
        shown_.clear();
        w.toolbar()->trigger(QStringLiteral("sum"));
        QVERIFY(shown_.isEmpty());
        // The grid is a member of a local object, so it must not be a child of the screen when the
        // screen is deleted: a parent deletes its children.
        reg.grid.setParent(nullptr);
    }

    // The screen in front closes: the row boxes show the grid of the one
    // that comes to the front, and nothing once the last one has closed.
    void row_boxes_follow_the_screen_in_front()
    {
        login_state& state = current_login();
        main_kavon w(state);
        w.show();
        register_rows back_rows(sample());
        register_rows front_rows({{1, QStringLiteral("الف"), 1.0}});
        // Each screen's own grid over the rows, going with its screen.
        const auto open = [&w](register_rows& rows, const char* name) {
            auto* screen = new QWidget;
            screen->setObjectName(QLatin1String(name));
            set_child_form(screen);
            // This grid is a heap child of its screen and dies with it, while the model belongs to
            // the register and stays. The register's own grid is not used here.
            auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), screen);
            grid->set_source(&rows.model);
            QMdiSubWindow* sub = w.mdi_area()->addSubWindow(screen);
            sub->show();
            w.mdi_area()->setActiveSubWindow(sub);
            grid->setFocus();
            return std::pair{sub, grid};
        };
        auto [back, back_grid] = open(back_rows, "kala_list");
        back_grid->setCurrentIndex(back_grid->proxy()->index(3, 0));
        auto [front, front_grid] = open(front_rows, "tittle_report");
        front_grid->setCurrentIndex(front_grid->proxy()->index(0, 0));
        QCOMPARE(w.toolbar()->rec_count(), QStringLiteral("1"));
        front->close();
        // Activation moves on through the event loop, so the check is retried until the back
        // window is active. The boxes then show that grid's place: proxy row 3 reads "4".
        QTRY_COMPARE(w.mdi_area()->activeSubWindow(), back);
        QCOMPARE(w.toolbar()->rec_no(), QStringLiteral("4"));
        QCOMPARE(w.toolbar()->rec_count(), QStringLiteral("5"));
        back->close();
        QTRY_VERIFY(w.mdi_area()->subWindowList().isEmpty());
        // Lets updates still waiting in the event queue reach the toolbar before the boxes are
        // read; they must be empty, not "0".
        QCoreApplication::processEvents();
        QCOMPARE(w.toolbar()->rec_no(), QString());
        QCOMPARE(w.toolbar()->rec_count(), QString());
    }

    void dialog_keeps_the_shared_state()
    {
        // A local state, apart from the shared one, is handed to both dialogs, so they can
        // influence each other only through it.
        search_state state;
        state.phrase = QStringLiteral("قبلي ");
        state.start = 1;
        state.combined = true;
        state.all_words = true;
        search_dialog find(search_dialog::kind::find, state);
        QCOMPARE(find.phrase_box()->text(), state.phrase);
        // The box is ticked because start is 1, the value that makes a search go on from the
        // current row.
        QVERIFY(find.box("SSCheck1")->isChecked());
        QVERIFY(find.box("AND1")->isChecked() && find.box("AND1")->isEnabled());
        QTest::mouseClick(find.box("TARKIB"), Qt::LeftButton);   // off: AND and OR off and disabled
        QVERIFY(!find.box("AND1")->isEnabled() && !find.box("OR1")->isChecked());
        find.phrase_box()->setText(QStringLiteral("تازه"));
        QTest::mouseClick(find.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        QCOMPARE(state.answer, 1);
        // The dialog stores the text as typed, without the closing blank that normalising adds.
        QCOMPARE(state.phrase, QStringLiteral("تازه"));
        QVERIFY(!state.combined);
        // The filter dialog offers what the search dialog stored; Esc changes nothing.
        state.answer = 7;
        search_dialog filter(search_dialog::kind::filter, state);
        QCOMPARE(filter.phrase_box()->text(), QStringLiteral("تازه"));
        // The filter dialog has no such box, so the lookup gives null.
        QVERIFY(!filter.box("SSCheck1"));
        filter.phrase_box()->setText(QStringLiteral("دور"));
        // Two dialogs exist at this point but neither is on screen: being open means being shown,
        // not being constructed.
        QVERIFY(!search_dialog::any_open());
        filter.show();
        QVERIFY(search_dialog::any_open());   // the inbox alert waits
        QTest::keyClick(&filter, Qt::Key_Escape);
        QVERIFY(!search_dialog::any_open());
        QCOMPARE(filter.result(), int(QDialog::Rejected));
        // The 7 was put there beforehand as a value that accepting does not write, so finding it
        // again shows that Esc left the answer alone.
        QCOMPARE(state.answer, 7);
        QCOMPARE(state.phrase, QStringLiteral("تازه"));
    }
};

KAVON_TEST_MAIN(tst_gridtools)
#include "tst_gridtools.moc"
