// The asset report tree as a person meets it: opened by the asset menu's
// reports item, its five groups and sixteen reports, a report opened with
// and without its report right (either form of kaf), the reports whose
// screens are not registered saying so, and the chosen reports stored under
// "AMVAL" once each in their first place, a failed store keeping them.
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "assets/assets_forms.h"
#include "assets/books/asset_report_tree.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/lists/launcher_tree.h"
#include "masterdata/lists/report_favourites.h"
#include "masterdata/lists/report_launcher_form.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/report_choices.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
// Compared whole in report_right, so the space at each end is part of the expected message.
const QString refusal = u(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");
// Turns the Arabic kaf (U+0643) into the Persian keheh (U+06A9), two letters that look alike but
// compare unequal. The text is taken by value, so the caller's string keeps its own form.
QString with_keheh(QString text) { return text.replace(QChar(0x0643), QChar(0x06A9)); }
} // namespace

// One database and one main window serve all the tests. init() empties the rights and the chosen
// reports before each test and data row, so a test must store whatever rows it relies on.
class tst_asset_report_tree : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    // Another name for the recorder's own list: clearing it clears the recorder. It has to stay
    // declared after dialogues_, because members are initialised in the order of their
    // declaration.
    QStringList& shown_ = dialogues_.shown;

    // Opens the launcher by its form name, as a menu would, then looks it up among the children of
    // the area. Gives null when the form does not open or the child is of another type. QVERIFY
    // cannot be used here because it returns without a value, so each caller checks the pointer.
    report_launcher_form* open_launcher()
    {
        if (!open_form(QStringLiteral("amval_report")))
            return nullptr;
        return qobject_cast<report_launcher_form*>(test::open_child(area_, QStringLiteral("amval_report")));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("carbar_report"), QStringLiteral("carbar_report_select"),
                                     QStringLiteral("amval_sanad"), QStringLiteral("amval_moein"),
                                     QStringLiteral("tables_status"), QStringLiteral("list_group"),
                                     QStringLiteral("list_desc")});
        // The host and the registered forms must be in place before the first open_launcher(),
        // which opens by name and then searches this area.
        area_ = test::make_form_host(main_, QSize(1200, 800));
        main_.statusBar();
        data_root::set(test::temp_data_root());
        assets::register_asset_forms();
    }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM carbar_report"));
        conn_->exec(QStringLiteral("DELETE FROM carbar_report_select"));
        // The same 5 and 1 are passed to grant_report and insert_chosen, and the rows read back
        // begin with "5 1". Changing them here alone would part the login from its rights and its
        // chosen reports.
        current_login() = test::admin_session(conn_, 5, 1);
        main_.statusBar()->clearMessage();
        dialogues_.start();
    }

    void cleanup()
    {
        // Windows are closed and the events this posts are run while the recorder is still on, so
        // a dialogue raised by closing still meets it. The next test then starts with an empty
        // area.
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // The menu item names the tree; its groups and reports in their order,
    // each report naming its screen.
    void menu_item_opens_the_tree()
    {
        QFile menus(QFINDTESTDATA("../app/mainwindow/menus.tsv"));
        QVERIFY(menus.open(QIODevice::ReadOnly));
        bool named = false;
        // The item's name is matched with a tab on both sides, so a longer name containing it does
        // not count. The form is the fifth column; on a shorter line value(4) is empty and the
        // check fails.
        for (const QByteArray& line : menus.readAll().split('\n'))
            if (line.contains("\tmenu_amval_report\t"))
                named = line.split('\t').value(4) == "amval_report";
        QVERIFY(named);
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("ليست گزارشات اموال و دارايي ثابت"));
        QTreeWidget* tree = screen->report_tree();
        QStringList roots, reports;
        // Flattens the two levels into one list, group after group, so a report's index here is
        // its place in the whole tree and not within its group.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            roots << tree->topLevelItem(i)->text(0);
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                reports << tree->topLevelItem(i)->child(j)->text(0);
        }
        QCOMPARE(roots, (QStringList{u("دفاتر"), u("موجودي اموال"), u("استهلاك اموال"), u("سود و زيان"), u("اموال گرداني")}));
        QCOMPARE(reports.size(), 16);
        QCOMPARE(screen->report_list()->count(), 16);
        QStringList forms;
        // Read from the launcher's declaration and not from the widget, since the tree items show
        // names and not forms. The order is checked too: index 5 is "amval_cardex_center", the
        // report named at the same index below.
        for (const auto& [leaf, root] : leaves_in_order(*find_launcher(QStringLiteral("amval_report"))))
            forms << leaf->form;
        QCOMPARE(forms, (QStringList{"amval_book", "amval_book_asset", "amval_place_part", "amval_moein_tafsili",
                                     "amval_cardex_mahal", "amval_cardex_center", "amval_cardex_projeh",
                                     "amval_cardex_stock", "amval_asset_center", "amval_asset_projeh",
                                     "amval_asset_moein", "amval_asset_stock", "amval_sood_sale", "amval_sood_asghat",
                                     "amval_gardan_input_barcode", "amval_gardan_mogayar"}));
        // chosen_twice_stored_once() calls choose(5) and expects this name, so a report inserted
        // before it would break that test as well.
        QCOMPARE(reports.at(5), u("مراكز"));
        QCOMPARE(reports.at(15), u("گزارش مغايرت اموال گرداني"));
    }

    // A right stored with the other kaf grants the report; no right, or a
    // right of another module, gives the refusal; a group opens nothing.
    void report_right_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("outcome");
        const int refused = int(leaf_outcome::refused), opened = int(leaf_outcome::opened);
        const QString centres = u("مراكز");
        QTest::newRow("as in the tree") << centres << centres << "amval" << opened;
        // The name contains one kaf, so the stored right differs from the tree's text in a single
        // character and a plain comparison would refuse it.
        QTest::newRow("stored with the Persian keheh") << centres << with_keheh(centres) << "amval" << opened;
        QTest::newRow("the word in capitals") << centres << centres << "AMVAL" << opened;
        QTest::newRow("another module") << centres << centres << "gharar" << refused;
        QTest::newRow("no right") << centres << QString() << "amval" << refused;
        QTest::newRow("another report's right") << centres << u("انبارها") << "amval" << refused;
    }

    void report_right()
    {
        QFETCH(QString, report);
        QFETCH(QString, stored);
        QFETCH(QString, word);
        QFETCH(int, outcome);
        // An empty name stands for "no right": nothing is stored and carbar_report stays as init()
        // left it, empty.
        if (!stored.isEmpty())
            test::grant_report(*conn_, 5, 1, word, stored);
        auto* screen = open_launcher();
        QVERIFY(screen);
        launcher_tree_view* tree = screen->report_tree();
        QCOMPARE(int(tree->activate(test::tree_node(tree, report))), outcome);
        // An opened report must show no message at all, so the recorder's list has to start empty
        // for each data row.
        QCOMPARE(shown_, outcome == int(leaf_outcome::refused) ? QStringList{refusal} : QStringList{});
        // Neither name is a report: the first is the second of the five groups, the other is not
        // among the groups of the tree. Both are asked after the message check, so they cannot
        // disturb it.
        QCOMPARE(open_leaf(tree->declaration(), u("موجودي اموال")), leaf_outcome::not_a_leaf);
        QCOMPARE(open_leaf(tree->declaration(), u("گزارشات انتخابي")), leaf_outcome::not_a_leaf);
    }

    // The asset book opens from its leaf under its right.
    void the_book_opens()
    {
        test::grant_report(*conn_, 5, 1, QStringLiteral("amval"), u("دفتر اموال"));
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->report_tree()->activate(test::tree_node(screen->report_tree(), u("دفتر اموال"))),
                 leaf_outcome::opened);
        QVERIFY(test::open_child(area_, QStringLiteral("amval_book")));
    }

    // A report chosen twice is stored once in its first place; the rows of
    // another software stay; delete-all asks first.
    void chosen_twice_stored_once()
    {
        // A row of another software under the same login. It must outlive both the store and the
        // delete-all below.
        test::insert_chosen(*conn_, 5, 1, "GHARAR", 1, u("دفتر قراردادها"));
        auto* screen = open_launcher();
        QVERIFY(screen);
        // The picks 5, 0, 5 must be stored as number 1 "مراكز" and number 2 "دفتر اموال": the
        // second 5 neither adds a row nor moves the first one.
        screen->choose(5);
        screen->choose(0);
        screen->choose(5);
        test::click(screen, "m_update");
        QCOMPARE(shown_, QStringList{u("ذخيره شد ")});
        QCOMPARE(test::chosen_reports(*conn_),
                 (QStringList{u("5 1 AMVAL 1 مراكز"), u("5 1 AMVAL 2 دفتر اموال"), u("5 1 GHARAR 1 دفتر قراردادها")}));
        // The launcher is closed and opened anew so that chosen_names() comes from the stored rows
        // and not from what the old window remembered.
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->chosen_names(), (QStringList{u("مراكز"), u("دفتر اموال")}));
        // Answer 0 declines the question, so all three rows remain: two of AMVAL and one of
        // GHARAR.
        dialogues_.answer = 0;
        test::click(screen, "m_delete");
        QCOMPARE(test::chosen_reports(*conn_).size(), 3);
        dialogues_.answer = 1;
        // Drops the "stored" message and the declined question, leaving the list to hold just what
        // the confirmed delete shows.
        shown_.clear();
        test::click(screen, "m_delete");
        QCOMPARE(shown_, (QStringList{u(" آيا شما مطمئن هستيد ..... ادامه "), u("حذف شد ")}));
        QCOMPARE(test::chosen_reports(*conn_), QStringList{u("5 1 GHARAR 1 دفتر قراردادها")});
    }

    // A store failing midway keeps the stored list whole.
    void a_failed_store_keeps_the_stored_list()
    {
        test::insert_chosen(*conn_, 5, 1, "AMVAL", 1, u("مراكز"));
        test::insert_chosen(*conn_, 5, 1, "AMVAL", 2, u("انبارها"));
        const QStringList before = test::chosen_reports(*conn_);
        // The first name is an ordinary one and the second, of 101 characters, makes the store
        // throw. The new list must replace the old one whole or not at all, so the first name may
        // not remain either.
        const QStringList names = {u("دفتر اموال"), QString(101, QLatin1Char('x'))};
        QVERIFY_THROWS_EXCEPTION(
            db_error, report_favourites(kit::store_login(current_login()), QStringLiteral("AMVAL")).store(names));
        QCOMPARE(test::chosen_reports(*conn_), before);
    }
};

// The moc file is included at the end because the Q_OBJECT class is declared in this source file
// and not in a header.
KAVON_DB_TEST_MAIN(tst_asset_report_tree)
#include "tst_asset_report_tree.moc"
