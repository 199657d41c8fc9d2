// The secretariat's receipt lists and exception lists on the engine under
// test, over one set of letters: what each lists and opens with, the
// letter "سند" opens, the kind the listed rows keep when the boxes change,
// and the print layouts they print in.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "secretariat/admin/receipt_list_form.h"
#include "secretariat/exceptions/exception_list_form.h"
#include "secretariat/exceptions/exception_prints.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/created_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_kind;

namespace {

// init() installs this text as the login's message for an unusable value, so row_bound_refused()
// can compare the dialogue word for word. The spacing inside it is part of the comparison.
const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
// Plays two parts: typed into a date box it sets no bound on that side, and stored in a referral
// line it is one of the three ways a return date can be absent.
const QString blank = empty_date_text;
// The apostrophes would end an SQL literal early if the text were pasted into a statement, so the
// fixture binds it. The lists and the print must give it back unchanged.
const QString quoted_place = QStringLiteral("انبار 'مركزي'");
// The percent sign must come through the listing and the text export as it stands; it is the place
// of letter 4.
const QString percent_place = QStringLiteral("50% فروش");
const QString quoted_enclosure = QStringLiteral("دو برگ 'الف'");

// The day is padded to two digits so that text order equals date order: day 5 gives "1403/01/05",
// while an unpadded "1403/01/5" would sort after "1403/01/12".
QString date_of(int day)
{
    return QStringLiteral("1403/01/%1").arg(day, 2, 10, QLatin1Char('0'));
}

// "number:column" of each listed row, in order.
QStringList listed(exception_list_form& screen, const QString& column)
{
    QStringList out;
    // The model belongs to the screen, so the pointer is used only while the screen lives.
    store::query_model* rows = screen.rows();
    // Both columns are found by field name, so the expectations do not depend on where the query
    // puts them.
    const int n = rows->column_of(QStringLiteral("daftar_num")), c = rows->column_of(column);
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->value(r, n).toString() + u':' + rows->value(r, c).toString();
    return out;
}

// The register numbers in list order, repeats kept. The callers use it on the letters' lists,
// where a letter takes one row; a referral list could give the same number several times.
QList<qint64> numbers(exception_list_form& screen)
{
    QList<qint64> out;
    store::query_model* rows = screen.rows();
    const int n = rows->column_of(QStringLiteral("daftar_num"));
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->value(r, n).toLongLong();
    return out;
}

// Names the visible columns by pairing the declaration's fields with grid columns by position.
// This holds only while the grid keeps its columns in the declaration's order; a column added to
// one and not the other would shift every name after it.
QStringList shown_columns(exception_list_form& screen)
{
    QStringList out;
    const QStringList fields = exception_fields(screen.declaration());
    for (int c = 0; c < fields.size(); ++c)
        if (!screen.grid()->isColumnHidden(c))
            out << fields.at(c);
    return out;
}

} // namespace

// The database and its tables are made once, while the rows in them are rebuilt by init() before
// every data row. A test may therefore add letters or settings of its own without touching the
// next one, and the expected numbers can all be read off init().
class tst_receipt_exception_lists : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    // Bound to a member of dialogues_, so it must stay declared after it: members are initialised
    // in declaration order.
    QStringList& shown_ = dialogues_.shown;
    // Shared by all data rows and removed with the test object. Files written by one row are still
    // there for the next, which is why layouts_print() deletes its layout file first.
    QTemporaryDir dir_;
    // What the register screens were asked to show: form, key.
    QList<QPair<QString, qint64>> opened_;

    // Creates the screen registered under `name` as a `Form`. The caller owns it, and its opening
    // bounds are read from the letters stored at that moment, so a test that needs other letters
    // or settings must store them before this call.
    template <class Form>
    std::unique_ptr<Form> open(const QString& name)
    {
        return test::created_form<Form>(name);
    }

    // Stores letter `number` dated on day `number` of the month, so a date range and a row range
    // pick letters by the same figure. `extra` is a fixed SET fragment pasted into the statement,
    // with a "?" for each entry of `values`; anything that is data belongs in `values`.
    void letter(int kind, qint64 number, bool final, short company = 1, const QString& extra = {},
                const QVariantList& values = {})
    {
        // Incoming letter 3 gets a letter number with a percent sign, to be printed as it is. The
        // others pass an empty number and are listed as "N-" and their register number, such as
        // N-4.
        test::put_letter(*conn_, kind, number, number == 3 && kind == 1 ? QStringLiteral("12%") : QString(),
                         date_of(int(number)), company, final ? 1 : 0);
        // Both sides get a party code and a free name whatever the kind. An incoming list should
        // show the person's name as sender and the free name as recipient, an outgoing list the
        // reverse, so a list reading the wrong side shows a visibly different text.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET peavast = ?, faras = 'P1', gir = 'P1', name_gir = ?, "
                                   "name_faras = ? WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
                    {number == 1 ? quoted_enclosure : QStringLiteral("يک برگ"), QStringLiteral("گيرنده %1").arg(number),
                     QStringLiteral("فرستنده %1").arg(number), company, kind, number});
        // The bound values follow the order of the question marks: first those of the fragment,
        // then the three that pick the letter.
        if (!extra.isEmpty())
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET %1 WHERE company = ? AND no_sanad = ? AND daftar_num = ?")
                            .arg(extra),
                        values + QVariantList{company, kind, number});
    }

    // A referral line; a null `return_date` stores NULL.
    void line(qint64 number, int radif, const QString& place, const QVariant& return_date, short company = 1)
    {
        // All lines carry the same referral date, 1403/01/30, which lies outside the date ranges
        // tested. A list that filtered on it instead of the letter's own date would come out
        // empty.
        conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, mahal, return_date, arja_date, company) "
                                   "VALUES (?, ?, ?, ?, '1403/01/30', ?)"),
                    {number, radif, place, return_date, company});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The session set in init() shares this connection with the test, so the ownership handed
        // over by fresh_database() is turned into a shared one.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables);
        register_secretariat_forms();
    }

    // Runs before every data row, not just once per test function, so whatever a row changed is
    // undone here.
    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        // Has to follow the assignment above, which replaces the whole login and would drop the
        // message.
        current_login().invalid_value_message = invalid;
        // Tests start with no rights held; a test that expects a register to open sets the right
        // itself.
        current_rights().clear();
        dialogues_.start();
        opened_.clear();
        for (const char* form : {"kavon_nameh_in", "kavon_nameh_out"})
            form_registry::instance().add(QLatin1String(form), [this, form](const form_args& a) -> QWidget* {
                opened_ << qMakePair(QString::fromLatin1(form), a.value(QStringLiteral("key")).toLongLong());
                return nullptr;
            });
        // The one known person, whom the stored party codes name. The lists are expected to join
        // family, name and title into "رضايي علي مهندس".
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, address, no_person, company)"
                                   " VALUES ('P1', '1403/01/01', 'رضايي', 'علي', 'مهندس', 'تهران', 1, 1)"));
        // Incoming 1..12 (2 and 7 not final; 4 and 9 archived; 1 and 3
        // seen), outgoing 1..8 (3 not final; 2 archived; 2 and 5 seen),
        // internal 1..5, and letters of a second company.
        for (int n = 1; n <= 12; ++n)
            letter(1, n, n != 2 && n != 7, 1, QStringLiteral("baygan = ?, view_sanad = ?"),
                   {n == 4 || n == 9 ? 1 : 0, n == 1 || n == 3 ? 1 : 0});
        for (int n = 1; n <= 8; ++n)
            letter(2, n, n != 3, 1, QStringLiteral("baygan = ?, view_sanad = ?"), {n == 2 ? 1 : 0, n == 2 || n == 5 ? 1 : 0});
        // Internal letters 1, 3 and 5 are finalised and share their numbers with incoming ones. No
        // list here expects them, so a query that forgot the kind would show repeated numbers.
        for (int n = 1; n <= 5; ++n)
            letter(3, n, n % 2 == 1);
        // The second company's letters are all finalised and reuse numbers 1 to 3, so a missing
        // company condition shows up as repeats.
        for (int n = 1; n <= 3; ++n) {
            letter(1, n, true, 2);
            letter(2, n, true, 2);
        }
        // Referral lines: the missing return date as '', NULL and the
        // blank mask; the last line of 3 without a place; 8's lines
        // stored out of their order; 2 is not final; 6's place is blanks.
        line(1, 1, QStringLiteral("مالي"), QStringLiteral("1403/02/01"));
        // Radif 2 is the highest of letter 1, so the receipt list shows this place. It is also the
        // letter's one line without a return date, since radif 1 came back on 1403/02/01.
        line(1, 2, quoted_place, QStringLiteral(""));
        line(3, 1, QStringLiteral("مالي"), QVariant());
        line(3, 2, QStringLiteral("اداري"), blank);
        // The highest line of letter 3 has no place, which keeps the letter off the receipt list,
        // although its first two lines stay on the return-date list.
        line(3, 3, QString(), QStringLiteral("1403/02/02"));
        // The reverse of letter 3: the only line has a place and a return date, so letter 4 is on
        // the receipt list and not on the return-date list.
        line(4, 1, percent_place, QStringLiteral("1403/03/01"));
        line(2, 1, QStringLiteral("مالي"), QStringLiteral(""));
        // Blanks count as an empty place: letter 6 is missing from the receipt list. The
        // return-date list still has the line and is expected to give its place as "6:", without
        // the blanks.
        line(6, 1, QStringLiteral("   "), QStringLiteral(""));
        // Stored before radif 1, so a list that took the line stored last instead of the highest
        // radif would show "مالي" for letter 8.
        line(8, 2, QStringLiteral("حقوقي"), QStringLiteral("1403/01/20"));
        line(8, 1, QStringLiteral("مالي"), QStringLiteral(""));
        line(1, 1, QStringLiteral("مالي"), QStringLiteral(""), 2);
    }

    // QtTest runs this after a failed row as well, so the recorder is stopped and the rights are
    // dropped whatever the outcome.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The referral receipt lists each finalised incoming letter once with
    // the place of its line of highest radif, hiding a letter whose last
    // place is empty; the return-date list lists every line without a
    // return date, whichever of the three forms holds its absence.
    void referral_lists_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("from_date");
        QTest::addColumn<QString>("to_date");
        QTest::addColumn<QString>("from_row");
        QTest::addColumn<QString>("to_row");
        QTest::addColumn<QStringList>("expected");   // "number:place"
        const QString receipt = QStringLiteral("kavon_rasead_arja"), open = QStringLiteral("kavon_arja_date");
        // Finalised incoming letters with referral lines are 1, 3, 4, 6 and 8; 3 and 6 fall out
        // because their last place is empty, leaving 1, 4 and 8.
        QTest::newRow("receipt, all") << receipt << blank << blank << "" << ""
                                      << QStringList{"1:" + quoted_place, "4:" + percent_place, "8:حقوقي"};
        // Letter 3 lies within 2 to 5 but is hidden by its empty last place, so the range gives 4
        // alone.
        QTest::newRow("receipt, rows") << receipt << blank << blank << "2" << "5" << QStringList{"4:" + percent_place};
        // "0" in a row box sets no bound, just as an empty box does. Of days 5 to 12 only letter 8
        // remains, as 4 is a day too early and 6 has no place.
        QTest::newRow("receipt, dates") << receipt << date_of(5) << date_of(12) << "0" << "0" << QStringList{"8:حقوقي"};
        QTest::newRow("receipt, first row only") << receipt << blank << blank << "4" << "" 
                                                 << QStringList{"4:" + percent_place, "8:حقوقي"};
        // Letter 3 appears twice, once for each line still out. Letter 2 has an open line too but
        // is not final, and the only line of 4 has come back.
        QTest::newRow("open lines, all") << open << blank << blank << "" << ""
                                         << QStringList{"1:" + quoted_place, "3:مالي", "3:اداري", "6:", "8:مالي"};
        // Both bounds are inclusive, so the same number in both boxes gives exactly that letter.
        QTest::newRow("open lines, one letter") << open << blank << blank << "3" << "3" << QStringList{"3:مالي", "3:اداري"};
        QTest::newRow("open lines, dates") << open << date_of(2) << date_of(6) << "" << ""
                                           << QStringList{"3:مالي", "3:اداري", "6:"};
    }

    void referral_lists()
    {
        QFETCH(QString, form);
        QFETCH(QString, from_date);
        QFETCH(QString, to_date);
        QFETCH(QString, from_row);
        QFETCH(QString, to_row);
        QFETCH(QStringList, expected);
        auto screen = open<exception_list_form>(form);
        QVERIFY(screen);
        // The model is there from the start with no rows in it, so the tests can ask it for
        // columns and counts before anything is listed.
        QVERIFY(screen->rows() && screen->rows()->rowCount() == 0);   // nothing before "محاسبه"
        // The boxes open filled with the letters' bounds, so all four are overwritten, including
        // those a data row leaves blank.
        screen->from_date()->set_date_text(from_date);
        screen->to_date()->set_date_text(to_date);
        screen->from_row()->setText(from_row);
        screen->to_row()->setText(to_row);
        screen->findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        QCOMPARE(listed(*screen, QStringLiteral("arja")), expected);
        // An empty last-row box is expected to be written back as "0", the value that stands for
        // no bound.
        if (to_row.isEmpty())
            QCOMPARE(screen->to_row()->text(), QStringLiteral("0"));
        QVERIFY(shown_.isEmpty());
    }

    // A register row that is no whole number is refused before any query;
    // the list stays as it was.
    void row_bound_refused()
    {
        auto screen = open<exception_list_form>(QStringLiteral("kavon_arja_date"));
        // The focus check at the end needs an active window; Qt reports no focus widget for the
        // application without one.
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        // Lists with good bounds first, so that there is an earlier list to be left unchanged by
        // the refusal.
        QVERIFY(screen->calculate());
        const int before = screen->rows()->rowCount();
        screen->to_row()->setText(QStringLiteral("12,5"));
        QVERIFY(!screen->calculate());
        QCOMPARE(shown_, QStringList{invalid});
        QCOMPARE(screen->rows()->rowCount(), before);
        // Retried rather than compared once, because focus may settle only after further events
        // have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(screen->to_row()));
    }

    // The boxes open on the lists' letters: the referral lists over the
    // finalised incoming letters with their register rows, the letters'
    // lists over every letter of the company; the first date by the
    // settings' rule, a missing settings row read as its defaults.
    void opening_bounds_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("rule");   // 0: no settings row
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("receipt, earliest") << "kavon_rasead_arja" << 1 << QStringList{date_of(1), date_of(12), "1", "12"};
        // Under rule 2 the first date equals the last one, so both boxes open on day 12. The row
        // boxes do not follow the rule and still span 1 to 12.
        QTest::newRow("open lines, last day") << "kavon_arja_date" << 2 << QStringList{date_of(12), date_of(12), "1", "12"};
        QTest::newRow("open lines, no settings") << "kavon_arja_date" << 0 << QStringList{date_of(1), date_of(12), "1", "12"};
        // Two texts mean a letters' list without row boxes. opening_bounds() tells the two sorts
        // of screen apart by this count, so a row must give either two or four.
        QTest::newRow("unarchived, earliest") << "kavon_baygan" << 1 << QStringList{date_of(1), date_of(12)};
        QTest::newRow("seen, last day") << "kavon_nameh_view" << 2 << QStringList{date_of(12), date_of(12)};
    }

    void opening_bounds()
    {
        QFETCH(QString, form);
        QFETCH(int, rule);
        QFETCH(QStringList, boxes);
        // Rule 0 stores no settings row at all, which is different from storing a default one.
        if (rule)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, ?)"), {rule});
        // Letter 12 of the incoming register is the last one finalised;
        // a later unfinalised outgoing letter moves only the letters'
        // lists' last date.
        if (boxes.size() == 2) {
            // Added before the screen is created, since the boxes take their bounds on opening.
            // With rule 1 they become day 1 and day 20; with rule 2 both become day 20.
            letter(2, 20, false);
            boxes[1] = date_of(20);
            if (rule != 1)
                boxes[0] = date_of(20);
        }
        auto screen = open<exception_list_form>(form);
        QVERIFY(screen);
        QStringList got{screen->from_date()->date_text(), screen->to_date()->date_text()};
        // The row boxes are null on the letters' lists, so their texts are added only where they
        // exist.
        if (screen->from_row())
            got << screen->from_row()->text() << screen->to_row()->text();
        QCOMPARE(got, boxes);
        // Opening the screen must not create the missing settings row: the count stays 0 under
        // rule 0 and 1 otherwise.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")).toInt(), rule ? 1 : 0);
        if (QCheckBox* in = screen->input_box()) {
            QVERIFY(in->isChecked());
            QVERIFY(!screen->output_box()->isChecked());
        }
    }

    // The letters' lists: finalised letters of the kind ticked, not
    // archived or seen (not seen) as the boxes say.
    void letter_lists_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<QList<qint64>>("expected");
        // Of 1 to 12, letters 2 and 7 are not final and 4 and 9 are archived. The `seen` value
        // true only means that the test leaves the seen boxes alone; this list is not filtered by
        // them.
        QTest::newRow("unarchived incoming") << "kavon_baygan" << true << true << QList<qint64>{1, 3, 5, 6, 8, 10, 11, 12};
        QTest::newRow("unarchived outgoing") << "kavon_baygan" << false << true << QList<qint64>{1, 4, 5, 6, 7, 8};
        QTest::newRow("seen incoming") << "kavon_nameh_view" << true << true << QList<qint64>{1, 3};
        // Letters 4 and 9 are listed although archived: the seen list looks at the seen mark and
        // at finalisation, not at the archive.
        QTest::newRow("unseen incoming") << "kavon_nameh_view" << true << false
                                         << QList<qint64>{4, 5, 6, 8, 9, 10, 11, 12};
        QTest::newRow("seen outgoing") << "kavon_nameh_view" << false << true << QList<qint64>{2, 5};
    }

    void letter_lists()
    {
        QFETCH(QString, form);
        QFETCH(bool, incoming);
        QFETCH(bool, seen);
        QFETCH(QList<qint64>, expected);
        auto screen = open<exception_list_form>(form);
        QVERIFY(screen);
        // The pair opens on incoming, so one click on the ticked box is enough to move the tick to
        // outgoing.
        if (!incoming)
            screen->input_box()->click();
        QCOMPARE(screen->output_box()->isChecked(), !incoming);
        if (!seen) {
            screen->seen_box()->click();
            QVERIFY(screen->unseen_box()->isChecked());
        }
        QVERIFY(screen->calculate());
        QCOMPARE(numbers(*screen), expected);
        // The parties of the kind listed.
        QCOMPARE(listed(*screen, QStringLiteral("gir")).value(0).section(u':', 1),
                 incoming ? QStringLiteral("گيرنده %1").arg(expected.value(0)) : QStringLiteral("رضايي علي مهندس"));
        QCOMPARE(listed(*screen, QStringLiteral("faras")).value(0).section(u':', 1),
                 incoming ? QStringLiteral("رضايي علي مهندس") : QStringLiteral("فرستنده %1").arg(expected.value(0)));
    }

    // The rows listed keep their kind: toggling the pair without listing
    // again keeps the columns, the layout and the register "سند" opens;
    // the next listing follows the boxes.
    void toggled_pair_keeps_listed_kind_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("incoming_layout");
        QTest::addColumn<QString>("outgoing_layout");
        QTest::newRow("unarchived") << "kavon_baygan" << "kavon_baygan_rep" << "kavon_baygan1_rep";
        QTest::newRow("seen") << "kavon_nameh_view" << "kavon_nameh_view_rep" << "kavon_nameh_view1_rep";
    }

    void toggled_pair_keeps_listed_kind()
    {
        QFETCH(QString, form);
        QFETCH(QString, incoming_layout);
        QFETCH(QString, outgoing_layout);
        // Both rights are held, so which register opens depends on the kind of the listed rows
        // alone.
        rights_result r;
        r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_IN"));
        r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_OUT"));
        current_rights().set(r);
        report_context context;
        context.show_print_time = false;
        context.title_lookup = [](const QString&) { return QStringLiteral("عنوان"); };
        auto screen = open<exception_list_form>(form);
        QVERIFY(screen);
        QVERIFY(screen->calculate());
        // Incoming rows show the recipient's unit and hide the sender's; the outgoing set expected
        // further down does the opposite.
        const QStringList incoming_columns{"daftar_num", "nameh_num", "nameh_date", "peavast", "faras", "gir", "vahead_gir"};
        QCOMPARE(shown_columns(*screen), incoming_columns);
        const QList<qint64> listed_in = numbers(*screen);

        screen->output_box()->click();   // the pair flips; nothing is listed
        QVERIFY(!screen->input_box()->isChecked());
        QCOMPARE(numbers(*screen), listed_in);
        QCOMPARE(shown_columns(*screen), incoming_columns);
        // Asked for the outgoing layout by the boxes, it prints the incoming one.
        std::unique_ptr<print_form> sheet = exception_print_form(outgoing_layout, *screen, context);
        QVERIFY(sheet);
        QCOMPARE(sheet->name(), incoming_layout);
        QCOMPARE(sheet->layout().control(QStringLiteral("Label109"))->text, QStringLiteral("فقط نامه هاي وارده"));
        // Row 1 is letter 3 in both data rows, as each incoming list begins with 1 and 3.
        screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 1));
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("sanad")));
        screen->findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        QCOMPARE(opened_, (QList<QPair<QString, qint64>>{{QStringLiteral("kavon_nameh_in"), listed_in.value(1)}}));

        QVERIFY(screen->calculate());   // now the boxes' kind
        QCOMPARE(shown_columns(*screen),
                 (QStringList{"daftar_num", "nameh_num", "nameh_date", "peavast", "faras", "vahead_faras", "gir"}));
        // The same mismatch the other way round: the incoming layout is asked for, and the rows
        // now listed are outgoing, so the outgoing sheet must come back.
        sheet = exception_print_form(incoming_layout, *screen, context);
        QVERIFY(sheet);
        QCOMPARE(sheet->name(), outgoing_layout);
        QCOMPARE(sheet->layout().control(QStringLiteral("Label109"))->text, QStringLiteral("فقط نامه هاي صادره"));
        screen->grid()->setCurrentIndex(screen->grid()->model()->index(0, 1));
        screen->open_letter();
        // The second request recorded. If nothing had been opened, value(1) would give an empty
        // pair and the comparison would fail.
        QCOMPARE(opened_.value(1), qMakePair(QStringLiteral("kavon_nameh_out"), numbers(*screen).value(0)));
    }

    // "سند" opens the letter of the current row in the secretariat's
    // register, only under the register's menu right; an empty list opens
    // nothing.
    void letter_button_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("target");
        QTest::addColumn<qint64>("key");
        // Row positions count from 0: the receipt list holds 1, 4 and 8, so row 2 is letter 8.
        QTest::newRow("receipt") << "kavon_rasead_arja" << "MENU_KAVON_NAMEH_IN" << 2 << "kavon_nameh_in" << qint64(8);
        // Holding the other register's right is not enough: nothing opens, and no message is shown
        // either.
        QTest::newRow("receipt without right") << "kavon_rasead_arja" << "MENU_KAVON_NAMEH_OUT" << 2 << "" << qint64(0);
        // The return-date list starts with one line of letter 1 and two of letter 3, so row 2 is
        // the second line of letter 3 and the key is 3, not the row's position.
        QTest::newRow("open line") << "kavon_arja_date" << "MENU_KAVON_NAMEH_IN" << 2 << "kavon_nameh_in" << qint64(3);
        QTest::newRow("unarchived") << "kavon_baygan" << "MENU_KAVON_NAMEH_IN" << 0 << "kavon_nameh_in" << qint64(1);
    }

    void letter_button()
    {
        QFETCH(QString, form);
        QFETCH(QString, right);
        QFETCH(int, row);
        QFETCH(QString, target);
        QFETCH(qint64, key);
        rights_result r;
        r.held.insert(right);
        current_rights().set(r);
        auto screen = open<exception_list_form>(form);
        QVERIFY(!screen->open_letter());   // nothing listed yet
        QVERIFY(screen->calculate());
        screen->grid()->setCurrentIndex(screen->grid()->model()->index(row, 0));
        screen->open_letter();   // the register screen stands in without a window
        if (target.isEmpty())
            QVERIFY(opened_.isEmpty());
        else
            QCOMPARE(opened_, (QList<QPair<QString, qint64>>{{target, key}}));
        QVERIFY(shown_.isEmpty());
    }

    // The secretariat's incoming and outgoing receipt lists: finalised
    // letters of their register, opened in the secretariat's register.
    void letter_receipts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<QString>("target");
        // Letters 4 and 9 are included: being archived does not take a letter off the receipt
        // list, only not being final does, as with 2 and 7.
        QTest::newRow("incoming") << "kavon_rasead_in" << "MENU_KAVON_NAMEH_IN" << QList<qint64>{1, 3, 4, 5, 6, 8, 9, 10, 11, 12}
                                  << "kavon_nameh_in";
        QTest::newRow("outgoing") << "kavon_rasead_out" << "MENU_KAVON_NAMEH_OUT" << QList<qint64>{1, 2, 4, 5, 6, 7, 8}
                                  << "kavon_nameh_out";
    }

    void letter_receipts()
    {
        QFETCH(QString, form);
        QFETCH(QString, right);
        QFETCH(QList<qint64>, expected);
        QFETCH(QString, target);
        auto screen = open<receipt_list_form>(form);
        QVERIFY(screen);
        QCOMPARE(screen->from_row()->text(), QStringLiteral("1"));
        QVERIFY(screen->calculate());
        QList<qint64> got;
        for (int r = 0; r < screen->rows()->rowCount(); ++r)
            got << screen->rows()->key(r).toLongLong();
        QCOMPARE(got, expected);
        QVERIFY(!screen->open_letter());   // no right
        rights_result r;
        r.held.insert(right);
        current_rights().set(r);
        screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 0));
        screen->open_letter();
        // Row 1 holds the second number expected: letter 3 in the incoming list and 2 in the
        // outgoing one, where the numbers no longer match the row positions.
        QCOMPARE(opened_, (QList<QPair<QString, qint64>>{{target, expected.value(1)}}));
    }

    // Each layout prints the listed rows numbered from 1 under the header
    // texts the rows were listed with; a deleted layout file is written
    // again on the next print, and the file found is used after.
    void layouts_print_data()
    {
        QTest::addColumn<QString>("screen_name");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("expected");
        // In the exported text semicolons part the cells. The first figure is the printed count
        // and the second the register number, so "2;4;" is the second row, letter 4. The closing
        // semicolon stands before the empty signature cell.
        QTest::newRow("referral receipt")
            << "kavon_rasead_arja" << true << true << "kavon_RASEAD_ARJA_REP"
            << QStringList{"رديف دفتر;شماره نامه;تاريخ نامه;پيوست;ارجاع;محل امضاء", ": از رديف دفتر",
                           "\n1;1;N-1;1403/01/09;" + quoted_enclosure + ";" + quoted_place + ";\n",
                           "\n2;4;N-4;1403/01/09;يک برگ;" + percent_place + ";\n"};
        QTest::newRow("open lines") << "kavon_arja_date" << true << true << "kavon_ARJA_date_REP"
                                    << QStringList{"رديف دفتر;شماره نامه;تاريخ نامه;پيوست;ارجاع", ": تا رديف دفتر",
                                                   "\n2;3;12%;1403/01/09;يک برگ;مالي\n", "\n3;3;12%;1403/01/09;يک برگ;اداري\n"};
        QTest::newRow("unarchived incoming")
            << "kavon_baygan" << true << true << "kavon_baygan_rep"
            << QStringList{"فقط نامه هاي وارده", "رديف دفتر;شماره نامه;تاريخ نامه;پيوست;فرستنده;گيرنده;واحد گيرنده",
                           "\n1;1;N-1;1403/01/09;" + quoted_enclosure + ";رضايي علي مهندس;گيرنده 1;دبيرخانه\n"};
        // The second printed row is letter 4, because outgoing 2 is archived and 3 is not final.
        QTest::newRow("unarchived outgoing")
            << "kavon_baygan" << false << true << "kavon_baygan1_rep"
            << QStringList{"فقط نامه هاي صادره", "رديف دفتر;شماره نامه;تاريخ نامه;پيوست;فرستنده;واحد فرستنده;گيرنده",
                           "\n2;4;N-4;1403/01/09;يک برگ;فرستنده 4;دبيرخانه;رضايي علي مهندس\n"};
        QTest::newRow("seen incoming") << "kavon_nameh_view" << true << true << "kavon_nameh_view_rep"
                                       << QStringList{"فقط نامه هاي وارده", "فقط نامه هاي رويت شده", "\n2;3;12%;"};
        QTest::newRow("unseen outgoing") << "kavon_nameh_view" << false << false << "kavon_nameh_view1_rep"
                                         << QStringList{"فقط نامه هاي صادره", "فقط نامه هاي رويت نشده", "\n1;1;N-1;"};
    }

    void layouts_print()
    {
        QFETCH(QString, screen_name);
        QFETCH(bool, incoming);
        QFETCH(bool, seen);
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        report_context context;
        context.company = 1;
        context.header_1 = QStringLiteral("شركت نمونه");
        context.show_print_time = false;
        context.layout_folder = dir_.path();
        // Returning the key itself puts the screen's name into the title, which the title check
        // below relies on.
        context.title_lookup = [](const QString& key) { return key; };
        auto screen = open<exception_list_form>(screen_name);
        QVERIFY(screen);
        QVERIFY(!exception_print_form(form, *screen, context));   // nothing listed: nothing printed
        if (!incoming)
            screen->input_box()->click();
        // Only the seen list's data asks for unseen letters, so the box exists here; after the
        // listing it is tested for null because the other screens get there too.
        if (!seen)
            screen->seen_box()->click();
        QVERIFY(screen->calculate());
        // A box changed after the listing does not change the header.
        if (screen->seen_box())
            screen->seen_box()->click();

        const QString file = QDir(dir_.path()).filePath(form + QStringLiteral(".rpx"));
        // Several tests share the folder, so the file is removed to make sure this print has to
        // write it. The result is ignored, as the file is normally not there yet.
        QFile::remove(file);
        std::unique_ptr<print_form> sheet = exception_print_form(form, *screen, context);
        QVERIFY(sheet);
        QCOMPARE(sheet->name(), form);
        QCOMPARE(sheet->origin(), layout_origin::written);
        QVERIFY(QFile::exists(file));
        QVERIFY(sheet->title().contains(screen_name));
        const std::shared_ptr<report_document> pages = sheet->run();
        const QString pdf = dir_.filePath(QStringLiteral("list.pdf"));
        QVERIFY(export_pdf(*pages, pdf));
        // Only a floor on the size, to catch a PDF without content; the wording is checked in the
        // text export of the same pages.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString txt = dir_.filePath(QStringLiteral("list.txt"));
        QVERIFY(export_text(*pages, txt));
        QFile text_file(txt);
        QVERIFY(text_file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(text_file.readAll());
        for (const QString& part : expected + QStringList{QStringLiteral("شركت نمونه")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in:\n") + text));
        if (screen_name == QLatin1String("kavon_rasead_arja")) {
            // One double-height row per letter, its signature cell empty.
            const report_band* detail = sheet->layout().band(band_kind::detail);
            QVERIFY(detail);
            // Pins the height of the detail band, which leaves room to sign; a change to the
            // layout has to change this figure with it.
            QCOMPARE(detail->height, 690);
            QVERIFY(sheet->layout().control(QStringLiteral("emza")));
        }
        // The file now found is the one printed.
        std::unique_ptr<print_form> again = exception_print_form(form, *screen, context);
        QVERIFY(again);
        QCOMPARE(again->origin(), layout_origin::file);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object code would be missing and the test would not link.
KAVON_DB_TEST_MAIN(tst_receipt_exception_lists)
#include "tst_receipt_exception_lists.moc"
