// The change of a person's code and name: every place moves, a person in a
// final document, a taken code or name and a stopped or failing change
// write nothing, and two stations never both move one person.

#include <QCheckBox>
#include <QLineEdit>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/usage_registry.h"
#include "parties/parties_usage.h"
#include "kit/opener.h"
#include "kit/change/code_change_form.h"
#include "kit/widgets/table_combo.h"
#include "parties/person_code_change.h"
#include "parties/person_renaming.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;

namespace {

QString fa_text(const char* text) { return QString::fromUtf8(text); }

// The direct calls of change_person_code and change_person_name in this suite all run under this
// one actor, so rows in carbar_control differ by their text and not by who made the change.
const companies::log_actor renaming_actor{1, QStringLiteral("admin"), 1};

} // namespace

// One connection and one set of tables serve the whole suite, and init puts the rows back before
// each test: persons 00012 (natural) and 00020 (legal) in company 1. A test that adds persons or
// documents therefore need not clean up, but one that alters the tables themselves has to restore
// them before it ends.
class tst_person_renaming : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    // Turns a query into one string per row so that a whole result can be compared at once. Cells
    // are trimmed and joined by a bar: company 1 with person 00045 reads "1|00045". A null and an
    // empty cell look the same, and an empty one still keeps its bars, as in "00020||...". Queries
    // that can return several rows need an ORDER BY, since the comparison depends on the order.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Adds a person to company 1. Kind 1 is a natural person with name and family filled; kind 2
    // is a legal person, whose whole name goes into family while name stays empty.
    void person(const QString& code, int kind, const QString& name, const QString& family)
    {
        test::insert_row(*conn_, QStringLiteral("file_person"),
                         {{"company", 1}, {"serial", code}, {"no_person", kind}, {"name", name}, {"family", family}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // The registration comes before the loop below, which reads the person domain to learn
        // which tables the change will write to.
        register_party_usage();
        // These are named by hand because the change or its checks touch them beside the
        // registered places: the code width, the list stamp, the log, the history and page rows,
        // and the line tables that decide whether a sale or stock document counts as final.
        QStringList tables{"file_setup", "tables_status", "carbar_control", "data_public", "file_sanad_save",
                           "stock_book_radif", "sale_book_radif"};
        // Several places can share a table, as sale_book does with person, person_sale and
        // person_sale3, so a table already in the list is not added again.
        for (const store::rewrite_place& p : store::usage_registry::domain(QStringLiteral("person")).rewrites())
            if (!tables.contains(p.table))
                tables << p.table;
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        // The width of 5 is what turns a typed "45" into 00045 and "12" into 00012. The codes
        // expected throughout the suite rest on this row.
        test::insert_row(*conn_, QStringLiteral("file_setup"), {{"company", 1}, {"serial_width", 5}});
        person(QStringLiteral("00012"), 1, fa_text("علي"), fa_text("رضايي"));
        person(QStringLiteral("00020"), 2, QString(), fa_text("شركت نمونه"));
        state_ = test::admin_session(conn_, 1, 1);
        dialogues_.start();
        // Questions are accepted unless a test says otherwise; an answer of 0 declines them, as
        // screen_run does.
        dialogues_.answer = 1;
    }

    void cleanup() { dialogues_.stop(); }

    // In the tables a working year fills with many rows, every column a
    // change of code rewrites leads an index of its own (after the
    // company): a column without one makes the change read the whole
    // table to find the few rows quoting the person.
    void rewritten_columns_have_an_index_data()
    {
        QTest::addColumn<QString>("table");
        for (const char* t : {"sale_book", "stock_book", "nagad_sanad", "nagad_sanad_radif", "kavon_sanad", "hasab_hasab",
                              "sale_request", "stock_request", "monshi_rozaneh", "telephone", "file_person", "file_person_tel"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void rewritten_columns_have_an_index()
    {
        QFETCH(QString, table);
        // The check reads the schema's definition of the table, not the database, so it needs no
        // rows.
        const table_def& def = schema::year().table(table);
        int columns = 0;
        for (const store::rewrite_place& p : store::usage_registry::domain(QStringLiteral("person")).rewrites()) {
            if (p.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            // Counted so that a table name with no registered place fails at the end, instead of
            // passing because the loop found nothing to check.
            ++columns;
            // An index serves the column when the column stands first, or second right after
            // company. An index on (company, person) passes for person; one on (company, serial,
            // person) does not, since serial stands between. The size test in the inner lambda
            // keeps a one-column index from being read past its end. An index with contains set is
            // not accepted, whatever its columns.
            const bool led = std::any_of(def.indexes.begin(), def.indexes.end(), [&](const index_def& i) {
                const QStringList& c = i.columns;
                const auto is = [&](int k, const QString& name) {
                    return c.size() > k && c.at(k).compare(name, Qt::CaseInsensitive) == 0;
                };
                return !i.contains && (is(0, p.column) || (is(0, QStringLiteral("company")) && is(1, p.column)));
            });
            QVERIFY2(led, qPrintable(table + QLatin1Char('.') + p.column));
        }
        QVERIFY(columns > 0);
    }

    // The screen: a legal person has no family box; a declined question
    // changes nothing; after a change the screen stays as it is and a second
    // click is refused, the new code now taken.
    void screen_run()
    {
        kit::code_change_form form(person_code_change(), state_);
        QVERIFY(form.code_mode()->isChecked());
        QVERIFY(form.choose(QStringLiteral("00020")));
        QCOMPARE(form.old_code()->text(), QStringLiteral("00020"));
        // For the legal person 00020 the one remaining box takes the whole name, hence 40
        // characters. Going back to 00012 must show the family box again and cut the name box to
        // 20, so the layout follows the person chosen and not the first one shown.
        QVERIFY(form.new_family()->isHidden());
        QCOMPARE(form.new_name()->maxLength(), 40);
        QVERIFY(form.choose(QStringLiteral("00012")));
        QVERIFY(!form.new_family()->isHidden());
        QCOMPARE(form.new_name()->maxLength(), 20);
        // The list shows the code beside the name under their headings;
        // the closed box shows the name.
        auto* list = qobject_cast<kit::table_combo*>(form.old_list());
        // The cast gives null if the list is some other widget; the check stops the test before
        // the pointer is used.
        QVERIFY(list);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), fa_text("سريال"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), fa_text("نام"));
        // The second cell joins family and name in that order, with a blank between, and the
        // closed box shows the same text.
        QCOMPARE(list->row(list->currentIndex()), (QStringList{QStringLiteral("00012"), fa_text("رضايي علي")}));
        QCOMPARE(form.old_list()->currentText(), fa_text("رضايي علي"));
        form.new_code()->setText(QStringLiteral("45"));
        // With the question declined, run returns false after exactly one dialogue, and both codes
        // are still in the table. The same typed code is then accepted, which shows that declining
        // left the form ready to run again.
        dialogues_.answer = 0;
        QVERIFY(!form.run());
        QCOMPARE(dialogues_.shown.size(), 1);
        QCOMPARE(dialogues_.shown.first(), renaming_texts::question);
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00012", "00020"}));
        dialogues_.answer = 1;
        QVERIFY(form.run());
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00020", "00045"}));
        // The box still holds 45, which pads to 00045, now the chosen person's own code. A
        // person's own code counts as taken, so the repeated click ends in a refusal and not in a
        // second change.
        QVERIFY(!form.run());
        QCOMPARE(dialogues_.shown.last(), renaming_texts::code_taken);
        // The person stays chosen under the new code: a name change next
        // finds it.
        QCOMPARE(form.old_code()->text(), QStringLiteral("00045"));
        // Switching the mode decides which change run carries out: from here the name boxes are
        // used, although the code box was filled before.
        form.name_mode()->click();
        QVERIFY(!form.code_mode()->isChecked());
        form.new_name()->setText(fa_text("علي"));
        form.new_family()->setText(fa_text("رضوي"));
        QVERIFY(form.run());
        QCOMPARE(rows("SELECT name, family FROM file_person WHERE serial = '00045'"), QStringList{fa_text("علي|رضوي")});
    }

    // The list holds every module's person columns and the person's own
    // lines, in order, each once.
    void rewrite_list()
    {
        QStringList order;
        for (const store::rewrite_place& p : store::usage_registry::domain(QStringLiteral("person")).rewrites())
            order << p.table + QLatin1Char('.') + p.column;
        // The total is pinned on purpose: registering or dropping a person column anywhere fails
        // here until the number is changed too, which makes the author look at the order checks
        // below as well.
        QCOMPARE(order.size(), 71);
        QCOMPARE(order.front(), QStringLiteral("sale_price.person"));
        // Columns that quote the person come before the person's own row, and the person's own
        // lines close the list.
        QVERIFY(order.indexOf("kavon_sanad.faras") < order.indexOf("file_person.serial"));
        QCOMPARE(order.mid(order.size() - 3),
                 (QStringList{"file_person_tel.serial", "file_person_member.serial", "file_person_part.serial"}));
        // removeDuplicates returns how many entries it took out, so 0 means no place is listed
        // twice. It alters the list, which is why it comes last.
        QCOMPARE(order.removeDuplicates(), 0);
    }

    // Without the right of the party settings the screen writes nothing.
    void needs_the_settings_right()
    {
        kit::code_change_form form(person_code_change(), state_);
        QVERIFY(form.choose(QStringLiteral("00012")));
        form.new_code()->setText(QStringLiteral("45"));
        // The gate closes file_setup alone and leaves other names open, so a refusal can come from
        // no other right.
        set_form_gate([](const QString& name) { return name != QLatin1String("file_setup"); });
        const bool done = form.run();
        // The gate is lifted before the result is checked. A failing QVERIFY returns from the test
        // at once, and a gate still in place would then refuse the later tests as well.
        set_form_gate({});
        QVERIFY(!done);
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00012", "00020"}));
    }

    // A code changed moves the person, every quoting row of this company,
    // its history, pages and files, stamps the person list and logs it.
    void code_moves_everywhere()
    {
        // The same rows go into companies 1 and 2 under the same code. The change is run for
        // company 1, so the second set shows whether a statement forgot to limit itself to the
        // company.
        for (const char* t : {"sale_book", "kavon_sanad", "telephone", "tolid_cloth_wash", "file_person_tel"})
            for (int company : {1, 2}) {
                QVariantMap v{{"company", company}};
                // kavon_sanad quotes a person in two columns, and both are filled to see both move
                // within one row.
                if (QLatin1String(t) == QLatin1String("kavon_sanad"))
                    v.insert("gir", "00012"), v.insert("faras", "00012");
                else if (QLatin1String(t) == QLatin1String("file_person_tel"))
                    v.insert("serial", "00012");
                else
                    v.insert("person", "00012");
                test::insert_row(*conn_, QLatin1String(t), v);
            }
        // Another person's row can quote the code too: 00030 names 00012 in person_sale. Its own
        // serial must stay while the quoted code becomes 00045.
        test::insert_row(*conn_, "file_person", {{"company", 1}, {"serial", "00030"}, {"no_person", 1}, {"person_sale", "00012"}});
        // These tables keep the code as a plain number, so 00012 is stored as 12 and must become
        // 45. The number alone does not identify the person: the row under no_sanad 13 moves,
        // while the one under 14 with the same 12 has to stay.
        test::insert_row(*conn_, "file_sanad_save", {{"company", 1}, {"no_sanad", 13}, {"sanad", 12}});
        test::insert_row(*conn_, "file_sanad_save", {{"company", 1}, {"no_sanad", 14}, {"sanad", 12}});
        test::insert_row(*conn_, "pictures", {{"company", 1}, {"no_sanad", 70}, {"sanad", 12}, {"radif", 1}});
        test::insert_row(*conn_, "data_public", {{"company", 1}, {"no_sanad", 13}, {"sanad", 12}, {"radif", 0}});

        // The old code is passed with blanks around it and still finds 00012; the new one is
        // passed short and is padded to 00045.
        const renaming_result r = change_person_code(*conn_, 1, QStringLiteral(" 00012 "), QStringLiteral("45"), renaming_actor);
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(rows("SELECT serial FROM file_person WHERE company = 1 ORDER BY serial"),
                 (QStringList{"00020", "00030", "00045"}));
        QCOMPARE(rows("SELECT person_sale FROM file_person WHERE serial = '00030'"), QStringList{"00045"});
        for (const char* t : {"sale_book", "telephone", "tolid_cloth_wash"})
            QCOMPARE(rows(QStringLiteral("SELECT company, person FROM %1 ORDER BY company").arg(QLatin1String(t))),
                     (QStringList{"1|00045", "2|00012"}));
        QCOMPARE(rows("SELECT company, gir, faras FROM kavon_sanad ORDER BY company"),
                 (QStringList{"1|00045|00045", "2|00012|00012"}));
        QCOMPARE(rows("SELECT company, serial FROM file_person_tel ORDER BY company"), (QStringList{"1|00045", "2|00012"}));
        QCOMPARE(rows("SELECT no_sanad, sanad FROM file_sanad_save ORDER BY no_sanad"), (QStringList{"13|45", "14|12"}));
        QCOMPARE(rows("SELECT sanad FROM pictures WHERE no_sanad = 70"), QStringList{"45"});
        QCOMPARE(rows("SELECT sanad FROM data_public"), QStringList{"45"});
        // Comparing the whole result with a single string also proves that the change wrote one
        // log row and no more, although it rewrote many tables. The text quotes both codes in
        // their padded form.
        QCOMPARE(rows("SELECT amal, attach FROM carbar_control"), QStringList{fa_text("تغيير|تغيير كد شخص از 00012 به 00045")});
        QCOMPARE(rows("SELECT count(*) FROM tables_status").value(0).toInt() > 0, true);
    }

    // A new name: a natural person's both names and initial, a legal
    // person's whole name, logged with the list's name.
    void name_changes()
    {
        // The blanks around both new names are cut before storing. The initial comes from the
        // family name, ك for كريمي, not from the first name حسن.
        QVERIFY(change_person_name(*conn_, 1, "00012", fa_text("رضايي علي"), fa_text(" حسن "), fa_text(" كريمي "), renaming_actor).done);
        // A legal person's new name arrives in the name argument but is stored in family, with
        // name left empty; the initial is then the first letter of that whole name.
        QVERIFY(change_person_name(*conn_, 1, "00020", fa_text("شركت نمونه"), fa_text("شركت تازه"), QString(), renaming_actor).done);
        QCOMPARE(rows("SELECT serial, name, family, char_name FROM file_person ORDER BY serial"),
                 (QStringList{fa_text("00012|حسن|كريمي|ك"), fa_text("00020||شركت تازه|ش")}));
        // The old name in the log is the text handed in by the caller, the one the list shows. For
        // the natural person the new side quotes the first name alone.
        QCOMPARE(rows("SELECT attach FROM carbar_control ORDER BY attach"),
                 (QStringList{fa_text("تغيير نام شخص از رضايي علي به حسن"), fa_text("تغيير نام شخص از شركت نمونه به شركت تازه")}));
    }

    // Refusals in their order, each with its text and box, nothing written.
    void refused_data()
    {
        QTest::addColumn<QString>("old_code");
        QTest::addColumn<QString>("typed");
        // The holder is the table that gets a blocking document, with an optional kind after a
        // colon: "nagad_sanad:4" means no_sanad 4. An empty holder adds no document, so the
        // refusal comes from the codes alone.
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("message");
        // The focus names the box the user should return to. It is empty when a document blocks
        // the change, since no other typed value would help.
        QTest::addColumn<QString>("focus");
        const QString none;
        QTest::newRow("no person") << "" << "45" << none << renaming_texts::person_missing << "file_list";
        QTest::newRow("no code") << "00012" << " " << none << renaming_texts::code_missing << "mfile";
        QTest::newRow("zeros") << "00012" << "000" << none << renaming_texts::code_missing << "mfile";
        QTest::newRow("not digits") << "00012" << "1.5" << none << renaming_texts::code_missing << "mfile";
        // 12 pads to 00012, the person's own code, and 20 in the next row pads to 00020, held by
        // the other person. Both get the same refusal, so the comparison is made on the padded
        // code and not on the typed text.
        QTest::newRow("own code") << "00012" << "12" << none << renaming_texts::code_taken << "mfile";
        QTest::newRow("clash") << "00012" << "20" << none << renaming_texts::code_taken << "mfile";
        QTest::newRow("approved request")
            << "00012" << "45" << "stock_request"
            << fa_text(" كد شخص در اسناد درخواست كالا و يا تاييد درخواست كالا در انبارداري داراي گردش ميباشد و تاييد شده است ... شماره درخواست  7")
            << "";
        QTest::newRow("final payment")
            << "00012" << "45" << "nagad_sanad"
            << fa_text(" كد شخص در اسناد نقدينگي .. پرداخت نقدي  داراي گردش ميباشد و قطعي شده است ... سند شماره  7") << "";
        QTest::newRow("final sale with lines")
            << "00012" << "45" << "sale_book"
            << fa_text(" كد شخص در اسناد فروش داراي گردش ميباشد و قطعي شده است ... سريال فروش شماره  7") << "";
        QTest::newRow("final cheque payment, kind 4")
            << "00012" << "45" << "nagad_sanad:4"
            << fa_text(" كد شخص در اسناد نقدينگي .. پرداخت چک داراي گردش ميباشد و قطعي شده است ... سند شماره  7") << "";
        QTest::newRow("final treasury kind without a text, general text")
            << "00012" << "45" << "nagad_sanad:12"
            << fa_text(" كد شخص در اسناد نقدينگي داراي گردش ميباشد و قطعي شده است ... سند شماره  7") << "";
        QTest::newRow("final stock issue")
            << "00012" << "45" << "stock_book:2"
            << fa_text(" كد شخص در اسناد صادره انبار داراي گردش ميباشد و قطعي شده است ... سند شماره  7") << "";
        QTest::newRow("final contract")
            << "00012" << "45" << "gharar_sanad"
            << fa_text(" كد شخص در اسناد قراردادها داراي گردش ميباشد و قطعي شده است ... شماره قرارداد  7") << "";
        // The message gives the register number, 9 from daftar_num, where the other documents give
        // their serial or number 7.
        QTest::newRow("archive letter, general text")
            << "00012" << "45" << "kavon_sanad"
            << fa_text(" كد شخص در اسناد کاونخانه داراي گردش ميباشد و قطعي شده است ... رديف دفتر شماره  9") << "";
    }
    void refused()
    {
        QFETCH(QString, old_code);
        QFETCH(QString, typed);
        QFETCH(QString, holder);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The kind is read before holder is cut down to the table name, because the next line
        // removes it. Without a colon the section is empty and toInt gives 0, which the treasury
        // branch below turns into kind 2, the cash payment.
        const int kind = holder.section(u':', 1).toInt();
        holder = holder.section(u':', 0, 0);
        if (holder == "stock_request")
            test::insert_row(*conn_, holder, {{"company", 1}, {"serial", 7}, {"person_ok", "00012"}, {"tayid", 1}});
        else if (holder == "nagad_sanad")
            test::insert_row(*conn_, holder,
                             {{"company", 1}, {"serial", 7}, {"no_sanad", kind ? kind : 2}, {"person", "00012"}, {"final", 1}});
        else if (holder == "stock_book") {
            test::insert_row(*conn_, holder, {{"company", 1}, {"serial", 7}, {"no_sanad", kind}, {"person", "00012"}, {"final", 1}});
            // A final stock document blocks only once it has a line, so the row in stock_book
            // alone would let the change through.
            test::insert_row(*conn_, "stock_book_radif", {{"company", 1}, {"serial", 7}, {"no_sanad", kind}});
        } else if (holder == "gharar_sanad")
            test::insert_row(*conn_, holder, {{"company", 1}, {"number", 7}, {"person", "00012"}, {"final", 1}});
        else if (holder == "sale_book") {
            // A final sale without lines does not count; with a line it does.
            test::insert_row(*conn_, holder, {{"company", 1}, {"serial", 6}, {"no_sanad", 1}, {"person", "00012"}, {"final", 1}});
            // Sale 6 stays without a line and sale 7 gets one. The expected message names 7, so
            // the search must pass over 6 and not stop at the first final sale it meets.
            test::insert_row(*conn_, holder, {{"company", 1}, {"serial", 7}, {"no_sanad", 1}, {"person", "00012"}, {"final", 1}});
            test::insert_row(*conn_, "sale_book_radif", {{"company", 1}, {"serial", 7}, {"no_sanad", 1}});
        } else if (holder == "kavon_sanad")
            test::insert_row(*conn_, holder,
                             {{"company", 1}, {"no_sanad", 4}, {"daftar_num", 9}, {"faras", "00012"}, {"final", 1}});
        const renaming_result r = change_person_code(*conn_, 1, old_code, typed, renaming_actor);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00012", "00020"}));
        QCOMPARE(rows("SELECT count(*) FROM carbar_control"), QStringList{"0"});
        // A document that blocks the code blocks the name with the same message. The rows with an
        // empty holder are left out, as their refusals concern the typed code, which a name change
        // does not have; those with a kind are checked for the code alone.
        if (!holder.isEmpty() && !kind) {
            const renaming_result n = change_person_name(*conn_, 1, old_code, QString(), fa_text("حسن"), QString(), renaming_actor);
            QCOMPARE(n.message, message);
            QCOMPARE(rows("SELECT name FROM file_person WHERE serial = '00012'"), QStringList{fa_text("علي")});
        }
    }

    // A sale or a stock document counts only when it is final and has a
    // line: a final one without lines and one with lines that is not final
    // leave the person free, until the final one gets a line.
    void final_document_needs_a_line_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("sale") << "sale_book" << "sale_book_radif"
                              << fa_text(" كد شخص در اسناد فروش داراي گردش ميباشد و قطعي شده است ... سريال فروش شماره  6");
        QTest::newRow("stock receipt") << "stock_book" << "stock_book_radif"
                                       << fa_text(" كد شخص در اسناد وارده انبار داراي گردش ميباشد و قطعي شده است ... سند شماره  6");
    }
    void final_document_needs_a_line()
    {
        QFETCH(QString, table);
        QFETCH(QString, lines);
        QFETCH(QString, message);
        // Document 6 is final but has no line, document 8 has a line but is not final. Each meets
        // half of the condition, so a check that mixed the two documents would wrongly find the
        // person in use.
        test::insert_row(*conn_, table, {{"company", 1}, {"serial", 6}, {"no_sanad", 1}, {"person", "00012"}, {"final", 1}});
        test::insert_row(*conn_, table, {{"company", 1}, {"serial", 8}, {"no_sanad", 1}, {"person", "00012"}, {"final", 0}});
        test::insert_row(*conn_, lines, {{"company", 1}, {"serial", 8}, {"no_sanad", 1}});
        QCOMPARE(person_final_use(*conn_, 1, "00012"), std::optional<QString>());
        // The line for 6 is the single thing added, and it alone turns the answer from nothing to
        // the message naming 6.
        test::insert_row(*conn_, lines, {{"company", 1}, {"serial", 6}, {"no_sanad", 1}});
        QCOMPARE(person_final_use(*conn_, 1, "00012"), std::optional<QString>(message));
        // The same documents mean nothing to company 2, although the code is the same.
        QCOMPARE(person_final_use(*conn_, 2, "00012"), std::optional<QString>());
    }

    // A name refused: empty, or held by any person.
    void name_refused()
    {
        QCOMPARE(change_person_name(*conn_, 1, "00012", {}, " ", {}, renaming_actor).message, renaming_texts::name_missing);
        // The name given is the one 00012 already has: a person's own unchanged name is refused as
        // taken, like an own code.
        QCOMPARE(change_person_name(*conn_, 1, "00012", {}, fa_text("علي"), fa_text("رضايي"), renaming_actor).message, renaming_texts::name_taken);
        QCOMPARE(change_person_name(*conn_, 1, "00020", {}, fa_text("شركت نمونه"), {}, renaming_actor).message, renaming_texts::name_taken);
        QCOMPARE(rows("SELECT count(*) FROM carbar_control"), QStringList{"0"});
    }

    // Stopped at the question, or failing on a statement: nothing moves.
    void stop_and_failure_change_nothing()
    {
        test::insert_row(*conn_, "telephone", {{"company", 1}, {"person", "00012"}});
        // The last argument is the question asked before writing. Answering false is a stop and
        // not an error, so the result carries an empty message.
        QCOMPARE(change_person_code(*conn_, 1, "00012", "45", renaming_actor, [] { return false; }).message, QString());
        // tolid_cloth_wash is among the tables the change writes to, so dropping it makes a
        // statement fail in the middle of the work. The checks at the end then show that what was
        // written before the failure was taken back.
        conn_->exec("DROP TABLE tolid_cloth_wash");
        QVERIFY_THROWS_EXCEPTION(db_error, change_person_code(*conn_, 1, "00012", "45", renaming_actor));
        // The dropped table has to return, as later tests fill it. The full list of tables is read
        // before create is called for this one alone, and adopt then hands that list back to the
        // fixture.
        const QStringList all = fixture_.tables();
        fixture_.create(*conn_, {QStringLiteral("tolid_cloth_wash")});
        fixture_.adopt(*conn_, all);
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00012", "00020"}));
        QCOMPARE(rows("SELECT person FROM telephone"), QStringList{"00012"});
        QCOMPARE(rows("SELECT count(*) FROM carbar_control"), QStringList{"0"});
    }

    // The typed code as the change keeps it.
    void typed_code_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("padded") << "12" << "00012";
        QTest::newRow("blanks around") << " 7 " << "00007";
        // The width pads short codes but does not cut long ones: seven digits stay seven at width
        // 5.
        QTest::newRow("wider than the width") << "1234567" << "1234567";
        QTest::newRow("a decimal") << "1.5" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("zeros") << "00000" << "";
    }
    void typed_code()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The width is passed in directly, so file_setup plays no part here. An empty result
        // stands for a code that cannot be used, which change_person_code reports as missing.
        QCOMPARE(typed_person_code(typed, 5), kept);
    }

    // One person quoted in every place of the rewrite list and in its own
    // lines: afterwards every place holds the new code and none the old;
    // another company's rows stay.
    void every_place_moves()
    {
        const auto& places = store::usage_registry::domain(QStringLiteral("person")).rewrites();
        // One counter per table, since several places share a table and their rows must not meet
        // on a document number.
        QHash<QString, int> numbered;
        for (const store::rewrite_place& p : places) {
            // The person's own row already exists from init; a second one with serial 00012 in
            // company 1 would be a duplicate of it.
            if (p.table == QLatin1String("file_person") && p.column == QLatin1String("serial"))
                continue;
            for (int company : {1, 2}) {
                QVariantMap v{{"company", company}, {p.column, "00012"}};
                // Each row its own document number, where the table keys by one.
                for (const char* key : {"daftar_num", "serial", "number", "radif"})
                    if (p.column != QLatin1String(key) && schema::year().table(p.table).column(QLatin1String(key)))
                        v.insert(QLatin1String(key), ++numbered[p.table]);
                // Here serial is a person's code, so it replaces the number set by the loop above:
                // 00091 for company 1 and 00092 for company 2.
                if (p.table == QLatin1String("file_person"))
                    v.insert("serial", QStringLiteral("0009%1").arg(company));
                test::insert_row(*conn_, p.table, v);
            }
        }
        const renaming_result r = change_person_code(*conn_, 1, "00012", "45", renaming_actor);
        QVERIFY2(r.done, qPrintable(r.message));
        for (const store::rewrite_place& p : places) {
            const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND company = ?").arg(p.table, p.column);
            // Each inserted row quotes the person in one column, so exactly one row per place must
            // hold the new code. More would mean that a neighbouring column was overwritten, and
            // none that the place was missed.
            QVERIFY2(conn_->scalar(sql, {"00045", 1}).toInt() == 1, qPrintable(p.table + u'.' + p.column));
            QVERIFY2(conn_->scalar(sql, {"00012", 1}).toInt() == 0, qPrintable(p.table + u'.' + p.column));
            // Company 2 keeps its one row per place. The exception is file_person.serial, where 0
            // is right: no person 00012 was ever added to company 2.
            QVERIFY2(conn_->scalar(sql, {"00012", 2}).toInt() == (p.column == QLatin1String("serial") && p.table == QLatin1String("file_person") ? 0 : 1),
                     qPrintable(p.table + u'.' + p.column));
        }
        // The usage search must agree with the counts: the old code is free again, and the new one
        // is found in use.
        QCOMPARE(store::first_use(*conn_, QStringLiteral("person"), QStringLiteral("00012"), 1), std::nullopt);
        QVERIFY(store::first_use(*conn_, QStringLiteral("person"), QStringLiteral("00045"), 1).has_value());
    }

    // The columns of one table are moved together: in each row only the
    // columns holding the old code change, whichever of them it is.
    void columns_of_one_row_move_alone()
    {
        const auto sale = [&](int serial, const char* person, const char* seller, const char* agent) {
            test::insert_row(*conn_, QStringLiteral("sale_book"),
                             {{"company", 1}, {"serial", serial}, {"person", person}, {"person_sale", seller}, {"person_sale3", agent}});
        };
        // Row 1 holds the code in two of the three columns, row 2 in the middle one, row 3 in
        // none. An update that set all columns of a matching row would turn the 00020 in row 1
        // into 00045.
        sale(1, "00012", "00020", "00012");
        sale(2, "00020", "00012", "");
        sale(3, "00020", "00020", "00020");
        const renaming_result r = change_person_code(*conn_, 1, "00012", "45", renaming_actor);
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(rows("SELECT serial, person, person_sale, person_sale3 FROM sale_book ORDER BY serial"),
                 (QStringList{"1|00045|00020|00045", "2|00020|00045|", "3|00020|00020|00020"}));
    }

    // A stop asked at the fortieth place, as at any other, leaves every
    // place and the log as they were.
    void stop_at_place_forty()
    {
        test::insert_row(*conn_, "telephone", {{"company", 1}, {"person", "00012"}});
        // sale_price.person is the first place of the rewrite list, so it has already been
        // rewritten when the stop comes at 40. Finding 00012 there afterwards proves a rollback
        // and not merely that the work never got so far.
        test::insert_row(*conn_, "sale_price", {{"company", 1}, {"person", "00012"}});
        struct stopping : work_progress {
            void advance(qint64 units) override
            {
                // The base class counts first, so the test below sees the total with this step
                // included and asks for the stop as soon as it reaches 40.
                work_progress::advance(units);
                if (now().done >= 40)
                    ask_stop();
            }
        } progress;
        QVERIFY_THROWS_EXCEPTION(work_stopped, change_person_code(*conn_, 1, "00012", "45", renaming_actor, {}, progress));
        // Exactly 40 means that the change notices the request before it goes on to a further
        // place. With 71 places in the list, the stop falls well inside the work.
        QCOMPARE(progress.now().done, 40);
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00012", "00020"}));
        QCOMPARE(rows("SELECT person FROM telephone"), QStringList{"00012"});
        QCOMPARE(rows("SELECT person FROM sale_price"), QStringList{"00012"});
        QCOMPARE(rows("SELECT count(*) FROM carbar_control"), QStringList{"0"});
    }

    // Choosing a person empties the new code and both new names: a family
    // name alone is changed only with the first name typed again, and the
    // next person chosen starts from empty boxes too.
    void chosen_person_starts_empty()
    {
        kit::code_change_form form(person_code_change(), state_);
        QVERIFY(form.choose(QStringLiteral("00012")));
        for (QLineEdit* box : {form.new_code(), form.new_name(), form.new_family()})
            QCOMPARE(box->text(), QString());
        form.name_mode()->click();
        // Only the family name is typed. The empty first name is reported as missing and is not
        // filled in from the stored one, so the row stays as it was.
        form.new_family()->setText(fa_text("رضوي"));
        QVERIFY(!form.run());
        QCOMPARE(dialogues_.shown.last(), renaming_texts::name_missing);
        QCOMPARE(rows("SELECT name, family FROM file_person WHERE serial = '00012'"), QStringList{fa_text("علي|رضايي")});
        form.new_name()->setText(fa_text("علي"));
        QVERIFY(form.run());
        QCOMPARE(rows("SELECT name, family FROM file_person WHERE serial = '00012'"), QStringList{fa_text("علي|رضوي")});
        // A family name left empty keeps the stored one.
        QVERIFY(change_person_name(*conn_, 1, "00012", {}, fa_text("رضا"), QString(), renaming_actor).done);
        QCOMPARE(rows("SELECT name, family FROM file_person WHERE serial = '00012'"), QStringList{fa_text("رضا|رضوي")});
        // The text is typed but not run, so that choosing the next person has something to clear.
        form.new_name()->setText(fa_text("حسن"));
        QVERIFY(form.choose(QStringLiteral("00020")));
        QCOMPARE(form.new_name()->text(), QString());
        QVERIFY(form.new_family()->isHidden());
    }

    // The list names the persons in the order of their names, whatever
    // their codes.
    void list_in_name_order_data()
    {
        QTest::addColumn<QStringList>("families");   // given to 00030, 00031, 00032
        QTest::addColumn<QStringList>("codes");      // the list's codes in order
        // The families go to 00030, 00031 and 00032 in turn, so احمدي has 00031 and leads the
        // list. رضايي (00012) and شركت نمونه (00020) from init follow, then مرادي (00032) and يزدي
        // (00030). Sorting by code would give 00012 first.
        QTest::newRow("codes against names") << QStringList{fa_text("يزدي"), fa_text("احمدي"), fa_text("مرادي")}
                                             << QStringList{"00031", "00012", "00020", "00032", "00030"};
        QTest::newRow("names as the codes") << QStringList{fa_text("آذري"), fa_text("باقري"), fa_text("تهراني")}
                                            << QStringList{"00030", "00031", "00032", "00012", "00020"};
    }
    void list_in_name_order()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, codes);
        // The persons are added before the form is built, as legal ones, so that the family alone
        // is the name they are sorted by.
        for (int i = 0; i < families.size(); ++i)
            person(QStringLiteral("0003%1").arg(i), 2, QString(), families.at(i));
        kit::code_change_form form(person_code_change(), state_);
        auto* list = qobject_cast<kit::table_combo*>(form.old_list());
        QVERIFY(list);
        QStringList shown;
        for (int r = 0; r < list->row_count(); ++r)
            shown << list->row(r).value(0);
        QCOMPARE(shown, codes);
    }

    // Two stations moving one person: the first moves it, the second,
    // waiting on the lock, finds it gone and writes nothing.
    void two_stations_one_person()
    {
        test::insert_row(*conn_, "telephone", {{"company", 1}, {"person", "00012"}});
        QString failure;
        renaming_result mine;
        renaming_result theirs;
        {
            // The outer transaction keeps the first change uncommitted, and its locks held, while
            // the second station starts. Without it the first change would be complete before the
            // second began, and nothing would be tested about waiting.
            transaction tx(*conn_);
            mine = change_person_code(*conn_, 1, "00012", "45", renaming_actor);
            // The lambda runs on the other thread with a connection of its own and writes to
            // theirs and failure, so both are declared outside the block and read only after the
            // wait has ended.
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = change_person_code(conn2, 1, "00012", "46", renaming_actor);
            });
            // The commit has to come before the wait: the other station may be waiting for locks
            // this thread holds, and waiting for it first would block until the 60 seconds ran
            // out.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.done, qPrintable(mine.message));
        QVERIFY(!theirs.done);
        // The second station asked for 46 but searched for 00012, which the commit had already
        // turned into 00045. Its answer is therefore a missing person, not a taken code, and the
        // single log row belongs to the first change.
        QCOMPARE(theirs.message, renaming_texts::person_missing);
        QCOMPARE(rows("SELECT serial FROM file_person ORDER BY serial"), (QStringList{"00020", "00045"}));
        QCOMPARE(rows("SELECT person FROM telephone"), QStringList{"00045"});
        QCOMPARE(rows("SELECT count(*) FROM carbar_control"), QStringList{"1"});
    }
};

KAVON_DB_TEST_MAIN(tst_person_renaming)
#include "tst_person_renaming.moc"
