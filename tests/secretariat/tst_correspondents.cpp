// The automation's correspondents on the engine under test: both lists
// refuse names that are the same as same_text takes them, save an empty
// grid as an empty list, log each save; the business list holds only
// parties of the register (read from the shared party list, which follows
// the register's changes); the internal save turns the letters' internal
// party codes into names in the same transaction, all or nothing; both
// screens open from their form names and stay open after a save.
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"
#include "masterdata/lists/list_form.h"
#include "secretariat/admin/correspondents.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using masterdata::list_definition;
using masterdata::list_editor;
using masterdata::list_entry;
using masterdata::list_save_result;

namespace {

// Compared whole with the editor's message, so the blanks at both ends and the dots count. It
// mixes two kafs, ک in the second word and ك further on; evening them out would break the
// comparison.
const QString repeated = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");

const list_definition& list_of(bool business)
{
    return business ? business_correspondents_list() : internal_correspondents_list();
}

} // namespace

// Each test fills the tables itself, works through a list_editor or a list_form for company 1,
// then reads the tables back as text. In `kavon_person` the column no_person tells the lists
// apart: 1 is the business list, whose rows carry a party code, and 2 the internal list, whose
// rows carry a name. Rows put under company 2 are there to show that a save leaves them alone.
class tst_correspondents : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Registers a party whose full name the lists show as family, blank, name: "رضايي" and "علي"
    // give "رضايي علي". The kind goes to no_person, where the card test takes 1 for a natural and
    // 2 for a legal person.
    void put_party(const QString& code, const QString& family, const QString& name, int kind = 1, short company = 1)
    {
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("serial"), code},
                       {QStringLiteral("family"), family},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("laghab"), QString()},
                       {QStringLiteral("no_person"), kind},
                       {QStringLiteral("active"), 1},
                       {QStringLiteral("company"), company}});
        // Marks the register as changed for this company, the sign by which the shared party list
        // learns of the new row. Without it a party put in after the list's first use could stay
        // unseen.
        update_tables_status(*conn_, QStringLiteral("file_person"), company);
    }

    // Writes past the editor, so a test can also store rows that the screens would not produce,
    // such as a code without a party. Business rows are given a code and no name, internal ones a
    // name and no code.
    void put_correspondent(int list, const QString& code, const QString& name = {}, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES (?, ?, ?, ?)"),
                    {code, company, list, name});
    }

    // Both name columns start as 'پيشين', so a name the save has rewritten or emptied can be told
    // from one it left alone. The kind is stored in no_sanad and the number in daftar_num.
    void put_letter(int kind, int number, const QString& gir, const QString& faras, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, gir, faras, name_gir, "
                                   "name_faras) VALUES (?, ?, ?, ?, ?, 'پيشين', 'پيشين')"),
                    {company, kind, number, gir, faras});
    }

    // "kind/number gir:name_gir faras:name_faras" of every letter, in order.
    QStringList letters()
    {
        // The company leads each line, so letters of the same kind and number in two companies
        // stay apart. An emptied column leaves nothing at its place: ":رضايي علي" is a name whose
        // code is gone.
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT company, no_sanad, daftar_num, gir, name_gir, faras, name_faras "
                                                 "FROM kavon_sanad ORDER BY company, no_sanad, daftar_num"));
        while (q.next())
            out << QStringLiteral("%1/%2/%3 %4:%5 %6:%7")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
        return out;
    }

    // "list code name" rows of `kavon_person`, sorted.
    QStringList stored()
    {
        // The company comes first here too. An empty code leaves two blanks, as in "1/2  مريم",
        // and an empty name a blank at the end, as in "1/1 00001 "; the expected strings need
        // both. Sorting the finished strings makes the result independent of the order the
        // database returns.
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT company, no_person, person, person_name FROM kavon_person"));
        while (q.next())
            out << QStringLiteral("%1/%2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).toString(), q.value(3).toString());
        out.sort();
        return out;
    }

    // One line for each log row as action|text|company, so a single comparison covers what was
    // logged, for which list and for which company.
    QStringList log_rows()
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT amal, attach, company FROM kavon_carbar_control ORDER BY datetime"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                       + q.value(2).toString();
        return out;
    }

    // Loads before it returns, so the rows a test wants to find in the editor must be stored
    // first. Changes made to `kavon_person` afterwards are not in its rows.
    std::unique_ptr<list_editor> editor(bool business)
    {
        auto e = std::make_unique<list_editor>(list_of(business), *conn_, 1);
        e->load();
        return e;
    }

private slots:
    void initTestCase()
    {
        // The shared_ptr takes over the released connection because the login session made in
        // init() is given it as well. Database and tables are made once for the whole run; init()
        // only empties them.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("kavon_person"), QStringLiteral("file_person"),
                                 QStringLiteral("file_setup"), QStringLiteral("kavon_sanad"),
                                 QStringLiteral("kavon_carbar_control"), QStringLiteral("person_person"),
                                 QStringLiteral("tables_status")});
    }

    void init()
    {
        // Runs before each test and each data row. The login must be set before the sources are
        // registered, since they are registered on it.
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        register_correspondent_sources(current_login());
        dialogues_.start();
    }

    // QtTest calls this after a failed check too, so the recorder does not run on into the next
    // test.
    void cleanup() { dialogues_.stop(); }

    // Two pairs, each tried on both lists: "a" against "a " with a blank at its end, and the same
    // name spelled once with the Arabic ك and once with the Persian ک. A plain comparison of the
    // strings would take either pair as different.
    void names_the_same_text_takes_alike_are_refused_data()
    {
        QTest::addColumn<bool>("business");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const bool business : {true, false}) {
            const char* list = business ? "business" : "internal";
            QTest::addRow("%s, a trailing blank", list) << business << "a" << "a ";
            QTest::addRow("%s, the two kafs", list) << business << "كاوه" << "کاوه";
        }
    }
    // Both names are registered under different codes, 00001 and 00002. The business list
    // therefore cannot drop a row for want of a party, and comparing codes would find no
    // repetition: only the names can cause the refusal.
    void names_the_same_text_takes_alike_are_refused()
    {
        QFETCH(bool, business);
        QFETCH(QString, first);
        QFETCH(QString, second);
        put_party(QStringLiteral("00001"), first, QString());
        put_party(QStringLiteral("00002"), second, QString());
        // One row of the list under test is stored beforehand, so a refused save that had already
        // deleted the old rows would show up against `before`.
        put_correspondent(business ? 1 : 2, business ? QStringLiteral("00001") : QString(), business ? QString() : first);
        const QStringList before = stored();
        auto e = editor(business);
        e->replace_rows({{first, QStringLiteral("00001"), QStringLiteral("1")},
                         {second, QStringLiteral("00002"), QStringLiteral("1")}});
        const list_save_result r = e->save();
        QCOMPARE(int(r.outcome), int(list_save_result::refused));
        QCOMPARE(r.message, repeated);
        QCOMPARE(stored(), before);
        QVERIFY(log_rows().isEmpty());
    }

    void an_empty_grid_deletes_every_correspondent_of_its_list_data()
    {
        QTest::addColumn<bool>("business");
        QTest::newRow("business") << true;
        QTest::newRow("internal") << false;
    }
    // Four rows are stored, one for each list in companies 1 and 2, and the save may remove just
    // one of them. For the business list "1/1 00001 " goes, while the internal row of company 1
    // and both rows of company 2 stay.
    void an_empty_grid_deletes_every_correspondent_of_its_list()
    {
        QFETCH(bool, business);
        put_party(QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علي"));
        put_correspondent(1, QStringLiteral("00001"));
        put_correspondent(2, QString(), QStringLiteral("مريم"));
        put_correspondent(1, QStringLiteral("00001"), QString(), 2);
        put_correspondent(2, QString(), QStringLiteral("مريم"), 2);
        auto e = editor(business);
        // One row out of the four: loading already keeps to the editor's own list and company.
        QCOMPARE(e->row_count(), 1);
        e->replace_rows({});
        QCOMPARE(int(e->save().outcome), int(list_save_result::saved));
        QCOMPARE(stored(), business ? (QStringList{"1/2  مريم", "2/1 00001 ", "2/2  مريم"})
                                    : (QStringList{"1/1 00001 ", "2/1 00001 ", "2/2  مريم"}));
        // The log gets one row even though the save leaves no correspondent in the list.
        QCOMPARE(log_rows(), QStringList{QStringLiteral("بروزآوري|") + (business ? correspondent_texts::business_log
                                                                                 : correspondent_texts::internal_log)
                                         + QStringLiteral("|1")});
    }

    // The business list shows and keeps only parties of the register, and a
    // typed name must be a party's: read from the shared list, which sees a
    // party registered after its first use.
    void the_business_list_holds_only_registered_parties()
    {
        put_party(QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علي"));
        put_party(QStringLiteral("00002"), QStringLiteral("شركت پارس"), QString(), 2);
        put_correspondent(1, QStringLiteral("00001"));
        put_correspondent(1, QStringLiteral("00099"));   // its party was deleted
        auto e = editor(true);
        // Code 00099 has no party, so loading leaves its row out, though it is still in the table.
        // The save further down writes the list anew from the editor's rows, and so removes it
        // there too.
        QCOMPARE(e->rows(), (std::vector<list_entry>{{QStringLiteral("رضايي علي"), QStringLiteral("00001"),
                                                       QStringLiteral("1")}}));
        e->append_row();
        // The typed name matches in spite of the blanks around it, and the row takes the
        // register's own values: the name without blanks, code 00002 and kind 2.
        QCOMPARE(int(e->pick_name(1, QStringLiteral(" شركت پارس "))), int(list_editor::pick_outcome::taken));
        QCOMPARE(e->rows().at(1), (list_entry{QStringLiteral("شركت پارس"), QStringLiteral("00002"), QStringLiteral("2")}));
        // A refused name empties the whole row. The party picked just before must not stay behind
        // with its code under a name that was turned down.
        QCOMPARE(int(e->pick_name(1, QStringLiteral("ناشناس"))), int(list_editor::pick_outcome::refused));
        QCOMPARE(e->rows().at(1), list_entry{});
        // Registered after the list was first read.
        put_party(QStringLiteral("00003"), QStringLiteral("كريمي"), QStringLiteral("سارا"));
        // The same editor finds the new party without being loaded again, because put_party()
        // marked the register as changed.
        QCOMPARE(int(e->pick_name(1, QStringLiteral("كريمي سارا"))), int(list_editor::pick_outcome::taken));
        // A row whose party left the register meanwhile is dropped.
        e->append_row({QStringLiteral("گمشده"), QStringLiteral("00077"), QStringLiteral("1")});
        // The editor now holds 00001, 00003 and 00077. The last has no party and is left out
        // silently: the save still succeeds and stores the other two.
        QCOMPARE(int(e->save().outcome), int(list_save_result::saved));
        QCOMPARE(stored(), (QStringList{"1/1 00001 ", "1/1 00003 "}));
        // No party at all: the value is invalid.
        fixture_.wipe({QStringLiteral("file_person")});
        // The wipe does not go through put_party(), so the change has to be marked here for the
        // shared list to notice that the register is empty.
        update_tables_status(*conn_, QStringLiteral("file_person"), 1);
        // An empty register has an outcome of its own: the unknown name above was `refused` while
        // there were parties to choose from, here even a name that used to be valid gives
        // `no_entries`.
        QCOMPARE(int(e->pick_name(0, QStringLiteral("رضايي علي"))), int(list_editor::pick_outcome::no_entries));
    }

    // The letter's kind decides which side is converted: gir for kind 1, faras for kind 2, both
    // for kind 3, neither for kind 4. Converting empties the code and writes the party's full name
    // beside it.
    void the_internal_save_turns_the_letters_party_codes_into_names()
    {
        put_party(QStringLiteral("00001"), QStringLiteral(" رضايي "), QStringLiteral("علي"));
        put_party(QStringLiteral("00002"), QStringLiteral("شركت پارس"), QString(), 2);
        // The same code under another name in company 2. Had the conversion looked parties up by
        // code alone, "ديگري" could turn up in the letters of company 1.
        put_party(QStringLiteral("00001"), QStringLiteral("ديگري"), QString(), 1, 2);
        put_correspondent(2, QStringLiteral("00002"));   // an older row holding a party code
        put_correspondent(2, QString(), QStringLiteral(" مريم "));
        put_letter(1, 1, QStringLiteral("00001"), QStringLiteral("00002"));
        put_letter(2, 1, QStringLiteral("00001"), QStringLiteral("00002"));
        // A code without a party is converted as well, to nothing: 00099 ends with code and name
        // both empty, losing its 'پيشين'. In the next letter "0" and the empty code count as no
        // party, so that letter keeps its names.
        put_letter(3, 1, QStringLiteral("00001"), QStringLiteral("00099"));
        put_letter(3, 2, QStringLiteral("0"), QString());
        put_letter(4, 1, QStringLiteral("00001"), QStringLiteral("00002"));
        put_letter(1, 1, QStringLiteral("00001"), QString(), 2);
        auto e = editor(false);
        // The row holding code 00002 is loaded under its party's name and without the code, and
        // the blanks around the other name are gone. The save then stores both as plain names.
        QCOMPARE(e->rows(), (std::vector<list_entry>{{QStringLiteral("شركت پارس"), {}, {}}, {QStringLiteral("مريم"), {}, {}}}));
        QCOMPARE(int(e->save().outcome), int(list_save_result::saved));
        QCOMPARE(stored(), (QStringList{"1/2  شركت پارس", "1/2  مريم"}));
        // Letter 1/1/1 has lost its gir code for the name but keeps faras 00002, and 1/2/1 is the
        // reverse. The letter of company 2 still has its code, since the save converts letters of
        // its own company only.
        QCOMPARE(letters(), (QStringList{
                                "1/1/1 :رضايي علي 00002:پيشين",
                                "1/2/1 00001:پيشين :شركت پارس",
                                "1/3/1 :رضايي علي :",
                                "1/3/2 0:پيشين :پيشين",
                                "1/4/1 00001:پيشين 00002:پيشين",
                                "2/1/1 00001:پيشين :پيشين",
                            }));
        QCOMPARE(log_rows(), QStringList{QStringLiteral("بروزآوري|") + correspondent_texts::internal_log + QStringLiteral("|1")});
    }

    // A party's full name too long for the letter's name column fails the
    // conversion: neither the list nor any letter nor the log changes.
    void the_internal_save_rolls_back_whole_on_failure()
    {
        // The full name comes to 104 characters: 100 of the family, a blank and three of the name.
        put_party(QStringLiteral("00001"), QString(100, QChar(0x0628)), QStringLiteral("علي"));
        put_party(QStringLiteral("00002"), QStringLiteral("شركت پارس"), QString(), 2);
        put_correspondent(2, QString(), QStringLiteral("مريم"));
        // This letter could be converted by itself, as its party has a short name; the next one
        // cannot. Whichever the save reaches first, neither may stay changed.
        put_letter(2, 1, QString(), QStringLiteral("00002"));
        put_letter(3, 1, QStringLiteral("00001"), QString());
        const QStringList list_before = stored();
        const QStringList letters_before = letters();
        auto e = editor(false);
        e->append_row({QStringLiteral("سارا"), {}, {}});
        QCOMPARE(int(e->save().outcome), int(list_save_result::failed));
        QCOMPARE(stored(), list_before);
        QCOMPARE(letters(), letters_before);
        QVERIFY(log_rows().isEmpty());
        // The editor still holds the stored row and the one added, so a failed save does not cost
        // the user what was typed.
        QCOMPARE(e->row_count(), 2);
    }

    // The card button opens the natural person's card for kind 1 and the
    // legal person's for any other, at the row's party, only for a user who
    // may open that card; a row without a code opens nothing.
    void the_card_button_opens_the_party_card_by_its_right_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("opened");
        QTest::newRow("natural") << "1" << true << "FILE_real 00001";
        QTest::newRow("legal") << "2" << true << "FILE_unreal 00001";
        QTest::newRow("natural without the right") << "1" << false << "";
        QTest::newRow("legal without the right") << "2" << false << "";
    }
    // Both card names get a factory that notes the name and key it was asked for and returns null,
    // so the test sees which card was requested without building one. An empty `seen` means that
    // no card was asked for.
    void the_card_button_opens_the_party_card_by_its_right()
    {
        QFETCH(QString, kind);
        QFETCH(bool, right);
        QFETCH(QString, opened);
        put_party(QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علي"), kind.toInt());
        put_correspondent(1, QStringLiteral("00001"));
        rights_result r;
        if (right)
            r.held.insert(kind == QLatin1String("1") ? QStringLiteral("MENU_FILE_REAL") : QStringLiteral("MENU_FILE_UNREAL"));
        current_rights().set(r);
        QString seen;
        for (const char* card : {"FILE_real", "FILE_unreal"})
            form_registry::instance().add(QLatin1String(card), [card, &seen](const form_args& a) -> QWidget* {
                seen = QLatin1String(card) + QLatin1Char(' ') + a.value(QStringLiteral("key")).toString();
                return nullptr;
            });
        masterdata::list_form form(business_correspondents_list(), current_login());
        // Row 1 is the empty row for typing, below the one stored correspondent. It has no code,
        // so the button must do nothing even when the right is held.
        form.grid()->setCurrentIndex(form.grid()->model()->index(1, 0));
        form.open_card();
        QCOMPARE(seen, QString());
        form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
        form.open_card();
        QCOMPARE(seen, opened);
        for (const char* card : {"FILE_real", "FILE_unreal"})
            form_registry::instance().remove(QLatin1String(card));
        current_rights().clear();
    }

    void both_screens_open_from_their_form_names_and_stay_open_after_a_save_data()
    {
        QTest::addColumn<bool>("business");
        QTest::addColumn<int>("next_row");
        QTest::addColumn<int>("next_column");
        QTest::addColumn<QStringList>("drop_down");
        // Enter goes on as Tab does: to the code beside the name, or to the
        // next row's name in the one-column list. The business drop-down
        // shows each party's name, code and kind under their captions.
        QTest::newRow("business") << true << 0 << 1
                                  << QStringList{QStringLiteral("نام شخص"), QStringLiteral("كد شخص"),
                                                 QStringLiteral("نوع شخص")};
        QTest::newRow("internal") << false << 1 << 0 << QStringList{};
    }
    // Opens the screen through its registered name as the program would, then goes through one
    // sitting: Enter on the grid, Enter in a cell, the drop-down, and the save. The business list
    // has the columns name, code and kind, the internal one the name alone.
    void both_screens_open_from_their_form_names_and_stay_open_after_a_save()
    {
        QFETCH(bool, business);
        QFETCH(int, next_row);
        QFETCH(int, next_column);
        QFETCH(QStringList, drop_down);
        put_party(QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علي"));
        put_correspondent(1, QStringLiteral("00001"));
        put_correspondent(2, QString(), QStringLiteral("مريم"));
        // Must come before open_form(), which finds the screen by its registered name.
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        const QString name = QString::fromLatin1(list_of(business).form);
        QVERIFY(open_form(name));
        masterdata::list_form* form = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* f = qobject_cast<masterdata::list_form*>(sub->widget()); f && f->objectName() == name)
                form = f;
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString::fromUtf8(list_of(business).caption));
        QAbstractItemModel* m = form->grid()->model();
        QCOMPARE(m->columnCount(), business ? 3 : 1);
        QCOMPARE(m->rowCount(), 2);   // the stored row and the row to type into
        QCOMPARE(m->index(0, 0).data().toString(), business ? QStringLiteral("رضايي علي") : QStringLiteral("مريم"));
        QCOMPARE(form->card_button() != nullptr, business);
        // The caption stands whole beside the title bar's buttons.
        QVERIFY(test::caption_whole(form));
        // Enter on the grid and Enter in an open name cell both go on to the
        // next cell, the name kept.
        main.show();
        // Focus and key presses need a window that is really shown; without the wait the keys
        // below could come too early.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        kit::data_grid* grid = form->grid();
        const QModelIndex first = m->index(0, 0);
        const QString typed = first.data().toString();
        grid->setFocus();
        grid->setCurrentIndex(first);
        // No cell is being edited yet. From (0, 0) the business list goes to (0, 1), its code; the
        // internal list has no second column and goes to (1, 0).
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), m->index(next_row, next_column));
        grid->setCurrentIndex(first);
        grid->edit(first);
        // The focus must have moved from the grid to the cell's own editor, otherwise the next
        // Enter would only repeat the check above.
        QWidget* cell = QApplication::focusWidget();
        QVERIFY(cell && cell != grid);
        QTest::keyClick(cell, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), m->index(next_row, next_column));
        QCOMPARE(first.data().toString(), typed);
        // The cell Enter went on to is being edited: leave it first.
        if (QWidget* open = QApplication::focusWidget(); open && open != grid)
            QTest::keyClick(open, Qt::Key_Escape);
        QApplication::processEvents();
        grid->setCurrentIndex(first);
        grid->edit(first);
        // indexWidget() also returns the editor open on a cell; in both lists that has to be a
        // combo box.
        auto* box = qobject_cast<QComboBox*>(grid->indexWidget(first));
        QVERIFY(box);
        QStringList captions;
        if (drop_down.size() > 1)
            for (int c = 0; c < box->model()->columnCount(); ++c)
                captions << box->model()->headerData(c, Qt::Horizontal).toString();
        // The internal list's captions are not read, so its empty list is compared with an empty
        // one.
        QCOMPARE(captions, drop_down);
        // findText() gives -1 for a text it does not have: the register's parties are offered in
        // the business drop-down and not in the internal one.
        const int party = box->findText(QStringLiteral("رضايي علي"));
        QCOMPARE(party >= 0, business);
        if (business) {
            QCOMPARE(box->model()->index(party, 1).data().toString(), QStringLiteral("00001"));
            QCOMPARE(box->model()->index(party, 2).data().toString(), QStringLiteral("1"));
        }
        // Saved while the name cell is still open for editing.
        QVERIFY(form->save());
        // Lets a close that the save might have posted take effect before the windows are counted.
        QApplication::processEvents();
        QCOMPARE(area->subWindowList().size(), 1);
        area->closeAllSubWindows();
        QApplication::processEvents();
        // The host area belongs to the local main window and goes with it on return, so the shared
        // pointer to it is cleared first.
        set_form_host(nullptr);
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, which is why its moc output
// is included below.
KAVON_DB_TEST_MAIN(tst_correspondents)
#include "tst_correspondents.moc"
