#include <QAbstractItemView>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/lists/base_tree_form.h"
#include "masterdata/lists/launcher_tree.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/report_favourites.h"
#include "masterdata/lists/report_launcher_form.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/secretariat_forms.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/report_choices.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
const QChar arabic_kaf(0x0643);
const QChar persian_kaf(0x06A9);
} // namespace

// The automation's two launcher trees as a person meets them: opened from
// their menu's form name, leaves clicked with and without their rights,
// chosen reports added, stored and deleted.
class tst_automation_trees : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    static void grant(const QStringList& keys)
    {
        rights_result r;
        for (const QString& k : keys)
            r.held.insert(k.toUpper());
        current_rights().set(r);
    }

    template <typename T>
    T* open_from_menu(const QString& form)
    {
        if (!open_form(form))
            return nullptr;
        return qobject_cast<T*>(test::open_child(area_, form));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"carbar_report", "carbar_report_select", "list_group", "list_desc", "tables_status"});
        area_ = test::make_form_host(main_, QSize(1200, 800));
        main_.statusBar();
        masterdata::register_list_forms();
        register_secretariat_forms();
        data_root::set(test::temp_data_root());
        install_error_reporter();
    }

    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 5, 1);
        grant({});
        main_.statusBar()->clearMessage();
        dialogues_.start();
    }

    void cleanup()
    {
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // The base-data tree opens from its menu's form name with its caption,
    // its one root expanded and the sixteen leaves in their order.
    void base_tree_shows_sixteen_leaves_in_order()
    {
        auto* screen = open_from_menu<base_tree_form>(QStringLiteral("kavon_auto_base"));
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("اطلاعات پايه اتوماسيون اداري"));
        QTreeWidget* tree = screen->tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), u("اطلاعات پايه"));
        QVERIFY(root->isExpanded());
        const QStringList expected = {
            u("واحد سازماني فرستنده گيرنده داخلي"), u("واحد سازماني فرستنده گيرنده خارجي"), u("ليست موضوعات"),
            u("ليست اقدام كننده ها"), u("تعريف فرم مرسله نامه"), u("تعريف نوع نامه"), u("تعريف طبقه بندي نامه"),
            u("تعريف الويت نامه"), u("متن اقدام"), u("توضيحات ضمائم"), u("تعريف محلهاي بايگاني"),
            u("طبقه بندي اسناد بايگاني"), u("گروه بندي اسناد بايگاني"), u("طرف مكاتبات تجاري"),
            u("طرف مكاتبات داخلي"), u("تعريف پرونده هاي كاري")};
        QStringList leaves;
        for (int i = 0; i < root->childCount(); ++i)
            leaves << root->child(i)->text(0);
        QCOMPARE(leaves, expected);
    }

    // A leaf opens its screen only for a user holding its right; without it
    // the refusal is shown and nothing opens.
    void base_leaf_needs_its_right_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::newRow("action texts") << u("متن اقدام") << QStringLiteral("kavon_auto_aghdam")
                                      << QStringLiteral("menu_kavon_auto8");
        QTest::newRow("a base list") << u("ليست موضوعات") << QStringLiteral("list_mozoh_nameh")
                                     << QStringLiteral("menu_kavon_auto2");
        QTest::newRow("archive groups") << u("گروه بندي اسناد بايگاني") << QStringLiteral("list_group_kavon_sanad")
                                        << QStringLiteral("menu_kavon_auto12");
    }
    void base_leaf_needs_its_right()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, form);
        QFETCH(QString, right);
        auto* screen = open_from_menu<base_tree_form>(QStringLiteral("kavon_auto_base"));
        QVERIFY(screen);
        // The right of another leaf does not open this one.
        grant({QStringLiteral("menu_kavon_auto1")});
        auto* view = static_cast<launcher_tree_view*>(screen->tree());
        QCOMPARE(view->activate(test::tree_node(view, leaf)), leaf_outcome::refused);
        QCOMPARE(shown_, QStringList{u(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ")});
        QVERIFY(!test::open_child(area_, form));
        // The clicked leaf and its root stay marked.
        QVERIFY(test::tree_node(view, leaf)->font(0).bold());
        QVERIFY(view->topLevelItem(0)->font(0).bold());
        grant({right});
        shown_.clear();
        QCOMPARE(view->activate(test::tree_node(view, leaf)), leaf_outcome::opened);
        QVERIFY(shown_.isEmpty());
        QVERIFY(test::open_child(area_, form));
    }

    // Users often double-click a leaf: the screen the first click opened
    // stays in front of the tree, not behind it.
    void double_clicked_leaf_stays_in_front()
    {
        auto* screen = open_from_menu<base_tree_form>(QStringLiteral("kavon_auto_base"));
        QVERIFY(screen);
        grant({QStringLiteral("menu_kavon_auto2")});
        area_->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(area_->window()));
        auto* view = static_cast<launcher_tree_view*>(screen->tree());
        QTreeWidgetItem* leaf = test::tree_node(view, u("ليست موضوعات"));
        const QPoint at = view->visualItemRect(leaf).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QWidget* list = test::open_child(area_, QStringLiteral("list_mozoh_nameh"));
        QVERIFY(list);
        QTRY_VERIFY(area_->activeSubWindow() && area_->activeSubWindow()->widget() == list);
        QCOMPARE(area_->subWindowList(QMdiArea::StackingOrder).last()->widget(), list);
    }

    // The correspondents' and work files' leaves open their screens by form
    // name; while a screen is not built the leaf says so in the status bar.
    void leaves_of_screens_built_elsewhere_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::newRow("business") << u("طرف مكاتبات تجاري") << QStringLiteral("kavon_auto_file_person")
                                  << QStringLiteral("menu_kavon_auto13");
        QTest::newRow("internal") << u("طرف مكاتبات داخلي") << QStringLiteral("kavon_auto_person_internal")
                                  << QStringLiteral("menu_kavon_auto14");
        QTest::newRow("work files") << u("تعريف پرونده هاي كاري") << QStringLiteral("kavon_auto_file")
                                    << QStringLiteral("menu_kavon_auto15");
    }
    void leaves_of_screens_built_elsewhere()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, form);
        QFETCH(QString, right);
        form_registry& forms = form_registry::instance();
        forms.remove(form);
        grant({right});
        auto* screen = open_from_menu<base_tree_form>(QStringLiteral("kavon_auto_base"));
        QVERIFY(screen);
        auto* view = static_cast<launcher_tree_view*>(screen->tree());
        QCOMPARE(test::tree_node(view, leaf)->statusTip(0), kit::not_built_text());
        QCOMPARE(view->activate(test::tree_node(view, leaf)), leaf_outcome::not_built);
        QCOMPARE(main_.statusBar()->currentMessage(), kit::not_built_text());
        QVERIFY(shown_.isEmpty());
        forms.add(form, [form](const form_args&) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(form);
            kit::mark_child_screen(w);
            return w;
        });
        QCOMPARE(view->activate(test::tree_node(view, leaf)), leaf_outcome::opened);
        QVERIFY(test::open_child(area_, form));
        forms.remove(form);
    }

    // A root is no leaf: clicking it tests no right, shows nothing and
    // opens nothing, in either tree.
    void a_root_checks_nothing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("root");
        QTest::newRow("base data") << QStringLiteral("kavon_auto_base") << u("اطلاعات پايه");
        QTest::newRow("books") << QStringLiteral("kavon_auto_report") << u("دفاتر");
        QTest::newRow("cardex") << QStringLiteral("kavon_auto_report") << u("كاردكس");
        QTest::newRow("receipts") << QStringLiteral("kavon_auto_report") << u("رسيد");
        QTest::newRow("statistics") << QStringLiteral("kavon_auto_report") << u("آمار");
    }
    void a_root_checks_nothing()
    {
        QFETCH(QString, form);
        QFETCH(QString, root);
        QVERIFY(open_form(form));
        const launcher_declaration* tree = find_launcher(form);
        QVERIFY(tree);
        bool asked = false;
        launcher_declaration watched = *tree;
        watched.may_open = [&asked](const launcher_leaf&) {
            asked = true;
            return false;
        };
        QCOMPARE(open_leaf(watched, root), leaf_outcome::not_a_leaf);
        QVERIFY(!asked);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(area_->subWindowList().size(), 1);
    }

    // The report tree opens collapsed with its four roots and their reports
    // (eight books, nine cardexes, two receipt lists, five statistics; no
    // referral book among them); the report list holds every report with
    // its root, in tree order.
    void report_tree_lists_every_report()
    {
        auto* screen = open_from_menu<report_launcher_form>(QStringLiteral("kavon_auto_report"));
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("ليست گزارشات اتوماسيون اداري"));
        QTreeWidget* tree = screen->report_tree();
        QStringList roots;
        int reports = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            roots << tree->topLevelItem(i)->text(0);
            QVERIFY(!tree->topLevelItem(i)->isExpanded());
            reports += tree->topLevelItem(i)->childCount();
        }
        QCOMPARE(roots, (QStringList{u("دفاتر"), u("كاردكس"), u("رسيد"), u("آمار")}));
        QCOMPARE(reports, 24);
        QComboBox* list = screen->report_list();
        QCOMPARE(list->count(), 24);
        QCOMPARE(list->itemText(0), u("دفتر نامه هاي وارده"));
        QCOMPARE(list->itemText(7), u("دفتر مديريت اطلاع رساني"));
        QCOMPARE(list->model()->index(7, 1).data().toString(), u("دفاتر"));
        QCOMPARE(list->itemText(8), u("كاردكس اشخاص"));
        QCOMPARE(list->model()->index(8, 1).data().toString(), u("كاردكس"));
        QCOMPARE(list->model()->index(17, 1).data().toString(), u("رسيد"));
        QCOMPARE(list->itemText(23), u("آمار نوع/طبقه"));
        QVERIFY(list->findText(u("دفتر ارجاعات")) < 0);
        // Dropped down, every report's name and root stand whole.
        list->showPopup();
        QAbstractItemView* entries = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(entries->window()));
        for (int row = 0; row < list->count(); ++row)
            for (int column = 0; column < 2; ++column) {
                const QModelIndex at = list->model()->index(row, column);
                QVERIFY2(entries->visualRect(at).width()
                             >= entries->fontMetrics().horizontalAdvance(at.data().toString()),
                         qPrintable(at.data().toString()));
            }
        list->hidePopup();
        QCOMPARE(screen->chosen_tree()->topLevelItem(0)->text(0), u("گزارشات انتخابي"));
    }

    // A report opens for a user holding its report right of the automation
    // in this company, the name spelled with either kaf; a right of another
    // module, user or company refuses it.
    void report_right_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("grants");
        const QString cardex = u("كاردكس مركز");   // Arabic kaf in the tree
        QString cardex_persian = cardex;
        cardex_persian.replace(arabic_kaf, persian_kaf);
        const QString book = u("دفتر مديريت گردش کار");   // Persian kaf in the tree
        QString book_arabic = book;
        book_arabic.replace(persian_kaf, arabic_kaf);
        QTest::newRow("as in the tree") << cardex << cardex << "auto" << 5 << 1 << true;
        QTest::newRow("Persian kaf stored") << cardex << cardex_persian << "auto" << 5 << 1 << true;
        QTest::newRow("Arabic kaf stored") << book << book_arabic << "auto" << 5 << 1 << true;
        QTest::newRow("blanks around") << cardex << (QStringLiteral("  ") + cardex + QStringLiteral(" ")) << "auto" << 5
                                       << 1 << true;
        QTest::newRow("another module") << cardex << cardex << "kavon" << 5 << 1 << false;
        QTest::newRow("another user") << cardex << cardex << "auto" << 6 << 1 << false;
        QTest::newRow("another company") << cardex << cardex << "auto" << 5 << 2 << false;
        QTest::newRow("another report") << cardex << u("كاردكس پروژه") << "auto" << 5 << 1 << false;
    }
    void report_right()
    {
        QFETCH(QString, report);
        QFETCH(QString, stored);
        QFETCH(QString, word);
        QFETCH(int, serial);
        QFETCH(int, company);
        QFETCH(bool, grants);
        test::grant_report(*conn_, serial, short(company), word, stored);
        const launcher_declaration* tree = find_launcher(QStringLiteral("kavon_auto_report"));
        QVERIFY(tree);
        const launcher_leaf* leaf = find_leaf(*tree, report);
        QVERIFY(leaf);
        QCOMPARE(tree->may_open(*leaf), grants);
        QCOMPARE(holds_report_right(*conn_, 1, 5, QStringLiteral("auto"), report), grants);
    }

    // Clicked with its right, a report whose screen is built opens it; one
    // not built yet says so in the status bar; without the right the
    // refusal is shown and the status bar stays empty.
    void report_click_opens_or_says_not_built()
    {
        const QString built = u("آمار موضوع نامه");
        const QString unbuilt = u("دفتر نامه هاي وارده");
        form_registry::instance().remove(QStringLiteral("kavon_auto_book_in"));
        form_registry::instance().add(QStringLiteral("kavon_amar_mozoh"), [](const form_args&) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("kavon_amar_mozoh"));
            kit::mark_child_screen(w);
            return w;
        });
        auto* screen = open_from_menu<report_launcher_form>(QStringLiteral("kavon_auto_report"));
        QVERIFY(screen);
        launcher_tree_view* tree = screen->report_tree();
        QCOMPARE(test::tree_node(tree, unbuilt)->statusTip(0), kit::not_built_text());
        QVERIFY(test::tree_node(tree, built)->statusTip(0).isEmpty());

        QCOMPARE(tree->activate(test::tree_node(tree, unbuilt)), leaf_outcome::refused);
        QCOMPARE(shown_, QStringList{u(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ")});
        QVERIFY(main_.statusBar()->currentMessage().isEmpty());

        test::grant_report(*conn_, 5, 1, QStringLiteral("auto"), unbuilt);
        test::grant_report(*conn_, 5, 1, QStringLiteral("auto"), built);
        shown_.clear();
        QCOMPARE(tree->activate(test::tree_node(tree, unbuilt)), leaf_outcome::not_built);
        QCOMPARE(main_.statusBar()->currentMessage(), kit::not_built_text());
        QCOMPARE(tree->activate(test::tree_node(tree, built)), leaf_outcome::opened);
        QVERIFY(test::open_child(area_, QStringLiteral("kavon_amar_mozoh")));
        QVERIFY(shown_.isEmpty());
        // Both clicked reports and their roots stay marked.
        QVERIFY(test::tree_node(tree, unbuilt)->font(0).bold());
        QVERIFY(test::tree_node(tree, u("آمار"))->font(0).bold());
        QCOMPARE(test::tree_node(tree, u("آمار"))->foreground(0).color(), QColor(Qt::blue));
        form_registry::instance().remove(QStringLiteral("kavon_amar_mozoh"));
    }

    // Chosen reports: one added twice is stored once, in the order shown,
    // numbered from 1; the next opening shows them in that order; a stored
    // chosen report opens from the chosen tree as from the report tree.
    void chosen_reports_are_stored_distinct_in_order()
    {
        test::insert_chosen(*conn_, 5, 1, "AUTO", 1, u("آمار مراكز"));
        auto* screen = open_from_menu<report_launcher_form>(QStringLiteral("kavon_auto_report"));
        QVERIFY(screen);
        QCOMPARE(screen->chosen_names(), QStringList{u("آمار مراكز")});
        screen->choose(18);   // the outgoing receipts
        screen->choose(0);    // the incoming letters' book
        screen->choose(18);
        QCOMPARE(screen->chosen_names().size(), 4);
        test::click(screen, "m_update");
        QCOMPARE(shown_, QStringList{u("ذخيره شد ")});
        QCOMPARE(test::chosen_reports(*conn_), (QStringList{u("5 1 AUTO 1 آمار مراكز"), u("5 1 AUTO 2 گزارش رسيد نامه هاي صادره"),
                                             u("5 1 AUTO 3 دفتر نامه هاي وارده")}));
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        screen = open_from_menu<report_launcher_form>(QStringLiteral("kavon_auto_report"));
        QVERIFY(screen);
        QCOMPARE(screen->chosen_names(),
                 (QStringList{u("آمار مراكز"), u("گزارش رسيد نامه هاي صادره"), u("دفتر نامه هاي وارده")}));
        // Clicking one in the chosen tree tests its right as the report tree does.
        shown_.clear();
        launcher_tree_view* chosen = screen->chosen_tree();
        QCOMPARE(chosen->activate(chosen->topLevelItem(0)), leaf_outcome::not_a_leaf);
        QCOMPARE(chosen->activate(chosen->topLevelItem(0)->child(0)), leaf_outcome::refused);
        // Storing with none chosen leaves the user nothing.
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        report_favourites(kit::store_login(current_login()), QStringLiteral("AUTO")).store({});
        QCOMPARE(report_favourites(kit::store_login(current_login()), QStringLiteral("AUTO")).read(), QStringList{});
    }

    // Deleting asks first and then removes only this user's automation rows
    // of this company; the chosen tree keeps only its root.
    void deleting_touches_only_this_users_rows()
    {
        test::insert_chosen(*conn_, 5, 1, "AUTO", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 1, "AUTO", 2, u("آمار پروژه ها"));
        test::insert_chosen(*conn_, 6, 1, "AUTO", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 1, "KAVON", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 2, "AUTO", 1, u("آمار مراكز"));
        const QStringList others = {u("5 1 KAVON 1 آمار مراكز"), u("6 1 AUTO 1 آمار مراكز"), u("5 2 AUTO 1 آمار مراكز")};
        auto* screen = open_from_menu<report_launcher_form>(QStringLiteral("kavon_auto_report"));
        QVERIFY(screen);
        dialogues_.answer = 0;
        QVERIFY(!screen->delete_chosen());
        QCOMPARE(test::chosen_reports(*conn_).size(), 5);
        QCOMPARE(screen->chosen_names().size(), 2);
        dialogues_.answer = 1;
        shown_.clear();
        test::click(screen, "m_delete");
        QCOMPARE(shown_, (QStringList{u(" آيا شما مطمئن هستيد ..... ادامه "), u("حذف شد ")}));
        QCOMPARE(test::chosen_reports(*conn_), others);
        QCOMPARE(screen->chosen_tree()->topLevelItemCount(), 1);
        QCOMPARE(screen->chosen_names(), QStringList{});
    }

    // A store that fails midway keeps the stored list whole.
    void a_failed_store_keeps_the_stored_list()
    {
        test::insert_chosen(*conn_, 5, 1, "AUTO", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 1, "AUTO", 2, u("آمار پروژه ها"));
        const QStringList before = test::chosen_reports(*conn_);
        // The name column holds 100 characters: the second insert fails
        // after the delete and the first insert ran.
        const QStringList names = {u("آمار مراكز"), QString(101, QLatin1Char('x'))};
        QVERIFY_THROWS_EXCEPTION(
            db_error, report_favourites(kit::store_login(current_login()), QStringLiteral("AUTO")).store(names));
        QCOMPARE(test::chosen_reports(*conn_), before);
    }
};

KAVON_DB_TEST_MAIN(tst_automation_trees)
#include "tst_automation_trees.moc"
