/*
 * Tests the master data lists against a test database: what an editor loads, refuses, writes and
 * leaves alone. Qt Test runs initTestCase once to open the connection that the tests share, then
 * init before each test function and each data row, so they start from wiped tables. The usual
 * path is to insert rows with plain SQL, drive a list_editor through load, replace_rows and save,
 * and read the tables back with SQL, so that the editor is not checked against itself. A slot
 * ending in _data fills the table that its namesake reads with QFETCH, one run per row.
 */
#include <QApplication>
#include <QTest>
#include <QThread>

#include "database/connection.h"
#include "database/dialect.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"
#include "masterdata/lists/list_editor_model.h"
#include "services/data/pick_lists.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {

// A stored row with its columns as text, whichever of the two tables it came from. A NULL number
// is held as the text <null>, so a check can tell it from an empty string.
struct stored_row {
    QString name;
    QString radif;
    QString number;
};

// Persian literals go through UTF-8 here. Their letters must be kept exactly as typed, because
// Arabic and Persian kaf and yeh are different characters to the comparisons below.
QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

class tst_lists : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;
    // Declared after conn, so it is destroyed first, while the connection it was created on still
    // exists.
    test::tables_fixture fixture_;

    // Turns a form name into its definition. QVERIFY cannot be used in a function that returns a
    // value, so an unknown name ends the run through qFatal and the dereference below never sees
    // null.
    const list_definition& list(const QString& form)
    {
        const list_definition* d = find_list(form);
        if (!d)
            qFatal("unknown list %s", qPrintable(form));
        return *d;
    }

    void clear()
    {
        fixture_.wipe();
    }

    // A row written by some other writer, as stored.
    void put(const list_definition& d, int company, const QString& name, const QString& code = {}, int code_of_list = -1)
    {
        // A negative code_of_list means the list's own code. Another value plants a row in the
        // same table under a different list, to show that load and save leave it alone.
        const int c = code_of_list < 0 ? d.code : code_of_list;
        if (d.store == list_store::list_desc)
            conn->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, ?, 0)"),
                       {c, name, company});
        else if (d.radif == radif_policy::code_column)
            conn->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company) VALUES (?, ?, ?, ?)"),
                       {code, name, c, company});
        else
            conn->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES ('0', ?, ?, ?, ?)"),
                       {name, c, company, code.isNull() ? QVariant() : QVariant(code)});
    }

    // The company's stored list, ordered by radif then name as text.
    std::vector<stored_row> stored(const list_definition& d, int company)
    {
        // list_desc is read with a constant NULL in third place, so both queries give three
        // columns and the loop below needs no case for the table.
        const QString sql = d.store == list_store::list_desc
            ? QStringLiteral("SELECT explain, radif, NULL FROM list_desc WHERE code = ? AND company = ? ORDER BY radif, explain")
            : QStringLiteral("SELECT explain, radif, number FROM list_group WHERE code = ? AND company = ? ORDER BY radif, explain");
        std::vector<stored_row> out;
        for (const QVariantList& r : conn->rows(sql, {d.code, company}))
            out.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).isNull() ? QStringLiteral("<null>") : r.at(2).toString()});
        return out;
    }

    // Counts one company's rows of one list straight from the table, without the editor. The table
    // name cannot be a bound parameter, so it is put into the text, while code and company are
    // bound.
    int count(const list_definition& d, int company)
    {
        return conn->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE code = ? AND company = ?").arg(d.store_name()),
                            {d.code, company}).toInt();
    }

private slots:
    void initTestCase()
    {
        // The connection has to exist before the fixture, which creates its tables on it.
        conn = test::fresh_database();
        fixture_.create(*conn, {"list_group", "list_desc", "stock_in_out", "stock_setup", "person_person",
                                "tables_status"});
    }

    // The absolute counts in the tests rely on this. A row left by an earlier run would, for
    // example, turn the expected three stored rows into four.
    void init() { clear(); }

    void the_table_holds_every_list_screen_once()
    {
        // These totals are fixed on purpose: adding or removing a list screen means changing 64
        // here, and 13 below if it is a dialog.
        QCOMPARE(list_definitions().size(), size_t(64));
        QSet<QString> forms;
        // Uniqueness is tested on table and code together, so the same code may appear once in
        // list_group and once in list_desc. Two screens sharing both would overwrite each other's
        // rows, since a save replaces the whole list.
        QSet<QPair<int, int>> lists;
        int dialogs = 0;
        for (const list_definition& d : list_definitions()) {
            forms.insert(QString::fromLatin1(d.form));
            lists.insert({int(d.store), d.code});
            dialogs += d.window == window_kind::dialog;
        }
        QCOMPARE(forms.size(), 64);
        QCOMPARE(lists.size(), 64);
        QCOMPARE(dialogs, 13);
        // Each opener must name a form that find_list knows. The form is passed as the failure
        // message, so a broken opener is identified.
        for (const list_opener& o : list_openers())
            QVERIFY2(find_list(QString::fromLatin1(o.form)), o.form);
    }

    // Every list screen: load order, what the save writes (radif, code,
    // trimmed names, blank rows skipped, the whole list replaced, nothing of
    // another company or list touched) and the duplicate refusals.
    void every_list_loads_saves_and_refuses_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("order");        // "name": by name; "code": by code, then name
        // The edited grid is a name with code 2, a blank row, and a name with code 1. "0,2" is the
        // row's place counted from zero with the blank included, "1,3" the same counted from one,
        // "2,1" the trimmed code itself, and "0,0" or "1,1" one fixed value for both rows.
        QTest::addColumn<QString>("radif");        // radif of the two stored rows of the edited grid
        QTest::addColumn<QString>("code_store");   // where the code lives: "number", "radif" or none
        QTest::addColumn<QString>("name_refusal");
        QTest::addColumn<QString>("code_refusal");
        const auto row = [](const char* form, const char* order, const char* radif, const char* code_store,
                            const char* name_refusal, const char* code_refusal) {
            // The form name is also the row's tag, so a failure names its list and one list can be
            // run alone. The refusals are Persian and need fromUtf8; the other columns are plain
            // ASCII.
            QTest::newRow(form) << QString::fromLatin1(form) << QString::fromLatin1(order) << QString::fromLatin1(radif)
                                << QString::fromLatin1(code_store) << QString::fromUtf8(name_refusal)
                                << QString::fromUtf8(code_refusal);
        };
        // The 63 rows from here on cover the lists that can be saved. list_in_out is absent
        // because it is never written, and has a test of its own.
        row("list_tabag_center", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_group_center", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_tabag_projeh", "name", "1,3", "", "نام تکراري وارد شده است", "");
        row("list_group_projeh", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_onvan_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_tabag_file", "name", "1,1", "", "نام تکراري وارد شده است", "");
        row("list_faliat_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_artabat_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_city_file", "code", "0,2", "number", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_ostan_file", "code", "0,2", "number", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_bakhsh_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_mahal_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_samat_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_shogl_file", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_tabag_part", "code", "2,1", "radif", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_group_part", "code", "2,1", "radif", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_station_sale", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_country", "name", "0,0", "", "نام تکراري وارد شده است", "");
        // Having a code does not decide the order: this list and list_unit_part2 keep codes in
        // number but load by name, while list_city_file loads by code.
        row("list_unit_part", "name", "0,2", "number", "نام تکراري وارد شده است", "کد تکراري وارد شده است");
        row("list_dollar", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_hasab_collection", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_stock_request", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_morsal", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_nameh", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_tabag_kavon", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_olaviat", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_vahead", "code", "0,2", "number", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_moavan", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_adareh", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_shoab", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_building", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_room", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_amval_situation", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_amval_shakhas", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_tabag_kavon_sanad", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_group_kavon_sanad", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_group1_part", "code", "2,1", "radif", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_group2_part", "code", "2,1", "radif", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_lavazam", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_write", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_film", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_sharakat", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_ghanar", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_no_pardakhat", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_result_monshi", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_shakhes_file", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_bakhsh_film", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_mahal_film", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_mahdod_film", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_amval_person", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_mantageh_file", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_nahiyeh_file", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_gharar_kasr", "name", "0,0", "", "نام تکراري وارد شده است", "");
        row("list_vahead_out", "code", "0,0", "number", "نام تکراري ميباشد", "کد تکراري ميباشد");
        row("list_unit_part2", "name", "0,2", "number", "نام تکراري وارد شده است", "کد تکراري وارد شده است");
        row("list_mozoh_nameh", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_arja_nameh", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_copy_nameh", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_aghdam_nameh", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_mozoh_gharar", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_baygan_place", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_desc_zamaem", "name", "0,2", "", "نام تکراري وارد شده است", "");
        row("list_aghdam", "name", "0,2", "", "نام تکراري وارد شده است", "");
    }

    void every_list_loads_saves_and_refuses()
    {
        QFETCH(QString, form);
        QFETCH(QString, order);
        QFETCH(QString, radif);
        QFETCH(QString, code_store);
        QFETCH(QString, name_refusal);
        QFETCH(QString, code_refusal);
        const list_definition& d = list(form);
        const bool has_code = !code_store.isEmpty();
        // The definition must agree with the table above on whether the list has codes, because
        // the checks that follow branch on has_code.
        QCOMPARE(d.has_code(), has_code);

        // Load: stored out of order, with a row of another company and of another list.
        put(d, 1, u("پ"), QStringLiteral("2"));
        // The codes are given even for lists without them, where they land in the number column of
        // list_group. The save must then leave NULL there, which shows that the rows were written
        // anew and not updated.
        put(d, 1, u("ب"), QStringLiteral("10"));
        put(d, 1, u("ت"), QStringLiteral("1"));
        put(d, 2, u("ج"), QStringLiteral("3"));
        put(d, 1, u("ح"), QStringLiteral("4"), d.code + 1000);
        list_editor editor(d, *conn, 1);
        editor.load();
        QStringList names;
        for (const list_entry& e : editor.rows())
            names << e.name;
        // The expected name order is Persian, not by character value: پ is U+067E and would sort
        // after ت, U+062A, in a plain string comparison.
        if (order == QLatin1String("name") || !has_code)
            QCOMPARE(names, (QStringList{u("ب"), u("پ"), u("ت")}));
        else   // codes as text: "1" < "10" < "2"
            QCOMPARE(names, (QStringList{u("ت"), u("ب"), u("پ")}));

        // Duplicates: the same name is refused, nothing is written.
        editor.replace_rows({{u("کتابی"), QStringLiteral("5")}, {u("کتابی"), QStringLiteral("6")}});
        list_save_result r = editor.save();
        QCOMPARE(r.outcome, list_save_result::refused);
        // Only the start is compared, because what follows the sentence differs between lists:
        // some go on in the same line, others quote the repeated value. duplicate_rules checks
        // whole messages.
        QVERIFY2(r.message.startsWith(QLatin1Char(' ') + name_refusal), qPrintable(r.message));
        // The three rows planted for this company are still there, so the refusal left the stored
        // list as it was.
        QCOMPARE(count(d, 1), 3);
        if (has_code) {
            // The names differ here, so only the shared code 7 can cause the refusal.
            editor.replace_rows({{u("الف"), QStringLiteral("7")}, {u("ب"), QStringLiteral("7")}});
            r = editor.save();
            QCOMPARE(r.outcome, list_save_result::refused);
            QVERIFY2(r.message.startsWith(QLatin1Char(' ') + code_refusal), qPrintable(r.message));
        }
        // Two empty codes and two empty names are no repeats.
        editor.replace_rows({{u("الف"), {}}, {u("ب"), {}}, {QString(), {}}, {QString(), {}}});
        QCOMPARE(duplicate_refusal(d, editor.rows()), QString());

        // Save: a name, a blank row (its place still counts), a name; the whole list is replaced.
        editor.replace_rows({{u("  الف  "), QStringLiteral(" 2 ")}, {QStringLiteral("   "), QStringLiteral("9")},
                             {u("ب"), QStringLiteral("1")}});
        // Read just before the save that should succeed. No save has succeeded in this run yet, so
        // a change seen afterwards can only come from that one.
        const QString before = table_change_time(*conn, routines_name(d), 1);
        r = editor.save();
        QCOMPARE(r.outcome, list_save_result::saved);
        QCOMPARE(r.notice.isEmpty(), d.notice == save_notice::none);
        const std::vector<stored_row> rows = stored(d, 1);
        // The blank row is dropped although it carries code 9: the name alone decides whether a
        // row is stored.
        QCOMPARE(rows.size(), size_t(2));
        const QStringList radifs = radif.split(QLatin1Char(','));
        // ordered by radif then name: find each by name
        for (const stored_row& s : rows) {
            // The name was typed with blanks on both sides, so matching it exactly also proves
            // that it was trimmed.
            const bool first = s.name == u("الف");
            QVERIFY2(first || s.name == u("ب"), qPrintable(s.name));
            QCOMPARE(s.radif, radifs.at(first ? 0 : 1));
            // The code " 2 " must be stored as "2". Lists that keep no code in number must have
            // NULL there, including those that keep it in radif; list_desc is left out because its
            // third column is always NULL in stored().
            if (code_store == QLatin1String("number"))
                QCOMPARE(s.number, first ? QStringLiteral("2") : QStringLiteral("1"));
            else if (d.store == list_store::list_group)
                QCOMPARE(s.number, QStringLiteral("<null>"));
        }
        // The whole-list replacement must stay within its company and code: company 2 keeps its
        // row, and so does the list at code + 1000.
        QCOMPARE(count(d, 2), 1);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE code = ?").arg(d.store_name()), {d.code + 1000}).toInt(), 1);
        QVERIFY(table_change_time(*conn, routines_name(d), 1) != before);

        // An empty grid empties the list.
        editor.replace_rows({{QStringLiteral(" "), {}}});
        // A grid with nothing to store is a valid save, not a refusal: the company's old rows go
        // and no new ones come.
        QCOMPARE(editor.save().outcome, list_save_result::saved);
        QCOMPARE(count(d, 1), 0);
        QCOMPARE(count(d, 2), 1);
    }

    void duplicate_rules_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("refusal");
        // These are compared in full, leading and trailing blanks included. The wording mixes
        // Persian and Arabic kaf, so retyping it on another keyboard layout can break the match.
        const QString names_entered = u(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
        const QString name_is = u(" نام تکراري ميباشد ..... ذخيره امكان پذير نيست ");
        const QString code_is = u(" کد تکراري ميباشد ..... ذخيره امكان پذير نيست ");
        const QStringList none;
        // Names are compared as typed, before the trimming that the save applies.
        QTest::newRow("a trailing blank makes another name") << "list_onvan_file" << QStringList{"a", "a "} << none << QString();
        QTest::newRow("case counts") << "list_onvan_file" << QStringList{"Abc", "aBC"} << none << QString();
        QTest::newRow("Arabic and Persian kaf differ")
            << "list_arja_nameh" << QStringList{u("كتابخانه"), u("کتابخانه")} << none << QString();
        QTest::newRow("Arabic and Persian yeh differ")
            << "list_onvan_file" << QStringList{u("مدير"), u("مدیر")} << none << QString();
        QTest::newRow("the same name repeats") << "list_arja_nameh" << QStringList{u("دفتر"), u("دفتر")} << none << names_entered;
        // Two blanks count as a name when looking for repeats, although the save would skip such a
        // row. Only a truly empty name is exempt, as the next case shows.
        QTest::newRow("the same run of blanks repeats") << "list_onvan_file" << QStringList{"  ", "x", "  "} << none << names_entered;
        QTest::newRow("empty rows are no repeats") << "list_onvan_file" << QStringList{"", "", "x"} << none << QString();
        QTest::newRow("other letters differ") << "list_onvan_file" << QStringList{u("ب"), u("پ")} << none << QString();
        // Row 0 shares code 1 with row 2, and row 1 shares the name y with row 3. Row 0 comes
        // first, so the code is reported; checking all names before all codes would give the name
        // message instead.
        QTest::newRow("first row with a repeat decides")
            << "list_city_file" << QStringList{"x", "y", "z", "y"} << QStringList{"1", "2", "1", "3"} << code_is;
        QTest::newRow("same row: name before code")
            << "list_city_file" << QStringList{"x", "x"} << QStringList{"1", "1"} << name_is;
        // For this list the code is tested before the name within a row, the reverse of
        // list_city_file above with the same input.
        QTest::newRow("item class: code before name")
            << "list_tabag_part" << QStringList{"x", "x"} << QStringList{"1", "1"} << code_is;
        // The code-first rule holds only within a row. The name x repeats from row 0 and code 2
        // from row 1, so the name is reported.
        QTest::newRow("item class: the earlier repeat wins")
            << "list_tabag_part" << QStringList{"x", "y", "x", "z"} << QStringList{"1", "2", "3", "2"} << name_is;
        QTest::newRow("empty codes are no repeats")
            << "list_vahead" << QStringList{"x", "y"} << QStringList{"", " "} << QString();
        // Row 0 repeats both ways, its code in row 1 and its name in row 2. The name still wins,
        // and the repeated value is added on the last line of the message.
        QTest::newRow("goods unit: the name is quoted")
            << "list_unit_part" << QStringList{"x", "y", "x"} << QStringList{"1", "1", "2"}
            << u(" نام تکراري وارد شده است ") + "\n\n" + u(" ذخيره امكان پذير نيست ") + "\n\nx";
        QTest::newRow("goods unit: the code is quoted")
            << "list_unit_part" << QStringList{"x", "y"} << QStringList{"1", "1"}
            << u(" کد تکراري وارد شده است ") + "\n\n" + u(" ذخيره امكان پذير نيست ") + "\n\n1";
        QTest::newRow("a blank before a code makes another code")
            << "list_unit_part" << QStringList{"x", "y"} << QStringList{"1", " 1"} << QString();
        // With the same pair of codes, this list sees a repeat and list_group1_part below does
        // not, although both store the code in radif. The comparison rule therefore cannot be
        // derived from where the code is kept.
        QTest::newRow("item class: codes trimmed first")
            << "list_tabag_part" << QStringList{"x", "y"} << QStringList{"12", " 12"} << code_is;
        QTest::newRow("sub-group: codes as typed")
            << "list_group1_part" << QStringList{"x", "y"} << QStringList{"12", " 12"} << QString();
    }

    void duplicate_rules()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, names);
        QFETCH(QStringList, codes);
        QFETCH(QString, refusal);
        std::vector<list_entry> rows;
        // value(i) gives an empty string past the end of the list, so cases that pass no codes
        // still build a complete entry for each name.
        for (int i = 0; i < names.size(); ++i)
            rows.push_back({names.at(i), codes.value(i)});
        QCOMPARE(duplicate_refusal(list(form), rows), refusal);
    }

    // Each bad value is one character past the limit in its tag: 101 letters, 11 digits and 6
    // digits. Both tables are covered for the name.
    void over_long_value_rolls_the_save_back_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("name over 100") << "list_onvan_file" << QString(101, QChar(0x0628)) << QString();
        QTest::newRow("text list name over 100") << "list_desc_zamaem" << QString(101, QChar(0x0628)) << QString();
        QTest::newRow("code over 10") << "list_city_file" << u("شهر") << QStringLiteral("12345678901");
        QTest::newRow("item code over 5") << "list_tabag_part" << u("طبقه") << QStringLiteral("123456");
    }

    void over_long_value_rolls_the_save_back()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, code);
        const list_definition& d = list(form);
        put(d, 1, u("قديمي"), QStringLiteral("1"));
        list_editor editor(d, *conn, 1);
        editor.load();
        // The good row comes first, so its insert ran before the refusal.
        editor.replace_rows({{u("جديد"), QStringLiteral("2")}, {name, code}});
        const list_save_result r = editor.save();
        // The outcome is failed and not refused: the rows hold no duplicates, so the save got as
        // far as writing.
        QCOMPARE(r.outcome, list_save_result::failed);
        // One row with the old name means that both the removal of the old list and the insert of
        // the good row were undone.
        QCOMPARE(count(d, 1), 1);
        QCOMPARE(stored(d, 1).front().name, u("قديمي"));
        // An empty time shows that no change was recorded for a list that did not change, so other
        // readers have no reason to read it again.
        QCOMPARE(table_change_time(*conn, routines_name(d), 1), QString());
        QCOMPARE(editor.row_count(), 2);   // the user's rows stay
        // A transaction left open here would take in the writes of whatever runs next on the
        // shared connection.
        QCOMPARE(conn->transaction_depth(), 0);
    }

    void another_users_save_is_seen_at_the_next_use()
    {
        const list_definition& d = list(QStringLiteral("list_mozoh_nameh"));
        put(d, 1, u("اداري"));
        // Two separate caches are followed through the same change: the reader's snapshot, and the
        // shared lists behind the pick list view.
        base_lists reader;
        lookup_lists shared;
        shared.load_lookup_lists(*conn, 1);
        QCOMPARE(reader.use(*conn, d, 1)->names(), QStringList{u("اداري")});
        pick_list_view box(shared, lookup_list::mozoh);
        box.refresh(*conn);
        QCOMPARE(box.size(), size_t(1));
        // Kept across the other user's save. The next check compares the result of use() with held
        // itself, not the names, so a second read giving equal names would not pass as unchanged.
        const auto held = reader.use(*conn, d, 1);
        QCOMPARE(reader.use(*conn, d, 1), held);   // unchanged: not read again

        QString failure;
        // The second user works in its own thread on its own connection, opened with the same
        // parameters. The lambda holds d by reference, so this function must not return before the
        // thread ends; for that reason no check stands between here and wait().
        QThread* other = test::start_second_station(conn->params(), failure, [&d](connection& their) {
            list_editor editor(d, their, 1);
            // The load is needed before appending: the save replaces the whole list, so without it
            // the first user's row would be lost.
            editor.load();
            editor.append_row({u("مالي"), {}});
            // A Qt Test check would only return from the lambda, so the error is thrown instead
            // and reaches the main thread through failure.
            if (editor.save().outcome != list_save_result::saved)
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("the other user's save failed"));
        });
        // failure is read only after this wait, when the other thread can no longer write to it.
        // The thread object belongs to the caller, hence the delete.
        other->wait();
        delete other;
        QCOMPARE(failure, QString());

        QCOMPARE(held->names(), QStringList{u("اداري")});   // a snapshot never changes
        QCOMPARE(reader.use(*conn, d, 1)->names(), (QStringList{u("اداري"), u("مالي")}));
        // refresh has to report true here, since the list changed after the view was last filled.
        QVERIFY(box.refresh(*conn));
        QCOMPARE(box.size(), size_t(2));
        QCOMPARE(box.value(1, QStringLiteral("explain")).toString(), u("مالي"));
    }

    void zero_fill_pads_to_the_company_width_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("filled");
        // Codes are trimmed, then filled from the left: " 5 " becomes 005 and an empty code
        // becomes 000. A code longer than the width, 0123, is kept whole.
        QTest::newRow("width 3") << 3 << QStringList{"7", "12", "0123", "", " 5 "} << QStringList{"007", "012", "0123", "000", "005"};
        QTest::newRow("no width: trimmed only") << 0 << QStringList{" 7", "12 ", ""} << QStringList{"7", "12", ""};
    }

    void zero_fill_pads_to_the_company_width()
    {
        QFETCH(int, width);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, filled);
        const list_definition& d = list(QStringLiteral("list_group1_part"));
        // band1 holds the code width for this list. It is stored before the editor loads, so that
        // code_width() can be checked right after.
        conn->exec(QStringLiteral("INSERT INTO stock_setup (company, band1) VALUES (1, ?)"), {width});
        list_editor editor(d, *conn, 1);
        editor.load();
        QCOMPARE(editor.code_width(), width);
        for (const QString& c : codes)
            editor.append_row({u("گروه ") + QString::number(editor.row_count()), c});
        editor.zero_fill();
        QStringList out;
        for (const list_entry& e : editor.rows())
            out << e.code;
        QCOMPARE(out, filled);
        QCOMPARE(count(d, 1), 0);   // the fill writes nothing
    }

    void item_class_settings_row_is_made_at_load_and_part_adam_lifts_the_test()
    {
        const list_definition& d = list(QStringLiteral("list_group_part"));
        list_editor editor(d, *conn, 4);
        editor.load();
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM stock_setup WHERE company = 4")).toInt(), 1);
        // Company 4 had no settings row, so load() made one, and a new row means no code width.
        QCOMPARE(editor.code_width(), 0);
        editor.replace_rows({{u("الف"), QStringLiteral("01")}, {u("الف"), QStringLiteral("01")}});
        QCOMPARE(editor.save().outcome, list_save_result::refused);
        // The flag changes in the database after load(), and the same editor then saves the rows
        // it has just refused. The setting is therefore looked up at save time, not kept from the
        // load.
        conn->exec(QStringLiteral("UPDATE stock_setup SET part_adam = 1 WHERE company = 4"));
        QCOMPARE(editor.save().outcome, list_save_result::saved);
        QCOMPARE(count(d, 4), 2);
    }

    void standard_tables_fill_and_save_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("size");
        // The first row after saving and loading again, so it follows the list's own order and not
        // the standard table's: by name for goods units, by code for organisational units.
        QTest::addColumn<QString>("first_loaded");
        QTest::newRow("goods units") << "list_unit_part" << 60 << u("برگ");
        QTest::newRow("organisational units") << "list_vahead" << 19 << u("آموزش و فرهنگي");
    }

    void standard_tables_fill_and_save()
    {
        QFETCH(QString, form);
        QFETCH(int, size);
        QFETCH(QString, first_loaded);
        const list_definition& d = list(form);
        put(d, 1, u("قديمي"), QStringLiteral("99"));
        list_editor editor(d, *conn, 1);
        editor.load();
        editor.fill_standard();
        // The loaded row is not counted, so the fill replaces the grid and does not add to it.
        QCOMPARE(editor.row_count(), size);
        QCOMPARE(editor.save().outcome, list_save_result::saved);
        QCOMPARE(count(d, 1), size);   // what was stored before the fill is gone
        // radif is the place in the table.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT radif FROM list_group WHERE code = ? AND explain = ?"),
                              {d.code, QString::fromUtf8(standard_table(d).back().name)}).toString(),
                 QString::number(size - 1));
        editor.load();
        QCOMPARE(editor.rows().front().name, first_loaded);
    }

    void personnel_transfer_and_drop_down()
    {
        const auto person = [this](const QString& name, const QString& family, int active, int final_, int company) {
            conn->exec(QStringLiteral("INSERT INTO person_person (name, family, active, FINAL, company) VALUES (?, ?, ?, ?, ?)"),
                       {name, family, active, final_, company});
        };
        // The four people differ in what should exclude them: the first is not FINAL, the second
        // has no family name, the third is not active, and the fourth belongs to company 2.
        person(u("علي"), u("رضايي"), 1, 0, 1);
        person(u("زهرا"), QString(), 1, 1, 1);
        person(u("حسن"), u("كريمي"), 0, 1, 1);
        person(u("مريم"), u("احمدي"), 1, 1, 2);
        list_editor editor(list(QStringLiteral("list_amval_person")), *conn, 1);
        editor.load();
        editor.append_row({u("موجود"), {}});
        // With false the people are added to the rows already in the grid. The active ones of this
        // company are taken whether FINAL is set or not.
        editor.transfer_personnel(false);
        QStringList names;
        for (const list_entry& e : editor.rows())
            names << e.name;
        // Sorted here so that the check does not depend on the order in which people are
        // transferred.
        names.sort();
        // Name and family are joined with a blank, so a person without a family name leaves a
        // trailing one in the grid. The save trims it, as the stored name below shows.
        QCOMPARE(names, (QStringList{u("زهرا "), u("علي رضايي"), u("موجود")}));
        editor.transfer_personnel(true);
        // With true the grid is replaced: the row typed by hand is gone and nobody appears twice.
        QCOMPARE(editor.row_count(), 2);
        QCOMPARE(editor.save().outcome, list_save_result::saved);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM list_group WHERE code = 76 AND explain = ?"), {u("زهرا")}).toInt(), 1);

        list_editor actioners(list(QStringLiteral("list_aghdam")), *conn, 1);
        // The drop-down picks by other rules than the transfer: it takes people with FINAL set,
        // active or not, and trims the joined name.
        QCOMPARE(actioners.personnel_names(), (QStringList{u("حسن كريمي"), u("زهرا")}));
    }

    void grid_model_keeps_typing_within_the_list()
    {
        const list_definition& d = list(QStringLiteral("list_tabag_part"));
        // A width of 3 is set so that the five-digit code typed below would show it if the model
        // cut input to the width.
        conn->exec(QStringLiteral("INSERT INTO stock_setup (company, tabag) VALUES (1, 3)"));
        list_editor editor(d, *conn, 1);
        editor.load();
        list_editor_model model(editor);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.code_column(), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u("كد"));
        QVERIFY(model.insertRows(0, 2));
        // Line breaks are removed from a typed name and nothing is put in their place, so the two
        // halves join up.
        QVERIFY(model.setData(model.index(0, 1), u("طبقه\r\nيك")));
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("12345")));
        QVERIFY(model.setData(model.index(1, 1), QString(30, QChar(0x0628))));
        QCOMPARE(editor.rows().at(0).name, u("طبقهيك"));
        // Nothing is cut: what the store cannot hold the save refuses.
        QCOMPARE(editor.rows().at(0).code, QStringLiteral("12345"));
        QCOMPARE(editor.rows().at(1).name.size(), 30);
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(editor.row_count(), 1);
    }

    void stock_natures_are_shown_and_never_written()
    {
        // The rows are inserted out of order. Company 1 should load code 1 first, its two rows by
        // name, then code 2, and the row of company 2 should not appear.
        conn->exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (2, ?, 1), (1, ?, 1), (1, ?, 1), (1, ?, 2)"),
                   {u("فروش"), u("خريدهاي داخلي"), u("برگشت از توليد"), u("ديگر")});
        const list_definition& d = list(QStringLiteral("list_in_out"));
        list_editor editor(d, *conn, 1);
        editor.load();
        QStringList names;
        for (const list_entry& e : editor.rows())
            names << e.name;
        QCOMPARE(names, (QStringList{u("برگشت از توليد"), u("خريدهاي داخلي"), u("فروش")}));
        // For a list that can be written, saving an empty grid deletes all its rows, so this is
        // the save that would do the most harm here.
        editor.replace_rows({});
        QVERIFY(editor.save().outcome != list_save_result::saved);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM stock_in_out")).toInt(), 4);
    }

    void load_order_is_the_engines_persian_order()
    {
        // The editor sorts in memory; the engine's collation must agree.
        const list_definition& d = list(QStringLiteral("list_onvan_file"));
        // Chosen where orders tend to part: alef with and without madda, one, two or no blanks
        // between words, Latin letters and digits, and Persian letters whose character values lie
        // outside alphabetical order. The last two names agree for 89 letters and differ in the
        // 90th, so a sort that compares only a prefix cannot rank them.
        const QStringList sample{u("ت"), u("پ"), u("ب"), u("ک"), u("ی"), u("آب"), u("اب"), u("ا"),
                                 u("دفتر تهران"), u("دفتر  تهران"), u("دفترتهران"), QStringLiteral("Zebra"),
                                 QStringLiteral("apple"), QStringLiteral("123"), u("ژاله"), u("گل"), u("چاي"),
                                 u("ه"), u("و"), QString(90, QChar(0x067E)), QString(89, QChar(0x067E)) + u("ب")};
        list_editor editor(d, *conn, 1);
        for (const QString& name : sample)
            editor.append_row({name, {}});
        QCOMPARE(editor.save().outcome, list_save_result::saved);
        editor.load();
        QStringList loaded;
        for (const list_entry& e : editor.rows())
            loaded << e.name;
        QStringList engine;
        // The expected order is asked of the database and not written out here, so the test
        // follows the collation that the dialect selects.
        for (const QVariantList& r : conn->rows(QStringLiteral("SELECT explain FROM list_group WHERE code = ? AND company = 1 ORDER BY ")
                                                    + conn->sql().persian_order(QStringLiteral("explain")),
                                                {d.code}))
            engine << r.at(0).toString();
        QCOMPARE(loaded, engine);
    }

private:
    // Builds the name under which a list's change time is looked up: table, underscore, code, so
    // code 76 in list_group gives list_group_76. It has to match the name the save records, or the
    // time would never seem to change.
    static QString routines_name(const list_definition& d) { return d.store_name() + QLatin1Char('_') + QString::number(d.code); }
};

// The class has Q_OBJECT inside a .cpp file, so the generated moc code is included below, after
// the class definition it depends on.
KAVON_DB_TEST_MAIN(tst_lists)
#include "tst_lists.moc"
