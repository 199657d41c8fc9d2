// The film contract screen as a person uses it: a contract typed with its
// film row, a supplement and its grids is stored and shown again; a
// refusal puts the focus where it says; the search's terms each find
// their contracts, general ones too; the list editors of the grids hand
// their names to the open screen at once, the others at its next opening;
// a quoted contract says where it is used before its delete is refused.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "access/user_rights.h"
#include "contracts/contract_register.h"
#include "contracts/film/film_contract_form.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "documents/kinds/document_kinds.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/contracts/contract_screen_fixture.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

namespace {
// Decodes a narrow literal as UTF-8, so Persian text can be passed to the form's setters and
// compared with what the database returns.
QString u(const char* text) { return QString::fromUtf8(text); }
} // namespace

// Drives film_contract_form through its own boxes, grids and commands, then looks at the result
// from two sides: what the form shows and what a plain SELECT finds. QtTest runs init() and
// cleanup() around each test function and again around each data row, so a test begins with the
// rows init() puts in and can count on serial 1 for the first contract it stores. No test relies
// on what an earlier one left.
class tst_film_contract_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Rebuilt by init() for each test and handed to the forms the test opens. Two forms in one
    // test share it, as two openings in one login would.
    login_state state_;
    // Records the messages shown instead of leaving them on screen. Tests clear its list just
    // before the step they look at, so that earlier messages can't satisfy or spoil a comparison.
    test::dialogue_recorder dialogues_;

    // The value is a QVariant because the boxes differ: the same call sets a text, a date mask, an
    // amount or the chosen party by the box's name.
    void put(film_contract_form& form, const QString& box, const QVariant& value) { test::put_box(form, box, value); }

    // Types a contract that can be stored: the head shared with the other contract screen tests,
    // then the centre's amount. The refusal test relies on this, since it empties one box of an
    // otherwise complete contract.
    void type_contract(film_contract_form& form, const QString& number)
    {
        test::type_contract_head(form, number);
        put(form, QStringLiteral("mcenter_money"), qlonglong(2500000));
    }

    // Writes a name straight to list_group, past any list editor. A form already open does not
    // learn of it, which list_editors_hand_their_names() uses; the names meant to be offered must
    // be in the table before the form is constructed.
    void list_name(int code, const QString& name)
    {
        test::put_row(*conn_, QStringLiteral("list_group"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("code"), code},
                       {QStringLiteral("explain"), name}, {QStringLiteral("radif"), QStringLiteral("0")},
                       {QStringLiteral("number"), QStringLiteral("0")}});
    }

    // Reads the first column of the result list from the top, trimmed. The search tests compare it
    // with serials, so both the contracts found and their order count.
    QStringList listed(film_contract_form& form)
    {
        QStringList out;
        const QAbstractItemModel* list = form.list_grid()->model();
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->index(r, 0).data().toString().trimmed();
        return out;
    }

private slots:
    void initTestCase()
    {
        // The database and its tables are made once for the whole class, and init() only empties
        // them. A table that a form or a test comes to touch has to be named in this list as well.
        conn_ = test::fresh_database();
        QStringList tables = test::contract_screen_tables(
            test::contract_film_tables
            + QStringList{QStringLiteral("file_person"), QStringLiteral("center"),      QStringLiteral("projeh"),
                          QStringLiteral("list_group"),  QStringLiteral("list_desc"),   QStringLiteral("tables_status"),
                          QStringLiteral("pictures"),    QStringLiteral("data_public"), QStringLiteral("kavon_auto_arja"),
                          QStringLiteral("Kavon_inbox"), QStringLiteral("carbar_control"), QStringLiteral("File_setup"),
                          QStringLiteral("center_setup"), QStringLiteral("projeh_setup")});
        tables << QStringLiteral("sale_book");
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        // The order matters: the wipe first, then the party and the list names, then the session,
        // so that a form opened by the test finds these rows. Serial 11 is the party that the
        // register rows below name in their person column.
        fixture_.wipe();
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("11")},
                       {QStringLiteral("family"), u("احمدي")}, {QStringLiteral("no_person"), 2}});
        list_name(5, u("كارگردان يك"));
        list_name(64, u("فيلمنامه"));
        list_name(65, u("مستند"));
        state_ = test::contract_screen_session(conn_);
        dialogues_.start();
    }

    // QtTest calls this after a failed check too, so the recorder is stopped even when a QVERIFY
    // has left the test early.
    void cleanup() { dialogues_.stop(); }

    // A new contract with its film row, the first supplement and a line in
    // its grids, a service and a guarantee: stored with serial 1, shown
    // again as typed.
    void new_contract_round_trip()
    {
        {
            // The form lives in this inner block and is gone before the SQL checks and the second
            // form. What they see can therefore come only from the database, not from boxes still
            // filled.
            film_contract_form form(state_);
            form.show();
            type_contract(form, QStringLiteral("ف-100"));
            // One row of nine cells in the grid's column order. Cell 0 is the director and cell 3
            // the minutes, which the SELECTs below find as cargardan and minute 40; cell 1 is read
            // back from the second form. The eighth cell is left empty on purpose to keep the
            // ninth in its place.
            form.film_row()->set_lines({{u("كارگردان يك"), u("احمدي"), QStringLiteral("1"), QStringLiteral("40"), u("مستند"),
                                         u("اجتماعي"), u("در حال اجرا"), QString(), u("بلند")}});
            form.supplement_number(1)->setText(u("م-1"));
            form.supplement_date(1)->set_date_text(QStringLiteral("1403/05/01"));
            form.supplement_money(1)->set_amount(49382);
            // Grid_mot1 is the royalty grid of the first supplement. Its lines go to the same
            // table as the contract's own royalties and are told apart by mot, here 1, which the
            // SELECT on gharar_sanad_write asks for.
            form.field_as<kit::line_grid>(QStringLiteral("Grid_mot1"))->set_lines({{u("فيلمنامه"), QStringLiteral("10")}});
            form.field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"))->set_lines({{u("ظهور"), QStringLiteral("2"), QStringLiteral("500")}});
            form.field_as<kit::line_grid>(QStringLiteral("SSDBGrid_zamanat"))
                ->set_lines({{u("سفته"), QStringLiteral("77"), QStringLiteral("1000"), QString()}});
            QVERIFY(form.save());
            // The serial is given by the save and must come back into its box. The tables were
            // empty, so it is 1.
            QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("1"));
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT cargardan FROM gharar_sanad WHERE serial = 1")).toString(), u("كارگردان يك"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT minute FROM gharar_sanad WHERE serial = 1")).toInt(), 40);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM gharar_sanad_write WHERE mot = 1")).toString(), u("فيلمنامه"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT number FROM gharar_sanad_zamanat")).toString(), QStringLiteral("77"));
        // Opened again at the highest serial: everything shown as stored.
        film_contract_form again(state_);
        again.show();
        QCOMPARE(again.field_as<QLineEdit>(QStringLiteral("mnumber"))->text().trimmed(), u("ف-100"));
        QCOMPARE(again.film_row()->cell(0, 1), u("احمدي"));
        // The film row is the contract's one row, with none to add.
        QCOMPARE(again.film_row()->rowCount(), 1);
        // A centre number and a progress of 0 show as empty boxes; the
        // centre number typed is stored and shown.
        QCOMPARE(again.field_as<QLineEdit>(QStringLiteral("mcenter_number"))->text(), QString());
        QCOMPARE(again.field_as<QLineEdit>(QStringLiteral("mpercent_projeh"))->text(), QString());
        put(again, QStringLiteral("mcenter_number"), QStringLiteral("14"));
        // This save changes a stored contract rather than adding one. The value is looked up under
        // serial 1, and the film row must still be a single row after the form has been filled
        // again.
        QVERIFY(again.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT center_number FROM gharar_sanad WHERE serial = 1")).toInt(), 14);
        QCOMPARE(again.field_as<QLineEdit>(QStringLiteral("mcenter_number"))->text(), QStringLiteral("14"));
        QCOMPARE(again.film_row()->rowCount(), 1);
        QCOMPARE(again.supplement_number(1)->text(), u("م-1"));
        QCOMPARE(again.supplement_date(1)->date_text(), QStringLiteral("1403/05/01"));
        QCOMPARE(again.supplement_money(1)->amount(), qint64(49382));
        // The second supplement was left alone, so its date shows the empty mask: ten characters,
        // four blanks, a slash, two blanks, a slash and two blanks. It is not an empty string, and
        // a comparison with one would fail.
        QCOMPARE(again.supplement_date(2)->date_text(), QStringLiteral("    /  /  "));
        QCOMPARE(again.field_as<kit::line_grid>(QStringLiteral("Grid_mot1"))->cell(0, 0), u("فيلمنامه"));
        QCOMPARE(again.field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"))->cell(0, 0), u("ظهور"));
    }

    // The first failing check is said and the focus goes to its box;
    // nothing is stored.
    void refusal_focuses_its_box_data()
    {
        // A row names the box to spoil, the value that spoils it and the message expected. An
        // empty date is given as the mask, the form in which the date boxes hold it.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << "mnumber" << QVariant(QString()) << contract_texts::refusal(contract_texts::no_number);
        QTest::newRow("start") << "mdate_begin" << QVariant(QStringLiteral("    /  /  "))
                               << contract_texts::refusal(contract_texts::no_begin);
        QTest::newRow("party") << "person_list" << QVariant(QString()) << contract_texts::refusal(contract_texts::no_party);
    }
    void refusal_focuses_its_box()
    {
        QFETCH(QString, box);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        film_contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The contract is complete before one box is spoiled, so the message can only come from
        // the check that belongs to that box.
        type_contract(form, QStringLiteral("ف-1"));
        put(form, box, value);
        // Cleared after typing and before the save, so the message found was shown by this save.
        // If it is missing, the failure text lists what was shown instead, joined by bars.
        dialogues_.shown.clear();
        QVERIFY(!form.save());
        QVERIFY2(dialogues_.shown.contains(message), qPrintable(dialogues_.shown.join(u'|')));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad")).toInt(), 0);
    }

    // Each term alone lists the contracts it matches, in serial order;
    // nothing typed lists every contract, general ones too; numbers compare
    // as text; a quote in a title is only a quote; remarks keep % and _ as
    // wildcards.
    void search_terms_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        // An empty box name means that no term is typed at all. The expected lists hold serials,
        // not contract numbers.
        QTest::newRow("nothing typed") << "" << "" << QStringList{"1", "2", "3"};
        // The stored numbers are 100, 9 and 15. As text "100" comes before "12", while "9" and
        // "15" come after it, so from 12 finds serials 2 and 3. Compared as numbers, 100 and 15
        // would be found instead, serials 1 and 3. The row "number to 12" is the other side of the
        // same order.
        QTest::newRow("number from 12") << "mnumber1" << "12" << QStringList{"2", "3"};
        // The comma is a thousands mark and must be dropped before comparing. Of 1000, 5000000 and
        // 7000000 the last two reach 2000.
        QTest::newRow("estimate from 2,000") << "mmoney1" << "2,000" << QStringList{"2", "3"};
        // Serial 3 has the title "ob" and a doubled quote in its remarks. A search that dropped
        // the quote or doubled it into the value would miss serial 2 or bring in serial 3.
        QTest::newRow("title with a quote") << "mfilm_name1" << "o'b" << QStringList{"2"};
        QTest::newRow("director") << "mcargardan1" << u8"كارگردان يك" << QStringList{"1"};
        QTest::newRow("minutes") << "mminute1" << "40" << QStringList{"3"};
        QTest::newRow("hours 0: no bound") << "mclock1" << "" << QStringList{"1", "2", "3"};
        QTest::newRow("centre's number") << "mcenter_number1" << "7" << QStringList{"1"};
        QTest::newRow("feature") << "mno_film1" << u8"كوتاه" << QStringList{"3"};
        // The underscore stands for any one character, which includes itself, so x_y matches the
        // remarks stored as x_y. In the next row the percent sign stands for the b of abc.
        QTest::newRow("remarks with _") << "mattach1" << "x_y" << QStringList{"2"};
        QTest::newRow("remarks with %") << "mattach1" << "a%c" << QStringList{"1"};
        QTest::newRow("number to 12") << "mnumber2" << "12" << QStringList{"1"};
        QTest::newRow("film kind") << "mno1" << u8"مستند" << QStringList{"1"};
        QTest::newRow("situation") << "msituation1" << u8"پايان يافته" << QStringList{"3"};
    }
    void search_terms()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        // 1 and 3 film contracts, 2 a general one.
        const struct {
            const char* number;
            qint64 money;
            const char* attach;
            const char* film;
            const char* director;
            int minute;
            int centre;
            const char* length;
            const char* kind;
            const char* situation;
        } stored[] = {{"100", 1000, "abc", "", "كارگردان يك", 0, 7, "بلند", "مستند", "در حال اجرا"},
                      {"9", 5000000, "x_y", "o'b", "", 0, 0, "", "", ""},
                      {"15", 7000000, "o''b", "ob", "", 40, 0, "كوتاه", "", "پايان يافته"}};
        // The contracts are stored through the register rather than typed, in array order, so they
        // get serials 1, 2 and 3. The null second argument of save() marks a new contract, with no
        // loaded one to compare against.
        store::register_store films(*film_contract_register(), test::store_login(*conn_));
        for (const auto& c : stored) {
            store::declared_record r;
            r.row = {{QStringLiteral("number"), QString::fromLatin1(c.number)}, {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("date_begin"), QStringLiteral("1403/01/01")}, {QStringLiteral("date_end"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("person"), QStringLiteral("11")}, {QStringLiteral("money"), c.money},
                     {QStringLiteral("attach"), QString::fromUtf8(c.attach)}, {QStringLiteral("film_name"), QString::fromUtf8(c.film)},
                     {QStringLiteral("cargardan"), QString::fromUtf8(c.director)}, {QStringLiteral("minute"), c.minute},
                     {QStringLiteral("center_number"), c.centre}, {QStringLiteral("no_film"), QString::fromUtf8(c.length)},
                     {QStringLiteral("no"), QString::fromUtf8(c.kind)}, {QStringLiteral("situation"), QString::fromUtf8(c.situation)}};
            QVERIFY(films.save(r, nullptr).ok());
        }
        // A film save writes a supplements' row for its contract. Removing it leaves serial 2 as a
        // contract of the general screen has it, and the searches must still list it: one that
        // required a supplements' row would lose it.
        conn_->exec(QStringLiteral("DELETE FROM gharar_sanad_mot WHERE serial = 2"));
        // The titles offered: the legal persons' family names.
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("12")},
                       {QStringLiteral("family"), QStringLiteral("o'b")}, {QStringLiteral("no_person"), 2}});
        film_contract_form form(state_);
        form.show();
        kit::search_panel* panel = form.search_panel();
        QVERIFY(panel);
        if (!box.isEmpty()) {
            // The term's box may be a combo or a plain edit. An editable combo takes the text as
            // typed, but a fixed one can only select an entry it offers; findText() gives -1 for a
            // text not offered, which selects nothing and would leave the term empty.
            if (auto* combo = panel->findChild<QComboBox*>(box)) {
                if (combo->isEditable())
                    combo->setEditText(value);
                else
                    combo->setCurrentIndex(combo->findText(value));
            } else {
                panel->findChild<QLineEdit*>(box)->setText(value);
            }
        }
        form.search();
        QCOMPARE(listed(form), found);
        // An empty number box reads "0" after the search.
        if (box == QLatin1String("mclock1"))
            QCOMPARE(panel->findChild<QLineEdit*>(box)->text(), QStringLiteral("0"));
        // Cleared: the list is empty and the steps walk every contract.
        form.clear_search();
        // An empty list is right here although three contracts are stored: clearing is not the
        // same as searching with no term, which lists them all.
        QCOMPARE(listed(form), QStringList{});
    }

    // A name added in the royalties' editor, closed without saving, is
    // offered at once in the contract's and the six supplements' royalty
    // grids; a film kind added in its editor only when the screen opens
    // again.
    void list_editors_hand_their_names()
    {
        film_contract_form form(state_);
        form.show();
        {
            masterdata::list_form editor(*masterdata::find_list(QStringLiteral("list_write")), current_login());
            QAbstractItemModel* m = editor.grid()->source();
            // init() stored one royalty name, which takes row 0, so row 1 is the line below it.
            // The edit goes through the source model because the grid shows it through another;
            // close() is what hands the name on.
            QVERIFY(m->setData(m->index(1, 0), u("پخش")));
            editor.close();
        }
        QVERIFY(form.lists().of(64).contains(u("پخش")));
        // Three grids stand for the seven: the contract's own, then the first and the last
        // supplement's. The names are the choices of the grid's first column.
        for (const char* grid : {"SSDBGrid2", "Grid_mot1", "Grid_mot6"}) {
            const auto* lines = form.field_as<kit::line_grid>(QString::fromLatin1(grid));
            QVERIFY(lines);
            QVERIFY(lines->columns().front().choices().contains(u("پخش")));
        }
        // Written to the table with the form still open. Its lists must not change until a form is
        // constructed again; the second form needs no show() to have read them.
        list_name(65, u("داستاني"));
        QVERIFY(!form.lists().of(65).contains(u("داستاني")));
        film_contract_form reopened(state_);
        QVERIFY(reopened.lists().of(65).contains(u("داستاني")));
    }

    // A number found is shown; one no contract has is said and the shown
    // contract stays.
    void find_by_number()
    {
        store::register_store films(*film_contract_register(), test::store_login(*conn_));
        // Numbers 7 and 8 get serials 1 and 2, so number and serial can't be mistaken for each
        // other. The form opens at the highest serial, 2, and finding 7 has to move it to 1.
        for (const char* number : {"7", "8"}) {
            store::declared_record r;
            r.row = {{QStringLiteral("number"), QString::fromLatin1(number)}, {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("date_begin"), QStringLiteral("1403/01/01")}, {QStringLiteral("date_end"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("person"), QStringLiteral("11")}};
            QVERIFY(films.save(r, nullptr).ok());
        }
        film_contract_form form(state_);
        form.show();
        form.find_number(QStringLiteral("7"));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("1"));
        dialogues_.shown.clear();
        // 70 begins with the stored 7, so matching by the first characters would wrongly find it.
        // The comparison is with the whole list of messages: one message and no more.
        form.find_number(QStringLiteral("70"));
        QCOMPARE(dialogues_.shown, QStringList{contract_texts::no_such_number});
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("1"));
    }

    // A contract quoted by a goods request says where, then that it may
    // not go; another is deleted after the question and the next shown.
    void delete_as_a_person_would()
    {
        store::register_store films(*film_contract_register(), test::store_login(*conn_));
        for (const char* number : {"1", "2"}) {
            store::declared_record r;
            r.row = {{QStringLiteral("number"), QString::fromLatin1(number)}, {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("date_begin"), QStringLiteral("1403/01/01")}, {QStringLiteral("date_end"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("person"), QStringLiteral("11")}};
            QVERIFY(films.save(r, nullptr).ok());
        }
        // The request quotes the contract by its number, not its serial. Number 2 is the last
        // contract and therefore the one shown when the form opens, so the first remove() meets
        // the quoted one.
        test::put_row(*conn_, QStringLiteral("stock_request_radif"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 5}, {QStringLiteral("gharar"), QStringLiteral("2")}});
        film_contract_form form(state_);
        form.show();
        dialogues_.shown.clear();
        // The answer given to questions from here on; it also serves the second remove(), where
        // the delete goes through.
        dialogues_.answer = 1;
        form.remove();
        QVERIFY2(dialogues_.shown.contains(contract_texts::quoted_remove), qPrintable(dialogues_.shown.join(u'|')));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad")).toInt(), 2);
        form.go(record::step::first);
        form.remove();
        // One contract is left, so the SELECT needs no condition. It compares the number because a
        // delete moves later contracts down, and the serial of number 2 is no longer 2.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT number FROM gharar_sanad")).toString().trimmed(), QStringLiteral("2"));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text().trimmed(), QStringLiteral("2"));
    }
};

// Supplies the program's main function for this class. The moc include must follow because a class
// with Q_OBJECT is defined in a .cpp, not in a header.
KAVON_DB_TEST_MAIN(tst_film_contract_form)
#include "tst_film_contract_form.moc"
