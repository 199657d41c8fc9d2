/*
 * Drives a record screen over a register held in memory: opening, stepping, adding, saving,
 * deleting, searching, choosing from the list and closing. A test builds its screen from keys and
 * their rows, at times with a function that alters the declaration, acts on it, and then compares
 * what the screen shows, what the rows hold and what was said in dialogues. One dialogue recorder
 * serves all the tests; it is started before a test and stopped after it, and gives the answers
 * queued in it. Rows changed directly behind an open screen play the part of another station.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <map>

#include "kit/fields/declared_fields.h"
#include "kit/record/record_prompts.h"
#include "kit/record/record_screen.h"
#include "services/ui/escape.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "tests/kit/memory_register.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::record;
using kit::field_row;
using store::save_outcome;
using test::name_screen;
using test::named;

namespace {

// A screen that keeps its record when the list's chosen one is refused.
class choosy_screen : public test::name_screen {
public:
    using name_screen::name_screen;
    // The keys asked about, in order, so a test can tell both which record was offered and how
    // many times.
    QList<qint64> asked;
    // 0 refuses nothing as long as no record has that key; the keys used here start at 1.
    qint64 refused = 0;
    // Opens the adding of a search button to the tests, with one text for both arguments. The
    // result is null on a screen without a search tab.
    QPushButton* search_button(const QString& name) { return add_search_button(name, name); }

protected:
    bool list_choice_stored(const QVariant& key) override
    {
        // Noted before the answer is given, so a refused key is on the list as well.
        asked << key.toLongLong();
        return key.toLongLong() != refused;
    }
};

} // namespace

class tst_record_screen : public QObject {
    Q_OBJECT

    test::dialogue_recorder talk_;

    // Types into a box as a user does (the screen then holds unsaved input).
    static void type(QLineEdit* box, const QString& text)
    {
        // Selecting the whole text makes the typed one replace it. QLineEdit::setText would not do
        // for this, as it does not send the textEdited signal that keystrokes send.
        box->setFocus();
        box->selectAll();
        test::type_text(box, text);
    }

private slots:
    void init()
    {
        // Qt Test calls this before each test and each of its data rows. The comparisons of the
        // whole list of messages count on that list being empty here.
        talk_.start();
    }
    // Called after a failed test too, so the recorder is not left running.
    void cleanup() { talk_.stop(); }

    void opens_on_the_last_record_or_empty()
    {
        // The gap between 1 and 4 makes the last record the one with the highest key, whatever the
        // number of records.
        name_screen filled({{1, named(QStringLiteral("الف"))}, {4, named(QStringLiteral("ب"), 1)}});
        QCOMPARE(filled.machine().state(), record_state::showing);
        QCOMPARE(filled.shown(), QStringLiteral("ب"));
        QCOMPARE(filled.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("4"));
        QVERIFY(filled.field_as<QCheckBox>(QStringLiteral("mflag"))->isChecked());
        QVERIFY(!filled.button(record_button::cancel)->isEnabled());
        // Next stays enabled on the last record; a step past the end is answered by staying there,
        // not by a disabled button.
        QVERIFY(filled.button(record_button::next)->isEnabled());

        name_screen empty({});
        QCOMPARE(empty.machine().state(), record_state::empty);
        // With no record there is nothing to type into; a new record has to be begun first, and
        // append is the button for it.
        QVERIFY(!empty.name()->isEnabled());
        QVERIFY(empty.button(record_button::append)->isEnabled());
        QVERIFY(!empty.button(record_button::update)->isEnabled());
        QVERIFY(!empty.button(record_button::first)->isEnabled());

        // An opener's key is shown instead of the last record.
        name_screen keyed({{1, named(QStringLiteral("الف"))}, {4, named(QStringLiteral("ب"))}});
        keyed.set_opening_key(1);
        QCOMPARE(keyed.shown(), QStringLiteral("الف"));
        // A screen that opened while it was built (it read its last record
        // already) shows the opener's key given after.
        name_screen early({{1, named(QStringLiteral("الف"))}, {4, named(QStringLiteral("ب"))}});
        // Asking for the name here makes sure that the last record has been read before the
        // opener's key arrives.
        QCOMPARE(early.shown(), QStringLiteral("ب"));
        early.set_opening_key(1);
        QCOMPARE(early.shown(), QStringLiteral("الف"));
    }

    void stepping_never_wraps()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}, {4, named(QStringLiteral("ب"))},
                       {6, named(QStringLiteral("ج"))}});
        // The screen opened on 6, the last key, so this step has nowhere to go.
        s.go(step::next);
        QCOMPARE(s.shown(), QStringLiteral("ج"));
        s.go(step::first);
        s.go(step::previous);
        QCOMPARE(s.shown(), QStringLiteral("الف"));
        s.go(step::next);
        QCOMPARE(s.shown(), QStringLiteral("ب"));
        s.go(step::last);
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(6));
        // Stopping at an end is silent: no message tells the user about it.
        QVERIFY(talk_.shown.isEmpty());
    }

    void new_save_and_cancel()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}});
        s.append();
        QCOMPARE(s.machine().state(), record_state::adding);
        QVERIFY(s.shown().isEmpty());
        QVERIFY(s.button(record_button::update)->isEnabled());
        QVERIFY(!s.button(record_button::next)->isEnabled());
        // A new record is typed on the entry tab only.
        s.tabs()->setCurrentIndex(s.list_tab());
        // The screen takes the change of tab back by itself, so the entry tab is current again at
        // once.
        QCOMPARE(s.tabs()->currentIndex(), s.entry_tab());

        // The required field refuses before the rules are asked.
        QVERIFY(!s.save());
        QCOMPARE(talk_.shown, QStringList{QStringLiteral("نام وارد نشده است")});
        QCOMPARE(s.machine().state(), record_state::adding);
        // The count of saves shows that the empty name was stopped before the store was reached.
        QCOMPARE(s.data.saves, 0);

        // Typed text is trimmed; the check box is read as 1 / 0.
        s.name()->setText(QStringLiteral("  نو "));
        s.field_as<QCheckBox>(QStringLiteral("mflag"))->setChecked(true);
        QVERIFY(s.save());
        QCOMPARE(s.machine().state(), record_state::showing);
        // The new record gets its key on saving: 2, the one after the highest stored. The key's
        // box shows it from then on.
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(2));
        QCOMPARE(s.data.rows.at(2), named(QStringLiteral("نو"), 1));
        QCOMPARE(s.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("2"));
        QCOMPARE(talk_.shown.last(), texts::saved);

        s.append();
        s.name()->setText(QStringLiteral("رها"));
        s.cancel();
        QCOMPARE(s.shown(), QStringLiteral("نو"));
        // Still two rows: the cancelled text was not stored, and the record on show before the
        // append came back.
        QCOMPARE(s.data.rows.size(), size_t(2));
    }

    // Each outcome of the rules as the screen answers it.
    void save_outcomes_data()
    {
        QTest::addColumn<QString>("meanwhile");   // what another station did
        // Given to the dialogues in turn: 1 agrees and 0 declines. An empty list goes with the
        // outcomes that only tell and do not ask.
        QTest::addColumn<QList<short>>("answers");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored_name"); // under key 2 afterwards ("" none)
        QTest::addColumn<QString>("on_screen");

        const QString changed = texts::changed_meanwhile;
        // After a refusal the typed name stays on the screen for correction while the store keeps
        // the old one.
        QTest::newRow("refused") << QStringLiteral("taken") << QList<short>{} << QStringList{QStringLiteral("نام تكراري است")}
                                 << QStringLiteral("ب") << QStringLiteral("الف");
        // The other station's row wins: the typed name is dropped and the stored one is shown.
        QTest::newRow("changed") << QStringLiteral("changed") << QList<short>{} << QStringList{changed} << QStringLiteral("ديگر") << QStringLiteral("ديگر");
        // Saved as new: the next key, which the deleted record held.
        QTest::newRow("vanished, saved as new") << QStringLiteral("deleted") << QList<short>{1}
                                                << QStringList{texts::save_as_new_question, texts::saved} << QStringLiteral("الف")
                                                << QStringLiteral("الف");
        // Declined, nothing is stored under key 2, but the typed name stays on the screen.
        QTest::newRow("vanished, declined") << QStringLiteral("deleted") << QList<short>{0}
                                            << QStringList{texts::save_as_new_question} << QStringLiteral("") << QStringLiteral("الف");
    }

    void save_outcomes()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QList<short>, answers);
        QFETCH(QStringList, said);
        QFETCH(QString, stored_name);
        QFETCH(QString, on_screen);

        name_screen s({{1, named(QStringLiteral("ج"))}, {2, named(QStringLiteral("ب"))}});
        QCOMPARE(s.shown(), QStringLiteral("ب"));
        // The rows change after the screen has read record 2, so the screen can learn of it only
        // when it saves. In the first case record 1 takes the very name typed below.
        if (meanwhile == QLatin1String("taken"))
            s.data.rows[1] = named(QStringLiteral("الف"));
        else if (meanwhile == QLatin1String("changed"))
            s.data.rows[2] = named(QStringLiteral("ديگر"));
        else
            s.data.rows.erase(2);
        s.name()->setText(QStringLiteral("الف"));
        talk_.answers = answers;
        // The returned value is not looked at; the messages, the row under key 2 and the name on
        // the screen tell the outcomes apart.
        s.save();
        QCOMPARE(talk_.shown, said);
        // The key is looked for first because at() throws for a missing one. A deleted record
        // reads as a null text, which compares equal to the "" of the data row.
        const auto name_at = [&s](qint64 k) {
            return s.data.rows.count(k) ? s.data.rows.at(k).value(QStringLiteral("name")).toString() : QString();
        };
        QCOMPARE(name_at(2), stored_name);
        QCOMPARE(s.shown(), on_screen);
    }

    void delete_asks_and_shows_the_next_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::newRow("with the notice") << true;
        QTest::newRow("declared without it") << false;
    }

    void delete_asks_and_shows_the_next()
    {
        QFETCH(bool, notice);
        name_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))},
                       {3, named(QStringLiteral("ج"))}},
                      [notice](record_screen_declaration& d) { d.deleted_notice = notice; });
        // First and then next lead to record 2, which has a neighbour on either side.
        s.go(step::first);
        s.go(step::next);
        // One declined answer: the question is asked and the three records stay.
        talk_.answers = {0};
        s.remove();
        QCOMPARE(talk_.shown, QStringList{texts::delete_question});
        QCOMPARE(s.data.rows.size(), size_t(3));

        // No answer is queued any more and the record is deleted all the same, so the tests here
        // rely on the recorder agreeing by default.
        s.remove();
        QCOMPARE(s.shown(), QStringLiteral("ج"));
        // Where the notice is declared off, the question stays the last thing said.
        QCOMPARE(talk_.shown.last(), notice ? texts::deleted : texts::delete_question);
        s.remove();
        // 3 was the highest key, so there is no larger one to move to and the remaining record is
        // shown.
        QCOMPARE(s.shown(), QStringLiteral("الف"));
        talk_.shown.clear();
        s.remove();
        // The last record gone: the empty state, and no notice.
        QCOMPARE(s.machine().state(), record_state::empty);
        QCOMPARE(talk_.shown, QStringList{texts::delete_question});
    }

    // A register may end its delete without the notice, and keep its
    // screen open on Esc.
    void delete_notice_and_escape_as_declared_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("as every screen") << true;
        QTest::newRow("declared off") << false;
    }
    void delete_notice_and_escape_as_declared()
    {
        QFETCH(bool, declared);
        // Esc needs this to close a screen at all; the second data row then shows that the
        // declaration holds it off.
        install_escape_closer();
        name_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))}},
                      [declared](record_screen_declaration& d) {
                          // One flag drives both settings, but they are checked apart: the notice
                          // right after the delete, Esc at the end.
                          d.deleted_notice = declared;
                          d.escape_closes = declared;
                      });
        s.go(step::first);
        s.remove();
        QCOMPARE(s.shown(), QStringLiteral("ب"));
        QCOMPARE(talk_.shown.contains(texts::deleted), declared);

        s.show();
        s.activateWindow();
        // A box gets the keyboard focus only in an active window, so the test waits before it sets
        // the focus and sends the key.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.name()->setFocus();
        QTest::keyClick(s.name(), Qt::Key_Escape);
        // Lets a close that was put in the event queue take place before the window's visibility
        // is checked.
        QCoreApplication::processEvents();
        QCOMPARE(s.isVisible(), !declared);
    }

    // Many fields on a short work area: the entry tab's body scrolls, the
    // button row below it stays in view, and the screen asks for no more
    // room than the screen has.
    void body_scrolls_above_the_buttons()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}}, [](record_screen_declaration& d) {
            // Sixty more boxes below the declared ones are far taller than the 400 pixels the
            // window gets, so the body cannot fit without scrolling.
            for (int i = 0; i < 60; ++i)
                d.fields.push_back(kit::field(QStringLiteral("mmore%1").arg(i), QStringLiteral("بيشتر %1").arg(i),
                                              QString(), 20));
        });
        const QSize room = s.screen()->availableSize();
        QVERIFY(s.sizeHint().height() <= room.height());
        // A small minimum height shows that the body does not pass the height of its sixty boxes
        // on to the window.
        QVERIFY(s.minimumSizeHint().height() < 400);
        s.resize(700, 400);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        auto* scroll = s.findChild<QScrollArea*>(QStringLiteral("entry_scroll"));
        // Stops the test here if the scroll area is not found, before the pointer is used.
        QVERIFY(scroll);
        QVERIFY(scroll->widget()->isAncestorOf(s.name()));
        // A maximum above 0 means that the body is taller than its view; without that the checks
        // below would prove little.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        for (int i = 0; i < record_button_count; ++i) {
            QPushButton* b = s.button(record_button(i));
            QVERIFY(!scroll->isAncestorOf(b));
            // A button's position is relative to its parent, so it is mapped to the screen first;
            // contains then asks for the whole button, not just a corner.
            QVERIFY(s.rect().contains(QRect(b->mapTo(&s, QPoint(0, 0)), b->size())));
        }
        // A box further down given the focus is scrolled to.
        s.field(QStringLiteral("mmore59"))->setFocus();
        // The last of the sixty boxes lies below the view, so the bar has to leave 0 to bring it
        // in.
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
    }

    // Placed in a main window's area shorter than it, the screen is made no
    // taller than the area: its buttons in view, its body scrolling.
    void placed_no_larger_than_the_area()
    {
        QMdiArea area;
        area.resize(900, 420);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Not deleted here: addSubWindow makes the screen a child of its sub-window, which goes
        // when the area does.
        auto* s = new name_screen({{1, named(QStringLiteral("الف"))}}, [](record_screen_declaration& d) {
            for (int i = 0; i < 60; ++i)
                d.fields.push_back(kit::field(QStringLiteral("mmore%1").arg(i), QStringLiteral("بيشتر %1").arg(i),
                                              QString(), 20));
        });
        QMdiSubWindow* sub = area.addSubWindow(s);
        // More than twice the area's height of 420, so the placing has to cut it down.
        sub->resize(700, 900);
        sub->show();
        place_in_area(sub, &area);
        // Measured against the viewport, the part of the area in which sub-windows are seen, and
        // not the area with its frame.
        QVERIFY2(sub->height() <= area.viewport()->height(), qPrintable(QString::number(sub->height())));
        QCOMPARE(sub->y(), 0);
        QPushButton* save = s->button(record_button::update);
        // The save button lies at the bottom of the screen, so it would be the first thing lost if
        // the window were too tall.
        QVERIFY(area.viewport()->rect().contains(QRect(save->mapTo(area.viewport(), QPoint(0, 0)), save->size())));
    }

    void rights_disable_and_refuse()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}});
        // The rights change after the screen was built. It takes them over when its window is
        // activated, so that event is sent straight to it, without the window being shown.
        s.rights = {false, false};
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&s, &activate);
        QVERIFY(!s.button(record_button::append)->isEnabled());
        QVERIFY(!s.button(record_button::update)->isEnabled());
        QVERIFY(!s.button(record_button::remove)->isEnabled());
        // Stepping changes nothing, so it needs neither right.
        QVERIFY(s.button(record_button::first)->isEnabled());
        // The action itself refuses, whatever reached it.
        s.name()->setText(QStringLiteral("دگر"));
        QVERIFY(!s.save());
        s.remove();
        // Neither the save nor the delete got as far as the rows: no save is counted and record 1
        // keeps its name.
        QCOMPARE(s.data.saves, 0);
        QCOMPARE(s.data.rows.at(1), named(QStringLiteral("الف")));
    }

    // Typed changes are asked about once before another record, the close
    // or Esc drops them; declined, nothing moves.
    void unsaved_input_is_asked_about_once()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))}});
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // Goes through the keystroke helper, because the question depends on the screen holding
        // input typed by a user.
        type(s.name(), QStringLiteral("تازه"));
        QVERIFY(s.has_unsaved_input());

        // Both decline: the first answers the step, the second the close.
        talk_.answers = {0, 0};
        s.go(step::first);
        QCOMPARE(talk_.shown, QStringList{texts::drop_input_question});
        QCOMPARE(s.shown(), QStringLiteral("تازه"));
        // QWidget::close returns false when the window refuses the close event, and the window
        // then stays open.
        QVERIFY(!s.close());
        QVERIFY(s.isVisible());

        talk_.shown.clear();
        talk_.answers = {1};
        s.go(step::first);
        // One question for one step: agreeing drops the input and the step goes on without asking
        // again.
        QCOMPARE(talk_.shown, QStringList{texts::drop_input_question});
        QCOMPARE(s.shown(), QStringLiteral("الف"));
        // Shown again from the store: nothing left to ask about.
        talk_.shown.clear();
        s.go(step::last);
        QVERIFY(talk_.shown.isEmpty());
        QVERIFY(s.close());
    }

    // An opener hands an open screen a key; a search result narrows the steps.
    void keys_from_outside_and_search_results()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))},
                       {5, named(QStringLiteral("ج"))}, {9, named(QStringLiteral("د"))}});
        QVERIFY(s.show_key(QVariant(2)));
        QCOMPARE(s.shown(), QStringLiteral("ب"));
        s.set_search_result({QVariant(2), QVariant(9)});
        // From 2 the result leads to 9 and passes over 5; once the result is cleared below, the
        // same step gives 5.
        s.go(step::next);
        QCOMPARE(s.shown(), QStringLiteral("د"));
        s.go(step::previous);
        QCOMPARE(s.shown(), QStringLiteral("ب"));
        s.clear_search_result();
        s.go(step::next);
        QCOMPARE(s.shown(), QStringLiteral("ج"));
        // Typing a new record is never interrupted.
        s.append();
        QVERIFY(!s.show_key(QVariant(1)));
        QCOMPARE(s.machine().state(), record_state::adding);
    }

    void list_tab_from_the_declared_fields()
    {
        name_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))},
                       {3, named(QStringLiteral("ج"))}});
        s.go(step::first);
        s.tabs()->setCurrentIndex(s.list_tab());
        QTableView* grid = s.list_grid();
        // The name and the key. The check box is a field as well, but it has no column in the
        // list.
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("نام"));
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("2"));
        QCOMPARE(grid->model()->rowCount(), 3);
        // The list opens on the record on show: key 1, which is row 0.
        QCOMPARE(grid->currentIndex().row(), 0);
        grid->setCurrentIndex(grid->model()->index(2, 0));
        s.tabs()->setCurrentIndex(s.entry_tab());
        QCOMPARE(s.shown(), QStringLiteral("ج"));
        QCOMPARE(s.list_grid()->objectName(), QStringLiteral("SSDBGrid2"));
        // The declared own tab follows the list tab.
        QCOMPARE(s.tabs()->tabText(2), QStringLiteral("بيشتر"));
        // The key has a box on the screen too, but it is not among the columns that the fields
        // own.
        QCOMPARE(s.fields()->owned_columns(), (QStringList{QStringLiteral("name"), QStringLiteral("flag")}));
    }

    // The search tab stands where the declaration puts it: last by
    // default, or between the entry and the list tab.
    void search_tab_placed_as_declared_data()
    {
        QTest::addColumn<bool>("before_list");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("last") << false
                              << QStringList{QStringLiteral("ورود اطلاعات"), QStringLiteral("ليست اطلاعات"),
                                             QStringLiteral("بيشتر"), QStringLiteral("جستجو")};
        QTest::newRow("before the list") << true
                                         << QStringList{QStringLiteral("ورود اطلاعات"), QStringLiteral("جستجو"),
                                                        QStringLiteral("ليست اطلاعات"), QStringLiteral("بيشتر")};
    }

    void search_tab_placed_as_declared()
    {
        QFETCH(bool, before_list);
        QFETCH(QStringList, tabs);
        name_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))}},
                      [before_list](record_screen_declaration& d) {
                          // Declaring a search filter is what gives the screen a search tab;
                          // without one there would be nothing to place.
                          kit::filter_decl f;
                          f.box = QStringLiteral("mname1");
                          f.caption = QStringLiteral("نام");
                          f.column = QStringLiteral("name");
                          d.search_filters = {f};
                          d.entry_tab_caption = QStringLiteral("ورود اطلاعات");
                          d.list_tab_caption = QStringLiteral("ليست اطلاعات");
                          d.search_tab_caption = QStringLiteral("جستجو");
                          d.search_before_list = before_list;
                      });
        QStringList shown;
        for (int i = 0; i < s.tabs()->count(); ++i)
            shown << s.tabs()->tabText(i);
        QCOMPARE(shown, tabs);
        // The tabs' numbers depend on the declaration: the list tab is 1 by default and 2 with the
        // search before it. The screen is asked for them here, since a fixed number would reach
        // the wrong tab.
        QCOMPARE(s.tabs()->tabText(s.search_tab()), QStringLiteral("جستجو"));
        QCOMPARE(s.tabs()->tabText(s.list_tab()), QStringLiteral("ليست اطلاعات"));
        // The list tab still lists and hands its choice to the entry tab.
        s.go(step::first);
        s.tabs()->setCurrentIndex(s.list_tab());
        s.list_grid()->setCurrentIndex(s.list_grid()->model()->index(1, 0));
        s.tabs()->setCurrentIndex(s.entry_tab());
        QCOMPARE(s.shown(), QStringLiteral("ب"));
    }

    // A screen's own buttons stand beside the search button, in the order
    // added; without a search tab there is no place for one.
    void buttons_beside_the_search()
    {
        choosy_screen plain({{1, named(QStringLiteral("الف"))}});
        // No filter is declared, so there is no search tab, and the null pointer returned says
        // that no button was made.
        QVERIFY(!plain.search_button(QStringLiteral("m_undo")));
        choosy_screen s({{1, named(QStringLiteral("الف"))}}, [](record_screen_declaration& d) {
            kit::filter_decl f;
            f.box = QStringLiteral("mname1");
            f.caption = QStringLiteral("نام");
            f.column = QStringLiteral("name");
            d.search_filters = {f};
        });
        QPushButton* first = s.search_button(QStringLiteral("m_undo"));
        QPushButton* second = s.search_button(QStringLiteral("m_more"));
        QVERIFY(first && second);
        auto* find = s.findChild<QPushButton*>(QStringLiteral("m_search"));
        // The shared parent also makes the x and y positions compared below belong to the same
        // coordinates.
        QCOMPARE(first->parentWidget(), find->parentWidget());
        QWidget* page = s.tabs()->widget(s.search_tab());
        QVERIFY(page->isAncestorOf(first));
        s.tabs()->setCurrentIndex(s.search_tab());
        s.resize(800, 600);
        s.show();
        // The layout gives the buttons their final places when the window is shown, so the
        // positions are not read before that.
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // Right to left: the search button first, then the others in turn.
        QVERIFY(find->x() > first->x());
        QVERIFY(first->x() > second->x());
        QCOMPARE(first->y(), find->y());
    }

    // Declared so, the search buttons stay in sight under the criteria
    // however many there are: a long panel scrolls, the buttons do not.
    void search_buttons_in_sight_data()
    {
        QTest::addColumn<int>("criteria");
        QTest::addColumn<int>("height");
        QTest::newRow("one criterion") << 1 << 400;
        QTest::newRow("forty criteria") << 40 << 400;
        QTest::newRow("forty criteria, a low window") << 40 << 300;
    }
    void search_buttons_in_sight()
    {
        QFETCH(int, criteria);
        QFETCH(int, height);
        choosy_screen s({{1, named(QStringLiteral("الف"))}}, [criteria](record_screen_declaration& d) {
            d.search_buttons_in_sight = true;
            for (int i = 0; i < criteria; ++i) {
                kit::filter_decl f;
                // Each criterion needs a box name of its own; they may all search the same column.
                f.box = QStringLiteral("mname%1").arg(i);
                f.caption = QStringLiteral("نام %1").arg(i);
                f.column = QStringLiteral("name");
                d.search_filters.push_back(f);
            }
        });
        QPushButton* undo = s.search_button(QStringLiteral("m_undo"));
        // The search tab is made current before its page is taken below as the current widget.
        s.tabs()->setCurrentIndex(s.search_tab());
        s.resize(800, height);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QWidget* page = s.tabs()->currentWidget();
        for (QPushButton* b : {s.findChild<QPushButton*>(QStringLiteral("m_search")), undo}) {
            // isVisible is also true for a widget that lies outside the window's edge, so the
            // button's rectangle is checked against the page as well.
            QVERIFY(b && b->isVisible());
            const QRect at(b->mapTo(page, QPoint(0, 0)), b->size());
            QVERIFY2(page->rect().contains(at), qPrintable(b->objectName()));
        }
    }

    // Coming back from the list, the screen may refuse the chosen record
    // (gone meanwhile): the record shown stays.
    void list_choice_may_be_refused_data()
    {
        QTest::addColumn<qint64>("refused");
        QTest::addColumn<QString>("shown");
        QTest::newRow("taken") << qint64(0) << QStringLiteral("ج");
        QTest::newRow("refused") << qint64(3) << QStringLiteral("الف");
    }

    void list_choice_may_be_refused()
    {
        QFETCH(qint64, refused);
        QFETCH(QString, shown);
        choosy_screen s({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))},
                         {3, named(QStringLiteral("ج"))}});
        s.refused = refused;
        s.go(step::first);
        s.tabs()->setCurrentIndex(s.list_tab());
        s.list_grid()->setCurrentIndex(s.list_grid()->model()->index(2, 0));
        s.tabs()->setCurrentIndex(s.entry_tab());
        // Asked once and for the chosen record alone; the step to the first record does not ask.
        QCOMPARE(s.asked, QList<qint64>{3});
        QCOMPARE(s.shown(), shown);
        // The key has to agree with the name on the screen: 3 when the choice was taken, 1 when it
        // was refused.
        QCOMPARE(s.machine().loaded_key().toLongLong(), shown == QStringLiteral("ج") ? 3 : 1);
    }
};

KAVON_TEST_MAIN(tst_record_screen)
#include "tst_record_screen.moc"
