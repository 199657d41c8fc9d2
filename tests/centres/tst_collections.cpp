#include <QPushButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "access/user_rights.h"
#include "centres/centre_kind.h"
#include "centres/collection_form.h"
#include "centres/collections.h"
#include "database/connection.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::centres;
using store::save_outcome;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

const companies::log_actor actor{1, QStringLiteral("مدير"), 1};

code_collection named(const QString& name, std::vector<collection_line> lines)
{
    code_collection c;
    c.name = name;
    c.lines = std::move(lines);
    return c;
}

} // namespace

// Centre and project collections: numbering without gaps per company, the
// refusals of a save, a delete refused while an account points to the
// collection and otherwise renumbering the later collections and the
// accounts in one transaction; the screen's code cell and fill button.
class tst_collections : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn;
    test::tables_fixture fixture_;
    login_state state;
    test::dialogue_recorder dialogues;
    QStringList& shown = dialogues.shown;
    short& answer = dialogues.answer;

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }

    void account(const QString& number, int collection, int company = 1)
    {
        test::put_row(*conn, QStringLiteral("hasab_hasab"),
                      {{QStringLiteral("number"), number}, {QStringLiteral("level_hasab"), 4},
                       {QStringLiteral("center_collection"), collection}, {QStringLiteral("company"), company}});
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        fixture_.create(*conn, {"center", "projeh", "center_collection", "projeh_collection", "hasab_hasab",
                                "center_setup", "projeh_setup", "tables_status", "carbar_control"});
    }

    void init()
    {
        fixture_.wipe({"center", "projeh", "center_collection", "projeh_collection", "hasab_hasab",
                       "center_setup", "tables_status", "carbar_control"});
        conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, active, company) VALUES "
                                  "('011', 'b', 1, 1), ('012', 'a', 0, 1), ('120', 'c', 1, 1)"));
        state = test::admin_session(conn, 1, 1);
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
        current_rights().set(r);
        dialogues.start();
        answer = 1;
    }

    void cleanup() { dialogues.stop(); }

    void save_refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  " << QStringList{"011"} << collection_name_missing();
        QTest::newRow("no lines") << u("الف") << QStringList{} << texts_of_collections(centre()).no_lines;
        QTest::newRow("blank lines only") << u("الف") << QStringList{" ", ""} << texts_of_collections(centre()).no_lines;
        QTest::newRow("name taken, other kaf") << u("مرکز  ") << QStringList{"011"} << collection_name_taken();
    }

    void save_refusals()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        centre_collections store(*conn, centre(), 1);
        QVERIFY(store.create(named(u("مركز"), {{"011", "b"}}), actor).ok());
        std::vector<collection_line> lines;
        for (const QString& c : codes)
            lines.push_back({c, c.trimmed().isEmpty() ? QString() : QStringLiteral("b")});
        const save_outcome out = store.create(named(name, lines), actor);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, message);
        QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT serial) FROM center_collection")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control")), 1);
    }

    // Numbers run per company; a line's position in the grid is kept, the
    // lines without a code or a name are skipped.
    void numbering_and_lines()
    {
        centre_collections other(*conn, centre(), 2);
        QCOMPARE(other.create(named(u("ديگر"), {{"011", "x"}}), actor).key.toInt(), 1);
        centre_collections store(*conn, centre(), 1);
        QCOMPARE(store.create(named(u("اول"), {{"011", "b"}}), actor).key.toInt(), 1);
        const save_outcome second = store.create(named(u("دوم"), {{"120", "c"}, {"", ""}, {"011", "b"}, {"012", ""}}), actor);
        QCOMPARE(second.key.toInt(), 2);
        QCOMPARE(count(QStringLiteral("SELECT sum(radif) FROM center_collection WHERE company = 1 AND serial = 2")), 2);
        const code_collection loaded = *store.load(2);
        QCOMPARE(loaded.lines, (std::vector<collection_line>{{"120", "c"}, {"011", "b"}}));
        code_collection edited = loaded;
        edited.lines = {{"012", "a"}};
        QVERIFY(store.update(edited, loaded, actor).ok());
        QCOMPARE(store.load(2)->lines, (std::vector<collection_line>{{"012", "a"}}));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach = ? AND amal = ?"),
                       {u(" تعريف مجموع مركز به شماره 2"), u("بروزآوري")}),
                 1);
        // A second station's copy of the collection is stale now.
        QCOMPARE(store.update(edited, loaded, actor).what, save_outcome::kind::changed);
    }

    // Deleting collection 2 of 3 makes 3 into 2 in the collections and in
    // the company's accounts; another company's accounts stay.
    void delete_renumbers_collections_and_accounts()
    {
        centre_collections store(*conn, centre(), 1);
        for (const char* n : {"الف", "ب", "ج"})
            QVERIFY(store.create(named(u(n), {{"011", "b"}}), actor).ok());
        account(QStringLiteral("1101"), 3);
        account(QStringLiteral("1102"), 1);
        account(QStringLiteral("9901"), 3, 2);
        QVERIFY(store.remove(*store.load(2), actor).ok());
        QCOMPARE(store.load(2)->name, u("ج"));
        QVERIFY(!store.load(3));
        QCOMPARE(count(QStringLiteral("SELECT center_collection FROM hasab_hasab WHERE number = '1101'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT center_collection FROM hasab_hasab WHERE number = '1102'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT center_collection FROM hasab_hasab WHERE number = '9901'")), 3);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach = ? AND amal = ?"),
                       {u(" تعريف مجموع مركز به شماره 2"), u("حذف")}),
                 1);
    }

    void delete_refused_while_an_account_points_to_it()
    {
        centre_collections store(*conn, project(), 1);
        QVERIFY(store.create(named(u("الف"), {{"011", "b"}}), actor).ok());
        test::put_row(*conn, QStringLiteral("hasab_hasab"),
                      {{QStringLiteral("number"), QStringLiteral("2201")}, {QStringLiteral("projeh_collection"), 1},
                       {QStringLiteral("company"), 1}});
        const save_outcome out = store.remove(*store.load(1), actor);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, u(" مجموع پروژه در حسابهاي معين با کد 2201 داراي گردش ميباشد \r\r حذف امكان پذير نيست "));
        QVERIFY(store.load(1));
    }

    // The screen: a code not in the shared list is refused in its cell;
    // "all centres" takes the list as it stands (active ones only when the
    // company's setting asks), and the collection saves with its lines.
    void screen_lines_and_fill()
    {
        conn->exec(QStringLiteral("INSERT INTO center_setup (company, active) VALUES (1, 1)"));
        collection_form form(centre(), state);
        form.show();
        form.append();
        QVERIFY(!form.set_line(0, QStringLiteral("12")));
        QCOMPARE(shown.size(), 1);
        QVERIFY(form.set_line(0, QStringLiteral("120")));
        QCOMPARE(form.lines()->item(0, 1)->text(), QStringLiteral("c"));
        // The voice button stands there and does nothing.
        auto* voice = form.findChild<QPushButton*>(QStringLiteral("image_nameh"));
        QVERIFY(voice);
        QCOMPARE(voice->text(), u("ذخيره صوت"));
        voice->click();
        QCOMPARE(shown.size(), 1);
        form.fill_all();
        QCOMPARE(form.lines()->rowCount(), 3);   // 011 and 120, then the empty line
        QCOMPARE(form.lines()->item(0, 0)->text(), QStringLiteral("011"));
        form.name_box()->setText(u("همه"));
        QVERIFY(form.save());
        const auto rows = conn->rows(QStringLiteral("SELECT center, radif, serial FROM center_collection ORDER BY radif"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1].at(0).toString(), QStringLiteral("120"));
        QCOMPARE(rows[1].at(2).toInt(), 1);
    }

    // A layout saved while the grid was wider gives the name more width than
    // the grid has; the name still takes only what the code leaves, so the
    // code stays in view and no scroll bar appears.
    void wide_saved_name_leaves_the_code_in_view()
    {
        collection_form form(centre(), state);
        form.resize(900, 600);
        form.show();
        QTableWidget* grid = form.lines();
        QHeaderView* header = grid->horizontalHeader();
        header->resizeSection(1, grid->viewport()->width() + 300);
        form.resize(800, 600);
        QApplication::processEvents();
        QVERIFY(header->length() <= grid->viewport()->width());
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    }

    // Typing in a line's code cell keeps the typed text and the line, and
    // moves the drop-down's current row to the first code holding the text
    // (projects: beginning with it), or to its first row when none does.
    void typing_moves_the_list_data()
    {
        QTest::addColumn<bool>("is_centre");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        // Centres by name: 012, 011, 120; projects by name: 312, 120, 121.
        QTest::newRow("centre, within") << true << "20" << "120";
        QTest::newRow("centre, nowhere") << true << "9" << "012";
        QTest::newRow("project, beginning") << false << "12" << "120";
        QTest::newRow("project, only within") << false << "21" << "312";
    }

    void typing_moves_the_list()
    {
        QFETCH(bool, is_centre);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        conn->exec(QStringLiteral("DELETE FROM projeh"));
        conn->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES "
                                  "('312', 'a', 1), ('120', 'b', 1), ('121', 'c', 1)"));
        collection_form form(is_centre ? centre() : project(), state);
        form.show();
        form.append();
        QVERIFY(form.set_line(0, is_centre ? QStringLiteral("011") : QStringLiteral("121")));
        QTableWidget* grid = form.lines();
        grid->setCurrentCell(1, 0);
        grid->editItem(grid->item(1, 0));
        auto* editor = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QTest::keyClicks(editor->lineEdit(), typed);
        QCOMPARE(editor->currentText(), typed);
        QCOMPARE(editor->itemData(editor->view()->currentIndex().row()).toString(), code);
        editor->showPopup();
        QCOMPARE(editor->itemData(editor->view()->currentIndex().row()).toString(), code);
        editor->hidePopup();
        QCOMPARE(editor->currentText(), typed);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->item(0, 0)->text(), is_centre ? QStringLiteral("011") : QStringLiteral("121"));
    }
};

KAVON_DB_TEST_MAIN(tst_collections)
#include "tst_collections.moc"
