// The secretariat's nine cardex reports on the engine under test, opened
// as the launcher opens them: the letters each lists for a key and state,
// the place reports' one row per line with their action and archive boxes,
// the opening date range by the settings, the work-file serial read as a
// number, the columns of each state and the register each state opens.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPointer>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

#include "database/store/query_model.h"
#include "kit/cardex/cardex_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "secretariat/book_print/book_print.h"
#include "secretariat/cardex/secretariat_cardex.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/messages.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using kit::cardex_screen;

namespace {

// Text of a date box with nothing typed: four blanks, two and two around the slashes. Tests
// compare date_text() with it character for character, so the blanks count.
const QString blank = QStringLiteral("    /  /  ");
// init() puts this text into the login and unknown_action_refused() expects it back through
// naming_box, so both sides must use this one constant.
const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// Letter numbers in row order, with repeats kept. Comparing against it therefore checks the order
// of the rows and how often a letter appears, not just which letters are there.
QList<qint64> listed(cardex_screen& s)
{
    QList<qint64> out;
    for (int r = 0; r < s.rows()->rowCount(); ++r)
        out << s.rows()->key(r).toLongLong();
    return out;
}

// The key list's row whose column `field` reads `text` (trimmed); -1 none.
int key_row_of(cardex_screen& s, const QString& text)
{
    // Each column is searched, row by row from the top, so a text standing in two rows gives the
    // upper one. Only the cell is trimmed; the text passed in must carry no outer blanks.
    QAbstractItemModel* keys = s.key_grid()->model();
    for (int r = 0; r < keys->rowCount(); ++r)
        for (int c = 0; c < keys->columnCount(); ++c)
            if (keys->index(r, c).data().toString().trimmed() == text)
                return r;
    return -1;
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each data row of each test.
// Connection, tables and registered forms last for the whole run; the data, login, rights and
// recorded openings are set afresh each time, so no test may rely on what an earlier one left.
class tst_secretariat_cardex : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Creates the tables once and empties them before each data row.
    test::tables_fixture fixture_;
    // Records between init() and cleanup(); an empty `shown` is how a test proves that the screen
    // stayed silent.
    test::dialogue_recorder dialogues_;
    QStringList opened_;   // "form key" of each register opened
    // Guarded pointers, since a register may be destroyed before cleanup() reaches it; the pointer
    // is then null and deleting it does nothing.
    QList<QPointer<QWidget>> registers_;

    // Builds a report through the form registry and hands its ownership to the caller. The result
    // is null when the registry gives nothing or the widget is not a cardex_screen, so callers
    // check it before use.
    std::unique_ptr<cardex_screen> open(const QString& form)
    {
        std::unique_ptr<QWidget> w(form_registry::instance().create(form));
        auto* screen = qobject_cast<cardex_screen*>(w.get());
        // Ownership moves only after the cast has succeeded. Without the release two unique_ptrs
        // would delete one widget; with a failed cast `w` keeps the widget and destroys it here.
        if (screen)
            w.release();
        return std::unique_ptr<cardex_screen>(screen);
    }

    // Values are bound to the question marks in order, so the list must follow the statement's
    // columns.
    void exec(const QString& sql, const QVariantList& params = {}) { conn_->exec(sql, params); }

    // A letter: kind, register number, final, registration date, then its
    // keys as column=value pairs.
    void letter(int kind, qint64 number, int final, const QString& date,
                const std::vector<std::pair<QString, QString>>& values, short company = 1)
    {
        // The row must exist first, as the keys are then written by one UPDATE each. A column name
        // cannot be bound as a parameter, so it is put into the text with arg() and has to be a
        // literal from this class. Company, kind and number together pick the letter: number 1
        // exists in three kinds here.
        test::put_letter(*conn_, kind, number, {}, date, company, final);
        for (const auto& [column, value] : values)
            exec(QStringLiteral("UPDATE kavon_sanad SET %1 = ? WHERE company = ? AND no_sanad = ? AND daftar_num = ?")
                     .arg(column),
                 {value, company, kind, number});
    }

    // Adds one referral or copy line to a letter of company 1. The line holds the register number
    // but not the kind, so which kind it belongs to is decided by the report that reads it.
    void line(const QString& table, qint64 number, int radif, const QString& place, const QString& action = {})
    {
        // Only kavon_arja has an action column; for the copy table the `action` argument is
        // ignored.
        if (table == QLatin1String("kavon_arja"))
            exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, mahal, aghdam, company) VALUES (?, ?, ?, ?, 1)"),
                 {number, radif, place, action});
        else
            exec(QStringLiteral("INSERT INTO kavon_copy (daftar_num, radif, mahal, company) VALUES (?, ?, ?, 1)"),
                 {number, radif, place});
    }

    // Adds one entry to a choice list of company 1; `code` tells the lists within one table apart.
    void list_entry(const QString& table, int code, int radif, const QString& text)
    {
        // The two tables differ in shape: list_desc takes the row number as a number, list_group
        // takes it as text and a second time in its `number` column.
        if (table == QLatin1String("list_desc"))
            exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, 1, ?)"),
                 {code, text, radif});
        else
            exec(QStringLiteral("INSERT INTO list_group (code, explain, company, radif, number) VALUES (?, ?, 1, ?, ?)"),
                 {code, text, QString::number(radif), QString::number(radif)});
    }

private slots:
    void initTestCase()
    {
        // The connection is moved into a shared_ptr because the login built in init() takes shared
        // ownership of it.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // kavon_file is added to the shared table lists because the work files inserted in init()
        // live there.
        QStringList tables = test::letter_tables + test::letter_screen_tables;
        tables << QStringLiteral("kavon_file");
        fixture_.create(*conn_, tables);
        // open() finds the reports by name in the registry this fills, so it has to run before any
        // test.
        register_secretariat_forms();
        // The registers stand in for the letter screens: what opened, at
        // which letter.
        for (const QString& form : {QStringLiteral("kavon_nameh_in"), QStringLiteral("kavon_nameh_out")})
            form_registry::instance().add(form, [this, form](const form_args& a) -> QWidget* {
                // Gives texts such as "kavon_nameh_in 1", the form followed by the letter's key,
                // which state_flip() compares whole.
                opened_ << form + u' ' + kit::opening_key(a).toString();
                auto* shown = new QWidget;
                shown->setObjectName(form);
                kit::mark_child_screen(shown);
                // The caller gets the raw pointer; the guarded copy lets cleanup() delete a
                // register that nobody else has destroyed.
                registers_ << shown;
                return shown;
            });
    }

    // Builds the same small world before every data row. The expected lists and dates in all the
    // data functions are worked out from these rows, so changing one letter here can shift several
    // tests.
    void init()
    {
        // Emptying comes first, or the inserts below would add to the rows of the previous run.
        fixture_.wipe();
        opened_.clear();
        current_login() = test::admin_session(conn_, 7, 1);
        // Must follow the line above, which replaces the whole login and with it any message set
        // earlier.
        current_login().invalid_value_message = invalid;
        // Tests start without rights: open_without_right() depends on this, and state_flip()
        // grants its own.
        current_rights().clear();
        dialogues_.start();
        // Family, name and title of F1 are what the reports show joined as "رضايي علي مهندس" for
        // the outside party.
        exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES "
                            "('F1', 'رضايي', 'علي', 'مهندس', 1)"));
        // P1 is carried by most letters, P2 by incoming letter 4 alone, so the two keys give lists
        // that do not overlap.
        exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('P1', 'سد', 1), ('P2', 'پل', 1)"));
        exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'تهران', 1)"));
        // File 12 is the one the letters' texts are matched with; file 30 has no letter and must
        // give an empty list while still standing among the keys.
        exec(QStringLiteral("INSERT INTO kavon_file (serial, name, date, company) VALUES (12, 'پرونده ساختمان', '1403/01/01', 1), "
                            "(30, 'پرونده تهي', '1403/01/02', 1)"));
        // The two differ in no_person, and only the one with 2 is expected in the correspondents'
        // key list.
        exec(QStringLiteral("INSERT INTO kavon_person (person, person_name, no_person, company) VALUES "
                            "('1', 'احمدي', 2, 1), ('2', 'بيروني', 1, 1)"));
        // One contract for each case of the key list: G-1 is final and named by letters, G-2 is
        // named by letter 4 but not final, G-3 is final but no letter names it. Only G-1 may be
        // listed.
        exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, person, final, company) VALUES "
                            "(1, 'G-1', '1402/11/01', 'F1', '1', 1), (2, 'G-2', '1402/12/01', 'F1', '0', 1), "
                            "(3, 'G-3', '1402/12/05', 'F1', '1', 1)"));
        // The tests take the texts under code 3 as referral places, the one under 4 as a copy
        // place, under 2 as a subject and under 5 as actions. The action box refuses a text that
        // is missing from its list.
        list_entry(QStringLiteral("list_desc"), 3, 1, QStringLiteral("امور مالي"));
        list_entry(QStringLiteral("list_desc"), 3, 2, QStringLiteral("حراست"));
        list_entry(QStringLiteral("list_desc"), 4, 1, QStringLiteral("بايگاني"));
        list_entry(QStringLiteral("list_desc"), 2, 1, QStringLiteral("استخدام"));
        list_entry(QStringLiteral("list_desc"), 5, 1, QStringLiteral("جهت اقدام"));
        list_entry(QStringLiteral("list_desc"), 5, 2, QStringLiteral("جهت اطلاع"));
        list_entry(QStringLiteral("list_group"), 27, 1, QStringLiteral("اداري"));

        // Incoming: 1, 2 and 4 final; 3 not (it still opens the range);
        // outgoing: 1 and 2 final; internal 1 final (the latest date).
        const std::vector<std::pair<QString, QString>> keys = {
            {QStringLiteral("projeh"), QStringLiteral("P1")},        {QStringLiteral("center"), QStringLiteral("C1")},
            {QStringLiteral("gharar"), QStringLiteral("G-1")},       {QStringLiteral("mozoh"), QStringLiteral("استخدام")},
            {QStringLiteral("vahead_gir"), QStringLiteral("اداري")}, {QStringLiteral("vahead_faras"), QStringLiteral("اداري")},
            {QStringLiteral("name_gir"), QStringLiteral("احمدي")},   {QStringLiteral("name_faras"), QStringLiteral("احمدي")},
            {QStringLiteral("faras"), QStringLiteral("F1")},         {QStringLiteral("gir"), QStringLiteral("F1")}};
        // Joins the ten common keys with a letter's own. The extra pairs come last and letter()
        // writes in order, so an extra pair would win over a common one for the same column.
        auto with = [&](std::vector<std::pair<QString, QString>> more) {
            // A copy, so that one letter's additions do not reach the next.
            std::vector<std::pair<QString, QString>> all = keys;
            all.insert(all.end(), more.begin(), more.end());
            return all;
        };
        // `baygan` 1 makes this the archived letter of the place filters; letter 2 has the same
        // common keys without it.
        letter(1, 1, 1, QStringLiteral("1403/01/10"), with({{"parvandeh", "012"}, {"baygan", "1"}}));
        letter(1, 2, 1, QStringLiteral("1403/02/10"), with({{"parvandeh", "12"}}));
        // Has every common key and work file 12 but is not final. It must never be listed, yet its
        // date is the earliest of company 1 and opens the range of the kind reports.
        letter(1, 3, 0, QStringLiteral("1403/01/05"), with({{"parvandeh", "12"}}));
        // Leaves out the common keys, so only project P2 and the place "حراست" find it. Its
        // work-file text is no number and its contract is not final.
        letter(1, 4, 1, QStringLiteral("1403/03/01"), {{"parvandeh", "abc"}, {"projeh", "P2"}, {"gharar", "G-2"}});
        letter(2, 1, 1, QStringLiteral("1403/01/15"), with({{"parvandeh", " 12 "}}));
        // Carries just the project, so P1 lists outgoing 1 and 2 while centre, contract, subject,
        // unit and person list only 1.
        letter(2, 2, 1, QStringLiteral("1403/02/20"), {{"projeh", "P1"}, {"parvandeh", "12a"}});
        letter(3, 1, 1, QStringLiteral("1403/04/01"), with({{"parvandeh", "12"}}));
        // The same keys under company 2. A report that forgot the company would show a 9.
        letter(1, 9, 1, QStringLiteral("1403/01/10"), with({{"parvandeh", "12"}}), 2);
        // Referred twice to one place (two actions), once, and from a
        // letter that is not final; copied twice to one place.
        line(QStringLiteral("kavon_arja"), 1, 1, QStringLiteral("امور مالي"), QStringLiteral("جهت اقدام"));
        // Same letter and place as the line before with another action: without an action filter
        // letter 1 is listed twice, with either action once.
        line(QStringLiteral("kavon_arja"), 1, 2, QStringLiteral("امور مالي"), QStringLiteral("جهت اطلاع"));
        line(QStringLiteral("kavon_arja"), 2, 1, QStringLiteral("امور مالي"), QStringLiteral("جهت اقدام"));
        // Letter 3 is not final, so this line must stay out of the place's list.
        line(QStringLiteral("kavon_arja"), 3, 1, QStringLiteral("امور مالي"), QStringLiteral("جهت اقدام"));
        line(QStringLiteral("kavon_arja"), 4, 1, QStringLiteral("حراست"), QStringLiteral("جهت اقدام"));
        // Copy lines are read against outgoing letters, so 1 and 2 here mean those of 1403/01/15
        // and 1403/02/20.
        line(QStringLiteral("kavon_copy"), 1, 1, QStringLiteral("بايگاني"));
        line(QStringLiteral("kavon_copy"), 1, 2, QStringLiteral("بايگاني"));
        line(QStringLiteral("kavon_copy"), 2, 1, QStringLiteral("بايگاني"));
    }

    // Runs after failed tests as well, so a failure does not leave registers, recording or rights
    // behind for the next data row.
    void cleanup()
    {
        for (const QPointer<QWidget>& w : std::as_const(registers_))
            delete w.data();
        registers_.clear();
        dialogues_.stop();
        current_rights().clear();
    }

    // Each report lists the finalised letters of its key and state, within
    // the opening range: not another kind, not a letter that is not final,
    // not another company's.
    void letters_of_a_key_data()
    {
        // The values of each row follow in this column order, and QFETCH must name the same types.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QList<qint64>>("expected");
        // Letters 1 to 4 and 9 are the candidates: 3 is not final, 4 belongs to P2 and 9 to
        // another company, which leaves 1 and 2.
        QTest::newRow("project, incoming") << "kavon_cardex_projeh" << "P1" << true << QList<qint64>{1, 2};
        QTest::newRow("project, outgoing") << "kavon_cardex_projeh" << "P1" << false << QList<qint64>{1, 2};
        QTest::newRow("other project") << "kavon_cardex_projeh" << "P2" << true << QList<qint64>{4};
        QTest::newRow("centre, incoming") << "kavon_cardex_center" << "C1" << true << QList<qint64>{1, 2};
        QTest::newRow("centre, outgoing") << "kavon_cardex_center" << "C1" << false << QList<qint64>{1};
        QTest::newRow("contract, incoming") << "kavon_cardex_gharar" << "G-1" << true << QList<qint64>{1, 2};
        QTest::newRow("contract, outgoing") << "kavon_cardex_gharar" << "G-1" << false << QList<qint64>{1};
        QTest::newRow("subject, incoming") << "kavon_cardex_mozoh" << "استخدام" << true << QList<qint64>{1, 2};
        QTest::newRow("subject, outgoing") << "kavon_cardex_mozoh" << "استخدام" << false << QList<qint64>{1};
        QTest::newRow("unit, incoming") << "kavon_cardex_vahead" << "اداري" << true << QList<qint64>{1, 2};
        QTest::newRow("unit, outgoing") << "kavon_cardex_vahead" << "اداري" << false << QList<qint64>{1};
        QTest::newRow("person, incoming") << "kavon_cardex_file" << "احمدي" << true << QList<qint64>{1, 2};
        QTest::newRow("person, outgoing") << "kavon_cardex_file" << "احمدي" << false << QList<qint64>{1};
        // The work file's serial 12 against "012", "12" and " 12 "; "abc"
        // and "12a" are no number: never listed, and the query still runs.
        QTest::newRow("work file, incoming") << "kavon_cardex_parvandeh" << "12" << true << QList<qint64>{1, 2};
        // Outgoing 1 holds " 12 " and matches; outgoing 2 holds "12a" and does not, though it
        // begins with the right digits.
        QTest::newRow("work file, outgoing") << "kavon_cardex_parvandeh" << "12" << false << QList<qint64>{1};
        QTest::newRow("work file without letters") << "kavon_cardex_parvandeh" << "30" << true << QList<qint64>{};
        // A place lists a letter once per line: letter 1 was referred twice.
        QTest::newRow("referral place") << "kavon_cardex_arja" << "امور مالي" << true << QList<qint64>{1, 1, 2};
        QTest::newRow("other referral place") << "kavon_cardex_arja" << "حراست" << true << QList<qint64>{4};
        // Outgoing letter 1 has two copy lines and letter 2 one. The incoming flag does not tell
        // the kind here; state_flip() checks that a copy place opens the outgoing register.
        QTest::newRow("copy place") << "kavon_cardex_copy" << "بايگاني" << true << QList<qint64>{1, 1, 2};
    }

    void letters_of_a_key()
    {
        QFETCH(QString, form);
        QFETCH(QString, key);
        QFETCH(bool, incoming);
        QFETCH(QList<qint64>, expected);
        auto s = open(form);
        QVERIFY(s);
        s->set_incoming(incoming);
        // The row is looked up by its text because the order of the key list is not fixed by this
        // test.
        const int row = key_row_of(*s, key);
        QVERIFY2(row >= 0, qPrintable(key));
        s->set_key_row(row);
        // Fetches explicitly, so the result of the fetch itself is checked and not just the rows
        // left on the screen.
        QVERIFY(s->fetch());
        QCOMPARE(listed(*s), expected);
        QVERIFY(dialogues_.shown.isEmpty());
    }

    // The work file's serial against the texts a letter may hold: digits
    // with blanks or leading zeros read as the number; any other text
    // (a sign, a point, letters, more digits than a number holds) never
    // matches and never fails the statement.
    void work_file_read_as_number_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<bool>("listed");
        QTest::newRow("012") << "012" << qint64(12) << true;
        QTest::newRow("12") << "12" << qint64(12) << true;
        QTest::newRow("blanks") << " 12 " << qint64(12) << true;
        QTest::newRow("other number") << "120" << qint64(12) << false;
        QTest::newRow("abc") << "abc" << qint64(12) << false;
        QTest::newRow("digits and letters") << "12abc" << qint64(12) << false;
        QTest::newRow("empty") << "" << qint64(0) << false;
        // Serial -12 is asked for, so a conversion that accepted the sign would find the letter
        // and fail the row.
        QTest::newRow("sign") << "-12" << qint64(-12) << false;
        QTest::newRow("point") << "12.0" << qint64(12) << false;
        // Larger than the biggest qint64, about 9.2 * 10^18: a plain cast in the database could
        // overflow and stop the whole statement instead of passing over the letter.
        QTest::newRow("too long") << "99999999999999999999" << qint64(12) << false;
        // Long only through its leading zeros. The value is 12, so a limit on the length of the
        // raw text would wrongly drop it.
        QTest::newRow("many zeros") << "0000000000000000012" << qint64(12) << true;
        // Still fits a qint64, so a text of digits this long has to match.
        QTest::newRow("largest") << "999999999999999999" << qint64(999999999999999999) << true;
    }

    void work_file_read_as_number()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, serial);
        // Hides the helper function of the same name inside this test, which reads its numbers
        // from the store and not from a screen.
        QFETCH(bool, listed);
        // Every letter of company 1 gets a text that never matches, so the one letter changed next
        // is the only possible hit. The others also prove that unreadable texts do not break the
        // search.
        exec(QStringLiteral("UPDATE kavon_sanad SET parvandeh = 'abc' WHERE company = 1"));
        exec(QStringLiteral("UPDATE kavon_sanad SET parvandeh = ? WHERE company = 1 AND no_sanad = 1 AND daftar_num = 2"),
             {stored});
        // The store is asked directly, without a report, which keeps key lists, date ranges and
        // the screen out of the result.
        secretariat::letters::letter_store letters(test::letter_login(*conn_, current_login()),
                                                   secretariat::letters::letter_kind::incoming,
                                                   secretariat::letters::store_use::reading,
                                                   secretariat::letters::letter_edition::secretariat);
        // Only the work file is set; the other conditions keep their defaults.
        secretariat::letters::letter_search f;
        f.work_file = serial;
        QCOMPARE(letters.search_numbers(f), listed ? std::vector<qint64>{2} : std::vector<qint64>{});
    }

    // The place reports: the action narrows the lines; the archive boxes
    // are independent, both ticked listing nothing; the dates bound the
    // letters on both sides, a blank box on its side only.
    void place_filters_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<bool>("not_archived");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("any") << "" << false << false << blank << blank << QList<qint64>{1, 1, 2};
        // One line of letter 1 and the line of letter 2 carry this action, so letter 1 appears
        // once.
        QTest::newRow("action") << "جهت اقدام" << false << false << blank << blank << QList<qint64>{1, 2};
        QTest::newRow("other action") << "جهت اطلاع" << false << false << blank << blank << QList<qint64>{1};
        // Letter 1 is the archived one and both its lines stay, since the box filters letters and
        // not lines.
        QTest::newRow("archived") << "" << true << false << blank << blank << QList<qint64>{1, 1};
        QTest::newRow("not archived") << "" << false << true << blank << blank << QList<qint64>{2};
        QTest::newRow("both boxes") << "" << true << true << blank << blank << QList<qint64>{};
        // Letter 2 is dated exactly 1403/02/10, so the lower bound includes its own day.
        QTest::newRow("from date") << "" << false << false << "1403/02/10" << blank << QList<qint64>{2};
        // Letter 1 is dated exactly 1403/01/10, so the upper bound includes its day too.
        QTest::newRow("to date") << "" << false << false << blank << "1403/01/10" << QList<qint64>{1, 1};
    }

    void place_filters()
    {
        QFETCH(QString, action);
        QFETCH(bool, archived);
        QFETCH(bool, not_archived);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, expected);
        auto s = open(QStringLiteral("kavon_cardex_arja"));
        QVERIFY(s);
        // The first place was fetched at opening.
        QCOMPARE(listed(*s), (QList<qint64>{1, 1, 2}));
        s->action_box()->setEditText(action);
        s->archived_box()->setChecked(archived);
        s->not_archived_box()->setChecked(not_archived);
        // Checked after the second box was set: ticking one must not untick the other, unlike the
        // kind boxes in state_flip().
        QCOMPARE(s->archived_box()->isChecked(), archived);
        // Replaces the range set at opening; the blank mask lifts the bound on that side.
        s->from_box()->set_date_text(from);
        s->to_box()->set_date_text(to);
        // Nothing changes before the next fetch.
        QCOMPARE(listed(*s), (QList<qint64>{1, 1, 2}));
        QVERIFY(s->fetch());
        QCOMPARE(listed(*s), expected);
    }

    // An action the list does not hold is refused with the message and
    // fetches nothing.
    void unknown_action_refused()
    {
        auto s = open(QStringLiteral("kavon_cardex_arja"));
        QVERIFY(s);
        s->action_box()->setEditText(QStringLiteral("ناشناس"));
        // The text is typed into the box, not picked from the list, which is how an unknown action
        // can get there at all.
        QVERIFY(!s->fetch());
        QCOMPARE(dialogues_.shown, QStringList{naming_box(invalid, QStringLiteral("اقدام"))});
        // The rows fetched at opening remain; a refused fetch does not empty the list.
        QCOMPARE(listed(*s), (QList<qint64>{1, 1, 2}));
    }

    // The opening range: to the latest registration date of the report's
    // letters, from the earliest with check_date_report 1, else from the
    // latest; a company without a settings row reads the table's default.
    // The kind reports count every kind, final or not; the place reports
    // their kind's finalised letters.
    void opening_range_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("rule");   // -1: no settings row
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // From letter 3, which is not final, to the internal letter: both ends come from letters
        // that this report's own lists never show.
        QTest::newRow("kind report, rule 1") << "kavon_cardex_projeh" << 1 << "1403/01/05" << "1403/04/01";
        QTest::newRow("kind report, rule 2") << "kavon_cardex_mozoh" << 2 << "1403/04/01" << "1403/04/01";
        // Without a settings row the range is the same as with rule 1.
        QTest::newRow("kind report, no row") << "kavon_cardex_file" << -1 << "1403/01/05" << "1403/04/01";
        // Narrower than the kind reports: letter 3 of 1403/01/05 is not final and the internal
        // letter is of another kind, so letters 1 and 4 set the ends.
        QTest::newRow("referral place, rule 1") << "kavon_cardex_arja" << 1 << "1403/01/10" << "1403/03/01";
        QTest::newRow("referral place, rule 2") << "kavon_cardex_arja" << 2 << "1403/03/01" << "1403/03/01";
        // The dates of outgoing letters 1 and 2, the kind whose copies this report lists.
        QTest::newRow("copy place, rule 1") << "kavon_cardex_copy" << 1 << "1403/01/15" << "1403/02/20";
        // Any rule other than 1 starts at the latest date; 0 acts as 2 does.
        QTest::newRow("work file, rule 0") << "kavon_cardex_parvandeh" << 0 << "1403/04/01" << "1403/04/01";
    }

    void opening_range()
    {
        QFETCH(QString, form);
        QFETCH(int, rule);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The setting has to be stored before the report opens, because the range is worked out at
        // opening.
        if (rule >= 0)
            exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, ?)"), {rule});
        auto s = open(form);
        QVERIFY(s);
        QCOMPARE(s->from_box()->date_text(), from);
        QCOMPARE(s->to_box()->date_text(), to);
        // Read, never made.
        if (rule < 0)
            QCOMPARE(conn_->rows(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")).front().value(0).toInt(), 0);
    }

    // Without letters both boxes hold the blank mask and set no bound.
    void no_letters_blank_range()
    {
        // Deleted before opening, for every company, so there is no date to take a range from.
        exec(QStringLiteral("DELETE FROM kavon_sanad"));
        auto s = open(QStringLiteral("kavon_cardex_center"));
        QVERIFY(s);
        QCOMPARE(s->from_box()->date_text(), blank);
        QCOMPARE(s->to_box()->date_text(), blank);
        QCOMPARE(listed(*s), QList<qint64>{});
    }

    // The kind box: the state's letters, the parties of the state in the
    // sender and recipient columns, the units shown by state, and the
    // register "سند" opens at the current letter.
    void state_flip_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("sender");      // text of the sender column
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QStringList>("hidden");  // grid columns hidden
        QTest::addColumn<QString>("opens");
        // The outside party, from file_person through the letter's `gir` or `faras`; the own side
        // below comes from `name_gir` or `name_faras`.
        const QString party = QStringLiteral("رضايي علي مهندس");
        const QString own = QStringLiteral("احمدي");
        // An incoming letter hides the sender's unit, an outgoing one the recipient's; the sender
        // and recipient texts change places with the state.
        QTest::newRow("project in") << "kavon_cardex_projeh" << "P1" << true << party << own << QStringList{"vahead_faras"}
                                    << "kavon_nameh_in 1";
        QTest::newRow("project out") << "kavon_cardex_projeh" << "P1" << false << own << party << QStringList{"vahead_gir"}
                                     << "kavon_nameh_out 1";
        // The unit report keeps both unit columns visible in either state.
        QTest::newRow("unit in") << "kavon_cardex_vahead" << "اداري" << true << party << own << QStringList{} << "kavon_nameh_in 1";
        QTest::newRow("unit out") << "kavon_cardex_vahead" << "اداري" << false << own << party << QStringList{} << "kavon_nameh_out 1";
        // The person report hides the chosen correspondent's own column.
        QTest::newRow("person in") << "kavon_cardex_file" << "احمدي" << true << party << QString() << QStringList{"recipient", "vahead_faras"}
                                   << "kavon_nameh_in 1";
        QTest::newRow("person out") << "kavon_cardex_file" << "احمدي" << false << QString() << party << QStringList{"sender", "vahead_gir"}
                                    << "kavon_nameh_out 1";
        QTest::newRow("work file out") << "kavon_cardex_parvandeh" << "12" << false << own << party << QStringList{"vahead_gir"}
                                       << "kavon_nameh_out 1";
        QTest::newRow("referral place") << "kavon_cardex_arja" << "امور مالي" << true << party << own << QStringList{} << "kavon_nameh_in 1";
        // Copies belong to outgoing letters: own side as sender and the outgoing register,
        // although the row says incoming. The screen has no kind box, so that flag is not applied.
        QTest::newRow("copy place") << "kavon_cardex_copy" << "بايگاني" << true << own << party << QStringList{} << "kavon_nameh_out 1";
    }

    void state_flip()
    {
        QFETCH(QString, form);
        QFETCH(QString, key);
        QFETCH(bool, incoming);
        QFETCH(QString, sender);
        QFETCH(QString, recipient);
        QFETCH(QStringList, hidden);
        QFETCH(QString, opens);
        // Both registers are allowed, so the one that opens is decided by the report's state and
        // not by a missing right.
        rights_result r;
        r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_IN"));
        r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_OUT"));
        current_rights().set(r);
        auto s = open(form);
        QVERIFY(s);
        // The place reports have no kind box, and this part is skipped for them.
        if (s->input_box()) {
            // Opens on incoming letters; a click on either box flips both.
            QVERIFY(s->input_box()->isChecked());
            QVERIFY(!s->output_box()->isChecked());
            // A real click, not set_incoming(), so the boxes' own wiring is tested as well.
            if (!incoming)
                s->output_box()->click();
            QCOMPARE(s->input_box()->isChecked(), incoming);
            QCOMPARE(s->output_box()->isChecked(), !incoming);
        }
        // No fetch is called afterwards: the rows must follow the chosen key by themselves. For P1
        // this matters, as the other project would show letter 4.
        s->set_key_row(key_row_of(*s, key));
        QVERIFY(s->rows()->rowCount() > 0);
        // The first row must be letter 1, because the register is later expected to open at that
        // number.
        QCOMPARE(s->rows()->key(0).toLongLong(), 1);
        // Finds a column by the field name in its header's UserRole or through column_of(); -1
        // when the report has no such column.
        const auto column = [&](const QString& name) {
            for (int c = 0; c < s->rows()->columnCount(); ++c)
                if (s->rows()->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == name
                    || s->rows()->column_of(name) == c)
                    return c;
            return -1;
        };
        // A row that leaves a party empty skips its check; the person report does so for the
        // column it hides.
        if (!sender.isEmpty())
            QCOMPARE(s->rows()->value(0, column(QStringLiteral("sender"))).toString(), sender);
        if (!recipient.isEmpty())
            QCOMPARE(s->rows()->value(0, column(QStringLiteral("recipient"))).toString(), recipient);
        for (const QString& name : {QStringLiteral("sender"), QStringLiteral("recipient"), QStringLiteral("vahead_gir"),
                                    QStringLiteral("vahead_faras")}) {
            const int c = column(name);
            if (c < 0)
                continue;
            // Tested in both directions: the named columns must be hidden and the rest of the four
            // visible. Columns the report lacks are passed over above.
            QCOMPARE(s->grid()->isColumnHidden(c), hidden.contains(name));
        }
        QVERIFY(s->open_current());
        // The whole list is compared, so a second opening or a wrong letter fails too.
        QCOMPARE(opened_, QStringList{opens});
    }

    // Every column a report's layout prints for a state is a column of its
    // letter list in that state, filled from the letter.
    void layouts_find_their_columns_data()
    {
        QTest::addColumn<QString>("form");
        // The rows come from the declarations themselves, so a newly declared report is tested
        // without touching this function.
        for (const kit::cardex_decl& d : secretariat::secretariat_cardex_decls())
            QTest::newRow(qPrintable(d.form_name)) << d.form_name;
    }

    void layouts_find_their_columns()
    {
        QFETCH(QString, form);
        auto s = open(form);
        QVERIFY(s);
        // A key with letters of both kinds (the first project has incoming
        // letters only).
        if (form == QLatin1String("kavon_cardex_projeh"))
            s->set_key_row(key_row_of(*s, QStringLiteral("P1")));
        // Counts the layouts really examined, so a report whose layout is never matched cannot
        // pass with nothing checked.
        int checked = 0;
        for (const bool incoming : {true, false}) {
            // A report without a kind box has a single state and is examined once.
            if (!incoming && !s->input_box())
                continue;
            s->set_incoming(incoming);
            // The fields are read from row 0 below, so an empty list would prove nothing.
            QVERIFY(s->rows()->rowCount() > 0);
            // The text by which a print declaration says which state it serves; it must equal the
            // declared marker exactly.
            const QString marker = incoming ? QStringLiteral("فقط نامه هاي وارده") : QStringLiteral("فقط نامه هاي صادره");
            for (const secretariat::book_print_decl& d : secretariat::secretariat_cardex_prints()) {
                // Passes over layouts of other reports and of the other state. A layout with an
                // empty marker serves whichever state is being tried.
                if (d.title_key.compare(form, Qt::CaseInsensitive) != 0 || (!d.marker.isEmpty() && d.marker != marker))
                    continue;
                ++checked;
                for (const QString& field : secretariat::book_print_layout(d).bound_fields()) {
                    int found = -1;
                    // Field names are compared without regard to case, as the form's title key is
                    // above.
                    for (int c = 0; c < s->rows()->columnCount(); ++c)
                        if (s->rows()->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(field, Qt::CaseInsensitive) == 0)
                            found = c;
                    QVERIFY2(found >= 0, qPrintable(d.form + u' ' + field));
                    QVERIFY2(s->rows()->value(0, found).isValid(), qPrintable(d.form + u' ' + field));
                }
            }
        }
        // One layout for each state: two for a report with the kind box, one for a place report. A
        // duplicate declaration fails here as well as a missing one.
        QCOMPARE(checked, s->input_box() ? 2 : 1);
    }

    // Without the register's right "سند" opens nothing and says nothing.
    void open_without_right()
    {
        auto s = open(QStringLiteral("kavon_cardex_mozoh"));
        QVERIFY(s);
        // There is a letter to open, so the refusal that follows is due to the right and not to an
        // empty list.
        QVERIFY(s->rows()->rowCount() > 0);
        QVERIFY(!s->open_current());
        QVERIFY(opened_.isEmpty());
        QVERIFY(dialogues_.shown.isEmpty());
    }

    // The key lists: the contracts a letter names that are final, with
    // their party; the internal correspondents only; the work files.
    void key_lists_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("first_column");
        // Shows the contract's party in the first column: one row, for G-1.
        QTest::newRow("contracts") << "kavon_cardex_gharar" << QStringList{"رضايي علي مهندس"};
        QTest::newRow("correspondents") << "kavon_cardex_file" << QStringList{"احمدي"};
        // File 30 is listed although no letter belongs to it, unlike the contracts, which need a
        // letter.
        QTest::newRow("work files") << "kavon_cardex_parvandeh" << QStringList{"پرونده ساختمان", "پرونده تهي"};
        QTest::newRow("units") << "kavon_cardex_vahead" << QStringList{"اداري"};
        QTest::newRow("projects") << "kavon_cardex_projeh" << QStringList{"پل", "سد"};
    }

    void key_lists()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, first_column);
        auto s = open(form);
        QVERIFY(s);
        QAbstractItemModel* keys = s->key_grid()->model();
        QStringList seen;
        for (int r = 0; r < keys->rowCount(); ++r)
            seen << keys->index(r, 0).data().toString();
        // Both sides are sorted, so the test fixes which keys are listed and how often, not their
        // order on the screen.
        seen.sort();
        first_column.sort();
        QCOMPARE(seen, first_column);
    }

    // A bad date is refused when the box is left, on every report.
    void dates_checked_on_every_report_data()
    {
        QTest::addColumn<QString>("form");
        for (const kit::cardex_decl& d : secretariat::secretariat_cardex_decls())
            QTest::newRow(qPrintable(d.form_name)) << d.form_name;
    }

    void dates_checked_on_every_report()
    {
        QFETCH(QString, form);
        auto s = open(form);
        QVERIFY(s);
        s->show();
        for (persian_date_edit* box : {s->from_box(), s->to_box()}) {
            QStringList said;
            // Collects the box's messages, so they can be counted for each box separately.
            box->set_message_hook([&said](const QString& text) { said << text; });
            // Wrong in both parts: there is no month 13 and no day 40.
            box->set_date_text(QStringLiteral("1403/13/40"));
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            // The event is sent straight to the box and handled before the call returns, so the
            // test does not depend on which window has the focus.
            QApplication::sendEvent(box, &leave);
            QCOMPARE(said.size(), 1);
            // A valid date passes silently.
            box->set_date_text(QStringLiteral("1403/12/30"));
            QApplication::sendEvent(box, &leave);
            // Still the one message from the bad date; a second would mean the valid date was
            // refused.
            QCOMPARE(said.size(), 1);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_cardex)
#include "tst_secretariat_cardex.moc"
