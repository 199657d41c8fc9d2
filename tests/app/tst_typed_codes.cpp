// The code cells of the house take a code typed exactly as it stands in
// their list, as typed: typing through the cell's own editor and leaving it
// with Tab puts that code and its name into the line, even where a longer
// code beginning with the same text comes first in the list, and nothing
// is refused.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "access/user_rights.h"
#include "admin/company_collection_form.h"
#include "centres/centre_kind.h"
#include "centres/collection_form.h"
#include "database/connection.h"
#include "kit/collection/collection_screen.h"
#include "parties/person_collections.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

using opener = std::function<std::unique_ptr<kit::collection_screen>(login_state&)>;

// The registers' screens the table walks, by name.
opener screen_named(const QString& name)
{
    if (name == QLatin1String("persons"))
        return [](login_state& s) { return std::make_unique<parties::person_collection_form>(s); };
    if (name == QLatin1String("centres"))
        return [](login_state& s) { return std::make_unique<centres::collection_form>(centres::centre(), s); };
    if (name == QLatin1String("projects"))
        return [](login_state& s) { return std::make_unique<centres::collection_form>(centres::project(), s); };
    // Any name not matched above, a misspelled one included, gets the company screen. The data
    // rows rely on this for "companies", so a new screen needs its own branch before this line or
    // its rows would quietly run against the company list.
    return [](login_state& s) { return std::make_unique<admin::company_collection_form>(s); };
}

} // namespace

// The rows of the four lists are inserted once and shared by all data rows, while session, rights
// and recorded dialogues are set up anew for each. The test only types into a screen and reads its
// line back, calling no save, so one data row leaves the lists as the next expects them.
class tst_typed_codes : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Handed to the screens by reference, so it is a member that outlives the form built inside
    // the test function.
    login_state state_;
    test::dialogue_recorder dialogues_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"file_person", "file_collection", "file_setup", "center", "projeh", "center_collection",
                                 "projeh_collection", "center_setup", "projeh_setup", "company", "company_collection",
                                 "tables_status", "carbar_control"});
        // In each list the longer code comes first (by name), so that a
        // completion of the typed text would end on it.
        conn_->exec("INSERT INTO file_person (serial, name, family, laghab, no_person, company, active) VALUES "
                    "('d20', 'a', 'a', '', 1, 1, 1), ('d2', 'z', 'z', '', 2, 1, 1)");
        conn_->exec("INSERT INTO center (center_code, center_name, active, company) VALUES "
                    "('120', 'a', 1, 1), ('12', 'b', 1, 1)");
        conn_->exec("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('P10', 'a', 1), ('P1', 'b', 1)");
        conn_->exec("INSERT INTO company (serial, name) VALUES (20, 'a'), (2, 'b')");
    }
    void cleanupTestCase() { conn_.reset(); }
    // Qt Test runs this before each data row, so a dialogue recorded for one code is not meant to
    // count against the next.
    void init()
    {
        state_ = test::admin_session(conn_, 1, 1);
        // The session goes both to the form's constructor and to the program-wide login, so code
        // reading either one sees the same user.
        current_login() = state_;
        rights_result r;
        r.flags.right_file_updateable = true;
        for (const char* right : {"MENU_AMKAN_UPDATEABLE", "MENU_AMKAN_COMPANY_COLLECTION", "MENU_AMKAN_CARBAR"})
            r.held.insert(QString::fromLatin1(right));
        current_rights().set(r);
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    void a_code_typed_whole_is_taken_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // The expected name is name and family joined by a space: 'z' and 'z' give "z z".
        QTest::newRow("person collection, its serial") << "persons" << "d2"
                                                       << "z z";
        // Typing "d20" passes through the complete code "d2", so this row checks that the shorter
        // match does not win early.
        QTest::newRow("person collection, the longer serial") << "persons" << "d20"
                                                              << "a a";
        QTest::newRow("centre collection") << "centres" << "12"
                                           << "b";
        QTest::newRow("project collection") << "projects" << "P1"
                                            << "b";
        // Company serials are stored as the numbers 20 and 2, yet are typed and compared as text.
        QTest::newRow("company collection") << "companies" << "2"
                                            << "b";
    }
    void a_code_typed_whole_is_taken()
    {
        QFETCH(QString, screen);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        std::unique_ptr<kit::collection_screen> form = screen_named(screen)(state_);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->append();
        QTableWidget* grid = form->lines();
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        // F2 opens the current cell's editor, which Qt creates as a child of the viewport; hence
        // the search there.
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        // Keys go to the widget holding the focus, as a user's would, not straight to the combo
        // found above.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        // Tab commits and closes the editor, so its pointer must not be used after this.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Checked first, so that a refusal fails with its own text instead of as a wrong code.
        QCOMPARE(dialogues_.shown, QStringList{});
        // Had "12" been completed to the first entry, this would read "120" and the name "a"
        // instead of "b".
        QCOMPARE(form->line(0).code, typed);
        QCOMPARE(form->line(0).name.simplified(), name);
    }
};

KAVON_DB_TEST_MAIN(tst_typed_codes)
#include "tst_typed_codes.moc"
