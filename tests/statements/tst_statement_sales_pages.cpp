// A centre's sales tab on 200,000 invoice lines over three days, read as
// the statement screen reads it: its first page is the plain statement's,
// asked once, and read along the dates through a bounded stretch of the
// lines rather than through the centre's own index with each day's lines
// of the centre sorted; a centre too small for the stretch is read by the
// plain statement after it, and a centre the statistics give fewer lines
// than the stretch is read by the plain statement alone.
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_plan.h"
#include "database/store/query_model.h"
#include "statements/statement_sources.h"
#include "tests/support/statement_plans.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"
#include "tests/statements/statement_tables.h"

using namespace kavon;
using namespace kavon::statements;

namespace {

constexpr int line_count = 200000;
constexpr int page = 200;

// `lines` invoice lines, ten an invoice, the last tenth of the invoices
// purchases; ten centres C0 .. C9 a tenth of the lines each, but a line
// in a hundred, which goes to S.
void fill_lines(connection& conn, int lines)
{
    test::create_tables(conn, test::statement_tables());
    transaction tx(conn);
    conn.exec(QStringLiteral(
        "INSERT INTO sale_book (serial, factor, date, no_sanad, final, batel, person, company, sum_amount, sum_amount_f) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, '' || i, '1403/05/0' || (i % 3 + 1), CASE WHEN i <= %2 THEN 1 ELSE 2 END, 1, 0, 'A', 1, 0, 0 FROM n")
                  .arg(lines / 10)
                  .arg(lines / 10 - lines / 100));
    conn.exec(QStringLiteral(
        "INSERT INTO sale_book_radif (serial, radif, date, part, quantity, fee, amount, center, company) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT (i - 1) / 10 + 1, (i - 1) % 10 + 1, '1403/05/0' || (i % 3 + 1), 'P' || (i % 50), 2, 5, 10, "
        "CASE WHEN i % 100 = 0 THEN 'S' ELSE 'C' || (i % 10) END, 1 FROM n")
                  .arg(lines));
    tx.commit();
    conn.sql().refresh_statistics(conn);
}

// The statements of a first page that read the lines: the plain one and
// the walk.
std::vector<test::sent_statements::sent> page_statements(const test::sent_statements& sent)
{
    std::vector<test::sent_statements::sent> pages;
    for (const test::sent_statements::sent& s : sent.all())
        if (s.sql.contains(QLatin1String("FROM sale_book_radif")) || s.sql.contains(QLatin1String("FROM (SELECT rowid")))
            pages.push_back(s);
    return pages;
}

} // namespace

class tst_statement_sales_pages : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fill_lines(*conn_, line_count);
    }

    void first_page_read_once_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("found_along");
        QTest::newRow("a tenth, the month") << "C3" << "1403/05/01" << "1403/05/31" << true;
        QTest::newRow("a tenth, from its first day") << "C0" << "1403/05/02" << "    /  /  " << true;
        QTest::newRow("a tenth, up to its last day") << "C7" << "    /  /  " << "1403/05/02" << true;
        QTest::newRow("a line in a hundred, the month") << "S" << "1403/05/01" << "1403/05/31" << false;
    }

    void first_page_read_once()
    {
        QFETCH(QString, centre);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, found_along);
        const statement_inputs in{side::centre, centre, from, to, 1};
        const tab_source sales = invoice_lines(*conn_, in, 1);
        store::declared_query plain = sales.rows;
        plain.limit(page);
        const std::vector<QVariantList> expected = conn_->rows(plain.sql(), plain.params());
        QCOMPARE(int(expected.size()), page);

        test::sent_statements sent(*conn_);
        const store::query_model model(sales.rows, page, sales.computed, sales.fill);
        sent.stop();
        const std::vector<test::sent_statements::sent> pages = page_statements(sent);
        const bool walks = !conn_->sql().walked_rows_sql(QStringLiteral("t"), QStringLiteral("1 = 1"), QStringLiteral("a"), 1).isEmpty();
        QVERIFY2(int(pages.size()) == (walks && !found_along ? 2 : 1), qPrintable(sent.listing()));

        QCOMPARE(model.rowCount(), page);
        const int own = int(sales.rows.columns().size());
        for (int r = 0; r < page; ++r)
            QCOMPARE(model.row_values(r).mid(0, own), expected[size_t(r)]);

        // The statement that found the page walked a bounded stretch along
        // the dates where the engine walks one (each day's lines of the
        // centre are not sorted); the plain statement reads no line table
        // whole.
        const test::sent_statements::sent& found = pages.back();
        const statement_plan plan = plan_of(*conn_, found.sql, found.params, {QStringLiteral("sale_book_radif")});
        if (walks && found_along)
            QVERIFY2(found.sql.contains(QRegularExpression(QStringLiteral("LIMIT \\d+\\)"))) && !plan.text.contains(QLatin1String("RIGHT PART")),
                     qPrintable(found.sql + u'\n' + plan.text));
        else
            QVERIFY2(plan.whole_reads.isEmpty(), qPrintable(plan.text));
    }

    // A centre of fewer lines than the walk would look at, as the
    // statistics count them (2,000 lines over ten centres): its page is
    // the plain statement's, asked once and never walked for.
    void a_small_centre_is_sorted_at_once()
    {
        const std::unique_ptr<connection> small = test::fresh_database();
        fill_lines(*small, 2000);
        const statement_inputs in{side::centre, QStringLiteral("C3"), QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31"), 1};
        const tab_source sales = invoice_lines(*small, in, 1);
        store::declared_query plain = sales.rows;
        plain.limit(page);
        const std::vector<QVariantList> expected = small->rows(plain.sql(), plain.params());
        QCOMPARE(int(expected.size()), 180);

        test::sent_statements sent(*small);
        const store::query_model model(sales.rows, page, sales.computed, sales.fill);
        sent.stop();
        const std::vector<test::sent_statements::sent> pages = page_statements(sent);
        QVERIFY2(pages.size() == 1 && !pages.front().sql.contains(QLatin1String("FROM (SELECT rowid")), qPrintable(sent.listing()));
        QCOMPARE(model.rowCount(), int(expected.size()));
        const int own = int(sales.rows.columns().size());
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.row_values(r).mid(0, own), expected[size_t(r)]);
    }
};

KAVON_DB_TEST_MAIN(tst_statement_sales_pages)
#include "tst_statement_sales_pages.moc"
