// Grouped counts with sums beside them: one statement per grouping, the
// sums whole or decimal as their column is, a sum over no row 0.
#include <QTest>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Fills one table once, then runs grouped_counts over it through declared_query filters and checks
// the returned record_set by column position. Both tests only read the rows that initTestCase
// stored through the shared connection, so neither depends on the other having run.
class tst_grouped_sums : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    QVariantList row_of(const routines::record_set& rows, const QString& gharar) const
    {
        // Trimming lets a key that comes back padded with blanks still match.
        for (const QVariantList& r : rows.rows())
            if (r.value(0).toString().trimmed() == gharar)
                return r;
        // An empty list stands for an absent group, which the check for "B" relies on.
        return {};
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("nagad_sanad")});
        // Contract "A": two collected rows and one not collected; "B": one
        // void row only, which the query leaves out; another company's row.
        using test::treasury_rows::document;
        document(*conn, 1, 1, 1, {{"gharar", "A"}, {"money_res", 400000}, {"vosol", 1}, {"ras", 1.5}});
        document(*conn, 1, 1, 2, {{"gharar", "A"}, {"money_res", 700000}, {"vosol", 1}, {"ras", 2}});
        // With vosol 0 this row counts toward the plain sum and the row total but not toward the
        // collected figures; it gives no ras and adds nothing to that sum.
        document(*conn, 1, 3, 3, {{"gharar", "A"}, {"money_res", 50000}, {"vosol", 0}});
        document(*conn, 1, 1, 4, {{"gharar", "B"}, {"money_res", 9000}, {"vosol", 1}, {"batel", 1}});
        document(*conn, 2, 1, 5, {{"gharar", "A"}, {"money_res", 1}, {"vosol", 1}});
    }

    void sums_beside_counts()
    {
        store::declared_query rows(*conn, QStringLiteral("nagad_sanad"));
        rows.equal(QStringLiteral("company"), 1).equal(QStringLiteral("batel"), 0);
        // A sum with a third member takes only rows whose vosol equals that value; one without it
        // takes the whole group.
        const routines::record_set sums = store::grouped_counts(
            rows, {QStringLiteral("gharar")}, QStringLiteral("vosol"), {{QStringLiteral("collected_rows"), 1}},
            {{QStringLiteral("collected"), QStringLiteral("money_res"), 1},
             {QStringLiteral("all"), QStringLiteral("money_res")},
             {QStringLiteral("ras"), QStringLiteral("ras")}},
            QStringLiteral("rows"));
        // Column order is the grouping key, the counts, the sums as listed, then the row total;
        // the positions read below depend on it.
        QCOMPARE(sums.columns(), (QStringList{"gharar", "collected_rows", "collected", "all", "ras", "rows"}));
        QCOMPARE(sums.size(), 1);
        const QVariantList a = row_of(sums, QStringLiteral("A"));
        QCOMPARE(a.value(1).toLongLong(), 2);
        // 400000 + 700000, the two rows with vosol 1.
        QCOMPARE(a.value(2).toLongLong(), 1100000);
        // The same 1100000 plus the uncollected 50000.
        QCOMPARE(a.value(3).toLongLong(), 1150000);
        // 1.5 + 2 keeps its fraction, so this sum must not be read as a whole number.
        QCOMPARE(a.value(4).toDouble(), 3.5);
        QCOMPARE(a.value(5).toLongLong(), 3);
        QVERIFY(row_of(sums, QStringLiteral("B")).isEmpty());
    }

    // Sums alone, no compared column; a selection of no row gives no row
    // when grouped and zeros when not.
    void sums_alone()
    {
        store::declared_query none(*conn, QStringLiteral("nagad_sanad"));
        // No stored row has company 9, so the selection is empty.
        none.equal(QStringLiteral("company"), 9);
        const routines::record_set grouped = store::grouped_counts(
            none, {QStringLiteral("gharar")}, QString(), {}, {{QStringLiteral("s"), QStringLiteral("money_res")}},
            QStringLiteral("n"));
        QCOMPARE(grouped.size(), 0);
        const routines::record_set whole = store::grouped_counts(
            none, {}, QString(), {}, {{QStringLiteral("s"), QStringLiteral("money_res")},
                                      {QStringLiteral("r"), QStringLiteral("ras")}},
            QStringLiteral("n"));
        QCOMPARE(whole.size(), 1);
        // With no key and no counts, the sums start at column 0 and the row total follows at 2.
        QCOMPARE(whole.rows()[0].value(0).toLongLong(), 0);
        QCOMPARE(whole.rows()[0].value(1).toDouble(), 0.0);
        QCOMPARE(whole.rows()[0].value(2).toLongLong(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_grouped_sums)
#include "tst_grouped_sums.moc"
