// Kept sums built while a write streams its rows past: rows taken away
// before they are deleted and rows streamed in end as the sums of the rows
// as they then stand, for sums of the rows alone and for sums over the
// rows whose record holds; rows of 0 and records that do not hold add
// nothing.
#include <QTest>

#include "database/connection.h"
#include "database/store/kept_sums.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// With owned false the owner fields keep their defaults, so every row counts towards the sums.
// With owned true a row counts only through the amval_sanad record of the same company and label.
store::kept_sums sums_of(bool owned)
{
    store::kept_sums s;
    s.table = QStringLiteral("amval_asset_sums");
    s.rows = QStringLiteral("amval_asset");
    s.keys = {QStringLiteral("company"), QStringLiteral("date"), QStringLiteral("moein")};
    s.summed = QStringLiteral("asset");
    s.count = QStringLiteral("booked");
    if (owned) {
        s.owner = QStringLiteral("amval_sanad");
        s.owner_match = {QStringLiteral("company"), QStringLiteral("label")};
        // The same condition is given twice: here as SQL over the alias o, and below as a column
        // and value for records that are streamed as plain value lists. The two must agree.
        s.owner_holds = QStringLiteral("o.final = '1'");
        s.holds_column = QStringLiteral("final");
        s.holds_value = QStringLiteral("1");
    }
    return s;
}

// Values are matched by position, so these two lists keep the column order of the INSERTs in
// card() and row(). The same value list is then fit both for the table and for the stream.
const QStringList card_columns{QStringLiteral("label"), QStringLiteral("final"), QStringLiteral("company")};
const QStringList row_columns{QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("asset"),
                              QStringLiteral("moein"), QStringLiteral("company")};

} // namespace

class tst_streamed_sums : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    void card(const QVariantList& v)
    {
        conn->exec(QStringLiteral("INSERT INTO amval_sanad (label, final, company) VALUES (?, ?, ?)"), v);
    }
    void row(const QVariantList& v)
    {
        conn->exec(QStringLiteral("INSERT INTO amval_asset (label, date, asset, moein, company) VALUES (?, ?, ?, ?, ?)"), v);
    }
    QStringList kept()
    {
        return test::joined_rows(*conn, QStringLiteral("SELECT company, date, moein, asset, booked FROM amval_asset_sums"
                                                       " ORDER BY 1, 2, 3"));
    }
    // The expected sums, worked out afresh from the tables. The LEFT JOIN leaves rows without a
    // record in the plain sums, while the added condition on o.final drops them from the owned
    // ones. Leaving out rows of 0 also stops a group made only of such rows from appearing.
    QStringList of_rows(bool owned)
    {
        return test::joined_rows(
            *conn, QStringLiteral("SELECT r.company, r.date, r.moein, SUM(r.asset), COUNT(*) FROM amval_asset r"
                                  " LEFT JOIN amval_sanad o ON o.company = r.company AND o.label = r.label"
                                  " WHERE r.asset <> 0%1 GROUP BY 1, 2, 3 ORDER BY 1, 2, 3")
                       .arg(owned ? QStringLiteral(" AND o.final = '1'") : QString()));
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                    QStringLiteral("amval_asset_sums")});
    }

    void rows_streamed_past_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::newRow("the rows alone") << false;
        QTest::newRow("the rows of records that hold") << true;
    }
    // Company 1 holds "A" (counts) and "B" (does not), with rows; "A" and
    // "B" are written anew ("A" no longer counting, "B" counting now) with
    // a new "C"; company 2's rows stay untouched.
    void rows_streamed_past()
    {
        QFETCH(bool, owned);
        // Both data rows run on the same tables, so each starts by emptying them.
        for (const char* t : {"amval_sanad", "amval_asset", "amval_asset_sums"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const store::kept_sums sums = sums_of(owned);
        card({"A", "1", 1});
        card({"B", "0", 1});
        card({"A", "1", 2});
        row({"A", "1402/01/31", 300, "M1", 1});
        row({"A", "1402/02/31", 200, "M1", 1});
        row({"B", "1402/01/31", 50, "M1", 1});
        row({"A", "1402/01/31", 5, "M1", 2});
        // The rows went in by plain INSERT, so the starting sums are built here. For company 1, M1
        // on 1402/01/31 starts as 300 + 50 = 350 over 2 rows, or as 300 over 1 row when only A's
        // record counts.
        for (const short company : {1, 2})
            store::read_sums_again(*conn, sums, company);
        QCOMPARE(kept(), of_rows(owned));

        store::streamed_sums streamed(sums, row_columns, card_columns);
        const QString labels = QStringLiteral("company = ? AND label IN ('A', 'B')");
        // This has to run before the DELETEs below, while the old rows and the old final values
        // can still be read. The owned condition names the alias r because both joined tables have
        // company and label.
        streamed.taking_away(*conn, owned ? QStringLiteral("r.company = ? AND r.label IN ('A', 'B')") : labels, {1});
        for (const char* t : {"amval_sanad", "amval_asset"})
            conn->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(t), labels), {1});
        // All records are streamed before the first row, so it is known which of A, B and C hold
        // when their rows arrive.
        for (const QVariantList& c : {QVariantList{"A", "0", 1}, QVariantList{"B", "1", 1}, QVariantList{"C", "1", 1}}) {
            streamed.owner(c);
            card(c);
        }
        for (const QVariantList& r : {QVariantList{"A", "1402/01/31", 70, "M1", 1}, QVariantList{"B", "1402/01/31", 40, "M2", 1},
                                      QVariantList{"B", "1402/02/31", 0, "M1", 1}, QVariantList{"C", "1402/03/31", 10, "M1", 1},
                                      QVariantList{"C", "1402/03/31", 15, "M1", 1}}) {
            streamed.row(r);
            row(r);
        }
        streamed.finish(*conn);
        QCOMPARE(kept(), of_rows(owned));
        // Fixed values, so that two equally wrong lists cannot pass. C's rows give 10 + 15 = 25
        // over 2. M1 on 1402/02/31 loses its 200 and gains only a 0, so its kept row is gone, not
        // left at 0. A's 70 counts only in the plain sums.
        QCOMPARE(kept(), owned ? (QStringList{"1|1402/01/31|M2|40|1", "1|1402/03/31|M1|25|2", "2|1402/01/31|M1|5|1"})
                               : (QStringList{"1|1402/01/31|M1|70|1", "1|1402/01/31|M2|40|1", "1|1402/03/31|M1|25|2",
                                              "2|1402/01/31|M1|5|1"}));
    }
};

KAVON_DB_TEST_MAIN(tst_streamed_sums)
#include "tst_streamed_sums.moc"
