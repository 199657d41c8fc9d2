// The contract report tree as a person meets it: opened by the contract
// menu's reports item, its eight groups and 22 reports, a report opened
// with and without its report right, the reports not built yet saying so,
// and the chosen reports stored under "GHARAR".
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "contracts/film/film_analysis_reports.h"
#include "contracts/film/film_book_screen.h"
#include "contracts/film/film_money_reports.h"
#include "contracts/reports/contract_report_tree.h"
#include "contracts/reports/contract_reports.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "kit/report/report_screen.h"
#include "masterdata/lists/launcher_tree.h"
#include "masterdata/lists/report_launcher_form.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/report_choices.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {
// Decodes the narrow literals as UTF-8. The captions below are Arabic-script text, which a Latin-1
// conversion would turn into wrong characters, so captions compared with the tree go through here.
QString u(const char* text) { return QString::fromUtf8(text); }
// Compared as a whole string, so the leading and trailing spaces are part of the expected notice.
const QString refusal = u(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");
} // namespace

// Each test goes the same way: grant a right or none, open the launcher through open_launcher, act
// on a leaf or the chosen list, then check the outcome, the recorded dialogues and the child
// window in the MDI area. The database, host window and form registrations are made once and
// shared; init and cleanup reset rows, session, dialogues and windows around every data row. The
// film screens are deliberately absent from the shared registrations, because not_built_yet needs
// their leaves without a screen.
class tst_contract_report_tree : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Holds the tables made once in initTestCase; init wipes it before each row, so rights and
    // choices do not carry over from one row to the next.
    test::tables_fixture fixture_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    // An alias for the recorder's own list, not a copy, so it shows new dialogues at once. It must
    // stay declared after dialogues_, since members are initialised in declaration order.
    QStringList& shown_ = dialogues_.shown;

    // Opens the launcher by its form key, then fetches it as a child of the MDI area. Gives null
    // when the form does not open or the child is of another type, so callers check it with
    // QVERIFY before use.
    report_launcher_form* open_launcher()
    {
        if (!open_form(QStringLiteral("gharar_report")))
            return nullptr;
        return qobject_cast<report_launcher_form*>(test::open_child(area_, QStringLiteral("gharar_report")));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"carbar_report", "carbar_report_select", "gharar_sanad", "gharar_setup", "file_person",
                                 "nagad_sanad", "sale_book", "sale_book_radif", "tables_status", "list_group", "list_desc"});
        area_ = test::make_form_host(main_, QSize(1200, 800));
        // QMainWindow creates its status bar on the first call, so the bar exists before any form
        // is opened.
        main_.statusBar();
        data_root::set(test::temp_data_root());
        contracts::register_contract_reports();
    }

    void init()
    {
        fixture_.wipe();
        // The pair 5 and 1 is the one passed to every grant_report call, and it also begins the
        // stored lines in chosen_twice_stored_once. Changing it here alone would leave the grants
        // with another login.
        current_login() = test::admin_session(conn_, 5, 1);
        main_.statusBar()->clearMessage();
        dialogues_.start();
    }

    void cleanup()
    {
        // Windows are closed and pending events handled while the recorder is still running, so a
        // dialogue raised by the closing is still caught and the next row starts with an empty
        // area.
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // The menu item names the tree; its groups and reports in their order.
    void menu_item_opens_the_tree()
    {
        QFile menus(QFINDTESTDATA("../app/mainwindow/menus.tsv"));
        QVERIFY(menus.open(QIODevice::ReadOnly));
        // Stays false when no line has the menu name as a whole tab-delimited column. The form key
        // is read from the fifth column; value(4) gives an empty array for a shorter line, which
        // fails the check instead of reading out of range.
        bool named = false;
        for (const QByteArray& line : menus.readAll().split('\n'))
            if (line.contains("\tmenu_gharar_report\t"))
                named = line.split('\t').value(4) == "gharar_report";
        QVERIFY(named);
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("ليست گزارشات قراردادها"));
        QTreeWidget* tree = screen->report_tree();
        // Flattens the tree group by group, so an index into reports counts across groups: 0 is
        // the first report of the first group and 21 the last of the last. Only direct children of
        // a group are counted.
        QStringList roots, reports;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            roots << tree->topLevelItem(i)->text(0);
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                reports << tree->topLevelItem(i)->child(j)->text(0);
        }
        QCOMPARE(roots, (QStringList{u("دفاتر"), u("مقايسه"), u("قراردادهاي خريد"), u("قراردادهاي فروش"),
                                     u("قراردادهاي ساخت و توليد"), u("قراردادهاي خريد خدمات"),
                                     u("قراردادهاي فروش خدمات"), u("قراردادهاي تهيه فيلم")}));
        QCOMPARE(reports.size(), 22);
        QCOMPARE(reports.at(5), u("مقايسه قراردادها بر اساس موضوع"));
        QCOMPARE(reports.at(9), u("وضعيت قراردادهاي فروش"));
        QCOMPARE(reports.at(21), u("گزارش مغايرت مالي"));
        // The flat list must offer as many reports as the tree; chosen_twice_stored_once picks
        // from it by position.
        QCOMPARE(screen->report_list()->count(), 22);
        QCOMPARE(find_leaf(*find_launcher(QStringLiteral("gharar_report")), u("مقايسه قراردادها بر اساس موضوع"))->form,
                 QStringLiteral("gharar_scale_mozoh"));
    }

    // The sale status opens under a right stored with either kaf; without
    // one the notice refuses it; a group opens nothing.
    void report_right_data()
    {
        // An empty stored caption means that no right is granted at all. The rows show that the
        // word's letter case does not matter, while the same caption under another module's word
        // does not count.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("opens");
        QString persian = u("وضعيت قراردادهاي فروش");
        QTest::newRow("as in the tree") << persian << "gharar" << true;
        QTest::newRow("the word in capitals") << persian << "GHARAR" << true;
        QTest::newRow("another module") << persian << "kavon" << false;
        QTest::newRow("no right") << QString() << "gharar" << false;
    }

    void report_right()
    {
        QFETCH(QString, stored);
        QFETCH(QString, word);
        QFETCH(bool, opens);
        if (!stored.isEmpty())
            test::grant_report(*conn_, 5, 1, word, stored);
        auto* screen = open_launcher();
        QVERIFY(screen);
        launcher_tree_view* tree = screen->report_tree();
        QTreeWidgetItem* item = test::tree_node(tree, u("وضعيت قراردادهاي فروش"));
        QVERIFY(item);
        const leaf_outcome outcome = tree->activate(item);
        if (opens) {
            QCOMPARE(outcome, leaf_outcome::opened);
            // The outcome alone is not enough: the child must exist under the leaf's form key and
            // be a report screen.
            QVERIFY(qobject_cast<kit::report_screen*>(test::open_child(area_, QStringLiteral("gharar_sale_situation"))));
        } else {
            QCOMPARE(outcome, leaf_outcome::refused);
            // Comparing the whole list proves that the notice came exactly once and that nothing
            // else was shown.
            QCOMPARE(shown_, QStringList{refusal});
            QVERIFY(!test::open_child(area_, QStringLiteral("gharar_sale_situation")));
        }
        // Looks the group up by its caption in the tree's declaration, without a click. It runs
        // for every row, so the answer is the same with and without a right.
        QCOMPARE(open_leaf(tree->declaration(), u("قراردادهاي فروش")), leaf_outcome::not_a_leaf);
    }

    // A report whose screen is not built yet says so, under its right (a
    // right stored with the Persian kaf matches the tree's Arabic one).
    void not_built_yet_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("stored");
        const QString film = u("تحليلي قراردادهاي فيلم بتفكيك موضوع");
        QString persian = film;
        // Swaps the Arabic kaf U+0643 for the Persian U+06A9. The caption has two of them, both in
        // its fourth word, so the stored right differs from the tree's text in two characters
        // although it reads the same.
        persian.replace(QChar(0x0643), QChar(0x06A9));
        QTest::newRow("film book") << u("دفتر قراردادهاي فيلم") << u("دفتر قراردادهاي فيلم");
        QTest::newRow("Persian kafs stored") << film << persian;
    }

    void not_built_yet()
    {
        QFETCH(QString, report);
        QFETCH(QString, stored);
        // Guards the data: a caption with an Arabic kaf must come with a differently stored right,
        // or the row would pass without testing the matching. The film book caption has no kaf, so
        // there both may be equal.
        QVERIFY(stored != report || !report.contains(QChar(0x0643)));
        // Without the right the leaf could be refused, which would hide the not_built outcome
        // wanted here.
        test::grant_report(*conn_, 5, 1, QStringLiteral("gharar"), stored);
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->report_tree()->activate(test::tree_node(screen->report_tree(), report)),
                 leaf_outcome::not_built);
    }

    // The analyses and the comparison by subject open their screens from
    // their leaves, a right stored with the Persian kaf included.
    void analyses_open_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("form");
        const QString goods = u("تحليلي قراردادها بتفكيك كالا");
        QString persian = goods;
        persian.replace(QChar(0x0643), QChar(0x06A9));
        QTest::newRow("comparison by subject") << u("مقايسه قراردادها بر اساس موضوع") << u("مقايسه قراردادها بر اساس موضوع")
                                               << "gharar_scale_mozoh";
        QTest::newRow("goods, Persian kafs stored") << goods << persian << "gharar_part_tahlil";
        // Stored with the tree's own Arabic kafs, as the counterpart of the Persian row above:
        // both spellings have to open a screen.
        QTest::newRow("subjects") << u("تحليلي قراردادها بتفكيك موضوع") << u("تحليلي قراردادها بتفكيك موضوع")
                                  << "gharar_mozoh_tahlil";
    }

    void analyses_open()
    {
        QFETCH(QString, report);
        QFETCH(QString, stored);
        QFETCH(QString, form);
        test::grant_report(*conn_, 5, 1, QStringLiteral("gharar"), stored);
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->report_tree()->activate(test::tree_node(screen->report_tree(), report)), leaf_outcome::opened);
        QVERIFY(qobject_cast<kit::report_screen*>(test::open_child(area_, form)));
    }

    // The five film leaves open their screens once these are registered.
    void film_leaves_open_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("form");
        QTest::newRow("book") << u("دفتر قراردادهاي فيلم") << "gharar_film_book";
        QTest::newRow("by subject") << u("تحليلي قراردادهاي فيلم بتفكيك موضوع") << "gharar_film_tahlil";
        QTest::newRow("by structure") << u("گزارش قراردادهاي فيلم بتفكيك ساختار") << "gharar_film_saztar";
        QTest::newRow("financial") << u("گزارش مالي قراردادها") << "gharar_film_mali";
        QTest::newRow("discrepancy") << u("گزارش مغايرت مالي") << "gharar_film_mogayer";
    }

    void film_leaves_open()
    {
        QFETCH(QString, report);
        QFETCH(QString, form);
        // Registered here and not in initTestCase, so that the same leaves count as not built in
        // the other tests. This must come before the leaf is activated.
        contracts::register_film_book();
        contracts::register_film_money_reports();
        contracts::register_film_analysis_reports();
        test::grant_report(*conn_, 5, 1, QStringLiteral("gharar"), report);
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->report_tree()->activate(test::tree_node(screen->report_tree(), report)), leaf_outcome::opened);
        QVERIFY(qobject_cast<kit::report_screen*>(test::open_child(area_, form)));
        // form_registry is one shared instance that outlives the test, so the five keys are taken
        // out again; otherwise not_built_yet would depend on which test ran first.
        for (const char* f : {"gharar_film_book", "gharar_film_tahlil", "gharar_film_saztar", "gharar_film_mali",
                              "gharar_film_mogayer"})
            form_registry::instance().remove(QLatin1String(f));
    }

    // A report chosen twice is stored once in its first place under "GHARAR".
    void chosen_twice_stored_once()
    {
        auto* screen = open_launcher();
        QVERIFY(screen);
        // Positions are those of the flat report order: 9 is the sale status, 6 the purchase
        // status. Choosing 9, 6, 9 must store 9 in place 1 and 6 in place 2; if the later choice
        // won, the two would be swapped.
        screen->choose(9);
        screen->choose(6);
        screen->choose(9);
        test::click(screen, "m_update");
        QCOMPARE(shown_, QStringList{u("ذخيره شد ")});
        // Each line ends with the place, counted from 1, and the caption. The word is stored in
        // capitals here, whereas the rights above are mostly granted under the lower-case one.
        QCOMPARE(test::chosen_reports(*conn_),
                 (QStringList{u("5 1 GHARAR 1 وضعيت قراردادهاي فروش"), u("5 1 GHARAR 2 وضعيت قراردادهاي خريد")}));
    }

    // What a report row's party button opens, by the party's kind.
    void party_screens_data()
    {
        // A QVariant, because the kind may arrive as a number or as text: the rows use the integer
        // 1 and the string "2". Kinds 0 and 3 have no screen.
        QTest::addColumn<QVariant>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::newRow("natural") << QVariant(1) << "FILE_real" << "menu_file_real";
        QTest::newRow("legal") << QVariant("2") << "FILE_unreal" << "menu_file_unreal";
        QTest::newRow("none") << QVariant(0) << "" << "";
        QTest::newRow("other") << QVariant(3) << "" << "";
    }

    void party_screens()
    {
        QFETCH(QVariant, kind);
        const auto screen = contracts::party_screen_of(kind);
        // A missing screen is turned into empty strings, which equal the empty columns of the
        // "none" and "other" rows. QTEST reads the expected value from the named column itself, so
        // form and right need no QFETCH.
        QTEST(screen ? screen->form : QString(), "form");
        QTEST(screen ? screen->right : QString(), "right");
    }
};

KAVON_DB_TEST_MAIN(tst_contract_report_tree)
#include "tst_contract_report_tree.moc"
