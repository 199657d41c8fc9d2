// The automation's nine cardex on the engine under test, over one seeded
// register: each key and state lists its finalised letters, the opening
// dates follow the settings row (read, never made), a place listed by two
// lines lists the letter twice, the action and archive boxes narrow the
// places, a dossier typed "012" is not dossier 12, the open button follows
// the state, and the print's header carries the key.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "database/store/query_model.h"
#include "kit/cardex/cardex_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "secretariat/book_print/book_print.h"
#include "secretariat/cardex/automation_cardex.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/messages.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// The session is given this exact text in init, and unknown_action_refused expects it back inside
// the refusal, so its leading, trailing and double spaces matter.
const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
// What a date box returns when it holds no date: four, two and two blanks between the slashes, not
// an empty string.
const QString empty_date = QStringLiteral("    /  /  ");

// Register numbers of the rows loaded so far, in list order and with repeats kept. A long list
// must be read to its end with fetch_all first, or only its first page is returned.
QList<qint64> listed(kit::cardex_screen& s)
{
    QList<qint64> out;
    // The column is found by name, so the result does not depend on where the screen places it.
    const int c = s.rows()->column_of(QStringLiteral("daftar_num"));
    for (int r = 0; r < s.rows()->rowCount(); ++r)
        out << s.rows()->value(r, c).toLongLong();
    return out;
}

// Makes the key row whose column `column` shows `text` the current one.
bool choose_key(kit::cardex_screen& s, int column, const QString& text)
{
    // Compares the displayed text exactly and takes the first match. Without a match the current
    // key stays as it was and false is returned, so callers check the result before trusting the
    // list.
    QAbstractItemModel* m = s.key_grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text) {
            s.set_key_row(r);
            return true;
        }
    return false;
}

// A PDF's text as pdftotext gives it, comparable with the screen's: the
// letters' presentation forms folded, the direction marks dropped, the
// Persian kaf and yeh read as the Arabic ones.
QString comparable(const QString& text)
{
    // The folding has to come first: it turns a presentation form such as U+FBFC into U+06CC,
    // which the replacement below then turns into U+064A. In the other order that letter would
    // keep its Persian code and not match.
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    // The direction of these two replacements does not matter in itself, since the PDF's text and
    // the expected text both pass through here; they only have to end on the same code points.
    out.replace(QChar(0x06CC), QChar(0x064A));
    out.replace(QChar(0x06A9), QChar(0x0643));
    return out;
}

// The shown texts of one key column, sorted so that a test compares the content and not the order.
// Repeats are kept: two contracts of one party give its name twice.
QStringList key_texts(kit::cardex_screen& s, int column)
{
    QStringList out;
    QAbstractItemModel* m = s.key_grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    out.sort();
    return out;
}

} // namespace

// The database and its tables are made once in initTestCase; init then empties and refills them
// before each data row, so a test may delete or move rows freely. The _data functions run before
// init and therefore hold only literal expectations, which have to be kept in step with seed by
// hand.
class tst_automation_cardex : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Declared after conn_, so it is destroyed before this class lets go of the connection its
    // tables were created on.
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    // Serves as the layout folder of the session and as the place for the exported PDF; it is
    // deleted with the test object.
    QTemporaryDir dir_;

    // Builds a form by its registered name and hands it over as a cardex. The result is null when
    // the form is not a cardex screen.
    std::unique_ptr<kit::cardex_screen> open(const QString& form)
    {
        std::unique_ptr<QWidget> w(form_registry::instance().create(form));
        auto* screen = qobject_cast<kit::cardex_screen*>(w.get());
        // Ownership moves to the returned pointer only when the cast succeeds; without the release
        // two pointers would delete one widget. When the cast fails, w still owns the form and
        // deletes it.
        if (screen)
            w.release();
        return std::unique_ptr<kit::cardex_screen>(screen);
    }

    void exec(const QString& sql, const QVariantList& values = {}) { conn_->exec(sql, values); }

    // Incoming letters 1, 2, 4 are final and 3 is not (it carries letter
    // 1's values); outgoing letters 1 and 2 are final; the internal
    // letters set the company's earliest and latest dates; company 2 holds
    // a twin of incoming letter 1.
    void seed()
    {
        // Places person and unit on the side that the cardex compares: the gir columns for kind 1,
        // the faras columns for kind 2, with secretariat texts on the other side. For kind 3 both
        // are dropped. A code of "2" becomes project J2, centre C2 and contract G2.
        const auto letter = [this](int kind, qint64 n, short company, int final, const QString& date, const QString& person,
                                   const QString& subject, const QString& unit, const QString& code, const QString& dossier,
                                   int archived) {
            // The row has to exist before the update below can fill its other columns.
            test::put_letter(*conn_, kind, n, {}, date, company, final);
            // Number, kind and company are all needed to find one letter: number 1 exists as
            // incoming, outgoing and internal in company 1, and again as incoming in company 2.
            exec(QStringLiteral("UPDATE kavon_sanad SET name_gir = ?, name_faras = ?, mozoh = ?, vahead_gir = ?, vahead_faras = ?,"
                                " projeh = ?, center = ?, gharar = ?, parvandeh = ?, baygan = ?, gir = 'P1', faras = 'P1'"
                                " WHERE daftar_num = ? AND no_sanad = ? AND company = ?"),
                 {kind == 1 ? person : QStringLiteral("دبير"), kind == 2 ? person : QStringLiteral("دبير"), subject,
                  kind == 1 ? unit : QStringLiteral("دبيرخانه"), kind == 2 ? unit : QStringLiteral("دبيرخانه"),
                  QStringLiteral("J") + code, QStringLiteral("C") + code, QStringLiteral("G") + code, dossier, archived, n,
                  kind, company});
        };
        // These texts are written with the Arabic yeh, and choose_key compares exactly, so keys in
        // the data rows must use the same code points.
        const QString sara = QStringLiteral("سارا"), ali = QStringLiteral("علي");
        const QString buy = QStringLiteral("خريد"), sell = QStringLiteral("فروش");
        const QString finance = QStringLiteral("مالي"), office = QStringLiteral("اداري");
        letter(1, 1, 1, 1, QStringLiteral("1403/01/10"), sara, buy, finance, QStringLiteral("1"), QStringLiteral("12"), 1);
        letter(1, 2, 1, 1, QStringLiteral("1403/02/10"), ali, sell, office, QStringLiteral("2"), QStringLiteral("012"), 0);
        // Apart from its number, date and archive mark this equals letter 1, so a list that
        // ignored the final mark would show 1, 3, 4 where 1, 4 is expected.
        letter(1, 3, 1, 0, QStringLiteral("1403/02/15"), sara, buy, finance, QStringLiteral("1"), QStringLiteral("12"), 0);
        letter(1, 4, 1, 1, QStringLiteral("1403/03/01"), sara, buy, finance, QStringLiteral("1"), QStringLiteral("12"), 0);
        letter(2, 1, 1, 1, QStringLiteral("1403/01/12"), sara, buy, finance, QStringLiteral("1"), QStringLiteral("12"), 0);
        letter(2, 2, 1, 1, QStringLiteral("1403/02/20"), ali, sell, office, QStringLiteral("2"), QStringLiteral("13"), 1);
        // The two internal letters share subject and dossier with incoming letters 1 and 4 but
        // belong to neither state. They alone carry contract G3, and their codes J3 and C3 have no
        // project or centre row.
        letter(3, 1, 1, 0, QStringLiteral("1402/12/01"), sara, buy, finance, QStringLiteral("3"), QStringLiteral("12"), 0);
        letter(3, 2, 1, 1, QStringLiteral("1403/05/30"), sara, buy, finance, QStringLiteral("3"), QStringLiteral("12"), 0);
        // If a list lost its company condition, this twin would appear as a second letter 1.
        letter(1, 1, 2, 1, QStringLiteral("1403/01/10"), sara, buy, finance, QStringLiteral("1"), QStringLiteral("12"), 1);
        // The sender's unit of an incoming letter is not its unit.
        exec(QStringLiteral("UPDATE kavon_sanad SET vahead_faras = ? WHERE no_sanad = 1 AND daftar_num = 2"), {finance});

        // These two have no_person 2 and make up the expected person keys; the row after them has
        // no_person 1 and must stay out of that list.
        for (const QString& name : {sara, ali})
            exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('', 1, 2, ?)"), {name});
        exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('P1', 1, 1, 'بيرون')"));
        // Code 2 carries the two subjects and code 5 the two action texts, the same texts the
        // referral and copy lines below use.
        for (const auto& [code, text] : {std::pair{2, buy}, std::pair{2, sell}, std::pair{5, QStringLiteral("بررسي")},
                                         std::pair{5, QStringLiteral("اقدام لازم")}})
            exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, 1, 1)"), {code, text});
        for (const QString& unit : {finance, office})
            exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES ('1', ?, 27, 1, '1')"), {unit});
        // In this table active 0 marks a post that is offered as a key and 1 one that is not,
        // unlike the project and centre rows below, which are seeded with active 1.
        for (const auto& [name, active] : {std::pair{QStringLiteral("مدير"), 0}, std::pair{QStringLiteral("منشي"), 0},
                                           std::pair{QStringLiteral("بازنشسته"), 1}})
            exec(QStringLiteral("INSERT INTO Kavon_adari (name, person_add, active, company) VALUES (?, '', ?, 1)"), {name, active});
        for (const char* code : {"1", "2"}) {
            exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company, active) VALUES (?, ?, 1, 1)"),
                 {QStringLiteral("J") + QLatin1String(code), QStringLiteral("پروژه ") + QLatin1String(code)});
            exec(QStringLiteral("INSERT INTO center (center_code, center_name, company, active) VALUES (?, ?, 1, 1)"),
                 {QStringLiteral("C") + QLatin1String(code), QStringLiteral("مركز ") + QLatin1String(code)});
        }
        // Contracts: G1 final, G2 not final, G3 final but named by an
        // internal letter only, G9 final with a party the register lacks.
        exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"
                            " VALUES ('P1', '1403/01/01', 'رضايي', 'علي', 'مهندس', 1, 1)"));
        // The serial is the digits of the number, so "G9" gets serial 9. G2 is excluded by its
        // final value and G9 by its party P9, which has no row in file_person.
        for (const auto& [number, final, person] :
             {std::tuple{"G1", "1", "P1"}, std::tuple{"G2", "0", "P1"}, std::tuple{"G3", "1", "P1"}, std::tuple{"G9", "1", "P9"}})
            exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, person, final, company) "
                                "VALUES (?, ?, '1403/01/05', ?, ?, 1)"),
                 {QByteArray(number).mid(1).toInt(), QLatin1String(number), QLatin1String(person), QLatin1String(final)});
        // Gives G9 a letter that names it. Otherwise it would stay out of the key list for having
        // no letter, and the rule about its party would not be tried.
        exec(QStringLiteral("UPDATE kavon_sanad SET gharar = 'G9' WHERE no_sanad = 1 AND daftar_num = 2"));
        // G2 is named by a final letter, so its own final value of 0 is what keeps it out of the
        // key list.
        exec(QStringLiteral("UPDATE kavon_sanad SET gharar = 'G2' WHERE no_sanad = 2 AND daftar_num = 2"));
        // The serial is a number here, while a letter holds its dossier as text; the "012" of
        // incoming letter 2 depends on that difference.
        for (const auto& [serial, name] : {std::pair{12, QStringLiteral("پرونده الف")}, std::pair{13, QStringLiteral("پرونده ب")}})
            exec(QStringLiteral("INSERT INTO kavon_file (serial, date, name, company) VALUES (?, '1403/01/01', ?, 1)"), {serial, name});
        // Lines: incoming letter 1 referred twice to the manager (two
        // actions), 2 to the clerk, 4 to the manager, the unfinalised 3 to
        // the manager; outgoing 1 copied to the manager, 2 to both.
        const auto line = [this](const char* table, qint64 letter, int radif, const QString& place, const QString& action,
                                 short company = 1) {
            // A table name cannot be a bound value, so it is put into the text; everything that
            // varies in the row itself is bound.
            exec(QStringLiteral("INSERT INTO %1 (daftar_num, company, radif, mahal, aghdam, pasokh) VALUES (?, ?, ?, ?, ?, '')")
                     .arg(QLatin1String(table)),
                 {letter, company, radif, place, action});
        };
        const QString manager = QStringLiteral("مدير"), clerk = QStringLiteral("منشي");
        const QString review = QStringLiteral("بررسي"), act = QStringLiteral("اقدام لازم");
        line("kavon_arja", 1, 1, manager, review);
        line("kavon_arja", 1, 2, manager, act);
        line("kavon_arja", 2, 1, clerk, review);
        line("kavon_arja", 3, 1, manager, review);
        line("kavon_arja", 4, 1, manager, review);
        // Belongs to the twin in company 2. Joining lines to letters by number alone would list
        // letter 1 more often than the two times expected for the manager.
        line("kavon_arja", 1, 1, manager, review, 2);
        line("kavon_copy", 1, 1, manager, review);
        line("kavon_copy", 2, 1, clerk, review);
        line("kavon_copy", 2, 2, manager, review);
    }

    // Counts the rows of all companies, so opening_dates would notice a settings row made for any
    // of them.
    int settings_rows()
    {
        return conn_->rows(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")).front().value(0).toInt();
    }

private slots:
    // Runs once, before the first test. The forms are registered here because open finds them by
    // name.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Held as a shared pointer because each test's session is given the same connection.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // Beside the letter tables, the dossier cardex needs kavon_file; the last two tables are
        // added for printing.
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables
                                    + QStringList{QStringLiteral("kavon_file"), QStringLiteral("tittle_report"),
                                                  QStringLiteral("printer_driver")});
        register_secretariat_forms();
    }

    // Runs before every data row. The wipe comes first so that nothing a previous test changed is
    // left under the fresh seed.
    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        // Has to be set before a screen refuses an entry, since the refusal is expected to carry
        // this text.
        current_login().invalid_value_message = invalid;
        current_login().print_layout_folder = dir_.path();
        // Each test starts without any menu right; open_follows_state grants the single one it
        // needs.
        current_rights().clear();
        seed();
        // Rule 1 unless a test says otherwise.
        exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, 1)"));
        // Started once the data is in place, so that what is recorded comes from the test itself.
        dialogues_.start();
    }

    // Qt Test calls this after a failed check too, so neither the recorder nor a granted right
    // carries over into the next data row.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Each variant lists, for a key and a state, the company's finalised
    // letters whose compared column (or line) holds the key.
    void key_and_state_data()
    {
        // "column" is the key grid column in which "key" is displayed: 0 for names, 1 for project
        // and centre codes, 2 for contract numbers and dossier serials.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        const QString sara = QStringLiteral("سارا"), ali = QStringLiteral("علي");
        // Incoming letters 1, 3 and 4 all name this person; 3 is not final, which leaves 1 and 4.
        QTest::newRow("person to") << "kavon_auto_cardex_file" << 0 << sara << true << L{1, 4};
        QTest::newRow("person from") << "kavon_auto_cardex_file" << 0 << sara << false << L{1};
        QTest::newRow("other person to") << "kavon_auto_cardex_file" << 0 << ali << true << L{2};
        QTest::newRow("subject in") << "kavon_auto_cardex_mozoh" << 0 << QStringLiteral("خريد") << true << L{1, 4};
        QTest::newRow("subject out") << "kavon_auto_cardex_mozoh" << 0 << QStringLiteral("فروش") << false << L{2};
        // Incoming letter 2's sending unit is finance: not listed.
        QTest::newRow("unit receiving") << "kavon_auto_cardex_vahead" << 0 << QStringLiteral("مالي") << true << L{1, 4};
        // Incoming letter 2 also has finance as its sending unit, so this row shows that the
        // sending side is read from outgoing letters only.
        QTest::newRow("unit sending") << "kavon_auto_cardex_vahead" << 0 << QStringLiteral("مالي") << false << L{1};
        // Letter 1 referred twice to the manager is listed twice.
        QTest::newRow("referral place") << "kavon_auto_cardex_arja" << 0 << QStringLiteral("مدير") << true << L{1, 1, 4};
        QTest::newRow("referral clerk") << "kavon_auto_cardex_arja" << 0 << QStringLiteral("منشي") << true << L{2};
        // The place screens stay in their opening state here, yet these are outgoing letters: 1
        // through its only line, 2 through its second line.
        QTest::newRow("copy place") << "kavon_auto_cardex_copy" << 0 << QStringLiteral("مدير") << true << L{1, 2};
        QTest::newRow("copy clerk") << "kavon_auto_cardex_copy" << 0 << QStringLiteral("منشي") << true << L{2};
        QTest::newRow("project in") << "kavon_auto_cardex_projeh" << 1 << "J1" << true << L{1, 4};
        QTest::newRow("project out") << "kavon_auto_cardex_projeh" << 1 << "J2" << false << L{2};
        QTest::newRow("centre in") << "kavon_auto_cardex_center" << 1 << "C2" << true << L{2};
        QTest::newRow("centre out") << "kavon_auto_cardex_center" << 1 << "C1" << false << L{1};
        QTest::newRow("contract in") << "kavon_auto_cardex_gharar" << 2 << "G1" << true << L{1, 4};
        QTest::newRow("contract out") << "kavon_auto_cardex_gharar" << 2 << "G1" << false << L{1};
        QTest::newRow("contract of internal letters") << "kavon_auto_cardex_gharar" << 2 << "G3" << true << L{};
        // The dossier is compared as text: "012" is not dossier 12.
        QTest::newRow("dossier 12 in") << "kavon_auto_cardex_parvandeh" << 2 << "12" << true << L{1, 4};
        // Both internal letters have dossier 12 as well, and appear neither here nor in the
        // incoming row above.
        QTest::newRow("dossier 12 out") << "kavon_auto_cardex_parvandeh" << 2 << "12" << false << L{1};
        QTest::newRow("dossier 13 out") << "kavon_auto_cardex_parvandeh" << 2 << "13" << false << L{2};
    }

    // Opens the form, chooses the key, sets the state and fetches. The comparison covers order and
    // repeats as well as content, and no dialogue may have appeared on the way.
    void key_and_state()
    {
        QFETCH(QString, form);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(bool, incoming);
        QFETCH(QList<qint64>, expected);
        auto s = open(form);
        QVERIFY(s);
        QVERIFY(choose_key(*s, column, key));
        // set_incoming is called only for the outgoing rows, so for the others the next check also
        // proves that a cardex opens in the incoming state.
        if (!incoming)
            s->set_incoming(false);
        QCOMPARE(s->incoming(), incoming);
        QVERIFY(s->fetch());
        QCOMPARE(listed(*s), expected);
        QVERIFY(dialogues_.shown.isEmpty());
    }

    // The key lists: active posts only, final contracts that letters name
    // and whose party is registered, every dossier, the internal
    // correspondents.
    void key_lists_data()
    {
        // The expected texts may stand in any order, because both sides are sorted before they are
        // compared.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("persons") << "kavon_auto_cardex_file" << 0 << QStringList{"سارا", "علي"};
        QTest::newRow("posts") << "kavon_auto_cardex_arja" << 0 << QStringList{"مدير", "منشي"};
        // Of the four contracts G2 is not final and G9 has an unregistered party. G3 stays
        // although only internal letters name it, so a listed key can have an empty list in both
        // states.
        QTest::newRow("contracts") << "kavon_auto_cardex_gharar" << 2 << QStringList{"G1", "G3"};
        // One entry per contract, not per party: G1 and G3 share P1, whose text is family, name
        // and title joined by single spaces.
        QTest::newRow("contract party") << "kavon_auto_cardex_gharar" << 0
                                        << QStringList{"رضايي علي مهندس", "رضايي علي مهندس"};
        QTest::newRow("dossiers") << "kavon_auto_cardex_parvandeh" << 2 << QStringList{"12", "13"};
        QTest::newRow("projects") << "kavon_auto_cardex_projeh" << 1 << QStringList{"J1", "J2"};
        QTest::newRow("units") << "kavon_auto_cardex_vahead" << 0 << QStringList{"اداري", "مالي"};
    }

    void key_lists()
    {
        QFETCH(QString, form);
        QFETCH(int, column);
        QFETCH(QStringList, keys);
        auto s = open(form);
        QVERIFY(s);
        keys.sort();
        QCOMPARE(key_texts(*s, column), keys);
    }

    // The opening range: with rule 1 the earliest date of the letters the
    // cardex covers, with rule 2 the latest, the same without a settings
    // row, which stays missing; the first list holds the letters in range.
    void opening_dates_data()
    {
        // A row gives the settings rule, the two dates the screen must open with and the number of
        // rows listed for its first key.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("rule");   // 0: no settings row
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("first_count");   // -1: some, -2: the list has no order of its own
        // Every kind, final or not: from the internal letters' dates.
        for (const char* form : {"kavon_auto_cardex_file", "kavon_auto_cardex_mozoh", "kavon_auto_cardex_vahead",
                                 "kavon_auto_cardex_projeh", "kavon_auto_cardex_center", "kavon_auto_cardex_gharar",
                                 "kavon_auto_cardex_parvandeh"}) {
            // Which contract or dossier comes first is not fixed, so the first list's length is
            // not checked for these two under rule 1 or without a row.
            const bool unordered = QByteArray(form).endsWith("gharar") || QByteArray(form).endsWith("parvandeh");
            QTest::addRow("%s rule 1", form) << form << 1 << "1402/12/01" << "1403/05/30" << (unordered ? -2 : -1);
            // Only internal letter 2 is dated 1403/05/30, so no key has a letter on that day and
            // the count is 0 even where the key order is not fixed.
            QTest::addRow("%s rule 2", form) << form << 2 << "1403/05/30" << "1403/05/30" << 0;
            QTest::addRow("%s no row", form) << form << 0 << "1402/12/01" << "1403/05/30" << (unordered ? -2 : -1);
        }
        // The referral places: final incoming letters; the copy places:
        // final outgoing ones.
        QTest::newRow("referral rule 1") << "kavon_auto_cardex_arja" << 1 << "1403/01/10" << "1403/03/01" << 3;
        // The range shrinks to the day of letter 4, the latest final incoming letter.
        QTest::newRow("referral rule 2") << "kavon_auto_cardex_arja" << 2 << "1403/03/01" << "1403/03/01" << 1;
        QTest::newRow("referral no row") << "kavon_auto_cardex_arja" << 0 << "1403/01/10" << "1403/03/01" << 3;
        // The manager's copies are outgoing letters 1 and 2, dated on the two ends of the range,
        // so both bounds include their own day.
        QTest::newRow("copy rule 1") << "kavon_auto_cardex_copy" << 1 << "1403/01/12" << "1403/02/20" << 2;
        QTest::newRow("copy rule 2") << "kavon_auto_cardex_copy" << 2 << "1403/02/20" << "1403/02/20" << 1;
    }

    void opening_dates()
    {
        QFETCH(QString, form);
        QFETCH(int, rule);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, first_count);
        // init has already stored rule 1, so that row has to go before this data row's rule, or
        // none at all, takes its place.
        exec(QStringLiteral("DELETE FROM Kavon_setup"));
        if (rule > 0)
            exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, ?)"), {rule});
        auto s = open(form);
        QVERIFY(s);
        QCOMPARE(s->from_box()->date_text(), from);
        QCOMPARE(s->to_box()->date_text(), to);
        // Opening must leave the table as it was; with rule 0 a count of 1 would mean the screen
        // had created a settings row.
        QCOMPARE(settings_rows(), rule > 0 ? 1 : 0);
        // The first key's letters are listed at opening (the manager on
        // the place screens).
        if (first_count >= 0)
            QCOMPARE(s->rows()->rowCount(), first_count);
        else if (first_count == -1)
            QVERIFY(s->rows()->rowCount() > 0);
    }

    // A company without letters opens with empty masks and lists without
    // a date bound.
    void no_letters_no_dates()
    {
        // Outgoing and internal letters are deleted, and the incoming ones are only moved to
        // company 3, because they are needed again after the screen has opened.
        exec(QStringLiteral("DELETE FROM kavon_sanad WHERE company = 1 AND no_sanad <> 1"));
        exec(QStringLiteral("UPDATE kavon_sanad SET company = 3 WHERE company = 1 AND no_sanad = 1"));
        auto s = open(QStringLiteral("kavon_auto_cardex_mozoh"));
        QCOMPARE(s->from_box()->date_text(), empty_date);
        QCOMPARE(s->to_box()->date_text(), empty_date);
        // The letters return while both boxes still hold the empty mask. That the fetch then finds
        // 1 and 4 shows that an empty mask sets no bound.
        exec(QStringLiteral("UPDATE kavon_sanad SET company = 1 WHERE company = 3"));
        QVERIFY(choose_key(*s, 0, QStringLiteral("خريد")));
        QVERIFY(s->fetch());
        QCOMPARE(listed(*s), (QList<qint64>{1, 4}));
    }

    // The date boxes bound the list at the next fetch; "تا" makes it one day.
    void dates_bound_the_list()
    {
        auto s = open(QStringLiteral("kavon_auto_cardex_mozoh"));
        QVERIFY(choose_key(*s, 0, QStringLiteral("خريد")));
        s->from_box()->set_date_text(QStringLiteral("1403/03/01"));
        QCOMPARE(listed(*s), (QList<qint64>{1, 4}));   // not before the next fetch
        s->findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
        QVERIFY(s->fetch());
        // Letter 1, dated 1403/01/10, drops out, while letter 4, dated exactly on the bound,
        // stays.
        QCOMPARE(listed(*s), QList<qint64>{4});
        // A date box refuses a month 13 with the date service's message;
        // the empty mask passes.
        QStringList said;
        // The hook collects the box's messages, so the refusal can be counted: one validation, one
        // message.
        s->to_box()->set_message_hook([&said](const QString& m) { said << m; });
        s->to_box()->set_date_text(QStringLiteral("1403/13/01"));
        QVERIFY(!s->to_box()->validate());
        QCOMPARE(said.size(), 1);
        s->to_box()->set_date_text(empty_date);
        QVERIFY(s->to_box()->validate());
    }

    // The action narrows the referral places to the matching lines; the
    // archive boxes to archived or not archived letters; an action not in
    // the list is refused.
    void place_filters_data()
    {
        // All rows use the manager as the place. An empty action or archive leaves that filter
        // untouched.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("archive");   // "" none, else the box ticked
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // The action is matched per line: letter 1 has two lines for the manager but only one with
        // this action, so it is listed once.
        QTest::newRow("action") << "kavon_auto_cardex_arja" << "بررسي" << "" << L{1, 4};
        QTest::newRow("other action") << "kavon_auto_cardex_arja" << "اقدام لازم" << "" << L{1};
        // The archive mark belongs to the letter, so both lines of the archived letter 1 pass.
        QTest::newRow("archived") << "kavon_auto_cardex_arja" << "" << "only_baygan" << L{1, 1};
        QTest::newRow("not archived") << "kavon_auto_cardex_arja" << "" << "not_only_baygan" << L{4};
        // The other action occurs only on letter 1, which is archived, so the two conditions
        // together leave nothing.
        QTest::newRow("action and not archived") << "kavon_auto_cardex_arja" << "اقدام لازم" << "not_only_baygan" << L{};
        // Outgoing letter 2 is archived and 1 is not, while incoming 1 is archived and 2 is not.
        // Copy lines joined to incoming letters would therefore swap the results of this row and
        // the next.
        QTest::newRow("copy archived") << "kavon_auto_cardex_copy" << "" << "only_baygan" << L{2};
        QTest::newRow("copy not archived") << "kavon_auto_cardex_copy" << "" << "not_only_baygan" << L{1};
    }

    void place_filters()
    {
        QFETCH(QString, form);
        QFETCH(QString, action);
        QFETCH(QString, archive);
        QFETCH(QList<qint64>, expected);
        auto s = open(form);
        QVERIFY(choose_key(*s, 0, QStringLiteral("مدير")));
        if (!action.isEmpty())
            s->action_box()->setEditText(action);
        if (!archive.isEmpty())
            s->findChild<QCheckBox*>(archive)->click();
        // Filters are set first and the list is read by the button, the way a user would do it,
        // rather than by calling fetch.
        s->findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        QCOMPARE(listed(*s), expected);
        QVERIFY(dialogues_.shown.isEmpty());
    }

    // A place with more lines than a page lists its first page at once and
    // the rest as the grid is walked: each letter once per line, in
    // register order, none lost or repeated where the batches meet.
    void a_long_place_is_read_as_walked()
    {
        {
            // The inner block ends the transaction before the screen opens and reads the committed
            // letters.
            transaction tx(*conn_);
            // Numbers 10 to 159 make 150 letters with two lines each, 300 lines; with the clerk's
            // seeded line for letter 2 the place has 301.
            for (int n = 10; n < 160; ++n) {
                test::put_letter(*conn_, 1, n, {}, QStringLiteral("1403/02/01"), 1, 1);
                for (int radif = 1; radif <= 2; ++radif)
                    exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, company, radif, mahal, aghdam, pasokh)"
                                        " VALUES (?, 1, ?, 'منشي', 'بررسي', '')"),
                         {n, radif});
            }
            tx.commit();
        }
        auto s = open(QStringLiteral("kavon_auto_cardex_arja"));
        QVERIFY(choose_key(*s, 0, QStringLiteral("منشي")));
        s->findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        // Fewer rows loaded than exist shows that the list is read in pages, while total_rows
        // knows the full count from the start.
        QVERIFY(s->rows()->rowCount() < 301);
        QCOMPARE(s->rows()->total_rows(), qint64(301));
        s->rows()->fetch_all();
        // Letter 2 comes first although its date, 1403/02/10, is later than the 1403/02/01 of the
        // added letters: the order is by number, not by date.
        QList<qint64> expected{2};
        for (int n = 10; n < 160; ++n)
            expected << n << n;
        QCOMPARE(listed(*s), expected);
    }

    void unknown_action_refused()
    {
        auto s = open(QStringLiteral("kavon_auto_cardex_arja"));
        QVERIFY(choose_key(*s, 0, QStringLiteral("مدير")));
        // The quote and the percent sign have a meaning in SQL; here they are ordinary characters
        // of an action that is not in the list.
        s->action_box()->setEditText(QStringLiteral("it's 50%"));
        QVERIFY(!s->fetch());
        QCOMPARE(dialogues_.shown, QStringList{naming_box(invalid, QStringLiteral("اقدام"))});
        // A refused fetch leaves the rows that were listed before it in place.
        QCOMPARE(listed(*s), (QList<qint64>{1, 1, 4}));
    }

    // The open button opens the register of the state at the current
    // letter, with the menu item of its kind; the copy places open the
    // secretariat's outgoing register.
    void open_follows_state_data()
    {
        // "right" is the only menu right held in that row; an empty "opened" means that the button
        // must open nothing.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("opened");
        QTest::newRow("subject in") << "kavon_auto_cardex_mozoh" << true << "MENU_KAVON_NAMEH_IN" << "kavon_auto_nameh_in";
        QTest::newRow("subject out") << "kavon_auto_cardex_mozoh" << false << "MENU_KAVON_NAMEH_OUT" << "kavon_auto_nameh_out";
        // Holding the right of the other kind is not enough: the right that counts is the one for
        // the state shown.
        QTest::newRow("subject out, right of in") << "kavon_auto_cardex_mozoh" << false << "MENU_KAVON_NAMEH_IN" << "";
        QTest::newRow("dossier out") << "kavon_auto_cardex_parvandeh" << false << "MENU_KAVON_NAMEH_OUT" << "kavon_auto_nameh_out";
        QTest::newRow("referral") << "kavon_auto_cardex_arja" << true << "MENU_KAVON_NAMEH_IN" << "kavon_auto_nameh_in";
        QTest::newRow("copy") << "kavon_auto_cardex_copy" << true << "MENU_KAVON_NAMEH_OUT" << "kavon_nameh_out";
        QTest::newRow("copy without right") << "kavon_auto_cardex_copy" << true << "MENU_KAVON_NAMEH_IN" << "";
    }

    void open_follows_state()
    {
        QFETCH(QString, form);
        QFETCH(bool, incoming);
        QFETCH(QString, right);
        QFETCH(QString, opened);
        QString made;
        QVariant key;
        const QStringList targets{QStringLiteral("kavon_auto_nameh_in"), QStringLiteral("kavon_auto_nameh_out"),
                                  QStringLiteral("kavon_nameh_out")};
        // The target names get factories that only note which form was asked for and with which
        // key. They return no widget, so no register window is built.
        for (const QString& t : targets)
            form_registry::instance().add(t, [&made, &key, t](const form_args& a) -> QWidget* {
                made = t;
                key = a.value(QStringLiteral("key"));
                return nullptr;
            });
        rights_result r;
        r.held.insert(right);
        current_rights().set(r);
        auto s = open(form);
        if (!incoming)
            s->set_incoming(false);
        QVERIFY(s->grid()->row_count() > 0);
        // The last row is chosen because, in a list of several rows, a button that took the first
        // row instead would pass on a different number.
        s->grid()->setCurrentIndex(s->grid()->model()->index(s->grid()->row_count() - 1, 0));
        const qint64 current = listed(*s).last();
        s->findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        QCOMPARE(made, opened);
        // The key is compared only where a form is expected; otherwise no factory ran and it was
        // never set.
        if (!opened.isEmpty())
            QCOMPARE(key.toLongLong(), current);
        // Also holds for the rows without the needed right: the button does nothing and shows no
        // message.
        QVERIFY(dialogues_.shown.isEmpty());
        for (const QString& t : targets)
            form_registry::instance().remove(t);
    }

    // The print of the state carries the dates and the key (the key
    // list's current row) in its header, and its marker.
    void print_header_carries_key_data()
    {
        // The layout is spelled out per row because it does not follow from the state by one
        // pattern: the incoming project and dossier layouts have a 1 in their names, the incoming
        // unit layout has none.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("header");
        // The two dates are the opening range under rule 1, which the test leaves unchanged.
        QTest::newRow("project in") << "kavon_auto_cardex_projeh" << 1 << "J1" << true << "kavon_AUTO_CARDEX_PROJEH1_REP"
                                    << QStringList{"J1", "پروژه 1", "1402/12/01", "1403/05/30"};
        QTest::newRow("contract out") << "kavon_auto_cardex_gharar" << 2 << "G1" << false << "kavon_AUTO_CARDEX_gharar_REP"
                                      << QStringList{"G1", "رضايي علي مهندس"};
        QTest::newRow("dossier in") << "kavon_auto_cardex_parvandeh" << 2 << "12" << true
                                    << "kavon_AUTO_CARDEX_parvandeh1_REP" << QStringList{"12", "پرونده الف"};
        QTest::newRow("person out") << "kavon_auto_cardex_file" << 0 << "سارا" << false << "kavon_AUTO_CARDEX_FILE_REP"
                                    << QStringList{"سارا"};
        QTest::newRow("unit in") << "kavon_auto_cardex_vahead" << 0 << "مالي" << true << "kavon_AUTO_CARDEX_vahead_REP"
                                 << QStringList{"مالي"};
        QTest::newRow("referral with action") << "kavon_auto_cardex_arja" << 0 << "مدير" << true
                                              << "kavon_AUTO_CARDEX_ARJA_REP" << QStringList{"مدير", "بررسي"};
    }

    void print_header_carries_key()
    {
        // The check reads the PDF through an external program, so without it the test is skipped
        // and not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text cannot be read here");
        QFETCH(QString, form);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(bool, incoming);
        QFETCH(QString, layout);
        QFETCH(QStringList, header);
        auto s = open(form);
        QVERIFY(choose_key(*s, column, key));
        if (!incoming)
            s->set_incoming(false);
        // action_box is null on screens without an action. Where there is one, it is filled and
        // fetched before printing, since the header is expected to show the action too.
        if (s->action_box()) {
            s->action_box()->setEditText(QStringLiteral("بررسي"));
            QVERIFY(s->fetch());
        }
        const book_print_decl* decl = nullptr;
        // Names are compared without regard to case. If no declaration matches, decl stays null
        // and the next check ends the test.
        for (const book_print_decl& d : automation_cardex_prints())
            if (d.form.compare(layout, Qt::CaseInsensitive) == 0)
                decl = &d;
        QVERIFY(decl);
        // A fixed print time keeps the output independent of the clock.
        report_context context = report_context::from_login(current_login(), QStringLiteral("1403/06/01 10:00"));
        context.layout_folder = dir_.path();
        // The print reads from the open screen, which s continues to own and which outlives the
        // print form.
        std::unique_ptr<print_form> print = book_print_form(*decl, kit::screen_view(s.get()), context);
        QVERIFY(print);
        const QString pdf = QDir(dir_.path()).filePath(QStringLiteral("cardex.pdf"));
        QVERIFY(export_pdf(*print->run(), pdf));
        QProcess p;
        // The final "-" sends the text to standard output, and -layout keeps the words roughly
        // where they stand on the page.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits at most 60 seconds; the output is read only after the program has finished.
        QVERIFY(p.waitForFinished(60000));
        const QString text = comparable(QString::fromUtf8(p.readAllStandardOutput()));
        // Both sides are folded by comparable before the search. A failure prints the expected
        // text and the first 2000 characters found.
        for (const QString& h : header)
            QVERIFY2(text.contains(comparable(h)), qPrintable(h + QStringLiteral(" not in:\n") + text.left(2000)));
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file and not in a header.
KAVON_DB_TEST_MAIN(tst_automation_cardex)
#include "tst_automation_cardex.moc"
