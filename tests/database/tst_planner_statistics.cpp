// The planner's statistics after a refresh are true enough on a table whose
// leading index columns hold one value in every row (one company, one
// kind): the numbering look-up walks the number's own index.
#include <QTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_planner_statistics : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    // The engine's plan for `select`, one line of text.
    QString plan_of(const QString& select)
    {
        const QString explain = conn->engine() == engine_kind::sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ")
                                                                      : QStringLiteral("EXPLAIN ");
        QStringList lines;
        for (const QVariantList& row : conn->rows(explain + select))
            lines << row.last().toString();
        return lines.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("kavon_auto_arja")});
        transaction tx(*conn);
        conn->exec(QStringLiteral(
            "INSERT INTO kavon_auto_arja (daftar_num, mahal, company, radif, no, faras) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "SELECT i, 'دبيرخانه', 1, 1, 1, '0' FROM n"));
        tx.commit();
        conn->sql().refresh_statistics(*conn);
    }

    void numbering_look_up_uses_the_number_index_data()
    {
        QTest::addColumn<QString>("select");
        QTest::newRow("the largest number from a number on")
            << "SELECT MAX(daftar_num) FROM kavon_auto_arja WHERE daftar_num >= 99000 AND company = 1 AND no = 1";
        QTest::newRow("the rows from a number on")
            << "SELECT daftar_num FROM kavon_auto_arja WHERE daftar_num >= 99990 AND company = 1 AND no = 1";
    }

    void numbering_look_up_uses_the_number_index()
    {
        QFETCH(QString, select);
        const QString plan = plan_of(select);
        QVERIFY2(plan.contains(QLatin1String("kavon_auto_arja__daftar_num"), Qt::CaseInsensitive), qPrintable(plan));
    }

    // A connection that read the table while it had no statistics
    // measures it as it closes; the next connection's numbering look-up
    // walks the number's index.
    void closing_measures_true_statistics()
    {
        const connection_params params = conn->params();
        if (conn->engine() == engine_kind::sqlite) {
            conn->exec(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ?"), {QStringLiteral("kavon_auto_arja")});
            conn.reset();
            conn = connection::open(params);
        }
        // A query that leans on the statistics, so the closing check looks
        // at the table.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE company = ? AND no = ? "
                                             "AND faras = ?"),
                              {1, 1, QStringLiteral("0")})
                     .toInt(),
                 100000);
        conn.reset();
        conn = connection::open(params);
        const QString plan = plan_of(QStringLiteral(
            "SELECT MAX(daftar_num) FROM kavon_auto_arja WHERE daftar_num >= 99000 AND company = 1 AND no = 1"));
        QVERIFY2(plan.contains(QLatin1String("kavon_auto_arja__daftar_num"), Qt::CaseInsensitive), qPrintable(plan));
    }
};

KAVON_DB_TEST_MAIN(tst_planner_statistics)
#include "tst_planner_statistics.moc"
