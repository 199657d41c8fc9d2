// Correspondents of both editions on the engine under test: a save replaces
// only its own list of its own company, with its log row; the secretariat
// keeps a name typed twice where the automation refuses it; the internal
// save of either edition turns the letters' party codes into names joined
// trimmed, skips a code "0", and is rolled back whole when it fails; each
// edition's screens open from their own form names.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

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
using letters::letter_edition;
using masterdata::list_definition;
using masterdata::list_editor;
using masterdata::list_entry;
using masterdata::list_save_result;

// QTest stores each data cell by its meta type, so the enum is declared as one for addColumn and
// QFETCH to carry it.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

namespace {

// Compared whole with the message of the refused save, so the blanks at both ends are part of the
// expectation.
const QString repeated = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");

const list_definition& list_of(letter_edition edition, bool business)
{
    return business ? business_correspondents_list(edition) : internal_correspondents_list(edition);
}

// A row of cases per edition and list.
void add_lists()
{
    // The columns are declared before any row, and each row streams its values in this order:
    // edition first, then business.
    QTest::addColumn<letter_edition>("edition");
    QTest::addColumn<bool>("business");
    // Two editions times two lists give four rows, named for example "automation, business" and
    // "secretariat, internal".
    for (const auto& [e, n] : {std::pair{letter_edition::automation, "automation"},
                               std::pair{letter_edition::secretariat, "secretariat"}})
        for (const bool business : {true, false})
            QTest::addRow("%s, %s", n, business ? "business" : "internal") << e << business;
}

} // namespace

// A slot with a matching _data slot runs once for each row of that data, with init before and
// cleanup after every run. The database and its tables last for the whole class, while the
// records, the login and the recorded dialogues are set up afresh for each run.
class tst_secretariat_correspondents : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    // Inserts a party directly, always as kind 1 and active. The values go in untrimmed, which
    // lets a test plant blanks around the family, name and title.
    void put_party(const QString& code, const QString& family, const QString& name, const QString& title = {},
                   short company = 1)
    {
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("serial"), code},
                       {QStringLiteral("family"), family},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("laghab"), title},
                       {QStringLiteral("no_person"), 1},
                       {QStringLiteral("active"), 1},
                       {QStringLiteral("company"), company}});
        // The insert above goes past the program's own saving, so the status of file_person is
        // brought up to date here, for the company the row was given.
        update_tables_status(*conn_, QStringLiteral("file_person"), company);
    }

    // The list number goes into no_person: 1 is the business list, whose rows hold a party code
    // and no name, and 2 is the internal list, whose rows hold a typed name and no code.
    void put_correspondent(int list, const QString& code, const QString& name = {}, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES (?, ?, ?, ?)"),
                    {code, company, list, name});
    }

    // Both stored names start as the same fixed word, so a comparison shows at once which side of
    // a letter the conversion has rewritten and which it has left alone. The company is always 1.
    void put_letter(int kind, int number, const QString& gir, const QString& faras)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, gir, faras, name_gir, "
                                   "name_faras) VALUES (1, ?, ?, ?, ?, 'پيشين', 'پيشين')"),
                    {kind, number, gir, faras});
    }

    // Writes each letter as "kind/number gir:name_gir faras:name_faras". A letter whose gir code
    // is empty reads like "2/1 :name 00002:name". A NULL and an empty text look the same here.
    QStringList letters()
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT no_sanad, daftar_num, gir, name_gir, faras, name_faras "
                                                 "FROM kavon_sanad ORDER BY no_sanad, daftar_num"));
        while (q.next())
            out << QStringLiteral("%1/%2 %3:%4 %5:%6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString());
        return out;
    }

    // Writes each row as "company/list code name". An empty part keeps its separating blank, so an
    // internal row has two blanks, as in "1/2  name", and a business row ends with one, as in "1/1
    // 00001 ". The expected texts in the tests depend on these blanks.
    QStringList stored()
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT company, no_person, person, person_name FROM kavon_person"));
        while (q.next())
            out << QStringLiteral("%1/%2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).toString(), q.value(3).toString());
        // The query asks for no order, so the rows are sorted to compare reliably. Equal rows stay
        // separate entries, which is how a name kept twice is seen.
        out.sort();
        return out;
    }

    // Joins action, text and company with a bar. The rows come in no set order, which is enough
    // here because the tests expect either one row or none.
    QStringList log_rows()
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT amal, attach, company FROM kavon_carbar_control"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                       + q.value(2).toString();
        return out;
    }

    // Builds the editor for company 1 and loads the stored rows before handing it out, so
    // append_row adds to what is stored, while replace_rows puts a new set in its place.
    std::unique_ptr<list_editor> editor(letter_edition edition, bool business)
    {
        auto e = std::make_unique<list_editor>(list_of(edition, business), *conn_, 1);
        e->load();
        return e;
    }

private slots:
    void initTestCase()
    {
        // Ownership passes from the pointer returned by fresh_database to a shared one, because
        // the login session is handed the same connection.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("kavon_person"), QStringLiteral("file_person"),
                                 QStringLiteral("file_setup"), QStringLiteral("kavon_sanad"),
                                 QStringLiteral("kavon_carbar_control"), QStringLiteral("person_person"),
                                 QStringLiteral("tables_status")});
    }

    // Wiping comes first so that no run sees the records of the one before. The correspondent
    // sources are registered with the current login, so the session has to be set before them.
    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        register_correspondent_sources(current_login());
        dialogues_.start();
    }

    // QTest calls this after a failed check as well, so the recorder does not stay active beyond
    // the test that started it.
    void cleanup() { dialogues_.stop(); }

    // A save replaces its own list of its company and nothing else; the
    // same name twice is kept by the secretariat and refused, with nothing
    // written, by the automation.
    void only_the_saved_list_is_replaced_data() { add_lists(); }
    void only_the_saved_list_is_replaced()
    {
        QFETCH(letter_edition, edition);
        QFETCH(bool, business);
        put_party(QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علي"));
        put_party(QStringLiteral("00002"), QStringLiteral("كريمي"), QStringLiteral("سارا"));
        // One row in each list of each of two companies: the save may touch one of the four, and
        // the other three show whether it reached too far.
        put_correspondent(1, QStringLiteral("00001"));
        put_correspondent(2, QString(), QStringLiteral("مريم"));
        put_correspondent(1, QStringLiteral("00001"), QString(), 2);
        put_correspondent(2, QString(), QStringLiteral("مريم"), 2);
        const QStringList before = stored();
        // The three rows that must survive: saving the business list may remove only "1/1", saving
        // the internal list only "1/2".
        const QStringList others = business ? QStringList{"1/2  مريم", "2/1 00001 ", "2/2  مريم"}
                                            : QStringList{"1/1 00001 ", "2/1 00001 ", "2/2  مريم"};
        // The expected log text depends on the list and not on the edition, and ends with the
        // company the editor was opened for.
        const QString log = QStringLiteral("بروزآوري|")
                            + (business ? correspondent_texts::business_log : correspondent_texts::internal_log)
                            + QStringLiteral("|1");
        auto e = editor(edition, business);
        // A business entry carries the shown name, the code and the party's kind, but only the
        // code is expected in the table's row. An internal entry has just a name, typed here with
        // blanks around it that must be gone once it is stored.
        const list_entry second = business ? list_entry{QStringLiteral("كريمي سارا"), QStringLiteral("00002"),
                                                        QStringLiteral("1")}
                                           : list_entry{QStringLiteral(" سارا  "), {}, {}};
        // The same entry twice, then an empty one. The expected result has two new rows, so the
        // empty entry must be skipped rather than stored.
        e->replace_rows({second, second, {}});
        const list_save_result r = e->save();
        // The automation's case ends here: the refusal must leave the old list in place, which
        // fails if the rows are deleted before the names are compared.
        if (edition == letter_edition::automation) {
            QCOMPARE(int(r.outcome), int(list_save_result::refused));
            QCOMPARE(r.message, repeated);
            QCOMPARE(stored(), before);
            QVERIFY(log_rows().isEmpty());
            return;
        }
        QCOMPARE(int(r.outcome), int(list_save_result::saved));
        QStringList expected = others;
        const QString row = business ? QStringLiteral("1/1 00002 ") : QStringLiteral("1/2  سارا");
        expected << row << row;
        expected.sort();
        QCOMPARE(stored(), expected);
        // Checked before the second save below, so exactly one log row is expected for the first.
        QCOMPARE(log_rows(), QStringList{log});
        // An empty grid empties the list, the others kept.
        e->replace_rows({});
        QCOMPARE(int(e->save().outcome), int(list_save_result::saved));
        QCOMPARE(stored(), others);
    }

    // The internal save of either edition turns the letters' party codes
    // into full names, each part trimmed and joined by one blank; a code "0"
    // is no party and keeps the stored name; a second save changes nothing.
    void the_internal_save_converts_the_letters_parties_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::newRow("automation") << letter_edition::automation;
        QTest::newRow("secretariat") << letter_edition::secretariat;
    }
    void the_internal_save_converts_the_letters_parties()
    {
        QFETCH(letter_edition, edition);
        // Blanks are planted around family, name and title. The expected name joins the three in
        // that order with single blanks.
        put_party(QStringLiteral("00001"), QStringLiteral(" رضايي  "), QStringLiteral(" علي"), QStringLiteral("دكتر "));
        // An empty name must add no blank, so this party comes out as its family alone.
        put_party(QStringLiteral("00002"), QStringLiteral("شركت پارس"), QString());
        put_letter(1, 1, QStringLiteral("00001"), QStringLiteral("00002"));
        put_letter(2, 1, QStringLiteral("0"), QStringLiteral("00002"));
        put_letter(3, 1, QStringLiteral("00099"), QStringLiteral("0"));
        auto e = editor(edition, false);
        e->replace_rows({{QStringLiteral("مريم"), {}, {}}});
        QCOMPARE(int(e->save().outcome), int(list_save_result::saved));
        // In letter 1/1 the faras side keeps code 00002 and its old name although that party
        // exists: for kind 1 only gir is converted. In letter 3/1 the code 00099 belongs to no
        // party, so both the code and the name end up empty.
        const QStringList converted{"1/1 :رضايي علي دكتر 00002:پيشين", "2/1 0:پيشين :شركت پارس",
                                    "3/1 : 0:پيشين"};
        QCOMPARE(letters(), converted);
        // The converted sides now have an empty code. If a second pass took that for an unknown
        // party, it would empty the names just written, as happened to 00099 in letter 3/1.
        QCOMPARE(int(e->save().outcome), int(list_save_result::saved));
        QCOMPARE(letters(), converted);
    }

    // A party's name too long for the letter's column fails the conversion:
    // the list, the letters and the log stay as they were.
    void the_internal_save_is_rolled_back_whole_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::newRow("automation") << letter_edition::automation;
        QTest::newRow("secretariat") << letter_edition::secretariat;
    }
    void the_internal_save_is_rolled_back_whole()
    {
        QFETCH(letter_edition, edition);
        // A family of 100 letters can be stored for the party itself; the failure comes only when
        // the joined name is written to letter 3/1.
        put_party(QStringLiteral("00001"), QString(100, QChar(0x0628)), QStringLiteral("علي"));
        put_party(QStringLiteral("00002"), QStringLiteral("شركت پارس"), QString());
        put_correspondent(2, QString(), QStringLiteral("مريم"));
        // This letter could be converted without trouble. It is here so that a conversion that
        // stops at letter 3/1 without undoing its earlier work shows up in the comparison of the
        // letters.
        put_letter(2, 1, QString(), QStringLiteral("00002"));
        put_letter(3, 1, QStringLiteral("00001"), QString());
        const QStringList list_before = stored();
        const QStringList letters_before = letters();
        auto e = editor(edition, false);
        // Appended to the loaded row, so a list saved before the conversion failed would show a
        // second name in stored().
        e->append_row({QStringLiteral("سارا"), {}, {}});
        // The outcome is failed and not refused: the entries themselves are acceptable and the
        // error arises while writing.
        QCOMPARE(int(e->save().outcome), int(list_save_result::failed));
        QCOMPARE(stored(), list_before);
        QCOMPARE(letters(), letters_before);
        QVERIFY(log_rows().isEmpty());
    }

    // Each screen opens from its own form name under its caption, showing
    // the one stored list.
    void each_screen_opens_from_its_form_name_data() { add_lists(); }
    void each_screen_opens_from_its_form_name()
    {
        QFETCH(letter_edition, edition);
        QFETCH(bool, business);
        put_party(QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علي"));
        // One row in each list, so a screen that reads the wrong list shows the wrong name in its
        // first cell.
        put_correspondent(1, QStringLiteral("00001"));
        put_correspondent(2, QString(), QStringLiteral("مريم"));
        // The forms have to be registered before open_form can find one by its name.
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        const list_definition& list = list_of(edition, business);
        const QString name = QString::fromLatin1(list.form);
        // The names are spelled out here, so a changed name in a list definition fails the test
        // instead of being followed silently.
        QCOMPARE(name, edition == letter_edition::automation
                           ? (business ? QStringLiteral("kavon_auto_file_person") : QStringLiteral("kavon_auto_person_internal"))
                           : (business ? QStringLiteral("kavon_file_person") : QStringLiteral("kavon_person_internal")));
        QVERIFY(open_form(name));
        masterdata::list_form* form = nullptr;
        // The host may hold several windows, so the screen is picked by its type and by the form
        // name it carries as object name.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* f = qobject_cast<masterdata::list_form*>(sub->widget()); f && f->objectName() == name)
                form = f;
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString::fromUtf8(list.caption));
        QVERIFY(form->windowTitle().contains(edition == letter_edition::automation ? QStringLiteral("اتوماسيون اداري")
                                                                                   : QStringLiteral("کاونخانه")));
        // The business row was stored without a name, so the text in its first column has to come
        // from the party's record, as family and name. The internal row shows its own stored name.
        QCOMPARE(form->grid()->model()->index(0, 0).data().toString(),
                 business ? QStringLiteral("رضايي علي") : QStringLiteral("مريم"));
        // Only the business list refers to parties, and only its screen is expected to have the
        // card button.
        QCOMPARE(form->card_button() != nullptr, business);
        // The business list keeps each party's kind; only the automation's
        // screen shows it.
        if (business)
            QCOMPARE(form->grid()->isColumnHidden(2), edition == letter_edition::secretariat);
        // The windows are closed and the host is reset while the main window still exists, since
        // it is a local that goes away when the test returns.
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_correspondents)
#include "tst_secretariat_correspondents.moc"
