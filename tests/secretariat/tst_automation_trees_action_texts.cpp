/*
 * Exercises the stored action texts of `list_desc` code 5 by two routes: the full screen, reached
 * through the base-data tree, and a bare list_editor without any window. Tests seed rows with
 * direct SQL, run a load and a save, then read the table back with SQL, so what they compare does
 * not pass through the code under test. One database connection and one MDI area serve the whole
 * run. Before each test the tables are wiped, and user 5 of company 1 is signed in with the right
 * to this list.
 */
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"
#include "masterdata/lists/list_form.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/admin/action_texts.h"
#include "secretariat/secretariat_forms.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
// Compared code point by code point, including the blanks at both ends and the mix of a Persian
// kaf in the second word and an Arabic kaf further on, so retyping it on one keyboard layout
// breaks the match.
const QString repeated = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
} // namespace

// The automation's action texts: the referral lines' actions (`list_desc`
// code 5), opened from the base-data tree and saved as a whole.
class tst_automation_trees_action_texts : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    // Must stay declared after dialogues_: members are initialised in declaration order and this
    // reference binds into that object.
    QStringList& shown_ = dialogues_.shown;

    // The company's stored texts in stored order: "radif:text".
    QStringList stored(short company = 1)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT radif, explain FROM list_desc WHERE code = 5 AND company = ? ORDER BY radif"),
                 {company}))
            out << r[0].toString() + QLatin1Char(':') + r[1].toString();
        return out;
    }

    // Numbers restart at 0 on each call, so two texts get radif 0 and 1; a second call for the
    // same code and company would repeat those numbers.
    void store_texts(const QStringList& texts, short company = 1, int code = 5)
    {
        int radif = 0;
        for (const QString& t : texts)
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, ?, ?)"),
                        {code, t, company, radif++});
    }

    // Finds the screen by object name among the open subwindows; the result is null when it is not
    // open or is not a list_form, so callers verify it first.
    list_form* open_screen()
    {
        for (QMdiSubWindow* sub : area_->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("kavon_auto_aghdam"))
                return qobject_cast<list_form*>(sub->widget());
        return nullptr;
    }

    // Writes to the grid's source model, so row counts source rows. A failed QVERIFY here leaves
    // only this helper; the calling test runs on, already marked as failed.
    static void type(list_form& form, int row, const QString& text)
    {
        QAbstractItemModel* m = form.grid()->source();
        QVERIFY(m->setData(m->index(row, 0), text));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"list_desc", "list_group", "tables_status"});
        area_ = test::make_form_host(main_, QSize(1200, 800));
        // Both registrations come before any test, because the tree and the list are opened by
        // form name.
        masterdata::register_list_forms();
        register_secretariat_forms();
        data_root::set(test::temp_data_root());
        install_error_reporter();
    }

    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 5, 1);
        rights_result r;
        // Inserted directly in upper case, the form in which held keys are kept; the tree's leaf
        // for this list asks for this right.
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO8"));
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup()
    {
        // Windows close and pending events run before the recorder stops, so a dialogue raised
        // while closing still falls within the recording.
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // Opened from the base-data tree's leaf, the screen shows the company's
    // texts sorted by text; a save stores the grid's texts trimmed, in grid
    // order, numbered by their place, closes with its notice and leaves the
    // other lists and companies alone.
    void opens_from_the_tree_and_saves_the_grid()
    {
        // Seeded against the alphabet: the text with radif 0 must appear second on the screen,
        // which tells sorting by text from stored order.
        store_texts({u("پيگيري"), u("اقدام")});
        store_texts({u("بايگاني")}, 2);
        store_texts({u("موضوع")}, 1, 2);
        QVERIFY(open_form(QStringLiteral("kavon_auto_base")));
        QWidget* tree = nullptr;
        for (QMdiSubWindow* sub : area_->subWindowList())
            if (sub->widget()->objectName() == QLatin1String("kavon_auto_base"))
                tree = sub->widget();
        QVERIFY(tree);
        auto* view = tree->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        const auto leaf = view->findItems(u("متن اقدام"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(leaf.size(), 1);
        // Emits the tree's click signal directly, so the leaf needs neither a visible window nor a
        // mouse position.
        emit view->itemClicked(leaf.first(), 0);
        list_form* screen = open_screen();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("ليست اقدامات & اتوماسيون اداري"));
        // The caption stands whole beside the title bar's buttons.
        QVERIFY(test::caption_whole(screen));
        QAbstractItemModel* m = screen->grid()->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u("اقدام"));
        // Two stored texts plus one empty row at the end for a new entry.
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(0, 0).data().toString(), u("اقدام"));
        QCOMPARE(m->index(1, 0).data().toString(), u("پيگيري"));

        type(*screen, 0, u("  جهت اطلاع "));
        // A row of blanks is not stored but still uses up its place: the three rows typed here
        // come back as 0 and 2, with no 1.
        type(*screen, 1, QStringLiteral("   "));
        type(*screen, 2, u("پيگيري"));
        // A successful save closes the screen, so the checks below read the recorder, the table
        // and the MDI area, not the screen pointer.
        QVERIFY(screen->save());
        QCOMPARE(shown_, QStringList{u(" ذخيره شد ")});
        QCOMPARE(stored(), (QStringList{u("0:جهت اطلاع"), u("2:پيگيري")}));
        QCOMPARE(stored(2), QStringList{u("0:بايگاني")});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM list_desc WHERE code = 2")).toInt(), 1);
        QCOMPARE(area_->subWindowList().size(), 1);   // the editor closed, the tree stays
    }

    // Two texts that are one name to same_text refuse the save and write
    // nothing; different names pass.
    void repeated_texts_are_refused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a trailing blank") << "a" << "a " << true;
        QTest::newRow("a leading blank") << "a" << " a" << true;
        QTest::newRow("case") << "a" << "A" << true;
        QTest::newRow("the two kafs") << u("\u0643تاب") << u("\u06A9تاب") << true;
        QTest::newRow("the two yehs") << u("پيگيري") << u("پیگیری") << true;
        QTest::newRow("two names") << "a" << "b" << false;
        // Two blank rows do not count as a repeated name; both are dropped, leaving just the
        // middle row.
        QTest::newRow("blank rows") << "  " << "" << false;
    }
    void repeated_texts_are_refused()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        store_texts({u("قبلي")});
        list_editor editor(secretariat::action_texts_list(), *conn_, 1);
        editor.load();
        // The middle text keeps the compared pair apart, so a check of neighbouring rows alone
        // would miss the repeat.
        editor.replace_rows({{first, {}}, {u("ميان"), {}}, {second, {}}});
        const list_save_result r = editor.save();
        QCOMPARE(r.outcome, refused ? list_save_result::refused : list_save_result::saved);
        QCOMPARE(r.message, refused ? repeated : QString());
        // A refusal must leave the seeded row as it was. A save replaces it: "a", the middle text
        // and "b" give 3 rows, while the blank pair gives 1.
        if (refused)
            QCOMPARE(stored(), QStringList{u("0:قبلي")});
        else
            QCOMPARE(stored().size(), first.trimmed().isEmpty() ? 1 : 3);
    }

    // An empty grid deletes every text of the company.
    void an_empty_grid_deletes_all()
    {
        store_texts({u("اقدام"), u("پيگيري")});
        store_texts({u("بايگاني")}, 2);
        list_editor editor(secretariat::action_texts_list(), *conn_, 1);
        editor.load();
        QCOMPARE(editor.row_count(), 2);
        // Replacing the rows changes the editor alone; the table follows at save(), which here has
        // nothing to insert and must still clear company 1.
        editor.replace_rows({});
        QCOMPARE(editor.save().outcome, list_save_result::saved);
        QCOMPARE(stored(), QStringList{});
        QCOMPARE(stored(2), QStringList{u("0:بايگاني")});
    }

    // A save that fails midway keeps the stored list and the typed rows.
    void a_failed_save_keeps_the_stored_list()
    {
        store_texts({u("اقدام"), u("پيگيري")});
        list_editor editor(secretariat::action_texts_list(), *conn_, 1);
        editor.load();
        // The first row is valid and the 101-character one makes the save fail, so a save that
        // kept partial work would show up in stored().
        editor.replace_rows({{u("جديد"), {}}, {QString(101, QLatin1Char('x')), {}}});
        // The failure is returned as an outcome, unlike the report favourites' store, which throws
        // db_error.
        QCOMPARE(editor.save().outcome, list_save_result::failed);
        QCOMPARE(stored(), (QStringList{u("0:اقدام"), u("1:پيگيري")}));
        QCOMPARE(editor.row_count(), 2);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
KAVON_DB_TEST_MAIN(tst_automation_trees_action_texts)
#include "tst_automation_trees_action_texts.moc"
