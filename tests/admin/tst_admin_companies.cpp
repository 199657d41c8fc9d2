/*
 * Drives the company, company collection and first-run screens as a person would and checks boxes,
 * messages and table rows. Forms are built on the login state that init() prepares, and they act
 * on the connection it opened; the first-run test builds a database of its own instead. Message
 * boxes go to a recorder: shown_ collects their texts and answer_ is the reply to a question, so a
 * test clears the first and sets the second just before the step it checks. Rights live in
 * process-wide state and are set before a form is built.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "admin/admin_forms.h"
#include "admin/carbar_form.h"
#include "admin/company_collection_form.h"
#include "admin/company_form.h"
#include "kit/search/search_panel.h"
#include "admin/company_collections.h"
#include "admin/company_register.h"
#include "access/user_repository.h"
#include "database/connection.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "kit/record/record_prompts.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/company_database.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::admin;
using record::record_button;
using record::record_state;

using test::count;

// QtTest runs the private slots in the order declared and calls a slot ending in _data first to
// fill the table for the slot it is named after. The one object serves the whole run, so whatever
// a test leaves in the members has to be renewed by init().
class tst_admin_companies : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    // shown_ and answer_ refer into dialogues_, and members are initialised in declaration order,
    // so dialogues_ has to stay declared above them.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // Goes through the screen and not through SQL, so the form hands out the code: in an empty
    // register the third call makes company 3. The outcome of the save is not checked here, which
    // lets the duplicate name test use the same helper for a save that is refused.
    void add_company(company_form& form, const QString& name)
    {
        // Without append() the save would change the company on show, as
        // a_used_company_keeps_its_name() does on purpose.
        form.append();
        form.box(QStringLiteral("Mname"))->setText(name);
        form.save();
    }

    QString shown_code(company_form& form) { return form.box(QStringLiteral("mserial"))->text(); }

    // Both menu rights are held in either case. The flag is thus the one difference between a test
    // that may change data and one that may not.
    static void grant(bool updateable)
    {
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMKAN_COMPANYS"));
        r.held.insert(QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION"));
        r.flags.right_amkan_updateable = updateable;
        current_rights().set(r);
    }

private slots:
    // Runs before each test and again before each row of a data table, so the codes a test expects
    // start from 1 every time.
    void init()
    {
        conn_ = test::company_database(test::company_register_tables());
        state_ = test::admin_session(conn_, 5, 1);
        grant(true);
        dialogues_.start();
    }

    // QtTest calls this after a failed check too, so the recorder is stopped before the next test
    // starts it again.
    void cleanup()
    {
        dialogues_.stop();
        conn_.reset();
    }

    void first_company_from_an_empty_register()
    {
        company_form form(state_);
        // With no company stored there is nothing to edit or delete: the name box and remove are
        // locked, and append is the way in.
        QCOMPARE(form.machine().state(), record_state::empty);
        QVERIFY(!form.box(QStringLiteral("Mname"))->isEnabled());
        QVERIFY(form.button(record_button::append)->isEnabled());
        QVERIFY(!form.button(record_button::remove)->isEnabled());

        form.append();
        // While a new company is typed no other tab can be shown.
        form.tabs()->setCurrentIndex(2);
        QCOMPARE(form.tabs()->currentIndex(), 0);
        // The blanks around the name are deliberate. The list further down has to show the name
        // without them.
        form.box(QStringLiteral("Mname"))->setText(QStringLiteral(" شركت نمونه "));
        form.box(QStringLiteral("mdescription1"))->setText(QStringLiteral("سرفصل"));
        form.save();
        QCOMPARE(shown_, QStringList{record::texts::saved});
        QCOMPARE(shown_code(form), QStringLiteral("1"));
        QCOMPARE(form.machine().state(), record_state::showing);
        // Cancel being locked again shows that the form has left the adding state and has no
        // unsaved entry to give up.
        QVERIFY(!form.button(record_button::cancel)->isEnabled());
        QVERIFY(form.button(record_button::update)->isEnabled());
        // One save writes to more than the company table: kavon_setup gets a row under the new
        // company's code.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM kavon_setup WHERE company = 1")), 1);

        form.tabs()->setCurrentIndex(form.list_tab());
        QCOMPARE(form.list_grid()->model()->rowCount(), 1);
        QCOMPARE(form.list_grid()->model()->index(0, 0).data().toString(), QStringLiteral("شركت نمونه"));
    }

    void browsing_stays_at_the_ends()
    {
        company_form form(state_);
        for (const char* n : {"الف", "ب", "ج"})
            add_company(form, QString::fromUtf8(n));
        // Stepping past an end keeps the record shown. With codes 1 to 3, previous from 1 stays on
        // 1 and next from 3 stays on 3.
        form.go(record::step::first);
        form.go(record::step::previous);
        QCOMPARE(shown_code(form), QStringLiteral("1"));
        form.go(record::step::last);
        form.go(record::step::next);
        QCOMPARE(shown_code(form), QStringLiteral("3"));
        // A fresh screen opens on the largest code.
        company_form again(state_);
        QCOMPARE(again.box(QStringLiteral("mserial"))->text(), QStringLiteral("3"));
    }

    void search_tab_data()
    {
        // The codes column refers to the three companies search_tab() adds, which get 1, 2 and 3
        // in that order. An empty from or to leaves that side of the range open.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("name contains") << "بازرگاني" << "" << "" << QStringList{"1", "3"};
        // The sign stands for exactly one letter: a blank in the first company's name and a hyphen
        // in the second's, so both are found.
        QTest::newRow("typed _ is any letter") << "الف_ب" << "" << "" << QStringList{"1", "2"};
        QTest::newRow("typed % is any text") << "الف%پارس" << "" << "" << QStringList{"2"};
        QTest::newRow("code range") << "" << "2" << "3" << QStringList{"2", "3"};
        // The conditions are joined by "and": the name alone finds 1 and 3, and the lower limit of
        // 2 then drops 1.
        QTest::newRow("both") << "بازرگاني" << "2" << "" << QStringList{"3"};
        // The quote has to reach the database as part of the text looked for. No name contains
        // that text, so nothing is found; read as SQL, the condition could match every company.
        QTest::newRow("a quote is only a letter") << "' OR 1=1 --" << "" << "" << QStringList{};
    }

    void search_tab()
    {
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, codes);
        company_form form(state_);
        for (const char* n : {"الف ب بازرگاني", "الف-ب پارس", "ج بازرگاني"})
            add_company(form, QString::fromUtf8(n));
        // Each company added above left a "saved" message, which would spoil the exact comparison
        // below.
        shown_.clear();
        kit::search_panel* panel = form.search_panel();
        QVERIFY(panel);
        panel->box_as<QLineEdit>(QStringLiteral("sname"))->setText(name);
        panel->box_as<QLineEdit>(QStringLiteral("sserial1"))->setText(from);
        panel->box_as<QLineEdit>(QStringLiteral("sserial2"))->setText(to);
        // search() tells by its result whether anything was found, so an empty list of expected
        // codes has to give false.
        QCOMPARE(form.search(), !codes.isEmpty());
        if (codes.isEmpty()) {
            QCOMPARE(shown_, QStringList{record::texts::nothing_found});
            QCOMPARE(shown_code(form), QStringLiteral("3"));   // what was shown stays
            return;
        }
        // The steps walk the found companies only.
        QStringList walked{shown_code(form)};
        // The longest expected list has two codes, so three steps run past its end. For the range
        // 2 to 3 the codes read are 2, 3, 3, 3; repeats are dropped, and a step onto a company
        // outside the search would show up as an extra code.
        for (int i = 0; i < 3; ++i) {
            form.go(record::step::next);
            if (shown_code(form) != walked.last())
                walked << shown_code(form);
        }
        QCOMPARE(walked, codes);
        QCOMPARE(form.tabs()->currentIndex(), form.entry_tab());
    }

    void list_tab_reads_the_table_and_opens_the_chosen_company()
    {
        company_form form(state_);
        for (const char* n : {"الف", "ب", "ج"})
            add_company(form, QString::fromUtf8(n));
        // Adding leaves company 3 on show. Going to the first one makes the row check below
        // meaningful, since the list must then mark row 0 and not the last row.
        form.go(record::step::first);
        form.tabs()->setCurrentIndex(form.list_tab());
        QAbstractItemModel* rows = form.list_grid()->model();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->index(2, 0).data().toString(), QStringLiteral("ج"));
        QCOMPARE(form.list_grid()->currentIndex().row(), 0);   // the company shown
        // Choosing a row is enough; the company is opened on the change back to the entry tab. Row
        // 1 holds code 2 here because the codes run from 1 without a gap.
        form.list_grid()->setCurrentIndex(rows->index(1, 0));
        form.tabs()->setCurrentIndex(form.entry_tab());
        QCOMPARE(shown_code(form), QStringLiteral("2"));
        // A company added since is in the list when it is shown again.
        add_company(form, QStringLiteral("د"));
        form.tabs()->setCurrentIndex(form.list_tab());
        // rows was fetched before the company was added, so this also requires the form to refill
        // the same model. A form that replaced its model would leave this pointer behind.
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(form.list_grid()->currentIndex().row(), 3);
    }

    void duplicate_name_is_refused()
    {
        company_form form(state_);
        add_company(form, QStringLiteral("آلفا"));
        shown_.clear();
        // The trailing blank does not make it a different name: names are compared without it.
        add_company(form, QStringLiteral("آلفا "));
        QCOMPARE(shown_, QStringList{record::texts::two_part(companies::company_texts::name_taken_1,
                                                             companies::company_texts::name_taken_2)});
        // A refused save stays in the adding state, so the typed entry can be corrected and saved
        // again.
        QCOMPARE(form.machine().state(), record_state::adding);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company")), 1);
    }

    // A company in use keeps its name; its other columns may change.
    void a_used_company_keeps_its_name()
    {
        company_form form(state_);
        add_company(form, QStringLiteral("قديمي"));
        // This row naming company 1 is what puts the company in use. It is written by SQL, past
        // the form, which has to find it by itself when saving.
        conn_->exec(QStringLiteral("INSERT INTO kavon_carbar_control (datetime, name, company, attach, amal, serial) "
                                   "VALUES ('1403/01/01', 'u', 1, '', 'درج', 1)"));
        // The blanks at both ends belong to the message, and the comparison is exact.
        const QString use = QStringLiteral(" كد شركت در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ");

        // One save carries a change that is refused and one that is allowed. The telephone is
        // stored, while the name stays as it was in the table and is put back in the box.
        form.box(QStringLiteral("Mname"))->setText(QStringLiteral("جديد"));
        form.box(QStringLiteral("MTEL"))->setText(QStringLiteral("021"));
        shown_.clear();
        form.save();
        QCOMPARE(shown_.at(0), use);
        QCOMPARE(shown_.at(1), companies::company_texts::in_use_1 + QStringLiteral("\n") + companies::company_texts::in_use_2);
        auto row = conn_->rows(QStringLiteral("SELECT name, tel FROM company WHERE serial = 1"));
        QCOMPARE(row[0][0].toString(), QStringLiteral("قديمي"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("021"));
        QCOMPARE(form.box(QStringLiteral("Mname"))->text(), QStringLiteral("قديمي"));

        // ... and cannot be deleted: the reason alone, no question.
        shown_.clear();
        form.remove();
        QCOMPARE(shown_, QStringList{use});
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company")), 1);
    }

    void delete_shows_the_next_larger_code()
    {
        company_form form(state_);
        for (const char* n : {"الف", "ب", "ج"})
            add_company(form, QString::fromUtf8(n));
        // Company 2 has a neighbour on both sides, which shows that the larger code is preferred.
        // Once 3 is deleted as well no larger code is left, and the form falls back to 1.
        form.go(record::step::first);
        form.go(record::step::next);
        shown_.clear();
        form.remove();
        // No answer is set in this test and the delete goes through, so the recorder agrees unless
        // told otherwise.
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, record::texts::deleted}));
        QCOMPARE(shown_code(form), QStringLiteral("3"));
        form.remove();
        QCOMPARE(shown_code(form), QStringLiteral("1"));
        // Deleting a company takes its hasab_setup row along: two of three companies are gone, and
        // one row is left.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM hasab_setup")), 1);
    }

    void without_the_tools_right_nothing_changes()
    {
        grant(false);
        {
            company_form form(state_);
            QVERIFY(!form.button(record_button::append)->isEnabled());
            // Called directly, past the locked button, so the form itself has to refuse.
            form.append();
            QCOMPARE(form.machine().state(), record_state::empty);
        }
        // The first run needs no right.
        kit::screen_access first_run;
        // The rights still say no at this point; this flag alone lets the save through.
        first_run.first_run = true;
        company_form setup(state_, first_run);
        add_company(setup, QStringLiteral("اولين"));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company")), 1);
    }

    void collections_are_kept_and_renumbered()
    {
        {
            // Collection lines name companies by code, so companies 1 and 2 have to exist before
            // set_line() can accept them.
            company_form companies_form(state_);
            for (const char* n : {"الف", "ب"})
                add_company(companies_form, QString::fromUtf8(n));
        }
        company_collection_form form(state_);
        QCOMPARE(form.machine().state(), record_state::empty);
        for (int i = 1; i <= 3; ++i) {
            form.append();
            form.name_box()->setText(QStringLiteral("مجموعه %1").arg(i));
            // The members are entered as 2 and then 1, so the first line must show the name of
            // company 2. Lines keep the order of entry and are not sorted by code.
            QVERIFY(form.set_line(0, QStringLiteral("2")));
            QVERIFY(form.set_line(1, QStringLiteral("1")));
            form.save();
            QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QString::number(i));
        }
        // The grid keeps an empty line for the next member.
        QCOMPARE(form.lines()->rowCount(), 3);
        QCOMPARE(form.lines()->item(0, 1)->text(), QStringLiteral("ب"));

        // The list tab names each collection once, whatever its members.
        form.tabs()->setCurrentIndex(form.list_tab());
        QAbstractItemModel* listed = form.list_grid()->model();
        // Three collections of two members each must give three rows, not six.
        QCOMPARE(listed->rowCount(), 3);
        QCOMPARE(listed->index(1, 0).data().toString(), QStringLiteral("مجموعه 2"));
        QCOMPARE(listed->index(1, 1).data().toString(), QStringLiteral("2"));
        form.tabs()->setCurrentIndex(0);

        shown_.clear();
        // No company has code 9, so the line is refused with a message naming the box.
        QVERIFY(!form.set_line(2, QStringLiteral("9")));
        QCOMPARE(shown_, QStringList{naming_box(state_.invalid_value_message, QStringLiteral("كد شركت"))});

        form.go(record::step::first);
        shown_.clear();
        form.remove();
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, record::texts::deleted}));
        // The collection that followed now holds code 1 and is shown.
        QCOMPARE(form.name_box()->text(), QStringLiteral("مجموعه 2"));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("1"));
        // Unlike companies, collections close the gap: after 1 is deleted, 2 and 3 become 1 and 2,
        // so the largest code is 2.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT MAX(serial) FROM company_collection")), 2);
    }

    // Another station deleted the shown collection and renumbered: the save
    // asks before it stores the screen as a new collection.
    void a_renumbered_collection_is_not_overwritten()
    {
        {
            company_form companies_form(state_);
            add_company(companies_form, QStringLiteral("الف"));
        }
        company_collection_form form(state_);
        for (int i = 1; i <= 2; ++i) {
            form.append();
            form.name_box()->setText(QStringLiteral("گروه %1").arg(i));
            QVERIFY(form.set_line(0, QStringLiteral("1")));
            form.save();
        }
        // Works on the tables behind the form's back, so the form keeps showing what it read
        // earlier.
        companies::company_collections other(*conn_);
        other.remove(*other.load(1), {1, QStringLiteral("ديگري"), 1});
        // The screen still shows "گروه 2" under code 2; code 1 holds it now.
        form.name_box()->setText(QStringLiteral("گروه دوم"));
        shown_.clear();
        // A zero answers no. The save must then leave code 1 alone, although it now holds the very
        // collection the form was showing.
        answer_ = 0;
        form.save();
        QCOMPARE(shown_, QStringList{record::texts::save_as_new_question});
        QCOMPARE(other.load(1)->name, QStringLiteral("گروه 2"));

        answer_ = 1;
        // The typed name has survived the refusal, so saving again is enough. One collection is
        // left in the table, so the new one gets code 2.
        form.save();
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("2"));
        QCOMPARE(other.load(1)->name, QStringLiteral("گروه 2"));
        QCOMPARE(other.load(2)->name, QStringLiteral("گروه دوم"));
    }

    void deleting_member_lines_asks_first()
    {
        {
            company_form companies_form(state_);
            for (const char* n : {"الف", "ب"})
                add_company(companies_form, QString::fromUtf8(n));
        }
        company_collection_form form(state_);
        form.append();
        form.set_line(0, QStringLiteral("1"));
        form.set_line(1, QStringLiteral("2"));
        // The screen runs right to left: the line is chosen as a click does.
        form.lines()->selectionModel()->select(form.lines()->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // After a no, the two members and the empty line are all still there. The selection is
        // kept too, so the second call needs no new choice; it removes company 1 and company 2
        // moves up to the first line.
        answer_ = 0;
        form.delete_selected_lines();
        QCOMPARE(form.lines()->rowCount(), 3);
        answer_ = 1;
        form.delete_selected_lines();
        QCOMPARE(form.lines()->rowCount(), 2);
        QCOMPARE(form.lines()->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(shown_.last(), kit::collection_delete_rows_question());
    }

    // The login found no company: the company screen, then the user screen,
    // each modal, on the year the login chose, before anybody can hold a
    // right.
    void first_run_leads_through_company_then_user_form()
    {
        const QString server = test::test_server_text();
        const server_entry entry = server_entry::parse(server);
        // Reserved, so that no program beside this one drops it.
        const QString year = test::private_year(entry, true);
        // The session below gets just a server and a year, so the database and its tables have to
        // be ready before the screens open.
        std::shared_ptr<connection> conn = year_store::open(entry, year);
        create_year_tables(*conn);

        login_state& session = current_login();
        // The login state and the rights are process-wide. Both are emptied, which also takes back
        // what init() granted, so the screens must manage without any right.
        session = login_state();
        session.server_name = server;
        session.current_fiscal_year = year;
        current_rights().clear();

        QStringList seen;
        QTimer driver;
        driver.setInterval(50);
        // open_first_run_forms() does not return while a modal screen is open, so the screens are
        // worked from this timer, whose ticks still arrive in their event loops. It has to be
        // started before that call.
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || seen.contains(w->objectName()))
                    continue;
                if (auto* form = qobject_cast<company_form*>(w)) {
                    // Noted before the form is touched, so that a tick arriving during the save
                    // would not work the same screen twice.
                    seen << w->objectName();
                    form->append();
                    form->box(QStringLiteral("Mname"))->setText(QStringLiteral("نخستين"));
                    form->save();
                    form->close();
                } else if (auto* form = qobject_cast<carbar_form*>(w)) {
                    seen << w->objectName();
                    form->append();
                    form->name_list()->setEditText(QStringLiteral("مدير"));
                    form->findChild<QLineEdit*>(QStringLiteral("mpass_word"))->setText(QStringLiteral("55555"));
                    // Code 1 is the company the first screen has just saved.
                    form->choose_company(1);
                    form->ticks().set_menu_grid(16, true);
                    form->save();
                    form->close();
                }
            }
        });
        driver.start();
        open_first_run_forms(true);
        driver.stop();
        QCOMPARE(seen, (QStringList{QStringLiteral("company"), QStringLiteral("carbar")}));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT name FROM company WHERE serial = 1")).toString(),
                 QStringLiteral("نخستين"));
        QCOMPARE(user_repository(*conn).check_login(1, QStringLiteral("مدير"), QStringLiteral("55555")).outcome,
                 login_outcome::accepted);
        QVERIFY(!session.shared_connection);   // the session itself is left to the login
        // PostgreSQL refuses to drop a database that still has a connection, so this one is let go
        // first. The drop itself is sent from the postgres database, because a session cannot drop
        // the one it is connected to.
        conn.reset();
        if (!entry.local) {
            connection_params p = year_store::params(entry, QStringLiteral("0000"));
            p.database = QStringLiteral("postgres");
            connection::open(p)->exec(QStringLiteral("DROP DATABASE %1").arg(year_store::database_name(year)));
        }
    }
};

KAVON_DB_TEST_MAIN(tst_admin_companies)
#include "tst_admin_companies.moc"
