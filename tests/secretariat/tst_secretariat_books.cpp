// The secretariat's three letter books on the engine under test, over one
// seeded register of thirty letters: each filter alone, both archive boxes,
// the letter number found inside longer numbers, the refused register
// bounds, the sender list chosen once per opening, the column groups and
// the open button with and without its right, onto an open register.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "secretariat/books/secretariat_books.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/form_host.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/created_form.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/search_refusal.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_kind;
using test::fill;
using test::go_to;
using test::listed;

namespace {

// init() places this in the login, and the refusal test builds its expected text from the same
// constant, so the books must take their message from the session.
const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// The index is the letter kind, 1 to 3; the empty first entry keeps the kinds from being shifted
// by one.
const char* const form_of[] = {"", "kavon_book_in", "kavon_book_out", "kavon_book_internal"};
// These names serve twice: the opened form's object name is compared with them, and in capitals
// after MENU_ they make the right that the open button needs.
const char* const register_of[] = {"", "kavon_nameh_in", "kavon_nameh_out", "kavon_nameh_internal"};

// The codes behind the combo box's entries, sorted so that the order of display does not matter.
// The list is dropped down first because that is when it is narrowed to the text in the box; a
// text left there shortens the result.
QStringList codes_offered(QComboBox* combo)
{
    combo->showPopup();
    combo->hidePopup();
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemData(i).toString();
    out.sort();
    return out;
}

} // namespace

// Each test starts from the same thirty letters, opens a book by its kind, fills boxes by name,
// calls calculate() and compares the register numbers listed. The letters are laid out so that a
// lost condition shows: the values of a finalised letter are repeated on one not finalised and on
// letters of another company. The rights and the login are global, so init() sets them again each
// time.
class tst_secretariat_books : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    // This refers to a member of dialogues_ and so has to be declared after it, members being
    // initialised in the order of declaration.
    QStringList& shown_ = dialogues_.shown;

    // The form is made by its registered name, as the program makes it, so initTestCase() must
    // have registered the forms. `kind` is used as an index without a check and has to be 1 to 3.
    std::unique_ptr<kit::book_screen> open(int kind)
    {
        return test::created_form<kit::book_screen>(QLatin1String(form_of[kind]));
    }

    // Eight letters of each kind in company 1 (3 and 7 not finalised) and
    // two finalised ones in company 2 that carry letter 1's values. Every
    // kind holds the same values on both sides, so one table of
    // expectations serves the three books. Letter numbers: 1 "12", 2
    // "112", 4 "120", 5 "5/21", 6 "1-2", 8 "21".
    void seed_letters()
    {
        // Letters 3 and 7, not finalised, repeat the numbers of letters 1 and 2. A search for 12
        // must give 1, 2 and 4; with the final flag ignored it would give 3 and 7 as well. "1-2"
        // and "5/21" do not contain 12 and stay out.
        const char* numbers[] = {"", "12", "112", "12", "120", "5/21", "1-2", "112", "21"};
        // The dates rise with the register number, so a range of dates picks neighbouring letters.
        // Entry 0 is a filler here as well, since n counts from 1.
        const char* registered[] = {"", "1403/01/10", "1403/02/10", "1403/02/15", "1403/03/01",
                                    "1403/03/15", "1403/04/01", "1403/04/10", "1403/05/01"};
        for (int kind = 1; kind <= 3; ++kind) {
            for (int n = 1; n <= 8; ++n)
                test::put_letter(*conn_, kind, n, QString::fromUtf8(numbers[n]), QString::fromLatin1(registered[n]), 1,
                                 n == 3 || n == 7 ? 0 : 1);
            // The two letters of company 2 are finalised and carry the number and date of letter
            // 1, so the company is what keeps them out of the lists.
            for (int n = 1; n <= 2; ++n)
                test::put_letter(*conn_, kind, n, QStringLiteral("12"), QStringLiteral("1403/01/10"), 2, 1);
        }
        // This gives every letter the same ground values, so it has to come before the updates
        // below, which overwrite some of them. Letters 5, 6 and 8 of company 1 keep the party P3
        // from here.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET baygan = 0, faras = 'P3', gir = 'P3', name_gir = 'رضا',"
                                   " name_faras = 'رضا', peavast = '', attach = ''"));
        // Letter 1, its unfinalised twin 3 and both letters of company 2 get the same full set of
        // values. A filter on one of these values should give letter 1 alone, so a missing company
        // or final condition brings in extra rows. The texts with quotes and a percent sign are
        // bound as parameters and reach the table unchanged.
        conn_->exec(QStringLiteral(
                        "UPDATE kavon_sanad SET nameh_date = '1403/01/05', peavast = 'دو برگ', faras = 'P1', gir = 'P1',"
                        " name_gir = 'سارا', name_faras = 'سارا', vahead_gir = 'مالي', vahead_faras = 'مالي', mozoh = 'خريد',"
                        " ataf_num = 'ع1', ataf_date = '1403/01/01', payro_num = 'پ1', payro_date = '1403/01/02',"
                        " morsal = 'پست', nameh = 'عادي', tabag = 'محرمانه', olaviat = 'فوري', center = 'C1', projeh = 'J1',"
                        " baygan = 1, baygan_date = '1403/02/01', baygan_place = ?, attach = ?"
                        " WHERE daftar_num IN (1, 3) OR company = 2"),
                    {QStringLiteral("قفسه 'الف'"), QStringLiteral("it's 50% done")});
        // Letter 2 has a second set of values and letter 7 is its unfinalised twin. The remark
        // holds a quote of its own, so that a search for it meets letter 2 and not the remark of
        // letter 1.
        conn_->exec(QStringLiteral(
                        "UPDATE kavon_sanad SET nameh_date = '1403/02/05', peavast = 'يك برگ', faras = 'P2', gir = 'P2',"
                        " name_gir = 'علي', name_faras = 'علي', vahead_gir = 'اداري', vahead_faras = 'اداري', mozoh = 'فروش',"
                        " center = 'C2', attach = ? WHERE company = 1 AND daftar_num IN (2, 7)"),
                    {QStringLiteral("O'Brien 5 percent")});
        // Letter 4 shares the party of letter 1 but not its subject or enclosures, so the party
        // filter gives 1 and 4 while the subject filter gives 1.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = 'P1', gir = 'P1', name_gir = 'سارا', name_faras = 'سارا',"
                                   " nameh_date = '1403/03/01' WHERE company = 1 AND daftar_num = 4"));
        // A second archived letter, with a later date than letter 1: the range from 1403/02/01
        // onward finds both, the one from 1403/04/01 to 1403/04/30 finds letter 6.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET baygan = 1, baygan_date = '1403/04/02', baygan_place = 'قفسه 2'"
                                   " WHERE company = 1 AND daftar_num = 6"));
        // P1 and P2 share one name and are the business correspondents;
        // P3 is a party of the register only.
        for (const char* serial : {"P1", "P2", "P3"})
            conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"
                                       " VALUES (?, '1403/01/01', ?, 'علي', 'مهندس', 1, 1)"),
                        {QString::fromLatin1(serial), serial[1] == '3' ? QStringLiteral("كريمي") : QStringLiteral("رضايي")});
        // These rows, with no_person 1, make P1 and P2 correspondents. P3 is left out on purpose,
        // so the two possible sender lists differ by one code.
        for (const char* serial : {"P1", "P2"})
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES (?, 1, 1, '')"),
                        {QString::fromLatin1(serial)});
        // The company's own people are stored by name with an empty person code and no_person 2,
        // so deleting the correspondents later does not touch them.
        for (const char* name : {"سارا", "علي", "رضا"})
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('', 1, 2, ?)"),
                        {QString::fromUtf8(name)});
        // The parameters are code and text, but the statement takes the text first; the list of
        // bound values follows the statement.
        const auto group = [this](int code, const QString& text) {
            conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES ('1', ?, ?, 1, '1')"),
                        {text, code});
        };
        // The texts are the ones the letters carry, because a box that chooses from a list refuses
        // a value missing from it. The refusal test uses a unit that is absent here.
        group(27, QStringLiteral("مالي"));
        group(27, QStringLiteral("اداري"));
        group(23, QStringLiteral("پست"));
        group(24, QStringLiteral("عادي"));
        group(25, QStringLiteral("محرمانه"));
        group(26, QStringLiteral("فوري"));
        for (const char* subject : {"خريد", "فروش"})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 1)"),
                        {QString::fromUtf8(subject)});
        // Code and name differ, so a test can tell a centre chosen by its code from one whose name
        // was merely typed.
        for (const char* code : {"C1", "C2"})
            conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES (?, ?, 1)"),
                        {QString::fromLatin1(code), QStringLiteral("مركز ") + QString::fromLatin1(code)});
        conn_->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('J1', 'پروژه يك', 1)"));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
        // Every book and letter form is created by name later on, so the names have to be known
        // before the first test runs.
        register_secretariat_forms();
    }

    // This runs before each data row too, so the letters are written anew for each filter and each
    // kind.
    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        // The line above replaces the whole login, so the message has to be set after it.
        current_login().invalid_value_message = invalid;
        // Books then start without rights; the tests of the open button set the ones they need.
        current_rights().clear();
        seed_letters();
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        // The rights are global and would otherwise outlast the test that set them, also when it
        // failed halfway.
        current_rights().clear();
    }

    // Each filter alone lists the finalised letters of the company that
    // meet it; a box the book does not have is skipped for that book.
    void each_filter_alone_data()
    {
        // The three columns must be added in the order in which the rows stream their values, and
        // with the same types.
        QTest::addColumn<int>("kind");
        // A box name is followed by its value, so the list has an even length. A value beginning
        // with "code:" chooses the entry with that code instead of typing a text.
        QTest::addColumn<QStringList>("boxes");    // box, value; box, value ...
        QTest::addColumn<QList<qint64>>("expected");
        // The cases are kept apart from the kinds so that one table can be run against all three
        // books.
        struct filter_case {
            const char* name;
            QStringList boxes;
            QList<qint64> expected;
        };
        // The text of a date box left empty. Giving it as the upper date makes the archive search
        // open at that end.
        const QString blank = empty_date_text;
        // Some expectations show a rule. Rows from 4 give 4, 5, 6 and 8, as 7 is not finalised.
        // Bounds 0 and 0 mean no bounds. The register dates up to 1403/03/01 include letter 4 of
        // that very day. Enclosures must match whole, while letter numbers and remarks match in
        // part. P1 and P2 have the same name, so their different results show that the code
        // decides. The two archive boxes together contradict each other and list nothing.
        const std::vector<filter_case> cases{
            {"none", {}, {1, 2, 4, 5, 6, 8}},
            {"rows from", {"mdaftar_num1", "4"}, {4, 5, 6, 8}},
            {"rows to", {"mdaftar_num2", "2"}, {1, 2}},
            {"rows 0 to 0", {"mdaftar_num1", "0", "mdaftar_num2", "0"}, {1, 2, 4, 5, 6, 8}},
            {"one row as a range", {"mdaftar_num1", "5", "mdaftar_num2", "5"}, {5}},
            {"register dates", {"mdaftar_date1", "1403/02/01", "mdaftar_date2", "1403/03/01"}, {2, 4}},
            {"letter number 12 inside others", {"mnameh_num1", "12"}, {1, 2, 4}},
            {"letter number 21", {"mnameh_num1", "21"}, {5, 8}},
            {"letter dates", {"mnameh_date1", "1403/02/01", "mnameh_date2", "1403/02/30"}, {2}},
            {"enclosures", {"mpeavast1", "دو برگ"}, {1}},
            {"enclosures, part only", {"mpeavast1", "برگ"}, {}},
            {"outside party P1", {"faras_list1", "code:P1", "gir_list1", "code:P1"}, {1, 4}},
            {"outside party P2, same name", {"faras_list1", "code:P2", "gir_list1", "code:P2"}, {2}},
            {"own person name", {"gir_list1", "سارا", "faras_list1", "سارا"}, {1, 4}},
            {"receiving unit", {"mvahead_gir1", "اداري"}, {2}},
            {"sending unit", {"mvahead_faras1", "اداري"}, {2}},
            {"subject", {"mmozoh1", "خريد"}, {1}},
            {"reference number", {"mataf_num1", "ع1"}, {1}},
            {"reference date", {"mataf_date1", "1403/01/01"}, {1}},
            {"follow-up number", {"mpayro_num1", "پ1"}, {1}},
            {"follow-up date", {"mpayro_date1", "1403/01/02"}, {1}},
            {"dispatch kind", {"mmorsal1", "پست"}, {1}},
            {"kind", {"mnameh1", "عادي"}, {1}},
            {"class", {"mtabag1", "محرمانه"}, {1}},
            {"priority", {"molaviat1", "فوري"}, {1}},
            {"centre", {"center_list1", "code:C1"}, {1}},
            {"second centre", {"center_list1", "code:C2"}, {2}},
            {"project", {"projeh_list1", "code:J1"}, {1}},
            {"archive dates from", {"mbaygan_date1", "1403/02/01", "mbaygan_date2", blank}, {1, 6}},
            {"archive dates", {"mbaygan_date1", "1403/04/01", "mbaygan_date2", "1403/04/30"}, {6}},
            {"archive place with a quote", {"mbaygan_place1", "قفسه 'الف'"}, {1}},
            {"remarks with a quote", {"mattach1", "it's"}, {1}},
            {"remarks with %", {"mattach1", "50%"}, {1}},
            {"remarks, another quote", {"mattach1", "O'Brien"}, {2}},
            {"archived", {"only_baygan", "1"}, {1, 6}},
            {"not archived", {"not_only_baygan", "1"}, {2, 4, 5, 8}},
            {"both archive boxes", {"only_baygan", "1", "not_only_baygan", "1"}, {}},
        };
        // The kind goes into the row's name to tell the three runs of a case apart. newRow()
        // copies the name, so the temporary text may vanish after the statement.
        for (int kind = 1; kind <= 3; ++kind)
            for (const filter_case& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QLatin1String(c.name))))
                    << kind << c.boxes << c.expected;
    }

    void each_filter_alone()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QList<qint64>, expected);
        auto screen = open(kind);
        QVERIFY(screen);
        // The result has three outcomes: no value fails the test, false means that no box of the
        // case fits this book, and true lets the search go ahead.
        const std::optional<bool> any = test::fill_fitting(*screen, boxes);
        QVERIFY(any);
        // A skipped row is reported as skipped, so a filter missing from a book is not counted as
        // a passed check.
        if (!*any)
            QSKIP("the book has no such filter");
        QVERIFY(screen->calculate());
        // Lists are compared element by element, so a letter too many, one missing or a different
        // order all fail.
        QCOMPARE(listed(*screen), expected);
        QVERIFY(shown_.isEmpty());
    }

    // Values the books refuse: nothing is listed and the message shows.
    void refusals_data()
    {
        // Each row gives one box a value that is wrong by itself, so the refusal can have no other
        // cause.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        for (int kind = 1; kind <= 3; ++kind) {
            const QString k = QString::number(kind);
            // Register bounds are whole numbers: a comma and a point are both refused, one tried
            // in the lower box and one in the upper.
            QTest::newRow(qPrintable(k + QStringLiteral(" register row 12,5"))) << kind << "mdaftar_num1" << "12,5";
            QTest::newRow(qPrintable(k + QStringLiteral(" register row 1.5"))) << kind << "mdaftar_num2" << "1.5";
            // The box differs by kind: the outgoing book is asked about the sending unit, the
            // other two about the receiving unit. The unit typed was not seeded.
            QTest::newRow(qPrintable(k + QStringLiteral(" unit not listed")))
                << kind << (kind == 2 ? "mvahead_faras1" : "mvahead_gir1") << "انبار";
            // For incoming letters the own person is the recipient, for the other two kinds the
            // sender. The name belongs to nobody in the seeded list.
            QTest::newRow(qPrintable(k + QStringLiteral(" person not listed")))
                << kind << (kind == 1 ? "gir_list1" : "faras_list1") << "ناشناس";
        }
        // The text is made of the family, name and title that P1 and P2 share. It matches an entry
        // by sight, but no entry was chosen, so there is no code to search by.
        QTest::newRow("1 sender typed, not chosen") << 1 << "faras_list1" << "رضايي علي مهندس";
        QTest::newRow("2 recipient typed, not chosen") << 2 << "gir_list1" << "رضايي علي مهندس";
        // The same rule for a list whose names are unique: typing the exact name of C1 does not
        // choose it.
        QTest::newRow("1 centre typed, not chosen") << 1 << "center_list1" << "مركز C1";
    }

    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, value);
        auto screen = open(kind);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QVERIFY(fill(*screen, box, value));
        QVERIFY(!screen->calculate());
        // The expected text is built from the panel, the refused box and the session's message,
        // and it must be the only one shown.
        QCOMPARE(shown_, QStringList{test::search_refusal(*screen->panel(), box, invalid)});
        // calculate() has returned false, and the list has to stay empty as well, not filled
        // without the refused condition.
        QCOMPARE(screen->rows()->rowCount(), 0);
    }

    // Blank register bounds read "0" after a search; clearing empties every
    // box, so the next search lists the whole book again.
    void blank_bounds_and_clearing()
    {
        // The search is made to find nothing: letter 4 matches the number 120, but it cannot be
        // both archived and not archived. The full list after clearing then shows that all of
        // these boxes were emptied.
        auto screen = open(2);
        QVERIFY(fill(*screen, QStringLiteral("mnameh_num1"), QStringLiteral("120")));
        QVERIFY(fill(*screen, QStringLiteral("only_baygan"), QStringLiteral("1")));
        QVERIFY(fill(*screen, QStringLiteral("not_only_baygan"), QStringLiteral("1")));
        QVERIFY(screen->calculate());
        // calculate() writes the 0 into the boxes itself. As a bound, 0 sets no limit, so the
        // written value does not narrow a later search.
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num1"))->text(), QStringLiteral("0"));
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num2"))->text(), QStringLiteral("0"));
        QCOMPARE(listed(*screen), QList<qint64>{});
        screen->clear();
        QVERIFY(!screen->panel()->box_as<QCheckBox>(QStringLiteral("only_baygan"))->isChecked());
        QVERIFY(!screen->panel()->box_as<QCheckBox>(QStringLiteral("not_only_baygan"))->isChecked());
        QVERIFY(screen->calculate());
        QCOMPARE(listed(*screen), (QList<qint64>{1, 2, 4, 5, 6, 8}));
    }

    // The outside party's list: the business correspondents when the
    // company has any, else every party of the register; the choice is
    // taken once per opening.
    void sender_list_chosen_once_per_opening_data()
    {
        // The internal book is not tried here, since its letters have no outside party.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::newRow("incoming sender") << 1 << "faras_list1";
        QTest::newRow("outgoing recipient") << 2 << "gir_list1";
    }

    // The list is looked at in three openings: with correspondents, after their removal, and after
    // one has been added again while a book is open.
    void sender_list_chosen_once_per_opening()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        const QStringList correspondents{QStringLiteral("P1"), QStringLiteral("P2")};
        const QStringList everyone{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
        {
            // The book is confined to this block, so it is closed before the correspondents are
            // removed.
            auto screen = open(kind);
            QCOMPARE(codes_offered(screen->panel()->box_as<QComboBox>(box)), correspondents);
        }
        // The own people keep their rows under no_person 2; with no correspondent left, the next
        // book falls back on every party of the register.
        conn_->exec(QStringLiteral("DELETE FROM kavon_person WHERE no_person = 1"));
        auto screen = open(kind);
        auto* combo = screen->panel()->box_as<QComboBox>(box);
        QCOMPARE(codes_offered(combo), everyone);
        // P3, a party of the register only, finds its letters.
        QVERIFY(fill(*screen, box, QStringLiteral("code:P3")));
        QVERIFY(screen->calculate());
        // These are the finalised letters that kept P3 from the ground values in seed_letters().
        QCOMPARE(listed(*screen), (QList<qint64>{5, 6, 8}));
        // A correspondent added while the book is open changes nothing
        // until the book is opened again.
        conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('P1', 1, 1, '')"));
        // The earlier search left the text of P3 in the box, and the list would drop down with
        // that entry alone.
        combo->setEditText(QString());   // the list drops down narrowed to the text typed
        QCOMPARE(codes_offered(combo), everyone);
        // The second book is opened while the first is still there, and it sees the one new
        // correspondent although the first still offers all three.
        auto again = open(kind);
        QCOMPARE(codes_offered(again->panel()->box_as<QComboBox>(box)), QStringList{QStringLiteral("P1")});
    }

    // The group boxes: one at a time, `code1` at opening; the follow-up
    // and reference columns stay hidden under every switch.
    void column_groups_data()
    {
        // The first group differs by book because the parties do: the internal one lists unit and
        // person on both sides and so has six fields instead of five.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("basic");    // fields of group 1
        QTest::newRow("incoming") << 1 << QStringList{"peavast", "faras_name", "name_gir", "vahead_gir", "mozoh"};
        QTest::newRow("outgoing") << 2 << QStringList{"peavast", "gir_name", "name_faras", "vahead_faras", "mozoh"};
        QTest::newRow("internal") << 3
                                  << QStringList{"peavast", "vahead_faras", "name_faras", "vahead_gir", "name_gir", "mozoh"};
    }

    void column_groups()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, basic);
        auto screen = open(kind);
        // The fields of the columns not hidden, in the order of the model. Each comparison below
        // therefore checks the order of the columns together with their visibility.
        const auto shown = [&] {
            QStringList out;
            for (int c = 0; c < screen->rows()->columnCount(); ++c)
                if (!screen->grid()->isColumnHidden(c))
                    out << screen->grid()->column_field(c);
            return out;
        };
        // These three belong to no group and stay in view under every switch.
        const QStringList ungrouped{QStringLiteral("daftar_num"), QStringLiteral("nameh_num"), QStringLiteral("nameh_date")};
        // For the first two kinds the ungrouped columns and the groups make 3 + 5 + 4 + 3 = 15 of
        // the 19, and the remaining 4 stay hidden. The internal book has one more basic field,
        // hence 20.
        QCOMPARE(screen->rows()->columnCount(), kind == 3 ? 20 : 19);
        QVERIFY(screen->group_box(1)->isChecked());
        QCOMPARE(shown(), ungrouped + basic);
        // Ticking one group unticks the one before it, so two groups are not shown together.
        screen->group_box(2)->setChecked(true);
        QVERIFY(!screen->group_box(1)->isChecked());
        QCOMPARE(shown(), ungrouped + QStringList({"olaviat", "tabag", "nameh", "morsal"}));
        screen->group_box(3)->setChecked(true);
        QCOMPARE(shown(), ungrouped + QStringList({"baygan_date", "baygan_place", "attach"}));
        // Unticking the current group does not bring another one back; the ungrouped columns are
        // left alone.
        screen->group_box(3)->setChecked(false);
        QCOMPARE(shown(), ungrouped);
        // Clearing returns the book to its opening state, with group 1 shown, even though no group
        // was ticked before.
        screen->clear();
        QCOMPARE(shown(), ungrouped + basic);
    }

    // The open button opens the secretariat's register of the kind at the
    // current letter only while the user holds its menu item; an empty
    // list opens nothing.
    void open_needs_the_right_data()
    {
        // Each kind is run with and without its right, and the same steps must end in an opened
        // register or in none.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("right");
        for (int kind = 1; kind <= 3; ++kind) {
            QTest::newRow(qPrintable(QStringLiteral("%1 with the right").arg(kind))) << kind << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 without").arg(kind))) << kind << false;
        }
    }

    void open_needs_the_right()
    {
        QFETCH(int, kind);
        QFETCH(bool, right);
        QMainWindow main;
        // Forms opened by the button appear as windows inside this area, which is where the test
        // looks for them.
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        const QString target = QLatin1String(register_of[kind]);
        rights_result r;
        if (right)
            r.held.insert(QStringLiteral("MENU_") + target.toUpper());
        // The rights are in place before the book is opened. Without the right the set is left
        // empty, so nothing else can allow the opening.
        current_rights().set(r);
        auto screen = open(kind);
        // No search has been made, so there is no current letter, and the call must report false
        // even for a user holding the right.
        QVERIFY(!screen->open_current());   // nothing listed
        QVERIFY(area->subWindowList().isEmpty());
        QVERIFY(screen->calculate());
        // Rows count from 0 and the list is 1, 2, 4, 5, 6, 8, so row 3 is letter 5.
        go_to(*screen, 3);   // letter 5
        screen->findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        letter_form* opened = nullptr;
        // The window found is kept as a plain pointer that belongs to the area, so it may not be
        // used after the windows are closed.
        for (QMdiSubWindow* w : area->subWindowList())
            if (auto* f = qobject_cast<letter_form*>(w->widget()))
                opened = f;
        // One comparison covers both cases: a register without the right fails as much as none
        // with it.
        QCOMPARE(opened != nullptr, right);
        if (opened) {
            QCOMPARE(opened->objectName().toLower(), target);
            QCOMPARE(opened->shown().number, qint64(5));
        }
        // Without the right the button does nothing and says nothing; no message is expected.
        QVERIFY(shown_.isEmpty());
        area->closeAllSubWindows();
        // The host is unset while the main window still exists, because that window is a local and
        // goes when the function returns.
        set_form_host(nullptr);
    }

    // With the register already open, the button brings it to the front
    // at the letter asked for; a register holding typed input keeps it.
    void open_onto_an_open_register()
    {
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        rights_result r;
        r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_IN"));
        // The menu item allows the opening alone; this flag and the update right below are what
        // the register needs to accept typing.
        r.flags.right_kavon_updateable = true;
        r.held.insert(letters::letter_rights::secretariat_update.toUpper());
        current_rights().set(r);
        QVERIFY(open_form(QStringLiteral("kavon_nameh_in"), {{QStringLiteral("key"), 1}}));
        // Looks the register up afresh each time it is called and gives null when there is none,
        // so the pointer can be compared before and after the button is used.
        const auto letter_screen = [area]() -> letter_form* {
            for (QMdiSubWindow* w : area->subWindowList())
                if (auto* f = qobject_cast<letter_form*>(w->widget()))
                    return f;
            return nullptr;
        };
        letter_form* form = letter_screen();
        QVERIFY(form);
        QCOMPARE(form->shown().number, qint64(1));

        auto screen = open(1);
        QVERIFY(screen->calculate());
        // Row 1 is letter 2, not the letter the register was opened at, so the change of number
        // below comes from the book.
        go_to(*screen, 1);   // letter 2
        QVERIFY(screen->open_current());
        // The same pointer shows that the open window was used again and not replaced by a second
        // one.
        QCOMPARE(letter_screen(), form);
        QCOMPARE(form->shown().number, qint64(2));

        // Typed input is never dropped: the register keeps letter 2.
        QWidget* number = form->fields()->box(QStringLiteral("mnameh_num"));
        QVERIFY(number);
        number->setFocus();
        // The character is typed as a user would type it, so that the form notices the input.
        test::type_text(number, QStringLiteral("9"));
        QVERIFY(form->has_unsaved_input());
        go_to(*screen, 2);   // letter 4
        // The result is left unchecked; what counts is the state of the register afterwards.
        screen->open_current();
        QCOMPARE(letter_screen(), form);
        // Letter 4 was asked for, but the register stays at letter 2 and still holds the 9 typed
        // into it.
        QCOMPARE(form->shown().number, qint64(2));
        QVERIFY(form->has_unsaved_input());
        // The form still has its unsaved input at this point, so that is dealt with before the
        // windows are closed.
        form->cancel();
        area->closeAllSubWindows();
        set_form_host(nullptr);
    }
};

// The include after this line needs the complete class, so it has to stay at the end of the
// source.
KAVON_DB_TEST_MAIN(tst_secretariat_books)
#include "tst_secretariat_books.moc"
