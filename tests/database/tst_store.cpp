// The declared query builder, the declared-row store, the usage registry and
// the paged query model on the engine under test.
#include <QApplication>
#include <QtTest>
#include <functional>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_plan.h"
#include "database/store/declared_query.h"
#include "database/store/declared_store.h"
#include "database/store/query_model.h"
#include "database/store/usage_registry.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

// stale_row_check_data puts outcome kinds in a test data column and QFETCH takes them out again.
// Both go through QVariant, so the type has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(kavon::store::save_outcome::kind)

namespace {

const QString positions = QStringLiteral("person_pos");
const QString serial = QStringLiteral("serial");

// Takes the column in row order, so a comparison with the result checks the order of the rows as
// well as their number. Values pass through toString(), which gives an empty text for NULL. A test
// that must tell NULL from an empty text has to look at the QVariant itself.
QStringList column_of(const routines::record_set& rows, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        out << rows.value(r, name).toString();
    return out;
}

companies::log_actor actor() { return {12, QStringLiteral("tester"), 1}; }

} // namespace

// Qt Test runs initTestCase once and init before each test function and each of its data rows, so
// a test starts from the five rows of fill() and an empty log. init clears person_pos and
// carbar_control alone. A test that fills another table, such as amval_sanad or
// company_collection, has to empty it itself, before use or at its end.
class tst_store : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void conditions_data();
    void conditions();
    void other_than_reads_as_not_equal_data();
    void other_than_reads_as_not_equal();
    void other_than_seeks_the_few_other_rows_data();
    void other_than_seeks_the_few_other_rows();
    void typed_text_never_reaches_the_statement_data();
    void typed_text_never_reaches_the_statement();
    void plain_text_contains_data();
    void plain_text_contains();
    void undeclared_names_are_refused_data();
    void undeclared_names_are_refused();
    void navigation_data();
    void navigation();
    void limit_and_count();
    void update_writes_only_the_rows_selected();
    void insert_binds_each_value_in_its_column_kind();
    void stepped_distinct_data();
    void stepped_distinct();

    void insert_takes_the_next_number_in_scope();
    void insert_refused_past_the_largest_number();
    void update_owned_columns_in_place();
    void stale_row_check_data();
    void stale_row_check();
    void remove_renumbers_later_records();
    void failed_write_keeps_no_log_row();

    void first_use_in_declared_order();
    void first_use_names_the_collection();

    void model_fetches_pages_as_asked();
    void model_keeps_values_and_nulls();
    void model_computes_columns_per_page_data();
    void model_computes_columns_per_page();
    void model_lists_keys_by_pages();
    void model_reads_streamed_keys_as_wanted();
    void model_takes_a_query_with_its_keys_at_once();
    void model_counts_in_the_background();

private:
    void fill();
    // Only positions 1 .. count of company 1, named "نام n".
    void fill_numbered(int count);
    qint64 log_rows();
    // Opened in initTestCase and lent to each query, store and model here. Tests also change rows
    // through it directly, between two steps of the object under test, to play the part of another
    // user.
    std::unique_ptr<connection> conn_;
};

void tst_store::initTestCase()
{
    conn_ = test::fresh_database();
    // carbar_control is the log that log_rows counts. company_collection, sale_carbar_control and
    // hasab_carbar_control receive the rows the first_use tests look for, and amval_sanad holds
    // the asset cards of the other_than tests. The company table is left out:
    // model_keeps_values_and_nulls creates it when it needs it.
    test::create_tables(*conn_, {positions, QStringLiteral("carbar_control"), QStringLiteral("company_collection"),
                                 QStringLiteral("carbar"), QStringLiteral("hasab_carbar_control"),
                                 QStringLiteral("person_carbar_control"), QStringLiteral("tolid_carbar_control"),
                                 QStringLiteral("nagad_carbar_control"), QStringLiteral("bojeh_carbar_control"),
                                 QStringLiteral("file_person"), QStringLiteral("stock_carbar_control"),
                                 QStringLiteral("anbar_carbar_control"), QStringLiteral("sale_carbar_control"),
                                 QStringLiteral("kharid_carbar_control"), QStringLiteral("amval_carbar_control"),
                                 QStringLiteral("kavon_carbar_control"), QStringLiteral("gharar_carbar_control"),
                                 QStringLiteral("amval_sanad")});
}

// The log has to be emptied along with the positions: tests compare log_rows() with exactly 0 or
// 1, and remove_renumbers_later_records reads the log's text without any condition, counting on a
// single row.
void tst_store::init()
{
    conn_->exec(QStringLiteral("DELETE FROM person_pos"));
    conn_->exec(QStringLiteral("DELETE FROM carbar_control"));
    fill();
}

// Company 1: 2 "ali", 5 "Ali_Reza", 7 "100% sure", 9 without a name; company 2: 3 "other".
void tst_store::fill()
{
    // The rows are chosen for their edges. The names hold an underscore, a percent sign, mixed
    // case and an empty text. Company 1's keys 2, 5, 7, 9 leave gaps, and company 2's key 3 lies
    // between them, so a condition that forgets the company shows up. Expected lists throughout
    // these tests depend on these exact values.
    const QString insert = QStringLiteral("INSERT INTO person_pos (serial, name, moein, attach, company) VALUES (?, ?, ?, ?, ?)");
    // moein repeats the serial a row starts with. That makes the row recognisable after its serial
    // has changed: "6/m7" in remove_renumbers_later_records is the row that was 7.
    conn_->exec(insert, {2, QStringLiteral("ali"), QStringLiteral("m2"), QStringLiteral("a"), 1});
    conn_->exec(insert, {5, QStringLiteral("Ali_Reza"), QStringLiteral("m5"), QStringLiteral("b"), 1});
    conn_->exec(insert, {7, QStringLiteral("100% sure"), QStringLiteral("m7"), QStringLiteral("c"), 1});
    conn_->exec(insert, {9, QStringLiteral(""), QStringLiteral("m9"), QStringLiteral(""), 1});
    conn_->exec(insert, {3, QStringLiteral("other"), QStringLiteral("m3"), QStringLiteral(""), 2});
}

// Replaces the rows of fill(), company 2's included. The serials run from 1 without a gap, so row
// r of an ascending list must hold serial r + 1, which the model tests use to find a missing or
// repeated row.
void tst_store::fill_numbered(int count)
{
    conn_->exec(QStringLiteral("DELETE FROM person_pos"));
    transaction tx(*conn_);
    statement insert = conn_->prepare(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (?, ?, 1)"));
    for (int i = 1; i <= count; ++i)
        insert.exec({i, QStringLiteral("نام %1").arg(i)});
    // Until the commit other connections cannot see the rows. model_counts_in_the_background needs
    // them visible, since its count runs on a connection of its own.
    tx.commit();
}

qint64 tst_store::log_rows()
{
    return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toLongLong();
}

// kind names the builder method that conditions() calls, with a and b as its arguments. For
// "compare", a is the name of the second column and b the comparison as an int. The expected
// serials are in ascending order and cover both companies, because no company condition is added;
// that is why 3 appears in many of them.
void tst_store::conditions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<QStringList>("serials");

    QTest::newRow("equal") << "equal" << "company" << QVariant(2) << QVariant() << QStringList{"3"};
    // The key is a number column and the value a text. It has to be bound as the number 5 to find
    // the row, as happens with keys typed into a field.
    QTest::newRow("equal, key typed as text") << "equal" << "serial" << QVariant("5") << QVariant() << QStringList{"5"};
    QTest::newRow("equal empty") << "equal" << "name" << QVariant("") << QVariant() << QStringList{"9"};
    QTest::newRow("not equal") << "not_equal" << "name" << QVariant("ali") << QVariant()
                                          << QStringList{"3", "5", "7", "9"};
    // Both ends belong to the range: 3 to 7 gives 3, 5 and 7. In the two rows below an invalid
    // QVariant leaves its side open, so "up to 3" gives 2 and 3 and "from 7" gives 7 and 9.
    QTest::newRow("range closed") << "range" << "serial" << QVariant(3) << QVariant(7) << QStringList{"3", "5", "7"};
    QTest::newRow("range open below") << "range" << "serial" << QVariant() << QVariant(3) << QStringList{"2", "3"};
    QTest::newRow("range open above") << "range" << "serial" << QVariant(7) << QVariant() << QStringList{"7", "9"};
    // Unlike range, the bound itself is left out: before 5 gives 2 and 3, not 5.
    QTest::newRow("before leaves the end out") << "before" << "serial" << QVariant(5) << QVariant()
                                               << QStringList{"2", "3"};
    QTest::newRow("before a text") << "before" << "moein" << QVariant("m5") << QVariant() << QStringList{"2", "3"};
    QTest::newRow("contains ignores case") << "contains" << "name" << QVariant("ALI") << QVariant()
                                           << QStringList{"2", "5"};
    QTest::newRow("contains, typed _ is a wildcard") << "contains" << "name" << QVariant("i_R") << QVariant()
                                                     << QStringList{"5"};
    // No name holds the characters "a%z". Ali_Reza is found because the percent sign stands for
    // "li_Re" between its first A and its z. plain_text_contains covers the method that takes the
    // same signs as plain characters.
    QTest::newRow("contains, typed % is a wildcard") << "contains" << "name" << QVariant("a%z") << QVariant()
                                                     << QStringList{"5"};
    QTest::newRow("contains empty adds nothing") << "contains" << "name" << QVariant("") << QVariant()
                                                 << QStringList{"2", "3", "5", "7", "9"};
    // 4 is held by no row and is passed over. The rows come in the order of the query, 2 then 9,
    // not in the order of the list.
    QTest::newRow("in list") << "in_list" << "serial" << QVariant(QVariantList{9, 2, 4}) << QVariant()
                             << QStringList{"2", "9"};
    // An empty list must select nothing. If it were treated as no condition at all, a screen with
    // nothing chosen would list the whole table. An empty text in contains and begins_with works
    // the other way round and adds no condition.
    QTest::newRow("empty in list matches nothing") << "in_list" << "serial" << QVariant(QVariantList{}) << QVariant()
                                                   << QStringList{};
    // Lists longer than a page of keys, among values no row holds.
    const auto long_list = [](QVariantList wanted, const std::function<QVariant(int)>& other) {
        // Inserting at the middle pushes the wanted values to the ends. Starting from {9, "5",
        // "x"}, 9 stays first and "5" and "x" stay last, with 600 other values between them. A
        // list that was cut short or sent in parts with one part lost would miss a row.
        for (int i = 0; i < 600; ++i)
            wanted.insert(wanted.size() / 2, other(i));
        return QVariant(wanted);
    };
    // The list mixes the number 9, the text "5" and the text "x" on a number column. "5" has to
    // count as a number, and "x" must match nothing without making the statement fail. The filler
    // runs from 1000 to 1599, beyond the stored keys.
    QTest::newRow("long in list of numbers")
        << "in_list" << "serial" << long_list({9, QStringLiteral("5"), QStringLiteral("x")}, [](int i) { return 1000 + i; })
        << QVariant() << QStringList{"5", "9"};
    // The filler is built from quotes and backslashes as well as ordinary text, so the list must
    // reach the engine with those characters intact. The entry holding a quote and an OR must
    // remain one value that no name equals; if it became part of the statement, more rows than 5
    // and 7 would come back.
    QTest::newRow("long in list of texts")
        << "in_list" << "name"
        << long_list({QStringLiteral("Ali_Reza"), QStringLiteral("100% sure"), QStringLiteral("x' OR '1'='1")},
                     [](int i) { return i % 2 ? QStringLiteral("\\\"%1\\").arg(i) : QStringLiteral("ali %1").arg(i); })
        << QVariant() << QStringList{"5", "7"};
    // A null QString in the list stands for the empty text and finds row 9, whose name is empty.
    // With a single wanted value the filler goes in front of it, so it is the last of 601.
    QTest::newRow("long in list of texts, an empty one")
        << "in_list" << "name" << long_list({QString()}, [](int i) { return QStringLiteral("نام %1").arg(i); })
        << QVariant() << QStringList{"9"};
    QTest::newRow("begins with ignores case") << "begins_with" << "name" << QVariant("AL") << QVariant()
                                              << QStringList{"2", "5"};
    QTest::newRow("begins with is not contains") << "begins_with" << "name" << QVariant("sure") << QVariant()
                                                 << QStringList{};
    QTest::newRow("begins with empty adds nothing") << "begins_with" << "name" << QVariant("") << QVariant()
                                                    << QStringList{"2", "3", "5", "7", "9"};
    // Row 11 is added by conditions() for the "blank" and "compare" kinds alone. Its attach is
    // three spaces, which count as blank just as the empty texts of 3 and 9 do.
    QTest::newRow("blank text") << "blank" << "attach" << QVariant() << QVariant() << QStringList{"3", "9", "11"};
    QTest::newRow("blank text, spaces") << "blank" << "name" << QVariant() << QVariant() << QStringList{"9", "11"};
    QTest::newRow("blank number") << "blank" << "company" << QVariant() << QVariant() << QStringList{};
    // 9 matches because its name and attach are both empty, and 11 because both hold the same
    // three spaces. The next row of data expects exactly the remaining four.
    QTest::newRow("column equal to column") << "compare" << "name" << QVariant("attach")
                                            << QVariant(int(declared_query::comparison::equal)) << QStringList{"9", "11"};
    QTest::newRow("column not equal to column")
        << "compare" << "name" << QVariant("attach") << QVariant(int(declared_query::comparison::not_equal))
        << QStringList{"2", "3", "5", "7"};
    // The columns are compared as numbers within each row: company 1 or 2 is below the serial in
    // all six rows, from 1 < 2 in the first to 1 < 11 in the last.
    QTest::newRow("number column below number column")
        << "compare" << "company" << QVariant("serial") << QVariant(int(declared_query::comparison::less))
        << QStringList{"2", "3", "5", "7", "9", "11"};
    // A text that is no number selects no row. It must not raise an error, because users type such
    // text into key fields.
    QTest::newRow("a word on a number column matches nothing") << "equal" << "serial" << QVariant("x")
                                                               << QVariant() << QStringList{};
}

void tst_store::conditions()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(QStringList, serials);
    if (kind == QLatin1String("blank") || kind == QLatin1String("compare"))
        // 11: only spaces in the name and the remarks.
        conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, attach, company) VALUES (11, '   ', '   ', 1)"));
    declared_query q(*conn_, positions);
    if (kind == QLatin1String("equal")) q.equal(column, a);
    else if (kind == QLatin1String("not_equal")) q.not_equal(column, a);
    else if (kind == QLatin1String("range")) q.range(column, a, b);
    else if (kind == QLatin1String("before")) q.before(column, a);
    else if (kind == QLatin1String("contains")) q.contains(column, a.toString());
    else if (kind == QLatin1String("in_list")) q.in_list(column, a.toList());
    else if (kind == QLatin1String("begins_with")) q.begins_with(column, a.toString());
    else if (kind == QLatin1String("blank")) q.blank(column);
    else if (kind == QLatin1String("compare")) q.compare(column, declared_query::comparison(b.toInt()), a.toString());
    // One query object is asked for its rows, then its count, then whether any row exists. Reading
    // therefore must not use up or change its conditions, and the order set here must not disturb
    // the two later answers.
    const routines::record_set rows = q.order_by(serial).rows();
    QCOMPARE(column_of(rows, serial), serials);
    QCOMPARE(q.count(), qint64(serials.size()));
    QCOMPARE(q.exists(), !serials.isEmpty());
}

namespace {

const QString cards = QStringLiteral("amval_sanad");

// Asset cards of company 1 by label, with the warehouse (NULL allowed, an
// index of company and warehouse), the keeper (never NULL, an index of
// company and keeper), the model (NULL allowed, no index) and the sold
// flag (a number, NULL allowed, an index of company, flag and date); one
// card of company 2.
void fill_cards(connection& conn)
{
    // init does not touch this table, so cards left by an earlier data row would otherwise be
    // counted twice.
    conn.exec(QStringLiteral("DELETE FROM amval_sanad"));
    const QString insert =
        QStringLiteral("INSERT INTO amval_sanad (company, label, stock, person, model, sale) VALUES (?, ?, ?, ?, ?, ?)");
    // Binds as NULL, which these tests keep apart from the empty text. In the warehouse column A4
    // is NULL, A2 empty and A5 a single space, three values that a comparison could easily
    // confuse.
    const QVariant null;
    conn.exec(insert, {1, QStringLiteral("A1"), QStringLiteral("0"), QStringLiteral(""), null, 0});
    conn.exec(insert, {1, QStringLiteral("A2"), QStringLiteral(""), QStringLiteral("ali"), QStringLiteral("0"), 1});
    conn.exec(insert, {1, QStringLiteral("A3"), QStringLiteral("12"), QStringLiteral("ali"), QStringLiteral("m"), 0});
    conn.exec(insert, {1, QStringLiteral("A4"), null, QStringLiteral("0"), null, 2});
    conn.exec(insert, {1, QStringLiteral("A5"), QStringLiteral(" "), QStringLiteral(""), QStringLiteral("0"), null});
    conn.exec(insert, {1, QStringLiteral("A6"), QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("m"), 0});
    conn.exec(insert, {2, QStringLiteral("B1"), QStringLiteral("7"), QStringLiteral("x"), QStringLiteral("x"), 1});
}

} // namespace

// The labels are those of company 1, so B1 never appears. In SQL a plain <> is not true for NULL
// and would drop A4 from "warehouse other than 0"; here a NULL counts as different from any value
// and A4 stays.
void tst_store::other_than_reads_as_not_equal_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("filled_first");   // the column held filled before
    QTest::newRow("warehouse other than 0: NULL, empty and blank kept") << "stock" << QVariant("0")
                                                                       << QStringList{"A2", "A3", "A4", "A5"} << false;
    // Only A2 holds the empty text. A5 holds one space and is kept, so blanks are not trimmed
    // before this comparison.
    QTest::newRow("warehouse other than empty") << "stock" << QVariant("") << QStringList{"A1", "A3", "A4", "A5", "A6"} << false;
    // An invalid QVariant asks for rows other than NULL, which leaves out A4 alone.
    QTest::newRow("warehouse other than NULL") << "stock" << QVariant() << QStringList{"A1", "A2", "A3", "A5", "A6"} << false;
    QTest::newRow("keeper other than a name") << "person" << QVariant("ali") << QStringList{"A1", "A4", "A5", "A6"} << false;
    QTest::newRow("keeper other than empty") << "person" << QVariant("") << QStringList{"A2", "A3", "A4", "A6"} << false;
    QTest::newRow("model, no index") << "model" << QVariant("0") << QStringList{"A1", "A3", "A4", "A6"} << false;
    QTest::newRow("sold flag other than 0") << "sale" << QVariant(0) << QStringList{"A2", "A4", "A5"} << false;
    // With the column held filled first, NULL, empty and blank values drop out as well. From A2,
    // A3, A4 and A5 in the first data row only A3, with warehouse 12, remains.
    QTest::newRow("warehouse filled, other than 0") << "stock" << QVariant("0") << QStringList{"A3"} << true;
    QTest::newRow("keeper filled, other than a name") << "person" << QVariant("ali") << QStringList{"A4", "A6"} << true;
    // The flag is a number and the value a text. It has to be compared as the number 1, which
    // leaves out A2 and keeps A5, whose flag is NULL.
    QTest::newRow("sold flag typed as text") << "sale" << QVariant("1") << QStringList{"A1", "A3", "A4", "A5", "A6"} << false;
}

// not_equal serves as the reference: its labels are first checked against the expected list, then
// other_than has to give the same labels and the same count in both sort orders. A mistake in how
// other_than splits the values would show as a missing, repeated or misplaced card.
void tst_store::other_than_reads_as_not_equal()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QStringList, labels);
    QFETCH(bool, filled_first);
    fill_cards(*conn_);
    // Builds a fresh query on each call, since conditions and order accumulate on a
    // declared_query. With ranges set it uses other_than, otherwise not_equal. The count comes
    // back with the labels, so comparing two results checks both.
    const auto listed = [&](bool ranges, bool descending) {
        declared_query q(*conn_, cards);
        q.select({QStringLiteral("label")}).equal(QStringLiteral("company"), 1);
        if (filled_first)
            q.filled(column);
        if (ranges)
            q.other_than(column, value);
        else
            q.not_equal(column, value);
        q.order_by(QStringLiteral("label"), descending);
        return std::make_pair(column_of(q.rows(), QStringLiteral("label")), q.count());
    };
    QCOMPARE(listed(false, false).first, labels);
    QCOMPARE(listed(true, false), listed(false, false));
    QCOMPARE(listed(true, true), listed(false, true));
    // Found through the column's index, sorted afterwards.
    declared_query through(*conn_, cards);
    through.select({QStringLiteral("label")}).equal(QStringLiteral("company"), 1);
    if (filled_first)
        through.filled(column);
    through.other_than(column, value);
    through.order_by(QStringLiteral("label"));
    // The result is not looked at here. The model column has no index to go through, and the rows
    // have to be the same whether or not an index could be used.
    // other_than_seeks_the_few_other_rows checks the result where the index exists.
    through.through_index_led_by({QStringLiteral("company"), column});
    QCOMPARE(column_of(through.rows(), QStringLiteral("label")), labels);
    QCOMPARE(through.count(), qint64(labels.size()));
}

void tst_store::other_than_seeks_the_few_other_rows_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("common");
    QTest::addColumn<QString>("rare");
    QTest::addColumn<bool>("filled_first");
    // In both data rows NULL cannot be among the other values: the keeper column never holds one,
    // and the warehouse column is held filled. What remains is to step over one common value.
    QTest::newRow("no keeper, a column without NULL") << "person" << "" << "ali" << false;
    QTest::newRow("no warehouse, a column held filled") << "stock" << "0" << "5" << true;
}

// A value nearly every card holds: the few others are read from the
// column's index, the cards neither walked nor read whole, both when
// counted and when the first page is read through that index.
void tst_store::other_than_seeks_the_few_other_rows()
{
    QFETCH(QString, column);
    QFETCH(QString, common);
    QFETCH(QString, rare);
    QFETCH(bool, filled_first);
    conn_->exec(QStringLiteral("DELETE FROM amval_sanad"));
    {
        transaction tx(*conn_);
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // this test's own data. The label and the value are bound.
        statement insert =
            conn_->prepare(QStringLiteral("INSERT INTO amval_sanad (company, label, %1) VALUES (1, ?, ?)").arg(column));
        // i is divisible by 1000 for 1000, 2000, 3000 and 4000, so 4 of 4000 cards hold the rare
        // value. The label is padded to five digits, as in L01000, to make text order the same as
        // number order.
        for (int i = 1; i <= 4000; ++i)
            insert.exec({QStringLiteral("L%1").arg(i, 5, 10, QChar(u'0')), i % 1000 == 0 ? rare : common});
        tx.commit();
    }
    // The engine picks its plan from what it knows of the values in a column. Right after a bulk
    // insert that knowledge is out of date, and the plans checked below could come out differently
    // from one run to the next.
    conn_->sql().refresh_statistics(*conn_);
    declared_query q(*conn_, cards);
    q.select({QStringLiteral("label")}).equal(QStringLiteral("company"), 1);
    if (filled_first)
        q.filled(column);
    q.other_than(column, common);
    QVariantList params;
    // count_sql returns the statement and fills params with the values to bind. Both go to
    // plan_of, so the plan examined belongs to the statement that count() stands for. On a failure
    // the text of the plan is printed.
    const QString counted = q.count_sql(params);
    statement_plan plan = plan_of(*conn_, counted, params, {cards});
    QVERIFY2(plan.whole_reads.isEmpty(), qPrintable(plan.text));
    QCOMPARE(q.count(), qint64(4));

    // Order and limit are added after the count has been checked, on the same query. A page of 50
    // is more than the four matches, so the index has to be read to the end of the other values
    // and cannot stop early on a full page.
    q.order_by(QStringLiteral("label")).limit(50);
    // Has to be asked for before sql() is read below, because the choice of index changes the
    // statement. It must succeed here: both columns tested have an index led by the company.
    QVERIFY(q.through_index_led_by({QStringLiteral("company"), column}));
    plan = plan_of(*conn_, q.sql(), q.params(), {cards});
    QVERIFY2(plan.whole_reads.isEmpty(), qPrintable(plan.text));
    QCOMPARE(column_of(q.rows(), QStringLiteral("label")), (QStringList{"L01000", "L02000", "L03000", "L04000"}));
    // init leaves this table alone, so the 4000 cards are removed here for the tests that follow.
    conn_->exec(QStringLiteral("DELETE FROM amval_sanad"));
}

void tst_store::typed_text_never_reaches_the_statement_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("quote") << "x' OR '1'='1";
    QTest::newRow("comment") << "x';DROP TABLE person_pos;--";
    QTest::newRow("backslash") << "\\";
}

// The typed text is stored in row 20 and then searched for, so the test shows two things: the text
// is found exactly as typed, and it went in as a value. contains treats some characters as
// wildcards, yet a backslash must still match itself.
void tst_store::typed_text_never_reaches_the_statement()
{
    QFETCH(QString, typed);
    conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (20, ?, 3)"), {typed});
    declared_query q(*conn_, positions);
    q.contains(QStringLiteral("name"), typed).equal(QStringLiteral("name"), typed);
    QCOMPARE(column_of(q.rows(), serial), QStringList{"20"});
    // For the backslash this is a strict check: the statement may contain no backslash at all, not
    // even as the escape character of a pattern.
    QVERIFY(!q.sql().contains(typed));
    // The five rows of fill() and the one added here are still there, so the text with DROP TABLE
    // in it did nothing to the table.
    QCOMPARE(declared_query(*conn_, positions).count(), qint64(6));
}

void tst_store::plain_text_contains_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("serials");
    // 20 holds a backslash: "a\b".
    QTest::newRow("a percent sign is a character") << "0% s" << QStringList{"7"};
    // As a wildcard a lone percent sign would match every row of company 1. As a character it is
    // found in "100% sure" alone. The lone underscore works the same way and finds only Ali_Reza.
    QTest::newRow("a percent sign alone") << "%" << QStringList{"7"};
    QTest::newRow("an underscore is a character") << "i_R" << QStringList{"5"};
    QTest::newRow("an underscore alone") << "_" << QStringList{"5"};
    QTest::newRow("a backslash") << "\\" << QStringList{"20"};
    QTest::newRow("letters in any case") << "ALI" << QStringList{"2", "5"};
    // Row 20 is in company 1 and is listed with the others. Company 2's row 3 is missing because
    // of the company condition in the test, not because of the search.
    QTest::newRow("nothing typed adds nothing") << "" << QStringList{"2", "5", "7", "9", "20"};
}

void tst_store::plain_text_contains()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, serials);
    conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (20, ?, 1)"), {QStringLiteral("a\\b")});
    declared_query q(*conn_, positions);
    q.equal(QStringLiteral("company"), 1).contains_text(QStringLiteral("name"), typed);
    QCOMPARE(column_of(q.order_by(serial).rows(), serial), serials);
}

void tst_store::undeclared_names_are_refused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("table") << "person_pos; DROP TABLE x" << "serial";
    QTest::newRow("column") << "person_pos" << "serial; --";
    // The column exists but holds numbers, and contains accepts text columns only. This is refused
    // with the same db_error as an unknown name.
    QTest::newRow("contains on a number") << "person_pos" << "company";
}

void tst_store::undeclared_names_are_refused()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    // Table and column are checked at different points, the table when the query is made and the
    // column when the condition is added. Having both in one expression lets one check serve all
    // three data rows. No rows are asked for, so the refusal comes before any statement runs.
    QVERIFY_THROWS_EXCEPTION(db_error, declared_query(*conn_, table).contains(column, QStringLiteral("a")));
}

void tst_store::navigation_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");   // empty: no row
    QTest::newRow("first") << "first" << 0 << "2";
    QTest::newRow("last") << "last" << 0 << "9";
    QTest::newRow("next across a gap") << "next" << 2 << "5";
    // The key to step from need not be stored: after 6 comes 7. A screen can therefore move on
    // from a record that has been deleted meanwhile.
    QTest::newRow("next of a key not stored") << "next" << 6 << "7";
    QTest::newRow("next after the last") << "next" << 9 << "";
    QTest::newRow("previous") << "previous" << 7 << "5";
    QTest::newRow("previous before the first") << "previous" << 2 << "";
}

// Within company 1 (company 2's key 3 lies between and is never stepped to).
void tst_store::navigation()
{
    // The step sets both direction and starting key on the query, which is then asked in two ways.
    // navigated_key() gives the key or nothing, and rows() gives that one row or none; both must
    // agree. No key is turned into an empty text for the comparison with expected.
    QFETCH(QString, step);
    QFETCH(int, key);
    QFETCH(QString, expected);
    declared_query q(*conn_, positions);
    q.equal(QStringLiteral("company"), 1);
    if (step == QLatin1String("first")) q.first(serial);
    else if (step == QLatin1String("last")) q.last(serial);
    else if (step == QLatin1String("next")) q.next_after(serial, key);
    else q.previous_before(serial, key);
    const std::optional<QVariant> k = q.navigated_key();
    QCOMPARE(k ? k->toString() : QString(), expected);
    QCOMPARE(column_of(q.rows(), serial), expected.isEmpty() ? QStringList{} : QStringList{expected});
}

void tst_store::limit_and_count()
{
    declared_query q(*conn_, positions);
    // limit takes the number of rows, then how many to skip. Descending the keys are 9, 7, 5, 3,
    // 2; skipping one and taking two gives 7 and 5. The column asked for as "NAME" comes back
    // under its declared name.
    q.select({QStringLiteral("NAME"), serial}).order_by(serial, true).limit(2, 1);
    const routines::record_set rows = q.rows();
    QCOMPARE(rows.columns(), (QStringList{"name", "serial"}));
    QCOMPARE(column_of(rows, serial), (QStringList{"7", "5"}));
    // The count ignores limit and offset and covers all five rows. scalar() respects them: it
    // returns the first column of the first row on the page, the name of row 7.
    QCOMPARE(q.count(), qint64(5));
    QCOMPARE(q.scalar().toString(), QStringLiteral("100% sure"));
    declared_query skip(*conn_, positions);
    // A negative limit means no limit, while the offset still applies: 2, 3 and 5 are skipped, 7
    // and 9 remain.
    QCOMPARE(column_of(skip.order_by(serial).limit(-1, 3).rows(), serial), (QStringList{"7", "9"}));
}

// An update writes the rows its conditions select and no other, binding
// a value typed as text in a number column as a number; it says how many
// rows it changed, and names no undeclared column.
void tst_store::update_writes_only_the_rows_selected()
{
    declared_query blanks(*conn_, positions);
    // attach is blank in rows 9 and 3, but 3 belongs to company 2. One row changed, and an
    // untouched 3 in the list below, show that both conditions were applied.
    blanks.equal(QStringLiteral("company"), 1).blank(QStringLiteral("attach"));
    QCOMPARE(blanks.update({{QStringLiteral("attach"), QStringLiteral("written")}, {QStringLiteral("moein"), QStringLiteral("mx")}}),
             1);
    // The same query is run again. Row 9 is no longer blank after the first update, so nothing
    // matches and the count is 0: conditions are tested against the rows as they are at each call.
    QCOMPARE(blanks.update({{QStringLiteral("attach"), QStringLiteral("again")}}), 0);
    const routines::record_set rows = declared_query(*conn_, positions).order_by(serial).rows();
    QCOMPARE(column_of(rows, QStringLiteral("attach")), (QStringList{"a", "", "b", "c", "written"}));
    QCOMPARE(column_of(rows, QStringLiteral("moein")), (QStringList{"m2", "m3", "m5", "m7", "mx"}));
    declared_query by_key(*conn_, positions);
    QCOMPARE(by_key.equal(serial, QStringLiteral("5")).update({{QStringLiteral("name"), QStringLiteral("renamed")}}), 1);
    QCOMPARE(declared_query(*conn_, positions).select({QStringLiteral("name")}).equal(serial, 5).scalar().toString(),
             QStringLiteral("renamed"));
    QVERIFY_THROWS_EXCEPTION(db_error, by_key.update({{QStringLiteral("no_such_column"), 1}}));
}

// A row added by its columns' names: the columns left out take their
// defaults, a number typed as text is stored as a number, an undeclared
// column or table refuses the row and adds nothing.
void tst_store::insert_binds_each_value_in_its_column_kind()
{
    insert_declared(*conn_, positions,
                    {{serial, QStringLiteral("11")}, {QStringLiteral("name"), QStringLiteral("added")}, {QStringLiteral("company"), 1}});
    declared_query added(*conn_, positions);
    added.equal(serial, 11).equal(QStringLiteral("company"), 1);
    QCOMPARE(added.count(), qint64(1));
    QCOMPARE(added.select({QStringLiteral("name")}).scalar().toString(), QStringLiteral("added"));
    QVERIFY_THROWS_EXCEPTION(db_error, insert_declared(*conn_, positions, {{serial, 12}, {QStringLiteral("no_such_column"), 1}}));
    QVERIFY_THROWS_EXCEPTION(db_error, insert_declared(*conn_, QStringLiteral("no_such_table"), {{serial, 12}}));
    // Neither of the two refused inserts may leave a row 12 behind.
    QCOMPARE(declared_query(*conn_, positions).equal(serial, 12).count(), qint64(0));
}

void tst_store::stepped_distinct_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("offset");
    QTest::newRow("every value") << -1 << 0;
    QTest::newRow("the first page") << 2 << 0;
    QTest::newRow("a later page") << 2 << 2;
    QTest::newRow("the rest after a page") << -1 << 1;
    // Only this data row may give an empty page. The test checks that the others are not empty, so
    // that two empty lists cannot pass as equal.
    QTest::newRow("past the end") << 2 << 9;
}

// The values stepped to are those of a distinct read in the column's
// order, page by page, whatever rows of another company and blanks lie
// between; and as many are counted.
void tst_store::stepped_distinct()
{
    // Company 1 ends up with five different filled names: "100% sure", "Ali_Reza", "ali", "b" and
    // "cd". "b" and "ali" are stored more than once and must appear once. "aa" and "c" belong to
    // company 2, and the empty and the two-space names are blank; none of these may appear.
    QFETCH(int, limit);
    QFETCH(int, offset);
    const QString insert = QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (?, ?, ?)");
    int n = 20;
    for (const auto& [name, company] : std::initializer_list<std::pair<QVariant, int>>{
             {QStringLiteral("b"), 1}, {QStringLiteral("aa"), 2}, {QStringLiteral("ali"), 1}, {QStringLiteral(""), 1},
             {QStringLiteral("b"), 1}, {QStringLiteral("  "), 1}, {QStringLiteral("c"), 2}, {QStringLiteral("cd"), 1},
             {QStringLiteral("ali"), 1}})
        conn_->exec(insert, {++n, name, company});
    const QString name = QStringLiteral("name");
    // Returns a new query each time, because distinct, order and limit stay on the object they are
    // set on.
    const auto narrowed = [&] {
        declared_query q(*conn_, positions);
        q.select({name}).equal(QStringLiteral("company"), 1).filled(name);
        return q;
    };
    declared_query plain = narrowed();
    plain.distinct().order_by(name).limit(limit, offset);
    declared_query stepped = narrowed();
    // No order is given, unlike for the plain query above. Stepping goes from one value to the
    // next larger one and so yields the column's order by itself.
    stepped.distinct_stepped().limit(limit, offset);
    const QStringList expected = column_of(plain.rows(), name);
    QVERIFY(offset > 5 || !expected.isEmpty());
    QCOMPARE(column_of(stepped.rows(), name), expected);
    declared_query all = narrowed();
    // Counted without limit or offset, so for every data row the count is that of all the
    // different names, five here.
    QCOMPARE(all.distinct_stepped().count(), qint64(column_of(narrowed().distinct().rows(), name).size()));
}

void tst_store::insert_takes_the_next_number_in_scope()
{
    // The last argument is the store's scope. It narrows the search for the next number and is
    // also written to the new row: the largest serial of company 2 is 3, so the new key is 4
    // although company 1 already uses 9.
    declared_store s(*conn_, positions, {serial}, {{QStringLiteral("company"), 2}});
    s.set_log(actor(), QStringLiteral("position "));
    const save_outcome out = s.insert({{QStringLiteral("name"), QStringLiteral("  new  ")}}, {serial});
    QCOMPARE(out.what, save_outcome::kind::done);
    QCOMPARE(out.key.toLongLong(), 4);
    const std::optional<declared_row> row = s.load(4);
    QVERIFY(row);
    // Texts are trimmed before they are stored, so "  new  " becomes "new".
    QCOMPARE(row->text(QStringLiteral("name")), QStringLiteral("new"));
    QCOMPARE(row->value(QStringLiteral("company")).toInt(), 2);
    QCOMPARE(row->text(QStringLiteral("moein")), QString());
    // The log text is the prefix given to set_log followed by the new key, so the row can only be
    // completed once the number has been taken.
    QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM carbar_control WHERE amal = ?"),
                           {companies::log_words::insert}).toString(),
             QStringLiteral("position 4"));
}

void tst_store::insert_refused_past_the_largest_number()
{
    declared_store s(*conn_, positions, {serial}, {{QStringLiteral("company"), 1}});
    s.set_log(actor(), QStringLiteral("position "));
    // 9 is the largest number allowed, and company 1 already holds 9. The next would be 10, so the
    // insert is refused with the message given here. A refusal is an outcome and not an exception,
    // and it leaves neither a row nor a log entry.
    const save_outcome out = s.insert({{QStringLiteral("name"), QStringLiteral("x")}},
                                      {serial, 9, QStringLiteral("used up")});
    QCOMPARE(out.what, save_outcome::kind::refused);
    QCOMPARE(out.message, QStringLiteral("used up"));
    QCOMPARE(declared_query(*conn_, positions).count(), qint64(5));
    QCOMPARE(log_rows(), qint64(0));
}

void tst_store::update_owned_columns_in_place()
{
    declared_store s(*conn_, positions, {serial}, {{QStringLiteral("company"), 1}});
    // Names the columns this store owns. Loading, comparing and writing stay within them, which is
    // why moein must come through the update unchanged.
    s.set_columns({serial, QStringLiteral("name"), QStringLiteral("attach")})
        .set_log(actor(), QStringLiteral("position "));
    const declared_row loaded = *s.load(5);
    declared_row edited = loaded;
    edited.set(QStringLiteral("name"), QStringLiteral(" renamed "));
    // update takes the edited row and the row as it was loaded. The second is what the stored row
    // is compared with, so a caller has to keep an unedited copy, as is done here.
    const save_outcome out = s.update(edited, loaded);
    QCOMPARE(out.what, save_outcome::kind::done);
    QCOMPARE(out.key.toInt(), 5);
    const auto stored = conn_->rows(QStringLiteral("SELECT name, moein FROM person_pos WHERE serial = 5"));
    QCOMPARE(stored.front().at(0).toString(), QStringLiteral("renamed"));
    QCOMPARE(stored.front().at(1).toString(), QStringLiteral("m5"));   // not this store's column
    QCOMPARE(log_rows(), qint64(1));
}

void tst_store::stale_row_check_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<save_outcome::kind>("expected");
    QTest::newRow("nothing changed") << "" << save_outcome::kind::done;
    // ' b ' equals the loaded 'b' once blanks are trimmed, so it does not count as a change by
    // someone else.
    QTest::newRow("blanks only") << "UPDATE person_pos SET attach = ' b ' WHERE serial = 5" << save_outcome::kind::done;
    QTest::newRow("a column of another screen")
        << "UPDATE person_pos SET moein = 'z' WHERE serial = 5" << save_outcome::kind::done;
    QTest::newRow("an owned column") << "UPDATE person_pos SET attach = 'zz' WHERE serial = 5"
                                     << save_outcome::kind::changed;
    QTest::newRow("deleted") << "DELETE FROM person_pos WHERE serial = 5" << save_outcome::kind::vanished;
    // The name is this store's identity column. When it differs, the key is taken to belong to
    // another record now, and the answer is vanished. A difference in an owned column outside the
    // identity, such as attach, gives changed.
    QTest::newRow("key holds another record") << "UPDATE person_pos SET name = 'someone' WHERE serial = 5"
                                              << save_outcome::kind::vanished;
}

// The order of steps matters: load the row, let the other change happen, then save the edit made
// on the old copy. The save may go through only if no owned column has really changed. Otherwise
// "mine" must not be stored, nothing is logged, and a remove of the same old copy gives the same
// answer.
void tst_store::stale_row_check()
{
    QFETCH(QString, meanwhile);
    QFETCH(save_outcome::kind, expected);
    declared_store s(*conn_, positions, {serial}, {{QStringLiteral("company"), 1}});
    s.set_columns({serial, QStringLiteral("name"), QStringLiteral("attach")})
        .set_identity({QStringLiteral("name")})
        .set_log(actor(), QStringLiteral("position "));
    const declared_row loaded = *s.load(5);
    if (!meanwhile.isEmpty())
        conn_->exec(meanwhile);
    declared_row edited = loaded;
    edited.set(QStringLiteral("attach"), QStringLiteral("mine"));
    QCOMPARE(s.update(edited, loaded).what, expected);
    const bool written = expected == save_outcome::kind::done;
    QCOMPARE(declared_query(*conn_, positions).equal(QStringLiteral("attach"), QStringLiteral("mine")).exists(),
             written);
    QCOMPARE(log_rows(), qint64(written ? 1 : 0));
    // A delete makes the same check.
    if (!written)
        QCOMPARE(s.remove(loaded).what, expected);
}

void tst_store::remove_renumbers_later_records()
{
    declared_store s(*conn_, positions, {serial}, {{QStringLiteral("company"), 1}});
    s.set_log(actor(), QStringLiteral("position "), QStringLiteral("removed "));
    // The second argument asks for the later records to be moved down. Only keys above the removed
    // one move: 7 becomes 6 and 9 becomes 8, while the gap between 2 and the old 5 stays.
    const save_outcome out = s.remove(*s.load(5), true);
    QCOMPARE(out.what, save_outcome::kind::done);
    const auto rows = conn_->rows(QStringLiteral("SELECT serial, moein FROM person_pos ORDER BY company, serial"));
    QStringList got;
    for (const QVariantList& r : rows)
        got << r.at(0).toString() + u'/' + r.at(1).toString();
    // 7 and 9 moved down by one, company 2 untouched.
    QCOMPARE(got, (QStringList{"2/m2", "6/m7", "8/m9", "3/m3"}));
    // The third text given to set_log is used for removals, followed by the key the record had
    // before it went.
    QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(),
             QStringLiteral("removed 5"));
}

void tst_store::failed_write_keeps_no_log_row()
{
    declared_store s(*conn_, positions, {serial}, {{QStringLiteral("company"), 1}});
    s.set_log(actor(), QStringLiteral("position "));
    save_steps steps;
    // The step throws inside the removal. The exception has to reach the caller, and row 5, the
    // keys of the later records and the log must all be as before, which holds only if they are
    // written in one transaction with this step.
    steps.after = [](const declared_row&) { throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed")); };
    QVERIFY_THROWS_EXCEPTION(db_error, s.remove(*s.load(5), true, steps));
    QVERIFY(s.load(5));
    QCOMPARE(declared_query(*conn_, positions).count(), qint64(5));
    QCOMPARE(log_rows(), qint64(0));
    // A refusal from a check writes nothing either.
    steps.after = {};
    // A check that returns an outcome stops the removal with that outcome. The message is built
    // from the row handed to the check, so receiving "Ali_Reza" proves that this is the stored
    // row.
    steps.check = [](const declared_row* stored, declared_row&) -> std::optional<save_outcome> {
        return save_outcome::refused(stored->text(QStringLiteral("name")));
    };
    const save_outcome out = s.remove(*s.load(5), true, steps);
    QCOMPARE(out.what, save_outcome::kind::refused);
    QCOMPARE(out.message, QStringLiteral("Ali_Reza"));
    QVERIFY(s.load(5));
    QCOMPARE(log_rows(), qint64(0));
}

void tst_store::first_use_in_declared_order()
{
    // Company 4 is used nowhere at first. This also guards the checks below against rows left in
    // the tables by another test.
    QVERIFY(!first_use(*conn_, QStringLiteral("company"), 4));
    conn_->exec(QStringLiteral("INSERT INTO sale_carbar_control (datetime, name, company, attach, amal, serial) "
                               "VALUES ('', '', 4, '', '', 1)"));
    // Index 9 is the tenth declared place, the one for sale_carbar_control. A place added or moved
    // before it shifts the index, and this line has to follow.
    QCOMPARE(first_use(*conn_, QStringLiteral("company"), 4).value_or(QString()),
             usage_registry::domain(QStringLiteral("company")).places().at(9).message);
    // An earlier place wins over a later one.
    conn_->exec(QStringLiteral("INSERT INTO hasab_carbar_control (datetime, name, company, attach, amal, serial) "
                               "VALUES ('', '', 4, '', '', 1)"));
    QCOMPARE(first_use(*conn_, QStringLiteral("company"), 4).value_or(QString()),
             QStringLiteral(" كد شركت در حسابداري مالي داراي گردش ميباشد "));
    // The same rows use user 1, through that domain's own column.
    QCOMPARE(first_use(*conn_, QStringLiteral("user"), 1).value_or(QString()),
             QStringLiteral(" كاربر در حسابداري مالي داراي گردش ميباشد "));
    // Both rows inserted above have serial 1, so user 2 remains unused even though the tables are
    // no longer empty. The line after it shows that an unknown domain is an error and not an
    // answer of "unused".
    QVERIFY(!first_use(*conn_, QStringLiteral("user"), 2));
    QVERIFY_THROWS_EXCEPTION(db_error, first_use(*conn_, QStringLiteral("nothing"), 1));
    conn_->exec(QStringLiteral("DELETE FROM sale_carbar_control"));
    conn_->exec(QStringLiteral("DELETE FROM hasab_carbar_control"));
}

void tst_store::first_use_names_the_collection()
{
    // The larger number goes in first. The message must still name 3, so the collection reported
    // is the one with the smallest number and does not depend on the order of insertion.
    for (const int collection : {6, 3})
        conn_->exec(QStringLiteral("INSERT INTO company_collection (serial, name, radif, company) VALUES (?, 'g', 0, 8)"),
                    {collection});
    QCOMPARE(first_use(*conn_, QStringLiteral("company"), 8).value_or(QString()),
             QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه 3"));
    conn_->exec(QStringLiteral("DELETE FROM company_collection"));
}

void tst_store::model_fetches_pages_as_asked()
{
    fill_numbered(1000);
    declared_query q(*conn_, positions);
    q.select({serial, QStringLiteral("name")}).order_by(serial);
    query_model model(q);
    model.set_page_size(300);
    // The page size is set after the model was made from the query; reading again makes the first
    // page 300 rows long.
    model.reload();
    // One header is given for two columns. The second column falls back to its column name.
    model.set_headers({QStringLiteral("کد")});
    QCOMPARE(model.rowCount(), 300);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("کد"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    QVERIFY(model.canFetchMore());
    // The total covers all matching rows although only 300 have been read so far.
    QCOMPARE(model.total_rows(), qint64(1000));
    // Created after the reload, so it records only what fetchMore does. One page has to arrive as
    // a single insertion.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore();
    QCOMPARE(model.rowCount(), 600);
    QCOMPARE(inserted.size(), 1);
    model.fetch_all();
    QCOMPARE(model.rowCount(), 1000);
    QVERIFY(!model.canFetchMore());
    // Pages meet without a gap or a repeat.
    for (int r = 0; r < 1000; ++r)
        QCOMPARE(model.value(r, 0).toInt(), r + 1);
    QCOMPARE(model.row_values(599), (QVariantList{QVariant(qint64(600)), QVariant(QStringLiteral("نام 600"))}));
    // The last row is 999. A row past the end gives an empty list and no error.
    QVERIFY(model.row_values(1000).isEmpty());
}

void tst_store::model_keeps_values_and_nulls()
{
    declared_query q(*conn_, positions);
    q.order_by(serial);
    query_model model(q);
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(!model.canFetchMore());
    // No columns were selected, so the query gives the table's own, and the position of a column
    // is asked for by name. The rows are 2, 3, 5, 7, 9: row 1 is company 2's "other" and row 4 is
    // serial 9.
    const int name = model.column_of(QStringLiteral("name"));
    QCOMPARE(model.data(model.index(1, name)).toString(), QStringLiteral("other"));
    QCOMPARE(model.data(model.index(4, name)).toString(), QString(""));   // serial 9
    QCOMPARE(model.data(model.index(2, model.column_of(QStringLiteral("company")))).toInt(), 1);
    conn_->exec(QStringLiteral("DELETE FROM person_pos WHERE serial > 3"));
    model.reload();
    QCOMPARE(model.rowCount(), 2);
    // The total is counted anew after a reload; a remembered 5 would be wrong here.
    QCOMPARE(model.total_rows(), qint64(2));

    // NULL stays NULL; an empty text stays an empty text.
    test::create_tables(*conn_, {QStringLiteral("company")});
    conn_->exec(QStringLiteral("INSERT INTO company (serial, name, attach) VALUES (1, NULL, ''), (2, 'x', 'y')"));
    declared_query companies(*conn_, QStringLiteral("company"));
    query_model names(companies.select({QStringLiteral("name"), QStringLiteral("attach")}).order_by(serial));
    QVERIFY(names.value(0, 0).isNull());
    // A NULL and an empty text both read as an empty QString, so comparing texts could not tell
    // them apart. isNull() on the value itself makes the difference.
    QVERIFY(!names.value(0, 1).isNull());
    QCOMPARE(names.value(0, 1).toString(), QString());
    QCOMPARE(names.row_values(1), (QVariantList{QStringLiteral("x"), QStringLiteral("y")}));

    // Trimmed texts lose the blanks of fixed-width columns, and the header
    // names each column for the grids.
    conn_->exec(QStringLiteral("UPDATE company SET name = '  x  ' WHERE serial = 2"));
    names.set_trimmed(true);
    QCOMPARE(names.value(1, 0).toString(), QStringLiteral("x"));
    QCOMPARE(names.headerData(1, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("attach"));
}

void tst_store::model_computes_columns_per_page_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<bool>("own_shown");
    QTest::newRow("pages of the query") << false << true;
    QTest::newRow("pages of the query, computed columns only") << false << false;
    QTest::newRow("pages of keys") << true << true;
}

// The hook gets each page's query rows once and its answers stand in the
// computed columns after the query's own (or alone); a short answer leaves
// the cells blank.
void tst_store::model_computes_columns_per_page()
{
    QFETCH(bool, keyed);
    QFETCH(bool, own_shown);
    declared_query q(*conn_, positions);
    q.select({serial, QStringLiteral("name")}).equal(QStringLiteral("company"), 1).order_by(serial);
    query_model model(q);
    model.set_page_size(2);
    std::vector<int> pages;   // rows each call got
    // The hook receives the rows with the query's own columns, by name, even when
    // show_query_columns hides them from view. It can therefore work from the serial in the data
    // row that shows computed columns only.
    model.set_computed_columns({QStringLiteral("twice"), QStringLiteral("label")},
                               [&pages](const routines::record_set& page) {
                                   pages.push_back(page.size());
                                   std::vector<QVariantList> out;
                                   for (int r = 0; r < page.size(); ++r) {
                                       const qint64 n = page.value(r, QStringLiteral("serial")).toLongLong();
                                       if (n == 7)
                                           out.push_back({n * 2});   // short: no label
                                       else
                                           out.push_back({n * 2, page.value(r, QStringLiteral("name")).toString() + u'!'});
                                   }
                                   return out;
                               });
    model.show_query_columns(own_shown);
    // The keys are in neither ascending nor descending order, so the rows can match the expected
    // list only if the model keeps the order of the keys given.
    if (keyed)
        model.set_keys({QVariant(9), QVariant(2), QVariant(7), QVariant(5)});
    // Setting the model up may already have called the hook. Those calls are dropped, so that the
    // final check counts only what the reload and the showing of rows cause.
    pages.clear();
    model.reload();
    model.fetch_all();
    QCOMPARE(model.rowCount(), 4);
    const QStringList names = own_shown ? QStringList{serial, QStringLiteral("name"), "twice", "label"}
                                        : QStringList{"twice", "label"};
    QCOMPARE(model.columnCount(), int(names.size()));
    for (int c = 0; c < names.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::UserRole).toString(), names.at(c));
    const int twice = model.column_of(QStringLiteral("twice"));
    const int label = model.column_of(QStringLiteral("label"));
    // Without keys the rows follow the order of the query; with keys they follow the list given.
    // The checks below look up each serial's row here, so they hold for both.
    const QList<int> serials = keyed ? QList<int>{9, 2, 7, 5} : QList<int>{2, 5, 7, 9};
    for (int r = 0; r < 4; ++r)
        QCOMPARE(model.value(r, twice).toInt(), serials.at(r) * 2);
    QCOMPARE(model.value(serials.indexOf(2), label).toString(), QStringLiteral("ali!"));
    QVERIFY(!model.value(serials.indexOf(7), label).isValid());
    QCOMPARE(model.row_values(serials.indexOf(5)).constLast().toString(), QStringLiteral("Ali_Reza!"));
    // Two pages of two rows, each given to the hook once, however often shown.
    for (int r = 0; r < 4; ++r)
        model.value(r, label);
    QCOMPARE(pages, (std::vector<int>{2, 2}));
}

// A keyed list has every key as a row at once; a page is read when first
// shown, a key whose row is gone by then stays a blank row, and only the
// last pages read are kept.
void tst_store::model_lists_keys_by_pages()
{
    fill_numbered(2000);
    declared_query q(*conn_, positions);
    q.select({serial, QStringLiteral("name")}).equal(QStringLiteral("company"), 1);
    query_model model(q);
    model.set_page_size(20);
    std::vector<QVariant> keys;
    // Gives 1000 keys, 2000 down to 2, with serial 2000 - 2r in row r. Row 999 is therefore serial
    // 2 and row 998 serial 4.
    for (int i = 2000; i >= 1; i -= 2)   // the even serials, descending
        keys.emplace_back(i);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.set_keys(keys);
    QCOMPARE(reset.size(), 1);
    QVERIFY(model.keyed());
    QCOMPARE(model.rowCount(), 1000);
    QVERIFY(!model.canFetchMore());
    QCOMPARE(model.total_rows(), qint64(1000));
    QCOMPARE(model.key(999), QVariant(2));
    // Serial 4 goes after its key was given but before its page is read. Its row stays in the list
    // with invalid values, and the rows after it do not move up: row 999 still shows 2.
    conn_->exec(QStringLiteral("DELETE FROM person_pos WHERE serial = 4"));
    QCOMPARE(model.value(999, 0).toInt(), 2);
    QCOMPARE(model.value(998, 0), QVariant());
    QCOMPARE(model.value(998, 1), QVariant());
    QCOMPARE(model.value(0, 1).toString(), QStringLiteral("نام 2000"));
    // A page read once is kept while it is among the last pages read...
    conn_->exec(QStringLiteral("DELETE FROM person_pos WHERE serial = 2000"));
    // The row is gone from the table, but page 0 was read just before the delete and is answered
    // from what the model kept.
    QCOMPARE(model.value(0, 0).toInt(), 2000);
    // ...and read again after the list has moved on past the pages kept.
    for (int page = 1; page <= int(query_model::pages_kept); ++page)
        model.value(page * 20, 0);
    // The loop has shown as many other pages as the model keeps, which pushes page 0 out. It is
    // read again here and no longer finds serial 2000.
    QCOMPARE(model.value(0, 0), QVariant());
    model.clear_keys();
    QVERIFY(!model.keyed());
    // Without keys the model lists the rows of its query again: 2000 less the two deleted, 4 and
    // 2000.
    QCOMPARE(model.total_rows(), qint64(1998));
}

// A streamed list shows the first page's keys at once and reads the rest in
// growing batches as the view asks for rows, answering the count without
// reading them; a first read that fails leaves the list as it was, a later
// one ends the list at the keys read and says so.
void tst_store::model_reads_streamed_keys_as_wanted()
{
    fill_numbered(2000);
    declared_query q(*conn_, positions);
    q.select({serial, QStringLiteral("name")}).equal(QStringLiteral("company"), 1);
    query_model model(q);
    model.set_page_size(20);
    std::vector<std::pair<qint64, qint64>> reads;
    int counts = 0;
    bool fail = false;
    key_stream stream;
    stream.read = [&](qint64 offset, qint64 count) {
        // Recorded before the failure is raised, with the number of keys asked for and not the
        // number returned. The comparison of batches below depends on that.
        reads.emplace_back(offset, count);
        if (fail)
            throw db_error(-1, QStringLiteral("read"), QStringLiteral("connection lost"));
        declared_query keys(*conn_, positions);
        // Descending, so the key at offset k is 2000 - k as long as no row is missing. Every batch
        // has to use the same order, or batches would overlap or leave gaps.
        keys.select({serial}).equal(QStringLiteral("company"), 1).order_by(serial, true);
        keys.limit(int(count), int(offset));
        std::vector<QVariant> out;
        const routines::record_set read = keys.rows();
        for (const QVariantList& r : read.rows())
            out.push_back(r.value(0));
        return out;
    };
    stream.count = [&] {
        ++counts;
        return qint64(2000);
    };
    model.set_key_stream(stream);
    QCOMPARE(model.rowCount(), 20);
    QVERIFY(model.canFetchMore());
    QCOMPARE(model.value(0, 1).toString(), QStringLiteral("نام 2000"));
    QCOMPARE(model.total_rows(), qint64(2000));
    // The total comes from the stream's count, asked once and remembered. The next line shows that
    // no further keys were read for it.
    QCOMPARE(counts, 1);
    QCOMPARE(reads.size(), size_t(1));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore();
    // The first read brought one page of 20 keys; the second brings 160 more, and they arrive as
    // one insertion.
    QCOMPARE(model.rowCount(), 180);
    QCOMPARE(inserted.size(), 1);
    model.fetch_all();
    QCOMPARE(model.rowCount(), 2000);
    QVERIFY(!model.canFetchMore());
    QCOMPARE(model.key(1999), QVariant(1));
    QCOMPARE(model.value(1999, 1).toString(), QStringLiteral("نام 1"));
    // Each batch starts where the last ended and is larger than the last.
    for (size_t i = 1; i < reads.size(); ++i) {
        // Holds for the last batch too, although fewer keys are left than it asks for, since the
        // number asked for is what was recorded.
        QVERIFY(reads[i].second > reads[i - 1].second);
        QCOMPARE(reads[i].first, reads[i - 1].first + reads[i - 1].second);
    }
    // Bounds the number of reads for 2000 keys. Batches that stayed at 160 after the first 20
    // would take 14 reads.
    QVERIFY(reads.size() <= 5);
    QCOMPARE(model.total_rows(), qint64(2000));
    QCOMPARE(counts, 1);

    // A first read that fails: the list stays as it was.
    fail = true;
    // The first batch has to be read before the old list is given up. The caller gets the
    // exception and the 2000 rows are still shown.
    QVERIFY_THROWS_EXCEPTION(db_error, model.set_key_stream(stream));
    QCOMPARE(model.rowCount(), 2000);
    // A later read that fails ends the list at what was read.
    fail = false;
    // The stream is set while reading works, and fail is turned on only afterwards, so that the
    // first page is there and the next batch is the one that fails.
    model.set_key_stream(stream);
    fail = true;
    QSignalSpy failed(&model, &query_model::read_failed);
    // A view calls fetchMore by itself and could not catch an exception. The failure is reported
    // by a signal, and canFetchMore turns false so that the view does not keep asking.
    model.fetchMore();
    QCOMPARE(model.rowCount(), 20);
    QVERIFY(!model.canFetchMore());
    QCOMPARE(failed.size(), 1);
}

// A query given with the stream of its keys lists its rows in the keys'
// order, a page's computed columns worked out once; a stream whose first
// read fails leaves the query and the list as they were.
void tst_store::model_takes_a_query_with_its_keys_at_once()
{
    fill_numbered(300);
    declared_query none(*conn_, positions);
    // An empty list of keys matches nothing, so the model starts without rows and everything shown
    // later comes from set_query.
    none.select({serial, QStringLiteral("name")}).equal(QStringLiteral("company"), 1).in_list(serial, {});
    query_model model(none);
    model.set_page_size(20);
    int fills = 0;
    model.set_computed_columns({QStringLiteral("n")}, [&](const routines::record_set& page) {
        ++fills;
        return std::vector<QVariantList>(page.rows().size(), QVariantList{1});
    });
    bool fail = false;
    key_stream stream;
    stream.read = [&](qint64 offset, qint64 count) {
        if (fail)
            throw db_error(-1, QStringLiteral("read"), QStringLiteral("connection lost"));
        std::vector<QVariant> out;
        // Makes up the keys 300 down to 1: offset 0 with count 20 gives 300 to 281. The test k > 0
        // shortens the last batch at the end of the keys.
        for (qint64 k = 300 - offset; k > 300 - offset - count && k > 0; --k)
            out.push_back(k);
        return out;
    };
    stream.count = [] { return qint64(300); };
    declared_query all(*conn_, positions);
    all.select({serial, QStringLiteral("name")}).equal(QStringLiteral("company"), 1);
    fills = 0;
    model.set_query(all, stream);
    QCOMPARE(model.rowCount(), 20);
    QCOMPARE(model.value(0, 1).toString(), QStringLiteral("نام 300"));
    QCOMPARE(model.value(19, 2).toInt(), 1);
    // Two cells of the first page were shown, and the hook was called once for both. Setting the
    // query and then the keys separately could have worked out a page twice.
    QCOMPARE(fills, 1);

    fail = true;
    // A copy, so the condition added below narrows this one and leaves "all" as it is for the
    // comparison of statements.
    declared_query other = all;
    other.equal(serial, 5);
    QVERIFY_THROWS_EXCEPTION(db_error, model.set_query(other, stream));
    // The statement is compared as well as the rows: if the new query stayed behind with the old
    // keys, later pages would be read with the wrong conditions.
    QCOMPARE(model.query().sql(), all.sql());
    QCOMPARE(model.rowCount(), 20);
    QCOMPARE(model.value(0, 1).toString(), QStringLiteral("نام 300"));
}

// The count is taken on a connection of its own and arrives later; a count
// of rows the list no longer shows is dropped, and a list whose count is
// known starts none.
void tst_store::model_counts_in_the_background()
{
    fill_numbered(500);
    declared_query q(*conn_, positions);
    q.select({serial, QStringLiteral("name")}).equal(QStringLiteral("company"), 1).order_by(serial);
    query_model model(q);
    model.set_page_size(50);
    int calls = 0;
    QVERIFY(model.count_in_background([&] { ++calls; }));
    // The answer is true because a count is under way, but this second callback is not kept: calls
    // reaches 1 and is still 1 at the end of the test.
    QVERIFY(model.count_in_background([&] { ++calls; }));   // the same count, not started again
    QVERIFY(!model.total_known());
    // The result is delivered through the event loop of this thread, so the test has to wait while
    // events are processed.
    QTRY_COMPARE(calls, 1);
    QVERIFY(model.total_known());
    QCOMPARE(model.total_rows(), qint64(500));
    // False means that no count was started and the callback will not come. A caller can use the
    // total at once.
    QVERIFY(!model.count_in_background([&] { ++calls; }));

    // Reloaded meanwhile: the older count is dropped, the new one counted.
    declared_query fewer = q;
    // Leaves serials 101 to 500, 400 rows, so a count of this query delivered by mistake would
    // differ from the 500 expected below.
    fewer.after(serial, 100);
    model.set_query(fewer);
    QVERIFY(model.count_in_background([&] { ++calls; }));
    model.set_query(q);
    // Gives a dropped count time to arrive. If it were still delivered, calls would rise to 2 or
    // the total would become known.
    QTest::qWait(300);
    QCOMPARE(calls, 1);
    QVERIFY(!model.total_known());
    // No background count was started for the query set last, so the total is counted on demand
    // here. It must be 500 and not the 400 of the query given up.
    QCOMPARE(model.total_rows(), qint64(500));
}

KAVON_DB_TEST_MAIN(tst_store)
#include "tst_store.moc"
