#include <QTest>

#include <vector>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::store::declared_query;
using kavon::store::query_model;

// A subject's lines ranged along their order (its documents' lines by
// date): every page reads the rows the plain statement gives, in its order,
// whether the page is found among the first rows along the order or
// through the subject's documents.
class tst_along_order_pages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_are_the_plain_statements_rows_data();
    void pages_are_the_plain_statements_rows();

private:
    declared_query lines(const QString& person, const QString& from, const QString& to, bool along) const;
    std::vector<QVariantList> plain(const declared_query& q) const;
    std::unique_ptr<connection> conn_;
};

namespace {

constexpr int line_count = 960;   // 240 documents of four lines
constexpr int page = 5;

QVariant bound(const QString& date) { return date.isEmpty() ? QVariant() : QVariant(date); }

std::vector<QVariantList> listed(const query_model& model)
{
    std::vector<QVariantList> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.push_back(model.row_values(r));
    return out;
}

} // namespace

void tst_along_order_pages::initTestCase()
{
    conn_ = test::fresh_database();
    test::create_tables(*conn_, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")});
    transaction tx(*conn_);
    // Documents 1 .. 240: every third one L's (3 and 6 not final), 1, 101
    // and 151 M's, 7 and 200 S's, the rest O's; N has none.
    conn_->exec(QStringLiteral(
        "INSERT INTO sale_book (serial, factor, date, no_sanad, final, person, company, sum_amount, sum_amount_f) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240) "
        "SELECT i, '' || i, '1403/01/01', 1, CASE WHEN i IN (3, 6) THEN 0 ELSE 1 END, "
        "CASE WHEN i % 3 = 0 THEN 'L' WHEN i % 50 = 1 THEN 'M' WHEN i IN (7, 200) THEN 'S' ELSE 'O' END, 1, 0, 0 FROM n"));
    // Their lines over eight days, a document's lines on different days;
    // the same documents' lines of company 2 beside them.
    for (const int company : {1, 2})
        conn_->exec(QStringLiteral("INSERT INTO sale_book_radif (serial, radif, date, part, quantity, fee, amount, company) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "SELECT (i - 1) / 4 + 1, (i - 1) % 4 + 1, '1403/0' || (i % 8 + 1) || '/10', 'P' || (i % 7), "
                                   "1, 1, i, %2 FROM n")
                        .arg(company == 1 ? line_count : line_count / 8)
                        .arg(company));
    tx.commit();
    conn_->sql().refresh_statistics(*conn_);
}

declared_query tst_along_order_pages::lines(const QString& person, const QString& from, const QString& to, bool along) const
{
    declared_query documents(*conn_, QStringLiteral("sale_book"));
    documents.equal(QStringLiteral("company"), 1)
        .equal(QStringLiteral("no_sanad"), 1)
        .equal(QStringLiteral("final"), 1)
        .equal(QStringLiteral("person"), person);
    declared_query q(*conn_, QStringLiteral("sale_book_radif"));
    q.select({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("date"), QStringLiteral("amount")})
        .equal(QStringLiteral("company"), 1);
    if (along)
        q.range_along_order(QStringLiteral("date"), bound(from), bound(to));
    else
        q.range(QStringLiteral("date"), bound(from), bound(to));
    q.among_lines(documents, {{QStringLiteral("serial"), QStringLiteral("serial")}, {QStringLiteral("company"), QStringLiteral("company")}})
        .order_by(QStringLiteral("date"))
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    return q;
}

// The rows of the statement as it stands, never looked for along the order.
std::vector<QVariantList> tst_along_order_pages::plain(const declared_query& q) const
{
    return conn_->rows(q.sql(), q.params());
}

void tst_along_order_pages::pages_are_the_plain_statements_rows_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Whether the first rows along the order hold a page of the subject's.
    QTest::addColumn<bool>("found_along");
    QTest::newRow("large subject, both bounds") << "L" << "1403/02/10" << "1403/07/10" << true;
    QTest::newRow("large subject, from a day") << "L" << "1403/03/10" << "" << true;
    QTest::newRow("large subject, up to a day") << "L" << "" << "1403/05/10" << true;
    QTest::newRow("large subject, no bounds") << "L" << "" << "" << false;
    QTest::newRow("a few lines in many, both bounds") << "M" << "1403/01/10" << "1403/08/10" << false;
    QTest::newRow("small subject, both bounds") << "S" << "1403/02/10" << "1403/08/10" << false;
    QTest::newRow("small subject, up to a day") << "S" << "" << "1403/06/10" << false;
    QTest::newRow("subject without lines") << "N" << "1403/01/10" << "1403/08/10" << false;
}

void tst_along_order_pages::pages_are_the_plain_statements_rows()
{
    QFETCH(QString, person);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, found_along);
    const declared_query along = lines(person, from, to, true);
    const std::vector<QVariantList> all = plain(lines(person, from, to, false));
    QCOMPARE(plain(along), all);
    QCOMPARE(along.rows().rows(), all);

    // Every page the model reads, by count of rows and along the order.
    for (const bool by_key : {false, true}) {
        query_model model(along);
        model.set_page_size(page);
        model.set_paged_by_key(by_key);
        model.fetch_all();
        QCOMPARE(listed(model), all);
    }

    // A page past the first, and the one the rows end in.
    for (const int offset : {7, int(all.size()) - 2}) {
        if (offset < 0)
            continue;
        declared_query at = along;
        at.limit(page, offset);
        const auto first = all.begin() + std::min<qsizetype>(offset, qsizetype(all.size()));
        const std::vector<QVariantList> expected(first, first + std::min<qsizetype>(page, all.end() - first));
        QCOMPARE(at.read(), expected);
    }

    // A page found along the order takes that one statement; another
    // reads through the subject's documents after it. An engine that
    // plans for the values runs the statement as it stands alone.
    const bool walks = !conn_->sql().walked_rows_sql(QStringLiteral("t"), QStringLiteral("1 = 1"), QStringLiteral("a"), 1).isEmpty();
    int statements = 0;
    conn_->watch_statements([&](const QString&) { ++statements; });
    declared_query first = along;
    first.limit(page);
    const std::vector<QVariantList> read = first.read();
    conn_->watch_statements({});
    QCOMPARE(read, std::vector<QVariantList>(all.begin(), all.begin() + std::min<qsizetype>(page, qsizetype(all.size()))));
    const bool ranged = !from.isEmpty() || !to.isEmpty();
    QCOMPARE(statements, walks && ranged && !found_along ? 2 : 1);
    if (found_along)
        QVERIFY(qsizetype(all.size()) > page);
}

KAVON_DB_TEST_MAIN(tst_along_order_pages)
#include "tst_along_order_pages.moc"
