// Bringing a database of an older layout to the declared one: each kind of
// conversion on a small fixture, a run that fails halfway and is run again,
// the values carried into columns of another type, and the year
// declarations' conversions themselves.
#include <QtTest>

#include "database/connection.h"
#include "database/conversions.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Creates in the given database what a layout text describes, without going through the upgrade
// code. A table can take several statements, which run in the order create_table_sql returns them.
// The tables must not exist yet, so a test that already has them drops them first.
void build(connection& conn, const QString& layout)
{
    const schema older = schema::parse(layout);
    for (const table_def& t : older.tables())
        for (const QString& statement : conn.sql().create_table_sql(t))
            conn.exec(statement);
}

// Rows as text: columns joined by '|', rows by ';'.
QString dump(connection& conn, const QString& query)
{
    QStringList rows;
    for (const QVariantList& row : conn.rows(query)) {
        QStringList cells;
        // NULL is spelled out so that it stays apart from an empty text: a row holding 2, '' and
        // NULL comes out as "2||NULL". A query without rows gives the empty string, as does one
        // row with a single empty cell, which is why row counts are also compared on their own.
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// Steps are compared by their text, so a planned run and a made run can be set side by side as
// string lists, and a mismatch shows readable steps.
QStringList texts(const std::vector<layout_step>& steps)
{
    QStringList out;
    for (const layout_step& s : steps)
        out << s.text();
    return out;
}

// The declared table without the named columns: the form older databases
// had before those columns came.
void build_without(connection& conn, const QString& table, const QStringList& missing)
{
    // A copy is edited here, so the shared year schema keeps its full declaration for the upgrade
    // that follows.
    table_def older = schema::year().table(table);
    std::erase_if(older.columns, [&](const column_def& c) { return missing.contains(c.name, Qt::CaseInsensitive); });
    // An index goes as a whole once one of its columns is missing, because creating it would
    // otherwise name a column the table does not have.
    std::erase_if(older.indexes, [&](const index_def& i) {
        return std::any_of(i.columns.begin(), i.columns.end(), [&](const QString& c) { return missing.contains(c, Qt::CaseInsensitive); });
    });
    // The table has to exist already, so create_year_tables comes before this call. Its rows are
    // lost with it, so fixture rows are inserted afterwards.
    conn.exec(QStringLiteral("DROP TABLE ") + table);
    for (const QString& statement : conn.sql().create_table_sql(older))
        conn.exec(statement);
}

// Joins the items into layout or conversion text, ending each with a newline, the last one too.
// Fields inside an item are separated by tabs, so a missing \t in a fixture merges two fields.
QString lines(std::initializer_list<const char*> items)
{
    QString out;
    for (const char* item : items)
        out += QString::fromUtf8(item) + u'\n';
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like another with _data added supplies
// that one's rows. Tests that touch a database open a fresh one for themselves, so they share no
// state and can run singly or in any order.
class tst_schema_upgrade : public QObject {
    Q_OBJECT

private slots:
    void conversion_kinds_data();
    void conversion_kinds();
    void interrupted_run_resumes();
    void login_leaves_earlier_steps_for_a_full_run();
    void malformed_conversions_refused_data();
    void malformed_conversions_refused();
    void year_conversions_name_declared_columns();
    void year_database_of_older_forms();
    void added_columns_get_their_first_values_data();
    void added_columns_get_their_first_values();
};

// In the layout texts a column line holds name, type, default and a yes/no for NOT NULL, where "-"
// stands for no default. Each row declares a single table, which conversion_kinds relies on when
// it takes the first table's name for its row count.
void tst_schema_upgrade::conversion_kinds_data()
{
    QTest::addColumn<QString>("older");        // layout the fixture starts from
    QTest::addColumn<QStringList>("fill");     // its rows
    QTest::addColumn<QString>("current");      // the declared layout
    // An entry opens with its table, step number and title. The "when" line tells which older form
    // it applies to, and the actions after it run in the order written.
    QTest::addColumn<QString>("conversions");
    QTest::addColumn<QString>("query");        // what the rows hold afterwards
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("rows");             // rows left in the table

    // The old column moves aside with its values, then the declared one is added and filled from
    // it. Row 2 held NULL: person_ok2 keeps the NULL, while the new NOT NULL person_ok ends as ''.
    // The layout does not declare person_ok2, so this row also requires the layout check to accept
    // a leftover column.
    QTest::newRow("rename-and-re-add")
        << lines({"table\tsale_request", "column\tserial\tint\t-\tno", "column\tperson_ok\tvarchar(10)\t-\tno"})
        << QStringList{"INSERT INTO sale_request (serial, person_ok) VALUES (1, 'ali'), (2, NULL)"}
        << lines({"table\tsale_request", "column\tserial\tint\t-\tno", "column\tperson_ok\tvarchar(50)\t''\tyes"})
        << lines({"conversion\tsale_request\t5\tperson_ok kept", "when\ttype\tperson_ok\tvarchar(10)",
                  "rename\tperson_ok\tperson_ok2", "add\tperson_ok", "copy\tperson_ok\tperson_ok2"})
        << "SELECT serial, person_ok, person_ok2 FROM sale_request ORDER BY serial"
        << "1|ali|ali;2||NULL" << 2;

    // kharid1 and sale1 are work columns the layout does not declare, so add-as has to state their
    // type itself. The copy takes the number a text begins with: '7 m' gives 7, ' 5' gives 5, and
    // '', 'abc' and NULL give 0. The test looks at kharid alone, though the entry converts sale as
    // well; once kharid is a bigint the entry no longer applies.
    QTest::newRow("convert-and-swap")
        << lines({"table\thasab_sanad_radif", "column\tserial\tint\t-\tno", "column\tkharid\tvarchar(20)\t-\tno",
                  "column\tsale\tvarchar(20)\t-\tno", "column\tradif\tint\t-\tno"})
        << QStringList{"INSERT INTO hasab_sanad_radif (serial, kharid, sale, radif) VALUES (1, '12', '', 1), "
                       "(2, '7 m', 'abc', 2), (3, NULL, ' 5', 3)"}
        << lines({"table\thasab_sanad_radif", "column\tserial\tint\t-\tno", "column\tradif\tint\t-\tno",
                  "column\tkharid\tbigint\t0\tyes", "column\tsale\tbigint\t0\tyes"})
        << lines({"conversion\thasab_sanad_radif\t6\tkharid and sale made numbers", "when\ttype\tkharid\tvarchar|char|text",
                  "add-as\tkharid1\tbigint\t0\tyes", "copy\tkharid1\tkharid", "drop\tkharid", "rename\tkharid1\tkharid",
                  "add-as\tsale1\tbigint\t0\tyes", "copy\tsale1\tsale", "drop\tsale", "rename\tsale1\tsale"})
        << "SELECT serial, radif, kharid, sale FROM hasab_sanad_radif ORDER BY serial"
        << "1|1|12|0;2|2|7|0;3|3|0|5" << 3;

    // The text survives as meter10 while meter becomes the number, so the work column must be
    // filled before the two renames. The query scales by 1000 and casts to an integer to keep the
    // comparison free of how decimals are printed: '12.5 m' gives 12500, '.25' gives 250 and 'abc'
    // gives 0.
    QTest::newRow("row-by-row carry")
        << lines({"table\ttolid_cloth_boresh_cloth", "column\tserial\tint\t-\tno", "column\tcompany\ttinyint\t-\tno",
                  "column\tmeter\tvarchar(20)\t''\tyes"})
        << QStringList{"INSERT INTO tolid_cloth_boresh_cloth (serial, company, meter) VALUES "
                       "(1, 1, '12.5 m'), (2, 2, 'abc'), (3, 1, '7'), (4, 3, '.25')"}
        << lines({"table\ttolid_cloth_boresh_cloth", "column\tserial\tint\t-\tno", "column\tcompany\ttinyint\t-\tno",
                  "column\tmeter10\tvarchar(20)\t''\tyes", "column\tmeter\tnumeric(12,5)\t0\tyes"})
        << lines({"conversion\ttolid_cloth_boresh_cloth\t5\tmeter made a number", "when\ttype\tmeter\tvarchar(20)",
                  "add-as\tmeter20\tnumeric(12,5)\t0\tyes", "copy\tmeter20\tmeter", "rename\tmeter\tmeter10",
                  "rename\tmeter20\tmeter"})
        << "SELECT serial, company, meter10, CAST(round(meter * 1000) AS INTEGER) FROM tolid_cloth_boresh_cloth ORDER BY serial"
        << "1|1|12.5 m|12500;2|2|abc|0;3|1|7|7000;4|3|.25|250" << 4;

    // An index on radif and serial exists when radif is dropped, and the entry has no drop-index
    // action, so dropping the column has to cope with the index too. SELECT * is used on purpose:
    // a leftover radif would show up as a third cell.
    QTest::newRow("column drop")
        << lines({"table\tstock_book", "column\tserial\tint\t-\tno", "column\tradif\tint\t0\tyes",
                  "column\tattach\tvarchar(100)\t''\tyes", "index\tradif\tradif,serial", "index\tserial\tserial"})
        << QStringList{"INSERT INTO stock_book (serial, radif, attach) VALUES (1, 4, 'a'), (2, 5, 'b')"}
        << lines({"table\tstock_book", "column\tserial\tint\t-\tno", "column\tattach\tvarchar(100)\t''\tyes",
                  "index\tserial\tserial"})
        << lines({"conversion\tstock_book\t5\tradif dropped", "when\tpresent\tradif", "drop\tradif"})
        << "SELECT * FROM stock_book ORDER BY serial"
        << "1|a;2|b" << 2;

    // Here the rows are meant to go: replace puts the declared table in place of the old one
    // without carrying anything over, hence the count of 0 from one inserted row.
    QTest::newRow("table replacement")
        << lines({"table\tmail_setup", "column\tcompany\ttinyint\t-\tno", "column\tfile_attach\tvarchar(100)\t-\tno"})
        << QStringList{"INSERT INTO mail_setup (company, file_attach) VALUES (1, 'x')"}
        << lines({"table\tmail_setup", "column\tcompany\ttinyint\t-\tno", "column\tdisplay_name\tvarchar(100)\t''\tyes"})
        << lines({"conversion\tmail_setup\t1\told settings replaced", "when\tpresent\tfile_attach", "replace"})
        << "SELECT count(*) FROM mail_setup"
        << "0" << 0;

    // The index over family is taken away before the column changes type. The entry has no action
    // that puts it back, although the current layout still declares it. Ordering by family puts
    // the empty text first, so row 2 comes before row 1.
    QTest::newRow("widen with an index")
        << lines({"table\tfile_person", "column\tserial\tint\t-\tno", "column\tfamily\tvarchar(40)\t''\tyes",
                  "index\tname\tfamily"})
        << QStringList{"INSERT INTO file_person (serial, family) VALUES (1, 'rezaei'), (2, '')"}
        << lines({"table\tfile_person", "column\tserial\tint\t-\tno", "column\tfamily\tvarchar(100)\t''\tyes",
                  "index\tname\tfamily"})
        << lines({"conversion\tfile_person\t8\tfamily widened", "when\ttype\tfamily\tvarchar(40)", "drop-index\tname",
                  "retype\tfamily"})
        << "SELECT serial, family FROM file_person ORDER BY family"
        << "2|;1|rezaei" << 2;

    // Both columns become NOT NULL while row 1 holds NULL in them, so the NULLs must be filled
    // first or that row would break the new constraint. The entry mentions explain alone; count
    // gets its declared default 7 from the layout comparison. Row 2 keeps 'x' and 3.
    QTest::newRow("NULL fill before NOT NULL")
        << lines({"table\tlist_group", "column\tcode\tint\t-\tno", "column\texplain\tvarchar(20)\t-\tno",
                  "column\tcount\tint\t-\tno"})
        << QStringList{"INSERT INTO list_group (code, explain, count) VALUES (1, NULL, NULL), (2, 'x', 3)"}
        << lines({"table\tlist_group", "column\tcode\tint\t-\tno", "column\texplain\tvarchar(100)\t''\tyes",
                  "column\tcount\tint\t7\tyes"})
        << lines({"conversion\tlist_group\t5\texplain widened", "when\ttype\texplain\tvarchar(20)", "retype\texplain"})
        << "SELECT code, explain, count FROM list_group ORDER BY code"
        << "1||7;2|x|3" << 2;

    // radif1 already exists, holding 0, when radif is renamed to it. The renamed column has to
    // win: row 1 ends with 3 in radif1, the old radif, and the copy then brings the same 3 into
    // the new bigint radif.
    QTest::newRow("rename onto an existing name")
        << lines({"table\tgharar_sanad_pardakhat", "column\tserial\tint\t-\tno", "column\tradif\ttinyint\t-\tno",
                  "column\tradif1\ttinyint\t0\tno"})
        << QStringList{"INSERT INTO gharar_sanad_pardakhat (serial, radif, radif1) VALUES (1, 3, 0), (2, 9, 0)"}
        << lines({"table\tgharar_sanad_pardakhat", "column\tserial\tint\t-\tno", "column\tradif\tbigint\t0\tno",
                  "column\tradif1\ttinyint\t0\tno"})
        << lines({"conversion\tgharar_sanad_pardakhat\t7\tradif kept as radif1", "when\ttype\tradif\ttinyint",
                  "rename\tradif\tradif1", "add\tradif", "copy\tradif\tradif1"})
        << "SELECT serial, radif, radif1 FROM gharar_sanad_pardakhat ORDER BY serial"
        << "1|3|3;2|9|9" << 2;

    // There are no conversion entries, so the change of type must come from comparing the table
    // with the layout. The texts are read as in a copy: '7 m' gives 7, while 'x9' gives 0 because
    // it does not begin with a digit.
    QTest::newRow("text to number in place")
        << lines({"table\tcompany", "column\tserial\tint\t-\tno", "column\tcode\tvarchar(10)\t''\tyes"})
        << QStringList{"INSERT INTO company (serial, code) VALUES (1, ''), (2, '7 m'), (3, '12'), (4, 'x9')"}
        << lines({"table\tcompany", "column\tserial\tint\t-\tno", "column\tcode\tbigint\t0\tyes"})
        << QString()
        << "SELECT serial, code FROM company ORDER BY serial"
        << "1|0;2|7;3|12;4|0" << 4;

    // The set action has to win over the declared defaults. print_date_time is declared with
    // default 1 but ends as 0 in the old rows, and report_name ends as 'main' instead of ''.
    QTest::newRow("first values of added columns")
        << lines({"table\tPrinter_driver", "column\tcompany\ttinyint\t-\tno"})
        << QStringList{"INSERT INTO Printer_driver (company) VALUES (1), (2)"}
        << lines({"table\tPrinter_driver", "column\tcompany\ttinyint\t-\tno", "column\treport_name\tvarchar(50)\t''\tyes",
                  "column\tcarbar_name\tvarchar(50)\t''\tyes", "column\tprint_date_time\tint\t1\tyes"})
        << lines({"conversion\tPrinter_driver\t5\treport columns", "when\tmissing\treport_name",
                  "add\treport_name,carbar_name,print_date_time",
                  "set\treport_name = 'main', carbar_name = '', print_date_time = 0"})
        << "SELECT company, report_name, carbar_name, print_date_time FROM Printer_driver ORDER BY company"
        << "1|main||0;2|main||0" << 2;
}

// Runs one fixture through plan, upgrade, layout check and second run. The plan must be taken
// before the upgrade, as afterwards there is nothing left to list.
void tst_schema_upgrade::conversion_kinds()
{
    QFETCH(QString, older);
    QFETCH(QStringList, fill);
    QFETCH(QString, current);
    QFETCH(QString, conversions);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QFETCH(int, rows);

    auto conn = test::fresh_database();
    build(*conn, older);
    for (const QString& statement : fill)
        conn->exec(statement);
    const schema layout = schema::parse(current);
    const conversion_set set = conversion_set::parse(conversions);
    const QString table = layout.tables().front().name;

    // A fixture whose older layout already matched the current one would prove nothing, so the
    // plan must not be empty. The upgrade then has to report the same steps in the same order,
    // which ties what a plan promises to what a run makes.
    const QStringList planned = texts(plan_table_layouts(*conn, layout, set));
    QVERIFY(!planned.isEmpty());
    QCOMPARE(texts(upgrade_table_layouts(*conn, layout, set)), planned);

    const layout_report report = check_year_layout(*conn, layout);
    QVERIFY2(report.current(), qPrintable(report.lines().join(u'\n')));
    QCOMPARE(dump(*conn, query), expected);
    // Counts the rows apart from the query, so lost or doubled rows are caught even where the
    // query would not show them.
    QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(), rows);
    // A second run finds nothing to do.
    QCOMPARE(texts(plan_table_layouts(*conn, layout, set)), QStringList());
    QVERIFY(upgrade_table_layouts(*conn, layout, set).empty());
    // The data is read again because a repeated conversion could change values even where the
    // layout stays right.
    QCOMPARE(dump(*conn, query), expected);
}

void tst_schema_upgrade::interrupted_run_resumes()
{
    // Three tables; the second one's conversion fails halfway. The first
    // stays done, the second is as it was, the third untouched; a run with
    // the mended entry completes, and every row is still there.
    auto conn = test::fresh_database();
    // The order of the tables matters: company is to be finished before list_group fails, and
    // mail_setup is to be still waiting behind it.
    build(*conn, lines({"table\tcompany", "column\tserial\tint\t-\tno", "column\tname\tvarchar(20)\t-\tno",
                        "table\tlist_group", "column\tcode\tint\t-\tno", "column\texplain\tvarchar(20)\t-\tno",
                        "table\tmail_setup", "column\tcompany\ttinyint\t-\tno", "column\ttel\tvarchar(10)\t-\tno"}));
    conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'a'), (2, 'b')"));
    conn->exec(QStringLiteral("INSERT INTO list_group (code, explain) VALUES (1, 'x'), (2, 'y'), (3, 'z')"));
    conn->exec(QStringLiteral("INSERT INTO mail_setup (company, tel) VALUES (1, '12')"));
    const schema layout = schema::parse(lines({
        "table\tcompany", "column\tserial\tint\t-\tno", "column\tname\tvarchar(50)\t''\tyes",
        "table\tlist_group", "column\tcode\tint\t-\tno", "column\texplain\tvarchar(100)\t''\tyes", "column\tnumber\tvarchar(10)\t''\tyes",
        "table\tmail_setup", "column\tcompany\ttinyint\t-\tno", "column\ttel\tvarchar(50)\t''\tyes"}));
    // Both sets share these lines and differ in their last action alone. The failure therefore
    // comes after the rename, the add and the copy, when list_group is already changed and there
    // is something to undo.
    const char* head[] = {"conversion\tlist_group\t5\texplain kept", "when\tmissing\tnumber",
                          "rename\texplain\texplain1", "add\texplain,number", "copy\texplain\texplain1"};
    const conversion_set faulty = conversion_set::parse(
        lines({head[0], head[1], head[2], head[3], head[4], "set\tnumber = no_such_column"}));
    const conversion_set mended = conversion_set::parse(
        lines({head[0], head[1], head[2], head[3], head[4], "set\tnumber = '1'"}));

    // The failure must reach the caller as a db_error. What the database then holds is read
    // through a new plan made with the mended entry.
    QVERIFY_THROWS_EXCEPTION(db_error, upgrade_table_layouts(*conn, layout, faulty));
    const QStringList left = texts(plan_table_layouts(*conn, layout, mended));
    // The filter matches part of a step's text, so no remaining step may mention company at all;
    // the finished first table must not be planned again.
    QVERIFY2(!left.filter(QStringLiteral("company")).size(), qPrintable(left.join(u'\n')));
    QVERIFY(left.contains(QStringLiteral("convert list_group: explain kept (step 5)")));
    QVERIFY(!left.filter(QStringLiteral("mail_setup.tel")).isEmpty());
    // No explain1 means the rename was undone with the rest of the conversion. Had the added
    // number column stayed behind, the test "when missing number" would no longer hold, and the
    // next run would pass the entry over.
    QVERIFY(!conn->sql().column_exists(*conn, QStringLiteral("list_group"), QStringLiteral("explain1")));

    QCOMPARE(texts(upgrade_table_layouts(*conn, layout, mended)), left);
    QVERIFY(check_year_layout(*conn, layout).current());
    QVERIFY(plan_table_layouts(*conn, layout, mended).empty());
    QCOMPARE(dump(*conn, QStringLiteral("SELECT count(*) FROM company")), QStringLiteral("2"));
    // explain1 holds the original texts and explain their copies, so the failed attempt cost no
    // values. The 1 in number comes from the mended set action.
    QCOMPARE(dump(*conn, QStringLiteral("SELECT code, explain, explain1, number FROM list_group ORDER BY code")),
             QStringLiteral("1|x|x|1;2|y|y|1;3|z|z|1"));
    QCOMPARE(dump(*conn, QStringLiteral("SELECT company, tel FROM mail_setup")), QStringLiteral("1|12"));
}

void tst_schema_upgrade::login_leaves_earlier_steps_for_a_full_run()
{
    // On a database that has its tables the login makes step 8 only: a
    // table with a conversion of an earlier step waits whole for the full
    // run, so the conversion still finds its older form there.
    auto conn = test::fresh_database();
    // The tables stand for three cases: company lacks a declared column, sale_request has a
    // conversion entry of step 5, and file_person needs widening without any entry.
    build(*conn, lines({"table\tcompany", "column\tserial\tint\t-\tno",
                        "table\tsale_request", "column\tserial\tint\t-\tno", "column\tperson_ok\tvarchar(10)\t-\tno",
                        "table\tfile_person", "column\tserial\tint\t-\tno", "column\tfamily\tvarchar(40)\t''\tyes"}));
    conn->exec(QStringLiteral("INSERT INTO sale_request (serial, person_ok) VALUES (1, 'ali')"));
    const schema layout = schema::parse(lines({
        "table\tcompany", "column\tserial\tint\t-\tno", "column\tname\tvarchar(50)\t''\tyes",
        "table\tsale_request", "column\tserial\tint\t-\tno", "column\tperson_ok\tvarchar(50)\t''\tyes",
        "table\tfile_person", "column\tserial\tint\t-\tno", "column\tfamily\tvarchar(100)\t''\tyes"}));
    const conversion_set set = conversion_set::parse(lines({
        "conversion\tsale_request\t5\tperson_ok kept", "when\ttype\tperson_ok\tvarchar(10)",
        "rename\tperson_ok\tperson_ok2", "add\tperson_ok", "copy\tperson_ok\tperson_ok2"}));
    upgrade_options login;
    login.at_login = true;
    upgrade_table_layouts(*conn, layout, set, login);
    const QStringList left = texts(plan_table_layouts(*conn, layout, set));
    // company.name and file_person.family were made at login, so one step remains. Had the login
    // widened person_ok by itself, its type would no longer be varchar(10), the entry would not
    // apply, and person_ok2 would never be made.
    QCOMPARE(left.size(), 1);
    QVERIFY(left.first().startsWith(QStringLiteral("convert sale_request")));

    // Without the login option the waiting conversion runs, and both the declared column and the
    // kept one hold the old value.
    upgrade_table_layouts(*conn, layout, set);
    QVERIFY(check_year_layout(*conn, layout).current());
    QCOMPARE(dump(*conn, QStringLiteral("SELECT person_ok, person_ok2 FROM sale_request")), QStringLiteral("ali|ali"));
}

// Texts the parser has to refuse. When adding a row, keep the rest of its text well formed, or it
// may be refused for another reason than the one its name gives.
void tst_schema_upgrade::malformed_conversions_refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("item before an entry") << "when\tmissing\tx\n";
    // The number after the table name is the step; 9 must be refused, while entries elsewhere in
    // these tests use steps up to 8.
    QTest::newRow("step out of range") << "conversion\tt\t9\tx\ndrop\tx\n";
    QTest::newRow("unknown test") << "conversion\tt\t5\tx\nwhen\tbigger\tx\ndrop\tx\n";
    // A type test needs the older types after the column name; without them it could not tell an
    // old form from the declared one.
    QTest::newRow("type test without types") << "conversion\tt\t5\tx\nwhen\ttype\tx\ndrop\tx\n";
    QTest::newRow("unknown action") << "conversion\tt\t5\tx\nwiden\tx\n";
    QTest::newRow("entry without actions") << "conversion\tt\t5\tx\nwhen\tpresent\tx\n";
    // add-as carries its own column definition, so its type has to be checked at parsing; no
    // declared column stands behind it.
    QTest::newRow("work column of unknown type") << "conversion\tt\t5\tx\nadd-as\tx\tstring\t-\tno\n";
}

// Parsing alone must throw, with no database involved, so a bad entry is refused before any table
// is touched.
void tst_schema_upgrade::malformed_conversions_refused()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, conversion_set::parse(text));
}

void tst_schema_upgrade::year_conversions_name_declared_columns()
{
    // Every table an entry converts is declared, and every column it adds
    // or retypes is a declared column of it.
    const schema& year = schema::year();
    // Guards the loop below: with an empty or mostly unread set it would pass without checking
    // anything.
    QVERIFY(conversion_set::year().entries().size() > 100);
    for (const conversion& c : conversion_set::year().entries()) {
        const table_def* t = year.find(c.table);
        // This check also protects the lines after it: when t is null the macro leaves the test
        // before t is used.
        QVERIFY2(t, qPrintable(c.table));
        // Other actions are not held to declared names, since they may use work columns or kept
        // ones such as person_ok2. add and retype take the column's form from the declaration, so
        // a name missing there would leave them without one.
        for (const conversion_action& a : c.actions)
            if (a.what == conversion_action::kind::add || a.what == conversion_action::kind::retype)
                QVERIFY2(t->column(a.a), qPrintable(c.table + u'.' + a.a));
        // A test may look at another table than the one being converted. Where it names one, that
        // table must be declared too; an empty name is skipped.
        for (const conversion_probe& p : c.probes)
            if (!p.table.isEmpty())
                QVERIFY2(year.find(p.table), qPrintable(p.table));
    }
}

// Unlike conversion_kinds, this goes through upgrade_schema with the real year declarations, so a
// change to a year entry's title, step or actions for these four tables can fail here.
void tst_schema_upgrade::year_database_of_older_forms()
{
    // A built year database put back to a few older forms is brought to the
    // declared layout by the year's own conversions, rows kept, and a
    // second run makes nothing.
    auto conn = test::fresh_database();
    create_year_tables(*conn);
    const QStringList older{"sale_request", "tolid_cloth_boresh_cloth", "Printer_driver", "stock_part"};
    for (const QString& t : older)
        conn->exec(QStringLiteral("DROP TABLE ") + t);
    // Cut-down older forms with just the columns the conversions look at and those the inserts
    // fill. stock_part carries the older form for two entries of step 6 at once.
    build(*conn, lines({"table\tsale_request", "column\tserial\tint\t-\tno", "column\tcompany\ttinyint\t-\tno",
                        "column\tperson_ok\tvarchar(10)\t''\tyes",
                        "table\ttolid_cloth_boresh_cloth", "column\tserial\tint\t-\tno", "column\tcompany\ttinyint\t-\tno",
                        "column\tmeter\tvarchar(20)\t''\tyes",
                        "table\tPrinter_driver", "column\tcompany\ttinyint\t-\tno",
                        "table\tstock_part", "column\tcompany\ttinyint\t-\tno", "column\tname\tvarchar(40)\t''\tyes",
                        "column\tzarib11\tint\t0\tyes", "column\tzarib21\tint\t0\tyes"}));
    conn->exec(QStringLiteral("INSERT INTO sale_request (serial, company, person_ok) VALUES (1, 1, 'ali')"));
    conn->exec(QStringLiteral("INSERT INTO tolid_cloth_boresh_cloth (serial, company, meter) VALUES (1, 1, '3.5'), (2, 2, '')"));
    conn->exec(QStringLiteral("INSERT INTO Printer_driver (company) VALUES (1)"));
    conn->exec(QStringLiteral("INSERT INTO stock_part (company, name, zarib11) VALUES (1, 'pipe', 2)"));

    const QStringList done = texts(upgrade_schema(*conn));
    // Looks for these steps among the ones made instead of comparing the full list, so further
    // steps, for these tables or others, do not fail the test.
    for (const char* expected : {"convert sale_request: person_ok kept as person_ok2 (step 5)",
                                 "convert tolid_cloth_boresh_cloth: meter made a number, the text kept as meter10 (step 5)",
                                 "convert Printer_driver: report columns with their first values (step 5)",
                                 "convert stock_part: zarib11 and zarib21 dropped (step 6)",
                                 "convert stock_part: name kept as name1 (step 6)"})
        QVERIFY2(done.contains(QString::fromLatin1(expected)), qPrintable(done.join(u'\n')));
    const layout_report report = check_year_layout(*conn);
    QVERIFY2(report.current(), qPrintable(report.lines().join(u'\n')));
    QCOMPARE(texts(plan_table_layouts(*conn)), QStringList());
    QCOMPARE(dump(*conn, QStringLiteral("SELECT person_ok, person_ok2 FROM sale_request")), QStringLiteral("ali|ali"));
    // Scaled by 10 and cast for a stable text: '3.5' gives 35. The empty text of row 2 stays empty
    // in meter10 and becomes 0 in meter.
    QCOMPARE(dump(*conn, QStringLiteral("SELECT meter10, CAST(round(meter * 10) AS INTEGER) FROM tolid_cloth_boresh_cloth ORDER BY serial")),
             QStringLiteral("3.5|35;|0"));
    QCOMPARE(dump(*conn, QStringLiteral("SELECT report_name, print_date_time FROM Printer_driver")), QStringLiteral("main|0"));
    QCOMPARE(dump(*conn, QStringLiteral("SELECT name, name1 FROM stock_part")), QStringLiteral("pipe|pipe"));
    QVERIFY(!conn->sql().column_exists(*conn, QStringLiteral("stock_part"), QStringLiteral("zarib11")));
    // The rows the upgrade moved are measured for the planner.
    QVERIFY(table_has_statistics(*conn, QStringLiteral("tolid_cloth_boresh_cloth")));
}

// The first value a conversion gives to old rows differs in these cases from the default a new row
// gets, so the two cannot be mixed up unnoticed. The queries sort the old row first: by serial, by
// company, or by carbar, where 'ali' precedes 'reza'.
void tst_schema_upgrade::added_columns_get_their_first_values_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("old_row");     // inserted before the upgrade
    QTest::addColumn<QString>("new_row");     // inserted after it
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");    // the old row, then the new one

    // Both columns come new: the old row gets 0 and 0, the later one the defaults 1 and 25.
    QTest::newRow("users: messages and zoom")
        << "carbar" << QStringList{"message", "zarib_resize"}
        << "INSERT INTO carbar (serial, company, name, menu_ability, attach) VALUES (1, 1, 'ali', 'menu_a', '')"
        << "INSERT INTO carbar (serial, company, name, menu_ability, attach) VALUES (2, 1, 'reza', 'menu_a', '')"
        << "SELECT message, zarib_resize FROM carbar ORDER BY serial"
        << "0|0;1|25";
    // message is already there and holds 1. It has to stay 1, so bringing in zarib_resize must not
    // reset the column beside it.
    QTest::newRow("users: zoom alone")
        << "carbar" << QStringList{"zarib_resize"}
        << "INSERT INTO carbar (serial, company, name, menu_ability, attach, message) VALUES (1, 1, 'ali', 'menu_a', '', 1)"
        << "INSERT INTO carbar (serial, company, name, menu_ability, attach) VALUES (2, 1, 'reza', 'menu_a', '')"
        << "SELECT message, zarib_resize FROM carbar ORDER BY serial"
        << "1|0;1|25";
    // Here it is the other way round: the old row gets 1, and a new one falls back to the default
    // 0.
    QTest::newRow("ledger letters: kind")
        << "hasab_nameh" << QStringList{"no_sanad"}
        << "INSERT INTO hasab_nameh (serial, company) VALUES (1, 1)"
        << "INSERT INTO hasab_nameh (serial, company) VALUES (2, 1)"
        << "SELECT no_sanad FROM hasab_nameh ORDER BY serial"
        << "1;0";
    // The old row gets eight captions, compared character by character, including the space that
    // ends the first one. The new row has eight empty texts, which dump joins with seven bars.
    QTest::newRow("stock settings: delivery captions")
        << "stock_setup"
        << QStringList{"takmil1", "takmil2", "takmil3", "takmil4", "takmil5", "takmil6", "takmil7", "takmil8"}
        << "INSERT INTO stock_setup (company) VALUES (1)"
        << "INSERT INTO stock_setup (company) VALUES (2)"
        << "SELECT takmil1, takmil2, takmil3, takmil4, takmil5, takmil6, takmil7, takmil8 FROM stock_setup ORDER BY company"
        << "شماره پخش |شماره گمركي|تاريخ پخش|شماره خودرو|شماره بارنامه|نام راننده|نوع خودرو|نام باربري;|||||||";
    // The new row shows NULL, not 0: the insert leaves active out and no default fills it. The
    // first value 0 therefore reaches old rows alone.
    QTest::newRow("treasury centres: active")
        << "nagad_control_center" << QStringList{"active"}
        << "INSERT INTO nagad_control_center (carbar, center, company) VALUES ('ali', '001', 1)"
        << "INSERT INTO nagad_control_center (carbar, center, company) VALUES ('reza', '002', 1)"
        << "SELECT active FROM nagad_control_center ORDER BY carbar"
        << "0;NULL";
    // Two rows with the same no_sanad and bank, told apart by carbar, so the old and the new row
    // can stand side by side.
    QTest::newRow("treasury terminals: active")
        << "nagad_control_pos" << QStringList{"active"}
        << "INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company) VALUES ('1', 'ali', 5, 1)"
        << "INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company) VALUES ('1', 'reza', 5, 1)"
        << "SELECT active FROM nagad_control_pos ORDER BY carbar"
        << "0;NULL";
}

void tst_schema_upgrade::added_columns_get_their_first_values()
{
    // Rows that were there before a column came get its first value; rows
    // written afterwards get the declared default, and a second run gives
    // nothing again.
    QFETCH(QString, table);
    QFETCH(QStringList, missing);
    QFETCH(QString, old_row);
    QFETCH(QString, new_row);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    auto conn = test::fresh_database();
    create_year_tables(*conn);
    // Order matters from here on: the year tables must exist before one is rebuilt in its older
    // form, and the old row must go in before the upgrade, or there would be nothing to give a
    // first value to.
    build_without(*conn, table, missing);
    conn->exec(old_row);
    upgrade_schema(*conn);
    conn->exec(new_row);
    QCOMPARE(texts(plan_table_layouts(*conn)), QStringList());
    // Runs again with the new row in place. A repeated set would overwrite its defaults, for
    // example turning 1|25 in carbar back into 0|0, and the comparison below would show it.
    upgrade_schema(*conn);
    QCOMPARE(dump(*conn, query), expected);
}

// The class has Q_OBJECT inside a .cpp file, so moc's output is included at the end, after the
// class definition it needs.
KAVON_DB_TEST_MAIN(tst_schema_upgrade)
#include "tst_schema_upgrade.moc"
