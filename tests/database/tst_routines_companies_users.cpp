// The register reads of companies, company collections and users through the
// declared query builder, with their filters and navigation, and the change
// stamps of cached lists, on the engine under test.
#include <QApplication>
#include <QDateTime>
#include <QtTest>

#include "database/connection.h"
#include "database/routines/tables_status.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::routines;
using kavon::store::declared_query;

namespace {

// Navigation as a table cell: kind and key, along `serial`.
declared_query& navigate(declared_query& q, const QString& kind, int key)
{
    // Navigation runs along the code whatever the table is. In a table with several rows per code,
    // a step therefore lands on a code and returns all its rows, not a single row.
    const QString k = QStringLiteral("serial");
    if (kind == QLatin1String("first")) return q.first(k);
    if (kind == QLatin1String("last")) return q.last(k);
    // The key need not be a stored code. With companies 2, 5 and 9, a next step from 6 gives 9.
    if (kind == QLatin1String("next")) return q.next_after(k, key);
    if (kind == QLatin1String("previous")) return q.previous_before(k, key);
    // An empty or unknown kind adds no navigation, so the read returns each row its filters let
    // through. The default step of company_list relies on this.
    return q;
}

// The register reads as the screens make them: a filter on the code (and a
// member or company), a navigation, a fixed order.
record_set company_list(connection& conn, int serial, const QString& step = {}, int key = 0)
{
    declared_query q(conn, QStringLiteral("company"));
    // Zero stands for no filter here, so a row whose code is 0 cannot be asked for by code through
    // this helper.
    if (serial)
        q.equal(QStringLiteral("serial"), serial);
    // The navigation helper hands back the same query object, which is why the order and the read
    // can be chained onto it.
    return navigate(q, step, key).order_by(QStringLiteral("serial")).rows();
}

// Shared by the collection and user tests, whose tables both have a code and a company. The two
// filters are independent: either, both or none may apply, and the step then moves among the codes
// that remain.
record_set by_code_and_company(connection& conn, const QString& table, int serial, int company, const QString& step,
                               int key, const QStringList& order)
{
    declared_query q(conn, table);
    if (serial)
        q.equal(QStringLiteral("serial"), serial);
    if (company)
        q.equal(QStringLiteral("company"), company);
    navigate(q, step, key);
    // The order of the list matters: the first name is the main sort key and each later one breaks
    // ties of those before it. For collections, serial then radif gives 1/0/5 before 1/1/2.
    for (const QString& o : order)
        q.order_by(o);
    return q.rows();
}

// "serial/company/radif" of each row, in the order returned.
QStringList keys(const record_set& rows, const QStringList& columns)
{
    // No rows give an empty list, which is what the cases that expect nothing compare against.
    // Cells are compared as text, so the result does not depend on which integer type an engine
    // returns.
    QStringList out;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList parts;
        for (const QString& c : columns)
            parts << rows.value(r, c).toString();
        out << parts.join(u'/');
    }
    return out;
}

QDateTime stamp_of(const QVariant& v)
{
    // The engines may hand a time back as a date-time value or as text, and both forms are
    // accepted. Text in any other layout gives an invalid QDateTime, which the caller checks
    // before it compares times.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// One connection and one set of rows, made in initTestCase, serve all the tests. The register
// tests only read, so their cases do not depend on each other. The two stamp tests write to
// tables_status, and Qt Test runs slots in the order declared here: the test that counts exactly
// three stamp rows has to come before the one that commits a stock_part stamp, or it would find
// four.
class tst_routines_companies_users : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void company_list_rows_data();
    void company_list_rows();
    void company_list_returns_declared_columns();
    void company_collection_sp_rows_data();
    void company_collection_sp_rows();
    void carbar_list_rows_data();
    void carbar_list_rows();
    void tables_status_stamps_one_row_per_list_and_company();
    void tables_status_joins_the_callers_transaction();
    void tables_status_names_data();
    void tables_status_names();

private:
    std::unique_ptr<connection> conn_;
};

void tst_routines_companies_users::initTestCase()
{
    // Only the four tables these tests read or write are created, not the whole year layout.
    conn_ = test::fresh_database();
    test::create_tables(*conn_, {QStringLiteral("company"), QStringLiteral("company_collection"),
                                 QStringLiteral("carbar"), QStringLiteral("tables_status")});
    // Codes with gaps, inserted out of order.
    for (const auto& [serial, name] : {std::pair{9, "نهم"}, {2, "دوم"}, {5, "پنجم"}})
        conn_->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (?, ?)"), {serial, QString::fromUtf8(name)});
    // Collection 1 holds companies 5 then 2 (saved in that grid order).
    for (const auto& [serial, radif, company] : {std::tuple{1, 1, 2}, {3, 0, 9}, {1, 0, 5}})
        conn_->exec(QStringLiteral("INSERT INTO company_collection (serial, name, radif, company) VALUES (?, ?, ?, ?)"),
                    {serial, QStringLiteral("group %1").arg(serial), radif, company});
    // One user code across companies; one row per granted right.
    const char* insert_user = "INSERT INTO carbar (serial, company, radif, name, pass_word, supervisor, name_ability, "
                              "menu_ability, layout_report, layout_print, backup_place, export_place, attach) "
                              "VALUES (?, ?, ?, ?, 'h', 0, '', ?, '', '', '', '', '')";
    // User 1 has two rights in company 1, user 4 has one row in each of companies 1 and 2, and
    // user 7 has one row. The rows go in unsorted, so a read that left out its ordering could not
    // pass by following the insertion order.
    for (const auto& [serial, company, radif] : {std::tuple{4, 2, 0}, {1, 1, 1}, {7, 1, 0}, {1, 1, 0}, {4, 1, 0}})
        conn_->exec(QString::fromLatin1(insert_user),
                    {serial, company, radif, QStringLiteral("user%1").arg(serial), QStringLiteral("menu_%1").arg(radif)});
}

void tst_routines_companies_users::company_list_rows_data()
{
    QTest::addColumn<int>("serial");   // filter; 0 for none
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all, by code") << 0 << "" << 0 << QStringList{"2", "5", "9"};
    QTest::newRow("one code") << 5 << "" << 0 << QStringList{"5"};
    // Code 4 falls in the gap between 2 and 5. A filter is an exact match and does not move on to
    // a neighbour as a step does.
    QTest::newRow("code that is no company") << 4 << "" << 0 << QStringList{};
    QTest::newRow("first") << 0 << "first" << 0 << QStringList{"2"};
    QTest::newRow("last") << 0 << "last" << 0 << QStringList{"9"};
    QTest::newRow("next after 2") << 0 << "next" << 2 << QStringList{"5"};
    QTest::newRow("next across a gap") << 0 << "next" << 6 << QStringList{"9"};
    // A step past either end gives no row. It neither wraps round to the other end nor stays on
    // the current one.
    QTest::newRow("next after the last") << 0 << "next" << 9 << QStringList{};
    QTest::newRow("previous before 9") << 0 << "previous" << 9 << QStringList{"5"};
    QTest::newRow("previous before the first") << 0 << "previous" << 2 << QStringList{};
    // Key 0 lies below the stored codes, so a next step from an empty screen opens the first
    // company.
    QTest::newRow("next from nothing shown") << 0 << "next" << 0 << QStringList{"2"};
    // The filter limits what the step can reach. Without it, first would give 2.
    QTest::newRow("first of a filter") << 9 << "first" << 0 << QStringList{"9"};
}

void tst_routines_companies_users::company_list_rows()
{
    QFETCH(int, serial);
    QFETCH(QString, step);
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    // The whole list is compared, so a missing row, an extra row and a wrong order each fail the
    // case.
    QCOMPARE(keys(company_list(*conn_, serial, step, key), {QStringLiteral("serial")}), expected);
}

void tst_routines_companies_users::company_list_returns_declared_columns()
{
    // Code 5 belongs to one company, so row 0 is the only valid row index in the checks below.
    const record_set rows = company_list(*conn_, 5);
    QStringList declared;
    for (const column_def& c : schema::year().table(QStringLiteral("company")).columns)
        declared << c.name;
    // The result carries the declared columns in their declared order, even though the query named
    // none of them.
    QCOMPARE(rows.columns(), declared);
    // The lookup ignores the case of the column name: the column is stored as name and asked for
    // as NAME.
    QCOMPARE(rows.value(0, QStringLiteral("NAME")).toString(), QString::fromUtf8("پنجم"));
    // The insert gave no value for attach, so nothing but empty text may come back.
    QCOMPARE(rows.value(0, QStringLiteral("attach")).toString(), QString());
    // An unknown column or a row past the end gives an invalid QVariant, so a caller can test for
    // it without checking the bounds first.
    QVERIFY(!rows.value(0, QStringLiteral("no_such_column")).isValid());
    QVERIFY(!rows.value(1, QStringLiteral("name")).isValid());
}

void tst_routines_companies_users::company_collection_sp_rows_data()
{
    QTest::addColumn<int>("serial");    // 0 for none
    QTest::addColumn<int>("company");   // member filter, 0 for none
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");   // serial/radif/company

    // Member 1/1/2 was inserted before 1/0/5, so this order can come only from sorting on radif
    // within the code.
    QTest::newRow("all, members in saved order") << 0 << 0 << "" << 0 << QStringList{"1/0/5", "1/1/2", "3/0/9"};
    QTest::newRow("one collection") << 1 << 0 << "" << 0 << QStringList{"1/0/5", "1/1/2"};
    // The member filter returns the rows of that member, not the other rows of the collections it
    // belongs to.
    QTest::newRow("collections of a member") << 0 << 9 << "" << 0 << QStringList{"3/0/9"};
    // First means the lowest code with all its members, so two rows come back for collection 1.
    QTest::newRow("first") << 0 << 0 << "first" << 0 << QStringList{"1/0/5", "1/1/2"};
    QTest::newRow("last") << 0 << 0 << "last" << 0 << QStringList{"3/0/9"};
    // The step leaves collection 1 as a whole. Moving by row would have stopped at its second
    // member.
    QTest::newRow("next after 1") << 0 << 0 << "next" << 1 << QStringList{"3/0/9"};
    QTest::newRow("previous before 3") << 0 << 0 << "previous" << 3 << QStringList{"1/0/5", "1/1/2"};
    QTest::newRow("next after the last") << 0 << 0 << "next" << 3 << QStringList{};
}

void tst_routines_companies_users::company_collection_sp_rows()
{
    QFETCH(int, serial);
    QFETCH(int, company);
    QFETCH(QString, step);
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    // Serial alone would leave the order of the members within a collection open.
    const record_set rows = by_code_and_company(*conn_, QStringLiteral("company_collection"), serial, company, step,
                                                key, {QStringLiteral("serial"), QStringLiteral("radif")});
    QCOMPARE(keys(rows, {QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("company")}), expected);
}

void tst_routines_companies_users::carbar_list_rows_data()
{
    QTest::addColumn<int>("serial");    // 0 for none
    QTest::addColumn<int>("company");   // 0 for none
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");   // serial/company/radif

    QTest::newRow("all users of every company") << 0 << 0 << "" << 0
                                                << QStringList{"1/1/0", "1/1/1", "4/1/0", "4/2/0", "7/1/0"};
    // Without a company filter a user code gives its rows from every company that has it.
    QTest::newRow("one user in both companies") << 4 << 0 << "" << 0 << QStringList{"4/1/0", "4/2/0"};
    QTest::newRow("rows of one company") << 0 << 2 << "" << 0 << QStringList{"4/2/0"};
    QTest::newRow("first user, every right") << 0 << 0 << "first" << 0 << QStringList{"1/1/0", "1/1/1"};
    QTest::newRow("last user") << 0 << 0 << "last" << 0 << QStringList{"7/1/0"};
    // The step stops at code 4, the next one present, and returns its rows of both companies.
    QTest::newRow("next after 1") << 0 << 0 << "next" << 1 << QStringList{"4/1/0", "4/2/0"};
    QTest::newRow("next across a gap") << 0 << 0 << "next" << 5 << QStringList{"7/1/0"};
    QTest::newRow("previous before 4") << 0 << 0 << "previous" << 4 << QStringList{"1/1/0", "1/1/1"};
    QTest::newRow("next after the last") << 0 << 0 << "next" << 7 << QStringList{};
    QTest::newRow("previous before the first") << 0 << 0 << "previous" << 1 << QStringList{};
    // The step looks only at codes within the company. User 1 is the lowest code overall but has
    // no row in company 2, so the answer is user 4.
    QTest::newRow("first within a company") << 0 << 2 << "first" << 0 << QStringList{"4/2/0"};
}

void tst_routines_companies_users::carbar_list_rows()
{
    QFETCH(int, serial);
    QFETCH(int, company);
    QFETCH(QString, step);
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    // Three sort keys are needed because a user can repeat across companies and, within a company,
    // across rights.
    const record_set rows = by_code_and_company(*conn_, QStringLiteral("carbar"), serial, company, step, key,
                                                {QStringLiteral("serial"), QStringLiteral("company"),
                                                 QStringLiteral("radif")});
    QCOMPARE(keys(rows, {QStringLiteral("serial"), QStringLiteral("company"), QStringLiteral("radif")}), expected);
}

void tst_routines_companies_users::tables_status_stamps_one_row_per_list_and_company()
{
    // The text form of a stamp holds whole seconds. A stamp made at 10:00:05.700 may read back as
    // 10:00:05, earlier than the moment before the call, so two seconds are allowed on this side
    // and again on the later side.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // Four calls must leave three rows: the second call for center in company 1 renews the
    // existing row instead of adding one.
    update_tables_status(*conn_, status_table::center, 1);
    update_tables_status(*conn_, status_table::center, 1);
    update_tables_status(*conn_, status_table::center, 2);
    update_tables_status(*conn_, status_table::file_person, 1);
    // The fixed order makes the row indexes below predictable: center/1, center/2, file_person/1.
    const auto rows = conn_->rows(QStringLiteral(
        "SELECT table_name, company, date_time FROM tables_status ORDER BY table_name, company"));
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[0].at(0).toString(), QStringLiteral("center"));
    QCOMPARE(rows[0].at(1).toInt(), 1);
    QCOMPARE(rows[1].at(1).toInt(), 2);
    QCOMPARE(rows[2].at(0).toString(), QStringLiteral("file_person"));
    for (const QVariantList& row : rows) {
        const QDateTime stamp = stamp_of(row.at(2));
        QVERIFY2(stamp.isValid(), qPrintable(row.at(2).toString()));
        QVERIFY(stamp >= before);
        QVERIFY(stamp <= QDateTime::currentDateTime().addSecs(2));
    }
}

void tst_routines_companies_users::tables_status_joins_the_callers_transaction()
{
    // The stamp commits with the change that caused it, or not at all.
    {
        // This transaction leaves its scope without a commit, which rolls it back. Had the stamp
        // been written outside it, the row would still be found below.
        transaction tx(*conn_);
        update_tables_status(*conn_, status_table::stock_part, 3);
    }
    // A query without a row gives an invalid value, so validity alone tells whether the stamp is
    // there.
    QVERIFY(!conn_->scalar(QStringLiteral("SELECT 1 FROM tables_status WHERE table_name = 'stock_part'")).isValid());
    // Opened only after the first transaction has ended with its block, and this time committed,
    // so the same call now leaves its row.
    transaction tx(*conn_);
    update_tables_status(*conn_, status_table::stock_part, 3);
    tx.commit();
    QVERIFY(conn_->scalar(QStringLiteral("SELECT 1 FROM tables_status WHERE table_name = 'stock_part'")).isValid());
}

void tst_routines_companies_users::tables_status_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    for (const char* n : {"stock", "stock_part", "file_person", "center", "projeh", "hasab_moein", "hasab_taf"})
        QTest::newRow(n) << QString::fromLatin1(n) << true;
    // Parsing ignores case, and the name given back is the lower-case one.
    QTest::newRow("other case") << "Stock_Part" << true;
    // A real table that is not among the stamped lists is refused, just as empty text is.
    QTest::newRow("not a cached list") << "company" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_routines_companies_users::tables_status_names()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    bool ok = false;
    const status_table t = parse_status_table(name, &ok);
    QCOMPARE(ok, known);
    // The parsed value has a meaning only when the name was accepted, so it is turned back into a
    // name for those cases alone. For Stock_Part the round trip must give stock_part.
    if (known)
        QCOMPARE(status_table_name(t), name.toLower());
}

KAVON_DB_TEST_MAIN(tst_routines_companies_users)
#include "tst_routines_companies_users.moc"
