// Building a year database from the declarations, on the engine under test:
// the layout read back through the catalogue, defaults and widths as the
// engine applies them, concurrent builders, and the upgrade of a database
// that lacks tables, columns and indexes.
#include <QApplication>
#include <QtTest>
#include <thread>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Inserts one row that names `values` and gives every other NOT NULL column
// without a default a plain value, so the defaults of the rest show.
void insert_row(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values)
{
    // The declared table, not the database, tells which columns need a value.
    const table_def& t = schema::year().table(table);
    QStringList cols, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        cols << name;
        marks << QStringLiteral("?");
        params << value;
    }
    for (const column_def& c : t.columns) {
        // Nullable columns and columns with a default are left out on purpose, so the engine fills
        // them. Names are compared without case, because a caller may spell a column differently
        // from the declaration, and naming it twice would make the statement invalid.
        if (!c.not_null || c.has_default || cols.contains(c.name, Qt::CaseInsensitive))
            continue;
        cols << c.name;
        marks << QStringLiteral("?");
        // One letter is the shortest visible text, so it fits a text column of any width. Other
        // types get 1.
        params << (c.type.is_text() ? QVariant(QStringLiteral("x")) : QVariant(1));
    }
    // Names, marks and values grow together in both loops, so the n-th mark belongs to the n-th
    // value. Table and column names cannot be bound as parameters and are put into the text.
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), params);
}

qint64 count_rows(connection& conn, const QString& table)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

QStringList step_texts(const std::vector<layout_step>& steps)
{
    // As texts in their original order, the steps planned and the steps carried out can be
    // compared as plain lists.
    QStringList out;
    for (const layout_step& s : steps)
        out << s.text();
    return out;
}

} // namespace

// The full year layout is built once, in initTestCase, and shared, because it has hundreds of
// tables. Tests that write to it roll back or delete their rows, so the later ones still find it
// as built. Tests that need another layout or another starting state take a fresh database of
// their own.
class tst_schema_builder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void created_layout_matches_declarations();
    void catalogue_spot_cases_data();
    void catalogue_spot_cases();
    void check_reports_current();
    void second_build_changes_nothing();
    void seeded_settings_row();
    void defaults_apply_on_insert_data();
    void defaults_apply_on_insert();
    void pay_sheet_copy_needs_every_value();
    void over_long_value_refused_data();
    void over_long_value_refused();
    void concurrent_builders_end_with_one_layout();
    void upgrade_adds_what_is_missing();
    void upgrade_keeps_wider_columns();
    void layout_change_refused_inside_a_transaction();
    void unique_key_left_out_while_duplicates_exist();
    void declared_fill_factor();
    void malformed_fill_factor_refused_data();
    void malformed_fill_factor_refused();
    void index_of_filled_values_data();
    void index_of_filled_values();

private:
    std::unique_ptr<connection> built_;
    // Kept from the first build, since building again on the same database reports 0.
    int created_ = 0;
};

void tst_schema_builder::initTestCase()
{
    built_ = test::fresh_database();
    created_ = create_year_tables(*built_);
}

void tst_schema_builder::created_layout_matches_declarations()
{
    // The number of tables made, the number in the catalogue and the declarations must agree. A
    // table added to or removed from the declarations changes this number here and in the other
    // checks that name it.
    QCOMPARE(created_, 344);
    const dialect& sql = built_->sql();
    const catalogue cat = sql.read_catalogue(*built_);
    QCOMPARE(int(cat.size()), 344);
    for (const table_def& t : schema::year().tables()) {
        // The catalogue is keyed by lower-case names, while declared names such as
        // person_HOGOG_payman keep their capitals.
        const auto it = cat.find(t.name.toLower());
        QVERIFY2(it != cat.end(), qPrintable(t.name));
        const catalogue_table& have = it->second;
        // Checked before the loop, which reads both lists by the same index and would otherwise
        // run past the shorter one.
        QCOMPARE(int(have.columns.size()), int(t.columns.size()));
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const column_def& want = t.columns[i];
            const catalogue_column& got = have.columns[i];
            const QString where = t.name + u'.' + want.name;
            // Order: the i-th column of the database is the i-th declared.
            QVERIFY2(got.name.compare(want.name, Qt::CaseInsensitive) == 0, qPrintable(where + QStringLiteral(" at ") + got.name));
            // The dialect decides whether a column matches, because an engine may report a type or
            // default in another spelling than the declared one. On failure the message shows what
            // the engine holds.
            QVERIFY2(sql.same_column(want, got),
                     qPrintable(where + QStringLiteral(": ") + got.type + QStringLiteral(" default ") + got.default_sql
                                + (got.not_null ? QStringLiteral(" not null") : QString())));
        }
        // Equal counts, together with each declared name being found, leave no room for an index
        // nobody declared.
        QCOMPARE(have.indexes.size(), qsizetype(t.indexes.size()));
        for (const index_def& i : t.indexes)
            QVERIFY2(sql.index_exists(*built_, t.name, i.name), qPrintable(t.name + u'.' + i.name));
    }
}

void tst_schema_builder::catalogue_spot_cases_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("position");   // 1-based, as the catalogue orders
    QTest::addColumn<QString>("type");   // declared spelling
    QTest::addColumn<QString>("default_sql");   // normalised; empty for none
    QTest::addColumn<bool>("not_null");

    QTest::newRow("stock_part.name seventh") << "stock_part" << "name" << 7 << "varchar(100)" << "''" << true;
    QTest::newRow("stock_part.name1 eighth") << "stock_part" << "name1" << 8 << "varchar(40)" << "''" << true;
    QTest::newRow("gharar_sanad ends with payman") << "gharar_sanad" << "payman" << 59 << "varchar(30)" << "''" << true;
    // The first of a pair: the copied column has no default, while the column added to the copy in
    // the next case keeps its own.
    QTest::newRow("pay sheet copy: no default") << "person_HOGOG_payman" << "person" << 1 << "varchar(20)" << "" << true;
    QTest::newRow("pay sheet copy: added column keeps one") << "person_HOGOG_payman" << "tavafog_menus2" << 146 << "bigint" << "0" << true;
    QTest::newRow("empty-text bigint default is 0") << "hasab_sanad_radif" << "quantity_change" << 30 << "bigint" << "0" << false;
    QTest::newRow("money") << "hasab_sanad_month_radif" << "dollar" << 13 << "money" << "0" << true;
    QTest::newRow("long text") << "carbar" << "mail_body" << 30 << "varchar(max)" << "''" << true;
    QTest::newRow("picture bytes") << "pictures" << "picture" << 5 << "image" << "''" << false;
    QTest::newRow("server time stamp") << "tables_status" << "date_time" << 3 << "datetime" << "" << false;
    // A position below 1 leaves the place of the column unchecked.
    QTest::newRow("Persian default") << "Tolid_setup" << "title_red" << -1 << "varchar(20)" << QString::fromUtf8("'تيروان'") << true;
}

void tst_schema_builder::catalogue_spot_cases()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, position);
    QFETCH(QString, type);
    QFETCH(QString, default_sql);
    QFETCH(bool, not_null);

    const dialect& sql = built_->sql();
    const catalogue cat = sql.read_catalogue(*built_);
    // A table missing from the catalogue makes at() throw, so the case fails here instead of going
    // on with an empty entry.
    const catalogue_table& t = cat.at(table.toLower());
    // Zero means not found. A column at index 6 is reported as position 7.
    int at = 0;
    const catalogue_column* c = nullptr;
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            at = int(i) + 1;
            c = &t.columns[i];
        }
    QVERIFY(c);
    if (position > 0)
        QCOMPARE(at, position);
    // The expected type is the declared spelling as the dialect translates it, so one table of
    // cases serves both engines. Letter case is evened out on both sides.
    QCOMPARE(c->type.toLower(), sql.sql_type(column_type::parse(type)).toLower());
    const column_def& declared = *schema::year().table(table).column(column);
    // A column without a default must have none in the engine either; comparing normalised texts
    // would say less about that.
    if (default_sql.isEmpty())
        QVERIFY(c->default_sql.isEmpty());
    else
        QCOMPARE(dialect::normalise_default(c->default_sql), dialect::normalise_default(declared.default_sql));
    // The engine was compared with the declaration above, and the declaration is now compared with
    // the text in the case. A wrong declaration that was built faithfully would fail only here.
    QCOMPARE(declared.has_default ? declared.default_sql : QString(), default_sql);
    QCOMPARE(c->not_null, not_null);
}

void tst_schema_builder::check_reports_current()
{
    const layout_report report = check_year_layout(*built_);
    QCOMPARE(report.declared_tables, 344);
    QCOMPARE(report.present_tables, 344);
    QVERIFY(report.current());
    // With no differences the report still has one line, so its printed form is not empty.
    QCOMPARE(report.lines(), QStringList{QStringLiteral("layout current")});
}

void tst_schema_builder::second_build_changes_nothing()
{
    // The return value counts tables made by this call, not tables present, so a repeated build
    // gives 0.
    QCOMPARE(create_year_tables(*built_), 0);
    // Planning only lists the steps and upgrading carries them out. Both must find nothing to do
    // on a layout that was just built.
    QVERIFY(plan_table_layouts(*built_).empty());
    QVERIFY(upgrade_table_layouts(*built_).empty());
    // The settings row is put in by the build, and a second build must not add another.
    QCOMPARE(count_rows(*built_, QStringLiteral("main_setup")), 1);
}

void tst_schema_builder::seeded_settings_row()
{
    // The build itself adds this row, with the defaults of its columns. No test inserts it.
    const auto rows = built_->rows(QStringLiteral(
        "SELECT first_day_year, antaghal_server, antaghal_url, clock_backup, background FROM main_setup"));
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].at(0).toInt(), 1);
    QCOMPARE(rows[0].at(1).toString(), QString());
    QCOMPARE(rows[0].at(2).toString(), QString());
    QCOMPARE(rows[0].at(3).toString(), QString());
    QCOMPARE(rows[0].at(4).toInt(), 0);
    // A NULL also reads as empty text, so the comparisons above cannot tell the two apart. This
    // check does.
    QVERIFY(!rows[0].at(1).isNull());
}

void tst_schema_builder::defaults_apply_on_insert_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // The type of the expected value chooses the comparison: a QString is compared as text,
    // anything else as a number.
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("blank of one") << "hasab_hasab" << "number1" << QVariant(QStringLiteral(" "));
    // Blanks in a default are part of the value. Four blanks must come back as four, neither
    // trimmed nor shortened to an empty text.
    QTest::newRow("blanks of four") << "hasab_hasab" << "number3" << QVariant(QStringLiteral("    "));
    QTest::newRow("blanks of ten") << "hasab_hasab" << "number5" << QVariant(QStringLiteral("          "));
    // The column is a number, so its default must arrive as 0 and not as empty text.
    QTest::newRow("empty-text bigint") << "hasab_sanad_radif" << "quantity_change" << QVariant(0);
    QTest::newRow("text zero") << "gharar_collection" << "gharar" << QVariant(QStringLiteral("0"));
    QTest::newRow("date mask in a name") << "gharar_sanad_kasr" << "name" << QVariant(QStringLiteral("    /  /  "));
    QTest::newRow("first month") << "Tolid_setup" << "mah" << QVariant(QString::fromUtf8("فروردين"));
    QTest::newRow("red title") << "Tolid_setup" << "title_red" << QVariant(QString::fromUtf8("تيروان"));
    QTest::newRow("green title") << "Tolid_setup" << "title_green" << QVariant(QString::fromUtf8("مدير مالي"));
    QTest::newRow("zoom 25") << "carbar" << "zarib_resize" << QVariant(25);
    QTest::newRow("messages on") << "carbar" << "message" << QVariant(1);
    QTest::newRow("delete of referrals on") << "Kavon_setup" << "delete_arja" << QVariant(1);
    QTest::newRow("new orders: empty dates") << "person_ahkam_new_adding" << "date_begin" << QVariant(QString());
}

void tst_schema_builder::defaults_apply_on_insert()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    transaction tx(*built_);   // rolled back: the shared database stays empty
    // Only company is given, along with fillers for required columns that have no default, so the
    // column under test is filled by the engine. The value 7 marks the row for the query below.
    insert_row(*built_, table, {{QStringLiteral("company"), 7}});
    const QVariant got = built_->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE company = 7").arg(column, table));
    QVERIFY(!got.isNull());
    if (expected.typeId() == QMetaType::QString)
        QCOMPARE(got.toString(), expected.toString());
    else
        QCOMPARE(got.toLongLong(), expected.toLongLong());
}

void tst_schema_builder::pay_sheet_copy_needs_every_value()
{
    // The pay sheet gives every column a default; its copy gives none to the
    // columns it copied, so the same insert is refused there.
    {
        transaction tx(*built_);   // rolled back: the shared database stays empty
        // Naming one column is enough here, because the others all fall back on their defaults.
        built_->exec(QStringLiteral("INSERT INTO person_hogog (company) VALUES (1)"));
        QCOMPARE(count_rows(*built_, QStringLiteral("person_hogog")), 1);
    }
    // A transaction of its own, since the first ended with its block. PostgreSQL accepts nothing
    // more in a transaction after a failed statement, so the refused insert comes last and the
    // rollback follows.
    transaction tx(*built_);
    QVERIFY_THROWS_EXCEPTION(db_error, built_->exec(QStringLiteral("INSERT INTO person_HOGOG_payman (company) VALUES (1)")));
}

void tst_schema_builder::over_long_value_refused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");

    // The pairs of cases stand on either side of a limit: the declared width is accepted and one
    // character more is refused, not cut short.
    QTest::newRow("name of 51") << "company" << "name" << QString(51, u'a') << false;
    QTest::newRow("name of 50") << "company" << "name" << QString(50, u'a') << true;
    // Widths count characters, not bytes: 50 Persian letters fit varchar(50).
    QTest::newRow("50 Persian letters") << "company" << "name" << QString(50, QChar(0x0634)) << true;
    // The letter U+0634 takes two bytes in UTF-8, so 50 of them are 100 bytes and still fit. This
    // case is refused only because it has 51 characters.
    QTest::newRow("51 Persian letters") << "company" << "name" << QString(51, QChar(0x0634)) << false;
    QTest::newRow("date of 11 in char(10)") << "hasab_sanad" << "date" << QStringLiteral("1403/01/011") << false;
    QTest::newRow("date of 10 in char(10)") << "hasab_sanad" << "date" << QStringLiteral("1403/01/01") << true;
    QTest::newRow("hash of 129") << "carbar" << "pass_word" << QString(129, u'h') << false;
    QTest::newRow("hash of 128") << "carbar" << "pass_word" << QString(128, u'h') << true;
    QTest::newRow("long text has no width") << "carbar" << "mail_body" << QString(100000, u'b') << true;
}

void tst_schema_builder::over_long_value_refused()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, accepted);

    const qint64 before = count_rows(*built_, table);
    bool refused = false;
    // There is no transaction around the insert. On PostgreSQL a refused statement would block the
    // rest of it, including the count at the end. A refused insert by itself leaves no row behind.
    try {
        insert_row(*built_, table, {{column, value}});
    } catch (const db_error&) {
        refused = true;
    }
    QCOMPARE(refused, !accepted);
    // The read below has no condition and the delete removes every row. Both rely on the table
    // being empty when the case starts, and the final count confirms it is empty again.
    if (accepted) {
        // Stored whole, then removed: the shared database stays as built.
        QCOMPARE(built_->scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toString(), value);
        built_->exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
    QCOMPARE(count_rows(*built_, table), before);
}

void tst_schema_builder::concurrent_builders_end_with_one_layout()
{
    // The threads share only these parameters. Each opens its own connection to the same new
    // database.
    const connection_params params = test::fresh_database_params();
    connection::open(params);   // the empty database exists before anyone builds
    // The start value -1 shows a builder that did not finish, as 0 is a valid result for one that
    // found all tables made.
    int created[2] = {-1, -1};
    QString failure[2];
    // Each thread writes only to the slots passed to it, so no lock is needed. Exceptions are
    // caught inside, because one that leaves a thread function ends the whole program, and the
    // text is kept for the main thread to report.
    auto build = [&params](int* out, QString* error) {
        try {
            auto conn = connection::open(params);
            *out = create_year_tables(*conn);
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
    };
    std::thread a(build, &created[0], &failure[0]);
    std::thread b(build, &created[1], &failure[1]);
    // The results may be read only after both joins. A check that failed earlier would return
    // while a thread was still running, and destroying a joinable std::thread also ends the
    // program.
    a.join();
    b.join();
    QVERIFY2(failure[0].isEmpty(), qPrintable(failure[0]));
    QVERIFY2(failure[1].isEmpty(), qPrintable(failure[1]));
    // Every table was made by exactly one of the two.
    QCOMPARE(created[0] + created[1], 344);
    auto conn = connection::open(params);
    QVERIFY(check_year_layout(*conn).current());
    // Both builders reach the step that adds the settings row, yet only one row may result.
    QCOMPARE(count_rows(*conn, QStringLiteral("main_setup")), 1);
}

namespace {
// A database of an older form: `company` without two of its columns, a
// narrower name, a note that may be NULL and no index; `list_group` without
// `number`.
const char* older_layout =
    "table\tcompany\n"
    "column\tserial\tint\t-\tno\n"
    "column\tname\tvarchar(20)\t-\tno\n"
    "column\tattach\tvarchar(1000)\t-\tno\n"
    "table\tlist_group\n"
    "column\tradif\tvarchar(5)\t-\tno\n"
    "column\texplain\tvarchar(100)\t-\tno\n"
    "column\tcode\tint\t-\tno\n"
    "column\tcompany\ttinyint\t-\tno\n"
    "index\tcode\tcode\n";

// Fields are separated by tabs. A column line holds name, type, default and whether NULL is
// refused, with a dash for no default. Compared with the older layout, the name grows from 20 to
// 50, attach gains a default and refuses NULL, two columns and the Serial index are added to
// company, list_group gains number, and main_setup is new.
const char* current_layout =
    "table\tcompany\n"
    "column\tserial\tint\t-\tno\n"
    "column\tname\tvarchar(50)\t-\tno\n"
    "column\tattach\tvarchar(1000)\t''\tyes\n"
    "column\tshenaseh\tvarchar(50)\t''\tyes\n"
    "column\tnagash\tvarchar(50)\t''\tyes\n"
    "index\tSerial\tserial\n"
    "table\tlist_group\n"
    "column\tradif\tvarchar(5)\t-\tno\n"
    "column\texplain\tvarchar(100)\t-\tno\n"
    "column\tcode\tint\t-\tno\n"
    "column\tcompany\ttinyint\t-\tno\n"
    "column\tnumber\tvarchar(10)\t''\tyes\n"
    "index\tcode\tcode\n"
    "table\tmain_setup\n"
    "column\tfirst_day_year\tint\t1\tyes\n"
    "column\tclock_backup\tvarchar(10)\t''\tyes\n";
} // namespace

void tst_schema_builder::upgrade_adds_what_is_missing()
{
    auto conn = test::fresh_database();
    const schema older = schema::parse(QString::fromLatin1(older_layout));
    const schema current = schema::parse(QString::fromLatin1(current_layout));
    // The older database is built with the same dialect statements as a current one. A table may
    // need several, for instance one more for its index.
    for (const table_def& t : older.tables())
        for (const QString& statement : conn->sql().create_table_sql(t))
            conn->exec(statement);
    conn->exec(QStringLiteral("INSERT INTO company (serial, name, attach) VALUES (1, ?, 'note')"), {QString::fromUtf8("شركت نخست")});
    // The NULL is allowed by the older layout only. It is the row that would stop attach from
    // becoming NOT NULL if the upgrade did not fill it first.
    conn->exec(QStringLiteral("INSERT INTO company (serial, name, attach) VALUES (3, 'c', NULL)"));
    conn->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company) VALUES ('1', ?, 4, 1)"), {QString::fromUtf8("نقدي")});

    const layout_report before = check_year_layout(*conn, current);
    QVERIFY(!before.current());
    // Differences follow the declarations table by table: changed columns, missing columns, then
    // missing indexes, with the absent table last because it is declared last. The type the
    // database has is shown in the engine's own spelling, so it is asked from the dialect, while
    // the declared type keeps the declared spelling.
    QCOMPARE(before.lines(), (QStringList{
        QStringLiteral("column company.name differs: have %1, declared varchar(50)")
            .arg(conn->sql().sql_type(column_type::parse(QStringLiteral("varchar(20)")))),
        QStringLiteral("column company.attach differs: have %1, declared varchar(1000) default '' not null")
            .arg(conn->sql().sql_type(column_type::parse(QStringLiteral("varchar(1000)")))),
        QStringLiteral("missing column company.shenaseh (varchar(50) default '' not null)"),
        QStringLiteral("missing column company.nagash (varchar(50) default '' not null)"),
        QStringLiteral("missing index company.Serial (serial)"),
        QStringLiteral("missing column list_group.number (varchar(10) default '' not null)"),
        QStringLiteral("missing table main_setup"),
    }));

    // The plan is taken before anything is changed, so it can be held against what the upgrade
    // reports.
    const QStringList planned = step_texts(plan_table_layouts(*conn, current));
    QCOMPARE(planned, (QStringList{
        QStringLiteral("change column company.name: %1 -> varchar(50)")
            .arg(conn->sql().sql_type(column_type::parse(QStringLiteral("varchar(20)")))),
        QStringLiteral("change column company.attach: %1 -> varchar(1000) default '' not null")
            .arg(conn->sql().sql_type(column_type::parse(QStringLiteral("varchar(1000)")))),
        QStringLiteral("add column company.shenaseh varchar(50) default '' not null"),
        QStringLiteral("add column company.nagash varchar(50) default '' not null"),
        QStringLiteral("create index company.Serial (serial)"),
        QStringLiteral("add column list_group.number varchar(10) default '' not null"),
        QStringLiteral("create table main_setup (2 columns, 0 indexes)"),
    }));
    // The upgrade returns the steps it carried out, and they must be the planned ones in the
    // planned order.
    QCOMPARE(step_texts(upgrade_table_layouts(*conn, current)), planned);

    QVERIFY(check_year_layout(*conn, current).current());
    // After the upgrade nothing is left to plan, so running it again would change nothing.
    QVERIFY(plan_table_layouts(*conn, current).empty());
    // Rows survive, and added columns hold their default in them.
    const auto company = conn->rows(QStringLiteral("SELECT serial, name, attach, shenaseh, nagash FROM company ORDER BY serial"));
    QCOMPARE(int(company.size()), 2);
    // A NULL note takes the default when the column becomes NOT NULL.
    QCOMPARE(company[1].at(2).toString(), QString());
    // Empty text alone could still be a NULL read as text, so it is ruled out separately.
    QVERIFY(!company[1].at(2).isNull());
    QCOMPARE(company[0].at(1).toString(), QString::fromUtf8("شركت نخست"));
    QCOMPARE(company[0].at(2).toString(), QStringLiteral("note"));
    QCOMPARE(company[0].at(4).toString(), QString());
    QVERIFY(!company[0].at(4).isNull());
    QCOMPARE(conn->scalar(QStringLiteral("SELECT number FROM list_group WHERE code = 4")).toString(), QString());
    // The widened name takes what the old width refused.
    conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (2, ?)"), {QString(50, u'n')});
    // The new table gets its settings row from the upgrade as well, not only from a full build.
    QCOMPARE(count_rows(*conn, QStringLiteral("main_setup")), 1);
}

void tst_schema_builder::upgrade_keeps_wider_columns()
{
    // A column already wider than declared is never narrowed: that could
    // refuse rows that are stored. The check notes it and stays current.
    auto conn = test::fresh_database();
    // The two layouts differ only in the width of name: 80 in the database, 50 declared.
    const schema wider = schema::parse(QStringLiteral("table\tcompany\ncolumn\tserial\tint\t-\tno\ncolumn\tname\tvarchar(80)\t-\tno\n"));
    const schema current = schema::parse(QStringLiteral("table\tcompany\ncolumn\tserial\tint\t-\tno\ncolumn\tname\tvarchar(50)\t-\tno\n"));
    for (const QString& statement : conn->sql().create_table_sql(wider.table(QStringLiteral("company"))))
        conn->exec(statement);
    // Seventy characters fit the stored width but not the declared one, so narrowing the column
    // would have to refuse or cut this row.
    conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, ?)"), {QString(70, u'w')});
    QVERIFY(plan_table_layouts(*conn, current).empty());
    const layout_report report = check_year_layout(*conn, current);
    // A wider column is listed among the differences but does not count against being current, so
    // a check can pass with one entry in its list.
    QVERIFY(report.current());
    QCOMPARE(report.differences.size(), size_t(1));
    QCOMPARE(report.differences[0].what, layout_difference::kind::wider_column);
    QCOMPARE(conn->scalar(QStringLiteral("SELECT name FROM company")).toString(), QString(70, u'w'));
}

void tst_schema_builder::layout_change_refused_inside_a_transaction()
{
    // Each table's changes commit by themselves; joining a caller's
    // transaction would make one unit of them.
    auto conn = test::fresh_database();
    // The table does not exist yet, so the upgrade has a real step to refuse.
    const schema small = schema::parse(QStringLiteral("table\tcompany\ncolumn\tserial\tint\t-\tno\n"));
    transaction tx(*conn);
    QVERIFY_THROWS_EXCEPTION(db_error, upgrade_table_layouts(*conn, small));
    // The commit is deliberate: a table created before the refusal would now remain and be found
    // below. A rollback would hide it.
    tx.commit();
    QVERIFY(!conn->sql().table_exists(*conn, QStringLiteral("company")));
}

void tst_schema_builder::unique_key_left_out_while_duplicates_exist()
{
    // The last field of the index line makes the key unique.
    const char* layout =
        "table\tcompany\n"
        "column\tserial\tint\t-\tno\n"
        "column\tname\tvarchar(50)\t''\tyes\n"
        "index\tserial_unique\tserial\tunique\n";
    const schema with_key = schema::parse(QString::fromLatin1(layout));
    auto conn = test::fresh_database();
    // Made by hand without the key, so that two rows with serial 1 can be stored.
    conn->exec(QStringLiteral("CREATE TABLE company (serial int, name varchar(50) DEFAULT '' NOT NULL)"));
    conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'a'), (1, 'b')"));

    // The stored rows break the key: the upgrade goes on without the index.
    QVERIFY(step_texts(upgrade_table_layouts(*conn, with_key)).isEmpty());
    // Leaving the index out is not hidden: the check keeps reporting it until it exists.
    QCOMPARE(check_year_layout(*conn, with_key).lines(),
             QStringList{QStringLiteral("missing index company.serial_unique (serial)")});

    // With one row per serial left, the key can be made, and the next upgrade does so without
    // being told.
    conn->exec(QStringLiteral("DELETE FROM company WHERE name = 'b'"));
    QCOMPARE(step_texts(upgrade_table_layouts(*conn, with_key)),
             QStringList{QStringLiteral("create index company.serial_unique (serial)")});
    // Serial 1 is already taken, so the refusal proves that the index is in force as a unique one.
    QVERIFY_THROWS_EXCEPTION(db_error, conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'c')")));
}

// A declared fill factor is made with the table where the engine knows the
// notion, and an older table gets it by the upgrade with its rows; an
// engine without it plans nothing.
void tst_schema_builder::declared_fill_factor()
{
    // Both layouts share these columns, so the fill factor is the only thing the upgrade can find
    // different.
    const QString columns = QStringLiteral("column\tserial\tint\t-\tno\ncolumn\tname\tvarchar(50)\t''\tyes\n");
    const schema older = schema::parse(QStringLiteral("table\tcompany\n") + columns);
    const schema half = schema::parse(QStringLiteral("table\tcompany\nfillfactor\t50\n") + columns);
    QCOMPARE(half.table(QStringLiteral("company")).fill_factor, 50);
    // Zero means that no fill factor is declared.
    QCOMPARE(older.table(QStringLiteral("company")).fill_factor, 0);
    // An empty statement from the dialect means the engine has no such setting. The expectations
    // below depend on this answer.
    const bool knows = !test::fresh_database()->sql().fill_factor_sql(50).isEmpty();
    // Ties the answer to the engine, so a PostgreSQL dialect that stopped giving the statement
    // would fail here and not pass as an engine without the notion.
    QCOMPARE(knows, test::engine_label() == QLatin1String("pg"));
    const auto fill = [](connection& conn) {
        return conn.sql().read_catalogue(conn).at(QStringLiteral("company")).fill_factor;
    };

    auto made = test::fresh_database();
    // First way: the table is new and gets its fill factor when it is created.
    for (const QString& statement : made->sql().create_table_sql(half.table(QStringLiteral("company"))))
        made->exec(statement);
    QCOMPARE(fill(*made), knows ? 50 : 0);
    // The value read back must compare equal to the declared one, or each upgrade would plan the
    // same step again.
    QVERIFY(plan_table_layouts(*made, half).empty());

    auto conn = test::fresh_database();
    // Second way: the table was made without a fill factor and already holds a row.
    for (const QString& statement : conn->sql().create_table_sql(older.table(QStringLiteral("company"))))
        conn->exec(statement);
    conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'c')"));
    const QStringList planned = step_texts(plan_table_layouts(*conn, half));
    // PostgreSQL fills table pages to 100 percent unless told otherwise, so a table without the
    // setting is shown as 100.
    QCOMPARE(planned, knows ? QStringList{QStringLiteral("fill factor of company: 100 -> 50")} : QStringList());
    QCOMPARE(step_texts(upgrade_table_layouts(*conn, half)), planned);
    QCOMPARE(fill(*conn), knows ? 50 : 0);
    QVERIFY(plan_table_layouts(*conn, half).empty());
    QVERIFY(check_year_layout(*conn, half).current());
    // The row stored before the change is still there with its value.
    QCOMPARE(conn->scalar(QStringLiteral("SELECT name FROM company WHERE serial = 1")).toString(), QStringLiteral("c"));
}

void tst_schema_builder::malformed_fill_factor_refused_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("no number") << "table\tcompany\nfillfactor\tx\n";
    // PostgreSQL accepts 10 to 100 for a table. The layout is refused on any engine, since parsing
    // does not ask one.
    QTest::newRow("too small") << "table\tcompany\nfillfactor\t5\n";
    QTest::newRow("over 100") << "table\tcompany\nfillfactor\t101\n";
    // A fill factor belongs to the table line above it, and here there is none.
    QTest::newRow("before any table") << "fillfactor\t50\ntable\tcompany\n";
}

void tst_schema_builder::malformed_fill_factor_refused()
{
    QFETCH(QString, layout);
    // The refusal comes while the text is parsed, before any database is involved.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, schema::parse(layout));
}

void tst_schema_builder::index_of_filled_values_data()
{
    QTest::addColumn<QString>("column");
    // The condition expected for the index, written as SQL.
    QTest::addColumn<QString>("held");   // empty: the layout is refused
    QTest::addColumn<QString>("kind");
    const QString filled = QStringLiteral("filled");
    // For this kind the condition is derived from the column: its name, the sign <> and its
    // default. With pelak and '' that gives pelak <> ''.
    QTest::newRow("a text") << "column\tpelak\tvarchar(20)\t''\tno\n" << "pelak <> ''" << filled;
    QTest::newRow("a number") << "column\tmofid\tbigint\t0\tno\n" << "mofid <> 0" << filled;
    // An unfilled date holds the mask, not empty text, so the mask is what the condition leaves
    // out.
    QTest::newRow("a date") << "column\tkharid_date\tvarchar(10)\t'    /  /  '\tno\tdate\n" << "kharid_date <> '    /  /  '" << filled;
    QTest::newRow("no default") << "column\tpelak\tvarchar(20)\t-\tno\n" << "" << filled;
    // An index of the rows its own condition names.
    QTest::newRow("named rows") << "column\tpelak\tvarchar(20)\t-\tno\n" << "(pelak = 'x' OR pelak = 'y')"
                                << "where\t(pelak = 'x' OR pelak = 'y')";
    QTest::newRow("named rows, no condition") << "column\tpelak\tvarchar(20)\t''\tno\n" << "" << "where";
    // A condition of blanks counts as none.
    QTest::newRow("named rows, blank condition") << "column\tpelak\tvarchar(20)\t''\tno\n" << "" << "where\t ";
}

// An index of the rows whose column is not at its default, or of the rows
// its own condition names, holds those rows alone, in the engine as
// declared; a column without a default has none to leave out, an index
// without its condition names none.
void tst_schema_builder::index_of_filled_values()
{
    QFETCH(QString, column);
    QFETCH(QString, held);
    QFETCH(QString, kind);
    // The second tab-separated field of the column line is its name, so column, pelak, varchar(20)
    // gives pelak.
    const QString name = column.section(u'\t', 1, 1);
    // The column text ends with its own line break, so the index line can follow directly. With
    // pelak and filled it reads index, company_held, company,pelak and filled, separated by tabs.
    const QString layout = QStringLiteral("table\tcards\ncolumn\tcompany\ttinyint\t-\tno\n") + column
                         + QStringLiteral("index\tcompany_held\tcompany,%1\t%2\n").arg(name, kind);
    if (held.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, schema::parse(layout));
        return;
    }
    const schema parsed = schema::parse(layout);
    // A reference into the parsed schema, which therefore has to live until the end of the test.
    const table_def& cards = parsed.tables().front();
    QCOMPARE(cards.indexes.front().only_where, held);
    auto conn = test::fresh_database();
    for (const QString& statement : conn->sql().create_table_sql(cards))
        conn->exec(statement);
    // Both values meet the condition of their case: 7 is not the default 0, and 'x' is neither a
    // default nor outside the named values.
    const QString value = cards.columns.back().type.is_integer() ? QStringLiteral("7") : QStringLiteral("'x'");
    conn->exec(QStringLiteral("INSERT INTO cards (company, %1) VALUES (1, %2)").arg(name, value));
    // This row leaves the column at its default, or at NULL where there is none, so it falls
    // outside the condition. Both rows must be accepted by the table all the same.
    conn->exec(QStringLiteral("INSERT INTO cards (company) VALUES (1)"));
    QVERIFY(check_year_layout(*conn, parsed).current());
    // The engine's own index holds some rows only.
    const QString partial = conn->engine() == engine_kind::postgres
        ? QStringLiteral("SELECT COUNT(*) FROM pg_index JOIN pg_class t ON t.oid = pg_index.indrelid "
                         "WHERE t.relname = 'cards' AND pg_table_is_visible(t.oid) AND pg_index.indpred IS NOT NULL")
        : QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('cards') WHERE partial = 1");
    // The check above compares with the declaration, while this asks the engine's own catalogue.
    // An index built over all rows would give 0.
    QCOMPARE(conn->scalar(partial).toInt(), 1);
    conn->exec(QStringLiteral("DROP TABLE cards"));
}

KAVON_DB_TEST_MAIN(tst_schema_builder)
#include "tst_schema_builder.moc"
