#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/lists/launcher_tree.h"
#include "masterdata/lists/report_favourites.h"
#include "masterdata/lists/report_launcher_form.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/reports/statistics_screen.h"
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
const QString refusal = u(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");
} // namespace

// The secretariat's report tree as a person meets it: opened by the
// secretariat menu's reports item, reports clicked with and without their
// report rights, chosen reports added, stored and deleted.
class tst_secretariat_reports : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    report_launcher_form* open_launcher()
    {
        if (!open_form(QStringLiteral("kavon_report")))
            return nullptr;
        return qobject_cast<report_launcher_form*>(test::open_child(area_, QStringLiteral("kavon_report")));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"carbar_report", "carbar_report_select", "kavon_sanad", "Kavon_setup", "list_group",
                                 "list_desc", "tables_status"});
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
        main_.statusBar()->clearMessage();
        dialogues_.start();
    }

    void cleanup()
    {
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // The secretariat menu's reports item names the tree's screen, which
    // opens at the top left with its caption, its five groups collapsed and
    // the 23 reports in their order; the report list names each report's
    // group.
    void menu_item_opens_the_tree()
    {
        QFile menus(QFINDTESTDATA("../app/mainwindow/menus.tsv"));
        QVERIFY(menus.open(QIODevice::ReadOnly));
        bool named = false;
        for (const QByteArray& line : menus.readAll().split('\n'))
            if (line.contains("\tmenu_kavon_report\t"))
                named = line.split('\t').value(4) == "kavon_report";
        QVERIFY(named);
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("ليست گزارشات کاونخانه و پيگيري مكاتبات"));
        QCOMPARE(screen->parentWidget()->pos(), QPoint(0, 0));
        QTreeWidget* tree = screen->report_tree();
        QStringList roots;
        QStringList reports;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            roots << tree->topLevelItem(i)->text(0);
            QVERIFY(!tree->topLevelItem(i)->isExpanded());
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                reports << tree->topLevelItem(i)->child(j)->text(0);
        }
        QCOMPARE(roots, (QStringList{u("دفاتر"), u("كاردكس"), u("رسيد"), u("ليست"), u("آمار")}));
        QCOMPARE(reports.size(), 23);
        QCOMPARE(reports.at(3), u("نامه هاي رويت شده / نشده"));
        QCOMPARE(reports.at(14), u("گزارش رسيد ارجاع نامه هاي وارده"));
        QCOMPARE(reports.at(17), u("ليست نامه هايي كه تاريخ برگشت ارجاع ندارند"));
        QCOMPARE(reports.at(22), u("آمار نوع/طبقه"));
        QComboBox* list = screen->report_list();
        QCOMPARE(list->count(), 23);
        QCOMPARE(list->model()->index(16, 1).data().toString(), u("ليست"));
        QCOMPARE(list->model()->index(22, 1).data().toString(), u("آمار"));
        // The drop-down names its two columns over them.
        auto* drop_down = qobject_cast<QTreeView*>(list->view());
        QVERIFY(drop_down);
        QVERIFY(!drop_down->isHeaderHidden());
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), u("نام گزارش"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), u("سر فصل"));
        QCOMPARE(screen->chosen_tree()->topLevelItemCount(), 1);
        QCOMPARE(screen->chosen_tree()->topLevelItem(0)->childCount(), 0);
    }

    // A report node names its screen; the statistics open the statistics
    // screens built here.
    void reports_name_their_screens_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("form");
        QTest::newRow("incoming book") << u("دفتر نامه هاي وارده") << QStringLiteral("kavon_book_in");
        QTest::newRow("work file cardex") << u("كاردكس پرونده هاي كاري") << QStringLiteral("kavon_cardex_parvandeh");
        QTest::newRow("referral receipt") << u("گزارش رسيد ارجاع نامه هاي وارده") << QStringLiteral("kavon_rasead_arja");
        QTest::newRow("return dates") << u("ليست نامه هايي كه تاريخ برگشت ارجاع ندارند")
                                      << QStringLiteral("kavon_arja_date");
        QTest::newRow("kinds statistic") << u("آمار نوع/طبقه") << QStringLiteral("kavon_amar_morsal");
    }
    void reports_name_their_screens()
    {
        QFETCH(QString, report);
        QFETCH(QString, form);
        QVERIFY(open_launcher());
        const launcher_declaration* tree = find_launcher(QStringLiteral("kavon_report"));
        QVERIFY(tree);
        const launcher_leaf* leaf = find_leaf(*tree, report);
        QVERIFY(leaf);
        QCOMPARE(leaf->form, form);
    }

    // A report opens for a user holding its right of the word "kavon" in
    // this company, the stored name spelled with either kaf; a right of the
    // automation, of another user or company, or none, refuses it with the
    // notice and opens nothing.
    void report_right_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("opens");
        const QString subject = u("آمار موضوع نامه");
        const QString centres = u("آمار مراكز");   // Arabic kaf in the tree
        QString centres_persian = centres;
        centres_persian.replace(arabic_kaf, persian_kaf);
        const QString actioner = u("آمار اقدام كننده");
        QString actioner_persian = actioner;
        actioner_persian.replace(arabic_kaf, persian_kaf);
        QTest::newRow("as in the tree") << subject << subject << "kavon" << 5 << 1 << true;
        QTest::newRow("Persian kaf stored") << centres << centres_persian << "kavon" << 5 << 1 << true;
        QTest::newRow("Persian kafs stored") << actioner << actioner_persian << "kavon" << 5 << 1 << true;
        QTest::newRow("word in capitals") << subject << subject << "KAVON" << 5 << 1 << true;
        QTest::newRow("automation's right") << subject << subject << "auto" << 5 << 1 << false;
        QTest::newRow("another user") << subject << subject << "kavon" << 6 << 1 << false;
        QTest::newRow("another company") << subject << subject << "kavon" << 5 << 2 << false;
        QTest::newRow("another report") << subject << centres << "kavon" << 5 << 1 << false;
    }
    void report_right()
    {
        QFETCH(QString, report);
        QFETCH(QString, stored);
        QFETCH(QString, word);
        QFETCH(int, serial);
        QFETCH(int, company);
        QFETCH(bool, opens);
        test::grant_report(*conn_, serial, short(company), word, stored);
        auto* screen = open_launcher();
        QVERIFY(screen);
        launcher_tree_view* tree = screen->report_tree();
        QTreeWidgetItem* item = test::tree_node(tree, report);
        QVERIFY(item);
        const leaf_outcome outcome = tree->activate(item);
        const QString form = find_leaf(tree->declaration(), report)->form;
        if (opens) {
            QCOMPARE(outcome, leaf_outcome::opened);
            QVERIFY(shown_.isEmpty());
            QVERIFY(qobject_cast<secretariat::reports::statistics_screen*>(test::open_child(area_, form)));
        } else {
            QCOMPARE(outcome, leaf_outcome::refused);
            QCOMPARE(shown_, QStringList{refusal});
            QVERIFY(!test::open_child(area_, form));
        }
        // The clicked report and its group are marked either way.
        QVERIFY(item->font(0).bold());
        QVERIFY(item->parent()->font(0).bold());
        QCOMPARE(item->parent()->foreground(0).color(), QColor(Qt::blue));
    }

    // A group node, the chosen root and a chosen name that is no report
    // ask no right and open nothing.
    void non_reports_check_nothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("books group") << u("دفاتر");
        QTest::newRow("lists group") << u("ليست");
        QTest::newRow("chosen root") << u("گزارشات انتخابي");
        QTest::newRow("unknown name") << u("گزارش حذف شده");
    }
    void non_reports_check_nothing()
    {
        QFETCH(QString, text);
        QVERIFY(open_launcher());
        launcher_declaration watched = *find_launcher(QStringLiteral("kavon_report"));
        bool asked = false;
        watched.may_open = [&asked](const launcher_leaf&) {
            asked = true;
            return false;
        };
        QCOMPARE(open_leaf(watched, text), leaf_outcome::not_a_leaf);
        QVERIFY(!asked);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(area_->subWindowList().size(), 1);
    }

    // A report chosen twice is stored once, in the place it was first
    // shown, numbered from 1 under "KAVON"; the next opening lists them so,
    // and a chosen report opens from the chosen tree under its right.
    void chosen_twice_stored_once_in_its_first_place()
    {
        test::insert_chosen(*conn_, 5, 1, "AUTO", 1, u("آمار مراكز"));   // the automation's own: untouched
        auto* screen = open_launcher();
        QVERIFY(screen);
        screen->choose(20);   // the centres' statistic
        screen->choose(0);    // the incoming book
        screen->choose(20);
        screen->choose(18);   // the subject statistic
        QCOMPARE(screen->chosen_names().size(), 4);
        test::click(screen, "m_update");
        QCOMPARE(shown_, QStringList{u("ذخيره شد ")});
        QCOMPARE(test::chosen_reports(*conn_), (QStringList{u("5 1 AUTO 1 آمار مراكز"), u("5 1 KAVON 1 آمار مراكز"),
                                             u("5 1 KAVON 2 دفتر نامه هاي وارده"), u("5 1 KAVON 3 آمار موضوع نامه")}));
        // The tree keeps what was chosen until the next opening.
        QCOMPARE(screen->chosen_names().size(), 4);
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->chosen_names(),
                 (QStringList{u("آمار مراكز"), u("دفتر نامه هاي وارده"), u("آمار موضوع نامه")}));
        launcher_tree_view* chosen = screen->chosen_tree();
        shown_.clear();
        QCOMPARE(chosen->activate(chosen->topLevelItem(0)->child(2)), leaf_outcome::refused);
        QCOMPARE(shown_, QStringList{refusal});
        test::grant_report(*conn_, 5, 1, QStringLiteral("kavon"), u("آمار موضوع نامه"));
        QCOMPARE(chosen->activate(chosen->topLevelItem(0)->child(2)), leaf_outcome::opened);
        QVERIFY(test::open_child(area_, QStringLiteral("kavon_amar_mozoh")));
    }

    // A store that fails midway (a name too long for its column, after
    // the delete and the first insert ran) keeps the stored list whole.
    void a_failed_store_keeps_the_stored_favourites()
    {
        test::insert_chosen(*conn_, 5, 1, "KAVON", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 1, "KAVON", 2, u("آمار پروژه ها"));
        const QStringList before = test::chosen_reports(*conn_);
        auto* screen = open_launcher();
        QVERIFY(screen);
        screen->choose(0);
        new QTreeWidgetItem(screen->chosen_tree()->topLevelItem(0), {QString(101, QLatin1Char('x'))});
        QVERIFY(!screen->store_chosen());
        QVERIFY(!shown_.contains(u("ذخيره شد ")));
        QCOMPARE(test::chosen_reports(*conn_), before);
        QVERIFY_THROWS_EXCEPTION(db_error,
                                 report_favourites(kit::store_login(current_login()), QStringLiteral("KAVON"))
                                     .store({u("آمار مراكز"), QString(101, QLatin1Char('y'))}));
        QCOMPARE(test::chosen_reports(*conn_), before);
    }

    // Deleting asks first; confirmed, it removes every chosen report of
    // this user in this launcher and company, none of another module, user
    // or company, and leaves the chosen tree its root.
    void deleting_touches_only_this_users_rows()
    {
        test::insert_chosen(*conn_, 5, 1, "KAVON", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 1, "KAVON", 2, u("آمار پروژه ها"));
        test::insert_chosen(*conn_, 5, 1, "AUTO", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 6, 1, "KAVON", 1, u("آمار مراكز"));
        test::insert_chosen(*conn_, 5, 2, "KAVON", 1, u("آمار مراكز"));
        const QStringList others = {u("5 1 AUTO 1 آمار مراكز"), u("6 1 KAVON 1 آمار مراكز"),
                                    u("5 2 KAVON 1 آمار مراكز")};
        auto* screen = open_launcher();
        QVERIFY(screen);
        QCOMPARE(screen->chosen_names().size(), 2);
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
        QCOMPARE(screen->chosen_tree()->topLevelItem(0)->text(0), u("گزارشات انتخابي"));
        QCOMPARE(screen->chosen_names(), QStringList{});
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_reports)
#include "tst_secretariat_reports.moc"
