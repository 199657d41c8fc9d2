#include <QTest>

#include <algorithm>
#include <vector>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::store::declared_query;
using kavon::store::query_model;

// A list of rows without a key of their own read along its sort order: a
// page is the rows after the last one read, ended before a run of rows of
// equal order that it would cut.
class tst_keyed_pages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_meet_without_gaps_or_repeats_data();
    void pages_meet_without_gaps_or_repeats();
    void a_row_written_above_the_page_read_repeats_nothing();
    void streamed_rows_are_the_listed_rows_and_stay_unkept();

private:
    // The day book of company 1, each row's `attach` told apart; dates and
    // kinds repeat and some are NULL (or an empty date).
    void fill();
    declared_query listing(const QString& order) const;
    static std::vector<QStringList> listed(const query_model& model);
    std::unique_ptr<connection> conn_;
};

namespace {

const QString table = QStringLiteral("monshi_rozaneh");
constexpr int entries = 61;

// "date,no_sanad" or "date desc,no_sanad": the order of the list.
void order(declared_query& q, const QString& spelled)
{
    for (const QString& part : spelled.split(QLatin1Char(','))) {
        const QStringList words = part.split(QLatin1Char(' '));
        q.order_by(words.value(0), words.value(1) == QLatin1String("desc"));
    }
}

} // namespace

void tst_keyed_pages::initTestCase()
{
    conn_ = test::fresh_database();
    test::create_tables(*conn_, {table});
    fill();
}

void tst_keyed_pages::fill()
{
    const QVariantList dates{QStringLiteral("1404/01/02"), QVariant(), QStringLiteral("1404/01/01"), QStringLiteral("")};
    const QVariantList kinds{2, 1, QVariant(), 3};
    transaction tx(*conn_);
    for (int i = 0; i < entries; ++i)
        // Runs of four rows of equal date and kind, the first of nine.
        conn_->exec(QStringLiteral("INSERT INTO monshi_rozaneh (date, no_sanad, attach, company) VALUES (?, ?, ?, ?)"),
                    {dates.at(i / 16 % 4), kinds.at(i < 9 ? 0 : i / 4 % 4), QStringLiteral("t%1").arg(i), 1});
    conn_->exec(QStringLiteral("INSERT INTO monshi_rozaneh (date, no_sanad, attach, company) VALUES ('1404/01/01', 1, 'other', 2)"));
    tx.commit();
}

declared_query tst_keyed_pages::listing(const QString& spelled) const
{
    declared_query q(*conn_, table);
    q.select({QStringLiteral("date"), QStringLiteral("no_sanad"), QStringLiteral("attach")}).equal(QStringLiteral("company"), 1);
    order(q, spelled);
    return q;
}

std::vector<QStringList> tst_keyed_pages::listed(const query_model& model)
{
    std::vector<QStringList> out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QVariantList v = model.row_values(r);
        out.push_back({v.value(0).isNull() ? QStringLiteral("<null>") : v.value(0).toString(),
                       v.value(1).isNull() ? QStringLiteral("<null>") : v.value(1).toString(), v.value(2).toString()});
    }
    return out;
}

void tst_keyed_pages::pages_meet_without_gaps_or_repeats_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("page");
    QTest::newRow("date, kind; pages of 1") << QStringLiteral("date,no_sanad") << 1;
    QTest::newRow("date, kind; pages of 3") << QStringLiteral("date,no_sanad") << 3;
    QTest::newRow("newest first; pages of 5") << QStringLiteral("date desc,no_sanad desc") << 5;
    QTest::newRow("date up, kind down; pages of 2") << QStringLiteral("date,no_sanad desc") << 2;
    QTest::newRow("date down, kind up; pages of 7") << QStringLiteral("date desc,no_sanad") << 7;
    QTest::newRow("one page holds all") << QStringLiteral("date,no_sanad") << 100;
}

// Every row once, in the order one statement gives: the key of each row as
// the whole list orders them, whatever the size of a page, NULL and empty
// values where the engine orders them.
void tst_keyed_pages::pages_meet_without_gaps_or_repeats()
{
    QFETCH(QString, order);
    QFETCH(int, page);
    query_model whole(listing(order));
    whole.set_page_size(1000);
    whole.reload();
    QCOMPARE(whole.rowCount(), entries);

    query_model paged(listing(order));
    paged.set_page_size(page);
    paged.set_paged_by_key(true);
    QVERIFY(paged.rowCount() > 0);
    paged.fetch_all();
    const std::vector<QStringList> all = listed(whole);
    const std::vector<QStringList> read = listed(paged);
    QCOMPARE(int(read.size()), entries);
    for (size_t r = 0; r < read.size(); ++r) {
        QCOMPARE(read[r].mid(0, 2), all[r].mid(0, 2));
    }
    QStringList seen, expected;
    for (size_t r = 0; r < read.size(); ++r) {
        seen << read[r].value(2);
        expected << all[r].value(2);
    }
    seen.sort();
    expected.sort();
    QCOMPARE(seen, expected);
    QCOMPARE(paged.total_rows(), qint64(entries));
}

// A row written meanwhile before the rows read does not push a row read
// already into the next page, as a count of rows skipped would.
void tst_keyed_pages::a_row_written_above_the_page_read_repeats_nothing()
{
    query_model paged(listing(QStringLiteral("attach")));
    paged.set_page_size(10);
    paged.set_paged_by_key(true);
    QCOMPARE(paged.rowCount(), 10);
    conn_->exec(QStringLiteral("INSERT INTO monshi_rozaneh (date, no_sanad, attach, company) VALUES ('1404/01/01', 1, 'a', 1)"));
    paged.fetchMore();
    QCOMPARE(paged.rowCount(), 20);
    QStringList read;
    for (int r = 0; r < paged.rowCount(); ++r)
        read << paged.value(r, 2).toString();
    QCOMPARE(read.removeDuplicates(), 0);
    QVERIFY(!read.contains(QStringLiteral("a")));
    conn_->exec(QStringLiteral("DELETE FROM monshi_rozaneh WHERE attach = 'a'"));
}

// The rows handed over page by page are the rows the list shows, as it
// shows them (texts trimmed), and the list keeps none of them.
void tst_keyed_pages::streamed_rows_are_the_listed_rows_and_stay_unkept()
{
    query_model model(listing(QStringLiteral("date desc,no_sanad")));
    model.set_page_size(4);
    model.set_paged_by_key(true);
    model.set_trimmed(true);
    // The first page, ended before a run of rows of one key it would cut.
    const int held = model.rowCount();
    QVERIFY(held > 0 && held < entries);
    std::vector<QVariantList> streamed;
    int pages = 0;
    QVERIFY(model.stream_rows(
        [&](const std::vector<QVariantList>& page) {
            ++pages;
            streamed.insert(streamed.end(), page.begin(), page.end());
            return true;
        },
        6));
    QCOMPARE(model.rowCount(), held);
    QVERIFY(pages >= entries / 14);
    model.fetch_all();
    QCOMPARE(int(streamed.size()), model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r)
        QCOMPARE(streamed[size_t(r)].mid(0, 2), model.row_values(r).mid(0, 2));

    // A reader that stops stops the reading.
    int taken = 0;
    QVERIFY(!model.stream_rows([&](const std::vector<QVariantList>&) { return ++taken < 2; }, 6));
    QCOMPARE(taken, 2);
}

KAVON_DB_TEST_MAIN(tst_keyed_pages)
#include "tst_keyed_pages.moc"
