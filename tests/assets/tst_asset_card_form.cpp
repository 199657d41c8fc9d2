// The asset card screen as a person uses it: it opens at the largest label
// in text order, steps through the cards and the search result, proposes
// the next label, stores a typed card with its lines, shows its barcode,
// sums, book value and history, jumps to a label, deletes a card and shows
// the next, searches a label range and an item code, and keeps one column
// group ticked at a time.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <tuple>

#include "access/user_rights.h"
#include "assets/asset_card.h"
#include "assets/asset_card_form.h"
#include "database/connection.h"
#include "kit/grid/grid_positions.h"
#include "kit/grid/line_grid.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/barcode_view.h"
#include "services/login_state.h"
#include "services/ui/message_forms.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
// Arabic-script literals go through UTF-8 here. QString::fromLatin1, used below for plain ASCII
// names, would turn each byte of such a letter into a character of its own.
QString u(const char* text) { return QString::fromUtf8(text); }
}

// Qt Test calls initTestCase once, then init and cleanup around each test and around each row of a
// data-driven test. The tests share the connection and its tables but no rows, and each builds its
// own form on the stack once its rows are stored. A slot ending in _data supplies the rows for the
// slot of the same name without the ending.
class tst_asset_card_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // The tables are created once in initTestCase and emptied in init, so a test may store label 1
    // or list code 19 again without meeting the rows of the test before.
    test::tables_fixture fixture_;
    login_state state_;
    // While started, this takes the texts of messages and questions into its list shown. A test
    // that wants the real message form stops it first and starts it again afterwards.
    test::dialogue_recorder dialogues_;

    // Stores the smallest card a test needs: company 1, the label, the item code and a name made
    // from the label. The columns not named here take the table's defaults, so a test that depends
    // on another column has to set it itself.
    void card(const QString& label, const QString& part = {})
    {
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), label}, {QStringLiteral("part"), part},
                       {QStringLiteral("label_name"), u("ميز ") + label}});
    }
    // Reads the label box on the screen, not the key of the loaded card. The two can differ, which
    // finalised_delete_refused_first uses on purpose.
    static QString shown(const asset_card_form& f) { return f.field_as<QLineEdit>(QStringLiteral("label"))->text(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // Covers more than the card's own tables: the boxes take their choices from others in this
        // list, such as list_group, center, projeh, stock_stock and amval_moein.
        fixture_.create(*conn_, {"amval_sanad", "amval_situation", "amval_shakhas", "amval_asset", "amval_asset_sums", "amval_asset_line_sums", "amval_sanad_save",
                                 "amval_carbar_control", "amval_setup", "amval_machine", "amval_tamir", "amval_moein",
                                 "stock_part", "list_group", "tables_status", "carbar_control", "center", "projeh",
                                 "stock_stock", "hasab_hasab", "file_person", "center_setup", "projeh_setup", "stock_setup"});
    }

    void init()
    {
        fixture_.wipe();
        // The session is made anew for each test and must be set before a form is built, since the
        // form is constructed from it. It carries the update and delete rights that the save and
        // delete tests rely on.
        state_ = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_UPDATEABLE"), QStringLiteral("MENU_AMVAL_DELETEABLE")});
        dialogues_.start();
    }

    // Runs after a failed check too, where the test has returned early, so the recorder never
    // stays on past its test. A test that stopped it itself merely has it stopped twice.
    void cleanup() { dialogues_.stop(); }

    // Opening at the largest label as text, and the steps at both ends,
    // without and with a search result.
    void opens_and_steps()
    {
        // As text the order is 10, 3, 5, 8, 9, because only the first characters decide between 10
        // and 3. The card opened is therefore 9, the first is 10, and the one after 10 is 3.
        // Number order would give 10 and 3 as the two ends.
        for (const char* l : {"3", "5", "8", "10", "9"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        form.show();
        QCOMPARE(shown(form), QStringLiteral("9"));
        // Already on the last card, a step to the next leaves it on screen; it neither wraps round
        // to 10 nor empties the form.
        form.go(record::step::next);
        QCOMPARE(shown(form), QStringLiteral("9"));
        form.go(record::step::first);
        QCOMPARE(shown(form), QStringLiteral("10"));
        form.go(record::step::previous);
        QCOMPARE(shown(form), QStringLiteral("10"));
        form.go(record::step::next);
        QCOMPARE(shown(form), QStringLiteral("3"));
        // A result of 3, 5, 8: the steps walk it.
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel1"))->setText(QStringLiteral("3"));
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel2"))->setText(QStringLiteral("8"));
        // From 3 to 8 as text leaves out 10, which sorts before 3, and 9, which sorts after 8.
        // Both ends thus differ from those of the whole table, so the steps below show which set
        // is being walked.
        QVERIFY(form.search());
        form.go(record::step::last);
        QCOMPARE(shown(form), QStringLiteral("8"));
        form.go(record::step::next);
        QCOMPARE(shown(form), QStringLiteral("8"));
        form.go(record::step::first);
        QCOMPARE(shown(form), QStringLiteral("3"));
        form.go(record::step::previous);
        QCOMPARE(shown(form), QStringLiteral("3"));
        // The jump box: an unknown label says so and the card stays.
        form.find_label(QStringLiteral("77"));
        // The value at index 0 is the first message of the whole test, so this also checks that
        // the steps at the ends and the search said nothing. With no message at all, value gives
        // an empty string and the comparison fails without an index out of range.
        QCOMPARE(dialogues_.shown.value(0), asset_texts::no_such_label);
        QCOMPARE(shown(form), QStringLiteral("3"));
        // Label 10 lies outside the search result of 3, 5 and 8, so the jump looks among all
        // cards, not just those found.
        form.find_label(QStringLiteral("10"));
        QCOMPARE(shown(form), QStringLiteral("10"));
        // Esc leaves the screen open.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
    }

    // The jump box as the user drives it: a double click on the label, an
    // unknown label typed and Return. The real notice comes from the box's
    // leaving; closed as the user closes it, the screen stands on its card.
    void jump_box_with_the_real_notice()
    {
        card(QStringLiteral("3"));
        asset_card_form form(state_);
        form.show();
        form.activateWindow();
        // A widget has keyboard focus only in an active window, and the search for the jump box
        // below depends on hasFocus.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(shown(form), QStringLiteral("3"));
        auto* label = form.field_as<QLineEdit>(QStringLiteral("label"));
        QTest::mouseDClick(label, Qt::LeftButton);
        QLineEdit* jump = nullptr;
        // The jump box is recognised by its state, not by a name: the visible line edit that holds
        // the focus after the double click. The check that follows rules out the label box itself,
        // which would mean that no jump box had opened.
        for (QLineEdit* l : form.findChildren<QLineEdit*>())
            if (l->isVisible() && l->hasFocus())
                jump = l;
        QVERIFY(jump && jump != label);
        // Becomes null if the box is destroyed, so the end of the test can tell a box that was
        // hidden from one that was deleted while its own key event was still running.
        QPointer<QLineEdit> kept(jump);
        dialogues_.stop();
        QString said;
        // Arranged before the keys are sent, because a modal notice can hold the Return call until
        // something closes it. Whatever form comes up is closed; one that is not a wait_form
        // leaves said empty, and the comparison below then fails instead of the test hanging.
        test::when_modal([&said](QWidget* up) {
            if (auto* notice = qobject_cast<wait_form*>(up))
                said = notice->label_text();
            up->close();
        });
        QTest::keyClicks(jump, QStringLiteral("77"));
        QTest::keyClick(jump, Qt::Key_Return);
        // Retries while running the event loop, so the notice may also come up a little after the
        // key. Both sides are trimmed, which keeps white space around the text out of the
        // comparison.
        QTRY_COMPARE(said.trimmed(), asset_texts::no_such_label.trimmed());
        // Lets events queued by closing the notice run first, so that the checks see the box as it
        // finally stands.
        QCoreApplication::processEvents();
        QVERIFY(kept);
        QVERIFY(!kept->isVisible());
        QCOMPARE(shown(form), QStringLiteral("3"));
        QVERIFY(form.isVisible());
        dialogues_.start();
    }

    // Opened at a label (a report's opening key): that card; an open card
    // asked for another label shows it unless it holds typed input.
    void opens_at_the_key()
    {
        // Label 9 is the largest, so a form that ignored its opening key would show 9 and not 5.
        for (const char* l : {"3", "5", "9"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        // The key has to be in place before the form is shown. For a form already open,
        // show_opened_key does this work and tells by its result whether it changed the card.
        form.set_opening_key(QStringLiteral("5"));
        form.show();
        QCOMPARE(shown(form), QStringLiteral("5"));
        QVERIFY(form.show_opened_key(QStringLiteral("3")));
        QCOMPARE(shown(form), QStringLiteral("3"));
        // Sent as key strokes because setText emits no textEdited and clears the line edit's
        // modified flag, and so would not stand for a user's typing.
        QTest::keyClicks(form.field_as<QLineEdit>(QStringLiteral("pelak")), QStringLiteral("typed"));
        // Label 9 exists, so the false result comes from the unsaved text in the box and not from
        // a missing card.
        QVERIFY(!form.show_opened_key(QStringLiteral("9")));
        QCOMPARE(shown(form), QStringLiteral("3"));
    }

    // A new card: the proposal, the boxes typed, two placements, an
    // attribute and an added value stored; the barcode, the sums, the book
    // value and the history shown.
    void new_card_saved()
    {
        card(QStringLiteral("12"));
        // The account box is to offer this row by its name; the number 11 is its key. The
        // list_group row after it does the same for the unit box, through its explain text.
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        test::put_row(*conn_, QStringLiteral("list_group"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("code"), 19}, {QStringLiteral("radif"), QStringLiteral("1")},
                       {QStringLiteral("number"), QStringLiteral("1")}, {QStringLiteral("explain"), u("عدد")}});
        asset_card_form form(state_);
        form.show();
        form.append();
        // The only stored card is 12, so the proposal is 12 + 1 = 13. Nothing is in the table
        // under 13 until save.
        QCOMPARE(shown(form), QStringLiteral("13"));
        // QVERIFY2 inside a lambda returns from the lambda only. A missing box is reported by its
        // name and the null pointer is not used, but the test itself carries on.
        const auto type = [&](const char* box, const QString& text) {
            auto* b = form.field_as<QLineEdit>(QString::fromLatin1(box));
            QVERIFY2(b, box);
            b->setText(text);
        };
        type("label_name", u("ميز مدير"));
        // Typed with its thousands separator, as a person may write it; the book value checked
        // below shows that it counts as 1000.
        type("tamam", QStringLiteral("1,000"));
        type("mofid", QStringLiteral("5"));
        type("masset_first", QStringLiteral("100"));
        type("masset_before", QStringLiteral("50"));
        form.field_as<QLineEdit>(QStringLiteral("date"))->setText(QStringLiteral("1402/01/15"));
        auto* unit = form.field_as<QComboBox>(QStringLiteral("unit"));
        // Opened and closed before findText, so that choices loaded on opening are there to be
        // found. A text that is not found gives -1, which would leave the box without a choice.
        unit->showPopup();
        unit->hidePopup();
        unit->setCurrentIndex(unit->findText(u("عدد")));
        auto* account = form.field_as<QComboBox>(QStringLiteral("moein_list"));
        account->showPopup();
        account->hidePopup();
        account->setCurrentIndex(account->findText(u("اثاثه")));
        // Cells go by position: the date first, nine left empty, then a text in the eleventh.
        // Adding or removing a column in this grid means changing these lists as well.
        form.placements()->set_lines({{QStringLiteral("1402/01/15"), QString(), QString(), QString(), QString(), QString(),
                                       QString(), QString(), QString(), QString(), u("اول")},
                                      {QStringLiteral("1402/03/01"), QString(), QString(), QString(), QString(), QString(),
                                       QString(), QString(), QString(), QString(), u("دوم")}});
        form.attributes()->set_lines({{u("رنگ"), u("قهوه اي")}});
        {
            // Moving in an edited grid shows its row and count in the main window.
            // Its page in view first: a grid out of view leaves the boxes alone.
            for (QWidget* w = form.placements(); w && w != &form; w = w->parentWidget())
                if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                        tabs->setCurrentWidget(w);
            // The spy must exist before the move, since it records only what is emitted after it
            // is made. The signal comes from one shared object, not from the grid.
            QSignalSpy moved(&kit::grid_positions::instance(), &kit::grid_positions::lines_changed);
            form.placements()->setCurrentCell(1, 0);
            QVERIFY(!moved.isEmpty());
            // The last signal is read because a move may send more than one. Its second argument
            // is the row counted from 0, so the second line gives 1; its third is the number of
            // lines, here 2.
            QCOMPARE(moved.last().at(1).toInt(), 1);
            QCOMPARE(moved.last().at(2).toInt(), 2);
        }
        form.values()->set_lines({{QStringLiteral("1402/06/31"), QStringLiteral("200"), QString(), u("تعمير")}});
        // Kept in a variable so that the failure text is built after the save and includes the
        // messages it raised, the two chosen texts and the box in focus. The focus widget may be
        // null and is checked before its name is read.
        const bool saved = form.save();
        QVERIFY2(saved, qPrintable(dialogues_.shown.join(QStringLiteral(" / ")) + QStringLiteral(" unit=") + unit->currentText()
                                   + QStringLiteral(" moein=") + account->currentText() + QStringLiteral(" focus=")
                                   + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT label, tamam, daftar FROM amval_sanad WHERE label = '13'")).size(), size_t(1));
        QCOMPARE(form.barcode()->text(), QStringLiteral("13"));
        // Comes from the single value line, whose second cell holds 200.
        QCOMPARE(form.added_sum(), QStringLiteral("200"));
        // The typed figures give 1000 + 200 - 100 - 50 = 1050: the whole price plus the added
        // value, less masset_first and masset_before.
        QCOMPARE(form.book_value_text(), QStringLiteral("1,050"));
        // One save of a new card leaves one history row, however many placement, attribute and
        // value lines went with it.
        QCOMPARE(form.history()->rowCount(), 1);
        // The table was empty at the start, so the two rows are the two placements typed above.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM amval_situation")).toInt(), 2);
    }

    // A value row the runs wrote stays in the grid: Delete leaves it, while
    // a typed row goes.
    void run_rows_kept_in_grid()
    {
        card(QStringLiteral("1"));
        // Two kinds of value row: the first carries depreciation of 300 and no addition, the
        // second an addition of 200 and no depreciation. Only the second may be deleted in the
        // grid.
        for (const auto& [date, asset, add] : {std::tuple{"1402/02/31", 300, 0}, std::tuple{"1402/06/31", 0, 200}})
            test::put_row(*conn_, QStringLiteral("amval_asset"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")},
                           {QStringLiteral("date"), QString::fromLatin1(date)}, {QStringLiteral("asset"), asset},
                           {QStringLiteral("add_asset"), add}});
        asset_card_form form(state_);
        form.show();
        kit::line_grid* grid = form.values();
        QCOMPARE(grid->lines().size(), size_t(2));
        // Works from the bottom up, so that removing row 1 does not shift row 0. Each row gets
        // Delete exactly once, and the outcome is the same whichever of the two the grid lists
        // first.
        for (int row : {1, 0}) {
            grid->setCurrentCell(row, 0);
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QTest::keyClick(grid, Qt::Key_Delete);
        }
        QCOMPARE(grid->lines().size(), size_t(1));
        QCOMPARE(grid->cell(0, grid->column_of(QStringLiteral("asset"))), QStringLiteral("300"));
        // The sum still counts the 300 of the row that stayed.
        QCOMPARE(form.depreciation_sum(), QStringLiteral("300"));
    }

    // A delete shows the next card in text order, else the largest.
    void delete_shows_next()
    {
        // In text order these stand as 1, 10, 9. Deleting 10 should therefore bring 9, and
        // deleting 9, which has nothing after it, should bring 1, the largest left.
        for (const char* l : {"1", "10", "9"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        form.show();
        // The form opens on 9, so the card has to be changed first; deleting the last card
        // straight away would not test the step to the next one.
        QVERIFY(form.show_key(QStringLiteral("10")));
        form.remove();
        QCoreApplication::processEvents();
        QCOMPARE(shown(form), QStringLiteral("9"));
        // The recorder's answer to the question lets the delete go on. The checks use contains, so
        // other messages in the list do no harm.
        QVERIFY(dialogues_.shown.contains(asset_texts::delete_question()));
        QVERIFY(dialogues_.shown.contains(asset_texts::removed));
        form.remove();
        QCOMPARE(shown(form), QStringLiteral("1"));
    }

    // A finalised card is refused before anything is asked: the real
    // message form comes up first, closed as the user closes it, no
    // question follows and the card stays on screen.
    void finalised_delete_refused_first()
    {
        card(QStringLiteral("5"));
        card(QStringLiteral("6"));
        // Set directly in the table, because card() leaves the column at its default. It must come
        // before the form loads the card.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET final = '1' WHERE label = '5'"));
        asset_card_form form(state_);
        form.show();
        QVERIFY(form.show_key(QStringLiteral("5")));
        // The box shows another label; the loaded card is the one refused.
        form.field_as<QLineEdit>(QStringLiteral("label"))->setText(QStringLiteral("6"));
        dialogues_.stop();
        QStringList said;
        // Arranged before remove, which the real message form holds up until it is closed. The
        // text of the message is put into said.
        test::close_message(said);
        form.remove();
        // The message form shows the carriage returns as line breaks.
        QCOMPARE(said, QStringList{QString(asset_texts::final_document + QStringLiteral("\n\n") + asset_texts::remove_refused)
                                       .trimmed()});
        // Both cards are still there: neither the loaded 5 nor the 6 standing in the label box was
        // deleted.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad")).toInt(), 2);
        // Recorded: the refusal alone, no question before or after it.
        dialogues_.start();
        // Loading the card again also puts 5 back into the label box, which the last check of this
        // test reads.
        QVERIFY(form.show_key(QStringLiteral("5")));
        form.remove();
        // Comparing the whole list, not just looking for the text, is what proves that no question
        // was asked. The recorder keeps the carriage returns as passed, where the real form gave
        // line feeds.
        QCOMPARE(dialogues_.shown, QStringList{asset_texts::final_document + QStringLiteral("\r\r") + asset_texts::remove_refused});
        QCOMPARE(shown(form), QStringLiteral("5"));
    }

    // Searches: a label range as text, an item code as a beginning, a
    // price range of 0 to 0 as no bound, cards without a centre, a name
    // holding an apostrophe or the wildcard %.
    void search_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to_box");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        // Written in text order, since the list is compared position by position: 10, 100 and 1000
        // come before 12, and 150 before 20.
        const QStringList all{"10", "100", "1000", "12", "150", "20", "21", "300"};
        // As text, 1000 and 12 lie between 100 and 199 although as numbers they do not, while 10
        // sorts before 100 and falls out.
        QTest::newRow("labels 100 to 199") << "mlabel1" << "100" << "mlabel2" << "199" << QStringList{"100", "1000", "12", "150"};
        QTest::newRow("labels 2 to 5") << "mlabel1" << "2" << "mlabel2" << "5" << QStringList{"20", "21", "300"};
        // The item codes 12, 120 and 12A begin with 12 and 13 does not. The result lists the
        // labels of those cards, not their codes.
        QTest::newRow("item 12") << "mpart1" << "12" << "" << "" << QStringList{"100", "1000", "12"};
        QTest::newRow("price 0 to 0") << "mkharid1" << "0" << "mkharid2" << "0" << all;
        // Prices 200 and 250 lie inside; 100 and 300 fall out on either side. Next to the row
        // above, this shows that bounds other than 0 do limit the search.
        QTest::newRow("price 150 to 250") << "mkharid1" << "150" << "mkharid2" << "250" << QStringList{"1000", "12"};
        QTest::newRow("apostrophe") << "mpart_name1" << "O'N" << "" << "" << QStringList{"20"};
        // The per cent sign works as a wildcard here: "5%" finds "50 off" as well as "5% off".
        // Taken as a letter it would find card 21 alone.
        QTest::newRow("per cent") << "mpart_name1" << "5%" << "" << "" << QStringList{"21", "300"};
        QTest::newRow("serial") << "mserial1" << "S-1" << "" << "" << QStringList{"150"};
    }
    void search()
    {
        QFETCH(QString, box);
        QFETCH(QString, from);
        QFETCH(QString, to_box);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        struct row {
            const char* label;
            const char* part;
            const char* name;
            int price;
            const char* serial;
        };
        // Stored out of label order, with 10 last, so the order of the result has to come from the
        // list and not from the order of insertion.
        const row cards[] = {{"100", "12", "a", 100, ""},  {"1000", "120", "b", 200, ""}, {"12", "12A", "c", 250, ""},
                             {"150", "13", "d", 300, "S-1"}, {"20", "", "O'Neil", 0, ""}, {"21", "", "5% off", 0, ""},
                             {"300", "", "50 off", 0, ""},  {"10", "", "e", 0, ""}};
        for (const row& c : cards)
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QString::fromLatin1(c.label)},
                           {QStringLiteral("part"), QString::fromLatin1(c.part)},
                           {QStringLiteral("label_name"), QString::fromLatin1(c.name)},
                           {QStringLiteral("kharid_price"), c.price}, {QStringLiteral("serial"), QString::fromLatin1(c.serial)}});
        asset_card_form form(state_);
        form.show();
        form.search_panel()->box_as<QLineEdit>(box)->setText(from);
        // The rows with a single box leave to_box empty, and there is no box to look up under an
        // empty name.
        if (!to_box.isEmpty())
            form.search_panel()->box_as<QLineEdit>(to_box)->setText(to);
        QVERIFY(form.search());
        QStringList listed;
        QAbstractItemModel* m = form.list_grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString().trimmed();
        QCOMPARE(listed, found);
    }

    // Each criterion alone: card 1 meets it, card 2 (the table's defaults)
    // does not.
    void each_criterion_data()
    {
        // Holds only the columns in which card 1 departs from the defaults; company and label are
        // added in the test itself.
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");     // "1" ticks a check box
        QTest::addColumn<QString>("to_box");
        QTest::addColumn<QString>("to_text");
        // Box names are plain ASCII and are converted here, while values arrive as QString so that
        // they can hold Arabic script. A criterion with one box leaves out the last two arguments.
        const auto row = [](const char* name, QVariantMap card, const char* box, const QString& text,
                            const char* to_box = "", const QString& to_text = {}) {
            QTest::newRow(name) << card << QString::fromLatin1(box) << text << QString::fromLatin1(to_box) << to_text;
        };
        // Needs no extra column, as the label itself is the criterion: from 1 to 1 keeps card 1
        // and leaves out card 2.
        row("label range", {}, "mlabel1", "1", "mlabel2", "1");
        row("plate", {{"pelak", "P-7"}}, "mpelak1", "P-7");
        row("barcode", {{"barcode", "B-7"}}, "mbarcode1", "B-7");
        row("name", {{"label_name", u("ميز بزرگ")}}, "mpart_name1", u("بزرگ"));
        // Only the beginning of the code is typed: 7 has to find 77.
        row("item", {{"part", "77"}}, "mpart1", "7");
        row("group", {{"band", u("مبلمان")}}, "mband1", u("مبلمان"));
        row("class", {{"tabag", u("اداري")}}, "mtabag1", u("اداري"));
        row("unit", {{"unit", u("دستگاه")}}, "munit1", u("دستگاه"));
        row("serial", {{"serial", "S-7"}}, "mserial1", "S-7");
        row("model", {{"model", "M-7"}}, "mmodel1", "M-7");
        // The card stores the account's number while the box is filled by the account's name, so
        // the search has to turn the name into 11. Centre, project and warehouse below work the
        // same way with 001, 002 and 3.
        row("asset account", {{"moein", "11"}}, "moein_list1", u("اثاثه"));
        row("purchase price", {{"kharid_price", 500}}, "mkharid1", "400", "mkharid2", "600");
        row("in service", {{"date", "1402/05/01"}}, "mdate1", "1402/04/01", "mdate2", "1402/06/01");
        row("method", {{"ravash", u("نزولي")}}, "mravash1", u("نزولي"));
        row("life", {{"mofid", 7}}, "mmofid1", "7");
        row("rate", {{"zarib", 15}}, "mzarib1", "15");
        // Both bounds equal the card's own date, so this row fails if either end of the range is
        // left out.
        row("sale date", {{"sale_date", "1402/05/01"}}, "msale_date1", "1402/05/01", "msale_date2", "1402/05/01");
        row("scrapping date", {{"asghat_date", "1402/05/01"}}, "masghat_date1", "1402/01/01", "masghat_date2", "1402/12/29");
        row("deputy", {{"moavan", u("مالي")}}, "mmoavan", u("مالي"));
        row("office", {{"adareh", u("اداره يك")}}, "madareh", u("اداره يك"));
        row("branch", {{"shoab", u("شعبه يك")}}, "mshoab", u("شعبه يك"));
        row("building", {{"building", u("مركزي")}}, "mbuilding", u("مركزي"));
        row("room", {{"room", "12"}}, "mroom", "12");
        row("centre", {{"center", "001"}}, "center_list1", u("فروش"));
        row("project", {{"projeh", "002"}}, "projeh_list1", u("ساختمان"));
        row("warehouse", {{"stock", "3"}}, "stock_list1", u("مركزي"));
        row("person", {{"person", u("احمدي")}}, "mperson", u("احمدي"));
        row("remarks", {{"attach", "it's 50% off"}}, "mattach", "50%");
        row("sold", {{"sale", 1}}, "msale", "1");
        row("scrapped", {{"asghat", 1}}, "masghat", "1");
        row("vehicle", {{"car", 1}}, "mcar", "1");
        row("lent", {{"amani", 1}}, "mamani", "1");
        row("lost", {{"mafgod", 1}}, "mmafgod", "1");
        row("bought", {{"kharid", 1}}, "mkharid", "1");
    }
    void each_criterion()
    {
        QFETCH(QVariantMap, card);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, to_box);
        QFETCH(QString, to_text);
        // The code tells the lists apart; radif and number can be 1 in each, since every list gets
        // a single entry. The texts must match those in the data rows, or the combo box has
        // nothing to choose.
        const auto list = [&](int code, const QString& name) {
            test::put_row(*conn_, QStringLiteral("list_group"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("code"), code}, {QStringLiteral("radif"), QStringLiteral("1")},
                           {QStringLiteral("number"), QStringLiteral("1")}, {QStringLiteral("explain"), name}});
        };
        list(16, u("مبلمان"));
        list(15, u("اداري"));
        list(19, u("دستگاه"));
        list(28, u("مالي"));
        list(29, u("اداره يك"));
        list(30, u("شعبه يك"));
        list(31, u("مركزي"));
        list(32, QStringLiteral("12"));
        list(76, u("احمدي"));
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")},
                                                              {QStringLiteral("name"), u("اثاثه")}});
        test::put_row(*conn_, QStringLiteral("center"), {{QStringLiteral("company"), 1}, {QStringLiteral("center_code"), QStringLiteral("001")},
                                                         {QStringLiteral("center_name"), u("فروش")}});
        test::put_row(*conn_, QStringLiteral("projeh"), {{QStringLiteral("company"), 1}, {QStringLiteral("projeh_code"), QStringLiteral("002")},
                                                         {QStringLiteral("projeh_name"), u("ساختمان")}});
        test::put_row(*conn_, QStringLiteral("stock_stock"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("3")},
                                                              {QStringLiteral("name"), u("مركزي")}});
        // Starts with the two columns every card needs; the columns of the data row are then
        // appended. No map above repeats company or label, so no column is given twice.
        std::vector<std::pair<QString, QVariant>> one{{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")}};
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            one.emplace_back(it.key(), it.value());
        test::put_row(*conn_, QStringLiteral("amval_sanad"), one);
        // The book value 9 and the final mark are the only departures from the defaults, and none
        // of the criteria above asks about either.
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("2")},
                                                              {QStringLiteral("daftar"), 9}, {QStringLiteral("final"), QStringLiteral("1")}});
        asset_card_form form(state_);
        form.show();
        kit::search_panel* panel = form.search_panel();
        // Fills a box according to its kind, so that one data column can serve them all: "1" ticks
        // a check box, a line edit takes the text, and a combo box looks for it among its choices.
        // A box that does not exist is reported by name.
        const auto type = [&](const QString& name, const QString& value) {
            QWidget* w = panel->box(name);
            QVERIFY2(w, qPrintable(name));
            if (auto* check = qobject_cast<QCheckBox*>(w))
                check->setChecked(value == QLatin1String("1"));
            else if (auto* line = qobject_cast<QLineEdit*>(w))
                line->setText(value);
            else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                combo->showPopup();
                combo->hidePopup();
                // A text that is not among the choices gives -1 and is then set as the current
                // text, instead of clearing the box.
                const int at = combo->findText(value);
                if (at >= 0)
                    combo->setCurrentIndex(at);
                else
                    combo->setCurrentText(value);
            }
        };
        type(box, text);
        if (!to_box.isEmpty())
            type(to_box, to_text);
        QVERIFY(form.search());
        QStringList listed;
        QAbstractItemModel* m = form.list_grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString().trimmed();
        QCOMPARE(listed, QStringList{"1"});
    }

    // "غير مركز" keeps the cards saved without a centre, not those whose
    // centre is the table's default "0"; "مستهلك شده" those whose book value
    // is 0; "فقط قطعي نشده" those not final.
    void search_ticks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("found");
        // Card 1 has an empty centre, card 2 the text 0 and card 3 the centre 007. Only the empty
        // one counts as having none.
        QTest::newRow("without a centre") << "mnot_center" << QStringList{"1"};
        QTest::newRow("fully depreciated") << "masset_end" << QStringList{"2"};
        // Only card 3 is marked final. Cards 1 and 2 never set the column, so its default has to
        // count as not final.
        QTest::newRow("not final") << "mun_final" << QStringList{"1", "2"};
    }
    void search_ticks()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, found);
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")},
                                                              {QStringLiteral("center"), QString()}, {QStringLiteral("daftar"), 5}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("2")},
                                                              {QStringLiteral("center"), QStringLiteral("0")}, {QStringLiteral("daftar"), 0}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("3")},
                                                              {QStringLiteral("center"), QStringLiteral("007")}, {QStringLiteral("daftar"), 9},
                                                              {QStringLiteral("final"), QStringLiteral("1")}});
        asset_card_form form(state_);
        form.show();
        form.search_panel()->box_as<QCheckBox>(box)->setChecked(true);
        QVERIFY(form.search());
        QStringList listed;
        QAbstractItemModel* m = form.list_grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString().trimmed();
        QCOMPARE(listed, found);
    }

    // The item picker: F9 keeps the active asset items whose name holds
    // each of the first three typed words; typing again brings them all
    // back; a chosen item fills at once only the boxes still empty.
    void item_picker_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // Item 3 holds both words too, but it is not active for assets and stays out. The words
        // are typed in the opposite order to the one they have in the name.
        QTest::newRow("two words, any order") << u("فلزي ميز") << QStringList{QStringLiteral("1")};
        QTest::newRow("one word") << u("ميز") << QStringList{QStringLiteral("1"), QStringLiteral("2")};
        // The fourth word occurs in no name, so the list would be empty if it were counted.
        QTest::newRow("fourth word ignored") << u("ميز فلزي بزرگ هيچ") << QStringList{QStringLiteral("1")};
        // As a wildcard the sign would let the first letter alone match the items' names. The
        // empty list shows that it is searched for as written, unlike in the name box of the
        // search panel.
        QTest::newRow("per cent as a letter") << u("م%") << QStringList{};
    }
    void item_picker()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        // All items are active in general; the last argument sets active_amval, which alone
        // decides whether the picker may offer them. Unit and class are filled so that a choice
        // has something to carry over.
        const auto item = [&](const char* number, const char* name, int amval) {
            test::put_row(*conn_, QStringLiteral("stock_part"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(number)},
                           {QStringLiteral("name"), u(name)}, {QStringLiteral("unit"), u("عدد")},
                           {QStringLiteral("tabag"), QStringLiteral("5")}, {QStringLiteral("active"), 1},
                           {QStringLiteral("active_amval"), amval}});
        };
        item("1", "ميز فلزي بزرگ", 1);
        item("2", "ميز چوبي", 1);
        item("3", "ميز فلزي كهنه", 0);
        asset_card_form form(state_);
        form.show();
        // Puts the form on a new card, so the name box is empty and can be filled by the choice at
        // the end.
        form.append();
        auto* pick = form.field_as<kit::pick_box>(QStringLiteral("part_list"));
        QVERIFY(pick);
        pick->setFocus();
        pick->setEditText(typed);
        QTest::keyClick(pick, Qt::Key_F9);
        QStringList codes;
        for (const kit::pick_box::choice& c : pick->choices())
            codes << c.code;
        // Sorted because the test is about which items are offered, not in what order.
        codes.sort();
        QCOMPARE(codes, offered);
        // Another letter: the whole active list on the next drop-down.
        QTest::keyClicks(pick->lineEdit(), QStringLiteral("x"));
        pick->showPopup();
        pick->hidePopup();
        // Items 1 and 2 are back although the text in the box now matches neither; item 3 is still
        // left out.
        QCOMPARE(int(pick->choices().size()), 2);
        // Choosing item 1 fills the empty name and class, not the typed unit.
        form.field_as<QComboBox>(QStringLiteral("unit"))->setEditText(u("دستگاه"));
        pick->setCurrentIndex(pick->findText(u("ميز فلزي بزرگ")));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand to set off the filling of the boxes.
        emit pick->activated(pick->currentIndex());
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("label_name"))->text(), u("ميز فلزي بزرگ"));
        // The item's own unit is a different one, so this text stays only if a filled box is left
        // alone.
        QCOMPARE(form.field_as<QComboBox>(QStringLiteral("unit"))->currentText(), u("دستگاه"));
    }

    // One column group at a time: code1 then code6 leaves code6; the
    // label, item and name always shown.
    void column_groups()
    {
        card(QStringLiteral("1"));
        asset_card_form form(state_);
        form.show();
        QVERIFY(form.search());
        form.column_group(1)->setChecked(true);
        form.column_group(6)->setChecked(true);
        QVERIFY(!form.column_group(1)->isChecked());
        // Column positions are looked up by name in the form's own declaration, so a change in the
        // order of the columns does not break the test.
        const QStringList& columns = form.declaration().list_columns;
        QTableView* grid = form.list_grid();
        QVERIFY(!grid->isColumnHidden(int(columns.indexOf(QStringLiteral("sale_price")))));
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("serial")))));
        QVERIFY(!grid->isColumnHidden(int(columns.indexOf(QStringLiteral("label_name")))));
        // Unticking the only ticked group leaves none: its columns are hidden and no earlier group
        // comes back.
        form.column_group(6)->setChecked(false);
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("sale_price")))));
        // The same rule from a higher number to a lower one: 3 replaces 5, so neither the order of
        // the numbers nor that of the boxes matters.
        form.column_group(5)->setChecked(true);
        form.column_group(3)->setChecked(true);
        QVERIFY(!form.column_group(5)->isChecked());
        QVERIFY(!grid->isColumnHidden(int(columns.indexOf(QStringLiteral("room")))));
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("asghat_sanad")))));
        form.column_group(4)->setChecked(true);
        // Group 3 was unticked when 4 was ticked, and taking 4 away again does not restore it.
        form.column_group(4)->setChecked(false);
        QVERIFY(!form.column_group(3)->isChecked());
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("unit")))));
    }
};

// The class with Q_OBJECT stands in a source file and not in a header, so the moc file has to be
// included below it; without that its meta-object, through which Qt Test finds the slots, would be
// undefined at link time.
KAVON_DB_TEST_MAIN(tst_asset_card_form)
#include "tst_asset_card_form.moc"
