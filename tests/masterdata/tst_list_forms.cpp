/*
 * Runs the list screens, the base-data trees and the openers against a fresh test database, and
 * judges them by three things: the rows stored, the texts shown and the screens open in the
 * document area. Each test starts with its tables emptied, user 1 of company 1 logged in and no
 * rights held. It then puts rows in by SQL or types into a grid, acts through save, an opener or a
 * tree node, and compares. Login, held rights, the form registry and the names receiver are shared
 * by the whole program, so whatever a test changes there must be reset by init or by the test
 * itself.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_positions.h"
#include "kit/opener.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/base_tree_form.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"
#include "masterdata/lists/list_form.h"
#include "masterdata/masterdata_forms.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/seeded_rights.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {
// The Persian texts are UTF-8 bytes in the source; reading them as Latin-1 would spoil every
// comparison with stored names and captions.
QString u(const char* text) { return QString::fromUtf8(text); }
}

// The list screens as a person meets them: opened by name or through the
// opener that checks its right, typed into, saved or refused.
class tst_list_forms : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Creates the tables once for the whole run; init only empties them.
    test::tables_fixture fixture_;
    QMainWindow main_;
    // Null until initTestCase has made the form host; open_screen and cleanup rely on it.
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    // A reference into the recorder, so it must stay declared after dialogues_: members are
    // initialised in the order they are declared.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // Replaces the whole set of held rights in memory and writes nothing to carbar, so a second
    // call drops what the first gave and an empty list takes every right away.
    static void grant(const QStringList& keys)
    {
        rights_result r;
        // Keys go into the held set in upper case, so "menu_file1" is held as "MENU_FILE1".
        for (const QString& k : keys)
            r.held.insert(k.toUpper());
        current_rights().set(r);
    }

    // Reads company 1's names under a list code straight from the table, past the screens and
    // readers, so a test sees what was really written. They come in radif order, which is not the
    // order a screen shows them in.
    QStringList stored(int code, const char* table = "list_group")
    {
        // The table name is formatted into the text because SQL takes placeholders for values
        // only; the code is bound as a value.
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT explain FROM %1 WHERE code = ? AND company = 1 ORDER BY radif, explain")
                             .arg(QLatin1String(table)),
                         {code}))
            out << r.at(0).toString();
        return out;
    }

    // The list screen open in the document area under that form name.
    list_form* open_screen(const QString& form)
    {
        // Screens are told apart by object name, which every_list_screen_opens checks against the
        // registered form name. A screen that is open but is no list_form also gives null.
        for (QMdiSubWindow* sub : area_->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == form)
                return qobject_cast<list_form*>(sub->widget());
        return nullptr;
    }

    // Writes to the grid's source model and not through a cell editor, so an editor's length limit
    // or digit filter does not apply. Rows count from 0 and include the entries already loaded.
    static void type(list_form& form, int row, int column, const QString& text)
    {
        QAbstractItemModel* m = form.grid()->source();
        QVERIFY(m->setData(m->index(row, column), text));
    }

private slots:
    void initTestCase()
    {
        // The connection and the tables come first, as init wipes those tables and logs in over
        // that connection before each test.
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"list_group", "list_desc", "stock_in_out", "stock_setup", "person_person",
                                 "tables_status", "carbar"});
        area_ = test::make_form_host(main_, QSize(1200, 800));
        // QMainWindow creates its status bar at the first call; register_nodes_need_both_rights
        // later reads its messages there.
        main_.statusBar();
        // Must precede any opening by name: create and open_form find their screens through the
        // registry.
        register_list_forms();
        data_root::set(test::temp_data_root());
        install_error_reporter();
    }

    // Qt Test runs this before each data row as well as each plain test, so rows stored for one
    // leaf or list never reach the next.
    void init()
    {
        // Leaves out stock_in_out and person_person, into which no test here puts rows itself.
        fixture_.wipe({"list_group", "list_desc", "stock_setup", "tables_status", "carbar"});
        current_login() = test::admin_session(conn_, 1, 1);
        // Held rights outlive a test; without this, one that expects a refusal could pass or fail
        // by what ran before it.
        grant({});
        dialogues_.start();
    }

    void cleanup()
    {
        // Screens close while the recorder is still running, so a dialogue raised by closing or by
        // the events it queues is caught before stop.
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // Every list screen opens from the registry with its caption, its
    // columns and the stored entries, plus the row to type a new entry into.
    void every_list_screen_opens()
    {
        for (const list_definition& d : list_definitions()) {
            const QString name = QString::fromLatin1(d.form);
            // The form is created without a parent, so the unique_ptr has to delete it at the end
            // of each round.
            std::unique_ptr<QWidget> w(form_registry::instance().create(name));
            auto* form = qobject_cast<list_form*>(w.get());
            QVERIFY2(form, d.form);
            QCOMPARE(form->objectName(), name);
            QCOMPARE(form->windowTitle(), QString::fromUtf8(d.caption));
            QCOMPARE(is_child_form(form), d.window == window_kind::child);
            QAbstractItemModel* m = form->grid()->model();
            QCOMPARE(m->columnCount(), d.has_code() ? 2 : 1);
            QCOMPARE(form->save_button()->isHidden(), d.read_only);
            // With the table empty, the single row is the one to type into; a read-only list has
            // no such row and so shows none.
            QCOMPARE(m->rowCount(), d.read_only ? 0 : 1);
        }
        // The rows are chosen to catch three mistakes: a name stored with spaces around it, radif
        // values that run against the expected order, and an entry of company 2 under the same
        // code 9.
        conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                                   "('0', ' دوم ', 9, 1, '2'), ('1', 'اول', 9, 1, '1'), ('0', 'ديگري', 9, 2, '')"));
        list_form city(*find_list(QStringLiteral("list_city_file")), current_login());
        QAbstractItemModel* m = city.grid()->model();
        // Two entries of company 1 and the row to type into; company 2's entry would make it four.
        QCOMPARE(m->rowCount(), 3);
        // This entry has radif 1 and still comes before the one with radif 0, so the screen does
        // not load by radif.
        QCOMPARE(m->index(0, 0).data().toString(), u("اول"));
        // Stored with a space on each side and shown without them.
        QCOMPARE(m->index(1, 0).data().toString(), u("دوم"));
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("2"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u("کد شهر"));
        QVERIFY(m->index(2, 0).data().toString().isEmpty());
    }

    // Typed entries are saved whole and the screen closes; the next opening
    // shows them in load order; a reader in use elsewhere sees them at its
    // next use.
    void save_round_trip()
    {
        base_lists reader;
        // Used once before the save on purpose: the reader has now seen the list empty, so the
        // later use shows that it picks up a change and does not just read for the first time.
        QCOMPARE(reader.use(*conn_, *find_list(QStringLiteral("list_tabag_center")), 1)->names(), QStringList{});
        QVERIFY(open_form(QStringLiteral("list_tabag_center")));
        // A QPointer turns null if the screen is deleted, which can happen once the save has
        // closed it; a plain pointer would dangle.
        QPointer<list_form> form = open_screen(QStringLiteral("list_tabag_center"));
        QVERIFY(form);
        type(*form, 0, 0, u(" مرکز تولید "));
        QCOMPARE(form->grid()->model()->rowCount(), 2);   // a new row to type into
        type(*form, 1, 0, u("اداري"));
        QVERIFY(form->save());
        // Lets the closing finish before the area is searched for the screen.
        QCoreApplication::processEvents();
        QVERIFY(!open_screen(QStringLiteral("list_tabag_center")));
        QVERIFY(shown_.isEmpty());
        // The table keeps the order of typing, row 0 then row 1, with the spaces around the first
        // name gone.
        QCOMPARE(stored(1), (QStringList{u("مرکز تولید"), u("اداري")}));
        // The same two names come back the other way round, as load order differs from the stored
        // radif order. Nothing here tells the reader of the save; its own use call has to notice
        // it.
        QCOMPARE(reader.use(*conn_, *find_list(QStringLiteral("list_tabag_center")), 1)->names(),
                 (QStringList{u("اداري"), u("مرکز تولید")}));

        QVERIFY(open_form(QStringLiteral("list_tabag_center")));
        form = open_screen(QStringLiteral("list_tabag_center"));
        QCOMPARE(form->grid()->model()->index(0, 0).data().toString(), u("اداري"));
    }

    // The row names say when a screen gives its notice, but the test checks only whether it was
    // given: after commit and after close both expect one text.
    void save_notices_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("notice");
        QTest::newRow("after commit") << QStringLiteral("list_stock_request") << true;
        QTest::newRow("after close") << QStringLiteral("list_adareh") << true;
        QTest::newRow("none") << QStringLiteral("list_moavan") << false;
    }

    void save_notices()
    {
        QFETCH(QString, form);
        QFETCH(bool, notice);
        // Made directly and not through open_form, so neither the document area nor an opener
        // takes part.
        list_form screen(*find_list(form), current_login());
        type(screen, 0, 0, u("واحد"));
        QVERIFY(screen.save());
        // Compares the whole list of texts, so a notice given twice fails as surely as a missing
        // one.
        QCOMPARE(shown_, notice ? QStringList{saved_notice()} : QStringList{});
    }

    // A refusal or a failed write shows its text, writes nothing and keeps
    // the screen open with the grid as typed.
    void refused_saves_keep_the_screen_data()
    {
        // Codes may be fewer than names, and the names left over get none. An empty message means
        // that one text must appear but its wording is not compared.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        QTest::newRow("repeated name") << QStringLiteral("list_onvan_file") << QStringList{u("مدير"), u("مدير")}
                                       << QStringList{} << u(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
        QTest::newRow("repeated code") << QStringLiteral("list_ostan_file") << QStringList{u("تهران"), u("فارس")}
                                       << QStringList{QStringLiteral("1"), QStringLiteral("1")}
                                       << u(" کد تکراري ميباشد ..... ذخيره امكان پذير نيست ");
        // The code has 11 characters. It repeats nothing, so the refusal comes from its length and
        // not from the checks for duplicates.
        QTest::newRow("code too long") << QStringLiteral("list_city_file") << QStringList{u("شهر")}
                                       << QStringList{QStringLiteral("12345678901")} << QString();
    }

    void refused_saves_keep_the_screen()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, names);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        const list_definition& d = *find_list(form);
        // An entry stored beforehand shows that a refused save leaves the old list whole: had the
        // save deleted first and then failed without undoing it, this name would be gone at the
        // end.
        conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES ('0', ?, ?, 1, '')"),
                    {u("قبلي"), d.code});
        QVERIFY(open_form(form));
        QPointer<list_form> screen = open_screen(form);
        QVERIFY(screen);
        for (int i = 0; i < names.size(); ++i) {
            // Row 0 holds the entry stored above, so the first typed name goes to row 1 and the
            // second to row 2.
            const int row = i + 1;
            type(*screen, row, 0, names[i]);
            if (i < codes.size())
                type(*screen, row, 1, codes[i]);
        }
        QVERIFY(!screen->save());
        QCoreApplication::processEvents();
        // Looked up again after the events have run, so a close that was merely queued would show
        // here.
        QVERIFY(open_screen(form));
        QCOMPARE(shown_.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(shown_.first(), message);
        QCOMPARE(stored(d.code), QStringList{u("قبلي")});
        QCOMPARE(screen->grid()->model()->index(1, 0).data().toString(), names.first());
    }

    // Enter never enters a cell nor saves.
    void enter_does_nothing()
    {
        list_form screen(*find_list(QStringLiteral("list_moavan")), current_login());
        type(screen, 0, 0, u("معاونت"));
        // The key needs a current cell, otherwise Enter would have nothing to act on and the test
        // would prove nothing.
        screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, 0));
        QTest::keyClick(screen.grid(), Qt::Key_Return);
        // The typed name stays in the grid alone: had Enter saved, it would be stored under this
        // list's code.
        QCOMPARE(stored(28), QStringList{});
        QCOMPARE(screen.grid()->model()->index(0, 0).data().toString(), u("معاونت"));
    }

    // A cell stops taking characters at its list's maximum; a longer text
    // put into the grid is kept whole and the store refuses it at the save
    // with the error's own message, nothing written and nothing cut.
    void long_names_are_refused_never_cut()
    {
        list_form screen(*find_list(QStringLiteral("list_arja_nameh")), current_login());
        screen.show();
        // The cell editor is found below through the keyboard focus, which needs a window that is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        kit::data_grid* grid = screen.grid();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->edit(grid->currentIndex());
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        // The limit of 40 belongs to the cell editor only; the 101 letters typed further down go
        // past it through the model.
        QCOMPARE(cell->maxLength(), 40);
        // Escape drops the editor without writing its text, so no open cell interferes when the
        // model is changed next.
        QTest::keyClick(cell, Qt::Key_Escape);

        const QString long_name(101, QChar(0x0628));
        type(screen, 0, 0, long_name);
        // Checked before the save and again after it: neither the grid nor the refusal may shorten
        // the name.
        QCOMPARE(screen.editor().rows().front().name, long_name);
        QVERIFY(!screen.save());
        QCOMPARE(shown_.size(), 1);
        QVERIFY(!shown_.first().isEmpty());
        QCOMPARE(stored(3, "list_desc"), QStringList{});
        QCOMPARE(screen.editor().rows().front().name, long_name);
    }

    // The item class editors take Enter for Tab, and their code cell takes
    // digits up to the company's width only.
    void item_class_cells_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("enter_as_tab");
        QTest::newRow("item classes") << QStringLiteral("list_tabag_part") << true;
        QTest::newRow("item sub-groups") << QStringLiteral("list_group2_part") << true;
        QTest::newRow("plain list") << QStringLiteral("list_city_file") << false;
    }

    void item_class_cells()
    {
        QFETCH(QString, form);
        QFETCH(bool, enter_as_tab);
        // Sets a width of 3 for both kinds of code. It is stored before the screen is made, so the
        // screen finds it whenever it looks.
        conn_->exec(QStringLiteral("INSERT INTO stock_setup (company, tabag, band2) VALUES (1, 3, 3)"));
        list_form screen(*find_list(form), current_login());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        kit::data_grid* grid = screen.grid();
        // In the two item class lists column 0 is the code and column 1 the name; list_city_file
        // has them the other way round.
        const QModelIndex first = grid->model()->index(0, 0);
        grid->setFocus();
        grid->setCurrentIndex(first);
        QTest::keyClick(grid, Qt::Key_Return);
        // Where Enter acts as Tab the current cell moves from column 0 to column 1; in the plain
        // list it stays at 0.
        QCOMPARE(grid->currentIndex().column(), enter_as_tab ? 1 : 0);
        if (!enter_as_tab)
            return;
        // The code cell: letters are dropped, digits stop at the width.
        grid->setCurrentIndex(first);
        grid->edit(first);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        // Traced key by key: 1 is taken, a is dropped, 2 and 3 fill the width of 3, and 4 and 5 no
        // longer fit, which leaves 123.
        QTest::keyClicks(cell, QStringLiteral("1a2345"));
        QCOMPARE(cell->text(), QStringLiteral("123"));
        // Enter in the cell commits it and goes on to the name.
        QTest::keyClick(cell, Qt::Key_Return);
        QCOMPARE(screen.editor().rows().front().code, QStringLiteral("123"));
        QCOMPARE(grid->currentIndex().column(), 1);
    }

    // Only the referral, copy and action lists show their current row in the
    // main window's row boxes.
    void row_boxes_follow_three_lists_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("shown");
        QTest::newRow("referral places") << QStringLiteral("list_arja_nameh") << true;
        QTest::newRow("copy places") << QStringLiteral("list_copy_nameh") << true;
        QTest::newRow("letter actions") << QStringLiteral("list_aghdam_nameh") << true;
        QTest::newRow("letter subjects") << QStringLiteral("list_mozoh_nameh") << false;
        QTest::newRow("job titles") << QStringLiteral("list_onvan_file") << false;
    }

    void row_boxes_follow_three_lists()
    {
        QFETCH(QString, form);
        QFETCH(bool, shown);
        const list_definition& d = *find_list(form);
        // Two entries go into the table the definition itself names, since the lists tested are
        // spread over list_group and list_desc.
        for (const char* name : {"الف", "ب"})
            conn_->exec(QStringLiteral("INSERT INTO %1 (code, explain, company, radif) VALUES (?, ?, 1, '0')").arg(d.store_name()),
                        {d.code, u(name)});
        list_form screen(d, current_login());
        // -9 is neither a row nor a count, so finding it unchanged means that nothing was reported
        // for this grid.
        int reported_row = -9, reported_count = -9;
        // One object reports for every grid in the program, hence the test on the grid inside. The
        // screen is the context object, so the connection ends with it.
        QObject::connect(&kit::grid_positions::instance(), &kit::grid_positions::changed, &screen,
                         [&](kit::data_grid* grid, int row, int count) {
                             if (grid == screen.grid()) {
                                 reported_row = row;
                                 reported_count = count;
                             }
                         });
        screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 0));
        QCOMPARE(reported_row, shown ? 1 : -9);
        QCOMPARE(reported_count, shown ? 3 : -9);   // the two entries and the row to type into
    }

    // A base-data tree opens a list only for a user who holds the node's
    // right; the personal cartable has a refusal of its own; a button whose
    // opener checks nothing opens it for anyone.
    void openers_check_their_right_data()
    {
        // The place is a node's caption in a tree and a control's name on other screens. An empty
        // right marks an opener that checks nothing, for which the refusal half of the test is
        // skipped.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("party tree") << QStringLiteral("file_base") << u("تعريف عنوانهاي شغلي")
                                    << QStringLiteral("list_onvan_file") << QStringLiteral("menu_file1") << opener_refusal();
        QTest::newRow("item master") << QStringLiteral("stock_part") << QStringLiteral("SSCommand12")
                                     << QStringLiteral("list_country") << QStringLiteral("menu_stock16") << opener_refusal();
        QTest::newRow("cartable") << QStringLiteral("payam") << QStringLiteral("SSCommand")
                                  << QStringLiteral("list_mozoh_nameh") << QStringLiteral("menu_kavon_auto2")
                                  << cartable_opener_refusal();
        QTest::newRow("centre register") << QStringLiteral("CENTER") << QStringLiteral("SSCommand1")
                                         << QStringLiteral("list_tabag_center") << QString() << QString();
    }

    void openers_check_their_right()
    {
        QFETCH(QString, opener);
        QFETCH(QString, place);
        QFETCH(QString, form);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        // The refusal is tried first, while no right is held. Only then is the right granted and
        // the same call repeated, so the right alone makes the difference.
        if (!right.isEmpty()) {
            QVERIFY(!open_list_from(opener, place, form));
            QCOMPARE(shown_, QStringList{refusal});
            QVERIFY(!open_screen(form));
            grant({right});
            // Drops the refusal just recorded, otherwise the check for silence after the second
            // call would fail.
            shown_.clear();
        }
        QVERIFY(open_list_from(opener, place, form));
        QVERIFY(shown_.isEmpty());
        QVERIFY(open_screen(form));
    }

    // The party's base-data tree: its root "اطلاعات پايه" over the thirteen
    // lists. A leaf opens its own list only for a user holding its right in
    // this company; a right of another company or none is refused in a
    // notice. The root opens nothing and says nothing.
    void party_tree_leaves_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        const char* leaves[][2] = {
            {"تعريف عنوانهاي شغلي", "list_onvan_file"},   {"تعريف سمت کارکنان", "list_samat_file"},
            {"تعريف مکانهاي سازمان", "list_mahal_file"},  {"تعريف طبقه بندي", "list_tabag_file"},
            {"تعريف نوع فعاليت", "list_faliat_file"},     {"تعريف بخش", "list_bakhsh_file"},
            {"تعريف نوع ارتباط", "list_artabat_file"},    {"تعريف استانها", "list_ostan_file"},
            {"تعريف شهرها", "list_city_file"},            {"تعريف مناطق شهري", "list_mantageh_file"},
            {"تعريف ناحيه هاي شهري", "list_nahiyeh_file"}, {"شاخص اشخاص", "list_shakhes_file"},
            {"تعريف شغلهاي کاري", "list_shogl_file"}};
        // The right's number is the leaf's place in the table above: the ninth leaf, the cities,
        // needs menu_file9. Reordering the entries would pair leaves with the wrong rights.
        int n = 0;
        for (const auto& l : leaves) {
            ++n;
            QTest::newRow(qPrintable(QStringLiteral("leaf %1").arg(n)))
                << u(l[0]) << QString::fromLatin1(l[1]) << QStringLiteral("menu_file%1").arg(n);
        }
    }

    void party_tree_leaves()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, form);
        QFETCH(QString, right);
        // All thirteen keys are offered for loading, not just the leaf's own, so the stored row
        // alone decides which right is held.
        QStringList key_slots;
        for (int n = 1; n <= 13; ++n)
            key_slots << QStringLiteral("menu_file%1").arg(n);
        // Leaves exactly one right stored for user 1, under the given company, then loads the
        // rights of user 1 in company 1. With company 2 the row exists but must not count. The
        // stored caption is the root's text, " - " and the leaf's text.
        const auto hold = [&](short company) {
            conn_->exec(QStringLiteral("DELETE FROM carbar"));
            test::put_row(*conn_, QStringLiteral("carbar"),
                          {{QStringLiteral("serial"), 1},
                           {QStringLiteral("company"), company},
                           {QStringLiteral("name_ability"), u("اطلاعات پايه - ") + leaf},
                           {QStringLiteral("menu_ability"), right}});
            apply_user_rights(*conn_, 1, 1, key_slots);
        };
        base_tree_form tree(QStringLiteral("file_base"));
        QCOMPARE(tree.tree()->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), u("اطلاعات پايه"));
        QCOMPARE(root->childCount(), 13);
        QVERIFY(root->isExpanded());

        // No right, then another company's right: a notice, nothing opens.
        for (const short company : {short(0), short(2)}) {
            // Company 0 stands for no stored right at all: nothing is written and the tree is
            // asked as it is.
            if (company)
                hold(company);
            // Texts and message kinds are kept in separate lists, and both are emptied so that the
            // first entry of each belongs to this round.
            shown_.clear();
            dialogues_.said.clear();
            QVERIFY(!tree.open_node(leaf));
            QCOMPARE(shown_, QStringList{opener_refusal()});
            QCOMPARE(dialogues_.said.value(0).first, int(message_kind::notice));
            QVERIFY(!open_screen(form));
        }
        hold(1);
        shown_.clear();
        QVERIFY(tree.open_node(leaf));
        QVERIFY(shown_.isEmpty());
        QVERIFY(open_screen(form));

        // The root tests nothing and opens nothing.
        grant({});
        // The return value is false for a refused leaf too; the empty list of texts below is what
        // tells the root's silence from a refusal.
        QVERIFY(!tree.open_node(root->text(0)));
        QVERIFY(shown_.isEmpty());
    }

    // A user holding every right as the walk's seed stores them (each
    // right's caption beside its key, as the user screen writes them with
    // every box ticked) opens every leaf of the party's base-data tree.
    void party_tree_leaves_open_for_every_right_data() { party_tree_leaves_data(); }
    // Shares the rows of party_tree_leaves and leaves their right column unread, as here every
    // party right is stored at once.
    void party_tree_leaves_open_for_every_right()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, form);
        QStringList key_slots;
        int radif = 0;
        // Keeps only the keys that begin with menu_file, which gives the party menu's rights with
        // the captions the seed uses for them.
        for (const user_menu_right& r :
             test::every_menu_right([](const QString& key) { return key.startsWith(QLatin1String("menu_file")); })) {
            test::put_row(*conn_, QStringLiteral("carbar"),
                          {{QStringLiteral("serial"), 1}, {QStringLiteral("company"), 1}, {QStringLiteral("radif"), ++radif},
                           {QStringLiteral("name_ability"), r.caption}, {QStringLiteral("menu_ability"), r.key}});
            key_slots << r.key;
        }
        // Loaded after all rows are stored and before the tree is asked, with the very keys that
        // were stored.
        apply_user_rights(*conn_, 1, 1, key_slots);
        base_tree_form tree(QStringLiteral("file_base"));
        shown_.clear();
        QVERIFY(tree.open_node(leaf));
        QVERIFY(shown_.isEmpty());
        QVERIFY(open_screen(form));
    }

    // A leaf's right is read at each click: a right another station grants
    // while the tree is open counts at the next click, without a new login;
    // either kaf in the stored caption matches, a right of another user or
    // company, or not under the party menu, does not.
    void party_tree_right_granted_meanwhile_data()
    {
        // Each row describes one right as the other station stores it. Those that must not open
        // the leaf differ from the first in a single value: user, company or menu key.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("opens");
        const QString leaf = u("تعريف شغلهاي کاري");   // its kaf the Persian one
        QTest::newRow("as the leaf") << u("اطلاعات پايه - ") + leaf << "menu_file13" << 1 << 1 << true;
        // The caption is written out in full because its last word has the Arabic kaf, where the
        // leaf's own text has the Persian one.
        QTest::newRow("arabic kaf") << u("اطلاعات پايه - تعريف شغلهاي كاري") << "menu_file13" << 1 << 1 << true;
        QTest::newRow("another user") << u("اطلاعات پايه - ") + leaf << "menu_file13" << 1 << 2 << false;
        QTest::newRow("another company") << u("اطلاعات پايه - ") + leaf << "menu_file13" << 2 << 1 << false;
        QTest::newRow("not a party menu") << u("اطلاعات پايه - ") + leaf << "menu_amval13" << 1 << 1 << false;
    }
    void party_tree_right_granted_meanwhile()
    {
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        QFETCH(int, company);
        QFETCH(int, user);
        QFETCH(bool, opens);
        // The tree is made and shown before any right exists, so whatever it might read while
        // opening cannot be what lets the leaf open later.
        base_tree_form tree(QStringLiteral("file_base"));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // Children count from 0, so 12 is the thirteenth leaf, which belongs to list_shogl_file
        // and menu_file13.
        QTreeWidgetItem* leaf = tree.tree()->topLevelItem(0)->child(12);
        // A real mouse click at the middle of the leaf. The rectangle is in the viewport's
        // coordinates, so the click must go to the viewport and not to the tree; an item that is
        // not laid out has no rectangle to hit.
        const auto click = [&] {
            const QRect at = tree.tree()->visualItemRect(leaf);
            QTest::mouseClick(tree.tree()->viewport(), Qt::LeftButton, {}, at.center());
        };
        click();
        QCOMPARE(shown_, QStringList{opener_refusal()});
        QVERIFY(!open_screen(QStringLiteral("list_shogl_file")));
        QString failure;
        // The other station is a thread with a connection of its own to the same database. The
        // work captures local variables by reference, and its errors come back as text in failure.
        QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
            test::put_row(conn2, QStringLiteral("carbar"),
                          {{QStringLiteral("serial"), user}, {QStringLiteral("company"), company},
                           {QStringLiteral("name_ability"), caption}, {QStringLiteral("menu_ability"), menu}});
        });
        // The thread must have ended before failure is read and before the delete, since
        // destroying a running QThread aborts the program.
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        shown_.clear();
        click();
        // No apply_user_rights is called between the two clicks, so only a reading of carbar by
        // the click itself can turn the refusal into an opening.
        QCOMPARE(shown_, opens ? QStringList{} : QStringList{opener_refusal()});
        QCOMPARE(bool(open_screen(QStringLiteral("list_shogl_file"))), opens);
    }

    // Takes the asset tree through its caption, the order of its leaves and two nodes, one opened
    // by text and one through the view, each refused first and opened once its right is held.
    void base_tree_opens_its_nodes()
    {
        base_tree_form tree(QStringLiteral("amval_base"));
        QCOMPARE(tree.windowTitle(), u("اطلاعات پايه اموال و دارايي ثابت"));
        QTreeWidgetItem* root = tree.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), u("اطلاعات پايه"));
        // The lists, the item, warehouse and asset-account screens, in
        // their order.
        QStringList leaves;
        for (int i = 0; i < root->childCount(); ++i)
            leaves << root->child(i)->text(0);
        QCOMPARE(leaves, (QStringList{u("تعريف معاونت"), u("تعريف اداره كل"), u("تعريف شعبه"), u("تعريف ساختمان"),
                                      u("تعريف اتاق"), u("تعريف شاخص اموال"), u("تعريف پرسنل"), u("تعريف كالا"),
                                      u("تعريف واحد کالا"), u("تعريف طبقه بندي کالا"), u("تعريف گروه بندي کالا"),
                                      u("تعريف انبار"), u("تعريف معين اموال")}));
        QVERIFY(!tree.open_node(u("تعريف پرسنل")));
        QCOMPARE(shown_, QStringList{opener_refusal()});
        // As in the party tree, the number is the leaf's place: personnel is seventh in the list
        // above. The right is held in memory only, with no row in carbar.
        grant({QStringLiteral("menu_amval7")});
        QVERIFY(tree.open_node(u("تعريف پرسنل")));
        QVERIFY(open_screen(QStringLiteral("list_amval_person")));
        // The asset accounts need their node's right alone (the screen
        // stands in here).
        auto* view = static_cast<launcher_tree_view*>(tree.tree());
        // Without the recursive flag only top-level items are searched, and this leaf lies under
        // the root.
        QTreeWidgetItem* accounts = view->findItems(u("تعريف معين اموال"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(accounts);
        shown_.clear();
        // activate tells how the attempt ended, which open_node's yes or no cannot: refused, not
        // built or opened.
        QCOMPARE(view->activate(accounts), leaf_outcome::refused);
        QCOMPARE(shown_, QStringList{opener_refusal()});
        grant({QStringLiteral("menu_amval13")});
        // Registered only after the refusal has been seen. The object name matches the form name,
        // the same rule the list screens keep.
        form_registry::instance().add(QStringLiteral("amval_moein"), [](const form_args&) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("amval_moein"));
            kit::mark_child_screen(w);
            return w;
        });
        QCOMPARE(view->activate(accounts), leaf_outcome::opened);
        // The registry lasts for the whole run, so an entry left behind would make this screen
        // count as built in later tests.
        form_registry::instance().remove(QStringLiteral("amval_moein"));
    }

    // The asset tree's register nodes need their own right and the stock
    // base-data right, both; a node whose screen is not built yet says so
    // in the status bar once the rights are held.
    void register_nodes_need_both_rights_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::newRow("items") << u("تعريف كالا") << QStringLiteral("stock_part") << QStringLiteral("menu_amval8");
        QTest::newRow("warehouses") << u("تعريف انبار") << QStringLiteral("stock_stock") << QStringLiteral("menu_amval12");
    }
    void register_nodes_need_both_rights()
    {
        QFETCH(QString, node);
        QFETCH(QString, form);
        QFETCH(QString, right);
        // Done before the tree opens, so the node is without a screen from the start, even if
        // something registered one earlier.
        form_registry::instance().remove(form);
        QVERIFY(open_form(QStringLiteral("amval_base")));
        // cleanup has closed every earlier screen, so the first sub-window is the tree just
        // opened.
        auto* tree = qobject_cast<base_tree_form*>(area_->subWindowList().value(0)->widget());
        QVERIFY(tree);
        auto* view = static_cast<launcher_tree_view*>(tree->tree());
        QTreeWidgetItem* item = view->findItems(node, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(item);
        QCOMPARE(item->statusTip(0), kit::not_built_text());
        // Each of the two rights is tried alone. Both must be refused, or the node would be asking
        // for either right and not for both.
        for (const QStringList& held : {QStringList{right}, QStringList{QStringLiteral("menu_stock_base")}}) {
            grant(held);
            shown_.clear();
            QCOMPARE(view->activate(item), leaf_outcome::refused);
            QCOMPARE(shown_, QStringList{opener_refusal()});
        }
        grant({right, QStringLiteral("menu_stock_base")});
        shown_.clear();
        // Removes any older message, so the text read below can only come from this activation.
        main_.statusBar()->clearMessage();
        QCOMPARE(view->activate(item), leaf_outcome::not_built);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(main_.statusBar()->currentMessage(), kit::not_built_text());
        // The form name is captured by value because the registry keeps the function and calls it
        // later.
        form_registry::instance().add(form, [form](const form_args&) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(form);
            kit::mark_child_screen(w);
            return w;
        });
        // The same tree item opens now without the tree being rebuilt: whether a screen exists is
        // looked up at each activation.
        QCOMPARE(view->activate(item), leaf_outcome::opened);
        form_registry::instance().remove(form);
    }

    // The film-contract lists hand the grid's names to the contract screen
    // whenever they close, saved or not.
    void contract_lists_hand_over_their_names()
    {
        QStringList handed;
        // The receiver is shared by all list screens and writes to a local variable here, so it
        // must be taken away again before this test returns.
        list_form::set_names_receiver([&handed](const list_definition&, const QStringList& names) { handed = names; });
        {
            list_form screen(*find_list(QStringLiteral("list_write")), current_login());
            // Three rows are typed: a name with spaces around it, one of spaces only, and a plain
            // name. The names handed over are trimmed and the blank row is left out, so two remain
            // in grid order.
            type(screen, 0, 0, u(" رايت "));
            type(screen, 1, 0, QStringLiteral("  "));
            type(screen, 2, 0, u("پخش"));
            // Closed without a save, which is the case under test; the block then ends the
            // screen's life before the names are compared.
            screen.close();
        }
        // An empty function removes the receiver, so a list closed later does not write into a
        // variable that is gone.
        list_form::set_names_receiver({});
        QCOMPARE(handed, (QStringList{u("رايت"), u("پخش")}));
        // The names reached the receiver from the grid alone, as nothing was written to the table.
        QCOMPARE(stored(64), QStringList{});
    }
};

KAVON_DB_TEST_MAIN(tst_list_forms)
#include "tst_list_forms.moc"
